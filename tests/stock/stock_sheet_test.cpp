#include "stock/stock_sheet.h"

#include <gtest/gtest.h>

#include "goods/goods_fixture.h"
#include "goods/goods_lookup.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_formulas.h"

namespace {

using namespace tarvin;
namespace mc = matrix_column;

// Two warehouses; the goods of a test are copied into the view table in record order, and the
// opener's row r + 1 shows view record r (column 0 the code, column 2 the flags).
class StockSheetTest : public goods_test::GoodsFixture {
 protected:
  StockSheetTest() {
    context.axis_captions = {"颜色", "尺码"};
    AddWarehouses({{401, "总仓"}, {402, "门店"}});
    rt::GridSetColumnCount(sheet, kMatrixGridColumns);
    rt::GridSetRowCount(sheet, 2);
    rt::GridSetFixedRows(sheet, 2);
    rt::GridSetColumnCount(opener, 12);
  }
  ~StockSheetTest() override {
    rt::DestroyGrid(sheet);
    rt::DestroyGrid(opener);
  }

  // Enters the module, fills the view and the opener, and loads view record `record`.
  void Open(int record, int warehouse = 1) {
    goods.GoodsModuleEntry(99, 0);
    rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->AppendFrom(Goods(), Password()));
    rt::GridSetRowCount(opener, 2);
    for (bool more = view->First(); more; more = view->Next()) {
      const int row = rt::GridAppendRow(opener);
      rt::GridSetCellText(opener, row, 0, view->ReadText("商品编号"));
      rt::GridSetCellText(opener, row, 2, view->ReadText("扩展方式"));
    }
    Load(record, warehouse);
  }
  void Load(int record, int warehouse) {
    rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
    ASSERT_NE(view, nullptr);
    loaded = LoadGoodsMatrix(goods, *view, record, sheet, false, warehouse);
    row = record + 1;
    this->warehouse = warehouse;
  }
  SheetSaveResult Save(std::string code = {}) {
    return SaveStockSheet(goods, {sheet, warehouse, loaded.counts, code.empty() ? loaded.code : code});
  }
  void Type(int r, int column, const std::string& text) {
    ArmSheetFormulas(sheet, column);
    rt::GridSetCellText(sheet, r, column, text);
    RecalcSheetAveragePrice(sheet, Flags());
  }
  ExtensionFlags Flags() { return ExtensionFlags::Parse(rt::GridCellText(opener, row, 2)); }
  std::string Cell(int r, int column) { return rt::GridCellText(sheet, r, column); }
  std::string Stored(int record, const std::string& field) { return FieldOf(Goods(), record, field); }

  GoodsModule goods{context};
  rt::GridHandle sheet = rt::CreateGrid();
  rt::GridHandle opener = rt::CreateGrid();
  GoodsMatrixLoad loaded;
  int row = 0;
  int warehouse = 1;
};

// 红 with sizes S and M, 黄 with M only (position 2 of 黄 is a hidden row). Written by hand: the
// hidden row holds figures, which no sheet shows to type into.
const goods_test::FieldTexts kMatrixGoods = {{"商品编号", "M01"},
                                             {"商品名称", "T恤"},
                                             {"扩展方式", "2|1|0|0|0|0|0|0"},
                                             {"表头", "红!黄&1!2"},
                                             {"内容", "S!M! &M!! &!! "},
                                             {"K401数量", "1!2!3&4!9!13&5!11!16"},
                                             {"K401金额", "10!20!30&40!90!130&50!110!160"},
                                             {"K402数量", "2!0!2&1!0!1&3!0!3"},
                                             {"K402金额", "20!0!20&10!0!10&30!0!30"},
                                             {"合计数量", "3!2!5&5!9!14&8!11!19"},
                                             {"合计金额", "30!20!50&50!90!140&80!110!190"},
                                             {"价格", "99"},
                                             {"总条码", "M01"},
                                             {"图片", "p※s※1※2※3※a|b|c  "}};

