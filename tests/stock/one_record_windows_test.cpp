// Two windows open on one goods record: the goods navigator with its editor and docked sheet, and
// the stock navigator with its sheet editor. Each write finds its record by the code its window
// loaded, and every other view of the record follows the write.
#include <gtest/gtest.h>

#include <memory>

#include "goods/goods_changes.h"
#include "goods/windows/goods_windows_fixture.h"
#include "stock/goods_matrix.h"
#include "stock/kit_composer.h"
#include "stock/stock_list.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet.h"
#include "stock/stock_sheet_window.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"
#include "support/wait_until.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

constexpr const char* kShirtStock = "1!2!3&4!0!4&5!2!7";

class OneRecordGoodsWindowsTest : public goods_test::GoodsWindowsFixture {
 protected:
  OneRecordGoodsWindowsTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (goods_test::FieldTexts goods_item : stock_test::SockAndShirt()) {
      goods_item.emplace_back("单位", "件");
      AddGoods(goods_item);
    }
    AddGoods({{"商品编号", "H01"},
              {"商品名称", "草帽"},
              {"扩展方式", "0|0|0|0|0|0|0|0"},
              {"表头", "&"},
              {"单位", "顶"}});
    RegisterStockWindows(goods, goods_ui);
  }

  rt::HWND Sheet() { return navigator.StockSheet() != nullptr ? navigator.StockSheet()->Handle() : 0; }
  std::string SheetCode() { return rt::test::ControlText(rt::test::FindControl(Sheet(), "商品编号框")); }
  rt::HWND SheetGrid() { return rt::test::FindControl(Sheet(), "单表"); }
  void SaveSheet() {
    rt::test::Click(rt::test::FindControl(Sheet(), "按钮5"));
    rt::test::ProcessPendingEvents();
  }
  // 修改 in the editor: its confirmation and its closing box answered.
  void Modify() {
    WaitForTheWaitWindow();
    AnswerBoxes(2);
    // The toolbar's command itself: a click right after another window's box may only activate
    // the editor.
    Editor().OnGoodsToolbar(2);
    rt::test::ProcessPendingEvents();
  }
  // A sheet load or save keeps the busy cursor (and input held) until its wait window closes.
  void WaitForTheWaitWindow() {
    testing_support::WaitUntil([&] { return goods.Print().wait_window.Window() == 0; },
                               [] { rt::test::ProcessPendingEvents(); });
  }
  // The delete of P01, confirmed, once its stock is sold out (goods holding stock are not deleted).
  void DeleteInNavigator() {
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Goods(), Password()) && table.Goto(1));
      ASSERT_EQ(table.ReadText("商品编号"), "P01");
      ASSERT_TRUE(table.Write({{"K401数量", "0"},
                               {"K401金额", "0"},
                               {"K402数量", "0"},
                               {"K402金额", "0"},
                               {"合计数量", "0"},
                               {"合计金额", "0"}}));
    }
    AnswerBoxes(1);
    PressNavigatorButton(5);
  }
  std::string Stored(const std::string& code, const std::string& field) {
    return FieldOfCode(Goods(), code, field);
  }
};

// A delete in the navigator: the editor and the docked sheet follow the list, so neither writes the
// deleted item into the goods item that took its row.
TEST_F(OneRecordGoodsWindowsTest, AfterANavigatorDeleteTheEditorAndTheSheetShowTheNextItem) {
  Open();
  ASSERT_EQ(Editor().编号框.Text(), "P01");
  ASSERT_EQ(SheetCode(), "P01");
  DeleteInNavigator();
  EXPECT_EQ(ListCodes(), (std::vector<std::string>{"M01", "H01"}));
  EXPECT_EQ(Editor().编号框.Text(), "M01");
  EXPECT_EQ(SheetCode(), "M01");

  Modify();
  AnswerBoxes(1);
  SaveSheet();
  for (const std::string& table : {Goods(), View()}) {
    EXPECT_EQ(FieldOfCode(table, "M01", "商品名称"), "T恤") << table;
    EXPECT_EQ(FieldOfCode(table, "M01", "K401数量"), kShirtStock) << table;
    EXPECT_EQ(FieldOfCode(table, "P01", "商品名称"), "(none)") << table;
  }
  EXPECT_EQ(CodesOf(Commission()), (std::vector<std::string>{"M01", "H01"}));
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"M01", "H01"}));
}

// The editor keeps the code it loaded: a record gone behind it is refused, nothing is written.
TEST_F(OneRecordGoodsWindowsTest, ModifyOfAnItemNoLongerStoredWritesNothing) {
  Open();
  ClickRow(2);
  ASSERT_EQ(Editor().编号框.Text(), "P01");
  goods.CloseAllTables();
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), Password()));
    ASSERT_TRUE(table.MarkDeleted(rt::TableFilter().Equals("商品编号", "P01")) && table.Purge());
  }
  goods.CloseAllTables();
  const goods_test::TableTexts before = Texts(Goods());
  const goods_test::TableTexts view_before = Texts(View());
  Editor().名称框.SetText("改名");
  Modify();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "指定的修改对象不存在，请先保存");
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(Texts(View()), view_before);
}

