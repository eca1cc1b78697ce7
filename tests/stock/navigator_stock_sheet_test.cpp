// The stock sheet docked under the goods navigator's list: opened by 库存, by the creation and by
// the menu command 单表综合, reloaded by every move of the list's current row, closed with the
// navigator.
#include <gtest/gtest.h>

#include <cstdlib>

#include "goods/goods_lookup.h"
#include "goods/goods_window_helpers.h"
#include "goods/windows/goods_windows_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/window.h"
#include "stock/goods_matrix.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

class NavigatorStockSheetTest : public goods_test::GoodsWindowsFixture {
 protected:
  NavigatorStockSheetTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
    AddGoods({{"商品编号", "X01"}, {"商品名称", "旧帽"}, {"扩展方式", "0|0|0|0|0|0|1|0"}, {"表头", "&"}});
    RegisterStockWindows(goods, goods_ui);
  }

  rt::HWND Sheet() { return navigator.StockSheet() != nullptr ? navigator.StockSheet()->Handle() : 0; }
  std::string SheetCode() { return rt::test::ControlText(rt::test::FindControl(Sheet(), "商品编号框")); }
  rt::HWND SheetGrid() { return rt::test::FindControl(Sheet(), "单表"); }
  rt::RECT PlaceOf(rt::HWND window) {
    rt::RECT rect{};
    rt::GetWindowRect(window, &rect);
    return rect;
  }
};

TEST_F(NavigatorStockSheetTest, TheNavigatorOpensWithTheSheetDockedUnderItsSplitterOnTheFirstGoods) {
  Open();
  ASSERT_NE(Sheet(), 0u);
  EXPECT_EQ(SheetCode(), "P01");
  EXPECT_EQ(rt::GridCellText(SheetGrid(), 0, mc::kQuantity), "总仓");
  EXPECT_EQ(rt::GridCellText(SheetGrid(), 2, mc::kQuantity), "3");
  // The list ends at the splitter, the sheet takes its width and the client area below it.
  const rt::RECT splitter = PlaceOf(navigator.录入导航分隔条.Handle());
  const rt::RECT sheet = PlaceOf(Sheet());
  const rt::RECT list = PlaceOf(navigator.导航表.Handle());
  EXPECT_EQ(list.bottom, splitter.top);
  EXPECT_EQ(sheet.top, splitter.bottom);
  EXPECT_EQ(sheet.left, splitter.left);
  EXPECT_EQ(sheet.right, splitter.right);
  EXPECT_GT(sheet.bottom - sheet.top, 100);
  EXPECT_LT(sheet.bottom, PlaceOf(navigator.Handle()).bottom);
  // The docked sheet opens with its own widths: the article numbers shown, the totals hidden.
  EXPECT_EQ(rt::GridColumnWidth(SheetGrid(), mc::kArticleCode), 120);
  EXPECT_EQ(rt::GridColumnWidth(SheetGrid(), mc::kTotalQuantity), 0);
  EXPECT_FALSE(rt::IsWindowVisible(rt::test::FindControl(Sheet(), "工具条2")));
  EXPECT_TRUE(rt::IsWindowVisible(rt::test::FindControl(Sheet(), "按钮5")));

  const rt::HWND docked = Sheet();
  navigator.form.Close();
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(rt::IsWindow(docked));
}

// Restored and moved down the screen, the window keeps the list, the splitter and the docked sheet
// in its client area as maximised: the sheet is a child, placed below the splitter whatever the
// window's own top, and without a sheet the list reaches the client area's foot.
TEST_F(NavigatorStockSheetTest, TheSheetStaysUnderTheSplitterWhereverTheWindowStands) {
  Open();
  ToggleMaximizeInWorkArea(navigator.Handle());
  navigator.form.Move(40, 200, 1000, 560);
  rt::test::ProcessPendingEvents();
  ASSERT_GT(PlaceOf(navigator.Handle()).top, 100);
  const rt::RECT splitter = PlaceOf(navigator.录入导航分隔条.Handle());
  EXPECT_EQ(PlaceOf(navigator.导航表.Handle()).bottom, splitter.top);
  EXPECT_EQ(PlaceOf(Sheet()).top, splitter.bottom);
  EXPECT_LE(PlaceOf(Sheet()).bottom, PlaceOf(navigator.Handle()).bottom);

  Editor().form.Close();
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮3"));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.StockSheet(), nullptr);
  // The skinned window draws its own frame: its client area is the whole window.
  const int foot = PlaceOf(navigator.Handle()).top + navigator.form.ClientHeight();
  EXPECT_EQ(PlaceOf(navigator.导航表.Handle()).bottom, foot - 8);
  EXPECT_EQ(PlaceOf(navigator.录入导航分隔条.Handle()).bottom, foot - 8);
}

