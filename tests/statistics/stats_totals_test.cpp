// The totals the run keeps beside sjk.edb: the unit ranking and the category views built on them
// show exactly what grouping the collected lines shows.
#include "statistics/stats_totals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "statistics/stats_fills.h"
#include "statistics/stats_run.h"
#include "statistics/stats_views.h"
#include "stats_window_fixture.h"
#include "support/table_texts.h"

namespace {

using stats_test::Day;
using stats_test::L;
using stats_test::Line;
using stats_test::With;
using tarvin::StatisticsMode;

Line Sold(std::string number, std::string code, std::string cell, double quantity, double amount,
          std::string unit, std::string category, std::string name = "衬衫") {
  return With(L(Day(3, 2), std::move(number), std::move(code), std::move(cell), quantity, amount, amount / 7),
              [&](Line& l) {
                l.unit_name = std::move(unit);
                l.category = std::move(category);
                l.name = std::move(name);
              });
}

std::vector<std::vector<std::string>> CellsOf(rt::GridHandle grid) {
  std::vector<std::vector<std::string>> cells;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) row.push_back(rt::GridCellText(grid, r, c));
    cells.push_back(std::move(row));
  }
  return cells;
}

class StatsTotalsTest : public stats_test::StatsShop {
 protected:
  StatsTotalsTest() : grid(rt::CreateGrid()) {
    paths = tarvin::MakeStatsTablePaths(folder.path(), context.goods_folder, context.sales_folder, 2024);
  }
  ~StatsTotalsTest() override { rt::DestroyGrid(grid); }

  void Run(std::vector<bool> ticked = {true, true, true}, rt::DateTime start = Day(3, 1)) {
    const tarvin::StatsRunResult result = tarvin::StatsRun(
        {start, Day(3, 31), tarvin::DocumentSourceList(StatisticsMode::kSales), ticked}, paths, "");
    if (result.outcome == tarvin::StatsRunOutcome::kCollected) collection = result.collection;
  }
  // The lines of the last run into sjk.edb, as a view of lines first needing them collects them.
  void CollectLines() {
    std::string error;
    ASSERT_TRUE(tarvin::CollectStatsLines(collection, paths, "", error)) << error;
  }
  // Sums with many decimals and goods whose lines lie apart, so that any other order of adding or
  // any other first line would show in the cells.
  void AddShopLines() {
    AddLines(
        SalesLines(),
        {Sold("LS1", "A", "A11", 1, 10.1, "乙", "服装\\男装"),
         Sold("LS1", "A", "A12", 2, 20.3, "乙", "服装\\男装"),
         Sold("LS2", "B", "B11", 3, 0.7, "甲", "服装\\男装\\衬衫", "夹克"),
         Sold("PF1", "C", "C11", 1, 33.33, "丙", "服装\\男装2"),
         Sold("LS3", "A", "A12", 1, 0.1, "", "服装\\男装"),
         Sold("PF2", "B", "B12", 4, 0.2, "Z", "服装\\男装\\衬衫", "夹克"),
         Sold("LS4", "D", "D11", 0, 5, "甲", "服装"), Sold("XT1", "A", "A11", 1, 10.1, "乙", "服装\\男装"),
         Sold("XT2", "B", "B11", 2, 0.3, "丙", "服装\\男装\\衬衫", "夹克"),
         Sold("LS5", "E", "E11", 1, 1.0 / 3, "甲", "鞋"),
         // 单据类别 20, which the statistics never count: no window of this program writes it.
         With(Sold("LS6", "A", "A11", 9, 90, "乙", "服装\\男装"), [](Line& l) { l.kind = 20; }),
         Sold("LS7", "F", "F11", 1, 12, "甲", "服装\\男装")});
    // A line marked deleted in the year table still counts, as the run copies it. Crafted: no
    // routine leaves a mark without its purge, but a table of an older build may hold one.
    rt::TableFile lines;
    ASSERT_TRUE(lines.Open(SalesLines(), ""));
    ASSERT_TRUE(lines.Goto(12) && lines.MarkDeleted());
  }

