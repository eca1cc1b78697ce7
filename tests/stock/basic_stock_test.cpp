#include "stock/basic_stock.h"

#include <gtest/gtest.h>

#include "goods/goods_changes.h"
#include "goods/goods_fixture.h"
#include "goods/goods_lookup.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "stock/stock_view.h"
#include "support/stored_goods.h"

namespace {

using namespace tarvin;
namespace bc = basic_column;

// Basic goods of 服装\衬衫 around a matrix goods item, a kit and a basic goods item of another
// category; one basic goods item has broken flags.
class BasicStockTest : public goods_test::GoodsFixture {
 protected:
  BasicStockTest() {
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    Basic("B01", "服装\\衬衫", "2", "20", "10", "100");
    AddGoods(testing_support::WithHeads({{"商品编号", "M01"},
                                         {"分类", "服装\\衬衫"},
                                         {"扩展方式", "2|0|0|0|0|0|0|0"},
                                         {"K401数量", "1!1&1!1"},
                                         {"合计数量", "1!1&1!1"}},
                                        "红&S"));
    Basic("B02", "服装\\衬衫", "3", "30", "3", "30");
    AddGoods({{"商品编号", "K01"}, {"分类", "服装\\衬衫"}, {"扩展方式", "0|0|0|0|0|0|0|1"}});
    Basic("B03", "鞋帽", "1", "1", "1", "1");
    // A damaged record no editor writes: two flags of eight.
    AddCraftedGoods({{"商品编号", "B04"}, {"分类", "服装\\衬衫"}, {"扩展方式", "0|0"}, {"K401数量", "7"}});
    BuildBasicStockHeader(grid);
  }
  ~BasicStockTest() override { rt::DestroyGrid(grid); }

  void Basic(const char* code, const char* category, const char* quantity, const char* amount,
             const char* total, const char* total_amount) {
    AddGoods({{"商品编号", code},
              {"分类", category},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"K401数量", quantity},
              {"K401金额", amount},
              {"K402数量", rt_sub(total, quantity)},
              {"K402金额", rt_sub(total_amount, amount)},
              {"合计数量", total},
              {"合计金额", total_amount},
              {"价格", "9.9"},
              {"单位", "件"},
              {"图片", "※※※※※描述1|描述2|描述3  "}});
  }
  static std::string rt_sub(const char* a, const char* b) {
    return std::to_string(std::stoi(a) - std::stoi(b));
  }

  void LoadShirts(int warehouse = 1) {
    goods.GoodsModuleEntry(99, 0);
    ASSERT_TRUE(FillStockViewTable(goods, StockViewKind::kBasic, [](std::string_view category) {
      return category.substr(0, std::string_view("服装\\衬衫").size()) == "服装\\衬衫";
    }));
    FillBasicStockGrid(goods, grid, "衬衫", warehouse);
  }
  void Type(int row, int column, const char* text) {
    ArmBasicStockFormulas(grid, column);
    rt::GridSetCellText(grid, row, column, text);
  }
  std::string Cell(int row, int column) { return rt::GridCellText(grid, row, column); }

  GoodsModule goods{context};
  rt::GridHandle grid = rt::CreateGrid();
};

TEST_F(BasicStockTest, ListsTheCategorysBasicGoodsWithoutKitsOrMatrixGoods) {
  LoadShirts();
  ASSERT_EQ(rt::GridRowCount(grid), 6);  // headers, B01, B02, B04, 合计
  EXPECT_EQ(Cell(2, bc::kCode), "B01");
  EXPECT_EQ(Cell(3, bc::kCode), "B02");
  EXPECT_EQ(Cell(4, bc::kCode), "B04");
  EXPECT_EQ(Cell(0, bc::kQuantity), "衬衫");
  EXPECT_EQ(Cell(2, bc::kOtherQuantity), "8");
  EXPECT_EQ(Cell(2, bc::kUnit), "件");
  EXPECT_EQ(Cell(4, bc::kQuantity), "");  // broken flags: code, name, flags and limits only
  EXPECT_EQ(Cell(5, bc::kCode), "合计");
  EXPECT_EQ(Cell(5, bc::kAmount), "50");
  EXPECT_FALSE(rt::GridCellReadOnly(grid, 2, bc::kQuantity));
  EXPECT_FALSE(rt::GridCellReadOnly(grid, 2, bc::kPrice));
  EXPECT_TRUE(rt::GridCellReadOnly(grid, 2, bc::kTotalQuantity));
  EXPECT_TRUE(rt::GridCellReadOnly(grid, 5, bc::kQuantity));
}

TEST_F(BasicStockTest, TypingFiveOverTwoOfTenMakesTheTotalThirteen) {
  LoadShirts();
  Type(2, bc::kQuantity, "5");
  EXPECT_EQ(Cell(2, bc::kTotalQuantity), "13");
  EXPECT_EQ(rt::GridCellDisplayText(grid, 2, bc::kAverageCost), "7.69");  // 100 ÷ 13
}

