#pragma once
// Pinyin initials of GBK text, shared by every quick code (goods, customers, suppliers, staff) so
// they all agree. An initial is the lower-case first letter of the character's first Mandarin
// reading: 服 f, 装 z (zh, ch, sh give z, c, s), 安 a, 嗯 n. The table is generated at build time
// from the Unicode readings data; a lookup is one array read.
#include <string>
#include <string_view>

namespace rt {

// Initial of the double-byte character at the front of `s`; '\0' when `s` does not start with a
// double-byte character or the character has no reading (symbols, full-width letters, user area).
char PinyinInitial(std::string_view s);

// Quick code of a name, read character by character: a double-byte character gives its initial,
// or nothing without a reading; a one-byte ASCII letter or digit gives itself, lower-cased (T恤
// "tx", 7分裤 "7fk"); any other byte, a lead byte without its trail included, gives nothing.
std::string QuickCodeOf(std::string_view name);

}  // namespace rt
