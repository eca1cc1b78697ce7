// Goods lookup from line entry's quick box: article codes, names and goods codes, refusals by area,
// the filled line.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "documents/doc_texts.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "line_entry_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

class LineEntryLookupTest : public LineEntryFixture {
 protected:
  LineEntryLookupTest() {
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "P001"},
              {"商品名称", "凉帽"},
              {"总条码", "690001"},
              {"扩展方式", kPlain},
              {"价格", "100"},
              {"单位", "顶"},
              {"K401数量", "3"},
              {"K401金额", "10"}});
    // Crafted article codes no stock sheet stores, for the lookup's hostile inputs: M001 in the
    // shape of an older build's record (flag 1, column titles in 表头, no totals) with a code padded
    // by blanks, M002 one code in two rows and a code beyond its row's width.
    AddCraftedGoods({{"分类", "鞋帽"},
                     {"商品编号", "M001"},
                     {"商品名称", "帽衫"},
                     {"总条码", "m11!m12!m13&m21! m22 !m23"},
                     {"扩展方式", "1|0|0|1|0|0|0|0"},
                     {"表头", "红!蓝&S!M!L"},
                     {"单位", "件"}});
    AddCraftedGoods({{"分类", "鞋帽"},
                     {"商品编号", "M002"},
                     {"商品名称", "童鞋"},
                     {"总条码", "x!y&x!z&q!r!e"},
                     {"扩展方式", "2|0|0|1|0|0|0|0"},
                     {"表头", "白!黑!灰&1!2"},
                     {"内容", "31!32&33!34&35!36"},
                     {"单位", "双"}});
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "U001"},
              {"商品名称", "箱装袜"},
              {"总条码", "u1"},
              {"扩展方式", "0|0|0|0|0|1|0|0"},
              {"单位", "箱!10&盒!20"}});
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "S001"},
              {"商品名称", "停售帽"},
              {"总条码", "s1"},
              {"扩展方式", kStopped}});
    AddGoods({{"分类", "鞋帽"}, {"商品编号", "K001"}, {"商品名称", "帽套装"}, {"扩展方式", kKit}});
  }

  void Lookup(tarvin::LineEntryWindow&, int mode, const std::string& text) { LookupInBox(mode, text); }
  std::string Cell(int row, int column) { return rt::GridCellText(entry->单据编辑表.Grid(), row, column); }
  int Rows() { return rt::GridRowCount(entry->单据编辑表.Grid()); }
};

TEST_F(LineEntryLookupTest, ArticleCodesFindTheirCellByPosition) {
  struct Case {
    const char* code;
    const char* goods;  // empty: not found
    const char* colour;
    const char* size;
    const char* actual;
  };
  const Case cases[] = {
      {"690001", "P001", "综合", "综合", "P00111"},
      {"m23", "M001", "蓝", "L", "M00123"},
      {"m22", "M001", "蓝", "M", "M00122"},  // stored padded with spaces
      {" m22", "", "", "", ""},              // the typed code is not trimmed
      {"x", "M002", "黑", "33", "M00221"},   // in rows 1 and 2: the last row wins
      {"e", "", "", "", ""},                 // beyond the first row's width
      {"6900", "", "", "", ""},              // the whole 总条码 must be equal
  };
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock);  // 商品入库: no values by type
  for (const Case& c : cases) {
    const int before = Rows();
    if (!*c.goods) ExpectBox();
    Lookup(e, tarvin::quick_mode::kArticleCode, c.code);
    if (!*c.goods) {
      EXPECT_EQ(Rows(), before) << c.code;
      EXPECT_EQ(rt::test::SeenTexts(script).back(), "指定的查询对象不存在");
      continue;
    }
    ASSERT_EQ(Rows(), before + 1) << c.code;
    const int r = before;
    EXPECT_EQ(Cell(r, col::kGoodsCode), c.goods) << c.code;
    EXPECT_EQ(Cell(r, col::kColour), c.colour) << c.code;
    EXPECT_EQ(Cell(r, col::kSize), c.size) << c.code;
    EXPECT_EQ(Cell(r, col::kActualCode), c.actual) << c.code;
    EXPECT_EQ(Cell(r, col::kQuantity), "1");
    EXPECT_EQ(Cell(r, col::kDiscount), "1") << "an empty document discount";
    EXPECT_EQ(Cell(r, col::kWarehouse), "401");
    EXPECT_EQ(rt::GridCursorRow(e.单据编辑表.Grid()), r);
    EXPECT_EQ(rt::GridCursorColumn(e.单据编辑表.Grid()), col::kQuantity);
  }
  EXPECT_EQ(Cell(2, col::kArticleCode), "m23") << "货号 is the cell's code";
  EXPECT_EQ(Cell(3, col::kArticleCode), " m22 ");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// One article code for the whole of a colour × size item names no cell: its line starts as a
