// The stock sheet editor and warehouse data printing as the stock navigator opens them, driven
// through real input.
#include "stock/stock_sheet_window.h"

#include <gtest/gtest.h>

#include <tuple>

#include "goods/goods_fixture.h"
#include "goods/goods_lookup.h"
#include "goods/matrix_text.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_print_window.h"
#include "stock/stock_window_testing.h"
#include "stock/warehouse_changes.h"
#include "ui/core/ui_message_box.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

// The stock navigator over two warehouses and these goods, its second goods row current.
class StockSheetFixture : public goods_test::GoodsFixture {
 public:
  explicit StockSheetFixture(const std::vector<goods_test::FieldTexts>& goods_items,
                             const std::vector<std::pair<int, const char*>>& warehouses = {{401, "总仓"},
                                                                                           {402, "门店"}}) {
    goods_ui.Start();
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses(warehouses);
    for (const goods_test::FieldTexts& goods_item : goods_items) AddGoods(goods_item);
    stock_test::OpenWindow(goods, navigator);
    EXPECT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 3, 1));
    rt::test::ProcessPendingEvents();
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  StockNavigatorWindow navigator{goods_ui, goods, StockViewKind::kAll};
};

class StockSheetWindowTest : public StockSheetFixture {
 public:
  StockSheetWindowTest() : StockSheetFixture(stock_test::SockAndShirt()) {}
};

TEST_F(StockSheetWindowTest, TheSheetEditorSavesTheNavigatorsGoodsAndStepsThroughItsRows) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "M01");
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), 2, 1), "S");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 2, mc::kQuantity, "6"));
  rt::test::ProcessPendingEvents();
  // A click on a cell shows its detail text in the box.
  ASSERT_TRUE(rt::test::ClickGridCell(sheet.单表.Handle(), 3, mc::kQuantity));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(sheet.详情.Visible());
  EXPECT_EQ(sheet.详情.超级编辑框1.Text(), "纯棉");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(rt::GridCellText(navigator.库存总表.Grid(), 3, 6), "12");

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 4));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 3));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "P01");
  // The menu 全球 steps as the toolbar does.
  ASSERT_TRUE(sheet.form.Menu().Choose("下翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "M01");
  ASSERT_TRUE(sheet.form.Menu().Choose("上翻"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.商品编号框.Text(), "P01");
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"保存成功", "到底了"}));
  EXPECT_TRUE(surprises.empty());
}

// The sheet saves the warehouse chosen in it; the navigator's row keeps showing the navigator's own
// warehouse, read again from the stored record, never the sheet's warehouse under its columns.
TEST_F(StockSheetWindowTest, ASheetSavedForAnotherWarehouseLeavesTheNavigatorsWarehouseOnItsRow) {
  const std::string shown = rt::GridCellText(navigator.库存总表.Grid(), 3, 6);
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::ChooseListItem(sheet.仓库选择.Handle(), 1));  // 门店
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridCellText(sheet.单表.Grid(), 0, mc::kQuantity), "门店");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 2, mc::kQuantity, "30"));
  rt::test::ProcessPendingEvents();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(goods_test::BoxTexts(script), std::vector<std::string>{"保存成功"});
  EXPECT_NE(rt::GridCellText(sheet.单表.Grid(), rt::GridRowCount(sheet.单表.Grid()) - 1, mc::kQuantity),
            shown);
  EXPECT_EQ(rt::GridCellText(navigator.库存总表.Grid(), 3, 6), shown) << "总仓's pieces stay under 总仓";
  EXPECT_EQ(rt::GridCellText(navigator.库存总表.Grid(), 3, 8),
            rt::GridCellText(sheet.单表.Grid(), rt::GridRowCount(sheet.单表.Grid()) - 1, mc::kTotalQuantity))
      << "the all-warehouse total follows";
  EXPECT_TRUE(surprises.empty());
}

