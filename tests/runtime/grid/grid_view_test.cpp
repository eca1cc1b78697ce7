// What the grid control draws, where, and in which colours; the control's handle and copies.
#include <gtest/gtest.h>

#include <set>

#include "grid_form_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/grid/grid_print.h"

namespace {

using namespace rt;
using grid_testing::GridFormTest;

// The set sorts and drops duplicates, so its first element is the topmost row drawn and its size
// is the number of different rows, however many cells each has.
std::set<int> DrawnRows(const std::vector<test::DrawnGridCell>& cells) {
  std::set<int> rows;
  for (const auto& cell : cells) rows.insert(cell.row);
  return rows;
}

// ARGB keeps red in bits 16 to 23 and blue in the low byte. The colours given to the grid run the
// other way, with 0x0000FF as red, so pixels are tested by channel and not compared with them.
int Red(ARGB c) { return (c >> 16) & 0xFF; }
int Blue(ARGB c) { return c & 0xFF; }
// The sum runs from 0 for black to 765 for white, which is the scale of the brightness limits in
// the pixel tests.
int Brightness(ARGB c) { return Red(c) + ((c >> 8) & 0xFF) + Blue(c); }

TEST_F(GridFormTest, ALargeGridDrawsOnlyTheRowsInViewUnderItsFixedRow) {
  Shape(50'000, 38);
  GridSetCellText(g, 0, 0, "货号");
  GridSetCellText(g, 49'990, 0, "末行");
  ASSERT_TRUE(test::ScrollGridTo(g, 49'980));
  EXPECT_EQ(test::GridFirstShownRow(g), 49'980);
  const auto cells = test::DrawnGridCells(g);
  const std::set<int> rows = DrawnRows(cells);
  EXPECT_EQ(*rows.begin(), 0);
  // The fixed row 0 stays on top, and the next row drawn is already 49,980. Nothing between them
  // is drawn, which keeps the cost independent of the row count.
  EXPECT_EQ(*std::next(rows.begin()), 49'980);
  EXPECT_LE(rows.size(), 16u);
  // At 64 pixels a column, 440 pixels hold 6.875 columns, so a seventh can be partly in view.
  EXPECT_LE(cells.size(), 16u * 7);  // the columns that fit 440 pixels
  EXPECT_EQ(test::DrawnGridCellAt(g, 0, 0).text, "货号");
  EXPECT_EQ(test::DrawnGridCellAt(g, 49'990, 0).text, "末行");
  // The wheel scrolls three rows a notch, and no further than the last rows.
  test::TurnWheel(g, 1);
  EXPECT_EQ(test::GridFirstShownRow(g), 49'977);
  // Twenty notches down ask for 60 more rows, from 49,977 to 50,037, which is beyond the end. The
  // view has to stop where row 49,999 is still drawn.
  test::TurnWheel(g, -20);
  EXPECT_LT(test::GridFirstShownRow(g), 50'000);
  EXPECT_EQ(DrawnRows(test::DrawnGridCells(g)).count(49'999), 1u);
}

TEST_F(GridFormTest, MergedHeaderRowsDrawOnceOverTheirRange) {
  Shape(6, 5, 2);
  GridMerge(g, 0, 0, 1, 0);
  GridMerge(g, 0, 1, 0, 3);
  GridSetCellText(g, 0, 1, "管理范围");
  const auto cells = test::DrawnGridCells(g);
  int spans = 0;
  for (const auto& cell : cells) {
    // Cells covered by a merge must be missing from the list altogether; drawn even as blanks,
    // they could paint over the merged text.
    EXPECT_FALSE(cell.row == 0 && (cell.column == 2 || cell.column == 3));
    EXPECT_FALSE(cell.row == 1 && cell.column == 0);
    if (cell.row == 0 && cell.column == 1) {
      ++spans;
      EXPECT_EQ(cell.text, "管理范围");
      // The merged cell's place covers columns 1 to 3 at the default width, 192 pixels. The one
      // below covers two default rows, 40 pixels.
      EXPECT_EQ(cell.place.right - cell.place.left, 3 * 64);
    }
    if (cell.row == 0 && cell.column == 0) {
      EXPECT_EQ(cell.place.bottom - cell.place.top, 2 * 20);
    }
  }
  // The checks in the loop run only if the merged cell turns up. This count fails the test when it
  // is not drawn, or is drawn twice.
  EXPECT_EQ(spans, 1);
}

TEST_F(GridFormTest, HiddenRowsAndColumnsAreNeitherDrawnNorGiveRoom) {
  Shape(8, 5);
  GridSetColumnWidth(g, 2, 0);
  GridSetRowHeight(g, 3, 0);
  const auto cells = test::DrawnGridCells(g);
  for (const auto& cell : cells) EXPECT_TRUE(cell.row != 3 && cell.column != 2);
  // The neighbours on both sides of the hidden column share an edge, so no gap of even a pixel is
  // left for it. The next check does the same for the hidden row.
  EXPECT_EQ(test::DrawnGridCellAt(g, 1, 3).place.left, test::DrawnGridCellAt(g, 1, 1).place.right);
  EXPECT_EQ(test::DrawnGridCellAt(g, 4, 0).place.top, test::DrawnGridCellAt(g, 2, 0).place.bottom);
}

// The cases fix an order of precedence: a cell's own colour beats the lit cursor row, and the lit
// row beats the stripe. Each role gets a colour of its own so that a mix-up shows.
TEST_F(GridFormTest, CellsTakeTheirColoursByRole) {
  Shape(8, 4);
  GridSetZebra(g, 1, 0x00FFFF, 0xFF00FF);
  GridSetColour(g, GridColour::kHighlight, 0x00FF00);
  GridSetColour(g, GridColour::kHeader, 0x808080);
  GridSetColour(g, GridColour::kSelectionText, 0x0000FF);
  GridSetBackColour(g, 2, 2, 2, 2, 0x123456);
  GridSetTextColour(g, 4, 1, 4, 1, 0x654321);
  // This makes row 2 the lit row. As an even row it would otherwise show 0xFF00FF, the second
  // stripe.
  GridMoveCursor(g, 2, 0);
  struct Case {
    int row, column;
    std::uint32_t back, fore;
  };
  const Case cases[] = {
      {0, 1, 0x808080, 0x000000},  // header
      {1, 1, 0x00FFFF, 0x000000},  // odd stripe
      {4, 1, 0xFF00FF, 0x654321},  // even stripe, own text colour
      {2, 1, 0x00FF00, 0x000000},  // the cursor's row is lit
      {2, 2, 0x123456, 0x000000},  // an own colour stays lit or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    const test::DrawnGridCell cell = test::DrawnGridCellAt(g, c.row, c.column);
    EXPECT_EQ(cell.back, c.back);
    EXPECT_EQ(cell.fore, c.fore);
  }
  // Selecting the block also moves the cursor to 5, 1, so row 5 is now the lit one. Row 6 is
  // examined because its background can differ from the stripe only through the selection tint.
  GridSelectBlock(g, 5, 1, 6, 2);
  const test::DrawnGridCell selected = test::DrawnGridCellAt(g, 6, 2);
  EXPECT_NE(selected.back, 0xFF00FFu);  // tinted
  EXPECT_EQ(selected.fore, 0x0000FFu);
  // Column 3 is just outside the block, so it keeps the plain stripe in the same row.
  EXPECT_EQ(test::DrawnGridCellAt(g, 6, 3).back, 0xFF00FFu);
}

TEST_F(GridFormTest, PixelsShowLinesTickBoxesDiagonalsAndPictures) {
  Shape(5, 4);
  GridSetLineStyle(g, 1);  // horizontal lines only
  GridSetColour(g, GridColour::kLines, 0x0000FF);
  GridSetColumnKind(g, 1, kGridColumnCheckBox);
  GridSetCellLogical(g, 1, 1, true);
  GridSetDiagonals(g, 2, 2, 1);
  // Opaque orange, with red 255, green 128 and blue 0. The missing blue is what tells it apart
  // from a white background, where red is high too.
  std::vector<std::uint32_t> orange(16 * 16, 0xFFFF8000u);
  GridSetCellPicture(g, 3, 3, test::BmpFileBytes(16, 16, orange));
  const RECT tick = test::DrawnGridCellAt(g, 1, 1).place;
  const RECT diagonal = test::DrawnGridCellAt(g, 2, 2).place;
  const RECT picture = test::DrawnGridCellAt(g, 3, 3).place;
  const RECT plain = test::DrawnGridCellAt(g, 2, 0).place;
  EXPECT_TRUE(test::DrawnGridCellAt(g, 3, 3).picture);
  // A red line under every cell, none at its right.
  EXPECT_GT(Red(test::WindowPixel(g, plain.left + 10, plain.bottom - 1)), 200);
  // White would pass the test on red as well; only low blue proves that the line is there. The
  // line takes the last pixel row inside the cell, hence bottom - 1.
  EXPECT_LT(Blue(test::WindowPixel(g, plain.left + 10, plain.bottom - 1)), 60);
  EXPECT_GT(Brightness(test::WindowPixel(g, plain.right - 1, plain.top + 10)), 600);
  // The tick's ink in the middle of its box; the diagonal through the middle of its cell.
  const int tx = (tick.left + tick.right) / 2;
  const int ty = (tick.top + tick.bottom) / 2;
  int dark = 0;
  // Seven pixels across the centre are tried and one dark one is enough, so the test does not
  // depend on the exact shape of the tick.
  for (int dx = -3; dx <= 3; ++dx) dark += Brightness(test::WindowPixel(g, tx + dx, ty)) < 200;
  EXPECT_GT(dark, 0);
  const int dy = (diagonal.bottom - diagonal.top) / 2;
  // The column where a line from the top left to the bottom right corner crosses the middle row.
  // For a cell of 64 by 20, dy is 10 and dx is 63 * 10 / 19 = 33.
  const int dx = (diagonal.right - diagonal.left - 1) * dy / (diagonal.bottom - diagonal.top - 1);
  int on_line = 0;
  // One pixel to either side is allowed for rounding in the drawing.
  for (int k = -1; k <= 1; ++k)
    on_line += Brightness(test::WindowPixel(g, diagonal.left + dx + k, diagonal.top + dy)) < 100;
  EXPECT_GT(on_line, 0);
  const ARGB middle =
      test::WindowPixel(g, (picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2);
  EXPECT_GT(Red(middle), 200);
  EXPECT_LT(Blue(middle), 60);
}

TEST_F(GridFormTest, BordersDrawInBlackOverTheGridLinesAndNeverInsideAMergedRange) {
  Shape(7, 5);
  // Without a cursor there is no lit row and no selection, so the brightness of the pixels comes
  // from lines and background alone.
  GridMoveCursor(g, -1, -1);
  GridSetBorders(g, 1, 1, 2, 2, kGridBorderAll);
  // Only the left side of 3, 4 is set. It has to show on the right side of 3, 3, since the two
  // cells share that edge.
  GridSetBorders(g, 3, 4, 3, 4, kGridBorderLeft);
  GridMerge(g, 5, 1, 5, 3);
  GridSetBorders(g, 5, 1, 5, 3, kGridBorderAll);
  // A line is looked at halfway along the right or the bottom side of a drawn cell.
  struct Case {
    const char* what;
    int row, column;
    bool right;
    bool border;
  };
  // A shared edge is drawn in the last pixels of the cell to its left or above it. That is why the
  // block's left border is looked for at 1, 0 and its top border in the fixed row.
  const Case cases[] = {
      {"between the block's columns", 1, 1, true, true},
      {"between the block's rows", 1, 2, false, true},
      {"the block's far corner", 2, 2, true, true},
      {"the block's left edge, beside its neighbour", 1, 0, true, true},
      {"the block's top edge, under the fixed row", 0, 1, false, true},
      {"a neighbour's left edge", 3, 3, true, true},
      {"a plain grid line", 3, 2, true, false},
      {"under the block's neighbour", 2, 3, false, false},
      {"the merged range's bottom", 5, 1, false, true},
      {"the merged range's right", 5, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT place = test::DrawnGridCellAt(g, c.row, c.column).place;
    // The middle of a side is sampled, away from the corners where lines of other cells cross.
    const ARGB pixel = c.right ? test::WindowPixel(g, place.right - 1, (place.top + place.bottom) / 2)
                               : test::WindowPixel(g, (place.left + place.right) / 2, place.bottom - 1);
    if (c.border)
      EXPECT_LT(Brightness(pixel), 60);
    else
      EXPECT_GT(Brightness(pixel), 400);  // the grey grid line
  }
  // Inside the merged range, where its first column ends, neither a border nor a grid line.
  const RECT merged = test::DrawnGridCellAt(g, 5, 1).place;
  // The merged cell has no inner edge to ask for, so the cell above supplies the x where column 1
  // ends. A sum over 700 there is nearly white, which rules out black and grey alike.
  const RECT above = test::DrawnGridCellAt(g, 4, 1).place;
  EXPECT_GT(Brightness(test::WindowPixel(g, above.right - 1, (merged.top + merged.bottom) / 2)), 700);
}

TEST_F(GridFormTest, ACellsOwnPictureModeAndTheDisplayScaleShapeTheDrawing) {
  Shape(3, 3);
  // A cell of 120 by 60 is far larger than the 8 by 8 picture, so a stretched picture and an
  // unstretched one give different pixels in the middle.
  GridSetColumnWidth(g, 1, 120);
  GridSetRowHeight(g, 1, 60);
  std::vector<std::uint32_t> orange(8 * 8, 0xFFFF8000u);
  GridSetCellPicture(g, 1, 1, test::BmpFileBytes(8, 8, orange));
  GridSetColumnPictureMode(g, 1, 1);
  // Set over column mode 1, the cell's own mode wins for this cell, while 2, 1 below it still
  // follows the column.
  ASSERT_TRUE(GridSetCellPictureMode(g, 1, 1, 1, 1, 3));
  EXPECT_EQ(GridCellPictureMode(g, 1, 1), 3);
  EXPECT_EQ(GridCellPictureMode(g, 2, 1), 1);  // the column's
  // Mode 2 is refused and the cell keeps mode 3, which the pixel checks that follow rely on.
  EXPECT_FALSE(GridSetCellPictureMode(g, 1, 1, 1, 1, 2));
  RECT cell = test::DrawnGridCellAt(g, 1, 1).place;
  // At the top left the picture leaves the middle of the cell blank; stretched it fills it.
  EXPECT_GT(Blue(test::WindowPixel(g, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)), 200);
  // Four pixels in from the corner is inside the 8 by 8 picture when it sits unstretched at the
  // top left.
  EXPECT_GT(Red(test::WindowPixel(g, cell.left + 4, cell.top + 4)), 200);
  EXPECT_LT(Blue(test::WindowPixel(g, cell.left + 4, cell.top + 4)), 60);
  // The mode changes only what is painted inside the cell, so the place read earlier still serves
  // for the next pixel.
  ASSERT_TRUE(GridSetCellPictureMode(g, 1, 1, 1, 1, 1));
  EXPECT_LT(Blue(test::WindowPixel(g, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)), 60);

  // The scale is kept as set; 0 lays the grid out at the smallest scale instead of dividing.
  const int width = cell.right - cell.left;
  ASSERT_TRUE(GridSetDisplayScale(g, 50));
  cell = test::DrawnGridCellAt(g, 1, 1).place;
  // Half of 120 is 60; one pixel either way is allowed for rounding.
  EXPECT_NEAR(cell.right - cell.left, width / 2, 1);
  ASSERT_TRUE(GridSetDisplayScale(g, 0));
  // The stored value stays 0 although the layout uses 10 percent, which makes the 120 pixel column
  // 12 wide.
  EXPECT_EQ(GridDisplayScale(g), 0);
  cell = test::DrawnGridCellAt(g, 1, 1).place;
  EXPECT_NEAR(cell.right - cell.left, width * 10 / 100, 1);
  EXPECT_FALSE(GridSetDisplayScale(g, -1));
}

TEST_F(GridFormTest, ProgramChangesShowAtTheNextTurnAndAMovedCursorComesIntoView) {
  Shape(1'000, 3);
  Log({0, 5});
  GridSetCellText(g, 1, 0, "新");
  EXPECT_EQ(test::DrawnGridCellAt(g, 1, 0).text, "新");
  GridMoveCursor(g, 600, 1);
  test::ProcessPendingEvents();
  // Row 600 has to be in view without being the top one, so the first row shown may be up to 19
  // rows above it.
  const int first = test::GridFirstShownRow(g);
  EXPECT_LE(first, 600);
  EXPECT_GT(first, 580);
  EXPECT_EQ(test::DrawnGridCellAt(g, 600, 1).row, 600);
  // The view stood near row 600, which no longer exists. It falls back to row 1, the first one
  // under the fixed row.
  GridSetRowCount(g, 10);  // the rows in view went: the view follows
  EXPECT_EQ(test::GridFirstShownRow(g), 1);
  EXPECT_TRUE(events.empty());  // program moves raise nothing
}

// The control's Handle and its Grid both reach the same grid as g, so grid functions take either.
TEST_F(GridFormTest, TheWindowHandleIsTheGridsHandleUntilTheWindowGoes) {
  Shape(3, 3);
  EXPECT_TRUE(GridSetCellText(grid.Handle(), 1, 1, "x"));
  EXPECT_EQ(GridCellText(grid.Grid(), 1, 1), "x");
  // The window owns the grid. Destroying it by handle is refused, as the control would be left
  // showing a grid that no longer exists.
  EXPECT_FALSE(DestroyGrid(grid.Handle()));  // the grid goes with the window only
  EXPECT_TRUE(GridExists(g));
  // Once the window is destroyed, the old handle behaves like an unknown one and the control
  // itself reports 0.
  grid.Destroy();
  EXPECT_FALSE(GridExists(g));
  EXPECT_EQ(GridRowCount(g), 0);
  EXPECT_FALSE(GridSetCellText(g, 1, 1, "y"));
  EXPECT_EQ(grid.Grid(), 0u);
}

TEST_F(GridFormTest, AHiddenCopyTakesTheWholeGridAndSharesTheHandlers) {
  Shape(4, 4, 1, 1);
  GridMerge(g, 0, 1, 0, 2);
  GridSetCellText(g, 0, 1, "合计");
  GridSetColumnKind(g, 3, kGridColumnNumber);
  // Column 3 sums rows 1 to 2 into row 3, so the total in the original is 2 when the copy is made.
  GridSetColumnSum(g, 3, 1, 2, 3);
  GridSetCellText(g, 1, 3, "2");
  GridSetPrintTitle(g, "库存表", "黑体", 18);
  grid.SetVisible(false);
  int moved = 0;
  // The handler is attached to the original only, and before the copy is made; the click at the
  // end shows that the copy runs it too.
  grid.On(GridEvent(kGridCursorMoved), [&] { ++moved; });
  GridControl work;
  ASSERT_TRUE(work.CreateCopyOf(grid));
  const GridHandle w = work.Handle();
  EXPECT_FALSE(work.Visible());
  EXPECT_EQ(GridCellText(w, 0, 1), "合计");
  EXPECT_EQ(GridMergedRange(w, 0, 2), (GridBlock{0, 1, 0, 2}));
  EXPECT_EQ(GridColumnKind(w, 3), kGridColumnNumber);
  EXPECT_EQ(GridPrintTitle(w), "库存表");
  // The copy holds 2 in row 1 and now 5 in row 2, so its total becomes 7. The original still shows
  // 2, which proves that the cells and sums are not shared.
  GridSetCellText(w, 2, 3, "5");
  EXPECT_EQ(GridCellText(w, 3, 3), "7");  // the copy's own sum
  EXPECT_EQ(GridCellText(g, 3, 3), "2");
  // The copy was created hidden, so it is shown and the pending events are handled before the
  // click.
  work.SetVisible(true);
  test::ProcessPendingEvents();
  ASSERT_TRUE(test::ClickGridCell(w, 2, 1));
  EXPECT_EQ(moved, 1);
}

}  // namespace
