// "会计设置导入" opened from the chart of accounts while imports are allowed, driven through its
// controls, its boxes answered by script.
#include "accounting/chart/windows/accounting_settings_import_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "chart_windows_fixture.h"
#include "core/settings_file.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace {

using tarvin::AccountingSettingsImportWindow;
using tarvin::ChartOfAccountsWindow;

// The current unit (hsk) with the chart 现金; the unit 分店 1002 with 银行存款 and its detail.
class SettingsImportTest : public chart_test::ChartWindowsFixture {
 protected:
  // Two units exist after this: index 0 of the unit list is 总店 (1001), index 1 is 分店 (1002). The
  // tests choose index 1, the unit whose chart differs from the current one.
  SettingsImportTest() {
    AddAccount("现金", "真", 1);
    tarvin::TableSchemaRegistry lists;
    lists.Register({"tzrb\\hsdw", tarvin::AccountingUnitFields(), {{1001.0, "总店"}, {1002.0, "分店"}}});
    EXPECT_TRUE(tarvin::MakeMissingTables(lists, program.path(), password));
    tarvin::TableSchemaRegistry other;
    // This row differs from 现金 in its name, quick code, code and kind, so a copied chart cannot be
    // mistaken for the one it replaced.
    other.Register(
        {"hsk\\1002\\zzkm", tarvin::GeneralAccountFields(), {{"银行存款", "真", "yhck", "1002", 2}}});
    // The details the postings book by name are in every chart the import takes.
    std::vector<std::vector<rt::Value>> details = {{"", "", "银行存款", "工商银行", 0.0, "真"}};
    // These follow 工商银行, so the source slkm holds one row more than kBuiltInDetails has entries.
    for (const tarvin::BuiltInDetail& built_in : tarvin::kBuiltInDetails)
      details.push_back({"", "", std::string(built_in.account), std::string(built_in.detail), 0.0, "真"});
    other.Register({"hsk\\1002\\slkm", tarvin::DetailAccountFields(), details});
    EXPECT_TRUE(tarvin::MakeMissingTables(other, program.path(), password));
  }

  // Runs `body` inside the accounting entry, with imports allowed or not.
  void InEntry(bool import_enabled, std::function<void(tarvin::AccountingModule&)> body) {
    // The body takes the chart's place in the entry, so it runs with the import permission that
    // the call below sets. It may capture the test's locals by reference because they outlive that
    // call.
    module.RegisterWindow(tarvin::AccountingFunction::kChartOfAccounts, std::move(body));
    module.OpenAccountingModule(tarvin::AccountingFunction::kChartOfAccounts, import_enabled);
  }
};

TEST_F(SettingsImportTest, TheChartsImportButtonWorksOnlyWhileImportsAreAllowed) {
  // Starts as true so that a body that never ran would fail the check below.
  bool enabled = true;
  InEntry(false, [&](tarvin::AccountingModule& accounting) {
    ChartOfAccountsWindow chart(accounting_ui, accounting);
    ASSERT_TRUE(chart.Create());
    enabled = chart.按钮22.Enabled();
    chart.OpenSettingsImport();  // opens nothing
  });
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingsImportTest, TheChartOpensItModallyWhileImportsAreAllowed) {
  // Queued before the entry opens, since OpenSettingsImport runs the loop from inside the body.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "会计设置导入");
    EXPECT_NE(rt::test::FindControl(loop.window, "核算单位列表"), 0u);
    // Posted, so the close waits in the queue until messages are pumped, after the checks above.
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  InEntry(true, [&](tarvin::AccountingModule& accounting) {
    ChartOfAccountsWindow chart(accounting_ui, accounting);
    ASSERT_TRUE(chart.Create());
    EXPECT_TRUE(chart.按钮22.Enabled());
    chart.OpenSettingsImport();
    // Row 0 holds the headings. Closing the import window without starting it leaves 现金 in the
    // first account row.
    EXPECT_EQ(rt::GridCellText(chart.科目表.Grid(), 1, 0), "现金");
  });
  // The checks on the loop sit in its handler, so an expectation still pending would mean they
  // never ran.
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingsImportTest, StartWithoutAChosenUnitAsksForOneThenBothTablesAreReplaced) {
  AccountingSettingsImportWindow window(accounting_ui, module);
  ASSERT_TRUE(window.Create());
  ASSERT_EQ(window.核算单位列表.Count(), 2);
  EXPECT_EQ(window.核算单位列表.ItemText(1), "分店");
  EXPECT_EQ(window.列表框2.ItemText(1), "1002");
  // The answer has to be queued before the click that brings up the box.
  AnswerBox();
  window.按钮1.Click();
  EXPECT_EQ(Texts("zzkm.edb").back()[0], "现金") << "nothing is copied without a unit";
  window.核算单位列表.SetListIndex(1);
  EXPECT_EQ(window.列表框2.ListIndex(), 1) << "the code list follows the name list";
  AnswerBox();
  window.按钮1.Click();
  EXPECT_TRUE(surprises.empty());
  EXPECT_EQ(boxes, (std::vector<std::string>{"请选择一个被导入单位", "导入成功"}));
  // The import replaces rather than appends: 现金 is gone, or there would be three rows.
  ASSERT_EQ(Texts("zzkm.edb").size(), 2u) << "the field names and one account";
  EXPECT_EQ(Texts("zzkm.edb")[1], (std::vector<std::string>{"银行存款", "真", "yhck", "1002", "2"}));
  // The 2 stands for the field names and 工商银行; the built-in details make up the rest.
  ASSERT_EQ(Texts("slkm.edb").size(), 2u + std::size(tarvin::kBuiltInDetails));
  EXPECT_EQ(Texts("slkm.edb")[1][3], "工商银行");
  EXPECT_TRUE(window.Imported());
  EXPECT_TRUE(rt::IsWindow(window.Handle())) << "the window stays open";
}