// A warehouse the sheet shows, deleted by the warehouse window while the sheet is open: the
// module's list closes up, so the sheet's place in it is the next warehouse's now. The reload the
// rebuild's signal makes chooses a warehouse that stands (the first), its name over its stock, and
// a save puts nothing into the neighbour's columns.
class StockSheetThreeWarehousesTest : public StockSheetFixture {
 public:
  StockSheetThreeWarehousesTest()
      : StockSheetFixture(stock_test::SockAndShirt(), {{401, "总仓"}, {403, "后仓"}, {402, "门店"}}) {}
};

TEST_F(StockSheetThreeWarehousesTest, AWarehouseDeletedWhileTheSheetShowsItIsChosenAgainAmongThoseThatStand) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle grid = sheet.单表.Grid();
  const auto cells = [grid] {
    std::vector<std::string> texts;
    for (int row = 0; row < rt::GridRowCount(grid); ++row)
      for (int column = 0; column < rt::GridColumnCount(grid); ++column)
        texts.push_back(rt::GridCellText(grid, row, column));
    return texts;
  };
  // 总仓's sheet of the item, as the sheet opened on it.
  ASSERT_EQ(sheet.商品编号框.Text(), "M01");
  ASSERT_EQ(rt::GridCellText(grid, 2, mc::kQuantity), "1");
  const std::vector<std::string> first_warehouse = cells();
  ASSERT_TRUE(rt::test::ChooseListItem(sheet.仓库选择.Handle(), 1));  // 后仓, empty
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 2, mc::kQuantity, "30"));
  rt::test::ProcessPendingEvents();
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_EQ(DeleteWarehouse(goods, "403").outcome, WarehouseOutcome::kDeleted);
  ASSERT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"402", "门店"}}));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(sheet.仓库选择.Count(), 2);
  EXPECT_EQ(sheet.仓库选择.ItemText(sheet.仓库选择.ListIndex()), "总仓");
  EXPECT_EQ(rt::GridCellText(grid, 0, mc::kQuantity), "总仓") << "the deleted warehouse's caption stays";
  // The item stands: the sheet shows it again, with 总仓's stock.
  EXPECT_EQ(sheet.商品编号框.Text(), "M01");
  EXPECT_EQ(sheet.商品名称框.Text(), "T恤");
  EXPECT_EQ(cells(), first_warehouse) << "the sheet does not show the item's stock in 总仓";
  // The navigator's own sheet, on 总仓, keeps its item too.
  EXPECT_EQ(rt::GridCellText(navigator.明细表.Grid(), 2, 1), "S");
  EXPECT_EQ(rt::GridCellText(navigator.明细表.Grid(), 2, mc::kQuantity), "1");
  const std::vector<std::string> reloaded = cells();
  ASSERT_TRUE(rt::test::ChooseListItem(sheet.仓库选择.Handle(), 0));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(cells(), reloaded) << "the stock shown is not the chosen warehouse's";
  const std::string neighbour_quantity = FieldOf(Goods(), 2, "K402数量");
  const std::string neighbour_amount = FieldOf(Goods(), 2, "K402金额");
  ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
  rt::test::ProcessPendingEvents();
  // The rebuild's signal read the item again first, dropping what was typed; the save stores
  // 总仓's pieces as shown, and the neighbour's columns keep theirs.
  EXPECT_EQ(goods_test::BoxTexts(script),
            (std::vector<std::string>{"商品“M01”已在其他窗口保存，本窗口尚未保存的库存将放弃，商品重新读入",
                                      "保存成功"}));
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "1!2!3&4!!4&5!2!7");
  EXPECT_EQ(FieldOf(Goods(), 2, "K402数量"), neighbour_quantity)
      << "a warehouse's columns took another's sheet";
  EXPECT_EQ(FieldOf(Goods(), 2, "K402金额"), neighbour_amount)
      << "a warehouse's columns took another's sheet";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockSheetWindowTest, SheetFiguresAreSavedAsTheirNumbersOrRefusedWithNothingWritten) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle grid = sheet.单表.Grid();
  const goods_test::TableTexts before = Texts(Goods());
  const struct {
    int row, column;
    const char* text;
    const char* message;
  } refused[] = {
      {2, mc::kQuantity, "-", "库存数量：数量格式错误，请重新输入"},
      {3, mc::kAmount, "1,0", "库存金额：金额格式错误，请重新输入"},
      {2, mc::kPrice, "12元", "标价：金额格式错误，请重新输入"},
      {2, mc::kQuantity, "1.005", "库存数量：数量最多两位小数，请重新输入"},
      {3, mc::kAmount, "33.333", "库存金额：金额最多两位小数，请重新输入"},
      {2, mc::kPrice, "9.999", "标价：金额最多两位小数，请重新输入"},
      // An article code goes into every sold line's 30-byte 货号 and its cells: one longer, or
      // holding what parts the cells, is refused wherever it came from.
      {2, mc::kArticleCode, "A123456789012345678901234567890", "货号不能超过30个字节，请修改"},
      {2, mc::kArticleCode, "A$1", "货号“A$1”中不能有分隔符“$”，请修改"},
      {2, mc::kArticleCode, "A*1", "货号“A*1”中不能有分隔符“*”，请修改"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    const std::string kept = rt::GridCellText(grid, c.row, c.column);
    rt::GridSetCellText(grid, c.row, c.column, c.text);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    sheet.Save();
    EXPECT_EQ(goods_test::BoxTexts(script).back(), c.message);
    EXPECT_EQ(rt::GridCursorRow(grid), c.row);
    EXPECT_EQ(rt::GridCursorColumn(grid), c.column);
    EXPECT_EQ(Texts(Goods()), before);
    rt::GridSetCellText(grid, c.row, c.column, kept);
  }
  // Typed, a code stops at the lines' 30 bytes.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 2, mc::kArticleCode,
                                         "A123456789012345678901234567890"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridCellText(grid, 2, mc::kArticleCode), "A12345678901234567890123456789");
  rt::GridSetCellText(grid, 2, mc::kArticleCode, "");
  // Read back by the stored-text rule, "1,200" would be a price of 1.
  rt::GridSetCellText(grid, 2, mc::kPrice, "1,200");
  rt::GridSetCellText(grid, 2, mc::kQuantity, "６");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.Save();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(FieldOf(Goods(), 2, "价格"), "1200");
  EXPECT_EQ(FieldOf(Goods(), 2, "K401数量"), "6!2!8&4!!4&10!2!12");
  EXPECT_EQ(rt::GridCellText(grid, 2, mc::kPrice), "1200");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(StockSheetWindowTest, PrintingChecksTheChoicesThenPreviewsTheCurrentGoods) {
  StockPrintWindow printing(
      goods_ui, goods, [this] { return navigator.CurrentGoodsCode(); }, false);
  ASSERT_TRUE(printing.Create(navigator.Handle()));
  printing.form.Show();
  rt::test::ProcessPendingEvents();
  // The goods instance's own box says what is missing.
  std::string said;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    said = goods_ui.Ui().message_boxes.back()->label.SetText();
    return 1;
  });
  printing.按钮2.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(said, "没有选取仓库选项");
  EXPECT_TRUE(rt::print::PreviewWindows().empty());

  printing.选择仓库框.SetListIndex(1);
  printing.方法列表框.SetListIndex(0);
  EXPECT_TRUE(printing.仓库列表框.Enabled());
  printing.仓库列表框.SetListIndex(0);
  printing.按钮2.Click();
  rt::test::ProcessPendingEvents();
  const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
  ASSERT_EQ(previews.size(), 1u);
  const rt::print::Document document = printing.Job().Main().Generate();
  std::string texts;
  for (const rt::print::Page& page : document.pages)
    for (const rt::print::PageItem& item : page.items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts += text->text + "|";
  EXPECT_NE(texts.find("T恤"), std::string::npos);
  EXPECT_EQ(texts.find("棉袜"), std::string::npos);
  EXPECT_NE(texts.find("仓库：总仓"), std::string::npos);
  for (rt::HWND preview : previews) rt::DestroyWindow(preview);
  EXPECT_TRUE(surprises.empty());
}

