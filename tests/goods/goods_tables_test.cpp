/*
 * Registers the goods tables into an empty registry and compares the declared schemas with what is
 * expected of them. Where order matters the field names are compared one by one through
 * FieldNames; the other tables are held to their field count.
 */
#include "goods/goods_tables.h"

#include <gtest/gtest.h>

#include "goods/goods_record.h"

namespace {

using namespace tarvin;

std::vector<std::string> FieldNames(const TableSchema& schema) {
  std::vector<std::string> names;
  for (const rt::FieldDesc& field : schema.fields) names.push_back(field.name);
  return names;
}

TEST(GoodsTablesTest, TheTemplateDataSetDeclaresTheGoodsTables) {
  TableSchemaRegistry registry;
  RegisterGoodsTables(registry);
  ASSERT_EQ(registry.Tables().size(), 7u);
  // An ASSERT, because the next line dereferences the result of this lookup.
  ASSERT_NE(registry.Find("spk\\spkc"), nullptr);
  EXPECT_EQ(registry.Find("spk\\spkc")->fields.size(), BuildGoodsFieldList().size());
  EXPECT_EQ(FieldNames(*registry.Find("spk\\cksz")),
            (std::vector<std::string>{"编号", "仓库名称", "仓库保管"}));
  EXPECT_EQ(registry.Find("spk\\cksz")->fields[0].type, rt::FieldType::Integer);
  EXPECT_EQ(FieldNames(*registry.Find("spk\\spxl")).size(), 7u);
  EXPECT_EQ(FieldNames(*registry.Find("spk\\cmfl")).size(), 6u);
  EXPECT_EQ(FieldNames(*registry.Find("spk\\flsz")).size(), 6u);
  EXPECT_EQ(FieldNames(*registry.Find("spk\\spcm")), (std::vector<std::string>{"一", "二", "三", "四"}));
  EXPECT_EQ(FieldNames(*registry.Find("tck\\tcb")),
            (std::vector<std::string>{"分类", "商品编号", "商品名称", "扩展方式", "表头", "内容", "提成比例",
                                      "方式"}));
  // Registering declares fields only, so a table's schema starts without records.
  EXPECT_TRUE(registry.Find("spk\\cksz")->records.empty());
}

}  // namespace