// lookup by name starts it, colour and size left to the grid, never "综合", a colour the item
// lacks, which posting would refuse.
TEST_F(LineEntryLookupTest, AWholeItemCodeOfAMatrixItemLeavesItsCellToTheGrid) {
  AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                       {"商品编号", "W001"},
                                       {"商品名称", "围巾"},
                                       {"总条码", "w1"},
                                       {"扩展方式", "2|0|0|0|0|0|0|0"},
                                       {"单位", "条"}},
                                      "红!蓝&S!M"));
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock);
  Lookup(e, tarvin::quick_mode::kArticleCode, "w1");
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, col::kGoodsCode), "W001");
  EXPECT_EQ(Cell(1, col::kColour), "") << "chosen in the grid";
  EXPECT_EQ(Cell(1, col::kSize), "");
  EXPECT_EQ(Cell(1, col::kRowTitles), "红!蓝");
  EXPECT_EQ(Cell(1, col::kQuantity), "1");
  EXPECT_EQ(rt::GridCursorColumn(e.单据编辑表.Grid()), col::kColour);
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryLookupTest, RefusalsByAreaAndTheBaseUnitError) {
  struct Case {
    DocumentMode mode;
    int lookup_mode;
    const char* text;
    const char* message;  // empty: a line is added
  };
  const Case cases[] = {
      {DocumentMode::kSales, tarvin::quick_mode::kArticleCode, "s1", "指定的商品已停售"},
      {DocumentMode::kPurchase, tarvin::quick_mode::kArticleCode, "s1", ""},
      {DocumentMode::kPurchase, tarvin::quick_mode::kGoodsCode, "K001", "套件只能销售"},
      {DocumentMode::kSales, tarvin::quick_mode::kName, "停售帽", "指定的商品已停售"},
      {DocumentMode::kSales, tarvin::quick_mode::kName, "凉", "指定的查询对象不存在"},
      {DocumentMode::kStock, tarvin::quick_mode::kArticleCode, "u1",
       "基本计量单位设置错误，不能继续操作！\n请先在商品录入中设置其计量单位"},
  };
  for (const Case& c : cases) {
    tarvin::LineEntryWindow& e = OpenEntry(c.mode);
    if (*c.message) ExpectBox();
    Lookup(e, c.lookup_mode, c.text);
    EXPECT_EQ(Rows(), *c.message ? 1 : 2) << c.text;
    if (*c.message) {
      EXPECT_EQ(rt::test::SeenTexts(script).back(), c.message) << c.text;
    }
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle) << c.text;
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

// 停售 stops sales and nothing else: a stopped item is refused where the document sells it, and
// taken where its pieces come back from a customer (客户退货) or go back to the supplier (入库退货). A
// kit whose component is stopped is sold as the component would be: refused, the box naming the
// component and the way forward, and taken back in a return.
TEST_F(LineEntryLookupTest, AStoppedItemAndAKitOfItAreRefusedOnlyWhereTheyAreSold) {
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "K002"},
            {"商品名称", "帽套装"},
            {"扩展方式", kKit},
            {"单位", "套"},
            {"表头", "&"},
            {"合计数量", "S001*1*1*1*综合^P001*1*1*1*综合"}});
  const std::string kit_refusal =
      "套件“K002 帽套装”的组件“S001 停售帽”已停售，不能销售\n请先在套件合成中去掉该组件，或在商品录入中取消"
      "该组件的“停售”";
  struct Case {
    DocumentMode mode;
    int type_index;
    int type;
    const char* code;
    std::string message;  // empty: a line is added
  };
  const Case cases[] = {
      {DocumentMode::kSales, 0, tarvin::doc_type::kRetail, "S001", "指定的商品已停售"},
      {DocumentMode::kSales, 1, tarvin::doc_type::kWholesale, "S001", "指定的商品已停售"},
      {DocumentMode::kSales, 3, tarvin::doc_type::kCustomerReturn, "S001", ""},
      {DocumentMode::kStock, 1, tarvin::doc_type::kStockInReturn, "S001", ""},
      {DocumentMode::kSales, 0, tarvin::doc_type::kRetail, "K002", kit_refusal},
      {DocumentMode::kSales, 1, tarvin::doc_type::kWholesale, "K002", kit_refusal},
      {DocumentMode::kSales, 3, tarvin::doc_type::kCustomerReturn, "K002", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.type));
    tarvin::LineEntryWindow& e = OpenEntry(c.mode, c.type_index);
    ASSERT_EQ(State().identity.Type(), c.type);
    if (!c.message.empty()) ExpectBox();
    Lookup(e, tarvin::quick_mode::kGoodsCode, c.code);
    EXPECT_EQ(Rows(), c.message.empty() ? 2 : 1);
    if (!c.message.empty()) EXPECT_EQ(rt::test::SeenTexts(script).back(), c.message);
    if (c.message.empty()) EXPECT_EQ(Cell(1, col::kGoodsCode), c.code);
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
    CloseEntry();
  }
  // The way forward: 停售 cleared in 商品录入, the kit sells.
  {
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
    ASSERT_TRUE(table != nullptr && tarvin::FindGoodsByCode(*table, "S001") != 0);
    const tarvin::GoodsEntry loaded = tarvin::ReadGoodsEntry(*table);
    tarvin::GoodsEntry selling = loaded;
    selling.flags = kPlain;
    const tarvin::GoodsWriteResult rewritten =
        tarvin::RewriteGoodsItem(goods, "S001", loaded, selling, {.plain = true});
    ASSERT_EQ(rewritten.outcome, tarvin::GoodsWriteOutcome::kDone) << rt::GbkToUtf8(rewritten.table_error);
  }
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales, 0);
  Lookup(e, tarvin::quick_mode::kGoodsCode, "K002");
  EXPECT_EQ(Rows(), 2);
  EXPECT_TRUE(surprises.empty());
}

