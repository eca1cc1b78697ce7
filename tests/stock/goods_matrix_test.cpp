/*
 * Loads goods records into a real grid and reads the cells back, to pin down how stored stock
 * texts become rows. Each test adds its records first, then calls Load, which opens the goods
 * tables and fills the shared grid from record 1. The record's flags decide whether a figure
 * stands per cell or once for the item, and its heads and cell names decide which rows show. Below
 * the two heading rows come the data rows and then a totals row.
 */
#include "stock/goods_matrix.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

// The warehouse argument of Load is a place in the warehouse list counted from 1, not a code: 1
// reads the K401 fields and 2 the K402 fields. The axis captions are set before any load because
// they become the headings of the two label columns.
class GoodsMatrixTest : public goods_test::GoodsFixture {
 protected:
  GoodsMatrixTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    rt::GridSetColumnCount(grid, kMatrixGridColumns);
    rt::GridSetRowCount(grid, 2);
    rt::GridSetFixedRows(grid, 2);
    rt::GridSetFixedColumns(grid, 2);
  }
  // The grid is a bare handle, so it is released here, while the goods module and the fixture's
  // tables still exist.
  ~GoodsMatrixTest() override { rt::DestroyGrid(grid); }

  GoodsMatrixLoad Load(bool swapped = false, int warehouse = 1) {
    goods.GoodsModuleEntry(99, 0);
    rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
    EXPECT_NE(table, nullptr);
    return LoadGoodsMatrix(goods, *table, 1, grid, swapped, warehouse);
  }

  std::string Cell(int row, int column) { return rt::GridCellText(grid, row, column); }
  // A hidden row stays in the grid with height 0, so it still counts in GridRowCount and the rows
  // after it keep their numbers.
  bool Hidden(int row) { return rt::GridRowHeight(grid, row) == 0; }

  GoodsModule goods{context};
  rt::GridHandle grid = rt::CreateGrid();
};

TEST_F(GoodsMatrixTest, APlainItemShowsOneRowLabelledComprehensive) {
  AddGoods({{"商品编号", "G01"},
            {"商品名称", "衬衫"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"},
            {"K401数量", "3"},
            {"K401金额", "30"},
            {"K402数量", "2"},
            {"K402金额", "21"},
            {"合计数量", "5"},
            {"合计金额", "51"},
            {"价格", "12.5"},
            {"总条码", "G01"},
            {"图片", "说明"}});
  const GoodsMatrixLoad load = Load();
  EXPECT_EQ(load.counts, (MatrixCounts{"0", "0"}));
  EXPECT_EQ(load.code, "G01");
  EXPECT_EQ(load.name, "衬衫");
  // Two heading rows, one data row and the totals row. With a single data row the totals would
  // only repeat it, so that row is hidden, as are both label columns.
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_TRUE(Hidden(3));
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 0);
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 0);
  EXPECT_EQ(Cell(2, 0), "综合");
  EXPECT_EQ(Cell(2, 1), "综合");
  // The average cost is total amount over total quantity, 51 / 5 = 10.2. The other-warehouse cells
  // hold what is left beside warehouse 401: 5 - 3 = 2 and 51 - 30 = 21.
  const std::pair<int, const char*> cells[] = {{mc::kQuantity, "3"},      {mc::kAmount, "30"},
                                               {mc::kTotalQuantity, "5"}, {mc::kTotalAmount, "51"},
                                               {mc::kPrice, "12.5"},      {mc::kArticleCode, "G01"},
                                               {mc::kDetailText, "说明"}, {mc::kAverageCost, "10.2"},
                                               {mc::kOtherQuantity, "2"}, {mc::kOtherAmount, "21"}};
  for (const auto& [column, text] : cells) EXPECT_EQ(Cell(2, column), text) << column;
  EXPECT_EQ(Cell(3, 0), "合计");
  EXPECT_EQ(Cell(3, mc::kQuantity), "3");
  // Only the chosen warehouse's own figure can be typed; totals over the warehouses and the totals
  // row are derived, so they are read-only.
  EXPECT_FALSE(rt::GridCellReadOnly(grid, 2, mc::kQuantity));
  EXPECT_TRUE(rt::GridCellReadOnly(grid, 2, mc::kTotalQuantity));
  EXPECT_TRUE(rt::GridCellReadOnly(grid, 3, mc::kQuantity));
  EXPECT_EQ(rt::GridCellBackColour(grid, 2, mc::kPrice), kMatrixDataColour);

  // Another warehouse of the list.
  Load(false, 2);
  EXPECT_EQ(Cell(2, mc::kQuantity), "2");
}

