// The basic-parameter stock editor driven as a user drives it.
#include "stock/basic_stock_window.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/basic_stock.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"

namespace {

using namespace tarvin;
namespace bc = basic_column;

// A category tree of two items standing in for the goods windows' routines: 服装 and 鞋帽.
CategoryRoutines TwoCategories() {
  CategoryRoutines routines;
  routines.load_tree = [](GoodsModule&, rt::TreeBox& tree) {
    tree.AddItem(-1, "服装");
    tree.AddItem(-1, "鞋帽");
  };
  routines.path_of = [](const rt::TreeBox& tree, int item) { return tree.Title(item); };
  routines.in_category = [](std::string_view field, std::string_view path) {
    return field.substr(0, path.size()) == path;
  };
  return routines;
}

class BasicStockWindowTest : public goods_test::GoodsFixture {
 public:
  BasicStockWindowTest() {
    goods_ui.Start();
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    AddGoods({{"商品编号", "B01"},
              {"商品名称", "衬衫"},
              {"分类", "服装"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"K401数量", "2"},
              {"K401金额", "20"},
              {"K402数量", "8"},
              {"K402金额", "80"},
              {"合计数量", "10"},
              {"合计金额", "100"},
              {"图片", "※纯棉※※※※描述1|描述2|描述3  "}});
    AddGoods({{"商品编号", "B02"}, {"分类", "鞋帽"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"K401数量", "1"}});
  }
  void Open() { stock_test::OpenWindow(goods, window); }
  void Press(ui::UiButton& button) { stock_test::PressButton(window.Handle(), button); }
  std::string Cell(int row, int column) { return rt::GridCellText(window.一级库存总表.Grid(), row, column); }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  BasicStockWindow window{goods_ui, goods, TwoCategories()};
};

TEST_F(BasicStockWindowTest, TheBasicStockRequestOpensTheEditorEmpty) {
  RegisterStockWindows(goods, goods_ui);
  int rows = -1;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "基本参数商品库存编辑");
    rows = rt::GridRowCount(rt::FindControl(loop.window, "一级库存总表"));
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  goods.GoodsModuleEntry(3, 2);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(rows, 2);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(BasicStockWindowTest, ACategoryIsEditedAndSavedWithItsDetailTexts) {
  Open();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"请先选择分类"});

  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(window.一级库存总表.Grid()), 4);
  EXPECT_EQ(Cell(2, bc::kCode), "B01");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.一级库存总表.Handle(), 2, bc::kQuantity, "5"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Cell(2, bc::kTotalQuantity), "13");
  // The detail box shows the row's text; what is typed there is stored with 添加.
  EXPECT_TRUE(window.详情.Visible());
  EXPECT_EQ(window.详情.超级编辑框1.Text(), "纯棉");
  window.详情.超级编辑框2.SetText("可机洗");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.详情.添加详情.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Cell(2, bc::kDetailText), "※纯棉※可机洗※※※描述1|描述2|描述3  ");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"请先选择分类", "完成", "保存成功！"}));
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "5");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "13");
  EXPECT_EQ(FieldOf(Goods(), 1, "图片"), "※纯棉※可机洗※※※描述1|描述2|描述3  ");
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "1");
  EXPECT_TRUE(surprises.empty());
}

