// The kit window driven as a user drives it.
#include "stock/kit_window.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"

namespace {

using namespace tarvin;
namespace ec = kit_edit_column;

class KitWindowTest : public goods_test::GoodsFixture {
 public:
  KitWindowTest() {
    goods_ui.Start();
    AddWarehouses({{401, "总仓"}});
    AddGoods({{"商品编号", "A01"}, {"商品名称", "袜子"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}});
    AddKits(stock_test::TwoKits("A01"));
  }
  // Kit K01 (袜子 loaded) open, the picker listing category 服装 with goods 外套 (B01, no items).
  void OpenKitOneWithCoatsListed() {
    AddCategory("服装", 1, 1);
    AddGoods({{"分类", "服装"},
              {"商品编号", "B01"},
              {"商品名称", "外套"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"表头", "&"}});
    stock_test::OpenWindow(goods, window);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐导航表.Handle(), 1, 0));
    rt::test::ProcessPendingEvents();
    rt::TreeBox& tree = window.套餐分类框;
    int category = 0;
    while (category < tree.Count() && tree.Title(category) != "服装") ++category;
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree.Handle(), category));
    rt::test::ProcessPendingEvents();
  }
  void Press(ui::UiButton& button) { stock_test::PressButton(window.Handle(), button); }
  std::string Edit(int row, int column) { return rt::GridCellText(window.套餐编辑表.Grid(), row, column); }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  KitWindow window{goods_ui, goods};
};

TEST_F(KitWindowTest, TheKitRequestOpensTheWindowWithTheKitsListed) {
  RegisterStockWindows(goods, goods_ui);
  int rows = -1;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "套餐合成导航");
    rows = rt::GridRowCount(rt::FindControl(loop.window, "套餐导航表"));
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  goods.GoodsModuleEntry(4, 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(rows, 3);
  EXPECT_TRUE(surprises.empty());
}

// The working table the kits are listed through cannot be opened: the window says so by its file,
// and lists no kit as if the shop had none.
TEST_F(KitWindowTest, AnUnreadableKitListTableIsSaidNotShownEmpty) {
  goods.GoodsModuleEntry(99, 0);
  goods.CloseAllTables();
  ASSERT_TRUE(rt::WriteFileBytes(goods.TableSet().view, "not a table"));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(window.Create());
  const std::vector<std::string> boxes = goods_test::BoxTexts(script);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("无法读取 lsk\\lssjk.edb"), std::string::npos) << rt::GbkToUtf8(boxes[0]);
  EXPECT_NE(boxes[0].find("套件不能列出"), std::string::npos);
  EXPECT_EQ(rt::GridRowCount(window.套餐导航表.Grid()), 1);
}

TEST_F(KitWindowTest, APlainKitOpensByDoubleClickAndSavesWithButtonTwo) {
  stock_test::OpenWindow(goods, window);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐导航表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.add_or_save.Text(), "保存");
  EXPECT_EQ(Edit(1, ec::kName), "袜子");
  EXPECT_FALSE(window.预览表.Visible());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.add_or_save);
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"保存成功！"});
  EXPECT_EQ(FieldOf(Goods(), 2, "合计数量"), "A01*综合*综合*2*综合");

  // A matrix kit shows its preview above label 4; 按钮4 hides it again.
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐导航表.Handle(), 2, 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.add_or_save.Text(), "添加");
  EXPECT_TRUE(window.预览表.Visible());
  Press(window.按钮4);
  EXPECT_FALSE(window.预览表.Visible());
  EXPECT_TRUE(surprises.empty());
}

