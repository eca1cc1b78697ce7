#include "core/entry_fields.h"

#include <gtest/gtest.h>

namespace {

const std::vector<rt::FieldDesc>& Parties() {
  static const std::vector<rt::FieldDesc> fields = {{"单位名称", rt::FieldType::Text, 50},
                                                    {"联系人", rt::FieldType::Text, 20},
                                                    {"分类", rt::FieldType::Memo},
                                                    {"挂账", rt::FieldType::Double, 8},
                                                    {"名单", rt::FieldType::Memo, 0, "!&"}};
  return fields;
}
const std::vector<rt::FieldDesc>& Accounts() {
  static const std::vector<rt::FieldDesc> fields = {{"明细科目", rt::FieldType::Text, 40},
                                                    {"摘要", rt::FieldType::Text, 60, "&$"}};
  return fields;
}

// A box takes the narrowest field its text reaches, read from the tables' own field lists, and
// carries the declaration, with the separators of the composed fields among them, as a value.
TEST(EntryFieldsTest, ABoxTakesTheNarrowestFieldItsTextReachesAndItsSeparators) {
  const struct {
    rt::FieldDeclaration binding;
    int bytes;
    std::vector<int> widths;
    std::string separators;
  } cases[] = {
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "单位名称"}}), 50, {50}, ""},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "单位名称"}, {"hsk\\slkm", Accounts(), "明细科目"}}),
       40,
       {50, 40},
       ""},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "分类"}}), 0, {0}, ""},  // a memo takes any length
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "分类"}, {"gyk\\gysz", Parties(), "联系人"}}),
       20,
       {0, 20},
       ""},
      // No text field: no limit, and the check reads -1.
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "挂账"}, {"gyk\\gysz", Parties(), "联系人"}}),
       0,
       {-1, 20},
       ""},
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "地址"}}), 0, {-1}, ""},
      // Every separator of every composed field it reaches, each once.
      {tarvin::BindFields({{"gyk\\gysz", Parties(), "名单"}, {"hsk\\slkm", Accounts(), "摘要"}}),
       60,
       {0, 60},
       "!&$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binding.fields.back().name);
    EXPECT_TRUE(c.binding.Declared());
    EXPECT_EQ(c.binding.Limit(), c.bytes);
    EXPECT_EQ(c.binding.Separators(), c.separators);
    std::vector<int> widths;
    for (const auto& field : c.binding.fields) widths.push_back(field.width);
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(c.binding.fields.front().table, "gyk\\gysz");
  }
  const rt::FieldDeclaration fieldless = tarvin::Fieldless("查询");
  EXPECT_TRUE(fieldless.Declared());
  EXPECT_EQ(fieldless.fieldless, "查询");
  EXPECT_TRUE(fieldless.fields.empty());
  EXPECT_FALSE(rt::FieldDeclaration{}.Declared());
}

}  // namespace
