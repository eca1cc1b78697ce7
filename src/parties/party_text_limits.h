#pragma once
// Texts the party, region and card windows write are refused when they are longer than their
// field: the engine would cut them, so two parties could pass the duplicate check with texts that
// are stored alike (and a later delete would take the other party's detail account). Every record
// routine checks the texts it writes before anything else changes.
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
