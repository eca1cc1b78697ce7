// The stock navigator's looks from its table: the window is opened as goods entry opens it, and
// each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"
#include "stock/basic_stock_window.h"
#include "stock/kit_composer.h"
#include "stock/kit_window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/stock_view.h"
#include "stock/stock_window_testing.h"
#include "stock/warehouse_window.h"
#include "support/look_table.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin;
using goods_test::FieldTexts;
using look_table::At;
using look_table::Cells;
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

// A goods item with its limits and its stock in 总仓, as the goods editor and the stock sheet store it.
FieldTexts Stocked(const char* code, const char* upper, const char* lower, const char* quantity) {
  return {
      {"商品编号", code},     {"分类", "服装"},    {"商品名称", code},     {"扩展方式", "0|0|0|0|0|0|0|0"},
      {"库存上限", upper},    {"库存下限", lower}, {"K401数量", quantity}, {"K401金额", "10"},
      {"合计数量", quantity}, {"合计金额", "10"}};
}

TEST_F(StockLookSweep, EveryNavigatorElementLooksAsItsTableRowSays) {
  AddCategory("服装", 1, 1);
  AddCategory("鞋帽", 1, 2);
  // In list order: over its upper limit, between its limits, under its lower limit.
  AddGoods(Stocked("A01", "3", "1", "5"));
  AddGoods(Stocked("B01", "3", "1", "2"));
  AddGoods(Stocked("C01", "3", "1", "0"));
  goods_test::FieldTexts shirt = stock_test::SockAndShirt()[1];
  shirt.emplace_back("分类", "服装");
  AddGoods(shirt);
  FieldTexts shoe = Stocked("D01", "3", "1", "2");
  shoe[1] = {"分类", "鞋帽"};
  AddGoods(shoe);
  constexpr std::int64_t kTeal = 0x808000, kMaroon = 0x000080;  // RGB(0, 128, 128), RGB(128, 0, 0)
  {
    const StockViewKind kind = StockViewKind::kAll;
    const std::string title = StockViewTitle(kind);
    // The host's theme white; the view's title white 黑体 22 over the banner; the tree's button
    // 筛选分类 white at 180.
    std::vector<LookRow> rows = {
        {Part::kWindow, "", Look::kThemeColour, 0xFFFFFF},
        {Part::kLabel, title, Look::kTextColour, At(0xFFFFFF, 255)},
        {Part::kLabel, title, Look::kFontSize, 22},
        look_table::FontName(Part::kLabel, title, "黑体"),
        {Part::kButton, "筛选分类", Look::kTextColour, At(0xFFFFFF, 180)},
        // The selected warehouse's columns over the data rows (the totals row left out).
        Cells("库存总表", {2, 6, -2, 7}, Look::kBackground, 0xDEF7FE),
        // Each row, every column, in the colour its stock against its limits gives.
        Cells("库存总表", {2, 0, 2, -1}, Look::kTextColour, kTeal),
        Cells("库存总表", {3, 0, 3, -1}, Look::kTextColour, 0x000000),
        Cells("库存总表", {4, 0, 4, -1}, Look::kTextColour, kMaroon),
    };
    // The legend: a swatch and a caption in each colour.
    const struct {
      const char* box;
      const char* label;
      std::int64_t colour;
    } legend[] = {{"图片框1", "标签1", 0x000000}, {"图片框2", "标签2", kMaroon}, {"图片框3", "标签3", kTeal}};
    for (const auto& item : legend) {
      rows.push_back({Part::kControl, item.box, Look::kBackground, item.colour});
      rows.push_back({Part::kControl, item.label, Look::kTextColour, item.colour});
    }
    StockNavigatorWindow window{goods_ui, goods, kind};
    stock_test::OpenWindow(goods, window);
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), rows));
    // The matrix goods chosen: its sheet's editable columns over the cell rows.
    ASSERT_TRUE(rt::test::ClickGridCell(window.库存总表.Handle(), 5, 1));
    rt::test::ProcessPendingEvents();
    const std::vector<LookRow> sheet = {Cells("明细表", {2, 2, -2, 6}, Look::kBackground, 0xDEF7FE)};
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), sheet));
    // A category of one goods item within its limits: its row and the totals row keep nothing of
    // the longer list before (the totals row shows the grid's own background past its header column).
    stock_test::PressButton(window.Handle(), window.筛选分类);
    ASSERT_TRUE(rt::test::ChooseTreeItem(window.总分类框.Handle(), 1));
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(rt::GridCellText(window.库存总表.Grid(), 2, 0), "D01");
    const std::int64_t own = rt::GridColourOf(window.库存总表.Grid(), rt::GridColour::kBackground);
    const std::vector<LookRow> category = {
        Cells("库存总表", {2, 6, 2, 7}, Look::kBackground, 0xDEF7FE),
        Cells("库存总表", {2, 0, 3, -1}, Look::kTextColour, 0x000000),
        Cells("库存总表", {3, 1, 3, -1}, Look::kBackground, own),
    };
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), category));
  }
  {
    SCOPED_TRACE("基本参数库存表");
    // The chosen warehouse's columns and the price and picture columns over the data rows; no
    // row coloured by its limits.
    const std::vector<LookRow> rows = {
        {Part::kWindow, "", Look::kThemeColour, 0xFFFFFF},
        // The title white 黑体 20.
        {Part::kLabel, "基本参数库存表", Look::kTextColour, At(0xFFFFFF, 255)},
        {Part::kLabel, "基本参数库存表", Look::kFontSize, 20},
        look_table::FontName(Part::kLabel, "基本参数库存表", "黑体"),
        Cells("一级库存总表", {2, 6, -2, 7}, Look::kBackground, 0xDEF7FE),
        Cells("一级库存总表", {2, 12, -2, 13}, Look::kBackground, 0xDEF7FE),
        Cells("一级库存总表", {2, 0, -2, -1}, Look::kTextColour, 0x000000),
    };
    BasicStockWindow window{goods_ui, goods};
    stock_test::OpenWindow(goods, window);
    ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), rows));
  }
}