class RedYellowMatrixTest : public GoodsMatrixTest {
 protected:
  // Written by hand: figures in the untitled cell that pads 黄's row (which no sheet shows, so no
  // window types into it) and one price text over the cells, as damaged or older tables hold them.
  void AddRedYellow(const char* flags, const char* amount) {
    // In the matrix texts & parts the rows and ! the cells. A quantity row ends with its sum and
    // the last row holds the column sums, so 1!2!3 is 1 and 2 with sum 3. The names in 内容 give 红
    // both S and M but 黄 only M. The amount text goes to warehouse 401 and to the totals alike;
    // 402 gets none.
    AddCraftedGoods({{"商品编号", "G02"},
                     {"商品名称", "长裤"},
                     {"扩展方式", flags},
                     {"表头", "红!黄&1!2"},
                     {"内容", "S!M! &M!! &!! "},
                     {"K401数量", "1!2!3&4!5!9&5!7!12"},
                     {"K402数量", "1!1!2&1!1!2&2!2!4"},
                     {"K401金额", amount},
                     {"合计金额", amount},
                     {"价格", "9!8! &7!6! &!! "},
                     {"总条码", "A!B! &C!D! &!! "}});
  }
};

TEST_F(RedYellowMatrixTest, CellsWithoutANameAreHiddenRows) {
  // The first flag, 2, puts quantities per cell with names from 内容; the third, 1, does the same
  // for prices. The second is 0, so the amount 60 belongs to the whole item.
  AddRedYellow("2|0|1|0|0|0|0|0", "60");
  const GoodsMatrixLoad load = Load();
  EXPECT_EQ(load.counts, (MatrixCounts{"2", "2"}));
  ASSERT_EQ(rt::GridRowCount(grid), 7);
  EXPECT_EQ(Cell(0, 0), "颜色");
  EXPECT_EQ(Cell(0, 1), "尺码");
  // (红, S), (红, M), (黄, M) and the hidden 黄 / position 2.
  const struct {
    // The first label is written once per group, so the second 红 row has it empty. Totals add both
    // warehouses, as in 1 + 1 = 2 for the first row.
    int row;
    const char* item;
    const char* name;
    const char* quantity;
    const char* total;
    const char* other;
    const char* price;
  } rows[] = {
      {2, "红", "S", "1", "2", "1", "9"},
      {3, "", "M", "2", "3", "1", "8"},
      {4, "黄", "M", "4", "5", "1", "7"},
      {5, "", "", "", "", "0", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Cell(r.row, 0), r.item) << r.row;
    EXPECT_EQ(Cell(r.row, 1), r.name) << r.row;
    EXPECT_EQ(Cell(r.row, mc::kQuantity), r.quantity) << r.row;
    EXPECT_EQ(Cell(r.row, mc::kTotalQuantity), r.total) << r.row;
    EXPECT_EQ(Cell(r.row, mc::kOtherQuantity), r.other) << r.row;
    EXPECT_EQ(Cell(r.row, mc::kPrice), r.price) << r.row;
    EXPECT_EQ(Hidden(r.row), r.row == 5) << r.row;
  }
  EXPECT_EQ(Cell(6, 0), "合计");
  // The sums are made from the shown cells, not taken from the stored ones: 1 + 2 + 4 = 7, where
  // the record says 12. Over both warehouses 2 + 3 + 5 = 10.
  EXPECT_EQ(Cell(6, mc::kQuantity), "7");
  EXPECT_EQ(Cell(6, mc::kTotalQuantity), "10");
  // Amounts are kept once for the item, merged over the data rows; so is one article code text.
  EXPECT_EQ(rt::GridMergedRange(grid, 4, mc::kAmount).top, 2);
  EXPECT_EQ(Cell(2, mc::kAmount), "60");
  EXPECT_EQ(Cell(2, mc::kArticleCode), "A!B! &C!D! &!! ");
  // One cost for the whole item: 60 over the 10 pieces shown.
  EXPECT_EQ(Cell(2, mc::kAverageCost), "6");
  EXPECT_GE(rt::GridColumnWidth(grid, 0), 50);

  // The stock column reads back with the hidden cell empty and the totals recomputed.
  EXPECT_EQ(ColumnToMatrixText(grid, mc::kQuantity, true, load.counts), "1!2!3&4!!4&5!2!7");
  EXPECT_EQ(ColumnToMatrixText(grid, mc::kQuantity, false, load.counts), "1!2&4! ");
}

TEST_F(RedYellowMatrixTest, AmountsPerCellAreSummedOverTheWarehousesToo) {
  AddRedYellow("2|1|0|0|0|0|0|0", "10!20!30&40!0!40&50!20!70");
  Load();
  EXPECT_EQ(Cell(2, mc::kAmount), "10");
  EXPECT_EQ(Cell(4, mc::kAmount), "40");
  EXPECT_EQ(Cell(2, mc::kTotalAmount), "10");
  // Amount 10 over the cell's total quantity 2 gives 5.
  EXPECT_EQ(Cell(2, mc::kAverageCost), "5");          // the column formula 8 / 7
  EXPECT_EQ(Cell(2, mc::kPrice), "9!8! &7!6! &!! ");  // not per cell: one merged text
}