TEST_F(BasicStockTest, ASaveWritesTheCategoryInPlaceAndKeepsTheOtherGoodsAndTheirOrder) {
  LoadShirts();
  Type(2, bc::kQuantity, "5");
  Type(3, bc::kAmount, "33");
  rt::GridSetCellText(grid, 3, bc::kPrice, "12");
  const goods_test::TableTexts before = Texts(Goods());
  ASSERT_EQ(SaveBasicStock(goods, grid, 1, true), BasicSaveOutcome::kSaved);
  const goods_test::TableTexts after = Texts(Goods());
  ASSERT_EQ(after.size(), before.size());
  const char* order[] = {"B01", "M01", "B02", "K01", "B03", "B04"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(FieldOf(Goods(), i + 1, "商品编号"), order[i]);
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "5");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "13");
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "B01");
  EXPECT_EQ(FieldOf(Goods(), 3, "K401金额"), "33");
  EXPECT_EQ(FieldOf(Goods(), 3, "合计金额"), "33");
  EXPECT_EQ(FieldOf(Goods(), 3, "价格"), "12");
  // Not listed, or listed without eight flags: as they were.
  for (int record : {2, 4, 5, 6}) EXPECT_EQ(after[record], before[record]) << record;
}

// A save gives an item without a scan code its goods code, but never one another item holds as a
// 货号: the counter's scan would sell either.
TEST_F(BasicStockTest, ASaveGivesNoItemAScanCodeAnotherItemHolds) {
  {
    // The goods editor's 保存, then its 货号 cleared in the stock sheet: no scan code.
    GoodsModule writer(context);
    writer.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(writer, {.category = "服装\\衬衫", .code = "B06", .name = "衬衫六"});
    testing_support::SaveStockSheetCells(writer, "B06", 1, {{matrix_column::kArticleCode, ""}});
  }
  ASSERT_EQ(FieldOf(Goods(), 7, "总条码"), "");
  // As older builds' stock sheet stored it: another item's 货号 that is a plain item's code (the
  // sheet refuses it now, so no writer of this build makes it).
  AddCraftedGoods(
      {{"商品编号", "B05"}, {"分类", "鞋帽"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"总条码", "B06"}});
  LoadShirts();
  ASSERT_EQ(SaveBasicStock(goods, grid, 1, true), BasicSaveOutcome::kSaved);
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "B01");
  EXPECT_EQ(FieldOf(Goods(), 7, "总条码"), "") << "B05 scans as B06";
  rt::TableFile table;
  ASSERT_TRUE(table.Open(Goods(), Password()));
  ASSERT_NE(FindGoodsByArticleCode(table, "B06").record, 0);
  EXPECT_EQ(table.ReadText("商品编号"), "B05");
}

// An older build left 87.67 + 20.64 + 19.94 − 124.93 as 3.31999999999999: the list shows the cent
// and the next save stores it.
TEST_F(BasicStockTest, StockStoredWithNoiseShowsAndIsSavedAsItsCent) {
  AddCraftedGoods({{"商品编号", "B05"},
                   {"分类", "服装\\衬衫"},
                   {"扩展方式", "0|0|0|0|0|0|0|0"},
                   {"K401数量", "0.30000000000000004"},
                   {"K401金额", "3.31999999999999"},
                   {"合计数量", "0.30000000000000004"},
                   {"合计金额", "3.31999999999999"}});
  LoadShirts();
  const int row = 5;
  ASSERT_EQ(Cell(row, bc::kCode), "B05");
  EXPECT_EQ(Cell(row, bc::kQuantity), "0.3");
  EXPECT_EQ(Cell(row, bc::kAmount), "3.32");
  EXPECT_EQ(Cell(row, bc::kTotalAmount), "3.32");
  EXPECT_EQ(Cell(row, bc::kOtherAmount), "0");
  ASSERT_EQ(SaveBasicStock(goods, grid, 1, true), BasicSaveOutcome::kSaved);
  EXPECT_EQ(FieldOf(Goods(), 7, "K401金额"), "3.32");
  EXPECT_EQ(FieldOf(Goods(), 7, "合计金额"), "3.32");
  EXPECT_EQ(FieldOf(Goods(), 7, "合计数量"), "0.3");
}

