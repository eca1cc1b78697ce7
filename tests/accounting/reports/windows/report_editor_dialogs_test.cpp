/*
 * Opens the report editor's dialogs through its menu and buttons, types into their boxes, presses
 * their buttons and reads the editor's grid to see what was applied. The grid functions count from
 * 0 and include the heading row and the row-number column, while 表格属性 shows body counts and the
 * range boxes count from 1, so expected numbers are often one apart. Messages, input boxes and
 * modal windows are answered from a script, which has to be filled before the action that raises
 * them.
 */
#include "accounting/reports/windows/report_editor_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "accounting/reports/report_template_store.h"
#include "accounting/reports/windows/editor_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"

namespace {

using tarvin::ReportEditorWindow;

class EditorDialogsTest : public reports_test::EditorFixture {
 protected:
  EditorDialogsTest() : w(Open()), grid(w->会计设置表.Grid()) {}

  // Keep w declared before grid: members are initialised in declaration order, and grid is taken
  // from the window that w owns.
  std::unique_ptr<ReportEditorWindow> w;
  rt::GridHandle grid;
};

TEST_F(EditorDialogsTest, TablePropertiesShowTheBodyCountsAndApplyThem) {
  rt::GridSetRowCount(grid, 10);
  rt::GridSetColumnCount(grid, 4);
  // The cursor stands in the heading row on purpose: the 77 typed below as the current row's
  // height would go to row 0, which must keep its own height, while the 91 goes to column 2.
  rt::GridMoveCursor(grid, 0, 2);
  const int header_height = rt::GridRowHeight(grid, 0);
  w->RunButtonCommand(5);
  tarvin::TablePropertiesDialog& d = w->表格属性窗口;
  EXPECT_TRUE(d.form.Visible());
  // Ten rows less the heading make 9, and four columns less the row numbers make 3.
  EXPECT_EQ(d.表格行数编辑框.Text(), "9");
  EXPECT_EQ(d.表格列数编辑框.Text(), "3");
  d.确定按钮.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 10) << "确定 without changes keeps the counts";
  EXPECT_EQ(rt::GridColumnCount(grid), 4);

  d.表格行数编辑框.SetText("12");
  d.当前行的高编辑框.SetText("77");
  d.当前列的宽编辑框.SetText("91");
  d.列斑马线单选框.SetValue(true);
  d.确定按钮.Click();
  // 12 body rows and the heading make 13, so the last row has index 12 and bears the number 12.
  EXPECT_EQ(rt::GridRowCount(grid), 13);
  EXPECT_EQ(rt::GridCellText(grid, 12, 0), "12") << "the new rows are numbered";
  EXPECT_EQ(rt::GridRowHeight(grid, 0), header_height) << "the header row keeps its height";
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 91);
  EXPECT_TRUE(d.form.Visible()) << "表格属性 stays open after 确定";

  d.所有列的宽编辑框.SetText("80");
  d.统一列宽按钮.Click();
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 80);
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 0) << "the row-number column disappears";

  // Its close button only hides it; the zebra choice and 允许编辑 are kept.
  d.form.Close();
  EXPECT_TRUE(d.form.Exists());
  EXPECT_FALSE(d.form.Visible());
  // Reached through the menu instead of button 5, it is the same window object, so a choice made
  // before it was closed is still there.
  w->form.Menu().Choose("属性");
  EXPECT_TRUE(d.列斑马线单选框.Value());
}