  std::vector<std::vector<std::string>> UnitsFromLines(StatisticsMode mode) {
    CollectLines();
    rt::GridSetRowCount(grid, 1);
    tarvin::UnitRankingFill(grid, 1000, paths.sjk, "", mode);
    return CellsOf(grid);
  }
  std::vector<std::vector<std::string>> UnitsFromTotals(StatisticsMode mode) {
    rt::GridSetRowCount(grid, 1);
    auto units = tarvin::UnitTotals(paths, "");
    EXPECT_TRUE(units.has_value());
    tarvin::UnitRankingFill(grid, 1000, std::move(units), mode);
    return CellsOf(grid);
  }
  std::vector<std::vector<std::string>> CategoryFromLines(const std::string& category, StatisticsMode mode) {
    CollectLines();
    tarvin::StatsGoodsGridFill(grid, 1000, paths.sjk, "", mode, context.axis_captions,
                               tarvin::CategoryLines(category));
    return CellsOf(grid);
  }
  std::vector<std::vector<std::string>> CategoryFromTotals(const std::string& category, StatisticsMode mode) {
    auto rows = tarvin::CategoryGoodsTotals(paths, "", category);
    EXPECT_TRUE(rows.has_value()) << category;
    tarvin::StatsGoodsGridFill(grid, 1000, rows.value_or(std::vector<rt::GroupSumRow>{}), mode,
                               context.axis_captions);
    return CellsOf(grid);
  }

  rt::GridHandle grid;
  tarvin::StatsTablePaths paths;
  tarvin::StatsCollection collection;
};

TEST_F(StatsTotalsTest, ViewsFromTheRunsTotalsMatchTheCollectedLines) {
  AddShopLines();
  Run();
  for (StatisticsMode mode : {StatisticsMode::kSales, StatisticsMode::kPurchase}) {
    EXPECT_EQ(UnitsFromTotals(mode), UnitsFromLines(mode));
    for (const std::string category : {"服装", "服装\\男装", "服装\\男装\\衬衫", "服装\\男装2", "鞋", "帽"}) {
      SCOPED_TRACE(category);
      EXPECT_EQ(CategoryFromTotals(category, mode), CategoryFromLines(category, mode));
    }
  }
  // The figures themselves: returns netted, 单据类别 20 left out, the deleted line counted.
  const auto men = CategoryFromTotals("服装\\男装", StatisticsMode::kSales);
  ASSERT_EQ(men.size(), 5u);
  EXPECT_EQ(men[1][1], "A");
  EXPECT_EQ(men[1][8], "20.4");
  EXPECT_EQ(men[2][8], "0.6");
  EXPECT_EQ(men[3][1], "F");
  EXPECT_EQ(men[3][8], "12");
}

TEST_F(StatsTotalsTest, LinesAddUpSourceBySourceWhateverTheirPlaceInTheYear) {
  // In the year table the return and the wholesale line come first; in the collected lines (and so
  // in the totals) the retail lines do. So A's first line is the retail 衬衫, B's the retail 夹克,
  // and A's amount is 0.1 + 0.2 - 0.3, whose binary remainder differs from -0.3 + 0.1 + 0.2's.
  AddLines(SalesLines(), {Sold("XT1", "A", "A11", 1, 0.3, "乙", "服装", "旧衬衫"),
                          Sold("PF1", "B", "B11", 2, 0.7, "乙", "服装", "批发夹克"),
                          Sold("LS1", "A", "A12", 1, 0.1, "乙", "服装"),
                          Sold("LS2", "B", "B12", 1, 0.3, "甲", "服装", "夹克"),
                          Sold("LS3", "A", "A11", 1, 0.2, "乙", "服装")});
  Run();
  for (StatisticsMode mode : {StatisticsMode::kSales, StatisticsMode::kPurchase}) {
    EXPECT_EQ(UnitsFromTotals(mode), UnitsFromLines(mode));
    EXPECT_EQ(CategoryFromTotals("服装", mode), CategoryFromLines("服装", mode));
  }
  const auto goods = CategoryFromTotals("服装", StatisticsMode::kSales);
  ASSERT_EQ(goods.size(), 4u);
  EXPECT_EQ(goods[1][2], "衬衫");
  EXPECT_EQ(goods[1][11], "A12");
  // Whichever order the lines add in, the total is its cent.
  EXPECT_EQ(goods[1][8], "0");
  EXPECT_EQ(goods[2][2], "夹克");
}