// A sheet save and then the editor's 修改 (opened before the save): the stock the sheet saved
// stays, the name the editor changed is stored.
TEST_F(OneRecordGoodsWindowsTest, TheEditorsModifyKeepsTheStockTheSheetSaved) {
  Open();
  ClickRow(3);
  ASSERT_EQ(Editor().编号框.Text(), "M01");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(SheetGrid(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  AnswerBoxes(1);
  SaveSheet();
  ASSERT_EQ(Stored("M01", "K401数量"), "6!2!8&4!!4&10!2!12");

  Editor().名称框.SetText("长袖T恤");
  Modify();
  for (const std::string& table : {Goods(), View()}) {
    EXPECT_EQ(FieldOfCode(table, "M01", "K401数量"), "6!2!8&4!!4&10!2!12") << table;
    EXPECT_EQ(FieldOfCode(table, "M01", "合计数量"), "6!2!8&4!0!4&10!2!12") << table;
    EXPECT_EQ(FieldOfCode(table, "M01", "商品名称"), "长袖T恤") << table;
  }
  EXPECT_EQ(rt::GridCellText(navigator.List(), 3, kListName), "长袖T恤");
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "修改成功");
}

// Refused while the item holds stock: unticking 数量 would hide it, a kit would drop it. The
// refusal says its way forward; done as the stock sheet does it (each warehouse's stock cleared
// and saved), the same change goes through.
TEST_F(OneRecordGoodsWindowsTest, AnItemHoldingStockKeepsItsQuantitiesAndIsNoKitUntilItsStockIsCleared) {
  const struct {
    int row;
    bool kit;  // else 数量 is unticked
    const char* message;
  } cases[] = {{3, false, "该商品还有库存数量，不能取消数量管理"},
               {3, true, "该商品还有库存数量或金额，不能设为套件"},
               {2, true, "该商品还有库存数量或金额，不能设为套件"}};
  Open();
  const auto change = [this](bool kit) {
    if (kit) {
      if (Editor().综合树型框.Count() > 0) AnswerBoxes(1);  // 套件暂不支持高级参数
      rt::test::Click(Editor().套件框.Handle());
      rt::test::ProcessPendingEvents();
    } else {
      Editor().SetTick(0, false);
    }
    Modify();
  };
  for (const auto& c : cases) {
    navigator.MoveToRow(c.row);
    const std::string code = Editor().编号框.Text();
    goods.CloseAllTables();
    const goods_test::TableTexts before = Texts(Goods());
    change(c.kit);
    EXPECT_EQ(goods_test::BoxTexts(script).back(),
              std::string(c.message) + "\n" + std::string(kGoodsStockWayForward))
        << code;
    EXPECT_EQ(Texts(Goods()), before) << code;
  }
  // The way forward for 棉袜 (row 2): its stock of both warehouses cleared and saved.
  navigator.MoveToRow(2);
  const rt::GridHandle sheet = rt::CreateGrid();
  for (int warehouse : {1, 2}) {
    rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
    ASSERT_NE(view, nullptr);
    const GoodsMatrixLoad loaded = LoadGoodsMatrix(goods, *view, 1, sheet, false, warehouse);
    ASSERT_EQ(loaded.code, "P01");
    ClearSheetStock(sheet, ExtensionFlags::Parse("0|0|0|0|0|0|0|0"));
    EXPECT_EQ(SaveStockSheet(goods, {sheet, warehouse, loaded.counts, loaded.code}).outcome,
              SheetSaveOutcome::kSaved);
  }
  rt::DestroyGrid(sheet);
  navigator.MoveToRow(2);
  change(true);
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "修改成功");
}

// A goods item that a kit names as a component is not made a kit: every sale of that kit would take
// the item's composition for its stock. The refusal says its way forward; taken (the item taken out
// of the kit in 套件合成), the same change goes through.
TEST_F(OneRecordGoodsWindowsTest, AKitsComponentIsNoKitUntilTheKitNoLongerNamesIt) {
  AddGoods(stock_test::TwoKits("H01")[0]);  // 套装一: two of 草帽
  Open();
  const auto make_kit = [this] {
    navigator.MoveToRow(4);
    ASSERT_EQ(Editor().编号框.Text(), "H01");
    rt::test::Click(Editor().套件框.Handle());
    rt::test::ProcessPendingEvents();
    Modify();
  };
  goods.CloseAllTables();
  const goods_test::TableTexts before = Texts(Goods());
  make_kit();
  EXPECT_EQ(goods_test::BoxTexts(script).back(),
            "该商品是套件“套装一”的组件，不能设为套件\n" + std::string(kKitComponentWayForward));
  EXPECT_EQ(Texts(Goods()), before);

  // The way forward: 草帽 taken out of 套装一 and the kit saved.
  const rt::GridHandle list = rt::CreateGrid(), edit = rt::CreateGrid(), quantity = rt::CreateGrid(),
                       preview = rt::CreateGrid();
  KitComposer kits(goods, {list, edit, quantity, preview});
  kits.InitGrids();
  ASSERT_TRUE(kits.LoadKitList());
  kits.OpenKit(1);
  ASSERT_EQ(rt::GridCellText(edit, 1, 0), "H01");
  kits.DeleteKitRow(1);
  EXPECT_EQ(kits.SaveKitList().text, "保存成功！");
  for (rt::GridHandle grid : {list, edit, quantity, preview}) rt::DestroyGrid(grid);
  // 套件合成 lists its kits through the goods windows' working copy: the navigator lists again.
  navigator.ShowAllGoods();
  rt::test::ProcessPendingEvents();
  make_kit();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "修改成功");
}

