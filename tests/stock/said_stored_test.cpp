// The said-is-stored sweep (support/said_stored_sweep.h) over the stock editors: every box and cell
// the window offers, at every row of its grid (goods rows, an older record, the totals row), given a
// marker and saved with the window's own save, is stored in a declared place of its field or
// refused with a word; never a success over a marker stored nowhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "stock/basic_stock.h"
#include "stock/basic_stock_window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/stock_window_testing.h"
#include "support/said_stored_sweep.h"

namespace {

using namespace tarvin;

class SaidStoredStockTest : public goods_test::GoodsFixture {
 protected:
  SaidStoredStockTest() {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
  }
  said_stored::Window Sweeping(rt::HWND form, std::string name, std::function<void()> save) {
    return {form, std::move(name), folder.path(), Password(), std::move(save)};
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  int markers = 0;
};

// 基本参数库存表 over a category of a plain goods item, an older one whose flags are not eight, and
// its totals row.
TEST_F(SaidStoredStockTest, TheBasicStockEditorStoresOrRefusesEveryTextItTakes) {
  AddGoods({{"商品编号", "B01"},
            {"商品名称", "衬衫"},
            {"分类", "服装"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"K401数量", "2"},
            {"合计数量", "2"},
            {"图片", "※纯棉※※※※描述1|描述2|描述3  "}});
  // Older data: seven flags, as no editor of this version writes them.
  AddCraftedGoods({{"商品编号", "B03"}, {"分类", "服装"}, {"扩展方式", "0|0|0|0|0|0|0"}, {"图片", "旧详情"}});
  CategoryRoutines categories;
  categories.load_tree = [](GoodsModule&, rt::TreeBox& tree) { tree.AddItem(-1, "服装"); };
  categories.path_of = [](const rt::TreeBox& tree, int item) { return tree.Title(item); };
  categories.in_category = [](std::string_view field, std::string_view path) {
    return field.substr(0, path.size()) == path;
  };
  BasicStockWindow window{goods_ui, goods, categories};
  stock_test::OpenWindow(goods, window);
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(window.一级库存总表.Grid()), 5);
  std::vector<std::string> swept;
  const std::vector<said_stored::Fault> faults =
      said_stored::Sweep(Sweeping(window.Handle(), "基本参数库存表",
                                  [&] { stock_test::PressButton(window.Handle(), window.保存); }),
                         markers, &swept);
  EXPECT_TRUE(faults.empty()) << said_stored::Lines(faults);
  // The goods row's figures and detail box take text; the older record and the totals row nothing.
  const std::vector<std::string> expected = {"基本参数库存表/一级库存总表(2,6)",
                                             "基本参数库存表/一级库存总表(2,7)",
                                             "基本参数库存表/一级库存总表(2,12)",
                                             "基本参数库存表/编辑框1 at 一级库存总表 row 2",
                                             "基本参数库存表/超级编辑框1 at 一级库存总表 row 2",
                                             "基本参数库存表/超级编辑框2 at 一级库存总表 row 2"};
  EXPECT_EQ(swept, expected);
}

// The stock sheet editor over an item with a detail text per cell: its cell rows and totals row.
TEST_F(SaidStoredStockTest, TheStockSheetStoresOrRefusesEveryTextItTakes) {
  AddGoods({{"商品编号", "M01"},
            {"商品名称", "T恤"},
            {"扩展方式", "2|1|0|0|1|0|0|0"},
            {"表头", "红!黄&1!2"},
            {"内容", "S!M! &S!M! &!! "},
            {"K401数量", "1!2!3&1!2!3&2!4!6"},
            {"合计数量", "1!2!3&1!2!3&2!4!6"}});
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
  stock_test::OpenWindow(goods, navigator);
  ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 2, 1));
  rt::test::ProcessPendingEvents();
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(sheet.商品编号框.Text(), "M01");
  std::vector<std::string> swept;
  const std::vector<said_stored::Fault> faults =
      said_stored::Sweep(Sweeping(sheet.form.Handle(), "二级商品库存单表编辑",
                                  [&] { rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0); }),
                         markers, &swept);
  EXPECT_TRUE(faults.empty()) << said_stored::Lines(faults);
  // Every cell row's detail box is swept; the totals row takes nothing.
  for (int row = 2; row <= 5; ++row)
    for (const char* box : {"编辑框1", "超级编辑框1", "超级编辑框2"}) {
      const std::string name =
          "二级商品库存单表编辑/" + std::string(box) + " at 单表 row " + std::to_string(row);
      EXPECT_NE(std::find(swept.begin(), swept.end(), name), swept.end()) << rt::GbkToUtf8(name);
    }
  for (const std::string& name : swept)
    EXPECT_EQ(name.find("row 6"), std::string::npos) << rt::GbkToUtf8(name);
  EXPECT_NE(std::find(swept.begin(), swept.end(), "二级商品库存单表编辑/单表(2,5)"), swept.end());
}

// 商品库存编辑导航: its goods list (every row, each loading its sheet below, the totals row emptying
// it) and the sheet, saved with the navigator's 保存.
TEST_F(SaidStoredStockTest, TheStockNavigatorStoresOrRefusesEveryTextItTakes) {
  for (const goods_test::FieldTexts& item : stock_test::SockAndShirt()) AddGoods(item);
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
  stock_test::OpenWindow(goods, navigator);
  // The sweep walks the goods list first and leaves its totals row current; the sheet's cells are
  // swept on the matrix item, clicked again before the sheet's turn.
  std::vector<std::string> swept;
  said_stored::Window window = Sweeping(navigator.Handle(), "商品库存编辑导航",
                                        [&] { stock_test::PressButton(navigator.Handle(), navigator.保存); });
  std::vector<said_stored::Fault> faults = said_stored::Sweep(window, markers, &swept);
  EXPECT_TRUE(swept.empty()) << "over the totals row the sheet takes nothing";
  ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 3, 1));
  rt::test::ProcessPendingEvents();
  ASSERT_GT(rt::GridRowCount(navigator.明细表.Grid()), 2);
  window.grids = {"明细表"};  // the sheet's rows alone, the list's row kept
  faults = said_stored::Sweep(window, markers, &swept);
  EXPECT_TRUE(faults.empty()) << said_stored::Lines(faults);
  EXPECT_NE(std::find(swept.begin(), swept.end(), "商品库存编辑导航/明细表(2,2)"), swept.end());
}

}  // namespace
