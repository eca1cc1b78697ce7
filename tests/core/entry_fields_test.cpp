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

// A field declares where its text goes next by reference to each place's own declaration, and the
// places those go in turn: an entry reaching the field takes the narrowest of them all and refuses
// every separator among them, naming its field, and a window's check at the save says the same.
TEST(EntryFieldsTest, AnEntryTakesTheWidthAndSeparatorsOfWhereItsTextGoesNext) {
  const std::vector<rt::FieldDesc> stored = {{"内容", rt::FieldType::Memo, 0, "$￥"}};
  const std::vector<rt::FieldDesc> line_with_content = {
      {"名称", rt::FieldType::Text, 60, {}, false, tarvin::GoesTo({"xsk\\spltt", stored, "内容"})}};
  const std::vector<rt::FieldDesc> goods = {
      {"商品名称",
       rt::FieldType::Text,
       40,
       {},
       true,
       tarvin::Flows({tarvin::GoesTo({"xsk\\spltw", line_with_content, "名称"}),
                      tarvin::ComposedPlace("套件文本", "*^", {})})},
      {"货号", rt::FieldType::Memo, 0, "&!", false,
       tarvin::GoesTo({"xsk\\spltw", {{"货号", rt::FieldType::Text, 30}}, "货号"})}};
  const rt::FieldDeclaration name = tarvin::BindFields({{"spk\\spkc", goods, "商品名称"}});
  EXPECT_EQ(name.Limit(), 40);
  EXPECT_EQ(name.Separators(), "$￥*^")
      << "the line's 内容, reached through the line's 名称, and the kit's texts";
  EXPECT_EQ(name.flows.size(), 3u);
  EXPECT_EQ(name.Label(), "商品名称");
  EXPECT_TRUE(name.KeyName()) << "the places' own marks do not make a name of it";
  const rt::FieldDeclaration code = tarvin::BindFields({{"spk\\spkc", goods, "货号"}});
  EXPECT_EQ(code.Limit(), 30) << "a memo's items go into a narrower field";
  EXPECT_EQ(code.Separators(), "&!");
  const struct {
    const rt::FieldDeclaration* declaration;
    std::string text, fault;
  } cases[] = {
      {&name, "衬衫", ""},
      {&name, "T/01", ""},
      {&name, "特价$衬衫", "商品名称“特价$衬衫”中不能有分隔符“$”，请修改"},
      {&name, "红*白", "商品名称“红*白”中不能有分隔符“*”，请修改"},
      {&name, std::string(41, 'a'), "商品名称不能超过40个字节，请修改"},
      {&code, std::string(30, 'a'), ""},
      {&code, std::string(31, 'a'), "货号不能超过30个字节，请修改"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::EntryTextFault(*c.declaration, c.text), c.fault) << c.text;
  // A setting composed into a stored text: no field of its own, the places' width and separators.
  const rt::FieldDeclaration title = tarvin::FieldlessGoingTo(tarvin::kIniSetting, "信息标题",
                                                              tarvin::GoesTo({"xsk\\spltt", stored, "内容"}));
  EXPECT_TRUE(title.Declared());
  EXPECT_EQ(title.Separators(), "$￥");
  EXPECT_EQ(tarvin::EntryTextFault(title, "对账$单"), "信息标题“对账$单”中不能有分隔符“$”，请修改");
}

}  // namespace
