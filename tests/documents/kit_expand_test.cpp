// A kit line's components: the stock and line texts posting reads, the kit's price, cost and
// commission rate, the malformed and incomplete lists, and the kit line line entry makes.
#include "documents/line_entry/kit_expand.h"

#include <gtest/gtest.h>

#include <fstream>

#include "documents/doc_texts.h"
#include "documents/kit_texts.h"
#include "goods/goods_texts.h"
#include "line_entry_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "support/stored_goods.h"

namespace {

using documents_test::LineEntryFixture;
using tarvin::DocumentMode;
using tarvin::KitExpansion;
namespace col = tarvin::line_col;

class KitExpandTest : public LineEntryFixture {
 protected:
  KitExpandTest() {
    // Stock of warehouse 401 by cell, as the stock sheet saves it.
    Store({.code = "C1", .name = "袜子", .units = "双", .cells = {{"4", "10", "10", "c1"}}});
    // Amounts, prices and codes per cell, two units.
    Store({.code = "C2",
           .name = "鞋",
           .header = "红!蓝&S!M",
           .ticks = {true, true, true, true, false},
           .units = "双!1&箱!10",
           .cells = {{"1", "3", "30", "b11"},
                     {"1", "3", "31", "b12"},
                     {"2", "6", "32", "b21"},
                     {"4", "10", "33", "b22"}}});
    // A matrix without amounts per cell: its amount whole.
    Store({.code = "C3", .name = "帽", .header = "黑&F", .units = "顶", .cells = {{"5", "20", "8", "h"}}});
    AddRate("C1", "0.05/0.1", false);
    AddRate("C2", "0.2!0.2&0.2!0.3/0.1!0.1&0.1!0.4", true);
    EXPECT_TRUE(rt::WriteIniItem(rt::JoinPath(context.commission_folder, "tc.ini"), "tcfa", "xzfa", "2"));
  }

  void Store(const testing_support::StoredGoodsItem& item) {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(goods, item);
  }
  void StoreKit(const std::string& code, const std::string& name, const std::string& list) {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(goods, {.code = code, .name = name, .units = "套", .kit = true});
    testing_support::ComposeKit(goods, code, list);
  }

  // K2, a kit by colour and size of one C1 in cell (1, 1) and three in (1, 2): another build's
  // record, as the goods editor gives a kit no heads.
  void AddMatrixKit() {
    AddCraftedGoods({{"商品编号", "K2"},
                     {"商品名称", "鞋套装"},
                     {"扩展方式", "1|0|0|0|0|0|0|1"},
                     {"表头", "红&S!M"},
                     {"合计数量", "C1*1*1*1*!C1*1*1*3*"},
                     {"单位", "套"},
                     {"总条码", "k2"}});
  }

  // The colour and size of a line typed into its cells, as the operator chooses a cell.
  static void ChooseCell(tarvin::LineEntryWindow& e, int row, const char* colour, const char* size) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), row, col::kColour, colour));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), row, col::kSize, size));
    rt::test::ProcessPendingEvents();
  }

  // The rates typed into the commission row the goods editor gave the item (per cell: the matrix
  // panel's), as the rate window writes them.
  void AddRate(const std::string& code, const std::string& rates, bool per_cell) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(context.commission_folder, "tcb.edb"), ""));
    ASSERT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("商品编号", code))) << code;
    ASSERT_TRUE(table.Write({{"提成比例", rt::Value(rates)}, {"方式", rt::Value(per_cell)}}))
        << rt::TableLastError();
  }

  tarvin::KitSources Sources(std::string staff = "王五", std::string association = {}) {
    return {GoodsTable(), context.commission_folder, "401", std::move(staff),
            tarvin::CommissionRegion{&regions, "南区", std::move(association), "0.5"}};
  }
  std::optional<KitExpansion> Expand(std::string_view components, const tarvin::KitSources& sources) {
    tarvin::ReadResult rates_read = tarvin::ReadResult::Loaded();
    std::optional<KitExpansion> kit = tarvin::ExpandKitComponents(components, sources, "", rates_read);
    EXPECT_TRUE(rates_read) << rates_read.Reason();
    return kit;
  }

  std::vector<std::string> regions{"东区", "南区"};
};

