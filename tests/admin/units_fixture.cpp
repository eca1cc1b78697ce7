/*
 * Sets up the two units in the constructor, where order matters: the template's tables must exist
 * before they are copied to hsk\1001, and that copy before MakeTwoUnits works on it.
 */
#include "units_fixture.h"

#include "accounting/chart/accounting_units.h"
#include "core/operator_table.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "support/library_boxes.h"
#include "support/two_units.h"

namespace admin_test {

UnitsTest::UnitsTest() {
  system.Start();
  const std::string password(tarvin::TablePassword(context).View());
  tarvin::TableSchemaRegistry templates;
  tarvin::RegisterUnitTemplateTables(templates, folder.File("cspz.ini"));
  std::string error;
  EXPECT_TRUE(tarvin::MakeMissingTables(templates, folder.File("ys"), password, &error)) << error;
  // First run copies the template unit into hsk\1001.
  EXPECT_TRUE(tarvin::CopyFolderTree(tarvin::UnitTemplateFolder(context), UnitFolder("1001")));
  testing_support::MakeTwoUnits(admin, context, password);
  // Begun last, so the copying above is not held against the test when the destructor checks for
  // moves.
  moves = std::make_unique<testing_support::MoveSweep>(folder.path());
}

std::string UnitsTest::OperatorUnits() {
  rt::TableFile table;
  // An unopened table and one without records both give this marker, distinct from an empty 单位.
  if (!Open(table, "tzrb\\pswd.edb") || !table.First()) return "<none>";
  return table.ReadText(tarvin::kUnitsField);
}

void UnitsTest::ExpectBox(int answer) {
  testing_support::ExpectLibraryBox(script, system.Ui(), answer, {texts, icons, beeps_seen_});
}

}  // namespace admin_test
