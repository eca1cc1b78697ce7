#include "units_fixture.h"

#include "accounting/chart/accounting_units.h"
#include "admin/operator_groups.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "support/library_boxes.h"

namespace admin_test {

UnitsTest::UnitsTest() {
  system.Start();
  const std::string password(tarvin::TablePassword(context).View());
  tarvin::TableSchemaRegistry templates;
  tarvin::RegisterUnitTemplateTables(templates, folder.File("cspz.ini"));
  std::string error;
  EXPECT_TRUE(tarvin::MakeMissingTables(templates, folder.File("ys"), password, &error)) << error;
  // First run: the template unit copied into hsk\1001, the operator table and the unit list.
  EXPECT_TRUE(tarvin::CopyFolderTree(tarvin::UnitTemplateFolder(context), UnitFolder("1001")));
  tarvin::TableSchemaRegistry operators;
  operators.Register({"tzrb\\pswd", tarvin::OperatorTableFields(), {}});
  EXPECT_TRUE(tarvin::MakeMissingTables(operators, folder.path(), password, &error)) << error;
  EXPECT_TRUE(tarvin::CreateTemplateUnitList(tarvin::UnitListPath(context), password));
  // The units window renames the template unit and makes 分店.
  EXPECT_TRUE(tarvin::ChangeUnit(admin, {"1001", std::string(tarvin::kTemplateUnitName), "", "", ""},
                                 {"1001", "总店", "中山路1号", "王一", "111"})
                  .done);
  EXPECT_TRUE(tarvin::CreateUnit(admin, {"1002", "分店", "北街2号", "李二", "222"}).done);
  // The rights window's 保存 of the group.
  const tarvin::GroupRecordBuild group = tarvin::BuildGroupRecord(
      "管理员", {{"甲", "1", "", "总店!1001&分店!1002"}, {"乙", "2", "", "分店!1002"}},
      tarvin::RightsRowsForMode(21), 21, "");
  EXPECT_TRUE(group.ok) << group.refusal;
  rt::TableFile table;
  EXPECT_TRUE(Open(table, "tzrb\\pswd.edb"));
  EXPECT_TRUE(tarvin::AppendOperatorGroupRecord(table, group.record));
  moves = std::make_unique<testing_support::MoveSweep>(folder.path());
}

std::string UnitsTest::OperatorUnits() {
  rt::TableFile table;
  if (!Open(table, "tzrb\\pswd.edb") || !table.First()) return "<none>";
  return table.ReadText(tarvin::kUnitsField);
}

void UnitsTest::ExpectBox(int answer) {
  testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps_seen_});
}

}  // namespace admin_test