// The navigator is one more way in: goods of several units without a base unit are refused there
// as by the lookups, not entered in no unit at all.
TEST_F(LineEntryLookupTest, TheNavigatorRefusesGoodsWithoutABaseUnitAsTheLookupsDo) {
  for (const DocumentMode mode : {DocumentMode::kSales, DocumentMode::kStock}) {
    tarvin::LineEntryWindow& e = OpenEntry(mode);
    ChooseCategory("鞋帽");
    ExpectBox();
    AddFromNavigator("U001");
    EXPECT_EQ(Rows(), 1) << static_cast<int>(mode);
    EXPECT_EQ(rt::test::SeenTexts(script).back(),
              "基本计量单位设置错误，不能继续操作！\n请先在商品录入中设置其计量单位");
    AddFromNavigator("P001");
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(1, col::kUnit), "顶");
    EXPECT_EQ(Cell(1, col::kBaseUnit), "顶");
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryLookupTest, NameAndCodeLookupsFillAPlainLineOrWaitForAMatrixCell) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetBottomCell(1, 3, "0.9");
  Lookup(e, tarvin::quick_mode::kName, "凉帽");
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, col::kArticleCode), "690001");
  EXPECT_EQ(Cell(1, col::kActualCode), "P00111");
  EXPECT_EQ(Cell(1, col::kDiscount), "0.9");
  EXPECT_EQ(Cell(1, col::kUnit), "顶");
  EXPECT_EQ(Cell(1, col::kFactor), "1");
  EXPECT_EQ(Cell(1, col::kBasePrice), "100");
  EXPECT_EQ(Cell(1, col::kBaseCost), "3.33") << "the stock's average cost";

  Lookup(e, tarvin::quick_mode::kGoodsCode, "M002");
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(2, col::kColour), "") << "chosen in the grid";
  EXPECT_EQ(Cell(2, col::kRowTitles), "白!黑!灰");
  EXPECT_EQ(rt::GridCursorColumn(e.单据编辑表.Grid()), col::kColour);

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerNo);
  Lookup(e, tarvin::quick_mode::kGoodsCode, "P001");
  EXPECT_EQ(Rows(), 3) << "the same goods again, answered 否";
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "单据存在，需要重复添加吗");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryLookupTest, CellsWhoseCodesRunTogetherAreNoDuplicates) {
  // Eleven sizes: size 11 of "X" and the plain goods "X1" both give 实际编号 "X111".
  AddGoods(testing_support::WithHeads(
      {{"分类", "鞋帽"},
       {"商品编号", "X"},
       {"商品名称", "跑鞋"},
       {"总条码",
        "x1!x2!x3!x4!x5!x6!x7!x8!x9!x10!x11!0&y1!y2!y3!y4!y5!y6!y7!y8!y9!y10!y11!0&0!0!0!0!0!0!0!0!0!0!0!0"},
       {"扩展方式", "2|0|0|1|0|0|0|0"},
       {"单位", "双"}},
      "黑!白&35!36!37!38!39!40!41!42!43!44!45"));
  AddGoods({{"分类", "鞋帽"},
            {"商品编号", "X1"},
            {"商品名称", "鞋垫"},
            {"总条码", "690011"},
            {"扩展方式", kPlain},
            {"价格", "5"},
            {"单位", "双"}});
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  Lookup(e, tarvin::quick_mode::kArticleCode, "x11");
  Lookup(e, tarvin::quick_mode::kGoodsCode, "X1");
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(1, col::kActualCode), Cell(2, col::kActualCode));
  EXPECT_EQ(Cell(1, col::kSize), "45");
  EXPECT_EQ(Cell(2, col::kName), "鞋垫");
  EXPECT_TRUE(rt::test::SeenTexts(script).empty()) << "no duplicate question";
  // The same cell again still asks.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerNo);
  Lookup(e, tarvin::quick_mode::kArticleCode, "x11");
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(rt::test::SeenTexts(script), std::vector<std::string>{"单据存在，需要重复添加吗"});
  EXPECT_TRUE(surprises.empty());
}