// Cells an older build left with noise (128.25 − 124.93 added into a cell) show as their cent;
// the price cells keep what was stored.
TEST_F(RedYellowMatrixTest, StockCellsStoredWithNoiseShowAsTheirCent) {
  AddRedYellow("2|1|0|0|0|0|0|0",
               "3.31999999999999!20!23.31999999999999&40!0!40&43.31999999999999!20!63.3199999999999");
  Load();
  EXPECT_EQ(Cell(2, mc::kAmount), "3.32");
  EXPECT_EQ(Cell(2, mc::kTotalAmount), "3.32");
  EXPECT_EQ(Cell(2, mc::kOtherAmount), "0");
  EXPECT_EQ(Cell(4, mc::kAmount), "40");
  EXPECT_EQ(Cell(2, mc::kPrice), "9!8! &7!6! &!! ");
}

// Only the labels change places. The rows keep their order, so 黄 still starts at row 4 and the
// nameless cell is still row 5.
TEST_F(RedYellowMatrixTest, SwappedAxesExchangeTheLabelColumns) {
  AddRedYellow("2|0|0|0|0|0|0|0", "");
  Load(true);
  EXPECT_EQ(Cell(0, 0), "尺码");
  EXPECT_EQ(Cell(0, 1), "颜色");
  EXPECT_EQ(Cell(2, 0), "S");
  EXPECT_EQ(Cell(2, 1), "红");
  EXPECT_EQ(Cell(4, 1), "黄");
  EXPECT_TRUE(Hidden(5));
}

TEST_F(GoodsMatrixTest, AMatrixItemWithoutParametersHasOnlyTheTotalsRow) {
  // A damaged record: 数量 per cell without heads, which the editor refuses.
  AddCraftedGoods({{"商品编号", "G03"}, {"扩展方式", "2|0|0|0|0|0|0|0"}, {"表头", "&"}, {"K401数量", "4"}});
  const GoodsMatrixLoad load = Load();
  // The flag promises a matrix, but the bare & names no rows or positions, so there is no cell to
  // show the stored 4 in and it stays out of the total.
  EXPECT_EQ(load.counts, (MatrixCounts{"0", "0"}));
  ASSERT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_EQ(Cell(2, 0), "合计");
  EXPECT_EQ(Cell(2, mc::kQuantity), "0");  // the total of no rows
  EXPECT_EQ(Cell(2, mc::kPrice), "");
}

TEST_F(GoodsMatrixTest, FlagOneRecordsTakeTheirCellNamesFromTheHeader) {
  // An older record of flag 1 (its cell names in 表头), which no editor writes any more.
  AddCraftedGoods({{"商品编号", "G04"},
                   {"扩展方式", "1|0|0|0|0|0|0|0"},
                   {"表头", "红!黄&S!M"},
                   {"K401数量", "1!2!3&4!5!9&5!7!12"}});
  Load();
  ASSERT_EQ(rt::GridRowCount(grid), 7);
  const char* names[] = {"S", "M", "S", "M"};
  for (int row = 2; row < 6; ++row) {
    EXPECT_EQ(Cell(row, 1), names[row - 2]);
    EXPECT_FALSE(Hidden(row));
  }
  // The same 5 that is hidden under flag 2 is shown here, since the header names every position
  // for both 红 and 黄.
  EXPECT_EQ(Cell(5, mc::kQuantity), "5");
}

TEST_F(GoodsMatrixTest, LoadingAgainStartsFromAnEmptyGrid) {
  // Stock in the untitled padding cell, as in AddRedYellow.
  AddCraftedGoods({{"商品编号", "G02"},
                   {"扩展方式", "2|1|0|0|0|0|0|0"},
                   {"表头", "红!黄&1!2"},
                   {"内容", "S!M! &M!! &!! "},
                   {"K401数量", "1!2!3&4!5!9&5!7!12"}});
  Load();
  ASSERT_TRUE(Hidden(5));
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  // The record turns from a matrix into a plain item between the loads, so rows, hiding, locks or
  // merges left from the first load would show in the second.
  ASSERT_TRUE(table->Write("扩展方式", "0|0|0|0|0|0|0|0"));
  ASSERT_TRUE(table->Write("K401数量", "8"));
  LoadGoodsMatrix(goods, *table, 1, grid, false, 1);
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(Cell(2, mc::kQuantity), "8");
  EXPECT_FALSE(rt::GridCellReadOnly(grid, 2, mc::kQuantity));
  // The range must end at row 2 itself: a leftover merge would reach down into the totals row.
  EXPECT_EQ(rt::GridMergedRange(grid, 2, 3).bottom, 2);
}

}  // namespace