// Sums and differences of decimal amounts carry binary noise in doubles; the totals the run stores,
// the goods it keeps and the grids built on either are the cent, quantities to two decimals.
TEST_F(StatsTotalsTest, NoisySumsAreStoredAndShownAsTheirCents) {
  const auto shoe = [](std::string number, std::string code, double quantity, double amount, double profit) {
    return With(L(Day(3, 2), std::move(number), code, code + "1", quantity, amount, profit), [](Line& l) {
      l.unit_name = "甲";
      l.category = "鞋";
    });
  };
  std::vector<Line> lines = {shoe("LS1", "N", 1, 87.67, 10.01), shoe("LS2", "N", 1, 20.64, 0.2),
                             shoe("LS3", "N", 1, 19.94, 0.1),   shoe("XT1", "N", 1, 124.93, 10.01),
                             shoe("LS4", "Q", 0.1, 0.1, 0.1),   shoe("LS5", "Q", 0.2, 0.2, 0.2)};
  for (int i = 0; i < 1000; ++i) lines.push_back(shoe("LS6", "P", 1, 0.01, 0.01));
  AddLines(SalesLines(), lines);
  Run();

  struct Case {
    const char* code;
    const char* quantity;
    const char* amount;
    const char* cost;
    const char* profit;
  } cases[] = {
      {"N", "2", "3.32", "3.02", "0.3"}, {"Q", "0.3", "0.3", "0", "0.3"}, {"P", "1000", "10", "0", "10"}};
  const auto stored = testing_support::ReadTableTexts(paths.sjksp, "");
  ASSERT_FALSE(stored.empty());
  const auto field = [&](std::string_view name) {
    return std::find(stored[0].begin(), stored[0].end(), name) - stored[0].begin();
  };
  const auto goods_from_totals = CategoryFromTotals("鞋", StatisticsMode::kSales);
  const auto goods_from_lines = CategoryFromLines("鞋", StatisticsMode::kSales);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto record = std::find_if(stored.begin() + 1, stored.end(),
                                     [&](const auto& row) { return row[field("编号")] == c.code; });
    ASSERT_NE(record, stored.end());
    EXPECT_EQ((std::vector<std::string>{(*record)[field("数量")], (*record)[field("金额")],
                                        (*record)[field("利润")]}),
              (std::vector<std::string>{c.quantity, c.amount, c.profit}));
    for (const auto* goods : {&goods_from_totals, &goods_from_lines}) {
      const auto row =
          std::find_if(goods->begin(), goods->end(), [&](const auto& r) { return r[1] == c.code; });
      ASSERT_NE(row, goods->end());
      EXPECT_EQ((std::vector<std::string>{(*row)[5], (*row)[8], (*row)[9], (*row)[10]}),
                (std::vector<std::string>{c.quantity, c.amount, c.cost, c.profit}));
    }
  }
  // The 累计 row adds the rows shown.
  EXPECT_EQ((std::vector<std::string>{goods_from_totals.back()[5], goods_from_totals.back()[8],
                                      goods_from_totals.back()[9], goods_from_totals.back()[10]}),
            (std::vector<std::string>{"1002.3", "13.62", "3.02", "10.6"}));
  EXPECT_EQ(UnitsFromTotals(StatisticsMode::kSales)[1][2], "13.62");
}

TEST_F(StatsTotalsTest, AGoodsItemUnderTwoAcceptedCategoriesIsLeftToTheLines) {
  AddShopLines();
  AddLines(SalesLines(), {Sold("LS8", "A", "A11", 1, 0.7, "甲", "服装\\男装\\衬衫")});
  Run();
  // Within 服装\男装 goods A lies under two categories: their sums would add in another order.
  EXPECT_FALSE(tarvin::CategoryGoodsTotals(paths, "", "服装\\男装").has_value());
  EXPECT_TRUE(tarvin::CategoryGoodsTotals(paths, "", "服装\\男装\\衬衫").has_value());
  EXPECT_EQ(CategoryFromTotals("服装\\男装\\衬衫", StatisticsMode::kSales),
            CategoryFromLines("服装\\男装\\衬衫", StatisticsMode::kSales));
}

TEST_F(StatsTotalsTest, TotalsFollowEveryRunAndARefusedRunKeepsThem) {
  AddShopLines();
  Run();
  const auto all_sources = UnitsFromTotals(StatisticsMode::kSales);
  Run({true, false, false});
  EXPECT_NE(UnitsFromTotals(StatisticsMode::kSales), all_sources);
  EXPECT_EQ(UnitsFromTotals(StatisticsMode::kSales), UnitsFromLines(StatisticsMode::kSales));
  // Start after end: nothing is collected, and the totals still describe sjk.edb.
  Run({true, true, true}, Day(4, 1));
  EXPECT_EQ(UnitsFromTotals(StatisticsMode::kSales), UnitsFromLines(StatisticsMode::kSales));

  tarvin::RemoveStatsTotals(paths);
  EXPECT_FALSE(tarvin::UnitTotals(paths, "").has_value());
  EXPECT_FALSE(tarvin::CategoryGoodsTotals(paths, "", "服装").has_value());
}

}  // namespace
