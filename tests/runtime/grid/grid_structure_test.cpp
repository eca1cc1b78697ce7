// Rows, columns, sizes, cursor and block of the grid, and what happens at the grid's edges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"

namespace {

using grid_testing::TestGrid;
using ::testing::ElementsAre;

// CreateGrid is called directly here, with no TestGrid around it, so the starting counts are the
// runtime's own. The cursor row of -1 means that a new grid has no current cell.
TEST(GridStructure, NewGridIsTwoByTwoWithOneFixedRowAndColumn) {
  const rt::GridHandle g = rt::CreateGrid();
  EXPECT_EQ(rt::GridRowCount(g), 2);
  EXPECT_EQ(rt::GridColumnCount(g), 2);
  EXPECT_EQ(rt::GridFixedRows(g), 1);
  EXPECT_EQ(rt::GridFixedColumns(g), 1);
  EXPECT_EQ(rt::GridCursorRow(g), -1);
  EXPECT_TRUE(rt::GridExists(g));
  EXPECT_TRUE(rt::DestroyGrid(g));
  // A destroyed handle is refused like any unknown one.
  EXPECT_FALSE(rt::GridExists(g));
  // Handle 0 names no grid. Past this point the calls on the dead handle show the quiet failure
  // values: a count of 0 and false for a write or a second destroy.
  EXPECT_FALSE(rt::GridExists(0));
  EXPECT_EQ(rt::GridRowCount(g), 0);
  EXPECT_FALSE(rt::GridSetCellText(g, 0, 0, "x"));
  EXPECT_FALSE(rt::DestroyGrid(g));
}

// The expected lists depend on the order of the calls, because each insert or delete shifts the
// indexes below it.
TEST(GridStructure, InsertBeforeAppendAndDeleteKeepTheOtherRowsTexts) {
  TestGrid g(3, 1);
  g.Row(0, {"head"});
  g.Row(1, {"a"});
  g.Row(2, {"b"});
  EXPECT_TRUE(rt::GridInsertRow(g, 1));
  EXPECT_TRUE(rt::GridInsertRow(g, rt::GridRowCount(g)));  // the count appends
  // The two inserts have made five rows, so the appended row gets index 5, and that index is what
  // the call returns.
  EXPECT_EQ(rt::GridAppendRow(g), 5);
  rt::GridSetCellText(g, 5, 0, "c");
  EXPECT_THAT(g.ReadColumn(0), ElementsAre("head", "", "a", "b", "", "c"));
  EXPECT_TRUE(rt::GridDeleteRow(g, 1));
  // The first delete moved the rows up to head, a, b, empty, c. The second empty row is therefore
  // at 3 now, although it stood at 4 when it was inserted.
  EXPECT_TRUE(rt::GridDeleteRow(g, 3));
  EXPECT_THAT(g.ReadColumn(0), ElementsAre("head", "a", "b", "c"));
  // Four rows are left. An insert at 4 would still append, so 5 is the first index refused; a
  // delete needs an existing row, so 4 is already too far.
  EXPECT_FALSE(rt::GridInsertRow(g, 5));
  EXPECT_FALSE(rt::GridDeleteRow(g, 4));
}

TEST(GridStructure, ASmallerRowCountDropsTheRowsBeyondIt) {
  TestGrid g(4, 2);
  g.Row(3, {"gone", "too"});
  EXPECT_TRUE(rt::GridSetRowCount(g, 2));
  // Growing back to four rows must give blank ones. A row count that only hid the tail would bring
  // "gone" and "too" back here.
  EXPECT_TRUE(rt::GridSetRowCount(g, 4));
  EXPECT_THAT(g.ReadRow(3), ElementsAre("", ""));
}

// The kind belongs to the column and the bold style to a cell, so this checks that both travel
// with the text. Column 2 becomes 3 after the insert at 1, and 2 again after column 0 is deleted.
TEST(GridStructure, ColumnInsertAndDeleteMoveTextsFormatsAndKinds) {
  TestGrid g(2, 3);
  g.Row(1, {"a", "b", "c"});
  rt::GridSetColumnKind(g, 2, rt::kGridColumnNumber);
  rt::GridSetFontStyle(g, 1, 2, 1, 2, rt::kGridBold);
  EXPECT_TRUE(rt::GridInsertColumn(g, 1));
  EXPECT_THAT(g.ReadRow(1), ElementsAre("a", "", "b", "c"));
  EXPECT_EQ(rt::GridColumnKind(g, 3), rt::kGridColumnNumber);
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 3), rt::kGridBold);
  EXPECT_TRUE(rt::GridDeleteColumn(g, 0));
  EXPECT_THAT(g.ReadRow(1), ElementsAre("", "b", "c"));
  EXPECT_EQ(rt::GridColumnKind(g, 2), rt::kGridColumnNumber);
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 2), rt::kGridBold);
  EXPECT_EQ(rt::GridAppendColumn(g), 3);
  // The appended column made four. Cutting to two drops the bold number column at index 2, so the
  // column that comes back there has neither text nor style.
  EXPECT_TRUE(rt::GridSetColumnCount(g, 2));
  EXPECT_TRUE(rt::GridSetColumnCount(g, 3));
  EXPECT_EQ(rt::GridCellText(g, 1, 2), "");
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 2), 0);
}

