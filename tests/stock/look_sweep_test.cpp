// The stock navigator's looks from its table: the window is opened as goods entry opens it, and
// each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_view.h"
#include "stock/stock_window_testing.h"
#include "support/look_table.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin;
using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class StockLookSweep : public goods_test::GoodsFixture {
 protected:
  StockLookSweep() {
    goods_ui.Start();
    AddWarehouses({{401, "总仓"}});
  }
  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
};

TEST_F(StockLookSweep, EveryNavigatorElementLooksAsItsTableRowSays) {
  {
    const StockViewKind kind = StockViewKind::kAll;
    const std::string title = StockViewTitle(kind);
    // The view's title white 黑体 22 over the banner; the tree's button 筛选分类 white at 180.
    const std::vector<LookRow> rows = {
        {Part::kLabel, title, Look::kTextColour, At(0xFFFFFF, 255)},
        {Part::kLabel, title, Look::kFontSize, 22},
        {Part::kButton, "筛选分类", Look::kTextColour, At(0xFFFFFF, 180)},
    };
    StockNavigatorWindow window{goods_ui, goods, kind};
    stock_test::OpenWindow(goods, window);
    for (const std::string& difference : look_table::LookDifferences(window.Handle(), rows))
      ADD_FAILURE() << difference;
  }
}

}  // namespace