// 表格属性 stays open beside the editor: what it applies is what was typed into it, never the
// counts and sizes it showed before the editor changed the grid.
TEST_F(EditorDialogsTest, TablePropertiesKeepWhatTheEditorChangedSinceTheyWereShown) {
  rt::GridSetRowCount(grid, 4);
  rt::GridSetColumnCount(grid, 3);
  w->RenumberRows();
  rt::GridMoveCursor(grid, 1, 1);
  // The two heights differ so that a stale value can be told apart: the window is opened on row 1
  // and shows 40, and 确定 is later pressed with the cursor on row 3.
  rt::GridSetRowHeight(grid, 1, 40);
  rt::GridSetRowHeight(grid, 3, 25);
  w->RunButtonCommand(5);
  tarvin::TablePropertiesDialog& d = w->表格属性窗口;
  ASSERT_EQ(d.表格行数编辑框.Text(), "3");
  // The editor adds a row and a column and a line is typed into them.
  rt::GridMoveCursor(grid, 3, 2);
  // Command 6 adds a row and 7 a column, taking the grid from 4 × 3 to 5 × 4 while the open window
  // still shows 3 and 2.
  w->RunButtonCommand(6);
  w->RunButtonCommand(7);
  rt::GridSetCellText(grid, 4, 1, "新增行");
  rt::GridSetCellText(grid, 1, 3, "新增列");
  // Applying the counts still shown would cut the grid back to 4 × 3 and lose both typed cells.
  d.确定按钮.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 5);
  EXPECT_EQ(rt::GridColumnCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "新增行");
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "新增列");
  EXPECT_EQ(rt::GridRowHeight(grid, 3), 25) << "row 1's height shown is not given to row 3";

  // What is typed is applied, and a second 确定 applies it no more.
  d.表格行数编辑框.SetText("5");
  d.当前行的高编辑框.SetText("30");
  d.确定按钮.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 6);
  EXPECT_EQ(rt::GridRowHeight(grid, 3), 30);
  w->RunButtonCommand(6);
  // The box still reads 5 from the last time, but it was applied already. Taken again, it would
  // bring the grid back from 7 rows to 6 and drop the row just added.
  d.确定按钮.Click();
  EXPECT_EQ(rt::GridRowCount(grid), 7);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorDialogsTest, ARefusedFigureNamesItsBoxAndAppliesNothing) {
  rt::GridSetRowCount(grid, 10);
  rt::GridSetColumnCount(grid, 4);
  rt::GridMoveCursor(grid, 2, 2);
  w->RunButtonCommand(5);
  tarvin::TablePropertiesDialog& d = w->表格属性窗口;
  struct Case {
    rt::EditBox* box;
    std::string text;
    rt::Button* button;
    std::string said;
  };
  // Each text fails in its own way: a unit after the figure, too large, negative, a comma, empty,
  // an exponent, letters. An empty box is refused rather than read as 0, and "2e3" is refused for
  // its form, since 2000 itself lies within the range.
  const std::vector<Case> cases = {
      {&d.表格行数编辑框, "12行", &d.确定按钮, "表格行数：请输入0到9999之间的整数"},
      {&d.表格行数编辑框, "100000", &d.确定按钮, "表格行数：请输入0到9999之间的整数"},
      {&d.表格列数编辑框, "-1", &d.确定按钮, "表格列数：请输入0到255之间的整数"},
      {&d.当前行的高编辑框, "1,5", &d.确定按钮, "当前行的高：请输入0到2000之间的整数"},
      {&d.当前列的宽编辑框, "", &d.确定按钮, "当前列的宽：请输入0到2000之间的整数"},
      {&d.所有行的高编辑框, "2e3", &d.统一行高按钮, "所有行的高：请输入0到2000之间的整数"},
      {&d.所有列的宽编辑框, "abc", &d.统一列宽按钮, "所有列的宽：请输入0到2000之间的整数"},
  };
  const int height = rt::GridRowHeight(grid, 2);
  const int width = rt::GridColumnWidth(grid, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening again fills the boxes from the grid. Otherwise the bad text of an earlier case would
    // still be there and its box could be named instead of this one.
    d.Open();
    // A good change beside the refused one is not applied either.
    if (c.box != &d.表格行数编辑框) d.表格行数编辑框.SetText("20");
    c.box->SetText(c.text);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    c.button->Click();
    EXPECT_EQ(script.Seen().back().text, c.said);
    EXPECT_TRUE(c.box->HasFocus());
    // The good 20 typed beside the refused figure would give 21 rows. Still 10 shows that the
    // boxes are checked before the first change is made.
    EXPECT_EQ(rt::GridRowCount(grid), 10);
    EXPECT_EQ(rt::GridColumnCount(grid), 4);
    EXPECT_EQ(rt::GridRowHeight(grid, 2), height);
    EXPECT_EQ(rt::GridColumnWidth(grid, 2), width);
    EXPECT_NE(rt::GridColumnWidth(grid, 0), 0) << "the row-number column stays";
  }

  // 打印设置: a margin or size that is no figure keeps the window open and the grid as it was.
  tarvin::PrintSetupDialog& p = w->打印设置窗口;
  p.Open();
  p.字体尺寸编辑框.SetText("12");
  p.上编辑框.SetText("1O");  // a letter O for a zero
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  p.确定按钮.Click();
  EXPECT_EQ(script.Seen().back().text, "上边距：请输入0到1000之间的数字");
  EXPECT_TRUE(p.form.Visible());
  EXPECT_TRUE(p.上编辑框.HasFocus());
  // 19 is the margin an untouched window gives on 确定, so the left margin, side 1, would have it if
  // the sides were applied one by one up to the bad figure.
  EXPECT_NE(rt::GridPrintMargin(grid, 1), 19) << "no margin was set";
  // Full-width digits are read as a number: the top margin, side 3, becomes 10.
  p.上编辑框.SetText("１０");
  p.确定按钮.Click();
  EXPECT_EQ(rt::GridPrintMargin(grid, 3), 10);
  EXPECT_FALSE(p.form.Visible());

  // The range of 单元格颜色 counts rows and columns of the grid from 1.
  ASSERT_TRUE(w->form.Menu().Choose("表格颜色"));
  tarvin::CellColourDialog& colours = w->单元格颜色窗口;
  // The grid has 4 columns, indexes 0 to 3, which the window counts as 1 to 4, so 5 is one past
  // the last.
  colours.range.终止列编辑框.SetText("5");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  colours.确定按钮.Click();
  EXPECT_EQ(script.Seen().back().text, "终止列：请输入1到4之间的整数");
  EXPECT_TRUE(colours.form.Visible());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorDialogsTest, TheMenusInputBoxesAskAgainUntilAFigureFits) {
  rt::GridSetRowCount(grid, 4);
  rt::GridSetColumnCount(grid, 4);
  rt::GridMoveCursor(grid, 1, 2);
  // The script is answered in order: 5 is outside 1 to 3, its message is confirmed, and the same
  // command asks again and takes 2.
  rt::test::ExpectInputBox(script, "5");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::test::ExpectInputBox(script, "2");
  ASSERT_TRUE(w->form.Menu().Choose("加线条"));
  EXPECT_EQ(rt::GridCellDiagonals(grid, 1, 2), 2);
  // This figure does not fit a 32-bit integer. It must be refused with the range message and not
  // wrap round into a value that fits.
  rt::test::ExpectInputBox(script, "99999999999");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::test::ExpectInputBoxCancel(script);
  ASSERT_TRUE(w->form.Menu().Choose("置单元格小数位数"));
  EXPECT_EQ(rt::GridColumnDecimals(grid, 2), 2) << "cancelled after the refusal: as it was";
  const std::vector<std::string> seen = rt::test::SeenTexts(script);
  // The refusals are searched for in the whole list because another input box follows each of
  // them, so neither is the last text seen.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "线条类型：请输入1到3之间的整数"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "小数位数：请输入0到10之间的整数"), seen.end());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorDialogsTest, PrintSetupDefaultsGiveMargins19AndACentredHeader) {
  rt::test::ExpectMenuChoice(script, w->form.Menu(), "设置打印表头");
  w->RunButtonCommand(1);
  tarvin::PrintSetupDialog& d = w->打印设置窗口;
  // The option is switched off first, so that the 1 read after 确定 is known to come from the window
  // and not from the grid's earlier state.
  rt::GridSetPrintOption(grid, rt::kGridPrintDialog, 0);
  d.确定按钮.Click();
  EXPECT_FALSE(d.form.Visible());
  for (int side = 1; side <= 4; ++side) EXPECT_EQ(rt::GridPrintMargin(grid, side), 19) << side;
  EXPECT_EQ(rt::GridPrintTitle(grid), "");
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintButtonInPreview), 1);
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintDialog), 1);

  d.Open();
  d.表头名称编辑框.SetText("资产负债表");
  // Margins are stored as whole numbers with the fraction cut off: 25.9 becomes 25 when 确定 is
  // pressed further down, not 26.
  d.左编辑框.SetText("25.9");
  d.显示打印对话框选择框.SetValue(0);
  d.取消按钮.Click();
  EXPECT_EQ(rt::GridPrintTitle(grid), "") << "取消 changes nothing";
  d.form.Close();
  d.Open();
  EXPECT_TRUE(d.form.Visible()) << "closed, it shows again";
  EXPECT_EQ(d.左编辑框.Text(), "25.9") << "the window keeps what was typed";
  // 取消 left the grid alone but did not clear the boxes, so this 确定 applies the title, margin and
  // option typed before the cancel.
  d.确定按钮.Click();
  EXPECT_EQ(rt::GridPrintTitle(grid), "资产负债表");
  EXPECT_EQ(rt::GridPrintMargin(grid, 1), 25);
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintDialog), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorDialogsTest, CellColoursStartFromTheBlockCountingFromOne) {
  rt::GridSetRowCount(grid, 6);
  rt::GridSetColumnCount(grid, 5);
  // (2, 1) is the first cell of the block selected next, and the window's colour picker starts
  // from that cell's background.
  rt::GridSetBackColour(grid, 2, 1, 2, 1, 0x112233);
  rt::GridSelectBlock(grid, 2, 1, 4, 3);
  ASSERT_TRUE(w->form.Menu().Choose("表格颜色"));
  tarvin::CellColourDialog& d = w->单元格颜色窗口;
  EXPECT_EQ(d.range.起始行编辑框.Text(), "3");
  EXPECT_EQ(d.range.起始列编辑框.Text(), "2");
  EXPECT_EQ(d.range.终止行编辑框.Text(), "5");
  EXPECT_EQ(d.range.终止列编辑框.Text(), "4");
  EXPECT_EQ(d.单元格背景颜色选择器.Value(), 0x112233u);
  d.单元格背景颜色选择器.SetValue(0x00FFFF);
  d.单元格文字颜色选择器.SetValue(0x0000FF);
  // Row 3 in the window is grid row 2, so the range shrinks to that one row over grid columns 1 to
  // 3. Grid row 3 was in the selected block but must stay uncoloured.
  d.range.终止行编辑框.SetText("3");
  d.确定按钮.Click();
  EXPECT_FALSE(d.form.Visible());
  EXPECT_EQ(rt::GridCellBackColour(grid, 2, 3), 0x00FFFFu);
  EXPECT_EQ(rt::GridCellTextColour(grid, 2, 1), 0x0000FFu);
  EXPECT_NE(rt::GridCellBackColour(grid, 3, 1), 0x00FFFFu);
  d.form.Close();
  EXPECT_TRUE(d.form.Exists()) << "its close button only hides it";
}