TEST(GridStructure, ReadsAndWritesOutsideTheGridDoNothing) {
  TestGrid g(3, 3);
  g.Row(1, {"a", "b", "c"});
  rt::GridMoveCursor(g, 1, 1);
  // Each pair breaks one edge, and the last breaks two; 3 is the count itself, the first index
  // past the end. The pair -1, -1 is left out because GridMoveCursor accepts it as the way to
  // clear the cursor.
  const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {3, 3}};
  for (const auto& cell : outside) {
    const int r = cell[0], c = cell[1];
    SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
    EXPECT_FALSE(rt::GridSetCellText(g, r, c, "x"));
    EXPECT_FALSE(rt::GridSetCellLogical(g, r, c, true));
    EXPECT_EQ(rt::GridCellText(g, r, c), "");
    EXPECT_EQ(rt::GridCellAlignment(g, r, c), -1);
    EXPECT_EQ(rt::GridCellValueKind(g, r, c), 0);
    EXPECT_FALSE(rt::GridMoveCursor(g, r, c));
    EXPECT_FALSE(rt::GridSetDiagonals(g, r, c, 1));
    // The text is read again after the refused writes, to show that none of them left a cell
    // behind out there.
    EXPECT_EQ(rt::GridCellText(g, r, c), "");
  }
  // The cursor was put on 1, 1 before the loop, so this shows that the refused moves did not
  // disturb it.
  EXPECT_EQ(rt::GridCursorRow(g), 1);
  EXPECT_FALSE(rt::GridSetRowHeight(g, 3, 5));
  // Blocks with a negative or reversed corner do nothing; one running past the edge is cut there.
  EXPECT_FALSE(rt::GridSetBackColour(g, -1, -1, -1, -1, 0x0000FF));
  // The rows run from 2 back to 1, and the corners are not swapped to make sense of it. The merge
  // after it starts at row 3, wholly below the grid.
  EXPECT_FALSE(rt::GridSetBackColour(g, 2, 0, 1, 2, 0x0000FF));
  EXPECT_FALSE(rt::GridMerge(g, 3, 0, 5, 1));
  // Rows 2 to 99 and columns 1 to 99 are cut to the two cells 2, 1 and 2, 2, and the call still
  // counts as done.
  EXPECT_TRUE(rt::GridSetBackColour(g, 2, 1, 99, 99, 0x0000FF));
  EXPECT_EQ(rt::GridCellBackColour(g, 2, 2), 0x0000FFu);
  EXPECT_THAT(g.ReadRow(1), ElementsAre("a", "b", "c"));
  EXPECT_EQ(rt::GridColumnWidth(g, 7), 0);
  EXPECT_EQ(rt::GridColumnKind(g, -1), 0);
  EXPECT_FALSE(rt::GridSetColumnKind(g, 3, rt::kGridColumnNumber));
}

TEST(GridStructure, CursorStaysOnItsIndexWhenItsRowIsDeletedAndClearsWithMinusOne) {
  TestGrid g(4, 2);
  EXPECT_TRUE(rt::GridMoveCursor(g, 3, 1));
  // Three rows are left, so index 3 no longer exists and the cursor is on 2, the last row.
  EXPECT_TRUE(rt::GridDeleteRow(g, 1));
  EXPECT_EQ(rt::GridCursorRow(g), 2);
  EXPECT_TRUE(rt::GridDeleteRow(g, 2));
  EXPECT_EQ(rt::GridCursorRow(g), 1);  // the new last row
  // An insert above the cursor pushes it down with its row, from 1 to 2.
  EXPECT_TRUE(rt::GridInsertRow(g, 0));
  EXPECT_EQ(rt::GridCursorRow(g), 2);
  // Minus one for both row and column is a valid request, unlike one negative index alone. It also
  // resets the selection to a default GridBlock.
  EXPECT_TRUE(rt::GridMoveCursor(g, -1, -1));
  EXPECT_EQ(rt::GridCursorRow(g), -1);
  EXPECT_EQ(rt::GridCursorColumn(g), -1);
  EXPECT_EQ(rt::GridSelection(g), rt::GridBlock{});
  EXPECT_TRUE(rt::GridSetRowCount(g, 0));
  EXPECT_EQ(rt::GridCursorRow(g), -1);
}