// The docked sheet's 下翻 reaches the list's last goods row (the goods navigator's list has no
// totals row), and the editor follows it as it follows any move of the row.
TEST_F(OneRecordGoodsWindowsTest, TheDockedSheetStepsDownToTheLastRowAndTheEditorFollows) {
  Open();
  ClickRow(3);
  // A sheet docked as the navigator docks its own, driven through its menu.
  StockSheetWindow docked(goods, {.list = navigator.List(),
                                  .kind = 2,
                                  .dock = {.list = navigator.List(),
                                           .host = navigator.Handle(),
                                           .width = 600,
                                           .height = 200,
                                           .move_row = [this](int row) { navigator.MoveToRow(row); }},
                                  .move_row = {}});
  ASSERT_TRUE(docked.Create(navigator.Handle()));
  ASSERT_TRUE(docked.form.Menu().Choose("下翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(navigator.CurrentRow(), 4);
  EXPECT_EQ(docked.商品编号框.Text(), "H01");
  EXPECT_EQ(SheetCode(), "H01");
  EXPECT_EQ(Editor().编号框.Text(), "H01");
  AnswerBoxes(1);
  ASSERT_TRUE(docked.form.Menu().Choose("下翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"到底了"});
}

class OneRecordStockWindowsTest : public goods_test::GoodsFixture {
 protected:
  OneRecordStockWindowsTest() {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    for (const goods_test::FieldTexts& goods_item : stock_test::SockAndShirt()) AddGoods(goods_item);
    stock_test::OpenWindow(goods, navigator);
    EXPECT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 2, 1));
    rt::test::ProcessPendingEvents();
    sheet = std::make_unique<StockSheetWindow>(goods, NavigatorSheetOpener(navigator));
    EXPECT_TRUE(sheet->Create(navigator.Handle()));
    sheet->form.Show();
    rt::test::ProcessPendingEvents();
  }
  std::string View() const { return goods.TableSet().view; }
  std::string Detail(int row, int column) { return rt::GridCellText(navigator.明细表.Grid(), row, column); }
  void SaveInNavigator() {
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    stock_test::PressButton(navigator.Handle(), navigator.保存);
  }
  void PressSheetTool(int index) {
    ASSERT_TRUE(rt::test::ClickToolbarButton(sheet->工具条2.Handle(), index));
    rt::test::ProcessPendingEvents();
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
  std::unique_ptr<StockSheetWindow> sheet;  // made once the navigator shows its goods
};

// The sheet editor's 下一条 and 上一条 move the navigator's row: its 明细表 follows, so its
// "保  存" writes the item it shows.
TEST_F(OneRecordStockWindowsTest, TheSheetEditorsStepsKeepTheNavigatorsSheetOnItsRow) {
  ASSERT_EQ(sheet->商品编号框.Text(), "P01");
  PressSheetTool(4);
  EXPECT_EQ(navigator.CurrentGoodsCode(), "M01");
  EXPECT_EQ(sheet->商品编号框.Text(), "M01");
  EXPECT_EQ(Detail(2, 1), "S");
  SaveInNavigator();
  EXPECT_EQ(FieldOfCode(Goods(), "M01", "K401数量"), kShirtStock);
  EXPECT_EQ(FieldOfCode(Goods(), "P01", "K401数量"), "3");

  PressSheetTool(3);
  EXPECT_EQ(navigator.CurrentGoodsCode(), "P01");
  EXPECT_EQ(Detail(2, 1), "综合");
}

// A save in the sheet editor reloads the navigator's 明细表, so its save puts no old stock back.
TEST_F(OneRecordStockWindowsTest, TheNavigatorsSheetShowsWhatTheSheetEditorSaved) {
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet->单表.Handle(), 2, mc::kQuantity, "9"));
  rt::test::ProcessPendingEvents();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  PressSheetTool(0);
  ASSERT_EQ(FieldOfCode(Goods(), "P01", "K401数量"), "9");
  EXPECT_EQ(Detail(2, mc::kQuantity), "9");
  SaveInNavigator();
  EXPECT_EQ(FieldOfCode(Goods(), "P01", "K401数量"), "9");
  EXPECT_EQ(FieldOfCode(View(), "P01", "K401数量"), "9");
}

}  // namespace
