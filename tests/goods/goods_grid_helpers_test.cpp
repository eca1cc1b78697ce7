/*
 * Checks the helpers that clear, fill, colour, size and read back the grids of the goods windows.
 * Each test gets a fresh grid whose cells hold their own row and column digits, changes what it
 * needs, calls a helper and reads cells, colours or widths back. In these layouts the first two
 * rows hold headings and the body starts at row 2, so expected rows are written as 2 plus an
 * offset. Only the column width test touches a file, an ini file in a temporary folder.
 */
#include "goods/goods_grid_helpers.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/ini/ini.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin;

// Every cell starts as its row digit followed by its column digit, so "13" is row 1, column 3, and
// a cell that was moved or wrongly cleared shows at once. The digits stay unambiguous only while
// both indexes are below 10.
class GoodsGridHelpersTest : public ::testing::Test {
 protected:
  GoodsGridHelpersTest() {
    rt::GridSetRowCount(grid, 5);
    rt::GridSetColumnCount(grid, 4);
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 4; ++column)
        rt::GridSetCellText(grid, row, column, std::to_string(row) + std::to_string(column));
  }
  // The fixture owns the grid handle, so each test's grid ends with it and no text or colour
  // carries over.
  ~GoodsGridHelpersTest() override { rt::DestroyGrid(grid); }

  rt::GridHandle grid = rt::CreateGrid();
};

// The four cells lie on both sides of the border: (1, 3) is kept by its row, (4, 1) by its column,
// and (2, 2) is the first one cleared.
TEST_F(GoodsGridHelpersTest, ClearingKeepsTheFirstTwoRowsAndColumns) {
  ClearGridBody(grid);
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "13");
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "41");
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "");
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "");
}

TEST_F(GoodsGridHelpersTest, DefaultArticleCodesFillOnlyEmptyCells) {
  // Two heading rows, then one row for each cell of a 2 by 2 item.
  rt::GridSetRowCount(grid, 2 + 4);
  for (int row = 2; row < 6; ++row) rt::GridSetCellText(grid, row, 3, "");
  rt::GridSetCellText(grid, 3, 3, "  ");
  rt::GridSetCellText(grid, 4, 3, "K9");
  // A code is the item's code, then the cell's row and column counted from 1. Grid row 5 is the
  // fourth cell, (2, 2), hence G0122.
  FillDefaultCellCodes(grid, 3, "G01", false, "2", "2");
  EXPECT_EQ(rt::GridCellText(grid, 2, 3), "G0111");
  EXPECT_EQ(rt::GridCellText(grid, 3, 3), "G0112");  // spaces count as empty
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "K9");
  EXPECT_EQ(rt::GridCellText(grid, 5, 3), "G0122");

  for (int row = 2; row < 6; ++row) rt::GridSetCellText(grid, row, 3, "");
  rt::GridSetCellText(grid, 3, 3, "  ");
  FillDefaultCellCodes(grid, 3, "G01", true, "2", "2");
  EXPECT_EQ(rt::GridCellText(grid, 2, 3), "G0111");
  EXPECT_EQ(rt::GridCellText(grid, 3, 3), "  ");  // swapped axes: only an empty text is empty
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "G0121") << "the rows keep their cell order";
  EXPECT_EQ(rt::GridCellText(grid, 5, 3), "G0122");

  // Codes given with the axes one way and then the other never repeat in one item.
  for (int row = 2; row < 6; ++row) rt::GridSetCellText(grid, row, 3, "");
  FillDefaultCellCodes(grid, 3, "G01", false, "2", "2");
  // Only the third cell, (2, 1), is open for the second fill. Had the swapped axes named it G0112,
  // it would repeat the code of row 3 and the set would hold three codes.
  rt::GridSetCellText(grid, 4, 3, "");
  FillDefaultCellCodes(grid, 3, "G01", true, "2", "2");
  std::set<std::string> codes;
  for (int row = 2; row < 6; ++row) codes.insert(rt::GridCellText(grid, row, 3));
  EXPECT_EQ(codes.size(), 4u);

  rt::GridSetCellText(grid, 2, 3, "");
  // A count of 0 leaves no cells to fill, so the emptied row stays empty.
  FillDefaultCellCodes(grid, 3, "G01", false, "0", "2");
  EXPECT_EQ(rt::GridCellText(grid, 2, 3), "");
}