TEST(GridStructure, SelectingABlockPutsTheCursorOnItsFirstCell) {
  TestGrid g(6, 5);
  EXPECT_TRUE(rt::GridSelectBlock(g, 2, 1, 4, 3));
  // A GridBlock holds first row, first column, last row and last column, with both corners
  // included.
  EXPECT_EQ(rt::GridSelection(g), (rt::GridBlock{2, 1, 4, 3}));
  EXPECT_EQ(rt::GridCursorRow(g), 2);
  EXPECT_EQ(rt::GridCursorColumn(g), 1);
  // Moving the cursor shrinks the selection to that single cell, so the block selected before is
  // gone.
  EXPECT_TRUE(rt::GridMoveCursor(g, 5, 4));
  EXPECT_EQ(rt::GridSelection(g), (rt::GridBlock{5, 4, 5, 4}));
  EXPECT_TRUE(rt::GridSelectAll(g));
  EXPECT_EQ(rt::GridSelection(g), (rt::GridBlock{0, 0, 5, 4}));
  // A refused block leaves the earlier selection as it was, here the whole grid.
  EXPECT_FALSE(rt::GridSelectBlock(g, -1, -1, -1, -1));
  EXPECT_EQ(rt::GridSelection(g), (rt::GridBlock{0, 0, 5, 4}));
}

TEST(GridStructure, UniformSizesResizeEveryRowAndColumnAndHeightZeroHides) {
  TestGrid g(3, 3);
  rt::GridSetRowHeight(g, 1, 0);
  EXPECT_EQ(rt::GridRowHeight(g, 1), 0);
  EXPECT_TRUE(rt::GridSetUniformColumnWidth(g, 80));
  // The uniform height also reaches row 1, which was hidden with height 0, and so shows it again.
  EXPECT_TRUE(rt::GridSetUniformRowHeight(g, 25));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rt::GridColumnWidth(g, i), 80);
    EXPECT_EQ(rt::GridRowHeight(g, i), 25);
  }
  // Uniform sizes hold for later rows and columns too: the ones appended here start at 25 and 80.
  rt::GridAppendRow(g);
  rt::GridAppendColumn(g);
  EXPECT_EQ(rt::GridRowHeight(g, 3), 25);
  EXPECT_EQ(rt::GridColumnWidth(g, 3), 80);
  EXPECT_FALSE(rt::GridSetColumnWidth(g, 0, -5));
}

TEST(GridStructure, FixedCountsAreKeptWhenSetBeforeTheRows) {
  const rt::GridHandle g = rt::CreateGrid();
  // The document grids set their fixed rows first, then the counts.
  EXPECT_TRUE(rt::GridSetRowCount(g, 0));
  // One fixed row is accepted while the grid has no rows at all. If the count were cut to the rows
  // present, it would be 0 by the time the first row is added.
  EXPECT_TRUE(rt::GridSetFixedRows(g, 1));
  EXPECT_TRUE(rt::GridSetFixedColumns(g, 0));
  EXPECT_TRUE(rt::GridSetRowCount(g, 1));
  EXPECT_TRUE(rt::GridSetColumnCount(g, 38));
  EXPECT_EQ(rt::GridFixedRows(g), 1);
  EXPECT_EQ(rt::GridFixedColumns(g), 0);
  EXPECT_FALSE(rt::GridSetFixedRows(g, -1));
  rt::DestroyGrid(g);
}

// What belongs to cells goes: texts, merges and colours. What belongs to the grid's shape stays:
// counts, column kinds and widths.
TEST(GridStructure, ClearEmptiesCellsMergesAndFormatsButKeepsTheShape) {
  TestGrid g(3, 3);
  g.Row(1, {"a", "b"});
  rt::GridMerge(g, 0, 0, 0, 2);
  rt::GridSetTextColour(g, 1, 0, 2, 2, 0x0000FF);
  rt::GridSetColumnKind(g, 1, rt::kGridColumnNumber);
  rt::GridSetColumnWidth(g, 2, 33);
  EXPECT_TRUE(rt::GridClear(g));
  EXPECT_THAT(g.ReadRow(1), ElementsAre("", "", ""));
  // A cell outside any merge reports itself as its range, so this result means that the header
  // merge is gone.
  EXPECT_EQ(rt::GridMergedRange(g, 0, 1), (rt::GridBlock{0, 1, 0, 1}));
  EXPECT_EQ(rt::GridCellTextColour(g, 1, 0), 0u);
  EXPECT_EQ(rt::GridRowCount(g), 3);
  EXPECT_EQ(rt::GridColumnKind(g, 1), rt::kGridColumnNumber);
  EXPECT_EQ(rt::GridColumnWidth(g, 2), 33);
}

}  // namespace
