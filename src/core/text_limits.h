#pragma once
// A text that becomes a key or an identifying name is refused when it is longer than its field
// (GBK bytes): cut, two records could pass the duplicate check with texts that are stored alike,
// and a later delete would take the other record. Every record routine checks the texts it writes
// before anything else changes, before any duplicate check.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// A text that does not fit: the label the box shows and the field's width in GBK bytes.
struct TextLimit {
  std::string label;
  int bytes = 0;
};

// "名称不能超过50个字节，请修改"
std::string TooLongMessage(const TextLimit& limit);
// The same check for one box whose field width is known: none when `text` fits.
std::optional<TextLimit> TooLong(std::string_view label, std::string_view text, int bytes);

// The width in GBK bytes of the text field `name` of `fields`; 0 for a memo, any other type or
// no such field (no limit).
int TextFieldWidth(const std::vector<rt::FieldDesc>& fields, std::string_view name);

// One text a routine is about to write into field `field` (from 1) of a table.
struct LimitedText {
  int field;
  std::string_view text;
  std::string_view label = {};  // the box's own label, when it is not the field's
};

// The first text longer than its text field of `fields`, labelled by the field's name (单位编号
// and 区域编号 read "编号", 单位名称 and 区域名称 "名称"); none when all fit. Number, date and memo
// fields take any text.
std::optional<TextLimit> FirstTooLong(const std::vector<rt::FieldDesc>& fields,
                                      std::initializer_list<LimitedText> texts);
std::optional<TextLimit> FirstTooLong(const std::vector<rt::FieldDesc>& fields,
                                      const std::vector<LimitedText>& texts);

}  // namespace tarvin
