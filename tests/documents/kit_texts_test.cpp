#include "documents/kit_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(KitTextsTest, AComponentTwicePerKitReadsItsUnitPriceAndCost) {
  // A kit of 2 × A (price 30, cost 20 each) and 1 × B (price 40, cost 25); the kit lists at 100.
  const std::string line_text = "A*A11*甲*红*S*2*件*60*40****0.1*** ^B*B11*乙***1*件*40*25****0.05***B01";
  const std::vector<tarvin::KitLineComponent> components = tarvin::ParseKitLineText(line_text);
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].colour, "红");
  EXPECT_EQ(components[0].per_kit, 2);
  EXPECT_EQ(tarvin::KitUnitPrice(components[0]), 30);
  EXPECT_EQ(tarvin::KitUnitCost(components[0]), 20);
  EXPECT_EQ(components[1].barcode, "B01");
}

// The components carry the kit line as it was sold, whatever price was typed on it: its amount
// shared by their list values and its commission by what their rates make of those, the last taking
// the remainder, so they add up to the line to the cent.
TEST(KitTextsTest, TheComponentsCarryTheKitLineAsSold) {
  // 2 scarves (30 each, rate 0.1) and a belt (40, rate 0.2): a box listed at 100, rate 0.14.
  const std::vector<tarvin::KitLineComponent> box =
      tarvin::ParseKitLineText("S*S*围巾***2*条*60*40****0.1***^B*B*腰带***1*条*40*25****0.2***");
  // Three of 10 each, no rates.
  const std::vector<tarvin::KitLineComponent> thirds =
      tarvin::ParseKitLineText("X*X*甲***1*个*10*5******^Y*Y*乙***1*个*10*5******^Z*Z*丙***1*个*10*5******");
  // Parts the kit lists no price for: shared by their pieces.
  const std::vector<tarvin::KitLineComponent> unpriced =
      tarvin::ParseKitLineText("X*X*甲***3*个*0*6******^Y*Y*乙***1*个*0*2******");
  const struct {
    const char* what;
    const std::vector<tarvin::KitLineComponent>& kit;
    tarvin::KitLineSold line;
    std::vector<double> quantities, amounts, profits, commissions;
  } cases[] = {
      {"3 boxes typed at 80: 240 with 33.6",
       box,
       {3, 240, 1, 33.6},
       {6, 3},
       {144, 96},
       {24, 21},
       {14.4, 19.2}},
      {"3 boxes at their list price, 折扣 0.9: 270 with 37.8",
       box,
       {3, 270, 0.9, 37.8},
       {6, 3},
       {162, 108},
       {42, 33},
       {16.2, 21.6}},
      {"brought back as a negative line",
       box,
       {-1, -80, 1, -11.2},
       {-2, -1},
       {-48, -32},
       {-8, -7},
       {-4.8, -6.4}},
      {"a third each of 100",
       thirds,
       {1, 100, 1, 0},
       {1, 1, 1},
       {33.33, 33.33, 33.34},
       {28.33, 28.33, 28.34},
       {0, 0, 0}},
      {"no prices listed, 2 kits at 50", unpriced, {2, 100, 1, 10}, {6, 2}, {75, 25}, {63, 21}, {7.5, 2.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<tarvin::KitComponentFigures> f = tarvin::StoredKitComponents(c.kit, c.line);
    ASSERT_EQ(f.size(), c.amounts.size());
    double amount = 0, commission = 0;
    for (std::size_t n = 0; n < f.size(); ++n) {
      EXPECT_EQ(f[n].quantity, c.quantities[n]) << n;
      EXPECT_DOUBLE_EQ(f[n].amount, c.amounts[n]) << n;
      EXPECT_DOUBLE_EQ(f[n].profit, c.profits[n]) << n;
      EXPECT_DOUBLE_EQ(f[n].commission, c.commissions[n]) << n;
      amount += f[n].amount;
      commission += f[n].commission;
    }
    EXPECT_NEAR(amount, c.line.amount, 1e-9) << "the components add up to the kit line";
    EXPECT_NEAR(commission, c.line.commission, 1e-9);
  }
  // 单价 stays the component's list unit price; 提成比例 its rate × the line's 折扣.
  const std::vector<tarvin::KitComponentFigures> f = tarvin::StoredKitComponents(box, {3, 270, 0.9, 37.8});
  EXPECT_EQ(f[0].unit_price, 30);
  EXPECT_EQ(f[0].rate, 0.09);
  EXPECT_EQ(f[1].rate, 0.18);
}

TEST(KitTextsTest, QuantitiesAreWhatLeftTheWarehouseWithoutFloatNoise) {
  tarvin::KitLineComponent half;
  half.per_kit = 1.5;
  half.price_amount = 40.5;
  const auto quantity = [](const tarvin::KitLineComponent& c, double kits) {
    return tarvin::StoredKitComponents({c}, {kits, 0, 1, 0}).at(0).quantity;
  };
  EXPECT_EQ(quantity(half, 3), 4.5) << "never cut to 4";
  EXPECT_EQ(tarvin::StoredKitComponents({half}, {3, 121.5, 1, 0}).at(0).amount, 121.5);
  EXPECT_EQ(quantity(half, -3), -4.5);
  tarvin::KitLineComponent fine;
  fine.per_kit = 0.29;
  EXPECT_EQ(quantity(fine, 100), 29);
  EXPECT_EQ(quantity(fine, 3), 0.87);
  tarvin::KitLineComponent none;
  none.price_amount = 10;
  none.cost_amount = 4;
  EXPECT_EQ(tarvin::KitUnitPrice(none), 0);
  EXPECT_EQ(tarvin::KitUnitCost(none), 0);
}

TEST(KitTextsTest, StockTextSlotsByPosition) {
  const std::vector<tarvin::KitStockComponent> stock =
      tarvin::ParseKitStockText("A*2|0|0*2*40*红*S*1*3**** ^B*0*1*25******");
  ASSERT_EQ(stock.size(), 2u);
  EXPECT_EQ(stock[0].flags, "2|0|0");
  EXPECT_EQ(stock[0].per_kit, 2);
  EXPECT_EQ(stock[0].cost_amount, 40);
  EXPECT_EQ(stock[0].colour, "红");
  EXPECT_EQ(stock[0].size, "S");
  EXPECT_EQ(stock[0].row, 1);
  EXPECT_EQ(stock[0].column, 3);
  EXPECT_EQ(stock[1].row, 0);
  EXPECT_TRUE(tarvin::ParseKitStockText("").empty());
}

}  // namespace
