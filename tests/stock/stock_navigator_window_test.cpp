// The stock navigator driven as a user drives it: rows clicked, sheet cells typed, buttons
// pressed, boxes answered by a script.
#include "stock/stock_navigator_window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/table_layout.h"
#include "goods/goods_changes.h"
#include "goods/goods_fixture.h"
#include "goods/goods_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/goods_matrix.h"
#include "stock/stock_list.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"
#include "stock/warehouse_changes.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;
namespace sc = stock_list_column;

class StockNavigatorWindowTest : public goods_test::GoodsFixture {
 public:
  explicit StockNavigatorWindowTest(const std::vector<std::pair<int, const char*>>& warehouses = {
                                        {401, "总仓"}, {402, "门店"}}) {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses(warehouses);
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
  }

  void Open() { stock_test::OpenWindow(goods, window); }
  void Press(ui::UiButton& button) { stock_test::PressButton(window.Handle(), button); }
  void ClickGoods(int row) {
    ASSERT_TRUE(rt::test::ClickGridCell(window.库存总表.Handle(), row, sc::kName));
    rt::test::ProcessPendingEvents();
  }
  std::string List(int row, int column) { return rt::GridCellText(window.库存总表.Grid(), row, column); }
  std::string Sheet(int row, int column) { return rt::GridCellText(window.明细表.Grid(), row, column); }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  StockNavigatorWindow window{goods_ui, goods, StockViewKind::kAll};
};

TEST_F(StockNavigatorWindowTest, TheStockRequestOpensTheNavigatorUntilItIsClosed) {
  RegisterStockWindows(goods, goods_ui);
  std::string first_code;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "商品库存编辑导航");
    first_code = rt::GridCellText(rt::FindControl(loop.window, "库存总表"), 2, 0);
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  goods.GoodsModuleEntry(3, 1);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(first_code, "P01");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockNavigatorWindowTest, AClickedGoodsItemShowsItsSheetWhichSavesFromTheNavigator) {
  Open();
  EXPECT_EQ(List(2, sc::kCode), "P01");
  EXPECT_EQ(List(3, sc::kCode), "M01");
  EXPECT_EQ(Sheet(0, mc::kQuantity), "总仓");
  ClickGoods(3);
  EXPECT_EQ(Sheet(2, 1), "S");
  EXPECT_EQ(Sheet(2, mc::kQuantity), "1");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.明细表.Handle(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Sheet(2, mc::kTotalQuantity), "6");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"保存成功"});
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(List(3, sc::kQuantity), "12");
  EXPECT_TRUE(surprises.empty());
}

// The sheet's cells keep every key; the save reads them, and the average price then follows the
// figures saved, not the 1 that "1,200" counted for while it was typed.
TEST_F(StockNavigatorWindowTest, ATypedAmountIsSavedAsItsFigureAndTheAveragePriceFollowsIt) {
  Open();
  ClickGoods(2);  // P01: 3 pieces for 30 here, 2 for 20 in the other warehouse
  const goods_test::TableTexts before = Texts(Goods());
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.明细表.Handle(), 2, mc::kAmount, "1e5"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Sheet(2, mc::kAmount), "1e5");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "库存金额：金额格式错误，请重新输入");
  EXPECT_EQ(Texts(Goods()), before);

  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.明细表.Handle(), 2, mc::kAmount, "１，２３０"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Sheet(2, mc::kAmount), "１，２３０");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401金额"), "1230");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计金额"), "1250");
  EXPECT_EQ(Sheet(2, mc::kAmount), "1230");
  EXPECT_EQ(Sheet(2, mc::kAverageCost), "250");  // 1250 / 5
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockNavigatorWindowTest, PreviousAndNextStayWithinTheGoodsRows) {
  Open();
  ClickGoods(2);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.上一条);
  Press(window.下一条);
  EXPECT_EQ(window.CurrentRow(), 3);
  EXPECT_EQ(Sheet(2, 1), "S");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Press(window.下一条);
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"到顶了", "到底了"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockNavigatorWindowTest, AnotherWarehouseRewritesTheListAndTheSheet) {
  Open();
  ClickGoods(2);
  window.仓库名称框.SetListIndex(1);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(List(2, sc::kQuantity), "2");
  EXPECT_EQ(Sheet(0, mc::kQuantity), "门店");
  EXPECT_EQ(Sheet(2, mc::kQuantity), "2");
  // Widths the user gives the sheet's hidden columns do not stick.
  ASSERT_TRUE(rt::test::ResizeGridColumn(window.明细表.Handle(), mc::kQuantity, 90));
  EXPECT_EQ(rt::GridColumnWidth(window.明细表.Grid(), mc::kQuantity), 90);
  for (int column : {mc::kPicture, mc::kOtherQuantity, mc::kOtherAmount, mc::kDetailText})
    EXPECT_EQ(rt::GridColumnWidth(window.明细表.Grid(), column), 0) << column;
}

