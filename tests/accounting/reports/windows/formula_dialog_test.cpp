#include "accounting/reports/windows/formula_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "core/table_schema.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/clock.h"

namespace {

using tarvin::ReportEditorWindow;

using tarvin::FormulaDialog;

class FormulaDialogTest : public reports_test::EditorFixture {
 protected:
  FormulaDialogTest() {
    context.general_accounts = {
        {"银行存款", "真", "yhck", "1"}, {"应付账款", "假", "yfzk", "2"}, {"应收账款", "真", "yszk", "3"}};
    editor = Open();
    target = editor->会计设置表.Grid();
    rt::GridSetRowCount(target, 14);
    rt::GridSetColumnCount(target, 4);
    editor->RenumberRows();
  }
  FormulaDialog& OpenOn(int row, int column) {
    rt::GridMoveCursor(target, row, column);
    editor->RunButtonCommand(4);
    EXPECT_NE(editor->Formula(), nullptr);
    return *editor->Formula();
  }
  static std::vector<std::string> Row(rt::GridHandle grid, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) cells.push_back(rt::GridCellText(grid, row, c));
    return cells;
  }
  std::string Cell(int row, int column) { return rt::GridCellText(target, row, column); }

  std::unique_ptr<ReportEditorWindow> editor;
  rt::GridHandle target = 0;
};

