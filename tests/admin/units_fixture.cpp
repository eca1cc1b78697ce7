#include "units_fixture.h"

#include "accounting/chart/accounting_units.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "support/library_boxes.h"

namespace admin_test {

UnitsTest::UnitsTest() {
  system.Start();
  tarvin::TableSchemaRegistry templates;
  tarvin::RegisterUnitTemplateTables(templates, folder.File("cspz.ini"));
  std::string error;
  EXPECT_TRUE(
      tarvin::MakeMissingTables(templates, folder.File("ys"), tarvin::TablePassword(context).View(), &error))
      << error;
  tarvin::TableSchemaRegistry lists;
  lists.Register(
      {"tzrb\\hsdw",
       tarvin::AccountingUnitFields(),
       {{1001.0, "总店", "中山路1号", "王一", "111"}, {1002.0, "分店", "北街2号", "李二", "222"}}});
  lists.Register({"tzrb\\pswd",
                  tarvin::OperatorTableFields(),
                  {{"管理员", "甲|乙", "|", "", "", rt::Value(), "总店!1001&分店!1002|分店!1002"}}});
  EXPECT_TRUE(tarvin::MakeMissingTables(lists, folder.path(), tarvin::TablePassword(context).View(), &error))
      << error;
  EXPECT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk\\1001"), UnitFolder("1001")));
  EXPECT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk\\1001"), UnitFolder("1002")));
  moves = std::make_unique<testing_support::MoveSweep>(folder.path());
}

std::string UnitsTest::OperatorUnits() {
  const std::vector<std::vector<std::string>> rows = Records("tzrb\\pswd.edb");
  return rows.empty() ? "<none>" : rows[0][6];
}

void UnitsTest::ExpectBox(int answer) {
  testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps_seen_});
}

}  // namespace admin_test
