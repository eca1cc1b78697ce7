// Rows filled in one call (GridSetRows) leave the grid exactly as the same writes made cell by cell.
#include "runtime/grid/grid_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "grid_form_fixture.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "support/temp_folder.h"

namespace {

using grid_testing::TestGrid;
using rt::GridRows;
using testing_support::TempFolder;

// The gathered writes made one by one through the cell calls.
bool WriteCellByCell(rt::GridHandle grid, int first_row, const GridRows& rows) {
  // Turns false at the first refused write and stays false, the result that GridSetRows is held
  // to.
  bool all = true;
  for (const GridRows::Cell& cell : rows.Cells()) {
    // A cell gathered before any AddRow has a negative row and must stay outside the grid. Simply
    // adding it would be wrong: with first_row 5, a row of -1 would land on row 4, which exists.
    const int row = cell.row < 0 ? -1 : first_row + cell.row;
    bool done = false;
    switch (cell.what) {
      case GridRows::What::kText:
        done = rt::GridSetCellText(grid, row, cell.column, rows.TextOf(cell));
        break;
      case GridRows::What::kLogical:
        done = rt::GridSetCellLogical(grid, row, cell.column, cell.value != 0);
        break;
      case GridRows::What::kTextColour:
        done = rt::GridSetTextColour(grid, row, cell.column, row, cell.column, cell.value);
        break;
    }
    // The write has already run by now, so one refusal does not keep the later cells from being
    // written.
    all = all && done;
  }
  return all;
}

// Everything a cell reads as and shows with, one line per cell.
std::vector<std::string> Snapshot(rt::GridHandle g) {
  std::vector<std::string> cells;
  for (int r = 0; r < rt::GridRowCount(g); ++r) {
    for (int c = 0; c < rt::GridColumnCount(g); ++c) {
      // The leading row and column make a failed comparison name the cell that differs.
      cells.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + rt::GridCellText(g, r, c) + "|" +
                      rt::GridCellDisplayText(g, r, c) + "|" +
                      std::to_string(rt::GridCellValueKind(g, r, c)) + "|" +
                      std::to_string(rt::GridCellTicked(g, r, c)) + "|" + rt::GridCellPicture(g, r, c) + "|" +
                      std::to_string(rt::GridCellTextColour(g, r, c)) + "|" +
                      std::to_string(rt::GridCellBackColour(g, r, c)) + "|" +
                      std::to_string(rt::GridCellFontStyle(g, r, c)) + "|" +
                      std::to_string(rt::GridCellAlignment(g, r, c)) + "|" +
                      std::to_string(rt::GridCellReadOnly(g, r, c)));
    }
  }
  return cells;
}

// Old texts, a picture, a merge, formats and a check-box column for the writes to meet.
void Prepare(rt::GridHandle g) {
  rt::GridSetColumnCount(g, 6);
  rt::GridSetRowCount(g, 7);
  rt::GridSetColumnKind(g, 5, rt::kGridColumnCheckBox);
  for (int c = 0; c < 4; ++c) rt::GridSetCellText(g, 1, c, "旧" + std::to_string(c));
  // The length is given because the bytes hold a zero; without it the string would end after 4 of
  // the 6.
  rt::GridSetCellPicture(g, 2, 2, std::string("\x89PNG\0\x01", 6));
  rt::GridSetCellText(g, 2, 3, "留");
  rt::GridSetTextColour(g, 2, 3, 2, 3, 0x00FF00);
  rt::GridSetFontStyle(g, 2, 0, 2, 5, rt::kGridBold);
  // Covers (3,5), (4,4) and (4,5), leaving (3,4) as the merge's own cell. The case that starts at
  // row 4 writes to the covered ones.
  rt::GridMerge(g, 3, 4, 4, 5);
  rt::GridSetCellText(g, 3, 4, "合并");
  rt::GridSetReadOnly(g, 5, 0, 5, 1, true);
}

// One set of writes: fill gathers them with rows counted from 0, and first_row says where row 0
// lands in the grid. The what text labels a failure.
struct Case {
  const char* what;
  int first_row;
  std::function<void(GridRows&)> fill;
};

