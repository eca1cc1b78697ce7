/*
 * Drives the chart of accounts window together with the first-level account editor it opens, and
 * checks the grid, the stored tables and the message boxes after each command. A test first adds
 * any further accounts or files it needs, then creates the chart window, moves the grid cursor to
 * a row so that the editor fills, sets the editor's controls and calls its add, modify or delete
 * routine. Boxes run in modal loops, so the answer to a box must be queued before the call that
 * raises it. Texts of answered boxes gather in one list and unexpected loops in another.
 */
#include "accounting/chart/windows/first_level_editor_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../chart_fixture.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "accounting/ledgers/year_end.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"

namespace {

using tarvin::ChartOfAccountsWindow;
using ::testing::ElementsAre;

// Starts from two accounts, which the grid shows below its header row 0: 现金 in row 1, plain and
// with a posted line, and 应付账款 in row 2, three-column and with one detail. Tests address these
// rows by number, so the order of the two AddAccount calls matters.
class FirstLevelEditorTest : public chart_test::ChartFixture {
 protected:
  FirstLevelEditorTest() {
    accounting_ui.Start();
    AddAccount("现金", "真", 1);
    AddAccount("应付账款", "假", 2);
    AddDetail("slkm.edb", "应付账款", "甲公司");
    // Even 0.01 is an amount other than 0, which is enough for the deletion of 现金 to be refused
    // later.
    AddLine(2024, "现金", "", 0.01);
  }
  // Queues the answer for one box only, so a command expected to raise two boxes needs two calls.
  // The handler runs inside the box's loop, takes the newest box of the instance, and must read
  // its text before destroying its window.
  void AnswerBox() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
      said.push_back(box.label.SetText());
      rt::DestroyWindow(box.window);
      return rt::kAnswerOk;
    });
  }
  static void Choose(ChartOfAccountsWindow& w, int row) {
    rt::GridMoveCursor(w.科目表.Grid(), row, 0);
    w.AccountRowChosen();
  }
  // The five cells are name, quick code, fund type, number and kind, so an added plain asset
  // account reads 预付账款, yfzk2, 资产类, 1123, 1.
  static std::vector<std::string> Row(ChartOfAccountsWindow& w, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 5; ++column)
      cells.push_back(rt::GridCellText(w.科目表.Grid(), row, column));
    return cells;
  }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> said;
  std::vector<std::string> surprises;
  // Declared last so that it is destroyed first: its callback writes to surprises, which must
  // still exist then.
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

TEST_F(FirstLevelEditorTest, TheChartOpensItsEditorAndARowFillsIt) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  tarvin::FirstLevelEditorWindow* editor = w.FirstLevelEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->IsOpen());
  // Row 2 has direction 假 and kind 2, which the editor shows as 单选框2 and 三栏框.
  Choose(w, 2);
  EXPECT_EQ(editor->名称框.Text(), "应付账款");
  EXPECT_TRUE(editor->单选框2.Value());
  EXPECT_TRUE(editor->三栏框.Value());
  editor->form.Close();
  w.OpenFirstLevelEditor();
  // The editor is fetched again instead of using the pointer taken before Close. The chart's
  // cursor still stands on row 2, so the reopened editor fills from 应付账款 without a new choice.
  ASSERT_NE(w.FirstLevelEditor(), nullptr);
  EXPECT_TRUE(w.FirstLevelEditor()->IsOpen());
  EXPECT_EQ(w.FirstLevelEditor()->名称框.Text(), "应付账款");
}

