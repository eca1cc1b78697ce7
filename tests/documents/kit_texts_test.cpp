#include "documents/kit_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(KitTextsTest, AComponentTwicePerKitStoresTheKitsOwnPrice) {
  // A kit of 2 × A (price 30, cost 20 each) and 1 × B (price 40, cost 25); the kit sells at 100.
  const std::string line_text = "A*A11*甲*红*S*2*件*60*40****0.1*** ^B*B11*乙***1*件*40*25****0.05***B01";
  const std::vector<tarvin::KitLineComponent> components = tarvin::ParseKitLineText(line_text);
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].colour, "红");
  EXPECT_EQ(components[0].per_kit, 2);
  EXPECT_EQ(tarvin::KitUnitPrice(components[0]), 30);
  EXPECT_EQ(tarvin::KitUnitCost(components[0]), 20);
  EXPECT_EQ(components[1].barcode, "B01");

  // 3 kits at 折扣 0.9.
  const tarvin::KitComponentFigures a = tarvin::StoredKitComponent(components[0], 3, 0.9);
  const tarvin::KitComponentFigures b = tarvin::StoredKitComponent(components[1], 3, 0.9);
  EXPECT_EQ(a.quantity, 6);
  EXPECT_EQ(a.unit_price, 30);
  EXPECT_DOUBLE_EQ(a.amount, 162);
  EXPECT_DOUBLE_EQ(a.profit, 42);
  EXPECT_EQ(a.rate, 0.09);
  EXPECT_EQ(a.commission, 16.2);
  EXPECT_DOUBLE_EQ(a.amount + b.amount, 100 * 3 * 0.9) << "the components add up to the kit line";
}

TEST(KitTextsTest, QuantitiesAreWhatLeftTheWarehouseWithoutFloatNoise) {
  tarvin::KitLineComponent half;
  half.per_kit = 1.5;
  half.price_amount = 40.5;
  EXPECT_EQ(tarvin::StoredKitComponent(half, 3, 1).quantity, 4.5) << "never cut to 4";
  EXPECT_EQ(tarvin::StoredKitComponent(half, 3, 1).amount, 121.5);
  EXPECT_EQ(tarvin::StoredKitComponent(half, -3, 1).quantity, -4.5);
  tarvin::KitLineComponent fine;
  fine.per_kit = 0.29;
  EXPECT_EQ(tarvin::StoredKitComponent(fine, 100, 1).quantity, 29);
  EXPECT_EQ(tarvin::StoredKitComponent(fine, 3, 1).quantity, 0.87);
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