// The same item with its amounts kept once: 30 here, 50 in all warehouses.
goods_test::FieldTexts MergedAmountGoods() {
  goods_test::FieldTexts fields = kMatrixGoods;
  fields[2].second = "2|0|0|0|0|0|0|0";
  fields[6].second = "30";   // K401金额
  fields[10].second = "50";  // 合计金额
  return fields;
}

TEST_F(StockSheetTest, AMatrixItemSavesEachCellWithTotalsIntoTheViewAndTheGoodsTable) {
  AddCraftedGoods(kMatrixGoods);
  Open(1);
  Type(3, mc::kQuantity, "7");                  // 红 M: 2 → 7
  EXPECT_EQ(Cell(3, mc::kTotalQuantity), "7");  // the other warehouse holds none of it
  const SheetSaveResult result = Save();
  ASSERT_EQ(result.outcome, SheetSaveOutcome::kSaved) << result.engine_error;
  // The hidden cell 黄 2 is empty on the sheet, so its stored 9 goes.
  EXPECT_EQ(Stored(1, "K401数量"), "1!7!8&4!!4&5!7!12");
  EXPECT_EQ(Stored(1, "合计数量"), "3!7!10&5!0!5&8!7!15");
  EXPECT_EQ(Stored(1, "K402数量"), "2!0!2&1!0!1&3!0!3");
  EXPECT_EQ(Stored(1, "K401金额"), "10!20!30&40!!40&50!20!70");
  EXPECT_EQ(Stored(1, "价格"), "99");
  EXPECT_EQ(Stored(1, "图片"), "p※s※1※2※3※a|b|c  ");
  EXPECT_EQ(FieldOf(goods.TableSet().view, 1, "K401数量"), "1!7!8&4!!4&5!7!12");
  EXPECT_EQ(SheetSaveMessages(result).front().text, "保存成功");
}

TEST_F(StockSheetTest, AMergedAmountIsSavedOnceForTheItem) {
  AddCraftedGoods(MergedAmountGoods());
  Open(1);
  Type(2, mc::kAmount, "35");
  EXPECT_EQ(Cell(2, mc::kTotalAmount), "55");
  ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
  EXPECT_EQ(Stored(1, "K401金额"), "35");
  EXPECT_EQ(Stored(1, "合计金额"), "55");
  EXPECT_EQ(Stored(1, "图片"), "p※s※1※2※3※a|b|c  ");
  // The single average price: 55 ÷ 10 (the hidden cell's stock is not on the sheet).
  EXPECT_EQ(Cell(2, mc::kAverageCost), "5.5");
}

