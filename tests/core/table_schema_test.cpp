/*
 * Exercises the registry of declared tables and MakeMissingTables, which works from those
 * declarations and creates the files absent under a root folder. Register is the gate: a schema it
 * refuses is not listed, so table making meets accepted declarations only. Paths are declared
 * without an extension, and the files made from them end in .edb.
 */
#include "core/table_schema.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;

tarvin::TableSchema Warehouses() {
  return {
      "spk\\cksz",
      {{"编号", FieldType::Integer, 4}, {"仓库名称", FieldType::Text, 40}, {"仓库保管", FieldType::Text, 20}},
      {{401, "总仓", "张三"}, {402, "门店", ""}}};
}

TEST(TableSchemaRegistry, RefusesATableDeclaredTwiceOrWithFieldsNoTableCanHave) {
  tarvin::TableSchemaRegistry registry;
  ASSERT_TRUE(registry.Register(Warehouses()));
  struct Case {
    const char* what;
    tarvin::TableSchema schema;
  } cases[] = {
      {"same path", Warehouses()},
      {"same path in other case", {"SPK\\CKSZ", {{"a", FieldType::Text, 4}}, {}}},
      {"empty path", {"", {{"a", FieldType::Text, 4}}, {}}},
      {"no fields", {"spk\\x", {}, {}}},
      {"two fields of one name", {"spk\\y", {{"a", FieldType::Text, 4}, {"a", FieldType::Integer, 4}}, {}}},
      {"text of length 0", {"spk\\z", {{"a", FieldType::Text, 0}}, {}}},
  };
  // Register is handed each schema by move, so the cases are not const; c.what is a separate
  // member and still names the case afterwards.
  for (Case& c : cases) EXPECT_FALSE(registry.Register(std::move(c.schema))) << c.what;
  // None of the six refusals may leave a trace: the one accepted table remains, and is found under
  // yet another mix of case.
  EXPECT_EQ(registry.Tables().size(), 1u);
  ASSERT_NE(registry.Find("Spk\\Cksz"), nullptr);
  EXPECT_EQ(registry.Find("spk\\spkc"), nullptr);
}

TEST(TableSchemaRegistry, MakesMissingTablesKeyedWithTheirRecordsAndLeavesExistingOnesAlone) {
  testing_support::TempFolder ys;
  tarvin::TableSchemaRegistry registry;
  ASSERT_TRUE(registry.Register(Warehouses()));
  ASSERT_TRUE(registry.Register({"hsk\\zzkm", {{"总账科目", FieldType::Text, 20}}, {}}));
  // hsk\zzkm is there already, as the shop left it.
  ASSERT_TRUE(rt::CreateFolder(ys.File("hsk")));
  ASSERT_TRUE(rt::CreateTable(ys.File("hsk\\zzkm.edb"), {{"自己的", FieldType::Text, 8}}));

  std::string error;
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, ys.path(), "本机密码", &error)) << error;

  rt::TableFile warehouses;
  // Tried without the password first, so the open that follows proves the password was needed and
  // that a failed open leaves the object usable.
  EXPECT_FALSE(warehouses.Open(ys.File("spk\\cksz.edb"), "")) << "made tables are keyed";
  ASSERT_TRUE(warehouses.Open(ys.File("spk\\cksz.edb"), "本机密码"));
  ASSERT_EQ(warehouses.RecordCount(), 2);
  EXPECT_EQ(warehouses.Read("仓库名称").ToText(), "总仓");
  EXPECT_EQ(warehouses.Read("编号").ToInt(), 401);
  warehouses.Close();

  rt::TableFile kept;
  ASSERT_TRUE(kept.Open(ys.File("hsk\\zzkm.edb"), ""));
  EXPECT_EQ(kept.FieldName(1), "自己的");
}

TEST(TableSchemaRegistry, AFailureNamesTheTableAndLeavesNoHalfMadeFile) {
  testing_support::TempFolder ys;
  tarvin::TableSchemaRegistry registry;
  ASSERT_TRUE(registry.Register(Warehouses()));
  // A plain file holds the name spk, so the folder that spk\cksz.edb needs cannot be created.
  ys.Write("spk", "a file where the folder must go");
  std::string error;
  EXPECT_FALSE(tarvin::MakeMissingTables(registry, ys.path(), "pw", &error));
  // Said as every failed write is: the table by its folder and name, and why.
  EXPECT_EQ(error.rfind("无法写入 spk\\cksz.edb（", 0), 0u) << error;
  EXPECT_TRUE(error.ends_with("）")) << error;
  EXPECT_EQ(error.find("pw"), std::string::npos);
}

}  // namespace