TEST_F(FormulaDialogTest, AnEmptyCellOpensOnAccountTermsAndSavesThem) {
  FormulaDialog& d = OpenOn(2, 1);
  EXPECT_EQ(d.CurrentKind(), 2);
  EXPECT_TRUE(d.表2.Visible());
  EXPECT_FALSE(d.编辑框1.Visible());
  d.按钮1.Click();
  EXPECT_EQ(Cell(2, 1), "2|");

  const rt::GridHandle t2 = d.表2.Grid();
  d.按钮2.Click();
  ASSERT_EQ(rt::GridRowCount(t2), 2);
  // The account chosen from the list brings its direction code into the hidden column.
  ASSERT_TRUE(rt::test::ChooseGridListItem(d.表2.Handle(), 1, 0, 0));
  EXPECT_EQ(Row(t2, 1), (std::vector<std::string>{"银行存款", "", "", "", "", "1"}));
  rt::GridSetCellText(t2, 1, 2, "+");
  rt::GridSetCellText(t2, 1, 3, "本月合计");
  rt::GridSetCellText(t2, 1, 4, "借方");
  d.按钮1.Click();
  EXPECT_EQ(Cell(2, 1), "2|银行存款**+*本月合计*借方*1");
  EXPECT_EQ(rt::GridColumnWidth(t2, 5), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormulaDialogTest, ArrowsMoveTheEditorCursorAndReloadEachCell) {
  rt::GridSetCellText(target, 1, 1, "4|5*+*9*7/8#12*-*14*13");
  rt::GridSetCellText(target, 1, 2, "1|期末数");
  FormulaDialog& d = OpenOn(1, 1);
  EXPECT_EQ(d.CurrentKind(), 4);
  EXPECT_EQ(Row(d.表4.Grid(), 2), (std::vector<std::string>{"12", "-", "14", "13"}));
  d.按钮5.Click();  // ↓ to an empty cell: the kind stays, its panel is reset
  EXPECT_EQ(rt::GridCursorRow(target), 2);
  EXPECT_EQ(d.CurrentKind(), 4);
  EXPECT_EQ(rt::GridRowCount(d.表4.Grid()), 1);
  d.按钮7.Click();  // ↑ reloads the formula
  EXPECT_EQ(Row(d.表4.Grid(), 1), (std::vector<std::string>{"5", "+", "9", "7/8"}));
  d.按钮6.Click();  // → to fixed text behind "1|"
  EXPECT_EQ(d.CurrentKind(), 1);
  EXPECT_EQ(d.编辑框1.Text(), "期末数");
  d.按钮1.Click();
  EXPECT_EQ(Cell(1, 2), "期末数") << "saved back as the text alone";

  struct Edge {
    int row, column;
    FormulaDialog::Move move;
    int to_row, to_column;
  };
  const Edge edges[] = {
      {1, 2, FormulaDialog::Move::kUp, 1, 2},    {13, 2, FormulaDialog::Move::kDown, 13, 2},
      {1, 0, FormulaDialog::Move::kLeft, 1, 0},  {1, 1, FormulaDialog::Move::kLeft, 1, 0},
      {1, 3, FormulaDialog::Move::kRight, 1, 3}, {2, 1, FormulaDialog::Move::kUp, 1, 1},
  };
  for (const Edge& e : edges) {
    rt::GridMoveCursor(target, e.row, e.column);
    d.MoveFormulaCursor(e.move);
    EXPECT_EQ(rt::GridCursorRow(target), e.to_row) << e.row << "," << e.column;
    EXPECT_EQ(rt::GridCursorColumn(target), e.to_column) << e.row << "," << e.column;
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormulaDialogTest, RowArithmeticKeepsOneRowAndPicksFromTheEditor) {
  rt::GridSetCellText(target, 3, 3, "3|1*9*2*1*+*2*3");
  FormulaDialog& d = OpenOn(3, 3);
  const rt::GridHandle t3 = d.表3.Grid();
  EXPECT_EQ(d.CurrentKind(), 3);
  EXPECT_FALSE(d.按钮2.Enabled());
  EXPECT_FALSE(d.按钮3.Enabled());
  EXPECT_EQ(rt::GridRowCount(t3), 2);
  // 从表格选择 takes the editor's row or column by the caption of the current column.
  rt::GridMoveCursor(target, 6, 2);
  const struct {
    int column;
    std::string expected;
  } picks[] = {{0, "6"}, {2, "2/6"}, {3, "2"}, {4, "+"}};
  for (const auto& p : picks) {
    rt::GridMoveCursor(t3, 1, p.column);
    d.按钮8.Click();
    EXPECT_EQ(rt::GridCellText(t3, 1, p.column), p.expected) << p.column;
  }
  d.按钮9.Click();
  EXPECT_EQ(rt::GridCellText(t3, 1, 4), "");
  rt::GridMoveCursor(target, 3, 3);
  d.按钮1.Click();
  EXPECT_EQ(Cell(3, 3), "3|6*9*2/6*2**2*3");
}

TEST_F(FormulaDialogTest, SavingWritesTheCellTheDialogWasOpenedFor) {
  rt::GridSetCellText(target, 3, 3, "3|1*5**1*+*2*3");
  rt::GridSetCellText(target, 6, 2, "2|银行存款**+*本月合计*借方*1");
  FormulaDialog& d = OpenOn(3, 3);
  // Picking a row moves the editor's cursor onto another formula's cell.
  rt::GridMoveCursor(target, 6, 2);
  rt::GridMoveCursor(d.表3.Grid(), 1, 1);
  d.按钮8.Click();
  d.按钮1.Click();
  EXPECT_EQ(Cell(3, 3), "3|1*6**1*+*2*3");
  EXPECT_EQ(Cell(6, 2), "2|银行存款**+*本月合计*借方*1") << "the picked cell keeps its formula";

  // The editor inserts a row above: the cell moves down with its text, and 保存 follows it.
  rt::GridMoveCursor(target, 1, 1);
  editor->RunButtonCommand(6);
  EXPECT_EQ(d.CellRow(), 4);
  rt::GridSetCellText(d.表3.Grid(), 1, 1, "7");
  d.按钮1.Click();
  EXPECT_EQ(Cell(4, 3), "3|1*7**1*+*2*3");
  EXPECT_EQ(Cell(3, 3), "");
  // Its row deleted, or another template shown, the dialog has no cell left and goes.
  rt::GridMoveCursor(target, 4, 1);
  editor->RunButtonCommand(8);
  EXPECT_EQ(editor->Formula(), nullptr);
  OpenOn(2, 2);
  editor->SelectTemplate(1);
  EXPECT_EQ(editor->Formula(), nullptr);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormulaDialogTest, RowAndColumnNumbersOutsideTheGridAreRefused) {
  // The editor grid has rows 1 to 13 and columns 1 to 3.
  struct Case {
    std::string formula;
    std::string said;
    int column;  // of the refused cell
  };
  const std::vector<Case> cases = {
      {"3|1*14**1*+*2*3", "结束行：请输入1到13之间的整数", 1},
      {"3|0*5**1*+*2*3", "开始行：请输入1到13之间的整数", 0},
      {"3|1*5*2/x*1*+*2*3", "排除行：请输入1到13之间的整数", 2},
      {"3|1*5**1*+*2*4", "结果列：请输入1到3之间的整数", 6},
      {"3|1*5** *+*2*3", "运算列：请输入1到3之间的整数", 3},
      {"3|6*5**1*+*2*3", "开始行不能大于结束行", 1},
      {"4|1*+*5*#2*-*1.5*", "结束行：请输入1到13之间的整数", 2},
  };
  for (const Case& c : cases) {
    rt::GridSetCellText(target, 2, 2, c.formula);
    FormulaDialog& d = OpenOn(2, 2);
    const rt::GridHandle panel = d.PanelGrid();
    said.clear();
    Answer();
    d.按钮1.Click();
    EXPECT_EQ(said, (std::vector<std::string>{c.said})) << c.formula;
    EXPECT_EQ(Cell(2, 2), c.formula) << "nothing is written";
    EXPECT_EQ(rt::GridCursorColumn(panel), c.column) << c.formula;
  }
  // Numbers as people type them pass: blanks, full-width digits. They are stored as the numbers
  // they read as, since a stored formula is read by the plain rule (which reads "１３" as 0).
  rt::GridSetCellText(target, 2, 2, "3| 1 *１３*２/3*1*+*2*３");
  FormulaDialog& d = OpenOn(2, 2);
  d.按钮1.Click();
  EXPECT_EQ(Cell(2, 2), "3|1*13*2/3*1*+*2*3");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormulaDialogTest, ExclusionsChosenInTurnAreJoinedBySlashes) {
  FormulaDialog& d = OpenOn(1, 1);
  d.报表属性框.SetListIndex(3);
  d.按钮2.Click();
  const rt::HWND t4 = d.表4.Handle();
  for (int index : {2, 6, 11}) ASSERT_TRUE(rt::test::ChooseGridListItem(t4, 1, 3, index));
  EXPECT_EQ(rt::GridCellText(d.表4.Grid(), 1, 3), "3/7/12");
  ASSERT_TRUE(rt::test::ChooseGridListItem(t4, 1, 1, 2));
  EXPECT_EQ(rt::GridCellText(d.表4.Grid(), 1, 1), "×");
}

TEST_F(FormulaDialogTest, SearchListsAccountsByQuickCodeAndFillsTheRow) {
  FormulaDialog& d = OpenOn(1, 1);
  d.按钮2.Click();
  rt::GridMoveCursor(d.表2.Grid(), 1, 0);
  rt::test::Type(d.查询框.Handle(), "ys");
  ASSERT_EQ(d.列表框1.Count(), 1);
  EXPECT_EQ(d.列表框1.ItemText(0), "应收账款");
  d.查询框.SetText("");
  EXPECT_EQ(d.列表框1.Count(), 1) << "emptying the search keeps the list";
  d.查询框.SetText("y");
  ASSERT_EQ(d.列表框1.Count(), 3);
  d.列表框1.SetListIndex(1);
  EXPECT_EQ(rt::GridCellText(d.表2.Grid(), 1, 0), "应付账款");
  EXPECT_EQ(rt::GridCellText(d.表2.Grid(), 1, 5), "2");
}

TEST_F(FormulaDialogTest, TheDetailBoxListsTheAccountsDetailsOverItsRow) {
  MakeTable(module.UnitTable("slkm.edb"), tarvin::DetailAccountFields());
  Append(module.UnitTable("slkm.edb"), {"1", "", "应收账款", "甲公司", 0.0, "真"});
  Append(module.UnitTable("slkm.edb"), {"2", "", "银行存款", "工行", 0.0, "真"});
  Append(module.UnitTable("slkm.edb"), {"3", "", "银行存款", "农行", 0.0, "真"});
  rt::GridSetCellText(target, 1, 1, "2|银行存款**+*本月合计*借方*1");
  FormulaDialog& d = OpenOn(1, 1);
  d.EnterPanelCell(d.表2.Grid(), 1, 0);
  EXPECT_FALSE(d.明细框.Visible());
  d.EnterPanelCell(d.表2.Grid(), 1, 1);
  EXPECT_TRUE(d.明细框.Visible());
  d.明细框.DropDown();
  ASSERT_EQ(d.明细框.Count(), 2);
  d.明细框.SetListIndex(1);
  EXPECT_EQ(rt::GridCellText(d.表2.Grid(), 1, 1), "农行");
  EXPECT_FALSE(d.明细框.Visible());
}

// An account kept in multi-column form has its details in dlkm.edb, as 科目设置 adds them: the
// detail box offers them as it offers a three-column account's, so an expense breakdown is chosen,
// not typed.
TEST_F(FormulaDialogTest, TheDetailBoxListsAMultiColumnAccountsDetails) {
  // The rows as 科目设置's 多栏 添加 appends them (AddMultiColumnDetail), beside a three-column one.
  MakeTable(module.UnitTable("slkm.edb"), tarvin::DetailAccountFields());
  MakeTable(module.UnitTable("dlkm.edb"), tarvin::MultiColumnDetailFields());
  Append(module.UnitTable("slkm.edb"), {rt::Value(), rt::Value(), "银行存款", "工行", "真"});
  for (const char* detail : {"差旅费", "办公费"})
    Append(module.UnitTable("dlkm.edb"), {rt::Value(), rt::Value(), "管理费用", detail, "真"});
  context.general_accounts.push_back({"管理费用", "真", "glfy", "4"});
  rt::GridSetCellText(target, 1, 1, "2|管理费用**+*本月合计*借方*1");
  FormulaDialog& d = OpenOn(1, 1);
  d.EnterPanelCell(d.表2.Grid(), 1, 1);
  ASSERT_TRUE(d.明细框.Visible());
  d.明细框.DropDown();
  ASSERT_EQ(d.明细框.Count(), 2);
  EXPECT_EQ(d.明细框.ItemText(0), "差旅费");
  d.明细框.SetListIndex(1);
  d.按钮1.Click();
  EXPECT_EQ(Cell(1, 1), "2|管理费用*办公费*+*本月合计*借方*1");
}

// Details are named after parties, so a name may hold the body's own "#", "*" or "|"; a look-alike
// detail ("3", "A") takes what such a name would split into.
TEST_F(FormulaDialogTest, ADetailNamedWithSeparatorsComputesItsOwnFigure) {
  rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 17, 9, 0));
  MakeTable(module.UnitTable("slkm.edb"), tarvin::DetailAccountFields());
  const std::vector<std::pair<std::string, double>> details = {
      {"3#档口", 80}, {"3", 50}, {"A*B服饰", 30}, {"A", 20}, {"甲|乙", 7}};
  for (const auto& [name, debit] : details) {
    Append(module.UnitTable("slkm.edb"), {"1", "", "应收账款", name, 0.0, "真"});
    Line(2024, 3, "", "应收账款", name, debit, 0);
  }
  const std::vector<std::string> named = {"3#档口", "A*B服饰", "甲|乙"};
  for (std::size_t i = 0; i < named.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    FormulaDialog& d = OpenOn(row, 1);
    const rt::GridHandle t2 = d.表2.Grid();
    d.按钮2.Click();
    ASSERT_TRUE(rt::test::ChooseGridListItem(d.表2.Handle(), 1, 0, 2));
    d.EnterPanelCell(t2, 1, 1);
    d.明细框.DropDown();
    for (int item = 0; item < d.明细框.Count(); ++item)
      if (d.明细框.ItemText(item) == named[i]) d.明细框.SetListIndex(item);
    ASSERT_EQ(rt::GridCellText(t2, 1, 1), named[i]);
    rt::GridSetCellText(t2, 1, 2, "+");
    rt::GridSetCellText(t2, 1, 3, "本月合计");
    rt::GridSetCellText(t2, 1, 4, "借方");
    d.按钮1.Click();
    // Reopened, the dialog shows the name as chosen.
    OpenOn(row, 1);
    EXPECT_EQ(Row(editor->Formula()->表2.Grid(), 1),
              (std::vector<std::string>{"应收账款", named[i], "+", "本月合计", "借方", "1"}));
  }
  // A label that looks like a formula stays a label.
  FormulaDialog& d = OpenOn(4, 1);
  d.报表属性框.SetListIndex(0);
  d.ShowFormulaPanel();
  d.编辑框1.SetText("2|月末余额");
  d.按钮1.Click();
  OpenOn(4, 1);
  EXPECT_EQ(editor->Formula()->CurrentKind(), 1);
  EXPECT_EQ(editor->Formula()->编辑框1.Text(), "2|月末余额");
  ASSERT_TRUE(rt::GridSaveFile(target, GridFile("资产负债表")));

  tarvin::ReportCentreWindow centre(accounting_ui, module);
  ASSERT_TRUE(centre.Create());
  centre.组合框1.SetListIndex(1);
  centre.PickTemplate(1);
  const rt::GridHandle shown = centre.会计报表.Grid();
  EXPECT_EQ(rt::GridCellText(shown, 1, 1), "80");
  EXPECT_EQ(rt::GridCellText(shown, 2, 1), "30");
  EXPECT_EQ(rt::GridCellText(shown, 3, 1), "7");
  EXPECT_EQ(rt::GridCellText(shown, 4, 1), "2|月末余额");
  EXPECT_TRUE(surprises.empty());
  rt::SetClockForTest(std::nullopt);
}

