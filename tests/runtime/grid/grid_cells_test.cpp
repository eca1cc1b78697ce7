// Cell values, merged ranges, read-only cells, formats and borders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"

namespace {

using grid_testing::TestGrid;
using ::testing::ElementsAre;

// Values go in as text together with a kind. A logical cell takes 真 or 0 and reads back as 真 or 假,
// whichever way it was written, while a picture reads as empty text and gives its bytes through a
// call of its own.
TEST(GridCells, TypedValuesReadAsText) {
  TestGrid g(2, 4);
  EXPECT_TRUE(rt::GridSetCellValue(g, 1, 0, rt::kGridValueText, "商品"));
  EXPECT_TRUE(rt::GridSetCellValue(g, 1, 1, rt::kGridValueLogical, "真"));
  EXPECT_TRUE(rt::GridSetCellValue(g, 1, 2, rt::kGridValueLogical, "0"));
  // The length 6 is needed for the zero byte in the middle.
  EXPECT_TRUE(rt::GridSetCellValue(g, 1, 3, rt::kGridValuePicture, std::string("\x89PNG\0\x01", 6)));
  // Kind 3 is refused, and the row read next shows that the cell still holds 商品.
  EXPECT_FALSE(rt::GridSetCellValue(g, 1, 0, 3, "x"));
  EXPECT_THAT(g.ReadRow(1), ElementsAre("商品", "真", "假", ""));
  EXPECT_EQ(rt::GridCellValueKind(g, 1, 1), rt::kGridValueLogical);
  EXPECT_EQ(rt::GridCellValueKind(g, 1, 3), rt::kGridValuePicture);
  EXPECT_EQ(rt::GridCellPicture(g, 1, 3), std::string("\x89PNG\0\x01", 6));
  // A logical value shows as a tick box in any column.
  EXPECT_TRUE(rt::GridCellTicked(g, 1, 1));
  EXPECT_FALSE(rt::GridCellTicked(g, 1, 2));
  // Writing text makes a cell a text cell again.
  rt::GridSetCellText(g, 1, 3, "1");
  rt::GridSetCellText(g, 1, 1, "1");
  EXPECT_EQ(rt::GridCellValueKind(g, 1, 3), rt::kGridValueText);
  EXPECT_EQ(rt::GridCellPicture(g, 1, 3), "");
  // A text of 1 counts as ticked in a check box column, but this is a text column and the cell is
  // no longer logical.
  EXPECT_FALSE(rt::GridCellTicked(g, 1, 1));
}

TEST(GridCells, CheckBoxColumnsTickEveryTrueValue) {
  TestGrid g(6, 1);
  rt::GridSetColumnKind(g, 0, rt::kGridColumnCheckBox);
  const char* values[] = {"真", "TRUE", "1", "假", ""};
  const bool ticked[] = {true, true, true, false, false};
  // The values go to rows 1 to 5, leaving out row 0.
  for (int i = 0; i < 5; ++i) {
    rt::GridSetCellText(g, i + 1, 0, values[i]);
    EXPECT_EQ(rt::GridCellTicked(g, i + 1, 0), ticked[i]) << values[i];
    // The tick box stands in for the text, so the cell has nothing to display, ticked or not.
    EXPECT_EQ(rt::GridCellDisplayText(g, i + 1, 0), "");
  }
}

TEST(GridCells, MergedRangeShowsItsTopLeftCellAndCoveredCellsReadEmpty) {
  TestGrid g(3, 4);
  g.Row(0, {"货号", "名称", "颜色", "尺码"});
  // The range is given as first row, first column, last row and last column: rows 0 and 1 of
  // columns 1 and 2.
  EXPECT_TRUE(rt::GridMerge(g, 0, 1, 1, 2));
  // 颜色 stood in a cell that the merge now covers, so it reads as empty.
  EXPECT_THAT(g.ReadRow(0), ElementsAre("货号", "名称", "", "尺码"));
  EXPECT_EQ(rt::GridMergedRange(g, 1, 2), (rt::GridBlock{0, 1, 1, 2}));
  // Covered cells take no writes.
  EXPECT_FALSE(rt::GridSetCellText(g, 1, 1, "x"));
  EXPECT_TRUE(rt::GridSetCellText(g, 0, 1, "品名"));
  EXPECT_EQ(rt::GridCellText(g, 0, 1), "品名");
  // The cursor on a covered cell goes to the range's first cell.
  rt::GridMoveCursor(g, 1, 2);
  EXPECT_EQ(rt::GridCursorRow(g), 0);
  EXPECT_EQ(rt::GridCursorColumn(g), 1);
  // Split from any cell of the range; the covered cells come back empty.
  EXPECT_TRUE(rt::GridSplit(g, 1, 1));
  // Splitting does not bring 颜色 back: the merge dropped the text rather than hiding it.
  EXPECT_THAT(g.ReadRow(0), ElementsAre("货号", "品名", "", "尺码"));
  // No range is left here, so a second split reports false.
  EXPECT_FALSE(rt::GridSplit(g, 1, 1));
}

TEST(GridCells, MergesFollowRowAndColumnChanges) {
  TestGrid g(5, 5);
  rt::GridMerge(g, 1, 1, 3, 2);
  rt::GridInsertRow(g, 2);  // inside: the range grows
  EXPECT_EQ(rt::GridMergedRange(g, 1, 1), (rt::GridBlock{1, 1, 4, 2}));
  rt::GridInsertColumn(g, 0);  // before: the range moves
  EXPECT_EQ(rt::GridMergedRange(g, 1, 2), (rt::GridBlock{1, 2, 4, 3}));
  // The range stands at rows 1 to 4, columns 2 to 3. Losing column 3 leaves column 2 alone, and
  // losing row 1, the range's first, leaves three rows that move up to 1 to 3.
  rt::GridDeleteColumn(g, 3);  // inside: the range narrows
  rt::GridDeleteRow(g, 1);
  EXPECT_EQ(rt::GridMergedRange(g, 1, 2), (rt::GridBlock{1, 2, 3, 2}));
  rt::GridSetRowCount(g, 2);  // cut at the new last row: one cell is no range
  // Only rows 0 and 1 remain, so one cell of the range is left. A cell in no merge reports itself
  // as its own range of one.
  EXPECT_EQ(rt::GridMergedRange(g, 1, 2), (rt::GridBlock{1, 2, 1, 2}));
}

TEST(GridCells, MergingOverAnotherMergeReplacesIt) {
  TestGrid g(4, 4);
  rt::GridMerge(g, 0, 0, 1, 1);
  rt::GridMerge(g, 1, 1, 2, 3);
  // The two ranges share the cell at row 1, column 1. The earlier one is dissolved whole, not
  // trimmed to its free cells.
  EXPECT_EQ(rt::GridMergedRange(g, 0, 0), (rt::GridBlock{0, 0, 0, 0}));
  EXPECT_EQ(rt::GridMergedRange(g, 2, 3), (rt::GridBlock{1, 1, 2, 3}));
}

TEST(GridCells, ReadOnlyIsPerCellAndEditingIsAGridSwitch) {
  TestGrid g(4, 3);
  EXPECT_TRUE(rt::GridEditable(g));
  EXPECT_TRUE(rt::GridSetReadOnly(g, 2, 0, 3, 2, true));
  // The later call wins where blocks overlap: column 1 of rows 2 and 3 is opened again and the
  // columns beside it stay read-only.
  EXPECT_TRUE(rt::GridSetReadOnly(g, 2, 1, 3, 1, false));
  EXPECT_TRUE(rt::GridCellReadOnly(g, 2, 0));
  EXPECT_FALSE(rt::GridCellReadOnly(g, 3, 1));
  EXPECT_FALSE(rt::GridCellReadOnly(g, 1, 0));
  // Read-only stops the user, not the program.
  EXPECT_TRUE(rt::GridSetCellText(g, 2, 0, "x"));
  EXPECT_TRUE(rt::GridSetEditable(g, false));
  EXPECT_FALSE(rt::GridEditable(g));
}

TEST(GridFormat, BlockFormatsChangeOnlyWhatTheyName) {
  TestGrid g(3, 3);
  // The blocks overlap on purpose. The cell at row 1, column 1 collects name, size, style and
  // colour from four calls, and each must leave the others' settings alone.
  rt::GridSetFontName(g, 0, 0, 2, 2, "黑体");
  rt::GridSetFontSize(g, 1, 1, 2, 2, 14);
  rt::GridSetFontStyle(g, 1, 1, 1, 1, rt::kGridBold | rt::kGridUnderline);
  rt::GridSetTextColour(g, 1, 1, 1, 1, 0x0000FF);
  EXPECT_EQ(rt::GridCellFontName(g, 1, 1), "黑体");
  EXPECT_EQ(rt::GridCellFontSize(g, 1, 1), 14);
  // This cell got a font name but no size, so it shows the default of 9.
  EXPECT_EQ(rt::GridCellFontSize(g, 0, 0), 9);
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 1), rt::kGridBold | rt::kGridUnderline);
  EXPECT_EQ(rt::GridCellFontStyle(g, 2, 2), 0);
  EXPECT_EQ(rt::GridCellTextColour(g, 1, 1), 0x0000FFu);
  // Style 0 takes off bold and underline together; the name and the colour set earlier must stay.
  rt::GridSetFontStyle(g, 1, 1, 1, 1, 0);
  EXPECT_EQ(rt::GridCellFontName(g, 1, 1), "黑体");
  EXPECT_EQ(rt::GridCellTextColour(g, 1, 1), 0x0000FFu);
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 1), 0);
}