// The legend of the row colours, and 全部打开 after a category: every goods item listed, no
// category left chosen in the tree.
TEST_F(StockNavigatorWindowTest, TheLegendNamesTheLimitColoursAndAllGoodsClearTheChosenCategory) {
  const CategoryRoutines routines{
      .load_tree = [](GoodsModule&, rt::TreeBox& tree) { tree.AddItem(-1, "服装"); },
      .path_of = [](const rt::TreeBox& tree, int item) { return tree.Title(item); },
      .in_category = [](std::string_view category, std::string_view path) { return category == path; }};
  StockNavigatorWindow with_tree{goods_ui, goods, StockViewKind::kAll, routines};
  stock_test::OpenWindow(goods, with_tree);
  const struct {
    rt::Label& label;
    const char* text;
  } legend[] = {{with_tree.标签1, "正常"}, {with_tree.标签2, "不够"}, {with_tree.标签3, "超额"}};
  for (const auto& item : legend) EXPECT_EQ(item.label.Caption(), item.text);
  for (const char* box : {"图片框1", "图片框2", "图片框3"})
    EXPECT_NE(rt::test::FindControl(with_tree.Handle(), box), 0u) << box;

  stock_test::PressButton(with_tree.Handle(), with_tree.筛选分类);
  ASSERT_TRUE(rt::test::ChooseTreeItem(with_tree.总分类框.Handle(), 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(with_tree.总分类框.Selection(), 0);
  EXPECT_EQ(with_tree.CurrentGoodsCode(), "");
  stock_test::PressButton(with_tree.Handle(), with_tree.全部打开);
  EXPECT_EQ(with_tree.总分类框.Selection(), -1);
  EXPECT_EQ(rt::GridCellText(with_tree.库存总表.Grid(), 2, sc::kCode), "P01");
  EXPECT_EQ(rt::GridCellText(with_tree.库存总表.Grid(), 3, sc::kCode), "M01");
}

class StockNavigatorUnreadGoods : public StockNavigatorWindowTest,
                                  public testing::WithParamInterface<bool> {};

// A goods table renamed by another version or by hand: its 扩展方式 stands under another name. It
// is refused at open as a damaged one is, so the owner is told once of the file and the field (never
// of the working copies it leaves unmade), no goods are listed (none shown with no stock and 合计
// 0), and neither 保存 nor a goods save writes. With and without the working copies of an earlier run.
TEST_P(StockNavigatorUnreadGoods, AGoodsTableLackingADeclaredFieldIsSaidOnceByNameAndNothingIsWritten) {
  if (GetParam()) {
    goods.GoodsModuleEntry(0, 0);
    goods.CloseAllTables();
  }
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), Password()));
    ASSERT_TRUE(table.RenameField("扩展方式", "扩展"));
  }
  // The goods folder's files, byte for byte (the hidden work file of a change aside).
  const auto goods_files = [&] {
    std::map<std::string, std::string> files;
    for (const std::string& name : rt::ListFiles(context.goods_folder))
      if (!name.starts_with("."))
        EXPECT_TRUE(rt::ReadFileBytes(rt::JoinPath(context.goods_folder, name), files[name]));
    return files;
  };
  TableSchemaRegistry registry;
  RegisterGoodsTables(registry);
  const DeclaredFieldsCheck check(folder.path(), registry);

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Open();
  const std::vector<std::string> boxes = goods_test::BoxTexts(script);
  ASSERT_EQ(boxes.size(), 1u) << rt::GbkToUtf8(boxes.back());
  EXPECT_NE(boxes[0].find("无法读取 spk\\spkc.edb（缺少字段“扩展方式”）"), std::string::npos) << boxes[0];
  EXPECT_EQ(rt::GridRowCount(window.库存总表.Grid()), 2) << "no goods listed";
  const std::map<std::string, std::string> before = goods_files();
  Press(window.保存);
  EXPECT_EQ(goods_test::BoxTexts(script).size(), 1u);

  const GoodsEntry entry{.code = "101", .name = "衬衫", .flags = "0|0|0|0|0|0|0|0", .header = "&"};
  const GoodsWriteResult added = AddGoodsItem(goods, entry, {.plain = true});
  EXPECT_EQ(added.outcome, GoodsWriteOutcome::kFailed);
  EXPECT_NE(added.table_error.find("缺少字段“扩展方式”"), std::string::npos)
      << rt::GbkToUtf8(added.table_error);
  window.form.Close();
  rt::test::ProcessPendingEvents();
  const std::map<std::string, std::string> after = goods_files();
  for (const auto& [name, bytes] : after)
    EXPECT_TRUE(before.count(name) != 0 && before.at(name) == bytes) << "written: " << rt::GbkToUtf8(name);
  EXPECT_TRUE(surprises.empty());
}
INSTANTIATE_TEST_SUITE_P(EarlierRun, StockNavigatorUnreadGoods, testing::Bool());