// A colour × size item found by its name or code waits for its cell with a quantity of 1, as from
// the navigator: a line completed without one would be stored as sold for nothing.
TEST_F(LineEntryLookupTest, AMatrixLineFoundByNameOrCodeStartsAtOnePiece) {
  AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                       {"商品编号", "W001"},
                                       {"商品名称", "风衣"},
                                       {"扩展方式", "2|0|0|0|0|0|0|0"},
                                       {"价格", "50"},
                                       {"单位", "件"}},
                                      "红!蓝&S!M"));
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  Lookup(e, tarvin::quick_mode::kName, "风衣");
  ChooseCategory("鞋帽");
  AddFromNavigator("W001");
  ASSERT_EQ(Rows(), 3);
  ExpectBox();  // the item has no stock yet: warned once
  for (int r : {1, 2}) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), r, col::kColour, r == 1 ? "红" : "蓝"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), r, col::kSize, "M"));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(Cell(r, col::kQuantity), "1") << r;
    EXPECT_EQ(Cell(r, col::kAmount), "50") << r;
  }
  EXPECT_EQ(e.合计标签.Caption(), "100");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryLookupTest, EnterInTheBoxLooksUpAndTheBoxFollowsTheLines) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock);
  e.ShowQuickSearch(tarvin::quick_mode::kArticleCode);
  const int top = e.快捷分组框.Top();
  e.综合框.SetText("690001");
  rt::test::PressKey(e.综合框.Handle(), 13);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Rows(), 2);
  const int limit = e.明细快捷框.Top() - e.快捷分组框.Height() - 10;
  EXPECT_EQ(e.快捷分组框.Top(), top < limit ? top + 22 : limit);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryLookupTest, TheBarcodeTableShowsPerCellCodesByColourAndSize) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle table = e.条码表.Grid();
  const auto search = [&](const char* field, const char* value) {
    e.组合框1.SetText(field);
    e.编辑框1.SetText(value);
    e.ShowBarcodeTable();
  };
  ExpectBox();
  search("商品编号", "");
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "请填写查询字符");
  search("商品编号", "M001");
  ASSERT_EQ(rt::GridRowCount(table), 4);
  ASSERT_EQ(rt::GridColumnCount(table), 5);
  EXPECT_EQ(rt::GridCellText(table, 0, 0), "商品条码");
  EXPECT_EQ(rt::GridCellText(table, 0, 3), "L");
  EXPECT_EQ(rt::GridCellText(table, 2, 0), "蓝");
  EXPECT_EQ(rt::GridCellText(table, 2, 3), "m23");
  EXPECT_EQ(rt::GridRowHeight(table, 3), 0) << "the total row is hidden";
  EXPECT_EQ(rt::GridColumnWidth(table, 4), 0);
  EXPECT_TRUE(e.条码钮1.HasFocus());
  ExpectBox();
  search("商品名称", "帽");
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "对象不存在");
  EXPECT_EQ(rt::GridRowCount(table), 4) << "the table stays";
  search("商品编号", "P001");
  EXPECT_EQ(rt::GridRowCount(table), 1) << "a goods item without per-cell codes";
  EXPECT_EQ(rt::GridColumnCount(table), 1);
  EXPECT_EQ(rt::GridCellText(table, 0, 0), "") << "nothing of the goods before stays";
  // A narrower goods item hides its own total column; the next, wider one shows every size.
  search("商品编号", "M002");
  ASSERT_EQ(rt::GridColumnCount(table), 4);
  EXPECT_EQ(rt::GridColumnWidth(table, 3), 0);
  search("商品编号", "M001");
  ASSERT_EQ(rt::GridColumnCount(table), 5);
  for (int c = 0; c < 4; ++c) EXPECT_GT(rt::GridColumnWidth(table, c), 0) << c;
  EXPECT_EQ(rt::GridColumnWidth(table, 4), 0);
  EXPECT_EQ(Rows(), 1) << "the table adds no line";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

