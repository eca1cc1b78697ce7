#include "admin/unit_import.h"

#include <gtest/gtest.h>

#include <utility>

namespace admin_test {
namespace {

// 单位表 as rows of name and code, with the text CollectAccountableUnits makes of them.
class UnitTable : public tarvin::AccountableUnitsTarget {
 public:
  std::vector<std::string> ListedNames() const override {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.first);
    return names;
  }
  void AppendUnit(const std::string& name, const std::string& code) override {
    rows.emplace_back(name, code);
  }
  void CollectAccountableUnits() override {
    collected.clear();
    for (const auto& row : rows) collected += (collected.empty() ? "" : "&") + row.first + "!" + row.second;
    ++collections;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  std::string collected = "<not collected>";
  int collections = 0;
};

TEST(UnitImport, TickedUnitsTheOperatorLacksAreAddedAndCollected) {
  UnitTable table;
  table.rows = {{"总店", "1001"}};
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
  EXPECT_EQ(table.collections, 1);
}

}  // namespace
}  // namespace admin_test