TEST_F(FirstLevelEditorTest, TheButtonsKeepTheChartInStepWithTheTables) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  tarvin::FirstLevelEditorWindow& e = *w.FirstLevelEditor();
  // 修改 and 删除 on the header row do nothing.
  rt::GridMoveCursor(w.科目表.Grid(), 0, 0);
  e.ModifyFirstLevelAccount();
  e.DeleteFirstLevelAccount();

  e.名称框.SetText("预付账款");
  e.快捷框.SetText("yfzk2");
  e.编号框.SetText("1123");
  e.单选框1.SetValue(true);
  e.AddFirstLevelAccount();
  // Neither 三栏框 nor 多栏框 was set, so the kind is 1. The new account lands after the two existing
  // ones.
  EXPECT_THAT(Row(w, 3), ElementsAre("预付账款", "yfzk2", "资产类", "1123", "1"));
  EXPECT_EQ(e.名称框.Text(), "");

  Choose(w, 2);
  e.快捷框.SetText("yfk");
  e.名称框.SetText("现金");
  // Only the first 修改 raises a box, because 现金 already names row 1. The refused change leaves row
  // 2 as the account being edited, so the second 修改 can rename it without choosing the row again.
  AnswerBox();
  e.ModifyFirstLevelAccount();
  e.名称框.SetText("应付款");
  e.ModifyFirstLevelAccount();
  EXPECT_THAT(Row(w, 2), ElementsAre("应付款", "yfk", "负债权益类", "", "2"));
  EXPECT_EQ(Kind("应付款"), 2);
  // The third column of a detail record holds its general account's name, so the rename has to
  // reach slkm.edb as well as the chart.
  EXPECT_EQ(Texts("slkm.edb").back()[2], "应付款");

  Choose(w, 1);
  AnswerBox();
  e.DeleteFirstLevelAccount();
  Choose(w, 3);
  e.DeleteFirstLevelAccount();
  // The header and two accounts remain: 现金 was refused because of its 0.01 line, while the unused
  // 预付账款 went without a box.
  EXPECT_EQ(rt::GridRowCount(w.科目表.Grid()), 3);
  EXPECT_THAT(said,
              ElementsAre("名称重复",
                          "发现该科目已制作凭证且借贷方金额不为0，不能删除\n请先删除或修改用到该科目的凭证"));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FirstLevelEditorTest, APlainRowChosenAfterAMultiColumnOneIsStoredPlain) {
  AddAccount("管理费用", "真", 3);
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  tarvin::FirstLevelEditorWindow& e = *w.FirstLevelEditor();
  Choose(w, 3);
  ASSERT_TRUE(e.多栏框.Value());
  // Choosing a plain row must clear both kind boxes. If 多栏框 stayed set from row 3, the 修改 below
  // would store 现金 with kind 3 instead of 1.
  Choose(w, 1);  // 现金, plain
  EXPECT_FALSE(e.多栏框.Value());
  EXPECT_FALSE(e.三栏框.Value());
  e.快捷框.SetText("xj");
  e.ModifyFirstLevelAccount();
  EXPECT_EQ(Kind("现金"), 1);
  // An account added as multi-column leaves no kind for the next one typed in.
  e.名称框.SetText("营业费用");
  e.快捷框.SetText("yyfy");
  e.多栏框.SetValue(true);
  e.AddFirstLevelAccount();
  e.名称框.SetText("财务费用");
  e.快捷框.SetText("cwfy");
  e.AddFirstLevelAccount();
  EXPECT_EQ(Kind("营业费用"), 3);
  EXPECT_EQ(Kind("财务费用"), 1);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FirstLevelEditorTest, ARenameListsTheTemplatesWhoseFormulasStillNameTheOldAccount) {
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  rt::CreateFolder(module.ProgramArea("grf"));
  // Writes a 3 by 3 grid with the given text in one cell as the named template's file. The grid is
  // only needed for saving and is destroyed at once.
  const auto save_template = [&](const std::string& name, const std::string& cell) {
    const rt::GridHandle grid = rt::CreateGrid();
    rt::GridSetRowCount(grid, 3);
    rt::GridSetColumnCount(grid, 3);
    rt::GridSetCellText(grid, 2, 1, cell);
    EXPECT_TRUE(rt::GridSaveFile(grid, tarvin::ReportTemplatePath(module, name)));
    rt::DestroyGrid(grid);
  };
  // The old name stands in the second term, after the #, so a search that stopped at the first
  // term, 银行存款, would miss this template.
  save_template("资产负债表", "2|银行存款**+*本月*借方*1#现金**+*本月*借方*1");
  save_template("利润表", "2|现金存款**+*本月*借方*1");  // another account whose name begins alike
  save_template("现金流量表", "1|现金");                 // fixed text names no account
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  tarvin::FirstLevelEditorWindow& e = *w.FirstLevelEditor();
  Choose(w, 1);
  e.名称框.SetText("库存现金");
  e.快捷框.SetText("xj");
  AnswerBox();
  e.ModifyFirstLevelAccount();
  // Of the three templates only 资产负债表 is listed. 现金存款 must be compared as a whole name, and a cell
  // starting with 1| holds text, not a formula.
  EXPECT_THAT(said, ElementsAre("下列报表模板的公式仍使用原科目名称现金，请在报表编辑中修改：资产负债表"));
  EXPECT_EQ(Kind("库存现金"), 1);
  // A change that keeps the name says nothing.
  e.快捷框.SetText("kcxj");
  e.ModifyFirstLevelAccount();
  // No second answer was queued, so a box here would also show up in surprises.
  EXPECT_EQ(said.size(), 1u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FirstLevelEditorTest, TheAccountListPrintsToPdf) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  w.FirstLevelEditor()->PrintFirstLevelAccounts();
  rt::report::Report* report = module.Print().table_print.Report();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(module.Print().table_print.Arguments().main_title, "一级科目设置表");
  const std::string pdf = rt::JoinPath(program.path(), "accounts.pdf");
  EXPECT_TRUE(report->ExportPdf(pdf));
  EXPECT_TRUE(rt::FileExists(pdf));
  // Printing may leave a preview window open; it is destroyed here so that it does not outlive the
  // test.
  if (const rt::HWND preview = module.Print().table_print.Preview()) rt::DestroyWindow(preview);
}