class LineEntryNavigatorTest : public LineEntryFixture {
 protected:
  LineEntryNavigatorTest() {
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "P001"},
              {"商品名称", "凉帽"},
              {"总条码", "690001"},
              {"助记码", "lm"},
              {"扩展方式", kPlain},
              {"价格", "100"},
              {"单位", "顶"},
              {"K401数量", "4"},
              {"K401金额", "10"}});
    AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                         {"商品编号", "M001"},
                                         {"商品名称", "帽衫"},
                                         {"扩展方式", "2|0|0|0|0|0|0|0"},
                                         {"单位", "件"}},
                                        "红!蓝&S!M"));
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "K001"},
              {"商品名称", "帽套装"},
              {"助记码", "lmtz"},
              {"扩展方式", kKit}});
    // A kit by colour and size is another build's record: the goods editor gives a kit no heads.
    AddCraftedGoods({{"分类", "鞋帽"},
                     {"商品编号", "K002"},
                     {"商品名称", "帽衫套装"},
                     {"扩展方式", "1|0|0|0|0|0|0|1"},
                     {"表头", "红!蓝& S!M "}});
  }
  using LineEntryFixture::AddFromNavigator;
  void AddFromNavigator(tarvin::LineEntryWindow&, const std::string& code) { AddFromNavigator(code); }
  std::string Cell(int row, int column) { return rt::GridCellText(entry->单据编辑表.Grid(), row, column); }
  int Rows() { return rt::GridRowCount(entry->单据编辑表.Grid()); }
};

TEST_F(LineEntryNavigatorTest, PlainGoodsAreCompletedAndMatrixGoodsWaitForTheirCell) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  ChooseCategory("鞋帽");
  window->SetBottomCell(1, 3, "0.9");
  AddFromNavigator(e, "P001");
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, col::kColour), "综合");
  EXPECT_EQ(Cell(1, col::kSize), "综合");
  EXPECT_EQ(Cell(1, col::kActualCode), "P00111");
  EXPECT_EQ(Cell(1, col::kQuantity), "1");
  EXPECT_EQ(Cell(1, col::kFactor), "1");
  EXPECT_EQ(Cell(1, col::kDiscount), "0.9");
  EXPECT_EQ(Cell(1, col::kBaseCost), "2.5");
  EXPECT_EQ(Cell(1, col::kArticleCode), "690001");
  EXPECT_EQ(rt::GridCursorColumn(e.单据编辑表.Grid()), col::kQuantity);

  AddFromNavigator(e, "M001");
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Cell(2, col::kColour), "");
  EXPECT_EQ(Cell(2, col::kRowTitles), "红!蓝");
  // The editor's heads hold the sizes per colour: the line has their positions until a colour is
  // chosen.
  EXPECT_EQ(Cell(2, col::kColumnTitles), "1!2");
  EXPECT_EQ(Cell(2, col::kStockQuantity), "!! &!! &!! ") << "not stocked in the warehouse yet";

  ExpectBox();
  AddFromNavigator(e, "K001");
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "套餐尚未构成，不能销售\n请先在套件合成中设置其内容");
  // A colour × size kit without contents is refused as it is listed, naming the same way.
  ExpectBox();
  AddFromNavigator(e, "K002");
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "没有设置套餐内容，不能销售\n请先在套件合成中设置其内容");
  rt::GridMoveCursor(e.明细导航表.Grid(), -1, -1);
  e.AddLineFromNavigator();
  EXPECT_EQ(Rows(), 3) << "no current row adds nothing";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LineEntryNavigatorTest, KitsListedByQuickCodeAreRefusedOutsideSales) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kStock, 2);  // 商品调拨: valued at cost
  e.ShowQuickSearch(tarvin::quick_mode::kQuickCode);
  e.综合框.SetText("lm");
  ASSERT_EQ(Navigator(), (std::vector<std::string>{"P001", "K001"}));
  ExpectBox();
  AddFromNavigator(e, "K001");
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "套件只能销售");
  EXPECT_EQ(Rows(), 1);
  AddFromNavigator(e, "P001");
  EXPECT_EQ(Cell(1, col::kPrice), "2.5") << "a transfer is valued at cost";
  EXPECT_EQ(Cell(1, col::kBasePrice), "2.5");
  EXPECT_TRUE(surprises.empty());
}

