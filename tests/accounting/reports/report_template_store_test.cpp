/*
 * Tests how accounting units list report template names and share the grid files behind them. Each
 * unit keeps its names in its own bbzt.edb below hsk, while the grids lie in the common grf
 * folder, so a save or delete through one unit reaches the others. The unit list in tzrb\hsdw.edb
 * decides which other units a delete takes into account. The fixture builds units on demand in one
 * temporary program folder, and the tests call EnsureReportTemplateTable for a unit before adding,
 * saving or deleting names there.
 */
#include "accounting/reports/report_template_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounting/reports/report_templates.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

// Accounting units hsk\<code> of one program folder, each with its own context and module.
class TemplateStore : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the module goes before the context it was built
  // over.
  struct Unit {
    tarvin::SharedContext context;
    std::unique_ptr<tarvin::AccountingModule> module;
  };

  // Builds the unit on its first request and returns the same module afterwards; the reference
  // holds until units_ is cleared.
  tarvin::AccountingModule& UnitModule(int code) {
    std::unique_ptr<Unit>& unit = units_[code];
    if (!unit) {
      unit = std::make_unique<Unit>();
      // EXPECT, because gtest's fatal assertions need a function that returns void.
      EXPECT_TRUE(tarvin::SetUpSharedContext(unit->context, program.path()));
      unit->context.accounting_folder = rt::JoinPath(program.File("hsk"), std::to_string(code));
      rt::CreateFolder(unit->context.accounting_folder);
      rt::CreateFolder(program.File("grf"));
      unit->module = std::make_unique<tarvin::AccountingModule>(unit->context);
    }
    return *unit->module;
  }

  // tzrb\hsdw.edb with these unit codes.
  void Units(const std::vector<int>& codes) {
    tarvin::AccountingModule& any = UnitModule(1001);
    rt::CreateFolder(program.File("tzrb"));
    const std::string path = rt::JoinPath(program.File("tzrb"), "hsdw.edb");
    // A fatal failure from here on leaves only this helper; the calling test runs on.
    ASSERT_TRUE(rt::CreateTable(path, {{"单位代码", rt::FieldType::Double, 8},
                                       {"单位名称", rt::FieldType::Text, 40},
                                       {"单位地址", rt::FieldType::Text, 40},
                                       {"法人代表", rt::FieldType::Text, 20},
                                       {"单位税号", rt::FieldType::Text, 20}}));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    for (int code : codes)
      ASSERT_TRUE(table.Append({static_cast<double>(code), "单位" + std::to_string(code)}));
    // The password is set last, once the rows are in.
    ASSERT_TRUE(table.ChangePassword(any.TablePassword().View()));
  }

  // A 3 × 3 grid: row 1 holds 1, x, y and row 2 holds 2, z and an empty cell.
  rt::GridHandle SampleGrid() {
    const rt::GridHandle grid = rt::CreateGrid();
    rt::GridSetRowCount(grid, 3);
    rt::GridSetColumnCount(grid, 3);
    const std::vector<std::vector<std::string>> texts = {{"0", "", ""}, {"1", "x", "y"}, {"2", "z", ""}};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) rt::GridSetCellText(grid, row, column, texts[row][column]);
    }
    return grid;
  }

  // Returns the 数据 text of the unit's record for the name. "?" means no such record, which keeps
  // it apart from a record whose text is empty.
  std::string Data(tarvin::AccountingModule& module, const std::string& name) {
    rt::TableFile table;
    EXPECT_TRUE(module.OpenAccountingTable(module.UnitTable("bbzt.edb"), table));
    rt::TableFilter filter;
    filter.Equals("名称", name);
    return table.First() && table.Find(filter) ? table.ReadText("数据") : "?";
  }

  std::string GridFile(const std::string& name) { return rt::JoinPath(program.File("grf"), name + ".egd"); }

  // Declared before units_, so it is destroyed after the modules that work inside its folder.
  testing_support::TempProgramFolder program;
  std::map<int, std::unique_ptr<Unit>> units_;
};

