#include "core/entry_fields.h"

#include <gtest/gtest.h>

namespace {

const std::vector<rt::FieldDesc>& Parties() {
  static const std::vector<rt::FieldDesc> fields = {{"单位名称", rt::FieldType::Text, 50},
                                                    {"联系人", rt::FieldType::Text, 20},
                                                    {"分类", rt::FieldType::Memo},
                                                    {"挂账", rt::FieldType::Double, 8}};
  return fields;
}
const std::vector<rt::FieldDesc>& Accounts() {
  static const std::vector<rt::FieldDesc> fields = {{"明细科目", rt::FieldType::Text, 40}};
  return fields;
}

// A box takes the narrowest field its text reaches, read from the tables' own field lists, and
// carries the declaration for the check over every window.
TEST(EntryFieldsTest, ABoxTakesTheNarrowestFieldItsTextReaches) {
  const struct {
    tarvin::EntryBinding binding;
    int bytes;
    std::vector<int> widths;  // as read back
  } cases[] = {
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "单位名称"}}), 50, {50}},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "单位名称"}, {"hsk\\slkm", Accounts(), "明细科目"}}),
       40,
       {50, 40}},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "分类"}}), 0, {0}},  // a memo takes any length
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "分类"}, {"gyk\\gysz", Parties(), "联系人"}}),
       20,
       {0, 20}},
      // No text field: no limit, and the check reads -1.
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "挂账"}, {"gyk\\gysz", Parties(), "联系人"}}),
       0,
       {-1, 20}},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "地址"}}), 0, {-1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binding.text);
    EXPECT_EQ(c.binding.bytes, c.bytes);
    const tarvin::ReadBinding read = tarvin::ReadEntryBinding(c.binding.text);
    ASSERT_TRUE(read.valid);
    std::vector<int> widths;
    for (const auto& field : read.fields) widths.push_back(field.width);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(read.fields.front().table, "gyk\\gysz");
  }
  const tarvin::ReadBinding fieldless = tarvin::ReadEntryBinding(tarvin::Fieldless("查询").text);
  EXPECT_TRUE(fieldless.valid);
  EXPECT_EQ(fieldless.fieldless, "查询");
  EXPECT_TRUE(fieldless.fields.empty());
  EXPECT_FALSE(tarvin::ReadEntryBinding("").valid);
  EXPECT_FALSE(tarvin::ReadEntryBinding("gyk\\gysz\t单位名称").valid);
}

}  // namespace