// A shoe in 11 colours and 11 sizes beside an insole whose whole code is "X11": the default codes
// of (1, 1) and of (11, 1) would be codes another cell has.
std::vector<goods_test::FieldTexts> InsoleAndShoe() {
  std::string colours;
  std::string sizes;
  for (int i = 1; i <= 11; ++i) {
    colours += (i > 1 ? "!" : "") + ("色" + std::to_string(i));
    sizes += (i > 1 ? "!" : "") + std::to_string(34 + i);
  }
  return {
      {{"商品编号", "X11"}, {"商品名称", "鞋垫"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"总条码", "X11"}},
      testing_support::WithHeads({{"商品编号", "X"}, {"商品名称", "跑鞋"}, {"扩展方式", "2|0|0|1|0|0|0|0"}},
                                 colours + "&" + sizes)};
}

class StockSheetCodesTest : public StockSheetFixture {
 public:
  StockSheetCodesTest() : StockSheetFixture(InsoleAndShoe()) {}
};

TEST_F(StockSheetCodesTest, DefaultCodesThatAnotherCellHasAreRefusedSoAScanFindsOneCell) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(sheet.商品编号框.Text(), "X");
  const rt::GridHandle grid = sheet.单表.Grid();
  const auto code_of = [&](int row, int column) {
    return rt::GridCellText(grid, 2 + (row - 1) * 11 + (column - 1), mc::kArticleCode);
  };
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.按钮8.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(goods_test::BoxTexts(script),
            std::vector<std::string>{"货号X11、X111已有其他单元使用，没有生成"});
  EXPECT_EQ(code_of(1, 1), "");       // the insole's code
  EXPECT_EQ(code_of(1, 11), "X111");  // given first, in cell order
  EXPECT_EQ(code_of(11, 1), "");
  EXPECT_EQ(code_of(11, 11), "X1111");
  EXPECT_EQ(code_of(2, 3), "X23");

  // Saved, every code the sheet holds finds its own cell of the shoe.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.Save();
  // Stored per cell with the totals row and column, which sum the codes as numbers.
  EXPECT_EQ(rt::Split(FieldOf(Goods(), 2, "总条码"), "&").front(),
            "!X12!X13!X14!X15!X16!X17!X18!X19!X110!X111!0");
  rt::TableFile table;
  ASSERT_TRUE(table.Open(Goods(), Password()));
  for (const auto& [typed, row, column] : {std::tuple{"X111", 1, 11}, std::tuple{"X1111", 11, 11},
                                           std::tuple{"X23", 2, 3}, std::tuple{"X11", 1, 1}}) {
    SCOPED_TRACE(typed);
    const ArticleCodeHit hit = FindGoodsByArticleCode(table, typed);
    EXPECT_EQ(table.ReadText("商品编号"), std::string(typed) == "X11" ? "X11" : "X");
    EXPECT_EQ(hit.cell, (MatrixPosition{row, column}));
  }
  // A second 生成货号 gives the cells still empty nothing either.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.按钮8.Click();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "货号X11、X111已有其他单元使用，没有生成");

  // The navigator's own sheet gives its codes by the same rule.
  const rt::GridHandle docked = navigator.明细表.Grid();
  for (int row = 2; row < 2 + 121; ++row) rt::GridSetCellText(docked, row, mc::kArticleCode, "");
  rt::GridSetCellText(docked, 2 + 10 * 11 + 10, mc::kArticleCode, "X23");  // typed into (11, 11)
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  navigator.GenerateArticleCodes();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "货号X11、X23、X111已有其他单元使用，没有生成");
  EXPECT_EQ(rt::GridCellText(docked, 2 + 10, mc::kArticleCode), "X111");
  EXPECT_EQ(rt::GridCellText(docked, 2 + 1 * 11 + 2, mc::kArticleCode), "");
  EXPECT_TRUE(surprises.empty());
}