TEST_F(FormulaDialogTest, AFormulaOutsideTheBodyIsRefused) {
  // Column 0 is renumbered after every change of the grid and row 0 holds the headings: neither is
  // computed, so a formula saved there would show as stored and be gone or printed raw.
  struct Case {
    int row, column;
    int kind;
    std::string text;    // typed into 编辑框1 for fixed text
    std::string stored;  // the cell afterwards
    bool refused;
  };
  const Case cases[] = {
      {1, 0, 2, "", "1", true}, {3, 0, 1, "本年数", "3", true},       {0, 2, 2, "", "", true},
      {0, 2, 4, "", "", true},  {0, 2, 1, "本年数", "本年数", false}, {2, 1, 1, "本年数", "本年数", false},
  };
  for (const Case& c : cases) {
    rt::GridSetCellText(target, 0, 2, "");
    rt::GridSetCellText(target, 2, 1, "");
    FormulaDialog& d = OpenOn(c.row, c.column);
    d.报表属性框.SetListIndex(c.kind - 1);
    d.编辑框1.SetText(c.text);
    said.clear();
    if (c.refused) Answer();
    d.按钮1.Click();
    EXPECT_EQ(Cell(c.row, c.column), c.stored) << c.row << "," << c.column << " kind " << c.kind;
    EXPECT_EQ(said.size(), c.refused ? 1u : 0u) << c.row << "," << c.column << " kind " << c.kind;
    d.form.Close();
  }
  // The way forward: the arrows reach the body, and 保存 stores there.
  FormulaDialog& d = OpenOn(1, 1);
  d.MoveFormulaCursor(FormulaDialog::Move::kLeft);
  d.MoveFormulaCursor(FormulaDialog::Move::kRight);
  d.报表属性框.SetListIndex(1);
  d.按钮1.Click();
  EXPECT_EQ(Cell(1, 1), "2|");
  EXPECT_TRUE(surprises.empty());
}