TEST_F(StockSheetTest, APlainItemSavesRowTwoAsPlainTexts) {
  AddGoods({{"商品编号", "P01"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"},
            {"K401数量", "3"},
            {"K401金额", "30"},
            {"K402数量", "2"},
            {"K402金额", "20"},
            {"合计数量", "5"},
            {"合计金额", "50"},
            {"价格", "12"}});
  Open(1);
  Type(2, mc::kQuantity, "4");
  Type(2, mc::kAmount, "41");
  ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
  EXPECT_EQ(Stored(1, "K401数量"), "4");
  EXPECT_EQ(Stored(1, "合计数量"), "6");
  EXPECT_EQ(Stored(1, "K401金额"), "41");
  EXPECT_EQ(Stored(1, "合计金额"), "61");
  EXPECT_EQ(Stored(1, "价格"), "12");
  RefreshOpenerRow(opener, row, sheet);
  EXPECT_EQ(rt::GridCellText(opener, row, 6), "4");
  EXPECT_EQ(rt::GridCellText(opener, row, 8), "6");
  EXPECT_EQ(rt::GridCellText(opener, row, 10), "61");
  EXPECT_EQ(rt::GridCellText(opener, row, 11), "10.17");
}

TEST_F(StockSheetTest, ClearingTheStockThenSavingKeepsTotalsPricesAndDetailsRight) {
  AddCraftedGoods(kMatrixGoods);
  Open(1);
  ClearSheetStock(sheet, Flags());
  ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
  EXPECT_EQ(Stored(1, "K401数量"), "!!0&!!0&0!0!0");
  EXPECT_EQ(Stored(1, "K401金额"), "!!0&!!0&0!0!0");
  // What the other warehouse holds is all that is left (its 0 in the cell the sheet hides too).
  EXPECT_EQ(Stored(1, "合计数量"), "2!0!2&1!0!1&3!0!3");
  EXPECT_EQ(Stored(1, "合计金额"), "20!0!20&10!0!10&30!0!30");
  EXPECT_EQ(Stored(1, "K402数量"), "2!0!2&1!0!1&3!0!3");
  EXPECT_EQ(Stored(1, "价格"), "99");
  EXPECT_EQ(Stored(1, "总条码"), "M01");
  EXPECT_EQ(Stored(1, "图片"), "p※s※1※2※3※a|b|c  ");
}

TEST_F(StockSheetTest, ClearingAMergedAmountLowersTheMergedTotalOnce) {
  AddCraftedGoods(MergedAmountGoods());
  Open(1);
  Type(2, mc::kQuantity, "6");  // formulas armed before the clear
  ClearSheetStock(sheet, Flags());
  ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
  EXPECT_EQ(Stored(1, "K401金额"), "");
  EXPECT_EQ(Stored(1, "合计金额"), "20");
  EXPECT_EQ(Stored(1, "合计数量"), "2!0!2&1!0!1&3!0!3");
}

TEST_F(StockSheetTest, AnotherWarehouseDiscardsTheEditsOfTheFirst) {
  AddCraftedGoods(kMatrixGoods);
  Open(1);
  Type(2, mc::kQuantity, "50");
  Load(1, 2);
  EXPECT_EQ(Cell(2, mc::kQuantity), "2");
  EXPECT_EQ(Cell(2, mc::kTotalQuantity), "3");
  Load(1, 1);
  EXPECT_EQ(Cell(2, mc::kQuantity), "1");
  EXPECT_EQ(Stored(1, "K401数量"), "1!2!3&4!9!13&5!11!16");
}

// The totals are every warehouse's sum as stored at the save: another warehouse's stock changed
// since this sheet loaded (another sheet's save) is not taken back into 合计数量 and 合计金额.
TEST_F(StockSheetTest, TheTotalsTakeWhatAnotherWarehouseHoldsNowAtTheSave) {
  AddGoods({{"商品编号", "P01"},
            {"扩展方式", "0|0|0|0|0|0|0|0"},
            {"表头", "&"},
            {"K401数量", "3"},
            {"K401金额", "30"},
            {"K402数量", "2"},
            {"K402金额", "20"},
            {"合计数量", "5"},
            {"合计金额", "50"}});
  AddCraftedGoods(kMatrixGoods);
  Open(1);
  const struct {
    int record;
    const char* total_quantity;
    const char* total_amount;
  } cases[] = {{1, "11", "110"}, {2, "11!2!13&5!0!5&16!2!18", "110!20!130&50!0!50&160!20!180"}};
  for (const auto& c : cases) {
    Load(c.record, 1);
    // Another sheet, of the other warehouse, saves first.
    const rt::GridHandle first = sheet;
    const GoodsMatrixLoad first_loaded = loaded;
    sheet = rt::CreateGrid();
    rt::GridSetColumnCount(sheet, kMatrixGridColumns);
    rt::GridSetRowCount(sheet, 2);
    rt::GridSetFixedRows(sheet, 2);
    Load(c.record, 2);
    Type(2, mc::kQuantity, "7");
    Type(2, mc::kAmount, "70");
    ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
    rt::DestroyGrid(sheet);
    sheet = first;
    loaded = first_loaded;
    warehouse = 1;
    Type(2, mc::kQuantity, "4");
    Type(2, mc::kAmount, "40");
    ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
    EXPECT_EQ(Stored(c.record, "合计数量"), c.total_quantity);
    EXPECT_EQ(Stored(c.record, "合计金额"), c.total_amount);
    for (const char* field : {"合计数量", "合计金额"})
      EXPECT_EQ(FieldOf(goods.TableSet().view, c.record, field), Stored(c.record, field)) << field;
  }
}

TEST_F(StockSheetTest, AGoodsCodeNotInTheGoodsTableWritesNothing) {
  AddCraftedGoods(kMatrixGoods);
  Open(1);
  Type(2, mc::kQuantity, "8");
  const SheetSaveResult result = Save("X99");
  EXPECT_EQ(result.outcome, SheetSaveOutcome::kNoSuchGoods);
  EXPECT_EQ(SheetSaveMessages(result).front().text, "商品“X99”已不存在，不能保存");
  EXPECT_EQ(Stored(1, "K401数量"), "1!2!3&4!9!13&5!11!16");
  // Nothing is written: the view record keeps its stock too.
  EXPECT_EQ(FieldOf(goods.TableSet().view, 1, "K401数量"), "1!2!3&4!9!13&5!11!16");
}

// A kit's 合计数量 holds its components, and a kit keeps no stock: the goods navigator's sheet
// follows a kit's row too, and its save must not write the sheet's figures over the composition.
TEST_F(StockSheetTest, AKitIsNotSavedAsStock) {
  // The kit window composes a kit of goods the shop has.
  AddGoods({{"商品编号", "P01"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"表头", "&"}});
  AddCraftedGoods(kMatrixGoods);
  // As the kit window stores them: each row with the column titles it offered.
  const std::string components = "P01*综合*综合*2*综合^M01*1*2*1*S!M! ";
  AddGoods({{"商品编号", "K01"}, {"扩展方式", "0|0|0|0|0|0|0|1"}, {"表头", "&"}, {"合计数量", components}});
  Open(3);
  const goods_test::TableTexts before = Texts(Goods());
  Type(2, mc::kQuantity, "3");
  const SheetSaveResult result = Save();
  EXPECT_EQ(result.outcome, SheetSaveOutcome::kKit);
  EXPECT_EQ(SheetSaveMessages(result).front().text, "套件不记库存，不能保存");
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_EQ(FieldOf(goods.TableSet().view, 3, "合计数量"), components);
}

// 生成货号 on an item whose 黄 has no second size: the hidden row is no cell, so it gets no code.
// Stored, a scan of that code would sell 黄 without a size.
TEST_F(StockSheetTest, GeneratedArticleCodesSkipACellTheItemDoesNotHave) {
  goods_test::FieldTexts fields = kMatrixGoods;
  fields[2].second = "2|1|0|1|0|0|0|0";
  fields[12].second = "!! &!! &!! ";  // 总条码: a code per cell, none given yet
  AddCraftedGoods(fields);            // the matrix item's shape, stock in 黄's hidden cell and all
  Open(1);
  EXPECT_EQ(GenerateSheetCellCodes(goods, sheet, "M01", false, loaded.counts), "");
  EXPECT_EQ(Cell(4, mc::kArticleCode), "M0121");
  EXPECT_EQ(Cell(5, mc::kArticleCode), "") << "黄 has no size 2";
  ASSERT_EQ(Save().outcome, SheetSaveOutcome::kSaved);
  EXPECT_EQ(Stored(1, "总条码"), "M0111!M0112!0&M0121!!0&0!0!0");
  rt::TableFile* spkc = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(spkc, nullptr);
  EXPECT_EQ(FindGoodsByArticleCode(*spkc, "M0122").record, 0);
}

}  // namespace