// The check as the program's start installs it: with the table password, so the goods table is
// asked for the pair of every warehouse of cksz.edb too.
std::unique_ptr<DeclaredFieldsCheck> ProgramCheck(const std::string& program_folder,
                                                  const SharedContext& context) {
  TableSchemaRegistry registry;
  RegisterGoodsTables(registry);
  return std::make_unique<DeclaredFieldsCheck>(program_folder, registry,
                                               [&context] { return TablePassword(context); });
}

// A goods table lacking a column the navigator lists (a warehouse's stock pair, a declared field)
// is refused at open naming the table and the field: no goods listed with blank codes, names or
// stock.
TEST_F(StockNavigatorWindowTest, AGoodsTableLackingAColumnItListsIsRefusedNamingTheField) {
  for (const char* field : {"商品名称", "K402数量", "K402金额"}) {
    SCOPED_TRACE(field);
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Goods(), Password()));
      ASSERT_TRUE(table.RenameField(field, std::string(field) + "旧"));
    }
    StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
    {
      const std::unique_ptr<DeclaredFieldsCheck> check = ProgramCheck(folder.path(), context);
      script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      stock_test::OpenWindow(goods, navigator);
      const std::vector<std::string> boxes = goods_test::BoxTexts(script);
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes.back().find("无法读取 spk\\spkc.edb（缺少字段“" + std::string(field) + "”）"),
                std::string::npos)
          << rt::GbkToUtf8(boxes.back());
      EXPECT_EQ(rt::GridRowCount(navigator.库存总表.Grid()), 2) << "no goods listed";
      navigator.form.Close();
      rt::test::ProcessPendingEvents();
      goods.CloseAllTables();
    }
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), Password()));
    ASSERT_TRUE(table.RenameField(std::string(field) + "旧", field));
  }
  EXPECT_TRUE(surprises.empty());
}

// Under the same check a warehouse is added and deleted as before: the goods table and cksz.edb
// change in one change, and neither ever stands without the other's pair.
TEST_F(StockNavigatorWindowTest, WarehousesAreAddedAndDeletedUnderTheCheckOfTheirPairs) {
  const std::unique_ptr<DeclaredFieldsCheck> check = ProgramCheck(folder.path(), context);
  GoodsModule module(context);
  module.GoodsModuleEntry(99, 0);
  EXPECT_EQ(AddWarehouse(module, "403", "分仓", "保管员").outcome, WarehouseOutcome::kAdded);
  EXPECT_EQ(AddWarehouse(module, "404", "二仓", "保管员").outcome, WarehouseOutcome::kAdded);
  EXPECT_EQ(DeleteWarehouse(module, "403").outcome, WarehouseOutcome::kDeleted);
  EXPECT_EQ(DeleteWarehouse(module, "404").outcome, WarehouseOutcome::kDeleted);
  module.CloseAllTables();
  rt::TableFile table;
  EXPECT_TRUE(table.Open(Goods(), Password())) << rt::TableLastError();
  EXPECT_TRUE(surprises.empty());
}

// The navigator over 总仓, an empty 后仓 and 门店 while 仓库增减 changes the warehouses. A delete or
// an addition rebuilds the goods table and leaves the view empty under the list: the list box,
// the chosen warehouse (kept by its code), the list's stock columns and the sheet follow what is
// stored, never a place in the list as it was.
class StockNavigatorWarehousesTest : public StockNavigatorWindowTest {
 public:
  StockNavigatorWarehousesTest() : StockNavigatorWindowTest({{401, "总仓"}, {403, "后仓"}, {402, "门店"}}) {}