// A typed code is a key as a generated one is: one that the insole holds, or that two cells of the
// shoe would have, would sell the insole or the other cell at a scan, so the save writes nothing.
TEST_F(StockSheetCodesTest, ATypedCodeAnotherItemOrCellHoldsIsRefusedAtTheSave) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(sheet.商品编号框.Text(), "X");
  const std::string before = FieldOf(Goods(), 2, "总条码");
  const struct {
    const char* first;
    const char* second;
    const char* message;
  } cases[] = {
      {"X11", "", "“X11”已是其他商品的货号，请修改"},
      {"XA", "XA", "货号“XA”在表中重复，请修改"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 3, mc::kArticleCode, c.first));
    rt::GridSetCellText(sheet.单表.Grid(), 4, mc::kArticleCode, c.second);
    rt::test::ProcessPendingEvents();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    sheet.Save();
    EXPECT_EQ(goods_test::BoxTexts(script).back(), c.message);
    EXPECT_EQ(FieldOf(Goods(), 2, "总条码"), before);
  }
  // Its own code again, and another cell's, are the shoe's alone: saved.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet.单表.Handle(), 3, mc::kArticleCode, "XA"));
  rt::GridSetCellText(sheet.单表.Grid(), 4, mc::kArticleCode, "XB");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  sheet.Save();
  EXPECT_EQ(goods_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(rt::Split(rt::Split(FieldOf(Goods(), 2, "总条码"), "&").front(), "!")[1], "XA");
  EXPECT_TRUE(surprises.empty());
}

