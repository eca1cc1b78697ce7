#include "admin/unit_import.h"

#include <gtest/gtest.h>

#include <utility>

#include "units_fixture.h"

namespace admin_test {
namespace {

TEST(UnitImport, TickedUnitsTheOperatorLacksAreAddedAndCollected) {
  UnitTable table;
  table.rows = {{"总店", "1001"}};
  // 总店 is already listed and 三店 is unticked, so only 分店 and 四店 join the row above.
  const std::vector<tarvin::TickedUnit> items = {
      {"总店", "1001", true}, {"分店", "1002", true}, {"三店", "1003", false}, {"四店", "1004", true}};
  EXPECT_TRUE(tarvin::ImportTickedUnits(items, table));
  EXPECT_EQ(table.collected, "总店!1001&分店!1002&四店!1004");
  // Importing again adds no second row.
  EXPECT_TRUE(tarvin::ImportTickedUnits(items, table));
  EXPECT_EQ(table.rows.size(), 3u);
}

TEST(UnitImport, NoTickStillCollectsAndAnEmptyListDoesNothing) {
  UnitTable table;
  table.rows = {{"总店", "1001"}};
  EXPECT_TRUE(tarvin::ImportTickedUnits({{"分店", "1002", false}}, table));
  EXPECT_EQ(table.collected, "总店!1001");
  EXPECT_FALSE(tarvin::ImportTickedUnits({}, table));
  // Still the one collection of the first call: an empty list returns false without collecting.
  EXPECT_EQ(table.collections, 1);
}

}  // namespace
}  // namespace admin_test