// The cases assume the grid that Prepare leaves, 7 rows by 6 columns, so the last valid cell is
// (6,5). Changing that size or its special cells changes what the cases meet.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a row over old texts keeps the cells it does not set", 1,
       [](GridRows& r) {
         r.AddRow();
         r.SetText(0, "商品");
         r.SetText(2, "红色");
         r.SetLogical(4, true);
         r.SetTextColour(1, 0x0000FF);
       }},
      {"a picture cell written as a tick, a coloured cell as text", 2,
       [](GridRows& r) {
         r.AddRow();
         r.SetLogical(2, false);
         r.SetText(3, "新");
         r.SetTextColour(3, 0xFF0000);
       }},
      {"covered cells refuse texts and ticks but take colours", 4,
       [](GridRows& r) {
         r.AddRow();
         r.SetText(0, "甲");
         r.SetText(5, "盖住");
         r.SetLogical(4, true);
         r.SetTextColour(5, 0x0000FF);
       }},
      {"rows and columns outside the grid and a cell before any row", 5,
       [](GridRows& r) {
         // No AddRow has been called yet, so this cell belongs to no row. The three rows that
         // follow land on 5, 6 and 7, the last of them past the end.
         r.SetText(0, "无行");
         r.AddRow();
         r.SetText(-1, "左");
         r.SetText(6, "右");
         r.SetText(1, "只读格");
         r.AddRow();
         r.SetText(0, "末行");
         r.AddRow();
         r.SetText(0, "出界");
         r.SetTextColour(0, 0x0000FF);
       }},
      {"the same cell twice: the last write wins, the default colour unsets", 1,
       [](GridRows& r) {
         r.AddRow();
         // Column 5 is the check-box column, so a text and then a tick meet in one cell; column 0
         // below takes them in the opposite order.
         r.SetText(5, "1");
         r.SetLogical(5, false);
         r.SetLogical(0, true);
         r.SetText(0, "后写");
         r.SetTextColour(2, 0x0000FF);
         r.SetTextColour(2, rt::kGridDefaultColour);
       }},
      {"empty texts empty a row", 1,
       [](GridRows& r) {
         r.AddRow();
         for (int c = 0; c < 6; ++c) r.SetText(c, "");
       }},
      {"ragged rows from the middle, one without cells", 3,
       [](GridRows& r) {
         r.AddRow();
         r.SetText(1, "三");
         r.AddRow();
         // The row added just before stays without cells but still counts: it stands for grid row
         // 4, and the long text goes to (5,3).
         r.AddRow();
         r.SetText(3, std::string(70'000, 'x'));  // past two-byte offsets
         r.SetLogical(5, true);
         r.AddRow();
         r.SetText(0, "六");
         r.SetTextColour(0, 0x123456);
         r.SetTextColour(1, 0x123456);
       }},
      {"a negative first row writes the rows that fall inside", -1,
       [](GridRows& r) {
         // Lands on row -1, outside the grid; the second row lands on row 0, the fixed row.
         r.AddRow();
         r.SetText(0, "负");
         r.AddRow();
         r.SetText(0, "零");
       }},
  };
  return cases;
}

TEST(GridRows, OneCallLeavesWhatTheCellWritesLeave) {
  TempFolder folder;
  for (const bool with_formulas : {false, true}) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.what) + (with_formulas ? ", with formulas" : ""));
      TestGrid by_cell(2, 2);
      TestGrid at_once(2, 2);
      // The handles are converted by hand because a braced list of the two objects would have to
      // copy them, and TestGrid cannot be copied.
      for (rt::GridHandle g : {by_cell.operator rt::GridHandle(), at_once.operator rt::GridHandle()}) {
        Prepare(g);
        if (!with_formulas) continue;
        // Rows with live formulas take their writes one by one, in order.
        rt::GridSetColumnFormula(g, 3, 0, '+', 1);
        // Sums rows 1 to 5 of column 0 into (6,0). The cases that reach row 6 write a text into
        // that result cell, and others write into column 3, which the formula computes, so the
        // order of writes and recalculations matters.
        rt::GridSetColumnSum(g, 0, 1, 5, 6);
      }
      GridRows rows;
      c.fill(rows);
      // The results are compared with each other, not with true, since several cases contain
      // writes that are refused. Each call has its own grid, so it does not matter which runs
      // first.
      EXPECT_EQ(rt::GridSetRows(at_once, c.first_row, rows), WriteCellByCell(by_cell, c.first_row, rows));
      // Compared before the files because it shows which cell differs, where the files only show
      // that something does.
      EXPECT_EQ(Snapshot(at_once), Snapshot(by_cell));
      // The saved files hold everything else too: merges, format tables, pictures, formulas.
      ASSERT_TRUE(rt::GridSaveFile(by_cell, folder.File("by_cell.egd")));
      ASSERT_TRUE(rt::GridSaveFile(at_once, folder.File("at_once.egd")));
      EXPECT_EQ(folder.Read("at_once.egd"), folder.Read("by_cell.egd"));
    }
  }
}