TEST_F(KitExpandTest, ComponentsGiveTheKitsTextsPriceCostAndRate) {
  // C1 three times per kit, C2's cell (2, 2) twice, C1 once more.
  const std::optional<KitExpansion> kit = Expand("C1*1*1*3*^C2*2*2*2*S!M^C1*1*1*1*", Sources());
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->price, "106");                  // 30 + 66 + 10
  EXPECT_EQ(kit->cost, "15");                    // 7.5 + 5 + 2.5
  EXPECT_EQ(kit->rate, "0.29") << "30.4 / 106";  // 30 × 0.1 + 66 × 0.4 + 10 × 0.1

  const std::vector<tarvin::KitStockComponent> stock = tarvin::ParseKitStockText(kit->stock_text);
  ASSERT_EQ(stock.size(), 3u);
  EXPECT_EQ(stock[0].code, "C1");
  EXPECT_EQ(stock[0].flags, "0|0|0|0|0|0|0|0");
  EXPECT_EQ(stock[0].per_kit, 3);
  EXPECT_EQ(stock[0].cost_amount, 7.5) << "per kit, not per piece";
  EXPECT_EQ(stock[1].cost_amount, 5) << "warehouse 401's cell: 10 / 4 × 2";
  EXPECT_EQ(stock[1].row, 2);
  EXPECT_EQ(stock[1].column, 2);
  // Posting finds the component's cell by its titles, as they stood when the kit line was made.
  EXPECT_EQ(stock[1].colour, "蓝");
  EXPECT_EQ(stock[1].size, "M");
  EXPECT_EQ(stock[2].per_kit, 1);
  EXPECT_EQ(tarvin::SplitTextItem(kit->stock_text, 1, "^"), "C1*0|0|0|0|0|0|0|0*3*7.5***1*1*30*** ")
      << "a plain component has no colour or size";

  const std::vector<tarvin::KitLineComponent> line = tarvin::ParseKitLineText(kit->line_text);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[1].actual_code, "C222");
  EXPECT_EQ(line[1].name, "鞋");
  EXPECT_EQ(line[1].colour, "蓝");
  EXPECT_EQ(line[1].size, "M");
  EXPECT_EQ(line[1].unit, "双");
  EXPECT_EQ(line[1].price_amount, 66);
  EXPECT_EQ(line[1].rate, 0.4);
  EXPECT_EQ(line[1].barcode, "b22");
  EXPECT_EQ(line[0].rate, 0.1);
  EXPECT_EQ(line[0].barcode, "c1");
  EXPECT_EQ(tarvin::KitUnitPrice(line[0]), 10) << "posting derives the unit price back";
  EXPECT_EQ(line[2].actual_code, "C111");
  EXPECT_FALSE(kit->line_text.ends_with("^"));
}

TEST_F(KitExpandTest, TitlesBeyondTheHeaderAndMatrixStockWithoutCells) {
  const std::optional<KitExpansion> kit = Expand("C3*2*3*2*F!G", Sources(""));
  ASSERT_TRUE(kit);
  const std::vector<tarvin::KitLineComponent> line = tarvin::ParseKitLineText(kit->line_text);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].colour, "综合") << "row 2 beyond one colour";
  EXPECT_EQ(line[0].size, "综合") << "column 3 beyond two sizes";
  EXPECT_EQ(line[0].cost_amount, 8) << "20 / 5 × 2";
  EXPECT_EQ(kit->rate, "0") << "no staff, no commission";
  EXPECT_EQ(line[0].rate, 0);
  EXPECT_EQ(tarvin::SplitTextItem(kit->line_text, 13, "*"), "");
}