// A row without a fund type, chosen by a cursor move or opened by a double click, says so once in
// the chart's box and still fills the editor; the chart's load, 按钮1 and a row with a fund type say
// nothing, and a double click while the editor is open adds no second box.
TEST_F(FirstLevelEditorTest, ARowWithoutAFundTypeSaysSoWhenChosen) {
  AddUncheckedAccount("其他", "", tarvin::kPlainAccount);
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  const rt::GridHandle grid = w.科目表.Grid();
  // The account is looked up by name from the first row below the header, and the assertion
  // afterwards stops the test if the search ran off the end.
  int row = 1;
  while (row < rt::GridRowCount(grid) && rt::GridCellText(grid, row, 0) != "其他") ++row;
  ASSERT_LT(row, rt::GridRowCount(grid));
  Choose(w, 1);
  EXPECT_TRUE(said.empty());
  AnswerBox();
  Choose(w, row);
  EXPECT_THAT(said, ElementsAre(std::string(tarvin::FirstLevelEditorWindow::kNoFundTypeWarning)));
  EXPECT_EQ(w.FirstLevelEditor()->名称框.Text(), "其他");
  w.OpenFirstLevelEditor(true);  // a double click on the open editor's row
  EXPECT_EQ(said.size(), 1u);
  w.FirstLevelEditor()->form.Close();
  w.OpenFirstLevelEditor();  // 按钮1
  EXPECT_EQ(said.size(), 1u);
  w.FirstLevelEditor()->form.Close();
  // Closing the editor makes the next double click open it anew, which says the warning again, so
  // a second answer is needed.
  AnswerBox();
  w.OpenFirstLevelEditor(true);  // a double click with the editor closed
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(w.FirstLevelEditor()->名称框.Text(), "其他");
  EXPECT_TRUE(surprises.empty());
}

// An older chart's account without a fund type stops the year-end carry-forward, which names it and
// the way forward: its fund type chosen in this editor and 修改. Then the year carries forward.
TEST_F(FirstLevelEditorTest, AnAccountWithoutAFundTypeIsCarriedForwardOnceTheEditorGivesItOne) {
  AddUncheckedAccount("其他", "", tarvin::kPlainAccount);
  AddLine(2024, "其他", "", 40, "");  // its lines took the chart's empty direction
  const tarvin::YearEndResult refused = tarvin::CarryForwardBalances(module, 2024, 12);
  ASSERT_EQ(refused.outcome, tarvin::YearEndResult::Outcome::kNoDirection);
  // The refusal joins three parts: the fixed opening, the account's name with a line break, and
  // the advice.
  EXPECT_EQ(refused.message, std::string(tarvin::kYearEndNoDirection) + "其他\n" +
                                 std::string(tarvin::kYearEndNoDirectionWay));

  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  tarvin::FirstLevelEditorWindow& editor = *w.FirstLevelEditor();
  int row = 1;
  while (row < rt::GridRowCount(w.科目表.Grid()) && rt::GridCellText(w.科目表.Grid(), row, 0) != "其他")
    ++row;
  ASSERT_LT(row, rt::GridRowCount(w.科目表.Grid()));
  AnswerBox();  // the chosen row's missing fund type
  Choose(w, row);
  EXPECT_THAT(said, ElementsAre(std::string(tarvin::FirstLevelEditorWindow::kNoFundTypeWarning)));
  // Drops the expected warning so that the emptiness check after 修改 covers that command alone.
  said.clear();
  EXPECT_FALSE(editor.单选框1.Value() || editor.单选框2.Value());
  editor.单选框1.SetValue(true);
  editor.快捷框.SetText("qt");  // the editor wants a quick code the older chart lacked
  editor.ModifyFirstLevelAccount();
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(Row(w, row)[2], "资产类");

  // The same call that was refused above now succeeds, with only the account's fund type and quick
  // code changed in between.
  const tarvin::YearEndResult carried = tarvin::CarryForwardBalances(module, 2024, 12);
  EXPECT_EQ(carried.outcome, tarvin::YearEndResult::Outcome::kDone) << carried.message;
  // Without this flag the loop would pass silently when bb.edb holds no December record for 其他.
  bool found = false;
  for (const auto& texts : Texts("bb.edb"))
    if (texts[0] == "2024" && texts[1] == "12" && texts[2] == "其他") {
      found = true;
      EXPECT_EQ(texts[5], "40");
      // The direction 真 comes from the fund type just chosen, since the line of 40 was stored with
      // an empty one.
      EXPECT_EQ(texts[6], "真");
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