TEST_F(NavigatorStockSheetTest, MovingTheCurrentRowReloadsTheSheetAndTheEditor) {
  Open();
  ClickRow(3);
  EXPECT_EQ(SheetCode(), "M01");
  EXPECT_EQ(rt::GridCellText(SheetGrid(), 2, 1), "S");
  EXPECT_EQ(rt::GridCellText(SheetGrid(), 2, mc::kQuantity), "1");
  EXPECT_EQ(Editor().编号框.Text(), "M01");
  // Saved from the dock, the matrix goes into the goods table; the list's columns stay as they are.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(SheetGrid(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  AnswerBoxes(1);
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮5"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(rt::GridCellText(navigator.List(), 3, kListCode), "M01");

  ClickRow(2);
  EXPECT_EQ(SheetCode(), "P01");
  EXPECT_EQ(Editor().编号框.Text(), "P01");
  EXPECT_TRUE(surprises.empty());
}

// The goods editor holds typed edits of the item the docked sheet shows. The sheet's save rewrites
// only the item's stock: the edits stay, and 修改 then stores them over that stock. Edits whose
// heads reshaped the stock texts cannot stay over a save of that stock: the editor says so before
// it reads the item again.
TEST_F(NavigatorStockSheetTest, ASheetSaveKeepsTheEditorsTypedWorkOrSaysItGoes) {
  Open();
  ClickRow(3);
  GoodsEditor& editor = Editor();
  ASSERT_EQ(editor.编号框.Text(), "M01");
  const auto save_sheet = [&](const char* pieces) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(SheetGrid(), 2, mc::kQuantity, pieces));
    rt::test::ProcessPendingEvents();
    rt::test::Click(rt::test::FindControl(Sheet(), "按钮5"));
    // The save's wait window goes at its next tick.
    testing_support::WaitUntil([&] { return goods.Print().wait_window.Window() == 0; },
                               [] { rt::test::ProcessPendingEvents(); });
  };
  editor.名称框.SetText("厚T恤");
  editor.综合树型框.SetSelection(3);  // 黄 gains L, no wider than 红: no stock text changes shape
  editor.编辑框1.SetText("L");
  editor.AddChildItem();
  ASSERT_EQ(editor.综合树型框.Count(), 6);
  AnswerBoxes(1);
  save_sheet("6");
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"保存成功"}));
  EXPECT_EQ(editor.名称框.Text(), "厚T恤");
  EXPECT_EQ(editor.综合树型框.Count(), 6);
  AnswerBoxes(2);
  editor.form.BringToFront();  // the sheet's click raised the navigator over it
  PressEditorButton(2);
  EXPECT_EQ(script.Seen().back().text, "修改成功");
  EXPECT_EQ(FieldOf(Goods(), 2, "商品名称"), "厚T恤");
  EXPECT_EQ(FieldOf(Goods(), 2, "内容"), "S!M! &M!L! &!! ");
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");

  // A colour added reshapes every stock text: the sheet's save of the old shape cannot go under it.
  editor.名称框.SetText("薄T恤");
  editor.综合树型框.SetSelection(0);
  editor.编辑框1.SetText("蓝");
  editor.AddSiblingItem();
  ASSERT_EQ(editor.综合树型框.Count(), 7);
  const std::size_t seen = script.Seen().size();
  AnswerBoxes(2);
  save_sheet("5");
  const std::vector<std::string> texts = goods_test::BoxTexts(script);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(seen), texts.end()),
            (std::vector<std::string>{
                "商品“M01”已在其他窗口保存，本窗口尚未修改保存的内容将放弃，商品重新读入", "保存成功"}));
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "5!2!7&4!!4&9!2!11");
  EXPECT_EQ(editor.名称框.Text(), "厚T恤");
  EXPECT_EQ(editor.综合树型框.Count(), 6);
  EXPECT_TRUE(surprises.empty());
}