TEST_F(KitExpandTest, EmptyMalformedAndIncompleteLists) {
  const std::optional<KitExpansion> empty = Expand("", Sources());
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, (KitExpansion{"0", "0", "0", std::string(9, '*') + " ", std::string(15, '*') + " "}));

  // Four fields are a cell's list of a kit kept by colour and size, as the kit window stores it:
  // its components sell as a plain kit's do.
  const std::optional<KitExpansion> cell = Expand("C1*1*1*3", Sources());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->price, "30");
  EXPECT_EQ(cell->cost, "7.5");
  // A row cut before its pieces is no list the kit window writes.
  EXPECT_EQ(Expand("C1*1*1*3*^C2*1*1", Sources()), std::nullopt);

  // An unknown component adds nothing and no commission; C3's rate row, as the goods editor made it,
  // holds no rates.
  const std::optional<KitExpansion> partial = Expand("X9*1*1*5*^C1*1*1*1*^C3*1*1*1*F", Sources());
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->price, "18");
  EXPECT_EQ(partial->cost, "6.5");
  EXPECT_EQ(partial->rate, "0.06") << "only C1's 10 × 0.1 of 18";
  const std::vector<tarvin::KitLineComponent> line = tarvin::ParseKitLineText(partial->line_text);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0].code, "");
  EXPECT_EQ(tarvin::SplitTextItem(partial->line_text, 1, "^"), std::string(15, '*') + " ");
  EXPECT_EQ(tarvin::SplitTextItem(tarvin::SplitTextItem(partial->line_text, 3, "^"), 13, "*"), "0");

  // With an association a matrix rate is cut by the reduction.
  const std::optional<KitExpansion> shared = Expand("C2*2*2*1*S!M", Sources("王五", "张三"));
  ASSERT_TRUE(shared);
  EXPECT_EQ(tarvin::ParseKitLineText(shared->line_text)[0].rate, 0.2);
}

TEST(KitTextJoin, RowsEndingInASeparatorGetASpace) {
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(tarvin::JoinText2DPadded(Rows{}, "^", "*"), " ");
  EXPECT_EQ(tarvin::JoinText2DPadded(Rows{{"a", "b"}, {"c", ""}}, "^", "*"), "a*b^c* ");
  EXPECT_EQ(tarvin::JoinText2DPadded(Rows{{"a"}, {""}}, "^", "*"), "a^ ");
}

TEST_F(KitExpandTest, AKitLineCarriesItsComponentsWhenLookedUpAndWhenItsCellIsChosen) {
  StoreKit("K1", "套装", "C1*1*1*2*");
  AddMatrixKit();
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle lines = e.单据编辑表.Grid();
  e.ShowQuickSearch(tarvin::quick_mode::kGoodsCode);
  e.综合框.SetText("K1");
  e.DispatchQuickLookup(13);
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kStockQuantity), "C1*1*1*2*综合");  // as the kit window saves it
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kBasePrice), "20");
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kBaseCost), "5");
  EXPECT_EQ(tarvin::ParseKitStockText(rt::GridCellText(lines, 1, col::kStockAmount)).size(), 1u);
  EXPECT_EQ(tarvin::ParseKitLineText(rt::GridCellText(lines, 1, col::kTotalAmount))[0].code, "C1");

  e.综合框.SetText("K2");
  e.DispatchQuickLookup(13);
  ASSERT_EQ(rt::GridRowCount(lines), 3);
  ChooseCell(e, 2, "红", "M");
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kStockQuantity), "C1*1*1*3*") << "the cell's own list";
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kBasePrice), "30");
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kBaseCost), "7.5");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// A kit kept by colour and size composed in 套件合成: the kit window stores a cell's components
// without their column titles (its cells are parted by "!"), and line entry sells the cell at its
// components' price and cost, with the component texts posting reads, the sizes named from the
// component's own heads.
TEST_F(KitExpandTest, AKitCellComposedInTheKitWindowSellsWithItsComponents) {
  // Another build's kit by colour and size (the goods editor gives a kit no heads), still empty.
  AddCraftedGoods({{"商品编号", "K4"},
                   {"商品名称", "鞋套装"},
                   {"扩展方式", "1|0|0|0|0|0|0|1"},
                   {"表头", "红&S!M"},
                   {"单位", "套"}});
  {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::ComposeKitCell(goods, "K4", 1, 2, "C2*2*2*2*S!M");
    goods.CloseAllTables();
  }
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle lines = e.单据编辑表.Grid();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "K4");
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  ChooseCell(e, 1, "红", "M");
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kStockQuantity), "C2*2*2*2") << "as the kit window stores a cell";
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kBasePrice), "66") << "cell (2, 2) at 33, twice";
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kBaseCost), "5") << "10 / 4 × 2";
  const std::vector<tarvin::KitStockComponent> stock =
      tarvin::ParseKitStockText(rt::GridCellText(lines, 1, col::kStockAmount));
  ASSERT_EQ(stock.size(), 1u);
  EXPECT_EQ(stock[0].code, "C2");
  EXPECT_EQ(stock[0].colour, "蓝");
  EXPECT_EQ(stock[0].size, "M");
  const std::vector<tarvin::KitLineComponent> line =
      tarvin::ParseKitLineText(rt::GridCellText(lines, 1, col::kTotalAmount));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].name, "鞋");
  EXPECT_EQ(line[0].barcode, "b22");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// Every way a sales line comes in stamps the rate of the customer's region: one rate per region at
