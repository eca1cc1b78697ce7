// The goods windows' looks from their table: each window below is opened as goods entry opens it,
// and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "goods/windows/category_editor.h"
#include "goods/windows/recategorise_window.h"
#include "goods_windows_fixture.h"
#include "support/look_table.h"

namespace {

using namespace tarvin;
using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class GoodsLookSweep : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsLookSweep() {
    AddWarehouses({{401, "总仓"}});
    // One goods item of each matrix kind the goods editor writes, in list order.
    AddGoods({{"商品编号", "P01"}, {"扩展方式", "0|0|0|0|0|0|0|0"}});
    AddGoods(testing_support::WithHeads({{"商品编号", "M01"}, {"扩展方式", "2|0|0|0|0|0|0|0"}}, "红!黄&S!M"));
  }
};

// The navigator's title white 黑体 24 bold over the banner; its first eight buttons black at 180,
// the ninth (打开全部分类) in the button's own black at 210.
std::vector<LookRow> NavigatorLooks() {
  std::vector<LookRow> rows = {
      {Part::kLabel, "商品录入导航", Look::kTextColour, At(0xFFFFFF, 255)},
      {Part::kLabel, "商品录入导航", Look::kFontSize, 24},
      {Part::kLabel, "商品录入导航", Look::kFontStyle, 1},
      look_table::FontName(Part::kLabel, "商品录入导航", "黑体"),
      {Part::kButton, "打开全部分类", Look::kTextColour, At(0, 210)},
  };
  for (const char* button : {"分类筛选", "库存", "编辑", "分类", "删除", "调整分类", "打印表格", "打印设置"})
    rows.push_back({Part::kButton, button, Look::kTextColour, At(0, 180)});
  // Each goods row's 套件 cell in its matrix kind's colour: none black, a matrix ("2") blue.
  rows.push_back(look_table::Cell("导航表", 2, 8, Look::kTextColour, 0x000000));
  rows.push_back(look_table::Cell("导航表", 3, 8, Look::kTextColour, 0xFF0000));
  return rows;
}

// The category windows' titles are white over the skin as the navigator's is.
std::vector<LookRow> WhiteTitles(std::initializer_list<const char*> titles) {
  std::vector<LookRow> rows;
  for (const char* title : titles)
    rows.push_back({Part::kLabel, title, Look::kTextColour, At(0xFFFFFF, 255)});
  return rows;
}

TEST_F(GoodsLookSweep, EveryElementLooksAsItsTableRowSays) {
  std::unique_ptr<CategoryEditor> editor;
  std::unique_ptr<RecategoriseWindow> recategorise;
  struct WindowLooks {
    const char* window;
    std::function<rt::HWND()> open;
    std::vector<LookRow> rows;
  };
  const WindowLooks windows[] = {
      {"商品录入导航",
       [this] {
         Open();
         return navigator.Handle();
       },
       NavigatorLooks()},
      {"商品分类",
       [this, &editor] {
         editor = std::make_unique<CategoryEditor>(goods_ui, goods, &navigator.属性分类框);
         EXPECT_TRUE(editor->Create(0));
         editor->form.Show();
         return editor->form.Handle();
       },
       WhiteTitles({CategoryEditor::kCaption})},
      {"调整分类",
       [this, &recategorise] {
         recategorise = std::make_unique<RecategoriseWindow>(goods_ui, goods, [] {});
         EXPECT_TRUE(recategorise->Create(0));
         recategorise->form.Show();
         return recategorise->form.Handle();
       },
       WhiteTitles({"现行分类", "要改成的分类"})},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    const rt::HWND handle = window.open();
    ASSERT_NE(handle, 0);
    rt::test::ProcessPendingEvents();
    look_table::ExpectNoDifferences(look_table::LookDifferences(handle, window.rows));
  }
}

}  // namespace