// Cells coded 500 and 11, stored with their sums as the sheet saves them: the totals read 511, the
// code 生成货号 gives cell (1, 1) of goods "5". A sum is no cell's code, so it is given.
class StockSheetTotalsTest : public StockSheetFixture {
 public:
  StockSheetTotalsTest()
      : StockSheetFixture(
            {testing_support::WithHeads({{"商品编号", "P"},
                                         {"商品名称", "凉帽"},
                                         {"扩展方式", "2|0|0|1|0|0|0|0"},
                                         {"总条码", "500!11!511&500!11!511"}},
                                        "红&1!2"),
             testing_support::WithHeads(
                 {{"商品编号", "5"}, {"商品名称", "草帽"}, {"扩展方式", "2|0|0|1|0|0|0|0"}}, "黑&1!2")}) {}
};

TEST_F(StockSheetTotalsTest, ACodeEqualToAnotherItemsTotalsIsGivenByTheNavigatorsButton) {
  const rt::GridHandle docked = navigator.明细表.Grid();
  ASSERT_EQ(rt::GridCellText(navigator.库存总表.Grid(), 3, 1), "草帽");
  stock_test::PressButton(navigator.Handle(), navigator.生成货号);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(goods_test::BoxTexts(script).empty());
  EXPECT_EQ(rt::GridCellText(docked, 2, mc::kArticleCode), "511");
  EXPECT_EQ(rt::GridCellText(docked, 3, mc::kArticleCode), "512");
  EXPECT_TRUE(surprises.empty());
}

// A shirt the goods editor stored with its article codes and descriptions per cell, none given
// yet, and its pieces typed into the sheet, which wrote every per-cell text with its totals (a code
// or description counts 0). Opened again and saved with nothing changed, the goods table is as it
// was.
class StockSheetRoundTripTest : public StockSheetFixture {
 public:
  StockSheetRoundTripTest()
      : StockSheetFixture({testing_support::WithHeads(
            {{"商品编号", "R01"},
             {"商品名称", "衬衫"},
             {"扩展方式", BuildExtensionFlags({true, false, false, true, true}, 1, false, false)},
             {"K401数量", "1!2!3&4!5!9&5!7!12"},
             {"总条码", "!!0&!!0&0!0!0"},
             {"图片", "!!0&!!0&0!0!0"}},
            "红!蓝&S!M")}) {}
};

