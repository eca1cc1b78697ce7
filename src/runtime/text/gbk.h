#pragma once
// GBK text: the system's text is GBK bytes in std::string. These converters are the only way
// text crosses to UTF-16 (Qt) or UTF-8 (file-system paths). Invalid GBK never fails: a byte that
// starts no valid character becomes "?" (only that byte: a stray lead byte keeps the byte after
// it), an unassigned pair of lead and trail byte one "?"; a character with no GBK form becomes
// "?" too.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// A byte that starts a double-byte character (0x81..0xFE).
inline bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// A byte that can end a double-byte character (0x40..0xFE without 0x7F).
inline bool IsGbkTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Bytes of the character that starts at pos: 2 for a lead byte followed by a byte, else 1.
std::size_t GbkCharLength(std::string_view s, std::size_t pos);

// True when pos (0-based, up to s.size()) starts a character, scanning from the front.
bool IsGbkBoundary(std::string_view s, std::size_t pos);

// True when the last byte of `s` is the first byte of a double-byte character with nothing after
// it: written before other text, it would swallow the next byte.
bool EndsWithLoneLeadByte(std::string_view s);

// The longest prefix of at most max_bytes that does not split a double-byte character.
std::string CutGbk(std::string_view s, std::size_t max_bytes);

// Count of characters (a double-byte character counts once).
std::size_t GbkCharCount(std::string_view s);

// The first character of `utf16` (a surrogate pair being one) that GBK cannot hold, which
// Utf16ToGbk would turn into "?"; empty when there is none.
std::u16string FirstCharacterOutsideGbk(std::u16string_view utf16);

}  // namespace rt