// Another warehouse's stock, and a price below the cent, from an older build: the refresh after
// another 对应仓库 shows the rounded figures as the first fill does, and the save stores them.
TEST_F(BasicStockTest, TheRefreshOfAnotherWarehouseShowsAndSavesTheRoundedFigures) {
  AddCraftedGoods({{"商品编号", "B05"},
                   {"分类", "服装\\衬衫"},
                   {"扩展方式", "0|0|0|0|0|0|0|0"},
                   {"K401数量", "1"},
                   {"K401金额", "1"},
                   {"K402数量", "0.30000000000000004"},
                   {"K402金额", "3.31999999999999"},
                   {"合计数量", "1.30000000000000004"},
                   {"合计金额", "4.31999999999999"},
                   {"价格", "9.999"}});
  LoadShirts();
  const int row = 5;
  ASSERT_EQ(Cell(row, bc::kCode), "B05");
  EXPECT_EQ(Cell(row, bc::kPrice), "10");
  RefreshBasicWarehouseColumns(goods, grid, 2);
  EXPECT_EQ(Cell(row, bc::kQuantity), "0.3");
  EXPECT_EQ(Cell(row, bc::kAmount), "3.32");
  EXPECT_EQ(Cell(row, bc::kTotalQuantity), "1.3");
  EXPECT_EQ(Cell(row, bc::kTotalAmount), "4.32");
  EXPECT_EQ(Cell(row, bc::kOtherQuantity), "1");
  EXPECT_EQ(Cell(row, bc::kOtherAmount), "1");
  EXPECT_FALSE(ReadBasicStockFigures(grid)) << "every cell reads as typed";
  ASSERT_EQ(SaveBasicStock(goods, grid, 2, true), BasicSaveOutcome::kSaved);
  EXPECT_EQ(FieldOf(Goods(), 7, "K402数量"), "0.3");
  EXPECT_EQ(FieldOf(Goods(), 7, "K402金额"), "3.32");
  EXPECT_EQ(FieldOf(Goods(), 7, "合计金额"), "4.32");
  EXPECT_EQ(FieldOf(Goods(), 7, "价格"), "10");
}

TEST_F(BasicStockTest, WithoutACategoryOrWhenARowFailsTheGoodsTableStaysAsItWas) {
  const goods_test::TableTexts before = Texts(Goods());
  goods.GoodsModuleEntry(99, 0);
  EXPECT_EQ(SaveBasicStock(goods, grid, 1, false), BasicSaveOutcome::kNoCategory);
  EXPECT_EQ(BasicSaveMessage(BasicSaveOutcome::kNoCategory), "请先选择分类");
  LoadShirts();
  Type(2, bc::kQuantity, "5");
  Type(3, bc::kQuantity, "6");
  EXPECT_EQ(SaveBasicStock(goods, grid, 1, true, {.fail_at_row = 2}), BasicSaveOutcome::kFailed);
  EXPECT_EQ(Texts(Goods()), before);
}

// The totals are the warehouses' as stored at the save: another warehouse's stock saved since this
// grid was loaded (another basic editor's save) is not taken back into 合计数量 and 合计金额.
TEST_F(BasicStockTest, TheTotalsTakeWhatAnotherWarehouseHoldsNowAtTheSave) {
  LoadShirts(1);
  const rt::GridHandle other = rt::CreateGrid();
  BuildBasicStockHeader(other);
  FillBasicStockGrid(goods, other, "衬衫", 2);
  ASSERT_EQ(rt::GridCellText(other, 2, bc::kQuantity), "8");
  ArmBasicStockFormulas(other, bc::kQuantity);
  rt::GridSetCellText(other, 2, bc::kQuantity, "6");
  ArmBasicStockFormulas(other, bc::kAmount);
  rt::GridSetCellText(other, 2, bc::kAmount, "60");
  ASSERT_EQ(SaveBasicStock(goods, other, 2, true), BasicSaveOutcome::kSaved);
  rt::DestroyGrid(other);
  Type(2, bc::kQuantity, "5");
  Type(2, bc::kAmount, "50");
  ASSERT_EQ(SaveBasicStock(goods, grid, 1, true), BasicSaveOutcome::kSaved);
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "5");
  EXPECT_EQ(FieldOf(Goods(), 1, "K402数量"), "6");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "11");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计金额"), "110");
  // B02 changed in neither warehouse: its totals stay.
  EXPECT_EQ(FieldOf(Goods(), 3, "合计数量"), "3");
  EXPECT_EQ(FieldOf(Goods(), 3, "合计金额"), "30");
}

TEST_F(BasicStockTest, AnotherWarehouseDropsTheEditsTotalsIncluded) {
  LoadShirts();
  Type(2, bc::kQuantity, "5");
  ASSERT_EQ(Cell(2, bc::kTotalQuantity), "13");
  RefreshBasicWarehouseColumns(goods, grid, 2);
  EXPECT_EQ(Cell(2, bc::kQuantity), "8");
  EXPECT_EQ(Cell(2, bc::kTotalQuantity), "10");
  EXPECT_EQ(Cell(2, bc::kOtherQuantity), "2");
  ASSERT_EQ(SaveBasicStock(goods, grid, 2, true), BasicSaveOutcome::kSaved);
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "2");
  EXPECT_EQ(FieldOf(Goods(), 1, "K402数量"), "8");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "10");
}

}  // namespace