TEST_F(EditorDialogsTest, TheSelectWindowSelectsTheTypedBlock) {
  rt::GridSetRowCount(grid, 6);
  rt::GridSetColumnCount(grid, 5);
  // Typed from either end, the block is the same.
  for (const std::array<const char*, 4> typed :
       {std::array{"2", "2", "4", "3"}, std::array{"4", "3", "2", "2"}}) {
    SCOPED_TRACE(typed[0]);
    // Selecting the whole grid first keeps the second round from passing on the block left by the
    // first.
    rt::GridSelectAll(grid);
    // The handler runs later, inside Choose, while the selection window is in its modal loop, so
    // it holds its own copy of the typed texts. Typed 2, 2, 4, 3 count from 1 and give the grid
    // block 1, 1, 3, 2.
    script.Expect(rt::ModalKind::kMessageLoop, [typed](const rt::ModalLoop& loop) -> std::optional<int> {
      const char* names[] = {"起始行编辑框", "起始列编辑框", "终止行编辑框", "终止列编辑框"};
      for (int i = 0; i < 4; ++i) rt::test::Type(rt::test::FindControl(loop.window, names[i]), typed[i]);
      rt::test::Click(rt::test::FindControl(loop.window, "确定按钮"));
      return std::nullopt;
    });
    ASSERT_TRUE(w->form.Menu().Choose("选择"));
    EXPECT_EQ(rt::GridSelection(grid), (rt::GridBlock{1, 1, 3, 2}));
  }
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorDialogsTest, NewTemplatesAreAddedUnlessTheNameIsTakenOrNoFileName) {
  // The dialog is created directly, with a callback that collects names, so the test can tell that
  // a refused name is neither stored nor reported to the editor.
  tarvin::NewTemplateDialog dialog(accounting_ui, module);
  std::vector<std::string> added;
  ASSERT_TRUE(dialog.Create(w->form.Handle(), [&added](const std::string& name) { added.push_back(name); }));
  // 31 bytes: stored cut, it would name another template.
  const std::string long_name = "一二三四五六七八九十一二三四五6";
  // Fifteen characters of two bytes each and one digit make 31, one over the limit. The assertion
  // also guards the encoding: with three bytes a character the length would be 46.
  ASSERT_EQ(long_name.size(), 31u);
  for (const std::string& name : {std::string("资产负债表"), std::string("a/b"), std::string(), long_name}) {
    dialog.编辑框2.SetText(name);
    Answer();
    dialog.按钮1.Click();
  }
  EXPECT_EQ(said, (std::vector<std::string>{"名称存在，请修改", "报表名称不合法，请修改",
                                            "报表名称不合法，请修改", "报表名称不能超过30个字节，请修改"}));
  EXPECT_EQ(tarvin::ReadReportTemplateNames(module)->size(), 4u);
  EXPECT_TRUE(added.empty());

  // From the tile: the name goes into bbzt.edb and at the foot of the list.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::test::Type(rt::test::FindControl(loop.window, "编辑框2"), "现金日报");
    rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));
    return 0;
  });
  w->RunTemplateCommand(1);
  EXPECT_EQ(Names(*w),
            (std::vector<std::string>{"资产负债表", "现金流量表", "利润表", "利润分配表", "现金日报"}));
  EXPECT_EQ(tarvin::ReadReportTemplateNames(module)->back(), "现金日报");
  EXPECT_TRUE(surprises.empty());
}

