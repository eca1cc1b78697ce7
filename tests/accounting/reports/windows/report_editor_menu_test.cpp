/*
 * Runs the report editor's menu items and button commands on a grid whose body cells hold their
 * own position, so a cell's text shows which row or column has moved. The commands act on the
 * current cell, its column or the selected block, so tests place the cursor or block first and
 * then read the grid's state. Some buttons pop up a part of the hidden menu and others act at
 * once. Answers to pop-up menus, input boxes, file choices and messages are queued in the script
 * before the command that asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/reports/windows/editor_fixture.h"
#include "accounting/reports/windows/formula_dialog.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/print/output.h"
#include "runtime/table/table.h"

namespace {

using tarvin::ReportEditorWindow;

class EditorMenuTest : public reports_test::EditorFixture {
 protected:
  EditorMenuTest() : w(Open()), grid(w->会计设置表.Grid()) {}

  // A grid of `rows` × `columns` with each body cell holding "r,c".
  void Fill(int rows, int columns) {
    rt::GridSetRowCount(grid, rows);
    rt::GridSetColumnCount(grid, columns);
    // Rows and columns start at 1 because row 0 holds headings and column 0 the row numbers:
    // Fill(3, 3) gives a body of 2 × 2 whose last cell reads "2,2". Text already in row 0 is not
    // rewritten here.
    for (int r = 1; r < rows; ++r) {
      for (int c = 1; c < columns; ++c)
        rt::GridSetCellText(grid, r, c, std::to_string(r) + "," + std::to_string(c));
    }
    w->RenumberRows();
  }
  // True does not mean that the grid changed: without a current cell the delete and insert items
  // return true and do nothing. Tests therefore read the grid as well.
  bool Choose(std::string_view item) { return w->form.Menu().Choose(item); }

  // Keep w before grid, as grid is initialised from the window w owns.
  std::unique_ptr<ReportEditorWindow> w;
  rt::GridHandle grid;
};

TEST_F(EditorMenuTest, TheTextButtonsPopUpTheirPartsOfTheHiddenMenu) {
  rt::FormMenu& menu = w->form.Menu();
  for (const char* top : {"文件", "编辑", "表格属性", "单元格", "行计算"})
    EXPECT_FALSE(menu.Visible(top)) << top;
  Fill(3, 3);
  rt::GridMoveCursor(grid, 2, 1);
  rt::test::ExpectMenuChoice(script, menu, "插入行");
  w->RunButtonCommand(3);
  // One row more than Fill made, with the numbers running on from 0 to 3: the insertion renumbers
  // the rows itself.
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(rt::GridCellText(grid, 3, 1), "2,1") << "the row went in before the current one";

  rt::test::ExpectMenuChoice(script, menu, "选择区文字颜色");
  w->RunButtonCommand(2);
  EXPECT_EQ(rt::GridColourOf(grid, rt::GridColour::kSelectionText), 0x0000FFu);

  // 设置打印表头 is offered, so the editor's print has its settings window.
  rt::test::ExpectMenuChoice(script, menu, "设置打印表头");
  w->RunButtonCommand(1);
  EXPECT_TRUE(w->打印设置窗口.form.Visible());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, HiddenFileItemsTakeNoShortcutButTheVisibleOnesDo) {
  rt::FormMenu& menu = w->form.Menu();
  const auto shortcut = [&menu](const char* keys) {
    int key = 0, shift = 0;
    EXPECT_TRUE(rt::ParseShortcut(keys, &key, &shift));
    return menu.RunShortcut(key, shift);
  };
  for (const char* keys : {"Ctrl+N", "Ctrl+O", "Ctrl+S"}) EXPECT_FALSE(shortcut(keys)) << keys;
  EXPECT_FALSE(menu.Visible("打开数据库"));
  Fill(3, 4);
  EXPECT_TRUE(shortcut("Ctrl+A"));
  // Selecting all takes in the heading row and the row-number column, hence the block from 0, 0 to
  // 2, 3 on a grid of 3 × 4.
  EXPECT_EQ(rt::GridSelection(grid), (rt::GridBlock{0, 0, 2, 3}));
  rt::GridSelectBlock(grid, 1, 1, 2, 2);
  EXPECT_TRUE(shortcut("Ctrl+G"));
  // Asked at its far corner, a merged cell answers with the whole block; after 拆分 the same cell
  // answers with itself alone.
  EXPECT_EQ(rt::GridMergedRange(grid, 2, 2), (rt::GridBlock{1, 1, 2, 2}));
  rt::GridMoveCursor(grid, 1, 1);
  EXPECT_TRUE(Choose("拆分"));
  EXPECT_EQ(rt::GridMergedRange(grid, 2, 2), (rt::GridBlock{2, 2, 2, 2}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, EditCommandsChangeRowsAndColumnsAndRenumber) {
  struct Case {
    const char* item;
    int cursor_row, cursor_column;
    int rows, columns;
    int row, column;  // a cell that shows where the change went
    std::string text;
  };
  // Deleting row 1 moves the old row 2 up, so (1, 1) reads "2,1". Inserting at row 2 pushes that
  // text down to row 3 and leaves row 2 empty, which takes two cases to show. 添加行 and 添加列 put
  // theirs at the end and leave the existing cells in place; 添加列 works even with no current cell.
  const Case cases[] = {
      {"删除行", 1, 1, 2, 3, 1, 1, "2,1"},   {"删除列", 1, 1, 3, 2, 1, 1, "1,2"},
      {"插入行", 2, 1, 4, 3, 3, 1, "2,1"},   {"插入行", 2, 1, 4, 3, 2, 1, ""},
      {"插入列", 1, 2, 3, 4, 1, 3, "1,2"},   {"添加行", 1, 1, 4, 3, 2, 1, "2,1"},
      {"添加列", -1, -1, 3, 4, 1, 2, "1,2"},
  };
  for (const Case& c : cases) {
    Fill(3, 3);
    rt::GridMoveCursor(grid, c.cursor_row, c.cursor_column);
    EXPECT_TRUE(Choose(c.item)) << c.item;
    EXPECT_EQ(rt::GridRowCount(grid), c.rows) << c.item;
    EXPECT_EQ(rt::GridColumnCount(grid), c.columns) << c.item;
    // The last row must bear its own index, for example 3 in a grid of 4 rows, which shows that
    // the rows were renumbered after the change.
    EXPECT_EQ(rt::GridCellText(grid, rt::GridRowCount(grid) - 1, 0), std::to_string(c.rows - 1)) << c.item;
    EXPECT_EQ(rt::GridCellText(grid, c.row, c.column), c.text) << c.item;
  }
  // This reads the grid left by the last case, 添加列, whose new column has index 3, so it must come
  // before the next Fill.
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 60) << "an added column is 60 wide";
  Fill(3, 3);
  rt::GridMoveCursor(grid, -1, -1);
  for (const char* item : {"删除行", "删除列", "插入行", "插入列"}) EXPECT_TRUE(Choose(item));
  EXPECT_EQ(rt::GridRowCount(grid), 3) << "nothing happens without a current cell";
  EXPECT_EQ(rt::GridColumnCount(grid), 3);
}

// Column 0 holds the row numbers and row 0 the headings: deleting either, or putting a row or
// column before it, would renumber the first body column away or make a heading a body row.
TEST_F(EditorMenuTest, TheHeadingsAndRowNumbersStayWhereTheyAre) {
  struct Case {
    int cursor_row, cursor_column;
    const char* item;  // a menu command, or empty for the button below
    int button;
  };
  const Case cases[] = {
      {1, 0, "删除列", 0}, {1, 0, "", 9}, {1, 0, "插入列", 0},
      {0, 1, "删除行", 0}, {0, 1, "", 8}, {0, 1, "插入行", 0},
  };
  for (const Case& c : cases) {
    Fill(3, 3);
    rt::GridSetCellText(grid, 0, 1, "项目");
    // The formula dialog's "←" is how the cursor reaches the row numbers.
    rt::GridMoveCursor(grid, c.cursor_row, c.cursor_column + 1);
    w->RunButtonCommand(4);
    ASSERT_NE(w->Formula(), nullptr);
    if (c.cursor_column == 0) w->Formula()->MoveFormulaCursor(tarvin::FormulaDialog::Move::kLeft);
    // The cursor is then set outright, so that a case starts from its own cell wherever the dialog
    // left it.
    rt::GridMoveCursor(grid, c.cursor_row, c.cursor_column);
    said.clear();
    Answer();
    // An empty item has a zero first character, which selects the button branch; 8 and 9 are the
    // buttons for deleting a row and a column.
    if (*c.item) {
      EXPECT_TRUE(Choose(c.item)) << c.item;
    } else {
      w->RunButtonCommand(c.button);
    }
    const std::string what = *c.item ? c.item : "button " + std::to_string(c.button);
    // Exactly one message is expected, so a command that is refused silently fails here just as
    // one that acts does.
    EXPECT_EQ(said.size(), 1u) << what;
    EXPECT_EQ(rt::GridRowCount(grid), 3) << what;
    EXPECT_EQ(rt::GridColumnCount(grid), 3) << what;
    EXPECT_EQ(rt::GridCellText(grid, 1, 1), "1,1") << what;
    EXPECT_EQ(rt::GridCellText(grid, 0, 1), "项目") << what;
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "1", "2"})) << what;
  }
  // From the body the same commands act.
  Fill(3, 3);
  rt::GridMoveCursor(grid, 1, 1);
  EXPECT_TRUE(Choose("删除列"));
  EXPECT_EQ(rt::GridColumnCount(grid), 2);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, CellTypesKeepOneCheckMarkAndTheListGetsSamples) {
  Fill(3, 3);
  rt::GridMoveCursor(grid, 1, 2);
  EXPECT_TRUE(Choose("列表型"));
  EXPECT_EQ(rt::GridColumnKind(grid, 2), rt::kGridColumnList);
  ASSERT_EQ(rt::GridListCount(grid), 3);
  // List items count from 0, so index 2 is the last of the three samples.
  EXPECT_EQ(rt::GridListItem(grid, 2), "选项3");
  EXPECT_TRUE(Choose("复选型"));
  // 列表型 was checked a moment before, so the loop shows that choosing 复选型 took its mark away and
  // left a single one.
  for (const char* kind : {"文本型", "数值型", "日期型", "列表型", "复选型", "图片型", "货币型"})
    EXPECT_EQ(w->form.Menu().Checked(kind), std::string_view(kind) == "复选型") << kind;
}

TEST_F(EditorMenuTest, ColumnFormatsGoToTheCurrentColumn) {
  Fill(3, 3);
  rt::GridMoveCursor(grid, 1, 2);
  EXPECT_TRUE(Choose("长日期格式"));
  EXPECT_EQ(rt::GridColumnDateFormat(grid, 2), 8);
  EXPECT_TRUE(Choose("美式格式2"));
  EXPECT_EQ(rt::GridColumnDateFormat(grid, 2), 5);
  EXPECT_TRUE(Choose("欧元"));
  EXPECT_EQ(rt::GridColumnCurrencyKind(grid, 2), 2);
  EXPECT_TRUE(Choose("图片平铺"));
  EXPECT_EQ(rt::GridColumnPictureMode(grid, 2), 5);
  EXPECT_TRUE(Choose("图片适合大小"));
  EXPECT_EQ(rt::GridColumnPictureMode(grid, 2), 4);

  // 自定义 confirmed empty gives kind 4 with no prefix; cancelled, nothing changes.
  rt::test::ExpectInputBox(script, "");
  EXPECT_TRUE(Choose("自定义"));
  EXPECT_EQ(rt::GridColumnCurrencyKind(grid, 2), 4);
  EXPECT_EQ(rt::GridColumnCurrencyPrefix(grid, 2), "");
  // The kind is put back to 1 because the column still has 4 from the confirmed box; otherwise a
  // cancel that set 4 again would go unnoticed.
  rt::GridSetColumnCurrency(grid, 2, 1);
  rt::test::ExpectInputBoxCancel(script);
  EXPECT_TRUE(Choose("自定义"));
  EXPECT_EQ(rt::GridColumnCurrencyKind(grid, 2), 1);

  rt::test::ExpectInputBox(script, "4");
  EXPECT_TRUE(Choose("置单元格小数位数"));
  EXPECT_EQ(rt::GridColumnDecimals(grid, 2), 4);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "输入数值型列的小数位数");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, BlockCommandsLinesMarginsAndAlignment) {
  Fill(4, 4);
  rt::GridSelectBlock(grid, 1, 1, 2, 3);
  EXPECT_TRUE(Choose("右对齐"));
  // (2, 3) is the far corner of the block, so the command reached all of it and not just the
  // current cell. The margin check also reads row 3, just outside.
  EXPECT_EQ(rt::GridCellAlignment(grid, 2, 3), 3);
  rt::test::ExpectInputBox(script, "7");
  EXPECT_TRUE(Choose("边距"));
  EXPECT_EQ(rt::GridCellMargin(grid, 2, 3), 7);
  EXPECT_NE(rt::GridCellMargin(grid, 3, 3), 7);

  rt::GridMoveCursor(grid, 2, 2);
  rt::test::ExpectInputBox(script, "3");
  EXPECT_TRUE(Choose("加线条"));
  EXPECT_EQ(rt::GridCellDiagonals(grid, 2, 2), 3);
  EXPECT_TRUE(Choose("删线条"));
  EXPECT_EQ(rt::GridCellDiagonals(grid, 2, 2), 0);

  // 取对齐方式 names the current cell's alignment in the standard box.
  rt::GridMoveCursor(grid, 1, 1);
  rt::test::ExpectMessageBoxClick(script, "确定");
  EXPECT_TRUE(Choose("取对齐方式"));
  // Cell (1, 1) was in the block aligned right above, and the box puts that alignment into words.
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单元格右对齐");

  EXPECT_TRUE(w->form.Menu().Checked("允许选择块"));
  // The item is a switch that starts on: choosing it once turns off both the grid's block
  // selection and the check mark.
  EXPECT_TRUE(Choose("允许选择块"));
  EXPECT_FALSE(rt::GridBlockSelection(grid));
  EXPECT_FALSE(w->form.Menu().Checked("允许选择块"));
  EXPECT_TRUE(Choose("选择区文字颜色"));
  EXPECT_EQ(rt::GridColourOf(grid, rt::GridColour::kSelectionText), 0x0000FFu);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, TheFontColourGoesToTheCurrentCellOnly) {
  Fill(4, 4);
  // (1, 1) becomes the current cell of the block selected next, and the font dialog starts from
  // its colour. Confirmed unchanged, the dialog gives that green back to this cell.
  rt::GridSetTextColour(grid, 1, 1, 1, 1, 0x00FF00);
  rt::GridSelectBlock(grid, 1, 1, 3, 3);
  rt::test::ExpectDialogConfirm(script);
  EXPECT_TRUE(Choose("字体"));
  EXPECT_EQ(rt::GridCellTextColour(grid, 1, 1), 0x00FF00u) << "the preset colour comes back";
  EXPECT_NE(rt::GridCellTextColour(grid, 3, 3), 0x00FF00u);
  // The font name does go to the whole block, unlike the colour: the far corner ends with the same
  // font as the current cell.
  EXPECT_EQ(rt::GridCellFontName(grid, 3, 3), rt::GridCellFontName(grid, 1, 1));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, FileCommandsSaveOpenAndAskBeforeANewGrid) {
  Fill(3, 3);
  const std::string file = rt::JoinPath(program.path(), "设计.egd");
  // The answers are queued in the order the save asks for them: the file name first, then the
  // message that it succeeded.
  rt::test::ExpectFileChoice(script, file);
  rt::test::ExpectMessageBoxClick(script, "确定");
  w->SaveGridFile();
  EXPECT_TRUE(rt::FileExists(file));
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "保存成功!");

  rt::test::ExpectMessageBoxClick(script, "取消");
  w->NewGridFile();
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "2,2") << "取消 keeps the grid";
  // Yes leads on to the save dialog, which is cancelled here, so two answers are needed, while 取消
  // above ended the command at the first question.
  rt::test::ExpectMessageBoxClick(script, "是(&Y)");
  rt::test::ExpectDialogCancel(script);
  w->NewGridFile();
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "") << "the grid is cleared even when the save was cancelled";

  rt::test::ExpectFileChoice(script, file);
  w->OpenGridFile();
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "2,2");
  const std::string junk = rt::JoinPath(program.path(), "坏.egd");
  ASSERT_TRUE(rt::WriteFileBytes(junk, "no grid"));
  rt::test::ExpectFileChoice(script, junk);
  rt::test::ExpectMessageBoxClick(script, "确定");
  w->OpenGridFile();
  // The file and why it does not load, then the menu's words.
  const std::string said = rt::test::SeenTexts(script).back();
  EXPECT_TRUE(said.starts_with("无法读取 ") && said.find("坏.egd（") != std::string::npos) << said;
  EXPECT_TRUE(said.ends_with("打开表格文件出错!")) << said;
  EXPECT_TRUE(surprises.empty());
}

TEST_F(EditorMenuTest, PrintingSetsItsOptionsAndPrintsOntoThePrinterObject) {
  Fill(3, 3);
  // Printed without a dialog: a print that cannot happen says why.
  const bool printer = rt::print::HasPrinter();
  if (!printer) rt::test::ExpectMessageBoxClick(script, "确定");
  EXPECT_TRUE(Choose("打印"));
  if (!printer) EXPECT_EQ(rt::test::SeenTexts(script).back(), "没有安装打印机，无法打印。");
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintFit), 3);
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintOrientation), 3);
  EXPECT_EQ(rt::GridPrintOption(grid, rt::kGridPrintButtonInPreview), 1);
  // The print dialog is cancelled, yet the grid's pages must still be found on the editor's own
  // printer object.
  rt::test::ExpectDialogCancel(script);
  EXPECT_TRUE(Choose("打印到打印机"));
  EXPECT_FALSE(w->打印机.Pages().pages.empty()) << "the grid printed onto the job";
}

TEST_F(EditorMenuTest, TheTableFileViewerIsOfferedUnderThePrintButton) {
  // Any table file the operator picks, the program's own or not.
  const std::string path = rt::JoinPath(program.path(), "看.edb");
  ASSERT_TRUE(rt::CreateTable(path, {{"名称", rt::FieldType::Text, 10}, {"金额", rt::FieldType::Double, 8}}));
  {
    // The inner scope destroys the TableFile, and with it its hold on the file, before the viewer
    // opens the same path.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.Append({"甲", 1.5}));
  }
  rt::test::ExpectMenuChoice(script, w->form.Menu(), "打开数据库文件");
  rt::test::ExpectFileChoice(script, path);
  w->RunButtonCommand(1);
  // The viewer puts the field names in row 0 and the records from row 1 on, starting at column 0,
  // so a viewed table has no row-number column as a design grid does.
  EXPECT_EQ(rt::GridCellText(grid, 0, 0), "名称");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "甲");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