// A picture path is kept as chosen, so one holding a separator of the detail or matrix texts,
// which the build would replace, or of a document's lines, where line entry carries the detail, is
// refused and the row keeps its text.
TEST_F(BasicStockWindowTest, APicturePathHoldingASeparatorIsRefusedAndOthersAreKeptWhole) {
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(window.一级库存总表.Handle(), 2, bc::kQuantity));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(window.详情.Visible());
  const std::string before = Cell(2, bc::kDetailText);
  for (const std::string name : {"新款!.jpg", "A&B.jpg", "A|B.jpg", "图※.jpg", "T$1.jpg", "价￥.jpg"}) {
    SCOPED_TRACE(name);
    folder.Write(name, "picture");
    rt::test::ExpectFileChoice(script, folder.File(name));
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.详情.按钮1.Click();
    rt::test::ProcessPendingEvents();
    ASSERT_FALSE(script.Seen().empty());
    EXPECT_NE(script.Seen().back().text.find("图片路径中含有分隔符"), std::string::npos);
    EXPECT_EQ(Cell(2, bc::kDetailText), before);
    EXPECT_EQ(window.详情.编辑框1.Text(), "");
  }
  folder.Write("衬衫.jpg", "picture");
  rt::test::ExpectFileChoice(script, folder.File("衬衫.jpg"));
  window.详情.按钮1.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(window.详情.编辑框1.Text().ends_with("衬衫.jpg"));
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(script.Seen().size(), 13u) << "no box for a path without separators";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(BasicStockWindowTest, ATypedPriceIsSavedAsItsNumberOrRefusedWithNothingWritten) {
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  const goods_test::TableTexts before = Texts(Goods());
  const rt::HWND grid = window.一级库存总表.Handle();
  for (const char* typed : {"十二", "1,20", "￥", "12.345"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 2, bc::kPrice, typed));
    rt::test::ProcessPendingEvents();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    Press(window.保存);
    EXPECT_EQ(goods_test::BoxTexts(script).back(), std::string(typed) == "12.345"
                                                       ? "标价：金额最多两位小数，请重新输入"
                                                       : "标价：金额格式错误，请重新输入");
    EXPECT_EQ(rt::GridCursorRow(window.一级库存总表.Grid()), 2);
    EXPECT_EQ(rt::GridCursorColumn(window.一级库存总表.Grid()), bc::kPrice);
    EXPECT_EQ(Texts(Goods()), before);
  }
  // Read back by the stored-text rule, "1,200" would be a price of 1.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 2, bc::kPrice, "1,200"));
  rt::test::ProcessPendingEvents();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功！");
  EXPECT_EQ(FieldOf(Goods(), 1, "价格"), "1200");
  EXPECT_EQ(Cell(2, bc::kPrice), "1200");
  EXPECT_TRUE(surprises.empty());
}

// A goods item listed without stock values (its flags are not eight, "0|0|0") shows none and takes none:
// its 库存数量, 库存金额 and 标价 cells are read-only, a typed 9 is not taken, and 保存 leaves it as
// it was.
TEST_F(BasicStockWindowTest, ARowWithoutStockValuesTakesNoTypedStock) {
  AddCraftedGoods({{"商品编号", "B03"}, {"商品名称", "套衫"}, {"分类", "服装"}, {"扩展方式", "0|0|0"}});
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(Cell(3, bc::kCode), "B03");
  const goods_test::TableTexts before = Texts(Goods());
  const rt::HWND grid = window.一级库存总表.Handle();
  for (const int column : {bc::kQuantity, bc::kAmount, bc::kPrice}) {
    SCOPED_TRACE(column);
    EXPECT_FALSE(rt::GridCellReadOnly(grid, 2, column)) << "B01 shows its stock and takes typing";
    EXPECT_TRUE(rt::GridCellReadOnly(grid, 3, column));
    rt::test::TypeIntoGridCell(grid, 3, column, "9");
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(3, column), "");
  }
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功！");
  EXPECT_EQ(Texts(Goods()).at(3), before.at(3)) << "B03, the third record";
  EXPECT_TRUE(surprises.empty());
}