TEST(GridRows, ClearedBlocksAreFilledAgainAndUnknownGridsRefused) {
  TestGrid g(4, 3);
  GridRows rows;
  rows.AddRow();
  rows.SetText(0, "一");
  ASSERT_TRUE(rt::GridSetRows(g, 1, rows));
  // Row numbering must start again too: the next AddRow is row 0, so the second text lands on grid
  // row 2. A leftover first text would show up in column 0 of that row.
  rows.Clear();
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_TRUE(rows.Cells().empty());
  rows.AddRow();
  rows.SetText(1, "二");
  ASSERT_TRUE(rt::GridSetRows(g, 2, rows));
  EXPECT_EQ(g.ReadRow(1), (std::vector<std::string>{"一", "", ""}));
  EXPECT_EQ(g.ReadRow(2), (std::vector<std::string>{"", "二", ""}));
  // 0 stands for a handle without a grid.
  EXPECT_FALSE(rt::GridSetRows(0, 1, rows));
}

using GridRowsOnAForm = grid_testing::GridFormTest;

// On a shown control: the same drawing, no events from either fill, and the same events for the
// user afterwards.
TEST_F(GridRowsOnAForm, TheControlDrawsAndReportsTheSameAsAfterCellWrites) {
  Shape(30, 6);
  rt::GridSetColumnKind(g, 4, rt::kGridColumnCheckBox);
  // Logging starts before either fill, so an event raised by a fill would be caught.
  Log({0, 1, 2, 5, 6, 7, 8, 12});
  GridRows rows;
  // The 25 rows go to grid rows 2 to 26, which leaves row 1 and rows 27 to 29 unwritten.
  for (int i = 0; i < 25; ++i) {
    rows.AddRow();
    rows.SetText(0, "编号" + std::to_string(i));
    rows.SetText(1, i % 2 ? "红色" : "");
    rows.SetLogical(2, i % 3 == 0);
    rows.SetText(4, i % 2 ? "1" : "0");
    rows.SetTextColour(3, i % 2 ? 0x0000FF : 0xFF0000);
    rows.SetText(3, "套件");
  }
  std::vector<std::vector<std::string>> drawn;
  std::vector<std::vector<std::string>> logged;
  for (const bool at_once : {false, true}) {
    // Both passes use the same control, so the data rows are dropped and added again, and the
    // cursor is put back, before each fill. Otherwise the second pass would start from the first
    // one's cells and click.
    rt::GridSetRowCount(g, 1);
    rt::GridSetRowCount(g, 30);
    rt::GridMoveCursor(g, -1, -1);
    if (at_once) {
      ASSERT_TRUE(rt::GridSetRows(g, 2, rows));
    } else {
      ASSERT_TRUE(WriteCellByCell(g, 2, rows));
    }
    // The log was emptied at the end of the previous pass, so this covers the resizing and the
    // cursor move as well as the fill.
    EXPECT_TRUE(events.empty());
    std::vector<std::string> cells;
    for (const auto& cell : rt::test::DrawnGridCells(g)) {
      cells.push_back(std::to_string(cell.row) + "," + std::to_string(cell.column) + ": " + cell.text + "|" +
                      std::to_string(cell.tick) + "|" + std::to_string(cell.fore) + "|" +
                      std::to_string(cell.back));
    }
    drawn.push_back(cells);
    ASSERT_TRUE(rt::test::ClickGridCell(g, 3, 1));
    // Row 4 holds i = 2, and 2 % 3 is not 0, so this cell was filled unticked.
    ASSERT_TRUE(rt::test::TickGridCell(g, 4, 2));
    logged.push_back(events);
    events.clear();
  }
  // Two empty lists would compare equal, so each comparison first needs proof that something was
  // drawn or logged.
  EXPECT_FALSE(drawn[0].empty());
  EXPECT_EQ(drawn[1], drawn[0]);
  EXPECT_FALSE(logged[0].empty());
  EXPECT_EQ(logged[1], logged[0]);
}

}  // namespace
