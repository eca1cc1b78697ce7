/*
 * Checks the arithmetic behind a document line: which cells an edit rewrites, which figures are
 * refused, how lines add up and how the reconciliation hint reads. The first tests fill a DocLine,
 * a row of texts indexed by column, and hand it to RecomputeLine with the edited column and a
 * LinePricing of area, document type and strategy; the line is changed in place and the outcome
 * returned. The totals tests go through a grid, which is laid out before rows are added and
 * destroyed at the end. Expected cells are texts, so the way a figure is written counts as well as
 * its size.
 */
#include "documents/line_arithmetic.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "documents/line_entry/line_cells.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/money_capitals.h"
#include "support/temp_folder.h"

namespace {

using tarvin::DocLine;
using tarvin::DocumentMode;
using tarvin::LinePricing;
namespace col = tarvin::line_col;
namespace type = tarvin::doc_type;

// 3 pieces at a typed 单价 of 12, list price 10, 折扣 0.9, cost 6, rate 0.1; 利润 and 提成金额 hold
// marks that show whether a branch wrote them. Every sales branch makes the rate its commission, a
// return's too: under the shipped strategy "3" as under "1".
DocLine LineOf(std::initializer_list<std::pair<int, std::string>> cells) {
  // Columns that are not listed stay empty, so a test can leave out the cost or the price and
  // still hand over a line of full width.
  DocLine line(col::kCount);
  for (const auto& [c, text] : cells) line[static_cast<std::size_t>(c)] = text;
  return line;
}

// The factor is passed as text because the cases also need an empty one and a "0".
DocLine SampleLine(const char* factor = "1") {
  return LineOf({{col::kQuantity, "3"},
                 {col::kFactor, factor},
                 {col::kPrice, "12"},
                 {col::kBasePrice, "10"},
                 {col::kDiscount, "0.9"},
                 {col::kBaseCost, "6"},
                 {col::kRate, "0.1"},
                 {col::kProfit, "old"},
                 {col::kCommission, "old"}});
}

TEST(LineArithmeticTest, EachBranchWritesItsCells) {
  const struct {
    const char* what;
    DocumentMode mode;
    int type;
    const char* strategy;
    // The edited column decides which price gives the other. A return's typed price sets the base
    // price, 12 / 12 = 1 for the dozens, while a changed unit sets the price from the base price,
    // 10 × 2 = 20. Strategy "3" keeps the typed 12 when the quantity is edited, yet goes back to
    // the base price when a colour is picked.
    int edited;
    // Turns the quantity into base pieces, on which the cost is charged: 3 at a factor of 12 are
    // 36 pieces costing 36 × 6 = 216, hence the profit of 32.4 − 216 = −183.6.
    const char* factor;
    // 单价, 金额, 利润, 基本数量, 基本单价, 提成金额
    std::array<const char*, 6> expected;
  } cases[] = {
      {"return, price typed",
       DocumentMode::kSales,
       type::kCustomerReturn,
       "1",
       col::kPrice,
       "1",
       {"12", "32.4", "14.4", "3", "12", "3.24"}},
      {"return, quantity typed",
       DocumentMode::kSales,
       type::kCustomerReturn,
       "1",
       col::kQuantity,
       "1",
       {"10", "27", "9", "3", "10", "2.7"}},
      {"return of dozens",
       DocumentMode::kSales,
       type::kCustomerReturn,
       "1",
       col::kPrice,
       "12",
       {"12", "32.4", "-183.6", "36", "1", "3.24"}},
      {"list price only",
       DocumentMode::kSales,
       type::kRetail,
       "2",
       col::kQuantity,
       "1",
       {"10", "30", "12", "3", "10", "3"}},
      {"typed price kept",
       DocumentMode::kSales,
       type::kWholesale,
       "3",
       col::kQuantity,
       "1",
       {"12", "32.4", "14.4", "3", "10", "3.24"}},
      {"typed price, colour changed",
       DocumentMode::kSales,
       type::kWholesale,
       "3",
       col::kColour,
       "1",
       {"10", "27", "9", "3", "10", "2.7"}},
      {"typed price, unit changed",
       DocumentMode::kSales,
       type::kCustomerOrder,
       "3",
       col::kUnit,
       "2",
       {"20", "54", "18", "6", "10", "5.4"}},
      {"discount and commission",
       DocumentMode::kSales,
       type::kRetail,
       "1",
       col::kQuantity,
       "1",
       {"10", "27", "9", "3", "10", "2.7"}},
      {"unknown strategy acts as 1",
       DocumentMode::kSales,
       type::kWholesale,
       "9",
       col::kQuantity,
       "1",
       {"10", "27", "9", "3", "10", "2.7"}},
      {"purchase",
       DocumentMode::kPurchase,
       type::kPurchase,
       "1",
       col::kQuantity,
       "1",
       {"12", "36", "old", "3", "12", "old"}},
      {"stock-in return by dozens",
       DocumentMode::kStock,
       type::kStockInReturn,
       "1",
       col::kPrice,
       "12",
       {"12", "36", "old", "36", "1", "old"}},
      {"transfer at cost",
       DocumentMode::kStock,
       type::kTransfer,
       "1",
       col::kQuantity,
       "3",
       {"18", "54", "old", "9", "6", "old"}},
      {"no unit factor counts as 1",
       DocumentMode::kStock,
       type::kLoss,
       "1",
       col::kQuantity,
       "",
       {"6", "18", "old", "3", "6", "old"}},
      {"a factor of 0 counts as 1",
       DocumentMode::kSales,
       type::kRetail,
       "1",
       col::kQuantity,
       "0",
       {"10", "27", "9", "3", "10", "2.7"}},
  };
  for (const auto& c : cases) {
    DocLine line = SampleLine(c.factor);
    // Without a recompute the six comparisons would only read the sample's own texts, so the test
    // stops here.
    ASSERT_TRUE(tarvin::RecomputeLine(line, c.edited, LinePricing{c.mode, c.type, c.strategy})) << c.what;
    const std::array<std::string, 6> got = {line[col::kPrice],     line[col::kAmount],
                                            line[col::kProfit],    line[col::kBaseQuantity],
                                            line[col::kBasePrice], line[col::kCommission]};
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.what << " value " << i;
  }
}

// A return's 单价 typed for a unit of 3 pieces (10 a box, 3.33 a piece) is what the customer gets
// back for it: editing the quantity or the discount afterwards keeps it, never 3.33 × 3 = 9.99. A
// unit or cell chosen anew prices the line at its base price again.
TEST(LineArithmeticTest, AReturnsTypedPriceSurvivesLaterEditsOfTheLine) {
  const LinePricing pricing{DocumentMode::kSales, type::kCustomerReturn, "1"};
  DocLine line =
      LineOf({{col::kQuantity, "1"}, {col::kFactor, "3"}, {col::kPrice, "10"}, {col::kDiscount, "1"}});
  // Typing the price comes first because it sets the base price, 10 / 3 = 3.33. That figure no
  // longer multiplies back to 10, and the later edits have to cope with the pair.
  ASSERT_TRUE(tarvin::RecomputeLine(line, col::kPrice, pricing));
  ASSERT_EQ(line[col::kBasePrice], "3.33");
  // The edits build on one another: quantity 2 makes the amount 2 × 10 = 20, and a discount
  // entered as 1 again leaves it there.
  for (const auto& [edited, text] : {std::pair{col::kQuantity, "2"}, std::pair{col::kDiscount, "1"}}) {
    line[static_cast<std::size_t>(edited)] = text;
    ASSERT_TRUE(tarvin::RecomputeLine(line, edited, pricing));
    EXPECT_EQ(line[col::kPrice], "10") << "after column " << edited;
    EXPECT_EQ(line[col::kAmount], "20") << "after column " << edited;
  }
  line[col::kFactor] = "12";
  ASSERT_TRUE(tarvin::RecomputeLine(line, col::kUnit, pricing));
  EXPECT_EQ(line[col::kPrice], "39.96") << "another unit: 3.33 × 12";
  // Factor and base price are set as a newly chosen cell would leave them; 4 × 3 = 12 then
  // replaces the price of the unit before.
  line[col::kFactor] = "3";
  line[col::kBasePrice] = "4";
  ASSERT_TRUE(tarvin::RecomputeLine(line, col::kSize, pricing));
  EXPECT_EQ(line[col::kPrice], "12") << "another cell: its price × 3";
}

// There are two ways to have no arithmetic: a replenishment in purchasing, and a purchase type
// handed in under sales, where area and type do not belong together. Both give a false result and
// may not touch a cell, which the comparison of the whole line proves down to the "old" marks.
TEST(LineArithmeticTest, ReplenishmentHasNoArithmeticAndLeavesTheLine) {
  DocLine line = SampleLine();
  const DocLine before = line;
  EXPECT_FALSE(
      tarvin::RecomputeLine(line, col::kQuantity, {DocumentMode::kPurchase, type::kReplenishment, "1"}));
  EXPECT_FALSE(tarvin::RecomputeLine(line, col::kQuantity, {DocumentMode::kSales, type::kPurchase, "1"}));
  EXPECT_EQ(line, before);
}

// The price of a unit at cost is cost × factor, 2.5 × 3 = 7.5, and the amount 7.5 × 3 = 22.5.
// Rounding the price to a whole number would shift both.
TEST(LineArithmeticTest, ATransferLineAtFractionalCostKeepsItsUnroundedPrice) {
  DocLine line = LineOf({{col::kQuantity, "3"}, {col::kFactor, "3"}, {col::kBaseCost, "2.5"}});
  ASSERT_TRUE(tarvin::RecomputeLine(line, col::kQuantity, {DocumentMode::kStock, type::kTransfer, "1"}));
  EXPECT_EQ(line[col::kPrice], "7.5");
  EXPECT_EQ(line[col::kAmount], "22.5");
}

// A figure is refused for its size whichever sign it has, be it a typed quantity, a product, a
// cost or a profit. The refusal has to be complete, since a line with only some cells rewritten
// would no longer agree with itself.
TEST(LineArithmeticTest, ALineWithAFigurePastTheLimitIsRefusedAndLeftAsItWas) {
  // Each line would have been stored with ±1.79769313486232E+308, read back as 0.
  const struct {
    const char* what;
    DocumentMode mode;
    int type;
    // Holds only what differs from the sample line, whose factor of 1, discount of 0.9 and other
    // cells still apply. 2000000 × 1000000 × 0.9 = 1.8e12 fits a double easily and is still past
    // the limit.
    std::initializer_list<std::pair<int, std::string>> cells;
  } cases[] = {
      {"a quantity past a double", DocumentMode::kSales, type::kRetail, {{col::kQuantity, "1e999"}}},
      {"a product past a double",
       DocumentMode::kSales,
       type::kRetail,
       {{col::kQuantity, "1e200"}, {col::kBasePrice, "1e200"}}},
      {"a product past the limit",
       DocumentMode::kSales,
       type::kRetail,
       {{col::kQuantity, "2000000"}, {col::kBasePrice, "1000000"}}},
      {"a negative price past a double",
       DocumentMode::kPurchase,
       type::kPurchase,
       {{col::kQuantity, "10"}, {col::kPrice, "-1e308"}}},
      {"a cost past the limit",
       DocumentMode::kStock,
       type::kTransfer,
       {{col::kQuantity, "1"}, {col::kBaseCost, "1e13"}}},
      {"a profit past a double",
       DocumentMode::kSales,
       type::kCustomerReturn,
       {{col::kQuantity, "1"}, {col::kBaseCost, "1.7e308"}, {col::kBasePrice, "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DocLine line = SampleLine();
    for (const auto& [column, text] : c.cells) line[static_cast<std::size_t>(column)] = text;
    // Copied once the case's cells are in, so the comparison expects the oversized text itself to
    // remain, not the sample's.
    const DocLine before = line;
    const tarvin::LineRecompute result = tarvin::RecomputeLine(line, col::kQuantity, {c.mode, c.type, "1"});
    EXPECT_EQ(result.outcome, tarvin::LineOutcome::kOutOfRange);
    EXPECT_EQ(line, before);

    // The same refusal through the overload that works on a grid row: the line goes in with
    // SetGridLine and must come back from GridLine with the same cells.
    const rt::GridHandle grid = rt::CreateGrid();
    tarvin::LayOutLineGrid(grid);
    const int row = rt::GridAppendRow(grid);
    tarvin::SetGridLine(grid, row, before);
    EXPECT_FALSE(tarvin::RecomputeLine(grid, row, col::kQuantity, {c.mode, c.type, "1"}));
    EXPECT_EQ(tarvin::GridLine(grid, row), before);
    rt::DestroyGrid(grid);
  }
  // Just inside the limit the line is recomputed as before.
  DocLine line = SampleLine();
  // Strategy "2" takes no discount, so the amount is exactly 1000 × 999999999 = 999999999000,
  // written in full digits without an exponent.
  line[col::kQuantity] = "1000";
  line[col::kBasePrice] = "999999999";
  ASSERT_TRUE(tarvin::RecomputeLine(line, col::kQuantity, {DocumentMode::kSales, type::kRetail, "2"}));
  EXPECT_EQ(line[col::kAmount], "999999999000");
}

TEST(LineArithmeticTest, TotalsOverAMillionAreExactToTheCent) {
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::LayOutLineGrid(grid);
  // Ten thousand lines give the error of adding 123.45 as a double room to build up. The price
  // lies a cent above the amount, so the list total, quantity × price, cannot be mistaken for the
  // sum of the amounts: 1234600 against 1234500.
  for (int i = 0; i < 10000; ++i) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, col::kQuantity, "1");
    rt::GridSetCellText(grid, row, col::kPrice, "123.46");
    rt::GridSetCellText(grid, row, col::kAmount, "123.45");
    rt::GridSetCellText(grid, row, col::kProfit, "0.01");
    rt::GridSetCellText(grid, row, col::kCommission, "0.07");
  }
  const tarvin::DocTotals totals = tarvin::SumLines(grid);
  EXPECT_EQ(tarvin::MoneyText(totals.amount), "1234500");
  EXPECT_EQ(tarvin::MoneyText(totals.list_amount), "1234600");
  EXPECT_EQ(tarvin::MoneyText(totals.profit), "100");
  EXPECT_EQ(tarvin::MoneyText(totals.commission), "700");
  EXPECT_EQ(rt::MoneyToCapitals(totals.amount), "壹佰贰拾叁万肆仟伍佰元整");

  // Only the title row is left, and it adds nothing.
  rt::GridSetRowCount(grid, 1);
  EXPECT_EQ(tarvin::MoneyText(tarvin::SumLines(grid).amount), "0");
  rt::DestroyGrid(grid);
}

// Each total is the cent itself, not a double that only shows as one: the document's 小计 is stored.
TEST(LineArithmeticTest, TotalsOfLinesWithBinaryNoiseAreTheirCent) {
  const struct {
    const char* what;
    std::vector<std::string> amounts;
    // Compared with EXPECT_EQ, so the total must be the very double that the literal gives. Plain
    // addition makes 0.1 + 0.2 into 0.30000000000000004, which would fail.
    double total;
    const char* shown;
  } cases[] = {
      {"0.1 + 0.2", {"0.1", "0.2"}, 0.3, "0.3"},
      {"87.67 + 20.64 + 19.94 - 124.93", {"87.67", "20.64", "19.94", "-124.93"}, 3.32, "3.32"},
      {"a thousand lines of 0.01", std::vector<std::string>(1000, "0.01"), 10, "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::GridHandle grid = rt::CreateGrid();
    tarvin::LayOutLineGrid(grid);
    for (const std::string& amount : c.amounts) {
      const int row = rt::GridAppendRow(grid);
      // The same figure goes into each source column so that five totals share one expected value:
      // with quantity and base quantity at 1, quantity × price and base quantity × cost come to
      // the amount again.
      for (int column : {col::kAmount, col::kProfit, col::kCommission})
        rt::GridSetCellText(grid, row, column, amount);
      rt::GridSetCellText(grid, row, col::kQuantity, "1");
      rt::GridSetCellText(grid, row, col::kPrice, amount);
      rt::GridSetCellText(grid, row, col::kBaseQuantity, "1");
      rt::GridSetCellText(grid, row, col::kBaseCost, amount);
    }
    const tarvin::DocTotals totals = tarvin::SumLines(grid);
    for (double total :
         {totals.amount, totals.list_amount, totals.stock_cost, totals.profit, totals.commission})
      EXPECT_EQ(total, c.total);
    EXPECT_EQ(tarvin::LinesAmountTotal(grid), c.total);
    EXPECT_EQ(tarvin::MoneyText(totals.amount), c.shown);
    rt::DestroyGrid(grid);
  }
}

// The running balance is the sum of the last two arguments, 100 + 50 = 150. Sales speak of 应收 and
// purchases of 应付, while retail and transfers get no hint at all. An empty last number leaves its
// place in the sentence blank.
TEST(LineArithmeticTest, HintNamesTheLastDocumentAndTheBalances) {
  const tarvin::HintSettings all;
  EXPECT_EQ(
      tarvin::ReconciliationHint(DocumentMode::kSales, type::kWholesale, all, "LS250301t7", "100", "50"),
      "上次单据编号为：LS250301t7，上次应收账款为：100元，应收账款累计余额为：150元。");
  EXPECT_EQ(tarvin::ReconciliationHint(DocumentMode::kPurchase, type::kPurchase, all, "", "0.1", "0.2"),
            "上次单据编号为：，上次应付账款为：0.1元，应付账款累计余额为：0.3元。");
  EXPECT_EQ(tarvin::ReconciliationHint(DocumentMode::kSales, type::kRetail, all, "x", "1", "1"), "");
  EXPECT_EQ(tarvin::ReconciliationHint(DocumentMode::kStock, type::kTransfer, all, "x", "1", "1"), "");

  testing_support::TempFolder folder;
  const std::string zovo = folder.File("zovo.ini");
  // Read before anything is written to the file, so it is the defaults that answer.
  EXPECT_EQ(tarvin::ReadHintSettings(zovo).last_balance, true) << "a missing key shows its part";
  // With these three parts switched off by 否 only the title is left, although a number and two
  // balances are still passed in.
  for (const char* key : {"上次单号", "上次余额", "本次余额"})
    ASSERT_TRUE(rt::WriteIniItem(zovo, "商品单据设置", key, "否"));
  ASSERT_TRUE(rt::WriteIniItem(zovo, "商品单据设置", "信息标题", "对账："));
  EXPECT_EQ(tarvin::ReconciliationHint(DocumentMode::kSales, type::kCustomerOrder,
                                       tarvin::ReadHintSettings(zovo), "x", "1", "1"),
            "对账：");
}

}  // namespace