// once, a rate by cell once the line's cell is known (looked up by a cell's code, or chosen in the
// grid). No salesperson, no rate.
TEST_F(KitExpandTest, EveryWayALineComesInTakesItsRegionsRate) {
  AddRate("A001", "0.05/0.03", false);
  AddRate("B001", "0.05/0.03", false);
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  window->SetQueryCell(1, 5, "南区");
  const rt::GridHandle lines = e.单据编辑表.Grid();
  const auto rate = [&](int row) { return rt::GridCellText(lines, row, col::kRate); };
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C1");
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C2");
  LookupInBox(tarvin::quick_mode::kArticleCode, "b21");
  ChooseCategory("服装\\男士服装");
  AddFromNavigator("A001");
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(lines), 5);
  EXPECT_EQ(rate(1), "0.1");
  EXPECT_EQ(rate(2), "") << "a rate by cell waits for the cell";
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kRateText), "0.2!0.2&0.2!0.3/0.1!0.1&0.1!0.4");
  EXPECT_EQ(rate(3), "0.1") << "cell (2, 1) of the second region's matrix";
  EXPECT_EQ(rate(4), "0.03") << "from the navigator";
  ChooseCell(e, 2, "蓝", "M");
  EXPECT_EQ(rate(2), "0.4");

  window->SetHeaderCell(1, 3, "");
  LookupInBox(tarvin::quick_mode::kGoodsCode, "B001");
  ASSERT_EQ(rt::GridRowCount(lines), 6);
  EXPECT_EQ(rate(5), "");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(KitExpandTest, AKitCellWithoutContentsSaysWhyItsLineGoes) {
  // Another build's kit by colour and size (the goods editor gives a kit no heads).
  AddCraftedGoods({{"商品编号", "K3"},
                   {"商品名称", "帽套装"},
                   {"扩展方式", "1|0|0|0|0|0|0|1"},
                   {"表头", "红&S!M"},
                   {"合计数量", "C1*1*1*1*!"},
                   {"单位", "套"},
                   {"总条码", "k3"}});
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle lines = e.单据编辑表.Grid();
  e.ShowQuickSearch(tarvin::quick_mode::kGoodsCode);
  e.综合框.SetText("K3");
  e.DispatchQuickLookup(13);
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kColour, "红"));
  ExpectBox();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kSize, "M"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridRowCount(lines), 1) << "size M has no contents";
  EXPECT_EQ(rt::test::SeenTexts(script),
            std::vector<std::string>{"套餐尚未构成，不能销售\n请先在套件合成中设置其内容"});
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// An unreadable rate table gives a sales line no rate and a kit no expansion, and says so: a
// line rated from nothing would post a commission of nothing as if it were the rate.
TEST_F(KitExpandTest, AnUnreadableRateTableIsSaidAndTheLineIsLeftAsItWas) {
  StoreKit("K1", "套装", "C1*1*1*2*");
  tarvin::ReadResult rates_read = tarvin::ReadResult::Loaded();
  {
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.commission_folder, "tcb.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  EXPECT_EQ(tarvin::ExpandKitComponents("C1*1*1*2*", Sources(), "", rates_read), std::nullopt);
  EXPECT_NE(rates_read.Reason().find("tcb.edb"), std::string::npos) << rates_read.Reason();
  EXPECT_TRUE(tarvin::ExpandKitComponents("C1*1*1*2*", Sources(""), "", rates_read)) << "no staff, no rates";
  EXPECT_TRUE(rates_read);
  // Components read from no goods table would price and cost the kit at 0.
  tarvin::KitSources unread_goods = Sources("");
  unread_goods.goods_table = rt::JoinPath(context.commission_folder, "tcb.edb");
  EXPECT_EQ(tarvin::ExpandKitComponents("C1*1*1*2*", unread_goods, "", rates_read), std::nullopt);
  EXPECT_NE(rates_read.Reason().find("tcb.edb"), std::string::npos) << rates_read.Reason();

  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  const rt::GridHandle lines = e.单据编辑表.Grid();
  const auto said = [&](std::size_t boxes) {
    const std::vector<std::string> texts = rt::test::SeenTexts(script);
    ASSERT_EQ(texts.size(), boxes);
    EXPECT_NE(texts.back().find("无法读取 tck\\tcb.edb"), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("提成不能计算"), std::string::npos) << texts.back();
  };
  ExpectBox();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C1");
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  said(1);
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kRate), "");
  // A kit's rate is its components': the unread table is said once, as they are read.
  ExpectBox();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "K1");
  ASSERT_EQ(rt::GridRowCount(lines), 3);
  said(2);
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kStockAmount), "") << "the components are not expanded";
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kRate), "");
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// A kit line moved to another cell while the rate table cannot be read keeps none of the cell it
// left: its component texts, price and cost would post the old cell's components under the new
// cell's code.
TEST_F(KitExpandTest, AKitCellChosenWhileTheRatesAreUnreadKeepsNothingOfTheCellBefore) {
  AddMatrixKit();
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  const rt::GridHandle lines = e.单据编辑表.Grid();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "K2");
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  ChooseCell(e, 1, "红", "S");
  ASSERT_EQ(tarvin::ParseKitStockText(rt::GridCellText(lines, 1, col::kStockAmount)).size(), 1u);
  ASSERT_EQ(rt::GridCellText(lines, 1, col::kBasePrice), "10");
  {
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.commission_folder, "tcb.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  ExpectBox();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 1, col::kSize, "M"));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::test::SeenTexts(script).size(), 1u);
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kStockQuantity), "C1*1*1*3*");
  for (int column : {col::kStockAmount, col::kTotalAmount, col::kBasePrice, col::kBaseCost, col::kRate})
    EXPECT_EQ(rt::GridCellText(lines, 1, column), "") << "column " << column << " of the cell before";
  EXPECT_EQ(rt::TextToNumber(rt::GridCellText(lines, 1, col::kAmount)), 0);
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// A line by colour and size rated by cell, moved to another cell while the region list cannot be
// read, keeps no rate of the cell it left.
TEST_F(KitExpandTest, ACellChosenWhileTheRegionsAreUnreadKeepsNoRateOfTheCellBefore) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  window->SetQueryCell(1, 5, "南区");
  const rt::GridHandle lines = e.单据编辑表.Grid();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C2");
  ChooseCell(e, 1, "蓝", "M");
  ASSERT_EQ(rt::GridCellText(lines, 1, col::kRate), "0.4");
  {
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.customer_folder, "fqsz.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  ExpectBox();
  ChooseCell(e, 1, "红", "S");
  const std::vector<std::string> texts = rt::test::SeenTexts(script);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts.back().find("无法读取 khk\\fqsz.edb"), std::string::npos) << texts.back();
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kActualCode), "C211");
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kRate), "") << "the rate of cell (2, 2)";
  EXPECT_EQ(e.EntryBusyFlag(), tarvin::kEntryIdle);
  EXPECT_TRUE(surprises.empty());
}