TEST(GridFormat, CellColoursFallBackToTheGridsColoursAndStripes) {
  // Five rows and three columns with one fixed row and one fixed column, so the body starts at row
  // 1, column 1.
  TestGrid g(5, 3, 1, 1);
  rt::GridSetColour(g, rt::GridColour::kBackground, 0xEEEEEE);
  rt::GridSetColour(g, rt::GridColour::kHeader, 0xCCCCCC);
  rt::GridSetColour(g, rt::GridColour::kText, 0x333333);
  EXPECT_EQ(rt::GridCellBackColour(g, 0, 2), 0xCCCCCCu);  // fixed row
  EXPECT_EQ(rt::GridCellBackColour(g, 3, 0), 0xCCCCCCu);  // fixed column
  EXPECT_EQ(rt::GridCellBackColour(g, 3, 2), 0xEEEEEEu);
  EXPECT_EQ(rt::GridCellTextColour(g, 3, 2), 0x333333u);
  // Mode 1 stripes by row, counted from the first body row and not from the top of the grid.
  rt::GridSetZebra(g, 1, 0x111111, 0x222222);
  EXPECT_EQ(rt::GridCellBackColour(g, 1, 1), 0x111111u);  // first body row: odd
  EXPECT_EQ(rt::GridCellBackColour(g, 2, 1), 0x222222u);
  rt::GridSetBackColour(g, 2, 1, 2, 1, 0x0000FF);
  // A colour of the cell's own goes before the stripe.
  EXPECT_EQ(rt::GridCellBackColour(g, 2, 1), 0x0000FFu);
  // Mode 2 stripes by column, again counted within the body: column 1 is the first and column 2
  // the second.
  rt::GridSetZebra(g, 2, 0x111111, 0x222222);
  EXPECT_EQ(rt::GridCellBackColour(g, 3, 2), 0x222222u);  // second body column: even
  // The default colour hands the cell back to the grid.
  rt::GridSetBackColour(g, 2, 1, 2, 1, rt::kGridDefaultColour);
  // With stripes by column this cell is in the first body column and gets 0x111111; by row it
  // would have had 0x222222.
  EXPECT_EQ(rt::GridCellBackColour(g, 2, 1), 0x111111u);
  rt::GridSetColour(g, rt::GridColour::kText, rt::kGridDefaultColour);
  // The grid's text colour reads as 0 after the reset, not as the marker value that was passed in.
  EXPECT_EQ(rt::GridColourOf(g, rt::GridColour::kText), 0u);
}