// A template is found by its name, which names its grid file too: typed with blanks at its ends it
// is the same name, so "利润表 " and "　利润表" are taken, and blanks alone are no name.
TEST_F(EditorDialogsTest, ATypedTemplateNameIsTheNameWithoutBlanksAtItsEnds) {
  tarvin::NewTemplateDialog dialog(accounting_ui, module);
  std::vector<std::string> added;
  ASSERT_TRUE(dialog.Create(w->form.Handle(), [&added](const std::string& name) { added.push_back(name); }));
  dialog.form.Show();
  // A plain blank at the end, a full-width blank at the front, and blanks alone, which leave an
  // empty name and get the message for an invalid one.
  for (const std::string typed : {"利润表 ", "　利润表", "   "}) {
    dialog.编辑框2.SetText("");
    rt::test::Type(dialog.编辑框2.Handle(), typed);
    Answer();
    dialog.按钮1.Click();
  }
  EXPECT_EQ(said,
            (std::vector<std::string>{"名称存在，请修改", "名称存在，请修改", "报表名称不合法，请修改"}));
  EXPECT_EQ(tarvin::ReadReportTemplateNames(module)->size(), 4u);
  EXPECT_TRUE(added.empty());
  rt::test::Type(dialog.编辑框2.Handle(), " 现金日报 ");
  dialog.按钮1.Click();
  // The callback gets the trimmed name just as the table does, so the editor's list and the stored
  // name agree.
  EXPECT_EQ(added, std::vector<std::string>{"现金日报"});
  EXPECT_EQ(tarvin::ReadReportTemplateNames(module)->back(), "现金日报");
  EXPECT_TRUE(surprises.empty());
}