// 仓库设置 on the skin with white as its theme.
TEST_F(StockLookSweep, TheWarehouseWindowsThemeIsWhite) {
  WarehouseWindow window{goods_ui, goods};
  stock_test::OpenWindow(goods, window);
  const std::vector<LookRow> rows = {{Part::kWindow, "", Look::kThemeColour, 0xFFFFFF}};
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), rows));
}

// The window tests' shop: two warehouses, 棉袜 and T恤 with its colour × size matrix.
class StockWindowsLookSweep : public goods_test::GoodsFixture {
 protected:
  StockWindowsLookSweep() {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
  }
  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
};

// 二级商品库存单表编辑 as the navigator opens it on a matrix goods item: the cells' editable columns
// over the cell rows, as in the navigator's sheet.
TEST_F(StockWindowsLookSweep, TheStockSheetEditorsCellColumnsAreTinted) {
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
  stock_test::OpenWindow(goods, navigator);
  ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 3, 1));
  rt::test::ProcessPendingEvents();
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  ASSERT_GT(rt::GridRowCount(sheet.单表.Grid()), 3) << "a matrix of cells";
  const std::vector<LookRow> rows = {Cells("单表", {2, 2, -2, 6}, Look::kBackground, 0xDEF7FE)};
  look_table::ExpectNoDifferences(look_table::LookDifferences(sheet.form.Handle(), rows));
}

// 套餐 on a matrix kit: the preview cell a composition lands on is marked olive; 清除 makes it white.
TEST_F(StockWindowsLookSweep, TheKitPreviewMarksAComposedCellAndClearsItWhite) {
  AddCategory("服装", 1, 1);
  AddGoods({{"分类", "服装"},
            {"商品编号", "A01"},
            {"商品名称", "袜子"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"}});
  AddKits(stock_test::TwoKits("A01"));
  KitWindow window{goods_ui, goods};
  stock_test::OpenWindow(goods, window);
  // K02, the matrix kit; the preview's (红, 1) cell; two 袜子 composed into it.
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐导航表.Handle(), 2, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(window.预览表.Handle(), 1, 1));
  rt::TreeBox& tree = window.套餐分类框;
  int category = 0;
  while (category < tree.Count() && tree.Title(category) != "服装") ++category;
  ASSERT_TRUE(rt::test::ChooseTreeItem(tree.Handle(), category));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐商品表.Handle(), 1, 2));
  rt::test::ProcessPendingEvents();
  // Goods without heads: each item cell becomes 综合 when it is opened.
  for (const int column : {kit_edit_column::kRowItem, kit_edit_column::kColumnItem}) {
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐编辑表.Handle(), 1, column));
    rt::test::ProcessPendingEvents();
  }
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.套餐编辑表.Handle(), 1, kit_edit_column::kQuantity, "2"));
  rt::test::ProcessPendingEvents();
  stock_test::PressButton(window.Handle(), window.add_or_save);
  ASSERT_EQ(rt::GridCellText(window.预览表.Grid(), 1, 1), "有合成") << goods_test::BoxTexts(script).size();
  EXPECT_TRUE(surprises.empty());
  const std::vector<LookRow> marked = {Cells("预览表", {1, 1, 1, 1}, Look::kBackground, 0x00D8D8)};
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), marked));
  stock_test::PressButton(window.Handle(), window.clear_cell);
  const std::vector<LookRow> cleared = {Cells("预览表", {1, 1, 1, 1}, Look::kBackground, 0xFFFFFF)};
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.Handle(), cleared));
}

}  // namespace