TEST_F(TemplateStore, FirstOpeningListsTheFourNamesOnce) {
  tarvin::AccountingModule& unit = UnitModule(1001);
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(unit));
  EXPECT_TRUE(rt::FileExists(unit.UnitTable("bbzt.edt")));
  // The table exists by now: a call that appended its names again would make eight instead of
  // four.
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(unit));
  EXPECT_EQ(tarvin::ReadReportTemplateNames(unit),
            (std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表"}));
  rt::TableFile plain;
  EXPECT_FALSE(plain.Open(unit.UnitTable("bbzt.edb"), "")) << "the table is keyed";
  EXPECT_FALSE(rt::FileExists(GridFile("资产负债表"))) << "no grid file is made for the names";
}

TEST_F(TemplateStore, ANameLongerThanItsFieldIsNeverStoredCut) {
  tarvin::AccountingModule& unit = UnitModule(1001);
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(unit));
  // 31 bytes: cut to 30 it would be the name of a template that exists.
  ASSERT_EQ(tarvin::AddReportTemplate(unit, std::string(30, 'a')), tarvin::TemplateAddResult::kAdded);
  EXPECT_EQ(tarvin::AddReportTemplate(unit, std::string(31, 'a')), tarvin::TemplateAddResult::kNoName);
  // The four initial names and the 30-byte one; the refused name added no record.
  EXPECT_EQ(tarvin::ReadReportTemplateNames(unit)->size(), 5u);
}

// File names ignore the case of Latin letters: "A表" and "a表" would be one grid file.
TEST_F(TemplateStore, NamesDifferingOnlyInLetterCaseAreOneTemplate) {
  tarvin::AccountingModule& unit = UnitModule(1001);
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(unit));
  ASSERT_EQ(tarvin::AddReportTemplate(unit, "A表"), tarvin::TemplateAddResult::kAdded);
  EXPECT_EQ(tarvin::AddReportTemplate(unit, "a表"), tarvin::TemplateAddResult::kTaken);
  EXPECT_EQ(tarvin::ReadReportTemplateNames(unit)->size(), 5u);

  // Another unit lists the name in other letters: deleting here keeps the grid it uses.
  Units({1001, 1002});
  tarvin::AccountingModule& other = UnitModule(1002);
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(other));
  ASSERT_EQ(tarvin::AddReportTemplate(other, "a表"), tarvin::TemplateAddResult::kAdded);
  // The bytes need not be a real grid, since the test only asks whether the file survives.
  ASSERT_TRUE(rt::WriteFileBytes(GridFile("A表"), "grid"));
  EXPECT_EQ(tarvin::DeleteReportTemplate(unit, "A表"), tarvin::TemplateDeleteResult::kDeleted);
  // Written as "A表" and looked up as "a表": one file to a file system that ignores case.
  EXPECT_TRUE(rt::FileExists(GridFile("a表")));
}

TEST_F(TemplateStore, SavedGridIsSharedByEveryUnitOfTheName) {
  tarvin::AccountingModule& first = UnitModule(1001);
  tarvin::AccountingModule& second = UnitModule(1002);
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(first));
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(second));
  const rt::GridHandle grid = SampleGrid();
  EXPECT_EQ(tarvin::SaveReportTemplate(first, grid, "利润表"), tarvin::TemplateSaveResult::kSaved);
  // Cells are joined by "!" and rows by "&". Row 0 is left out, and the empty last cell of row 2
  // is written as a blank, hence the "! " at the end.
  EXPECT_EQ(Data(first, "利润表"), "1!x!y&2!z! ");
  EXPECT_EQ(Data(second, "利润表"), "") << "the other unit's record is its own";

  const rt::GridHandle loaded = rt::CreateGrid();
  // The path comes from the second unit although the first one saved, which shows that both names
  // lead to one file.
  ASSERT_TRUE(rt::GridLoadFile(loaded, tarvin::ReportTemplatePath(second, "利润表")));
  EXPECT_EQ(rt::GridCellText(loaded, 2, 1), "z");

  // Only heading row 0 is left, so there is no body to turn into text.
  rt::GridSetRowCount(grid, 1);
  EXPECT_EQ(tarvin::GridBodyToText(grid, "&", "!"), "");
  EXPECT_EQ(tarvin::SaveReportTemplate(first, grid, "a/b"), tarvin::TemplateSaveResult::kNoName);
  rt::DestroyGrid(grid);
  rt::DestroyGrid(loaded);
}