TEST(BlankMatrixText, IsShapedByTheFirstTwoRows) {
  EXPECT_EQ(tarvin::BuildBlankMatrixText(""), "");
  // Rows: the items of row 1, plus one; cells: the items of row 2, plus one.
  EXPECT_EQ(tarvin::BuildBlankMatrixText("1!2! &3!4! "), "!!! &!!! &!!! &!!! ");
  EXPECT_EQ(tarvin::BuildBlankMatrixText("1!2&3"), "! &! &! ");
  EXPECT_EQ(tarvin::BuildBlankMatrixText("5"), " & ");
}

}  // namespace

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

// Every way a line comes in: a plain goods item (price 100, two units) by 货号, 编号, quick code and
// the category's navigator, and a colour × size item (price 80) whose cell is chosen in the grid.
class LineEntryPathsTest : public LineEntryFixture {
 protected:
  LineEntryPathsTest() {
    AddGoods({{"分类", "鞋帽"},
              {"商品编号", "Q001"},
              {"商品名称", "草帽"},
              {"总条码", "q690"},
              {"助记码", "qm"},
              {"扩展方式", "0|0|0|0|0|1|0|0"},
              {"价格", "100"},
              {"单位", "顶!1&箱!12"},
              {"K401数量", "4"},
              {"K401金额", "10"},
              {"合计数量", "4"},
              {"合计金额", "10"}});
    AddGoods(testing_support::WithHeads({{"分类", "鞋帽"},
                                         {"商品编号", "Q002"},
                                         {"商品名称", "草帽衫"},
                                         {"扩展方式", "2|0|0|0|0|0|0|0"},
                                         {"价格", "80"},
                                         {"单位", "件"},
                                         {"K401数量", "1!1!2&1!1!2&2!2!4"},
                                         {"K401金额", "10"},
                                         {"合计数量", "1!1!2&1!1!2&2!2!4"},
                                         {"合计金额", "10"}},
                                        "红!蓝&S!M"));
  }
  std::string Cell(int row, int column) { return rt::GridCellText(entry->单据编辑表.Grid(), row, column); }
  int LastRow() { return rt::GridRowCount(entry->单据编辑表.Grid()) - 1; }
  void TypeCell(int row, int column, const std::string& text) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(entry->单据编辑表.Handle(), row, column, text));
    rt::test::ProcessPendingEvents();
  }
};

TEST_F(LineEntryPathsTest, EveryWayInStartsALineAtItsPriceInItsBaseUnitUnderEachStrategy) {
  struct Path {
    const char* name;
    std::function<void()> add;
    std::string price;
    std::string unit;
    std::string amount;
  };
  const Path paths[] = {
      {"货号", [this] { LookupInBox(tarvin::quick_mode::kArticleCode, "q690"); }, "100", "顶", "100"},
      {"编号", [this] { LookupInBox(tarvin::quick_mode::kGoodsCode, "Q001"); }, "100", "顶", "100"},
      {"quick code",
       [this] {
         entry->ShowQuickSearch(tarvin::quick_mode::kQuickCode);
         entry->综合框.SetText("qm");
         AddFromNavigator("Q001");
       },
       "100", "顶", "100"},
      {"navigator",
       [this] {
         ChooseCategory("鞋帽");
         AddFromNavigator("Q001");
       },
       "100", "顶", "100"},
      {"matrix by 编号",
       [this] {
         LookupInBox(tarvin::quick_mode::kGoodsCode, "Q002");
         EXPECT_EQ(Cell(LastRow(), col::kUnit), "件") << "the unit before the cell is chosen";
         TypeCell(LastRow(), col::kColour, "蓝");
         TypeCell(LastRow(), col::kSize, "M");
         TypeCell(LastRow(), col::kQuantity, "2");
       },
       "80", "件", "160"},
  };
  for (const char* strategy : {"1", "2", "3"}) {
    SetSetting("价格控制", "价格策略", strategy);
    OpenEntry(DocumentMode::kSales);
    for (const Path& path : paths) {
      SCOPED_TRACE(std::string(path.name) + ", strategy " + strategy);
      const int before = LastRow();
      path.add();
      ASSERT_EQ(LastRow(), before + 1);
      const int r = LastRow();
      EXPECT_EQ(Cell(r, col::kUnit), path.unit);
      EXPECT_EQ(Cell(r, col::kBaseUnit), path.unit);
      EXPECT_EQ(Cell(r, col::kFactor), "1");
      EXPECT_EQ(Cell(r, col::kPrice), path.price);
      EXPECT_EQ(Cell(r, col::kAmount), path.amount);
      rt::GridDeleteRow(entry->单据编辑表.Grid(), r);
    }
    CloseEntry();
  }
  EXPECT_TRUE(surprises.empty());
}