// A 货号 typed in the stock sheet for a plain item is what a scan finds it by: the editor's 修改 of its
// name and limit, and of its code, keeps it, and the till still finds the item by it.
TEST_F(NavigatorStockSheetTest, AnEditorSaveKeepsAPlainItemsTypedArticleCode) {
  Open();
  ClickRow(2);
  GoodsEditor& editor = Editor();
  ASSERT_EQ(editor.编号框.Text(), "P01");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(SheetGrid(), 2, mc::kArticleCode, "6901"));
  rt::test::ProcessPendingEvents();
  AnswerBoxes(1);
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮5"));
  testing_support::WaitUntil([&] { return goods.Print().wait_window.Window() == 0; },
                             [] { rt::test::ProcessPendingEvents(); });
  ASSERT_EQ(FieldOfCode(Goods(), "P01", "总条码"), "6901");
  const auto scanned = [&] {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Goods(), ""));
    return FindGoodsByArticleCode(table, "6901").record != 0 ? table.ReadText("商品编号") : std::string();
  };
  const auto modify = [&](const char* code, const char* name) {
    editor.编号框.SetText(code);
    editor.名称框.SetText(name);
    editor.上限框.SetText("50");
    AnswerBoxes(2);
    editor.form.BringToFront();  // the sheet's click raised the navigator over it
    PressEditorButton(2);
    EXPECT_EQ(script.Seen().back().text, "修改成功");
  };
  modify("P01", "厚棉袜");
  EXPECT_EQ(FieldOfCode(Goods(), "P01", "商品名称"), "厚棉袜");
  EXPECT_EQ(FieldOfCode(Goods(), "P01", "总条码"), "6901") << "the owner's 货号 is written over";
  EXPECT_EQ(scanned(), "P01");
  modify("P09", "厚棉袜");
  EXPECT_EQ(FieldOfCode(Goods(), "P09", "总条码"), "6901");
  EXPECT_EQ(scanned(), "P09");
  EXPECT_TRUE(surprises.empty());
}

