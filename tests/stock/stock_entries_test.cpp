// A walk over the stock windows: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "goods/goods_tables.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "stock/basic_stock_window.h"
#include "stock/kit_window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_print_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/stock_window_testing.h"
#include "stock/warehouse_window.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

using namespace tarvin;

class StockEntriesTest : public goods_test::GoodsFixture {
 protected:
  StockEntriesTest() {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    RegisterGoodsTables(registry);
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
  }
  // The basic stock window on a tree of one item that holds every goods item, its goods loaded.
  void WalkBasicStock() {
    CategoryRoutines all;
    all.load_tree = [](GoodsModule&, rt::TreeBox& tree) { tree.AddItem(-1, "全部"); };
    all.path_of = [](const rt::TreeBox&, int) { return std::string(); };
    all.in_category = [](std::string_view, std::string_view) { return true; };
    BasicStockWindow window{goods_ui, goods, all};
    stock_test::OpenWindow(goods, window);
    entry_walk::ExpectEntriesDeclared(window.Handle(), "基本参数库存表", registry);
    window.LoadBasicCategoryView(0);
    entry_walk::ExpectEntriesDeclared(window.Handle(), "基本参数库存表 (全部)", registry);
  }

  void WalkNavigator();
  void WalkKits();
  // 仓库增减's window on the fixture's two warehouses.
  void WalkWarehouses() {
    WarehouseWindow window{goods_ui, goods};
    stock_test::OpenWindow(goods, window);
    entry_walk::ExpectEntriesDeclared(window.Handle(), "增减仓库", registry);
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  TableSchemaRegistry registry;
};

TEST_F(StockEntriesTest, EveryBoxOfTheNavigatorItsSheetAndItsPrintingTakesNoMoreThanItsFieldHolds) {
  WalkNavigator();
}

void StockEntriesTest::WalkNavigator() {
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
  stock_test::OpenWindow(goods, navigator);
  // The matrix goods, so that the sheet and the detail box show every column.
  ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 3, 1));
  rt::test::ProcessPendingEvents();
  entry_walk::ExpectEntriesDeclared(navigator.Handle(), "商品库存编辑导航", registry);

  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  entry_walk::ExpectEntriesDeclared(sheet.Handle(), "单表", registry);

  StockPrintWindow printing(
      goods_ui, goods, [&navigator] { return navigator.CurrentGoodsCode(); }, false);
  ASSERT_TRUE(printing.Create(navigator.Handle()));
  printing.form.Show();
  rt::test::ProcessPendingEvents();
  entry_walk::ExpectEntriesDeclared(printing.Handle(), "打印", registry);
}

TEST_F(StockEntriesTest, EveryBoxOfTheBasicStockWindowTakesNoMoreThanItsFieldHolds) { WalkBasicStock(); }

TEST_F(StockEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddKits(stock_test::TwoKits("P01"));
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] {
    WalkNavigator();
    WalkBasicStock();
    WalkKits();
  });
}

TEST_F(StockEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddKits(stock_test::TwoKits("P01"));
  write_refusal::Options options{folder.path(), "库存"};
  // Found by walking 增减仓库, not mended yet: a 删除 after a refused 保存 shows no box.
  for (const char* table : {"spk/cksz.edb", "spk/spkc.edb", "spk/spkcbk.edb"})
    options.open_findings[std::string("增减仓库 | 删除 | ") + table] = "a refused 删除 shows no box";
  write_refusal::SweepRefusedWrites(options, [this] {
    WalkNavigator();
    WalkBasicStock();
    WalkKits();
    WalkWarehouses();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(StockEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddKits(stock_test::TwoKits("P01"));
  said_stored::SweepWalk({folder.path(), Password()}, [this] {
    WalkNavigator();
    WalkBasicStock();
    WalkKits();
  });
}

TEST_F(StockEntriesTest, EveryBoxOfTheKitWindowTakesNoMoreThanItsFieldHoldsForEitherKind) {
  AddKits(stock_test::TwoKits("P01"));
  WalkKits();
}

void StockEntriesTest::WalkKits() {
  KitWindow window{goods_ui, goods};
  stock_test::OpenWindow(goods, window);
  entry_walk::ExpectEntriesDeclared(window.Handle(), "套餐合成导航", registry);
  // A plain kit (row 1), then a matrix kit with its preview (row 2).
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐导航表.Handle(), row, 0));
    rt::test::ProcessPendingEvents();
    entry_walk::ExpectEntriesDeclared(window.Handle(), "套餐合成导航", registry);
  }
}

}  // namespace