// A second 计算公式 (or double click) while the dialog holds what was typed and not saved brings
// that dialog forward instead of a fresh one; with nothing unsaved it opens on the new cell.
TEST_F(FormulaDialogTest, ASecondOpeningKeepsWhatWasTyped) {
  rt::GridSetCellText(target, 2, 2, "1|期初数");
  FormulaDialog* first = &OpenOn(1, 1);
  first->报表属性框.SetListIndex(0);
  first->ShowFormulaPanel();
  first->编辑框1.SetText("本年累计数");
  FormulaDialog* again = &OpenOn(2, 2);
  EXPECT_EQ(again->CellRow(), 1);
  EXPECT_EQ(again->编辑框1.Text(), "本年累计数");
  again->按钮1.Click();
  EXPECT_EQ(Cell(1, 1), "本年累计数");
  // Closed, it holds nothing any more.
  again->编辑框1.SetText("未保存");
  again->form.Close();
  EXPECT_EQ(OpenOn(2, 2).CellRow(), 2);
  EXPECT_EQ(Cell(1, 1), "本年累计数");
  // Saved, or moved on by an arrow: the next opening is on the editor's cell.
  FormulaDialog& next = OpenOn(2, 2);
  EXPECT_EQ(next.CellRow(), 2);
  EXPECT_EQ(next.编辑框1.Text(), "期初数");
  next.MoveFormulaCursor(FormulaDialog::Move::kDown);
  EXPECT_EQ(OpenOn(1, 3).CellRow(), 1);
  EXPECT_EQ(editor->Formula()->CellColumn(), 3);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormulaDialogTest, SavingWithoutAKindIsRefused) {
  rt::GridSetCellText(target, 1, 1, "旧");
  FormulaDialog& d = OpenOn(1, 1);
  d.报表属性框.SetListIndex(-1);
  Answer();
  d.按钮1.Click();
  EXPECT_EQ(said, (std::vector<std::string>{"请选择表格填列方法"}));
  EXPECT_EQ(Cell(1, 1), "旧");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