TEST(GridFormat, AlignmentFollowsTheColumnKindUntilSet) {
  TestGrid g(2, 3);
  rt::GridSetColumnKind(g, 1, rt::kGridColumnNumber);
  rt::GridSetColumnKind(g, 2, rt::kGridColumnCheckBox);
  EXPECT_EQ(rt::GridCellAlignment(g, 1, 0), 1);
  EXPECT_EQ(rt::GridCellAlignment(g, 1, 1), 3);
  EXPECT_EQ(rt::GridCellAlignment(g, 1, 2), 2);
  EXPECT_TRUE(rt::GridSetAlignment(g, 0, 0, 1, 2, 2));
  // Once an alignment is set it applies to the number column too, in place of the 3 that its kind
  // gave.
  EXPECT_EQ(rt::GridCellAlignment(g, 1, 1), 2);
  EXPECT_FALSE(rt::GridSetAlignment(g, 0, 0, 1, 2, 4));
  // Row 5 does not exist in a grid of two rows; the answer is -1, which no real alignment uses.
  EXPECT_EQ(rt::GridCellAlignment(g, 5, 0), -1);
}

TEST(GridFormat, DiagonalsAndMarginsAreKeptPerCell) {
  TestGrid g(3, 3);
  EXPECT_TRUE(rt::GridSetDiagonals(g, 1, 1, 3));
  EXPECT_FALSE(rt::GridSetDiagonals(g, 1, 1, 4));
  // The refused value 4 left the earlier setting in place.
  EXPECT_EQ(rt::GridCellDiagonals(g, 1, 1), 3);
  EXPECT_TRUE(rt::GridRemoveDiagonals(g, 1, 1));
  EXPECT_EQ(rt::GridCellDiagonals(g, 1, 1), 0);
  EXPECT_EQ(rt::GridCellMargin(g, 1, 1), 2);
  EXPECT_TRUE(rt::GridSetMargin(g, 1, 0, 2, 2, 6));
  EXPECT_EQ(rt::GridCellMargin(g, 2, 2), 6);
  // Row 0 lies outside the block and keeps the default margin of 2.
  EXPECT_EQ(rt::GridCellMargin(g, 0, 0), 2);
}