// Lines saved by line entry come back as stored: reopened and saved unchanged, the draft's 内容
// and every line are byte-identical (a plain item, a cell of a matrix item, a kit, a discount).
TEST_F(KitExpandTest, LinesSavedReopenAndSaveAgainUnchanged) {
  StoreKit("K1", "套装", "C1*1*1*2*^C2*2*1*1*S!M");
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  window->SetBottomCell(1, 3, "0.85");
  const auto add = [&](const std::string& code) {
    e.ShowQuickSearch(tarvin::quick_mode::kGoodsCode);
    e.综合框.SetText(code);
    e.DispatchQuickLookup(13);
  };
  add("C1");
  add("C2");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 2, col::kColour, "蓝"));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 2, col::kSize, "M"));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(e.单据编辑表.Handle(), 2, col::kQuantity, "3"));
  add("K1");
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(e.单据编辑表.Grid()), 4);
  std::vector<tarvin::DocLine> entered = tarvin::GridLines(e.单据编辑表.Grid());
  // The content text keeps an empty last cell as a space, which reads back as the cell's text.
  for (tarvin::DocLine& line : entered)
    if (line.size() > col::kCellDetail && line[col::kCellDetail].empty()) line[col::kCellDetail] = " ";
  ASSERT_TRUE(e.SaveEntryLines());
  rt::test::ProcessPendingEvents();
  const std::string stored = State().draft.Content();
  const auto same_lines = [&](const std::vector<tarvin::DocLine>& lines, const std::string& where) {
    ASSERT_EQ(lines.size(), entered.size()) << where;
    for (std::size_t r = 0; r < lines.size(); ++r)
      for (std::size_t c = 0; c < std::max(lines[r].size(), entered[r].size()); ++c) {
        const std::string got = c < lines[r].size() ? lines[r][c] : "(none)";
        const std::string want = c < entered[r].size() ? entered[r][c] : "(none)";
        EXPECT_EQ(got, want) << where << " line " << r + 1 << " column " << c;
      }
  };
  same_lines(tarvin::GridLines(window->物流高级表.Grid()), "document window");
  const std::string total = window->BottomCell(0, 3);
  for (int again = 0; again < 2; ++again) {
    window->OpenLineEntry();
    ASSERT_NE(entry, nullptr);
    same_lines(tarvin::GridLines(entry->单据编辑表.Grid()), "reopened " + std::to_string(again));
    EXPECT_EQ(entry->合计标签.Caption(), total) << again;
    ASSERT_TRUE(entry->SaveEntryLines());
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(State().draft.Content(), stored) << again;
    EXPECT_EQ(window->BottomCell(0, 3), total) << again;
  }
  EXPECT_TRUE(surprises.empty());
}