// 库存数量 is a number column: it keeps every key, and the save reads the figure. Keys it used to
// drop turned "1,20" into 120 and "1e5" into 15, saved with 保存成功！.
TEST_F(BasicStockWindowTest, ATypedQuantityKeepsEveryKeyAndIsSavedAsItsFigureOrRefused) {
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  const goods_test::TableTexts before = Texts(Goods());
  const rt::HWND grid = window.一级库存总表.Handle();
  for (const char* typed : {"1,20", "1e5", "1.2.3"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 2, bc::kQuantity, typed));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(2, bc::kQuantity), typed);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    Press(window.保存);
    EXPECT_EQ(goods_test::BoxTexts(script).back(), "库存数量：数量格式错误，请重新输入");
    EXPECT_EQ(rt::GridCursorColumn(window.一级库存总表.Grid()), bc::kQuantity);
    EXPECT_EQ(Texts(Goods()), before);
  }
  struct Case {
    const char* typed;
    const char* stored;
    const char* total;  // 合计数量: the other warehouse's 8 added
  };
  for (const Case& c :
       {Case{"1,200", "1200", "1208"}, Case{"１，２００", "1200", "1208"}, Case{"+3", "3", "11"}}) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(grid, 2, bc::kQuantity, c.typed));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(2, bc::kQuantity), c.typed);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    Press(window.保存);
    EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功！");
    EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), c.stored);
    EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), c.total);
    EXPECT_EQ(Cell(2, bc::kQuantity), c.stored);
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(BasicStockWindowTest, NewPageTitlesRewriteTheDetailCellOfTheCurrentRow) {
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickGridCell(window.一级库存总表.Handle(), 2, bc::kQuantity));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(window.详情.Visible());
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "标题设置");
    // Each title box is emptied key by key; the first then gets a new title.
    for (const char* name : {"编辑框1", "编辑框2"}) {
      const rt::HWND box = rt::test::FindControl(loop.window, name);
      rt::test::PressKey(box, rt::VK_END);
      for (int i = 0; i < 8; ++i) rt::test::PressKey(box, rt::VK_BACK);
    }
    rt::test::Type(rt::test::FindControl(loop.window, "编辑框1"), "材质");
    rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));
    return std::nullopt;
  });
  window.详情.按钮11.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(Cell(2, bc::kDetailText), "※纯棉※※※※材质||描述3  ");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(BasicStockWindowTest, F1AsksForTheWarehouseHelp) {
  Open();
  rt::test::PressKey(window.一级库存总表.Handle(), rt::VK_F1);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(context.help.Recorded(), (std::vector<HelpRequest>{{"仓库说明", 2}}));
}

// The detail box over a row whose detail no save keeps: the totals row (reached from a goods row,
// the box open) and an older goods item whose flags are not eight, which 保存 passes by. The box
// goes and takes nothing there: 添加 says why instead of "完成", and 保存 leaves both items' 图片.
TEST_F(BasicStockWindowTest, TheDetailBoxTakesNothingOverARowNoSaveKeepsTheDetailOf) {
  // Older data: seven flags, as no editor of this version writes them.
  AddCraftedGoods({{"商品编号", "B03"}, {"分类", "服装"}, {"扩展方式", "0|0|0|0|0|0|0"}, {"图片", "旧详情"}});
  Open();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.一级分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(window.一级库存总表.Grid()), 5);
  ASSERT_EQ(Cell(3, bc::kCode), "B03");
  const auto click = [&](int row) {
    ASSERT_TRUE(rt::test::ClickGridCell(window.一级库存总表.Handle(), row, bc::kQuantity));
    rt::test::ProcessPendingEvents();
  };
  const struct {
    int row;
    const char* said;
  } rows[] = {{4, "合计行没有商品详情，详情未保存"},
              {3, "该商品的扩展方式不是8项，本表不存它的库存和详情，详情未保存"}};
  for (const auto& [row, said] : rows) {
    SCOPED_TRACE(row);
    click(2);
    ASSERT_TRUE(window.详情.Visible());
    click(row);
    EXPECT_FALSE(window.详情.Visible()) << "no box over a row whose detail is kept nowhere";
    window.详情.超级编辑框1.SetText("标记");
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.详情.添加详情.Click();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(goods_test::BoxTexts(script).back(), said);
    EXPECT_EQ(Cell(row, bc::kDetailText), "");
  }
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功！");
  EXPECT_EQ(FieldOf(Goods(), 1, "图片"), "※纯棉※※※※描述1|描述2|描述3  ");
  EXPECT_EQ(FieldOfCode(Goods(), "B03", "图片"), "旧详情");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