TEST(GridFormat, ABorderMaskGivesEachCellOfTheBlockItsEdges) {
  constexpr int L = rt::kGridBorderLeft, T = rt::kGridBorderTop, R = rt::kGridBorderRight,
                B = rt::kGridBorderBottom;
  // The block is rows 1-3, columns 1-3; the cells looked at are its top-left corner, the middle of
  // its top row, its centre and its bottom-right corner.
  struct Case {
    const char* what;
    // Bits 1, 2, 4 and 8 are the block's outer left, top, right and bottom; 16 draws the lines
    // between its columns and 32 those between its rows.
    int mask;
    int corner, top_middle, centre, far_corner;
  };
  // An inner line marks the cells on both its sides. With mask 16 the corner at column 1 gets a
  // right edge, column 2 gets both and the far corner at column 3 gets a left one. With mask 31
  // the outer box is added, so the corner has left, top and right.
  const Case cases[] = {
      {"none", 0, 0, 0, 0, 0},
      {"left edge", 1, L, 0, 0, 0},
      {"top edge", 2, T, T, 0, 0},
      {"right edge", 4, 0, 0, 0, R},
      {"bottom edge", 8, 0, 0, 0, B},
      {"a box", 15, L | T, T, 0, R | B},
      {"lines between columns", 16, R, L | R, L | R, L},
      {"lines between rows", 32, B, B, T | B, T},
      {"a box with column lines", 31, L | T | R, L | T | R, L | R, L | R | B},
      {"a box with row lines", 47, L | T | B, T | B, T | B, T | R | B},
      {"sides and inner lines", 53, L | R | B, L | R | B, L | R | T | B, L | R | T},
      {"every line", 63, L | T | R | B, L | T | R | B, L | T | R | B, L | T | R | B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGrid g(5, 5);
    rt::GridSetBorders(g, 0, 0, 4, 4, rt::kGridBorderAll);  // what the block had is replaced
    ASSERT_TRUE(rt::GridSetBorders(g, 1, 1, 3, 3, c.mask));
    EXPECT_EQ(rt::GridCellBorders(g, 1, 1), c.corner);
    EXPECT_EQ(rt::GridCellBorders(g, 1, 2), c.top_middle);
    EXPECT_EQ(rt::GridCellBorders(g, 2, 2), c.centre);
    EXPECT_EQ(rt::GridCellBorders(g, 3, 3), c.far_corner);
    // This cell touches the block from above and still has its bottom edge: edges belong to each
    // cell, so changing a block does not reach into its neighbours.
    EXPECT_EQ(rt::GridCellBorders(g, 0, 1), L | T | R | B);  // outside the block: untouched
  }
  TestGrid g(5, 5);
  // 63 is all six bits together, so 64 is the first value too large.
  EXPECT_FALSE(rt::GridSetBorders(g, 1, 1, 3, 3, 64));
  EXPECT_FALSE(rt::GridSetBorders(g, 1, 1, 3, 3, -1));
  EXPECT_FALSE(rt::GridSetBorders(g, 3, 3, 1, 1, 15));
  // A block running past the grid is cut at its edge, which becomes the block's edge.
  EXPECT_TRUE(rt::GridSetBorders(g, 3, 3, 9, 9, 15));
  // The block is cut to rows and columns 3 to 4, so the last cell of the grid gets the right and
  // bottom edges that were asked for at row and column 9.
  EXPECT_EQ(rt::GridCellBorders(g, 4, 4), R | B);
  // A cell outside the grid reads as having no borders.
  EXPECT_EQ(rt::GridCellBorders(g, 9, 9), 0);
}

}  // namespace