// A kit's components leave the document's warehouse: each is costed at that warehouse's average, as
// a line of the item alone is, or posting would take another warehouse's value out of this one.
TEST_F(KitExpandTest, AComponentIsCostedAtTheDocumentWarehousesAverage) {
  AddGoods({{"商品编号", "C9"},
            {"商品名称", "棉袜"},
            {"扩展方式", kPlain},
            {"价格", "10"},
            {"单位", "双"},
            {"K401数量", "4"},
            {"K401金额", "10"},
            {"K402数量", "4"},
            {"K402金额", "30"}});
  StoreKit("K9", "袜套装", "C9*1*1*2*");
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  const rt::GridHandle lines = e.单据编辑表.Grid();
  e.ShowQuickSearch(tarvin::quick_mode::kGoodsCode);
  e.综合框.SetText("C9");
  e.DispatchQuickLookup(13);
  e.综合框.SetText("K9");
  e.DispatchQuickLookup(13);
  ASSERT_EQ(rt::GridRowCount(lines), 3);
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kBaseCost), "2.5") << "the item alone, from 主仓库";
  EXPECT_EQ(rt::GridCellText(lines, 2, col::kBaseCost), "5") << "two of it in the kit";
  const std::vector<tarvin::KitStockComponent> components =
      tarvin::ParseKitStockText(rt::GridCellText(lines, 2, col::kStockAmount));
  ASSERT_EQ(components.size(), 1u);
  EXPECT_EQ(components[0].cost_amount, 5);
  EXPECT_TRUE(surprises.empty());
}

// The customer's rate is found by her region's place in the region list: a list that cannot be
// read when a line is rated is said, never taken for a customer of no region (a line without rate).
TEST_F(KitExpandTest, AnUnreadableRegionListIsSaidWhenALineIsRated) {
  tarvin::LineEntryWindow& e = OpenEntry(DocumentMode::kSales);
  window->SetHeaderCell(1, 3, "王五");
  {
    std::ofstream file(rt::ToOsPath(rt::JoinPath(context.customer_folder, "fqsz.edb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  ExpectBox();
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C1");
  const rt::GridHandle lines = e.单据编辑表.Grid();
  ASSERT_EQ(rt::GridRowCount(lines), 2);
  const std::vector<std::string> texts = rt::test::SeenTexts(script);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts.back().find("无法读取 khk\\fqsz.edb"), std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find("提成不能计算"), std::string::npos) << texts.back();
  EXPECT_EQ(rt::GridCellText(lines, 1, col::kRate), "");
  // Without a staff member no line is rated: nothing to say.
  window->SetHeaderCell(1, 3, "");
  LookupInBox(tarvin::quick_mode::kGoodsCode, "C3");
  EXPECT_EQ(rt::GridRowCount(lines), 3);
  EXPECT_EQ(rt::test::SeenTexts(script).size(), 1u);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