TEST_F(StockSheetRoundTripTest, ASheetSavedWithNothingChangedLeavesTheGoodsTableAsStored) {
  ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 2, 1));
  rt::test::ProcessPendingEvents();
  const goods_test::TableTexts before = Texts(Goods());
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  ASSERT_TRUE(sheet.Create(navigator.Handle()));
  sheet.form.Show();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(sheet.商品编号框.Text(), "R01");
  for (int round = 0; round < 2; ++round) {
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Texts(Goods()), before) << "save " << round + 1;
  }
  EXPECT_EQ(goods_test::BoxTexts(script), (std::vector<std::string>{"保存成功", "保存成功"}));
  EXPECT_TRUE(surprises.empty());
}

// An item that keeps its description per cell: each of its four cells has its own detail text.
class StockSheetDetailTest : public StockSheetFixture {
 public:
  StockSheetDetailTest()
      : StockSheetFixture({{{"商品编号", "M01"},
                            {"商品名称", "T恤"},
                            {"扩展方式", "2|1|0|0|1|0|0|0"},
                            {"表头", "红!黄&1!2"},
                            {"内容", "S!M! &S!M! &!! "},
                            {"K401数量", "1!2!3&1!2!3&2!4!6"},
                            {"合计数量", "1!2!3&1!2!3&2!4!6"},
                            {"图片", Detail("红S") + "!" + Detail("红M") + "!0&" + Detail("黄S") + "!" +
                                         Detail("黄M") + "!0&0!0!0"}}}) {}
  static std::string Detail(const std::string& side) { return "※" + side + "※※※※描述1|描述2|描述3  "; }
  // The sheet on M01, the navigator's first goods row.
  void OpenSheet(StockSheetWindow& sheet) {
    ASSERT_TRUE(rt::test::ClickGridCell(navigator.库存总表.Handle(), 2, 1));
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(sheet.Create(navigator.Handle()));
    sheet.form.Show();
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(sheet.商品编号框.Text(), "M01");
  }
  void ShowCell(StockSheetWindow& sheet, int row) {
    ASSERT_TRUE(rt::test::ClickGridCell(sheet.单表.Handle(), row, mc::kQuantity));
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(sheet.详情.Visible());
  }
  // The four cells' texts as stored (the totals row and column are the save's).
  std::vector<std::string> StoredCells() const {
    const TextGrid cells = SplitText2D(FieldOf(Goods(), 1, "图片"), "&", "!", 2, 2);
    return {cells[0][0], cells[0][1], cells[1][0], cells[1][1]};
  }
};

// A text typed in the box reaches the cell the box shows when the box loses the focus to a click
// on another cell, and the save stores every cell's text as it stands; a text opened and left
// unchanged is stored as it was.
TEST_F(StockSheetDetailTest, ATextTypedInTheBoxReachesTheCellItShowsAndTheSave) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  OpenSheet(sheet);
  const auto save = [&] {
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    ASSERT_TRUE(rt::test::ClickToolbarButton(sheet.工具条2.Handle(), 0));
    rt::test::ProcessPendingEvents();
  };
  const std::vector<std::string> stored = StoredCells();
  for (int row : {2, 3}) ShowCell(sheet, row);
  EXPECT_EQ(sheet.详情.超级编辑框1.Text(), "红M");
  save();
  EXPECT_EQ(StoredCells(), stored);

  // Typed into the box of the second cell, then the first cell clicked.
  sheet.详情.超级编辑框1.SetFocus();
  rt::test::ProcessPendingEvents();
  rt::test::TypeText(sheet.详情.超级编辑框1.Handle(), "加厚");
  ShowCell(sheet, 2);
  EXPECT_EQ(sheet.详情.超级编辑框1.Text(), "红S") << "the box shows the cell clicked";
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), 2, mc::kDetailText), Detail("红S"));
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), 3, mc::kDetailText), Detail("加厚红M"));
  save();
  EXPECT_EQ(StoredCells(),
            (std::vector<std::string>{Detail("红S"), Detail("加厚红M"), Detail("黄S"), Detail("黄M")}));
  EXPECT_TRUE(surprises.empty());
}