// The other way round: the editor's 修改 stores the item's stock as it read it, so pieces typed in
// the sheet and not yet saved cannot stay; the sheet says so before it reads the item again, and
// says nothing when it holds no typed pieces.
TEST_F(NavigatorStockSheetTest, AnEditorSaveSaysTheSheetsUnsavedPiecesGo) {
  Open();
  ClickRow(3);
  GoodsEditor& editor = Editor();
  ASSERT_EQ(editor.编号框.Text(), "M01");
  const auto save_editor = [&](const char* name) {
    editor.名称框.SetText(name);
    const std::size_t seen = script.Seen().size();
    AnswerBoxes(3);
    editor.form.BringToFront();
    PressEditorButton(2);
    const std::vector<std::string> texts = goods_test::BoxTexts(script);
    return std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(seen), texts.end());
  };
  const std::string stock = FieldOf(Goods(), 2, "K401数量");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(SheetGrid(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(save_editor("厚T恤"),
            (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！",
                                      "商品“M01”已在其他窗口保存，本窗口尚未保存的库存将放弃，商品重新读入",
                                      "修改成功"}));
  EXPECT_EQ(rt::GridCellText(SheetGrid(), 2, mc::kQuantity), "1");
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), stock);
  EXPECT_EQ(FieldOf(Goods(), 2, "商品名称"), "厚T恤");
  EXPECT_EQ(save_editor("薄T恤"),
            (std::vector<std::string>{"即将修改商品，原商品将被替换，请确认操作！", "修改成功"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(NavigatorStockSheetTest, StockDocksTheClosedSheetAgainUnlessTheGoodsIsNoLongerSold) {
  Open();
  // The editor docked at the right of the 800-pixel test screen covers the strip's close button.
  Editor().form.Close();
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮3"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(navigator.StockSheet(), nullptr);

  ClickRow(4);  // X01, no longer sold
  PressNavigatorButton(2);
  EXPECT_EQ(navigator.StockSheet(), nullptr);
  ClickRow(3);
  PressNavigatorButton(2);
  ASSERT_NE(Sheet(), 0u);
  EXPECT_EQ(SheetCode(), "M01");
}

TEST_F(NavigatorStockSheetTest, TheMenuCommandsOpenTheEditorAndTheSheet) {
  Open();
  Editor().form.Close();
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮3"));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(navigator.StockSheet(), nullptr);
  ASSERT_EQ(rt::test::FindForm("商品属性录入"), 0u);

  ASSERT_TRUE(navigator.form.Menu().Choose("添加商品"));
  rt::test::ProcessPendingEvents();
  EXPECT_NE(rt::test::FindForm("商品属性录入"), 0u);
  EXPECT_EQ(Editor().编号框.Text(), "P01");

  ClickRow(3);
  ASSERT_TRUE(navigator.form.Menu().Choose("单表综合"));
  rt::test::ProcessPendingEvents();
  ASSERT_NE(Sheet(), 0u);
  EXPECT_EQ(SheetCode(), "M01");
}

// The navigator with the sheet docked under its list; TARVIN_KEEP_PRINTS names a folder to keep the
// picture in for a look.
TEST_F(NavigatorStockSheetTest, DrawsTheSheetUnderTheList) {
  Open();
  ClickRow(3);
  Editor().form.Close();
  rt::test::ProcessPendingEvents();
  const char* keep = std::getenv("TARVIN_KEEP_PRINTS");
  const std::string png = keep != nullptr ? rt::JoinPath(keep, "navigator_stock_sheet.png")
                                          : folder.File("navigator_stock_sheet.png");
  ASSERT_TRUE(rt::test::SaveWindowPng(navigator.Handle(), png));
  EXPECT_EQ(rt::test::DrawnGridCellAt(rt::test::FindControl(Sheet(), "单表"), 2, 1).text, "S");
}

// A sheet taller than its place shows the grid's scroll bar, and scrolled down by it the 合计 row
// shows whole; one that fits shows no bar and its 合计 row whole where it stands.
TEST_F(NavigatorStockSheetTest, TheTotalsRowShowsWholeInTheGridsCellArea) {
  AddGoods(testing_support::WithHeads(
      {{"商品编号", "B01"},
       {"商品名称", "皮鞋"},
       {"扩展方式", "2|1|0|0|0|0|0|0"},
       {"K401数量",
        "1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!"
        "1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&6!6!6!6!6!6!6!6!6!6!60"},
       {"合计数量",
        "1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&1!"
        "1!1!1!1!1!1!1!1!1!10&1!1!1!1!1!1!1!1!1!1!10&6!6!6!6!6!6!6!6!6!6!60"}},
      "黑!白!红!蓝!灰!米&35!36!37!38!39!40!41!42!43!44"));
  Open();
  ClickRow(3);
  Editor().form.Close();
  rt::test::ProcessPendingEvents();
  const auto totals_shown_whole = [&] {
    const rt::HWND grid = SheetGrid();
    const int last = rt::GridRowCount(grid) - 1;
    EXPECT_EQ(rt::GridCellText(grid, last, 0), "合计");
    const rt::RECT area = rt::test::GridCellArea(grid);
    const rt::test::DrawnGridCell totals = rt::test::DrawnGridCellAt(grid, last, 0);
    EXPECT_EQ(totals.text, "合计");
    EXPECT_GE(totals.place.top, area.top);
    EXPECT_LE(totals.place.bottom, area.bottom);
  };
  EXPECT_EQ(SheetCode(), "M01");
  EXPECT_FALSE(rt::test::GridScrollBarShown(SheetGrid(), true));
  totals_shown_whole();

  ClickRow(5);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(SheetCode(), "B01");
  ASSERT_TRUE(rt::test::GridScrollBarShown(SheetGrid(), true));
  ASSERT_TRUE(rt::test::ScrollGridTo(SheetGrid(), rt::GridRowCount(SheetGrid()) - 1));
  totals_shown_whole();
  const char* keep = std::getenv("TARVIN_KEEP_PRINTS");
  if (keep != nullptr)
    rt::test::SaveWindowPng(navigator.Handle(), rt::JoinPath(keep, "stock_sheet_scrolled.png"));
}

}  // namespace

// Another warehouse chosen in the docked sheet while the list has no current goods row (as the
// navigator leaves it when its list empties) has no item to load: nothing of the item shown before
// is saved as that warehouse's stock.
TEST_F(NavigatorStockSheetTest, AWarehouseChosenWithNoGoodsRowSavesNoStaleStock) {
  Open();
  ClickRow(3);
  ASSERT_EQ(SheetCode(), "M01");
  const std::string before = FieldOf(Goods(), 2, "K402数量");
  const std::string total = FieldOf(Goods(), 2, "合计数量");
  navigator.SetCurrentRow(0);
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ChooseListItem(rt::test::FindControl(Sheet(), "仓库选择"), 1));  // 门店
  rt::test::ProcessPendingEvents();
  EXPECT_NE(rt::GridCellText(SheetGrid(), 2, mc::kQuantity), "1") << "总仓's stock shown under 门店";
  AnswerBoxes(2);
  rt::test::Click(rt::test::FindControl(Sheet(), "按钮5"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(FieldOf(Goods(), 2, "K402数量"), before);
  EXPECT_EQ(FieldOf(Goods(), 2, "合计数量"), total);
}
