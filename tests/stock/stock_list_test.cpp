/*
 * Checks the stock list from its small helpers up to a filled grid. The helper checks run on
 * literal flag and stock texts. The fixture stores goods records, builds the grid's header and
 * enters the goods module; the list test then fills the view table, draws the grid from it and
 * finally switches the same grid to another warehouse. That order matters, since the drawing shows
 * what the view fill selected and the switch works on rows already drawn.
 */
#include "stock/stock_list.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "goods/goods_grid_helpers.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "stock/stock_view.h"

namespace {

using namespace tarvin;
namespace sc = stock_list_column;

TEST(StockView, ViewKindsAndTotalsAsAListShowsThem) {
  // The first flag separates basic (0), two-level (1) and advanced (2) goods; a last flag of 1
  // keeps the item out of all four views.
  struct Kind {
    const char* flags;
    bool all, basic, two_level, advanced;
  } kinds[] = {{"0|0|0|0|0|0|0|0", true, true, false, false},
               {"1|0|0|0|0|0|0|0", true, false, true, false},
               {"2|0|0|0|0|0|0|0", true, false, false, true},
               {"0|0|0|0|0|0|0|1", false, false, false, false}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(InStockView(k.flags, StockViewKind::kAll), k.all) << k.flags;
    EXPECT_EQ(InStockView(k.flags, StockViewKind::kBasic), k.basic) << k.flags;
    EXPECT_EQ(InStockView(k.flags, StockViewKind::kTwoLevel), k.two_level) << k.flags;
    EXPECT_EQ(InStockView(k.flags, StockViewKind::kAdvanced), k.advanced) << k.flags;
  }
  // In a matrix text & parts the rows and ! the cells, with sums at the ends: 1+2=3, 4+5=9, and
  // the closing 5!7!12 holds the column sums and the grand total 12. A plain number under matrix
  // flags is shown as it stands, and an empty text counts as 0.
  struct Total {
    const char* value;
    int flag;
    const char* flags;
    const char* shown;
  } totals[] = {{"1!2!3&4!5!9&5!7!12", 1, "2|1|0|0|0|0|0|0", "12"},
                {"30.5", 2, "2|0|0|0|0|0|0|0", "30.5"},
                {"", 1, "0|0|0|0|0|0|0|0", "0"},
                {"7", 1, "2|1|0|0|0|0|0|0", "7"}};
  for (const Total& t : totals) EXPECT_EQ(StockFieldTotal(t.value, t.flag, t.flags), t.shown) << t.value;
  EXPECT_TRUE(HasEightFlags("0|0|0|0|0|0|0|0"));
  EXPECT_FALSE(HasEightFlags("0|0|0"));
  EXPECT_FALSE(HasEightFlags(""));
  // With the sixth flag set, the text holds several units with their factors, and the list shows
  // the first one's name.
  EXPECT_EQ(ListUnit("件!1&箱!12", "0|0|0|0|0|1|0|0"), "件");
  EXPECT_EQ(ListUnit("件", "0|0|0|0|0|0|0|0"), "件");
}

class StockListTest : public goods_test::GoodsFixture {
 protected:
  StockListTest() {
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    // The upper limit 3 equals the first warehouse's quantity, so only the total of 5 can exceed
    // it.
    AddGoods({{"商品编号", "P01"},
              {"商品名称", "棉袜"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"库存上限", "3"},
              {"库存下限", "1"},
              {"K401数量", "3"},
              {"K401金额", "30"},
              {"K402数量", "2"},
              {"K402金额", "20"},
              {"合计数量", "5"},
              {"合计金额", "50"},
              {"单位", "双"}});
    AddGoods({{"商品编号", "K01"}, {"扩展方式", "0|0|0|0|0|0|0|1"}});
    // No K402 fields are given, so this item has nothing to show for the second warehouse.
    AddGoods(testing_support::WithHeads({{"商品编号", "M01"},
                                         {"扩展方式", "2|1|0|0|0|0|0|0"},
                                         {"K401数量", "1!1!2&0!0!0&1!1!2"},
                                         {"K401金额", "1!1!2&0!0!0&1!1!2"},
                                         {"合计数量", "1!1!2&0!0!0&1!1!2"},
                                         {"合计金额", "1!1!2&0!0!0&1!1!2"}},
                                        "红!黄&S!M"));
    // A damaged record: flags no editor writes.
    AddCraftedGoods({{"商品编号", "X01"}, {"扩展方式", "bad"}, {"K401数量", "9"}});
    BuildNavigatorHeader(grid, "全部商品");
    goods.GoodsModuleEntry(99, 0);
  }
  ~StockListTest() override { rt::DestroyGrid(grid); }
  std::string Cell(int row, int column) { return rt::GridCellText(grid, row, column); }

  GoodsModule goods{context};
  rt::GridHandle grid = rt::CreateGrid();
};

TEST_F(StockListTest, TheAllGoodsViewListsEveryGoodsItemButKits) {
  ASSERT_TRUE(FillStockViewTable(goods, StockViewKind::kAll, {}));
  FillStockNavigator(goods, grid, "全部商品", 1, true);
  // Two header rows, three goods and the totals row; K01 is left out.
  ASSERT_EQ(rt::GridRowCount(grid), 6);
  EXPECT_EQ(Cell(2, sc::kCode), "P01");
  EXPECT_EQ(Cell(3, sc::kCode), "M01");
  EXPECT_EQ(Cell(4, sc::kCode), "X01");
  EXPECT_EQ(Cell(2, sc::kQuantity), "3");
  EXPECT_EQ(Cell(2, sc::kTotalAmount), "50");
  EXPECT_EQ(Cell(2, sc::kUnit), "双");
  EXPECT_EQ(Cell(2, sc::kAverageCost), "10");
  EXPECT_EQ(Cell(3, sc::kQuantity), "2");
  EXPECT_EQ(Cell(4, sc::kQuantity), "");  // flags not eight
  EXPECT_EQ(Cell(5, sc::kCode), "合计");
  // 30 from P01 and the matrix's grand total 2.
  EXPECT_EQ(Cell(5, sc::kAmount), "32");
  EXPECT_EQ(rt::GridCellTextColour(grid, 2, sc::kCode), kAboveLimitColour);  // 5 above 3

  // Warehouses are chosen by position, so 2 means 402; the totals row is summed again, 20 + 0.
  RefreshWarehouseColumns(goods, grid, 2);
  EXPECT_EQ(Cell(2, sc::kQuantity), "2");
  EXPECT_EQ(Cell(2, sc::kAmount), "20");
  EXPECT_EQ(Cell(3, sc::kQuantity), "0");
  EXPECT_EQ(Cell(5, sc::kAmount), "20");
}

}  // namespace
