#include "core/composed_text.h"

#include <gtest/gtest.h>

namespace {

// Items are joined only when none holds a separator of the field; a refused item is named with the
// character, and no joined text comes back at all. A separator counts as a whole character, never
// as the trail byte of one ("丨" ends in 0x7C, "|").
TEST(ComposedTextTest, AnItemHoldingASeparatorOfItsFieldIsRefusedAndNothingIsJoined) {
  const struct {
    std::vector<std::string> items;
    const char* separator;
    const char* separators;
    std::optional<std::string> joined;
    const char* refusal;
  } cases[] = {
      {{"张三", "李四"}, "!", "!&", "张三!李四", ""},
      {{}, "!", "!&", "", ""},
      {{"张三!王五", "李四"}, "!", "!&", std::nullopt, "“张三!王五”中不能有分隔符“!”，请修改"},
      {{"张三", "A&B"}, "!", "!&", std::nullopt, "“A&B”中不能有分隔符“&”，请修改"},
      // The joining separator is refused whether or not the list names it.
      {{"a$b"}, "$", "", std::nullopt, "“a$b”中不能有分隔符“$”，请修改"},
      {{"x￥y", "z"}, "$", "$￥", std::nullopt, "“x￥y”中不能有分隔符“￥”，请修改"},
      {{"\xD8\x7C", "b"}, "|", "|", "\xD8\x7C|b", ""},
  };
  for (const auto& c : cases) {
    std::string refusal;
    EXPECT_EQ(tarvin::JoinItems(c.items, c.separator, c.separators, &refusal), c.joined);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(ComposedTextTest, AFieldListDeclaresTheSeparatorsOfItsComposedFields) {
  const std::vector<rt::FieldDesc> fields = {{"帐套", rt::FieldType::Text, 30},
                                             {"表头", rt::FieldType::Memo, 0, "!&"}};
  EXPECT_EQ(tarvin::FieldSeparators(fields, "表头"), "!&");
  EXPECT_EQ(tarvin::FieldSeparators(fields, "帐套"), "");
  EXPECT_EQ(tarvin::FieldSeparators(fields, "数据"), "");
}

}  // namespace