// A kit's code is a cell of the list like any other: clicked, it becomes current, and Enter typed
// then opens that kit as a double click does.
TEST_F(KitWindowTest, EnterTypedOnAKitsCodeOpensTheKit) {
  stock_test::OpenWindow(goods, window);
  ASSERT_TRUE(rt::test::ClickGridCell(window.套餐导航表.Handle(), 1, 0));
  EXPECT_EQ(rt::GridCursorRow(window.套餐导航表.Grid()), 1);
  rt::test::PressKey(window.套餐导航表.Handle(), rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(window.add_or_save.Text(), "保存");
  EXPECT_EQ(Edit(1, ec::kName), "袜子");
  EXPECT_TRUE(surprises.empty());
}

// Choosing a category with sub-categories opens it to them; a leaf lists its goods to pick from.
TEST_F(KitWindowTest, ACategoryWithSubCategoriesOpensAndALeafListsItsGoods) {
  AddCategory("服装", 1, 1);
  AddCategory("男装", 2, 1);
  AddGoods({{"分类", "服装\\男装"},
            {"商品编号", "B01"},
            {"商品名称", "外套"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"}});
  stock_test::OpenWindow(goods, window);
  rt::TreeBox& tree = window.套餐分类框;
  const auto item_titled = [&](const std::string& title) {
    int item = 0;
    while (item < tree.Count() && tree.Title(item) != title) ++item;
    return item;
  };
  const int parent = item_titled("服装");
  ASSERT_LT(parent, tree.Count());
  ASSERT_TRUE(tree.HasChildren(parent));
  tree.Collapse(parent);
  const int rows_before = rt::GridRowCount(window.套餐商品表.Grid());
  ASSERT_TRUE(rt::test::ChooseTreeItem(tree.Handle(), parent));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(tree.IsExpanded(parent));
  EXPECT_EQ(rt::GridRowCount(window.套餐商品表.Grid()), rows_before) << "a parent lists nothing";

  ASSERT_TRUE(rt::test::ChooseTreeItem(tree.Handle(), item_titled("男装")));
  rt::test::ProcessPendingEvents();
  const rt::GridHandle picker = window.套餐商品表.Grid();
  ASSERT_EQ(rt::GridRowCount(picker), 2);
  EXPECT_EQ(rt::GridCellText(picker, 1, 2), "B01");
  EXPECT_TRUE(surprises.empty());
}

// A component's code, name and items are the goods picked and the items chosen from their lists:
// a row added by the picker or loaded with the kit takes typing in its quantity alone.
TEST_F(KitWindowTest, OnlyTheQuantityOfAComponentRowTakesTyping) {
  OpenKitOneWithCoatsListed();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐商品表.Handle(), 1, 2));
  rt::test::ProcessPendingEvents();
  const rt::GridHandle edit = window.套餐编辑表.Grid();
  ASSERT_EQ(rt::GridRowCount(edit), 3) << "the loaded 袜子 and the picked 外套";
  for (int row : {1, 2}) {
    for (int column : {ec::kCode, ec::kName, ec::kRowItem, ec::kColumnItem})
      EXPECT_TRUE(rt::GridCellReadOnly(edit, row, column)) << row << ", " << column;
    EXPECT_FALSE(rt::GridCellReadOnly(edit, row, ec::kQuantity)) << row;
  }
  // Typed over, the new row's item cell keeps what it had.
  EXPECT_FALSE(rt::test::TypeIntoGridCell(window.套餐编辑表.Handle(), 2, ec::kRowItem, "红") &&
               rt::GridCellText(edit, 2, ec::kRowItem) == "红");
  EXPECT_TRUE(surprises.empty());
}

// One component once, whatever the path: picking goods without items twice is said "商品重复"
// as choosing the same items is, a quantity typed into a row repeating another removes that row,
// and 保存 refuses a component on two rows before anything is written.
TEST_F(KitWindowTest, AComponentRepeatedByAnyPathIsSaidAndNeverSaved) {
  OpenKitOneWithCoatsListed();
  if (HasFatalFailure()) return;
  const rt::GridHandle edit = window.套餐编辑表.Grid();
  for (int pick = 0; pick < 2; ++pick) {
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window.套餐商品表.Handle(), 1, 2));
    rt::test::ProcessPendingEvents();
  }
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"商品重复"});
  ASSERT_EQ(rt::GridRowCount(edit), 3) << "the loaded 袜子 and the picked 外套, once";
  rt::GridSetCellText(edit, 2, ec::kQuantity, "1");

  // A row made to repeat the loaded 袜子 (as the grid held before every path checked).
  const std::string stored = FieldOf(Goods(), 2, "合计数量");
  rt::GridSetCellText(edit, 2, ec::kCode, "A01");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.add_or_save);
  const std::string refused = "商品重复：第2行与第1行是同一商品的同一规格，请删除其中一行后再保存";
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"商品重复", refused}));
  EXPECT_EQ(rt::GridCursorRow(edit), 2);
  EXPECT_EQ(FieldOf(Goods(), 2, "合计数量"), stored);

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.套餐编辑表.Handle(), 2, ec::kQuantity, "3"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridRowCount(edit), 2);
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"商品重复", refused, "商品重复"}));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.add_or_save);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功！");
  EXPECT_EQ(FieldOf(Goods(), 2, "合计数量"), stored);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