// Joined without separators, default codes repeat (the cells (1, 11) and (11, 1) of one item, a
// code another item has): the cell whose code another cell has stays empty, and the code is named.
TEST_F(GoodsGridHelpersTest, ADefaultCodeAnotherCellHasIsNotGiven) {
  rt::GridSetRowCount(grid, 2 + 11 * 11);
  for (int row = 2; row < 2 + 121; ++row) rt::GridSetCellText(grid, row, 3, "");
  // Gives the grid row of a cell, both parts counted from 1: (1, 11) is row 12 and (11, 1) is row
  // 112, yet both would be coded G111.
  const auto row_of = [](int i, int j) { return 2 + (i - 1) * 11 + (j - 1); };
  // Typed into another cell, with spaces a scan leaves out.
  rt::GridSetCellText(grid, row_of(5, 5), 3, " G23 ");
  // The callback stands for codes held by other items, here only G1010.
  const std::vector<std::string> refused = FillDefaultCellCodes(
      grid, 3, "G", false, "11", "11", [](std::string_view code) { return code == "G1010"; });
  // The refusals come in row order: G23 at row 15, G1010 at row 110, G111 at row 112. The earlier
  // cell (1, 11) keeps G111.
  EXPECT_EQ(refused, (std::vector<std::string>{"G23", "G1010", "G111"}));
  EXPECT_EQ(rt::GridCellText(grid, row_of(1, 11), 3), "G111");
  EXPECT_EQ(rt::GridCellText(grid, row_of(11, 1), 3), "");
  EXPECT_EQ(rt::GridCellText(grid, row_of(2, 3), 3), "");
  EXPECT_EQ(rt::GridCellText(grid, row_of(10, 10), 3), "");
  EXPECT_EQ(rt::GridCellText(grid, row_of(11, 11), 3), "G1111");
  std::set<std::string> codes;
  int given = 0;
  for (int row = 2; row < 2 + 121; ++row) {
    const std::string code = rt::GridCellText(grid, row, 3);
    if (code.empty()) continue;
    ++given;
    codes.insert(code);
  }
  // The typed " G23 " counts among the 118 filled cells; the three refused ones are left out.
  EXPECT_EQ(given, 121 - 3);
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(given));

  EXPECT_EQ(RefusedCellCodesText(refused), "货号G23、G1010、G111已有其他单元使用，没有生成");
  EXPECT_EQ(RefusedCellCodesText({}), "");
  // Above ten codes the message names the first ten and then gives the full count.
  const std::vector<std::string> many(12, "G");
  EXPECT_EQ(RefusedCellCodesText(many), "货号G、G、G、G、G、G、G、G、G、G等12个已有其他单元使用，没有生成");
}

// The limits themselves are within range: 5 with a lower limit of 5 keeps colour 0, while 4 and 11
// fall outside. Blank texts leave the row unmarked.
TEST_F(GoodsGridHelpersTest, StockRowsAreColouredByTheirLimits) {
  const struct {
    const char* value;
    const char* upper;
    const char* lower;
    std::uint32_t colour;
  } cases[] = {
      {"5", "10", "5", 0},
      {"4", "10", "5", kBelowLimitColour},
      {"11", "10", "5", kAboveLimitColour},
      {"1", "0", "0", kAboveLimitColour},  // an upper limit of 0 marks every positive value
      {"", "", "", 0},
  };
  rt::GridSetRowCount(grid, 2 + 5);
  int row = 2;
  for (const auto& c : cases) {
    rt::GridSetCellText(grid, row, 1, c.upper);
    rt::GridSetCellText(grid, row, 2, c.lower);
    rt::GridSetCellText(grid, row, 3, c.value);
    ++row;
  }
  MarkStockLimitRows(1, 2, 3, grid);
  row = 2;
  for (const auto& c : cases) {
    // Column 0 takes no part in the comparison, so its colour shows that the row is marked beyond
    // the value's own cell.
    EXPECT_EQ(rt::GridCellTextColour(grid, row, 0), c.colour) << c.value;
    EXPECT_EQ(rt::GridCellTextColour(grid, row, 3), c.colour) << c.value;
    ++row;
  }
}