// Goods whose setup line entry cannot use: each refusal comes where line entry meets the gap and
// says where to mend it, and once that is done through the goods windows' routines (套件合成's 保存
// or a composed cell, 商品录入's 修改) the goods is entered, its cell chosen and its quantity typed.
// 套装 is a kit as 商品录入 leaves it before its contents. The rest are goods as older builds stored
// them, which no goods window of this build stores: socks with stock and prices but without a base
// unit or units, 旧帽 without 扩展方式, and kits by colour and size never composed. A line waiting for
// its colour and size is refused at its first edit; the navigator refuses an uncomposed kit at once.
TEST_F(LineEntryLookupTest, GoodsLineEntryRefusesAreEnteredOnceTheirSetupIsMended) {
  const struct {
    const char* code;
    const char* flags;
    const char* units;
    const char* header;
  } older[] = {{"V001", "0|0|0|0|0|1|0|0", "箱!10&盒!20", ""},
               {"N001", kPlain, "", ""},
               {"E001", "", "顶", ""},
               {"K002", "1|0|0|0|0|0|0|1", "套", "红&S!M"},
               {"K003", "1|0|0|0|0|0|0|1", "套", "红&S!M"}};
  for (const auto& item : older) {
    const bool kit = *item.header != 0;
    AddCraftedGoods({{"分类", "鞋帽"},
                     {"商品编号", item.code},
                     {"商品名称", kit ? "鞋套装" : "散装袜"},
                     {"总条码", item.code},
                     {"扩展方式", item.flags},
                     {"单位", item.units},
                     {"表头", item.header},
                     {"价格", kit ? "" : "5"},
                     {"K401数量", kit ? "" : "2"},
                     {"K401金额", kit ? "" : "4"},
                     {"合计数量", kit ? "" : "2"},
                     {"合计金额", kit ? "" : "4"}});
  }
  tarvin::RegisterGoodsKeyHolders(context.key_holders);  // 修改 reaches every holder of a goods code
  tarvin::GoodsModule goods(context);
  goods.GoodsModuleEntry(99, 0);
  // 商品录入's 修改 of the plain item with these units and the flags its controls build.
  const auto modify = [&goods](const std::string& code, const std::string& units) {
    return [&goods, code, units] {
      testing_support::ModifyPlainGoodsItem(goods, code, [&units](tarvin::GoodsEntry& entry) {
        entry.units = units;
        entry.flags =
            tarvin::BuildExtensionFlags({}, static_cast<int>(rt::Split(units, "&").size()), false, false);
      });
    };
  };
  const auto compose_cell = [&goods](const std::string& code) {
    return [&goods, code] { testing_support::ComposeKitCell(goods, code, 1, 2, "A001*1*1*1*"); };
  };
  enum class Way { kCode, kNavigator };
  const struct {
    DocumentMode mode;
    Way way_in;
    const char* text;
    bool at_edit;     // refused when its first cell is edited, not at the lookup
    bool line_stays;  // the refused line stays, its cell unedited
    const char* refusal;
    std::function<void()> way;
  } cases[] = {
      {DocumentMode::kSales, Way::kCode, "T001", false, false,
       "套餐尚未构成，不能销售\n请先在套件合成中设置其内容",
       [&goods] { testing_support::ComposeKit(goods, "T001", "A001*1*1*1*"); }},
      {DocumentMode::kStock, Way::kCode, "V001", false, false,
       "基本计量单位设置错误，不能继续操作！\n请先在商品录入中设置其计量单位", modify("V001", "盒!1&箱!10")},
      {DocumentMode::kPurchase, Way::kCode, "N001", true, false,
       "没有设置计量单位，不能继续操作\n请先在商品录入中设置其计量单位", modify("N001", "双")},
      {DocumentMode::kSales, Way::kCode, "E001", true, true,
       "本商品设置不完整，不能填表\n请先在商品录入中补全其设置", modify("E001", "顶")},
      {DocumentMode::kSales, Way::kCode, "K002", true, false,
       "未设置套餐内容，不能填表\n请先在套件合成中设置其内容", compose_cell("K002")},
      {DocumentMode::kSales, Way::kNavigator, "K003", false, false,
       "没有设置套餐内容，不能销售\n请先在套件合成中设置其内容", compose_cell("K003")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const bool matrix_kit = c.way_in == Way::kNavigator || std::string_view(c.text).starts_with("K");
    for (const bool mended : {false, true}) {
      tarvin::LineEntryWindow& e = OpenEntry(c.mode);
      const std::size_t seen = rt::test::SeenTexts(script).size();
      if (!mended) ExpectBox();
      if (c.way_in == Way::kNavigator) {
        ChooseCategory("鞋帽");
        AddFromNavigator(c.text);
      } else {
        Lookup(e, tarvin::quick_mode::kGoodsCode, c.text);
      }
      ASSERT_EQ(Rows(), mended || c.at_edit ? 2 : 1);
      if (mended && matrix_kit) {
        ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kColour, "红"));
        ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kSize, "M"));
        rt::test::ProcessPendingEvents();
        ASSERT_EQ(Rows(), 2);
        EXPECT_TRUE(Cell(1, col::kStockQuantity).starts_with("A001*")) << "the cell's own components";
      }
      if (Rows() == 2) {
        rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kQuantity, "3");
        rt::test::ProcessPendingEvents();
      }
      if (mended) {
        EXPECT_EQ(rt::test::SeenTexts(script).size(), seen);
        ASSERT_EQ(Rows(), 2);
        EXPECT_EQ(Cell(1, col::kQuantity), "3");
      } else {
        ASSERT_EQ(rt::test::SeenTexts(script).size(), seen + 1);
        EXPECT_EQ(rt::test::SeenTexts(script).back(), c.refusal);
        EXPECT_EQ(Rows(), c.line_stays ? 2 : 1) << "whether the line goes";
        if (c.line_stays) {
          EXPECT_NE(Cell(1, col::kQuantity), "3") << "the cell is not edited";
        }
      }
      EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
      CloseEntry();
      if (!mended) c.way();
    }
  }
  EXPECT_TRUE(surprises.empty());
}

