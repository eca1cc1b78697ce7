// Live formulas: column sums, row-wise column formulas, one-off sums and what structure changes
// do to them.
#include "runtime/grid/grid_formulas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"

namespace {

using grid_testing::TestGrid;
using ::testing::ElementsAre;

TEST(GridFormulas, ColumnSumShowsAtOnceAndFollowsEveryWrite) {
  TestGrid g(5, 2);  // header, three data rows, totals row
  g.Row(1, {"", "1.5"});
  g.Row(2, {"", "2"});
  EXPECT_TRUE(rt::GridSetColumnSum(g, 1, 1, 3, 4));
  EXPECT_EQ(rt::GridCellText(g, 4, 1), "3.5");
  rt::GridSetCellText(g, 3, 1, "10");
  rt::GridSetCellText(g, 1, 1, "abc");  // not a number: counts 0
  EXPECT_EQ(rt::GridCellText(g, 4, 1), "12");
  rt::GridSetCellLogical(g, 2, 1, true);
  EXPECT_EQ(rt::GridCellText(g, 4, 1), "10");
  EXPECT_TRUE(rt::GridRemoveColumnSum(g, 1));
  rt::GridSetCellText(g, 3, 1, "1");
  EXPECT_EQ(rt::GridCellText(g, 4, 1), "10");
  EXPECT_FALSE(rt::GridSetColumnSum(g, 1, 1, 3, 5));  // result row outside the grid
}

TEST(GridFormulas, ColumnSumsOfANumberColumnShowItsDecimals) {
  // The grid header builder in totals mode: the last row holds the column sums.
  TestGrid g(4, 4);
  g.Row(1, {"甲", "1", "2", "3"});
  g.Row(2, {"乙", "4", "5", "6"});
  for (int c = 1; c < 4; ++c) {
    rt::GridSetColumnKind(g, c, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(g, c, 2);
    rt::GridSetColumnSum(g, c, 1, 2, 3);
  }
  EXPECT_TRUE(rt::GridRecalculate(g));
  EXPECT_THAT(g.ReadRow(3), ElementsAre("", "5", "7", "9"));
  EXPECT_EQ(rt::GridCellDisplayText(g, 3, 1), "5.00");
}

TEST(GridFormulas, SumSpanFollowsInsertedAndDeletedRows) {
  TestGrid g(5, 1);
  g.Row(1, {"1"});
  g.Row(2, {"2"});
  g.Row(3, {"4"});
  rt::GridSetColumnSum(g, 0, 1, 3, 4);
  rt::GridInsertRow(g, 2);  // inside the span: summed from now on
  rt::GridSetCellText(g, 2, 0, "8");
  EXPECT_EQ(rt::GridCellText(g, 5, 0), "15");
  rt::GridDeleteRow(g, 1);
  EXPECT_EQ(rt::GridCellText(g, 4, 0), "14");
  rt::GridInsertRow(g, 4);  // before the result row, after the span: not summed
  rt::GridSetCellText(g, 4, 0, "100");
  EXPECT_EQ(rt::GridCellText(g, 5, 0), "14");
  // Deleting the result row drops the sum; the row that moves up keeps its own text.
  rt::GridDeleteRow(g, 5);
  rt::GridAppendRow(g);
  rt::GridSetCellText(g, 1, 0, "1000");
  EXPECT_EQ(rt::GridCellText(g, 5, 0), "");
}

TEST(GridFormulas, RowFormulasFollowEditsOfTheirOperands) {
  // The stock sheet: column 7 = column 2 + column 9 while the user edits quantities.
  TestGrid g(4, 13, 2, 2);
  g.Row(2, {"红", "S", "5", "", "", "", "", "", "", "3"});
  EXPECT_TRUE(rt::GridSetColumnFormula(g, 7, 2, '+', 9));
  EXPECT_EQ(rt::GridCellText(g, 2, 7), "8");  // shown at once
  EXPECT_EQ(rt::GridCellText(g, 3, 7), "");   // both operands empty: left empty
  EXPECT_EQ(rt::GridCellText(g, 1, 7), "");   // fixed rows are never computed
  rt::GridSetCellText(g, 2, 2, "6.5");
  EXPECT_EQ(rt::GridCellText(g, 2, 7), "9.5");
  rt::GridSetCellText(g, 3, 9, "1");
  EXPECT_EQ(rt::GridCellText(g, 3, 7), "1");
}

TEST(GridFormulas, QuotientByZeroOrOfEmptyCellsLeavesTheCellEmpty) {
  // The basic stock editor: column 11 (average price) = column 10 ÷ column 8.
  TestGrid g(6, 12, 2, 0);
  EXPECT_TRUE(rt::GridSetColumnFormula(g, 11, 10, '/', 8));
  g.Row(2, {"", "", "", "", "", "", "", "", "4", "", "10"});
  g.Row(3, {"", "", "", "", "", "", "", "", "0", "", "10"});
  g.Row(4, {"", "", "", "", "", "", "", "", "", "", "10"});
  g.Row(5, {"", "", "", "", "", "", "", "", "3", "", ""});
  EXPECT_THAT(g.ReadColumn(11), ElementsAre("", "", "2.5", "", "", "0"));
  rt::GridSetCellText(g, 2, 8, "0");
  EXPECT_EQ(rt::GridCellText(g, 2, 11), "");
}

TEST(GridFormulas, FormulasSetWhenAnEditBeginsCarryTheTypedValueIntoTheTotals) {
  // Typing 5 into column 6 of a goods with 2 here and 10 in all warehouses (column 15 holds 8)
  // makes column 8 show 13; the amount total of the last row follows column 7.
  TestGrid g(4, 17, 2, 0);
  g.Row(2, {"SP001", "衬衫", "", "", "", "", "2", "20", "10", "件", "100", "", "", "", "", "8", "80"});
  g.Row(3, {"合计"});
  rt::GridSetColumnFormula(g, 11, 10, '/', 8);
  rt::GridSetColumnSum(g, 7, 2, 2, 3);
  rt::GridSetColumnSum(g, 10, 2, 2, 3);
  EXPECT_EQ(rt::GridCellText(g, 2, 11), "10");
  // The edit of column 6 begins: the window arms its formulas.
  rt::GridSetColumnFormula(g, 8, 6, '+', 15);
  rt::GridSetColumnFormula(g, 10, 7, '+', 16);
  rt::GridSetCellText(g, 2, 6, "5");
  EXPECT_EQ(rt::GridCellText(g, 2, 8), "13");
  EXPECT_EQ(rt::GridCellText(g, 2, 11), "7.69230769230769");
  rt::GridSetCellText(g, 2, 7, "30");
  EXPECT_EQ(rt::GridCellText(g, 2, 10), "110");
  EXPECT_EQ(rt::GridCellText(g, 3, 7), "30");
  EXPECT_EQ(rt::GridCellText(g, 3, 10), "110");
  EXPECT_EQ(rt::GridCellText(g, 3, 8), "");   // quantities have no total
  EXPECT_EQ(rt::GridCellText(g, 3, 11), "");  // 110 ÷ an empty cell
}

TEST(GridFormulas, TotalsRowQuotientUsesTheColumnSums) {
  // The matrix sheet: column 12 = column 8 / column 7, with columns 7 and 8 summed into the last
  // row, so the last row shows the average over all cells.
  TestGrid g(5, 13, 2, 2);
  rt::GridSetColumnSum(g, 7, 2, 3, 4);
  rt::GridSetColumnSum(g, 8, 2, 3, 4);
  rt::GridSetColumnFormula(g, 12, 8, '/', 7);
  rt::GridSetCellText(g, 2, 7, "2");
  rt::GridSetCellText(g, 2, 8, "10");
  rt::GridSetCellText(g, 3, 7, "3");
  rt::GridSetCellText(g, 3, 8, "30");
  EXPECT_THAT(g.ReadColumn(12), ElementsAre("", "", "5", "10", "8"));
}

TEST(GridFormulas, AFormulaLosingAColumnIsDroppedAndNothingReadsOutOfRange) {
  TestGrid g(3, 4, 1, 0);
  rt::GridSetColumnFormula(g, 3, 1, '+', 2);
  rt::GridSetColumnSum(g, 2, 1, 1, 2);
  g.Row(1, {"", "1", "2"});
  EXPECT_EQ(rt::GridCellText(g, 1, 3), "3");
  rt::GridDeleteColumn(g, 1);  // an operand goes: the formula goes with it
  rt::GridSetCellText(g, 1, 1, "5");
  EXPECT_EQ(rt::GridCellText(g, 1, 2), "3");
  EXPECT_EQ(rt::GridCellText(g, 2, 1), "5");  // the sum moved with its column
  rt::GridSetColumnCount(g, 1);               // the summed column goes too
  rt::GridSetColumnCount(g, 3);
  rt::GridSetCellText(g, 1, 1, "7");
  EXPECT_THAT(g.ReadColumn(1), ElementsAre("", "7", ""));
  EXPECT_TRUE(rt::GridRecalculate(g));
}

TEST(GridFormulas, FormulasSurviveInsertedColumnsAndClear) {
  TestGrid g(3, 3, 1, 0);
  rt::GridSetColumnFormula(g, 2, 0, '+', 1);
  rt::GridInsertColumn(g, 1);  // now column 3 = column 0 + column 2
  g.Row(1, {"1", "x", "2"});
  EXPECT_EQ(rt::GridCellText(g, 1, 3), "3");
  rt::GridClear(g);
  rt::GridSetCellText(g, 2, 0, "4");
  EXPECT_EQ(rt::GridCellText(g, 2, 3), "4");
  EXPECT_FALSE(rt::GridSetColumnFormula(g, 3, 0, '*', 2));
  EXPECT_FALSE(rt::GridSetColumnFormula(g, 4, 0, '+', 2));
}

TEST(GridFormulas, OneOffRangeSumIsWrittenOnceAndDoesNotFollow) {
  TestGrid g(5, 2);
  g.Row(1, {"", "1.25"});
  g.Row(2, {"", "2.5"});
  g.Row(3, {"", "x"});
  EXPECT_DOUBLE_EQ(rt::GridSumIntoCell(g, 1, 1, 3, 4, 0), 3.75);
  EXPECT_EQ(rt::GridCellText(g, 4, 0), "3.75");
  rt::GridSetCellText(g, 1, 1, "100");
  EXPECT_EQ(rt::GridCellText(g, 4, 0), "3.75");
  EXPECT_DOUBLE_EQ(rt::GridSumIntoCell(g, 1, 1, 3, 9, 0), 0);
}

TEST(GridFormulas, SumsAddUpWithoutFloatNoise) {
  TestGrid g(12, 1);
  for (int r = 1; r <= 10; ++r) rt::GridSetCellText(g, r, 0, "0.1");
  rt::GridSetColumnSum(g, 0, 1, 10, 11);
  EXPECT_EQ(rt::GridCellText(g, 11, 0), "1");
}

}  // namespace