TEST_F(GoodsGridHelpersTest, StoredColumnWidthsAreFittedAndApplied) {
  testing_support::TempFolder folder;
  const std::string ini = folder.File("zovo.ini");
  ASSERT_TRUE(rt::WriteIniItem(ini, "仓库", "设置列宽", "98,180,0,40,70"));
  // Both lists are fitted to the grid's four columns: the fifth stored width, 70, is dropped and
  // the two defaults are padded with empty texts.
  const ColumnWidthLists lists = ColumnWidthLoad(ini, "仓库", "设置列宽", "60,60", grid);
  EXPECT_EQ(lists.stored, (std::vector<std::string>{"98", "180", "0", "40"}));
  EXPECT_EQ(lists.defaults, (std::vector<std::string>{"60", "60", "", ""}));
  EXPECT_EQ(ApplyColumnWidths(grid, lists.stored, lists.defaults, false), 4);
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 180);
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 0);  // hidden
  // The last argument picks the defaults over the stored widths. Column 3 has an empty default,
  // which gives width 0.
  EXPECT_EQ(ApplyColumnWidths(grid, lists.stored, lists.defaults, true), 4);
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 60);
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 0);
  // A width edited into the file out of any column's range is read within it.
  EXPECT_EQ(ApplyColumnWidths(grid, {"98", "1e12", "-5", "40"}, {}, false), 4);
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), kMaxColumnWidth);
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 0);
  // A missing key reads the default text.
  EXPECT_EQ(ColumnWidthLoad(ini, "其他", "设置列宽", "60,60", grid).stored,
            (std::vector<std::string>{"60", "60", "", ""}));
}

// Fixed rows and columns are switched off first, so the colours are read from ordinary cells. With
// two heading rows, (1, 3) is the last row coloured across, and (4, 0) is coloured for its column
// alone.
TEST_F(GoodsGridHelpersTest, HeaderRowsAndTheFirstColumnStandOut) {
  rt::GridSetFixedRows(grid, 0);
  rt::GridSetFixedColumns(grid, 0);
  FormatGridHeader(grid, 2);
  const std::uint32_t header = rt::GridColourOf(grid, rt::GridColour::kHeader);
  EXPECT_EQ(rt::GridCellBackColour(grid, 1, 3), header);
  EXPECT_EQ(rt::GridCellBackColour(grid, 4, 0), header);
  EXPECT_NE(rt::GridCellBackColour(grid, 2, 1), header);
  EXPECT_EQ(rt::GridCellAlignment(grid, 0, 2), 2);
}

TEST_F(GoodsGridHelpersTest, StockViewsDropTheirRemovableTotals) {
  rt::GridSetColumnCount(grid, 11);
  rt::GridSetCellText(grid, 2, 7, "1");
  rt::GridSetCellText(grid, 3, 7, "2");
  // Each sum adds rows 2 to 3 of its column and shows the total in row 4.
  ASSERT_TRUE(rt::GridSetColumnSum(grid, 7, 2, 3, 4));
  ASSERT_TRUE(rt::GridSetColumnSum(grid, 10, 2, 3, 4));
  ASSERT_TRUE(rt::GridSetColumnSum(grid, 3, 2, 3, 4));
  AdjustStockGridColumns(grid);
  // A sum still in place would follow these edits: column 7 would show 5 + 2 = 7, and column 3
  // does show 5 + 33 = 38.
  rt::GridSetCellText(grid, 2, 7, "5");
  rt::GridSetCellText(grid, 2, 3, "5");
  EXPECT_NE(rt::GridCellText(grid, 4, 7), "7");   // no longer a total
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "38");  // 5 + 33, still totalled
}

// Column 0 is left out in both forms. The last argument also leaves out row 1, the second heading
// row, so the text starts at "21".
TEST_F(GoodsGridHelpersTest, TheBodyReadsAsAMatrixText) {
  EXPECT_EQ(GridToMatrixText(grid, "&", "!", false), "11!12!13&21!22!23&31!32!33&41!42!43");
  EXPECT_EQ(GridToMatrixText(grid, "&", "!", true), "21!22!23&31!32!33&41!42!43");
  // An empty cell is written as one space, so its place between the separators is not lost.
  rt::GridSetCellText(grid, 4, 3, "");
  EXPECT_EQ(GridToMatrixText(grid, "&", "!", true), "21!22!23&31!32!33&41!42! ");
}

}  // namespace