TEST_F(SettingsImportTest, AnUnreadUnitListIsSaidWithItsFile) {
  // Removed before the window is created, because Create is what reads the unit list.
  ASSERT_TRUE(rt::RemoveFile(program.File("tzrb\\hsdw.edb")));
  moves.TakeFaults();  // the test's own doing
  AccountingSettingsImportWindow window(accounting_ui, module);
  AnswerBox();
  // A unit list that cannot be read does not fail Create: the window opens with an empty list
  // after its box.
  ASSERT_TRUE(window.Create());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes.back().find("hsdw.edb"), std::string::npos) << boxes.back();
  EXPECT_NE(boxes.back().find("核算单位不能列出"), std::string::npos) << boxes.back();
  EXPECT_EQ(window.核算单位列表.Count(), 0);
}

TEST_F(SettingsImportTest, AUnitWithoutTablesFailsAndLeavesTheChart) {
  AccountingSettingsImportWindow window(accounting_ui, module);
  ASSERT_TRUE(window.Create());
  // Removed only after Create, so 分店 can still be chosen. Its zzkm stays readable, which makes
  // this a source with one table of the two: 现金 surviving below shows that the good table is not
  // copied alone.
  ASSERT_TRUE(rt::RemoveFile(program.File("hsk\\1002\\slkm.edb")));
  moves.TakeFaults();  // the test's own doing
  window.核算单位列表.SetListIndex(1);
  AnswerBox();
  window.按钮1.Click();
  EXPECT_EQ(boxes, std::vector<std::string>{"无法读取 1002\\slkm.edb（表文件不存在），导入失败"});
  ASSERT_EQ(Texts("zzkm.edb").size(), 2u) << "the field names and 现金";
  EXPECT_EQ(Texts("zzkm.edb")[1][0], "现金");
  EXPECT_FALSE(window.Imported());
}

// The other unit's chart, made by another program with a wider 快捷方式 holding a longer one: the
// engine refuses the row, and the window shows its reason before its own words, though the import
// rolls its change back after the refusal.
TEST_F(SettingsImportTest, ARowTheEngineRefusesIsShownWithTheEnginesReason) {
  std::vector<rt::FieldDesc> wider = tarvin::GeneralAccountFields();
  // Index 2 is 快捷方式. Only the source is widened; the current unit's table keeps its limit of 20
  // bytes.
  wider[2].length = 40;
  const std::string source = program.File("hsk\\1002\\zzkm.edb");
  ASSERT_TRUE(rt::CreateTable(source, wider));
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(source, ""));
    // The table is opened with an empty password and then given the one the unit's other tables
    // use.
    ASSERT_TRUE(table.ChangePassword(password));
    // 21 bytes fit the source's 40 but are one more than the target's 20, so reading succeeds and
    // the write is refused.
    ASSERT_TRUE(table.Append({"银行存款", "真", std::string(21, 'y'), "1002", 2}));
  }
  // Taken before the import, so the comparison at the end covers the field names and each stored
  // row.
  const auto before = Texts("zzkm.edb");
  AccountingSettingsImportWindow window(accounting_ui, module);
  ASSERT_TRUE(window.Create());
  window.核算单位列表.SetListIndex(1);
  AnswerBox();
  window.按钮1.Click();
  EXPECT_EQ(boxes, std::vector<std::string>{"无法写入 hsk\\zzkm.edb（“快捷方式”最多20个字节），导入失败"});
  EXPECT_EQ(Texts("zzkm.edb"), before);
  EXPECT_FALSE(window.Imported());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