// The sheet laid out again (in the other colour and size order) while the box is open: the box's
// text, stored as it loses the focus, stays with its own cell.
TEST_F(StockSheetDetailTest, ABoxLeftOpenOverAnotherLayoutStoresNothingIntoAnotherCell) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  OpenSheet(sheet);
  ShowCell(sheet, 3);
  ASSERT_EQ(sheet.详情.超级编辑框1.Text(), "红M");
  sheet.ChooseMatrixOrder(true);
  rt::test::ProcessPendingEvents();
  sheet.详情.超级编辑框1.SetFocus();
  rt::test::ProcessPendingEvents();
  sheet.单表.SetFocus();
  rt::test::ProcessPendingEvents();
  const char* const cells[] = {"红S", "红M", "黄S", "黄M"};
  for (int row = 2; row < 6; ++row)
    EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), row, mc::kDetailText), Detail(cells[row - 2])) << row;
  EXPECT_TRUE(surprises.empty());
}

// The box open over a goods cell, then the totals row clicked: the box goes, and nothing it holds
// reaches the totals row, whose cells the save makes itself.
TEST_F(StockSheetDetailTest, TheBoxGoesOverTheTotalsRowAndStoresNothingThere) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  OpenSheet(sheet);
  ShowCell(sheet, 3);
  const int totals = rt::GridRowCount(sheet.单表.Grid()) - 1;
  const std::string kept = rt::GridCellText(sheet.单表.Grid(), totals, mc::kDetailText);
  ASSERT_TRUE(rt::test::ClickGridCell(sheet.单表.Handle(), totals, mc::kQuantity));
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(sheet.详情.Visible());
  sheet.详情.超级编辑框1.SetText("加厚");
  EXPECT_FALSE(sheet.详情.Store());
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), totals, mc::kDetailText), kept);
  EXPECT_EQ(rt::GridCellText(sheet.单表.Grid(), 3, mc::kDetailText), Detail("红M"));
  EXPECT_TRUE(surprises.empty());
}

// Line entry copies a goods item's detail text into the line's detail cells, kept in the draft's and
// the document's 内容, whose lines "$" and cells "￥" part: the box refuses both as they are typed,
// naming the character, so no reopened line shows a text cut short.
TEST_F(StockSheetDetailTest, TheDetailBoxRefusesTheSeparatorsOfTheLinesItGoesInto) {
  StockSheetWindow sheet(goods, {navigator.库存总表.Grid(), 1, true});
  OpenSheet(sheet);
  ShowCell(sheet, 2);
  for (const std::string separator : {"$", "￥"}) {
    SCOPED_TRACE(separator);
    sheet.详情.超级编辑框1.SetText("");
    sheet.详情.超级编辑框1.SetFocus();
    rt::test::ProcessPendingEvents();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::TypeText(sheet.详情.超级编辑框1.Handle(), "原价" + separator + "199");
    rt::test::ProcessPendingEvents();
    ASSERT_FALSE(script.Seen().empty());
    EXPECT_NE(script.Seen().back().text.find("分隔符“" + separator + "”"), std::string::npos)
        << rt::GbkToUtf8(script.Seen().back().text);
    EXPECT_EQ(sheet.详情.超级编辑框1.Text().find(separator), std::string::npos);
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
