// Matrix cells, per-cell values, base costs and the lines' total of line entry.
#include "documents/line_entry/line_cells.h"

#include <gtest/gtest.h>

#include "documents/doc_texts.h"

namespace {

// Rows are parted by & and cells by !, and both indices count from 1, so (2, 1) of a!b&c!d is c.
// An index of 0 or past the end gives an empty cell, as does an empty text.
TEST(LineCells, MatrixCellsAndPerCellValues) {
  struct Case {
    const char* text;
    int x, y;
    const char* cell;
  };
  const Case cases[] = {{"a!b&c!d", 2, 1, "c"}, {"a!b&c!d", 2, 3, ""}, {"a!b&c!d", 3, 1, ""},
                        {"a!b&c!d", 0, 1, ""},  {"", 1, 1, ""},        {"a!b&c!d", 1, 2, "b"}};
  for (const Case& c : cases) EXPECT_EQ(tarvin::MatrixCell(c.text, c.x, c.y), c.cell) << c.text << c.x << c.y;
  EXPECT_EQ(tarvin::MatrixValue("0", "a!b&c!d", 1, 2), "a!b&c!d");
  EXPECT_EQ(tarvin::MatrixValue("1", "a!b&c!d", 1, 2), "b");
  EXPECT_EQ(tarvin::MatrixValue("", "a!b&c!d", 2, 2), "d") << "any flag but 0 takes the cell";
}

// The cost is amount / quantity to the cent, 10 / 3 = 3.33. A quantity of 0 or none gives a cost
// of 0, so nothing is divided by zero.
TEST(LineCells, BaseCostIsTheStocksAverageCostByMatrixKind) {
  struct Case {
    const char* kind;
    // "1" reads the amount text cell by cell; "0" takes it as one figure.
    const char* amounts;
    const char* quantity;
    const char* amount;
    const char* cost;
  };
  const Case cases[] = {
      {"0", "0", "3", "10", "3.33"},
      {"0", "0", "0", "10", "0"},
      {"2", "1", "1!2&3!4", "10!20&30!40", "10"},  // cell (2, 2): 40 / 4
      {"2", "0", "1!2&3!5", "20", "4"},            // the quantity after the last "!"
      {"1", "0", "", "20", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tarvin::BaseCostText(c.kind, c.amounts, c.quantity, c.amount, 2, 2), c.cost) << c.quantity;
}

TEST(LineCells, TheTotalSumsTheAmountsBelowTheTitleRow) {
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::LayOutLineGrid(grid);
  EXPECT_EQ(tarvin::LinesAmountTotal(grid), 0);
  // The figure in row 0 must not count, and an empty amount adds nothing: 12.5 + 7.25 = 19.75.
  rt::GridSetCellText(grid, 0, tarvin::line_col::kAmount, "99");
  for (const char* amount : {"12.5", "", "7.25"})
    rt::GridSetCellText(grid, rt::GridAppendRow(grid), tarvin::line_col::kAmount, amount);
  EXPECT_DOUBLE_EQ(tarvin::LinesAmountTotal(grid), 19.75);
  rt::DestroyGrid(grid);
}

}  // namespace