// A range typed from its far end is the same cells: colouring it from row 5 back to row 3 colours
// rows 3 to 5, never nothing without a word.
TEST_F(EditorDialogsTest, ARangeTypedFromItsFarEndIsTheSameCells) {
  rt::GridSetRowCount(grid, 6);
  rt::GridSetColumnCount(grid, 5);
  rt::GridSelectBlock(grid, 2, 1, 4, 3);
  ASSERT_TRUE(w->form.Menu().Choose("表格颜色"));
  tarvin::CellColourDialog& d = w->单元格颜色窗口;
  d.单元格背景颜色选择器.SetValue(0x00FFFF);
  // Counted from 1, rows 5 to 3 and columns 4 to 2 are grid rows 2 to 4 and columns 1 to 3. The
  // cells read below are two opposite corners and one between them.
  d.range.起始行编辑框.SetText("5");
  d.range.终止行编辑框.SetText("3");
  d.range.起始列编辑框.SetText("4");
  d.range.终止列编辑框.SetText("2");
  d.确定按钮.Click();
  for (const auto& [row, column] : {std::pair{2, 1}, std::pair{4, 3}, std::pair{3, 2}})
    EXPECT_EQ(rt::GridCellBackColour(grid, row, column), 0x00FFFFu) << row << "," << column;
  EXPECT_NE(rt::GridCellBackColour(grid, 1, 1), 0x00FFFFu);
  EXPECT_TRUE(said.empty());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