// A goods table that cannot be read is said with its name by every lookup, the quick-code listing,
// the barcode table and a category listing: never "not found", an empty list or a line of nothing.
TEST_F(LineEntryLookupTest, AnUnreadableGoodsTableIsNamedByEveryLookupAndListing) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  ASSERT_FALSE(Navigator().empty());
  {
    std::ofstream file(rt::ToOsPath(GoodsTable()), std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  std::size_t boxes = rt::test::SeenTexts(script).size();
  const auto said = [&](const std::string& what) {
    const std::vector<std::string> texts = rt::test::SeenTexts(script);
    ASSERT_EQ(texts.size(), ++boxes) << what;
    EXPECT_NE(texts.back().find("无法读取 spk\\spkc.edb"), std::string::npos) << what << ": " << texts.back();
  };
  for (const auto& [mode, text] :
       {std::pair{tarvin::quick_mode::kArticleCode, "690001"}, std::pair{tarvin::quick_mode::kName, "凉帽"},
        std::pair{tarvin::quick_mode::kGoodsCode, "P001"}}) {
    ExpectBox();
    Lookup(e, mode, text);
    said(text);
    EXPECT_EQ(Rows(), 1) << text;
    EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle) << text;
  }
  ExpectBox();
  e.编辑框1.SetText("凉帽");
  e.组合框1.SetText("商品名称");
  e.ShowBarcodeTable();
  said("barcode table");
  ExpectBox();
  e.ShowQuickSearch(tarvin::quick_mode::kQuickCode);
  e.综合框.SetText("");
  rt::test::Type(e.综合框.Handle(), "l");
  rt::test::ProcessPendingEvents();
  said("quick code");
  ExpectBox();
  ChooseCategory("鞋帽");
  said("category");
  EXPECT_TRUE(Navigator().empty());
  EXPECT_TRUE(surprises.empty());
}

// The scratch table a category is listed through cannot be made: the listing says so, never an
// empty category.
TEST_F(LineEntryLookupTest, ACategoryListingThatCannotMakeItsScratchTableSaysSo) {
  OpenEntry(DocumentMode::kSales);
  ASSERT_FALSE(Navigator().empty());
  const std::string scratch = rt::JoinPath(documents->ScratchFolder(), "lsmxxzk.edb");
  rt::Tables().CloseAll();
  rt::RemoveFile(scratch);
  ASSERT_TRUE(rt::CreateFolder(scratch));
  ExpectBox();
  ChooseCategory("鞋帽");
  const std::vector<std::string> texts = rt::test::SeenTexts(script);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts.back().find("lsk\\lsmxxzk.edb"), std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find("商品不能列出"), std::string::npos) << texts.back();
  EXPECT_TRUE(Navigator().empty());
  EXPECT_EQ(entry->EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