  void Choose(int index) {
    ASSERT_TRUE(rt::test::ChooseListItem(window.仓库名称框.Handle(), index));
    rt::test::ProcessPendingEvents();
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int item = 0; item < window.仓库名称框.Count(); ++item)
      names.push_back(window.仓库名称框.ItemText(item));
    return names;
  }
  std::string Chosen() { return window.仓库名称框.ItemText(window.仓库名称框.ListIndex()); }
};

TEST_F(StockNavigatorWarehousesTest, TheChosenWarehouseDeletedElsewhereGivesWayToTheFirstThatStands) {
  Open();
  ClickGoods(3);
  Choose(1);  // 后仓, empty
  ASSERT_EQ(Sheet(0, mc::kQuantity), "后仓");
  ASSERT_EQ(List(2, sc::kQuantity), "0");
  ASSERT_EQ(DeleteWarehouse(goods, "403").outcome, WarehouseOutcome::kDeleted);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"总仓", "门店"})) << "the deleted warehouse is still listed";
  EXPECT_EQ(Chosen(), "总仓");
  EXPECT_EQ(Sheet(0, mc::kQuantity), "总仓") << "the caption names a warehouse over another's stock";
  // The list's columns and the sheet show 总仓's stock of the same items.
  EXPECT_EQ(List(2, sc::kQuantity), "3");
  EXPECT_EQ(List(2, sc::kAmount), "30");
  EXPECT_EQ(List(3, sc::kQuantity), "7");
  EXPECT_EQ(window.CurrentGoodsCode(), "M01");
  EXPECT_EQ(Sheet(2, 1), "S");
  EXPECT_EQ(Sheet(2, mc::kQuantity), "1");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockNavigatorWarehousesTest, AnotherWarehouseDeletedAddedOrRenamedLeavesTheChoiceOnItsWarehouse) {
  Open();
  ClickGoods(2);
  Choose(2);  // 门店
  ASSERT_EQ(List(2, sc::kQuantity), "2");
  ASSERT_EQ(DeleteWarehouse(goods, "403").outcome, WarehouseOutcome::kDeleted);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"总仓", "门店"}));
  EXPECT_EQ(Chosen(), "门店") << "the choice moved off its warehouse";
  EXPECT_EQ(Sheet(0, mc::kQuantity), "门店");
  EXPECT_EQ(List(2, sc::kQuantity), "2");
  EXPECT_EQ(Sheet(2, mc::kQuantity), "2");
  // Another warehouse chosen over the emptied view: the rows are read by their codes.
  Choose(0);
  EXPECT_EQ(List(2, sc::kQuantity), "3") << "the list kept 门店's stock under 总仓";
  EXPECT_EQ(List(2, sc::kAmount), "30");
  EXPECT_EQ(List(3, sc::kQuantity), "7");
  // An addition is listed at once; a rename (which raises no signal) at the next row loaded.
  ASSERT_EQ(AddWarehouse(goods, "404", "新仓", "保管员").outcome, WarehouseOutcome::kAdded);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"总仓", "门店", "新仓"}));
  EXPECT_EQ(Chosen(), "总仓");
  ASSERT_EQ(RenameWarehouse(goods, "401", "大仓", "保管员").outcome, WarehouseOutcome::kRenamed);
  ClickGoods(3);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"大仓", "门店", "新仓"}));
  EXPECT_EQ(Chosen(), "大仓");
  EXPECT_EQ(Sheet(0, mc::kQuantity), "大仓");
  EXPECT_EQ(Sheet(2, mc::kQuantity), "1");
  EXPECT_TRUE(surprises.empty());
}

// Figures typed on the sheet and not saved go when another window's change reloads it: said, as the
// stock sheet says it; a sheet with nothing typed reloads without a word.
TEST_F(StockNavigatorWarehousesTest, FiguresNotSavedThatAChangeElsewhereReloadsAreSaidToGo) {
  Open();
  ClickGoods(3);
  ASSERT_EQ(AddWarehouse(goods, "404", "新仓", "保管员").outcome, WarehouseOutcome::kAdded);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(goods_test::BoxTexts(script).empty()) << "nothing typed, nothing said";
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.明细表.Handle(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_EQ(DeleteWarehouse(goods, "403").outcome, WarehouseOutcome::kDeleted);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(goods_test::BoxTexts(script),
            std::vector<std::string>{"商品“M01”已在其他窗口保存，本窗口尚未保存的库存将放弃，商品重新读入"});
  EXPECT_EQ(Sheet(2, mc::kQuantity), "1") << "the sheet shows the item as stored";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
