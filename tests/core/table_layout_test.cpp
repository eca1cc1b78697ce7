#include "core/table_layout.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;

const std::vector<rt::FieldDesc> kWarehouseFields = {
    {"编号", FieldType::Integer, 4}, {"仓库名称", FieldType::Text, 40}, {"仓库保管", FieldType::Text, 20}};
const std::vector<rt::FieldDesc> kLineFields = {{"单据号", FieldType::Text, 30}, {"数量", FieldType::Double}};
const std::vector<rt::FieldDesc> kGoodsFields = {{"商品编号", FieldType::Text, 20},
                                                 {"商品名称", FieldType::Text, 40}};

// Warehouses, a year's document lines, voucher lines, and a goods table the shop shapes (two
// leading fields relied on, Memo columns of its own).
tarvin::TableSchemaRegistry Declarations() {
  tarvin::TableSchemaRegistry registry;
  registry.Register({"spk\\cksz", kWarehouseFields, {}});
  registry.Register({"xsk\\" + tarvin::YearLetters(2024) + "spltw", kLineFields, {}});
  registry.Register({"hsk\\pz", {{"借方金额", FieldType::Double}}, {}});
  registry.Register({"spk\\spkc", kGoodsFields, {}});
  registry.DeclareShape({"spk", {"spkc.edb"}, false, kGoodsFields, true, {FieldType::Memo}});
  return registry;
}

std::vector<rt::FieldDesc> Without(std::vector<rt::FieldDesc> fields, const std::string& name) {
  std::erase_if(fields, [&](const rt::FieldDesc& field) { return field.name == name; });
  return fields;
}

std::vector<rt::FieldDesc> With(std::vector<rt::FieldDesc> fields, rt::FieldDesc more) {
  fields.push_back(std::move(more));
  return fields;
}

TEST(DeclaredFieldsCheck, AsksEachDataFolderTableForItsDeclaredFieldsAndLeavesTheRestFree) {
  testing_support::TempFolder program;
  const tarvin::DeclaredFieldsCheck check(program.path(), Declarations());
  const std::vector<rt::FieldDesc> retyped = {
      {"编号", FieldType::Text, 4}, {"仓库名称", FieldType::Text, 40}, {"仓库保管", FieldType::Text, 20}};
  const std::vector<rt::FieldDesc> wider = {
      {"编号", FieldType::Integer, 4}, {"仓库名称", FieldType::Text, 60}, {"仓库保管", FieldType::Text, 20}};
  const std::string older_year = tarvin::YearLetters(2019);
  struct Case {
    std::string relative;
    std::vector<rt::FieldDesc> fields;
    std::string refused;
  } cases[] = {
      {"spk\\cksz.edb", kWarehouseFields, ""},
      {"spk\\cksz.edb", With(kWarehouseFields, {"备注", FieldType::Memo}), ""},
      {"SPK\\CKSZ.EDB", Without(kWarehouseFields, "仓库保管"), "缺少字段“仓库保管”"},
      {"spk\\cksz.edb", retyped, "字段“编号”的类型不符"},
      {"spk\\cksz.edb", wider, ""},
      // A year's table of any year, a purchase year's as the sales folder's, a unit's as hsk's.
      {"xsk\\" + older_year + "spltw.edb", Without(kLineFields, "数量"), "缺少字段“数量”"},
      {"cgk\\" + older_year + "spltw.edb", Without(kLineFields, "数量"), "缺少字段“数量”"},
      {"hsk\\1002\\pz.edb", {{"贷方金额", FieldType::Double}}, "缺少字段“借方金额”"},
      // The goods table is asked what a restore asks: its relied-on fields leading, columns of its own Memo.
      {"spk\\spkc.edb", With(kGoodsFields, {"K402数量", FieldType::Memo}), ""},
      {"spk\\spkc.edb", With(kGoodsFields, {"K402数量", FieldType::Double}), "字段“K402数量”的类型不符"},
      {"spk\\spkc.edb", {kGoodsFields[1], kGoodsFields[0]}, "字段“商品编号”的位置不符（应为第 1 个字段）"},
      // Working copies, the template, backups, deeper folders and undeclared tables are not asked.
      {"lsk\\cksz.edb", {{"x", FieldType::Text, 4}}, ""},
      {"ys\\spk\\cksz.edb", {{"x", FieldType::Text, 4}}, ""},
      {"bak\\spk\\cksz.edb", {{"x", FieldType::Text, 4}}, ""},
      {"spk\\a\\b\\cksz.edb", {{"x", FieldType::Text, 4}}, ""},
      {"spk\\spxl.edb", {{"x", FieldType::Text, 4}}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(check.Mismatch(rt::JoinPath(program.path(), c.relative), c.fields), c.refused) << c.relative;
  EXPECT_EQ(check.Mismatch("/elsewhere\\spk\\cksz.edb", {{"x", FieldType::Text, 4}}), "");
}

// Through the engine: the open fails as a damaged table's does, its reason naming the field, on
// its own and in a change; a table changed after an accepted open is asked again; the check ends
// with its object, and each program folder's check answers for its own tables.
TEST(DeclaredFieldsCheck, RefusesTheOpenOfATableLackingADeclaredFieldWithTheFieldNamed) {
  testing_support::TempFolder program;
  testing_support::TempFolder other;
  ASSERT_TRUE(rt::CreateFolder(program.File("spk")));
  ASSERT_TRUE(rt::CreateFolder(other.File("spk")));
  const std::string table = program.File("spk\\cksz.edb");
  const std::string renamed = other.File("spk\\cksz.edb");
  ASSERT_TRUE(rt::CreateTable(table, kWarehouseFields));
  ASSERT_TRUE(rt::CreateTable(renamed, kWarehouseFields));
  {
    rt::TableFile file;
    ASSERT_TRUE(file.Open(renamed, ""));
    ASSERT_TRUE(file.RenameField("仓库保管", "保管员"));
  }
  {
    const tarvin::DeclaredFieldsCheck other_check(other.path(), Declarations());
    const tarvin::DeclaredFieldsCheck check(program.path(), Declarations());
    rt::TableFile file;
    ASSERT_TRUE(file.Open(table, "")) << rt::TableLastError();
    file.Close();
    EXPECT_FALSE(file.Open(renamed, ""));
    EXPECT_EQ(tarvin::TableUnread(renamed).Reason(), "无法读取 spk\\cksz.edb（缺少字段“仓库保管”）");

    // Renamed after an accepted open: the changed file is asked again.
    ASSERT_TRUE(file.Open(table, ""));
    ASSERT_TRUE(file.RenameField("仓库名称", "名称"));
    file.Close();
    EXPECT_FALSE(file.Open(table, ""));
    EXPECT_EQ(rt::TableLastError(), "缺少字段“仓库名称”");
    rt::TableChange change;
    EXPECT_FALSE(change.Open({{table, ""}}));
    EXPECT_NE(rt::TableLastError().find("缺少字段“仓库名称”"), std::string::npos) << rt::TableLastError();
  }
  rt::TableFile file;
  EXPECT_TRUE(file.Open(table, "")) << "no check once its object ends";
  EXPECT_TRUE(file.Open(renamed, ""));
}

}  // namespace