TEST_F(TemplateStore, DeleteKeepsTheGridWhileAnotherUnitListsTheName) {
  struct Case {
    const char* what;
    std::vector<int> units;  // hsdw.edb's units; empty: no hsdw.edb
    bool other_table;        // unit 1002 has its bbzt.edb
    bool other_damaged;      // … and it cannot be read
    std::string name;
    bool file_kept;
  };
  // 资产负债表 is one of the four initial names and 费用表 is not. A listed unit that has no bbzt.edb yet
  // counts as using the initial names only, so its presence keeps the first grid but not the
  // second. A bbzt.edb that cannot be read keeps even 费用表, because it might list the name.
  const std::vector<Case> cases = {
      {"no hsdw.edb", {}, false, false, "资产负债表", false},
      {"only this unit", {1001}, false, false, "资产负债表", false},
      {"another unit lists it", {1001, 1002}, true, false, "资产负债表", true},
      {"another unit without bbzt", {1001, 1002}, false, false, "资产负债表", true},
      {"another unit without bbzt, own name", {1001, 1002}, false, false, "费用表", false},
      {"another unit's bbzt unreadable", {1001, 1002}, true, true, "费用表", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The modules go before their folders are removed, and references from the previous round end
    // here. The grf folder stays, so the case's grid file is written anew below.
    units_.clear();
    rt::RemoveFolderTree(program.File("hsk"));
    rt::RemoveFolderTree(program.File("tzrb"));
    tarvin::AccountingModule& unit = UnitModule(1001);
    ASSERT_TRUE(tarvin::EnsureReportTemplateTable(unit));
    if (c.name == "费用表")
      ASSERT_EQ(tarvin::AddReportTemplate(unit, c.name), tarvin::TemplateAddResult::kAdded);
    if (!c.units.empty()) Units(c.units);
    tarvin::AccountingModule& other = UnitModule(1002);
    if (c.other_table) ASSERT_TRUE(tarvin::EnsureReportTemplateTable(other));
    // Overwritten after the table was created, so the file is present but fails to open, unlike
    // the cases where it is absent.
    if (c.other_damaged) ASSERT_TRUE(rt::WriteFileBytes(other.UnitTable("bbzt.edb"), "not a table"));
    ASSERT_TRUE(rt::WriteFileBytes(GridFile(c.name), "grid"));

    EXPECT_EQ(tarvin::DeleteReportTemplate(unit, c.name), tarvin::TemplateDeleteResult::kDeleted);
    EXPECT_EQ(rt::FileExists(GridFile(c.name)), c.file_kept);
    const auto names = tarvin::ReadReportTemplateNames(unit);
    ASSERT_TRUE(names);
    EXPECT_EQ(std::count(names->begin(), names->end(), c.name), 0);
    // The record is gone even where the grid file was kept, so a second delete finds nothing.
    EXPECT_EQ(tarvin::DeleteReportTemplate(unit, c.name), tarvin::TemplateDeleteResult::kNotFound);
  }
}

TEST(TemplateNames, NamesThatCannotBeFileNamesAreRefused) {
  // Besides the characters barred from file names, this covers the empty name, one byte over the
  // limit of 30, a control character and two dots in a row. A single dot passes, as "a.b" below
  // shows.
  const std::vector<std::string> refused = {"",     std::string(31, 'a'),
                                            "a\\b", "a/b",
                                            "a:b",  "a*b",
                                            "a?b",  "a\"b",
                                            "a<b",  "a>b",
                                            "a|b",  "a\tb",
                                            "..",   "a..b"};
  for (const std::string& name : refused) EXPECT_TRUE(tarvin::ReportTemplateNameFault(name)) << name;
  // "磡" ends in the byte "|" and "醆" in "\", yet neither holds the character.
  for (const std::string& name :
       std::vector<std::string>{"资产负债表", std::string(30, 'a'), "红磡报表", "醆表", "a.b"}) {
    EXPECT_FALSE(tarvin::ReportTemplateNameFault(name)) << name;
  }
}

}  // namespace
