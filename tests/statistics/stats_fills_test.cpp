// The grid fills: one row per key at its first record with that record's texts and the key's sums,
// 均价 in cents, the detail grid's blank repeats, purchase columns and empty tables; the cells grouped
// while the lines are collected fill the detail as the collected table does.
#include "statistics/stats_fills.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>

#include "runtime/grid/grid.h"
#include "statistics/stats_run.h"
#include "statistics/stats_views.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::Day;
using stats_test::Item;
using stats_test::L;
using stats_test::Line;
using stats_test::With;

// Takes each column the grid has, the detail's hidden code and name at the end among them, so a
// comparison with a list of texts also fails when the number of columns is wrong.
std::vector<std::string> Row(rt::GridHandle grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < rt::GridColumnCount(grid); ++c) cells.push_back(rt::GridCellText(grid, row, c));
  return cells;
}

// A test calls Collect first: it opens the window whose grids are filled and sets the paths.
// FillGoods then reads the copy yjsjk and FillDetail the copy mssjk, both holding the same
// collected lines, so either fill can run alone or be repeated in another order.
class StatsFillsTest : public stats_test::StatsWindowFixture {
 protected:
  // Collects the lines as a sales run of all sources in March and copies them by 编号.
  void Collect(const std::string& lines_table, const std::vector<Line>& lines, int type = 1) {
    AddLines(lines_table, lines);
    Open(type);
    const tarvin::StatsViewState& state = module.Window()->State();
    // The document folder is taken from the open window's state, so this has to come after Open.
    // The year 2024 must be that of the March period below.
    paths = tarvin::MakeStatsTablePaths(folder.path(), context.goods_folder, state.document_folder, 2024);
    const tarvin::StatsRunResult run = tarvin::StatsRun(
        {Day(3, 1), Day(3, 31), state.sources, std::vector<bool>(state.sources.size(), true)}, paths, "");
    std::string error;
    // The run only counts; the lines reach sjk.edb with this call, and the two copies sorted by 编号
    // are made after it.
    ASSERT_TRUE(tarvin::CollectStatsLines(run.collection, paths, "", error)) << error;
    ASSERT_TRUE(tarvin::CopySortedLines(paths, "", {}, "编号", paths.yjsjk));
    ASSERT_TRUE(tarvin::CopySortedLines(paths, "", {}, "编号", paths.mssjk));
  }
  void FillGoods(tarvin::StatisticsMode mode = tarvin::StatisticsMode::kSales) {
    tarvin::StatsGoodsGridFill(Goods(), 1000, paths.yjsjk, "", mode, context.axis_captions);
  }
  void FillDetail(tarvin::ParameterOrder order) {
    tarvin::StatsDetailGridFill(Detail(), paths.mssjk, "", order, "时间行", "范围行");
  }

  tarvin::StatsTablePaths paths;
};

TEST_F(StatsFillsTest, AverageIsRoundedToCentsAndOnlyForPositiveQuantities) {
  struct Case {
    double quantity;
    double amount;
    std::string text;
  };
  // 10 / 3 is cut to 3.33 and 5 / 2 shows as 2.5 without a trailing zero. 1 / 8 is exactly 0.125
  // in binary, a true tie, and has to go up to 0.13. A negative amount still has a price, but a
  // quantity of zero, below zero or as small as 1e-7 gives an empty text.
  for (const Case& c : {Case{3, 10, "3.33"}, Case{2, 5, "2.5"}, Case{3, -10, "-3.33"}, Case{1e-7, 5, ""},
                        Case{0, 5, ""}, Case{-2, 10, ""}, Case{8, 1, "0.13"}}) {
    EXPECT_EQ(tarvin::AveragePriceText(c.quantity, c.amount), c.text) << c.quantity << " " << c.amount;
  }
}

// LS2 is A's first record, so its name 衬衫 and cell A12 stand in the row although LS3 has others.
// The sums take both: quantity 2 + 1 = 3, amount 40 + 20 = 60, profit 10 + 5 = 15, hence cost 60 -
// 15 = 45 and price 60 / 3 = 20.
TEST_F(StatsFillsTest, GoodsRowsStandAtEachKeysFirstRecordWithAllItsSums) {
  // B sorts after A; A's records come first in the copy, in record order.
  Collect(SalesLines(), {Item("LS1", "B", "B11", "裤子", "黑", "M", 1, 50, 20),
                         Item("LS2", "A", "A12", "衬衫", "红", "L", 2, 40, 10),
                         Item("LS3", "A", "A11", "衬衫二", "红", "M", 1, 20, 5)});
  FillGoods();
  const rt::GridHandle grid = Goods();
  // The title row, one row each for A and B, and the 累计 row.
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridColumnCount(grid), 12);
  EXPECT_EQ(Row(grid, 1),
            (std::vector<std::string>{"1", "A", "衬衫", "", "", "3", "件", "20", "60", "45", "15", "A12"}));
  EXPECT_EQ(Row(grid, 2),
            (std::vector<std::string>{"2", "B", "裤子", "", "", "1", "件", "50", "50", "30", "20", "B11"}));
  // The total row adds quantity, amount, cost and profit (60 + 50 = 110, 45 + 30 = 75) but has no
  // row number, unit or average price.
  EXPECT_EQ(Row(grid, 3),
            (std::vector<std::string>{"", "累计", "", "", "", "4", "", "", "110", "75", "35", ""}));
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 240);
  EXPECT_EQ(module.Window()->State().report_view_level, 1);
}

TEST_F(StatsFillsTest, PurchaseGoodsGridHasNineColumns) {
  Collect(PurchaseLines(), {Item("CG1", "A", "A11", "衬衫", "红", "M", 4, 10, 3)}, 2);
  FillGoods(tarvin::StatisticsMode::kPurchase);
  const rt::GridHandle grid = Goods();
  // Three fewer than for sales: cost, profit and the cell code at the end are left out. The price
  // is 10 / 4 = 2.5.
  EXPECT_EQ(rt::GridColumnCount(grid), 9);
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"1", "A", "衬衫", "", "", "4", "件", "2.5", "10"}));
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"", "累计", "", "", "", "4", "", "", "10"}));
}

// LS1 and LS5 share cell A11 and become one row: quantity 2, amount 20, profit 2, cost 18. Name
// and first parameter are blanked when they equal the last one shown; the second parameter is
// written each time, so M stands in three rows running. The code and name at the end are never
// blanked, so a row still tells its goods item where the visible name is empty.
TEST_F(StatsFillsTest, DetailBlanksRepeatsAcrossGoodsAndKeepsCodeAndNameHidden) {
  Collect(SalesLines(), {Item("LS1", "A", "A11", "衬衫", "红", "S", 1, 10, 1),
                         Item("LS2", "A", "A12", "衬衫", "红", "M", 2, 20, 2),
                         Item("LS3", "B", "B11", "裤子", "红", "M", 1, 30, 3),
                         Item("LS4", "B", "B21", "裤子", "蓝", "M", 1, 30, 3),
                         Item("LS5", "A", "A11", "衬衫", "红", "S", 1, 10, 1)});
  FillDetail(tarvin::ParameterOrder::kColourFirst);
  const rt::GridHandle grid = Detail();
  EXPECT_EQ(rt::GridCellText(grid, 0, 0), "时间行");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "范围行");
  // Three head rows (period, range, captions), four cells and the total.
  ASSERT_EQ(rt::GridRowCount(grid), 8);
  using V = std::vector<std::string>;
  EXPECT_EQ(Row(grid, 3), (V{"1", "A11", "衬衫", "红", "S", "2", "件", "10", "20", "18", "2", "A", "衬衫"}));
  EXPECT_EQ(Row(grid, 4), (V{"2", "A12", "", "", "M", "2", "件", "10", "20", "18", "2", "A", "衬衫"}));
  // The memory of the last colour runs over goods: B's first 红 stays blank.
  EXPECT_EQ(Row(grid, 5), (V{"3", "B11", "裤子", "", "M", "1", "件", "30", "30", "27", "3", "B", "裤子"}));
  EXPECT_EQ(Row(grid, 6), (V{"4", "B21", "", "蓝", "M", "1", "件", "30", "30", "27", "3", "B", "裤子"}));
  EXPECT_EQ(Row(grid, 7), (V{"", "", "累计", "", "", "6", "", "", "100", "90", "10", "", ""}));
  EXPECT_EQ(module.Window()->State().report_view_level, 1);  // the plain fill leaves the level to its caller

  // The same grid is filled again. Size now stands in column 3 and is the one blanked: S, then M,
  // then an empty text for the second M, while the colour moves to column 4.
  FillDetail(tarvin::ParameterOrder::kSizeFirst);
  EXPECT_EQ(rt::GridCellText(grid, 3, 3), "S");
  EXPECT_EQ(rt::GridCellText(grid, 3, 4), "红");
  EXPECT_EQ(rt::GridCellText(grid, 4, 3), "M");
  EXPECT_EQ(rt::GridCellText(grid, 5, 3), "");
  EXPECT_EQ(rt::GridCellText(grid, 2, 3), "颜色");  // captions keep their set-up order

  // Without an order both parameter columns stay empty, even for lines that have a colour and a
  // size.
  FillDetail(tarvin::ParameterOrder::kNone);
  EXPECT_EQ(rt::GridCellText(grid, 3, 3), "");
  EXPECT_EQ(rt::GridCellText(grid, 3, 4), "");
}

// A is the start of the longer codes and comes first, then ABCDEFGH1, ABCDEFGH10 and ABCDEFGH2,
// which differ only after the eighth byte. 商品1 must come last: compared as signed characters its
// high bytes would put it first. Within ABCDEFGH1 cell 112 precedes 111, because LS4 was recorded
// before LS6.
TEST_F(StatsFillsTest, DetailRowsGoByCodeBytesAndEachGoodsItemsCellsByTheirFirstLines) {
  // Codes past eight bytes that share them, a code that is another's start, and GBK's high bytes
  // after ASCII.
  Collect(SalesLines(), {Item("LS1", "商品1", "商品111", "鞋", "", "", 1, 1, 0),
                         Item("LS2", "ABCDEFGH2", "ABCDEFGH212", "鞋", "", "", 1, 1, 0),
                         Item("LS3", "ABCDEFGH10", "ABCDEFGH1011", "鞋", "", "", 1, 1, 0),
                         Item("LS4", "ABCDEFGH1", "ABCDEFGH112", "鞋", "", "", 1, 1, 0),
                         Item("LS5", "A", "A11", "鞋", "", "", 1, 1, 0),
                         Item("LS6", "ABCDEFGH1", "ABCDEFGH111", "鞋", "", "", 1, 1, 0)});
  // From the collected lines in record order, not the copy sorted by 编号.
  tarvin::StatsDetailGridFill(Detail(), paths.sjk, "", tarvin::ParameterOrder::kNone, "", "");
  std::vector<std::string> cells;
  // Starts below the three head rows and stops before the total row.
  for (int r = 3; r + 1 < rt::GridRowCount(Detail()); ++r) cells.push_back(rt::GridCellText(Detail(), r, 1));
  EXPECT_EQ(cells, (std::vector<std::string>{"A11", "ABCDEFGH112", "ABCDEFGH111", "ABCDEFGH1011",
                                             "ABCDEFGH212", "商品111"}));
}

// The total row is written even without lines, with "0" for the sums and an empty average price.
// That leaves two rows in the goods grid and three head rows plus the total in the detail grid.
TEST_F(StatsFillsTest, EmptyTablesGiveOnlyTitlesAndZeroTotals) {
  Collect(SalesLines(), {});
  FillGoods();
  EXPECT_EQ(rt::GridRowCount(Goods()), 2);
  EXPECT_EQ(Row(Goods(), 1),
            (std::vector<std::string>{"", "累计", "", "", "", "0", "", "", "0", "0", "0", ""}));
  FillDetail(tarvin::ParameterOrder::kColourFirst);
  EXPECT_EQ(rt::GridRowCount(Detail()), 4);
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 2), "累计");
  EXPECT_EQ(rt::GridCellText(Detail(), 1, 0), "范围行");
}

// The head rows and the total are included, so comparing two fills compares the whole grid.
std::vector<std::vector<std::string>> Rows(rt::GridHandle grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) rows.push_back(Row(grid, r));
  return rows;
}

// Fills the detail twice for each case, from the cells grouped during collection and from sjk.edb,
// and wants the same texts, the same order and the same sums. In the colliding case "10" + "11"
// and "101" + "1" both join to "1011", yet they must stay two cells.
TEST_F(StatsFillsTest, CellsGroupedWhileCollectingFillTheDetailAsTheCollectedTableDoes) {
  struct Case {
    std::string what;
    std::vector<Line> lines;
    std::vector<Line> posted_after_run;
    int cells;
  };
  // Sums whose result depends on the order of the additions: 1e16 + 1 is 1e16, so A11 adds up to 0
  // in the collection's order (the sales first) and to 1 in the year table's.
  const std::vector<Case> cases = {
      {"returns netted",
       {Item("LS1", "A", "A11", "衬衫", "红", "S", 2, 100, 40),
        Item("XT1", "A", "A11", "衬衫", "红", "S", 1, 30, 10),
        Item("PF1", "B", "B11", "裤子", "蓝", "M", 3, 45.5, 0.1),
        Item("XT2", "B", "B11", "裤子", "蓝", "M", 1, 0.2, 0.3)},
       {},
       2},
      {"a line posted after the run",
       {Item("LS1", "A", "A11", "衬衫", "红", "S", 2, 100, 40),
        Item("LS2", "B", "B11", "裤子", "蓝", "M", 1, 10, 1)},
       {Item("LS3", "A", "A11", "衬衫", "红", "S", 5, 50, 5),
        Item("LS3", "C", "C11", "帽子", "黑", "F", 1, 9, 2)},
       2},
      {"a cell whose first line is in a later source",
       {Item("XT1", "A", "A12", "衬衫二", "绿", "L", 1, 0.1, 0.2),
        Item("LS1", "A", "A11", "衬衫", "红", "S", 1, 1e16, 3),
        Item("XT2", "A", "A11", "衬衫", "红", "S", 1, 1e16, 0.7),
        Item("LS2", "A", "A11", "衬衫", "红", "S", 1, 1, 0.1),
        Item("LS3", "A", "A13", "衬衫", "红", "M", 2, 0.3, 0.3)},
       {},
       3},
      {"joined keys that collide",
       {Item("LS1", "10", "11", "鞋", "白", "40", 1, 80, 8),
        Item("LS2", "101", "1", "帽", "黑", "F", 2, 40, 4),
        Item("LS3", "10", "11", "鞋", "白", "40", 1, 80, 8)},
       {},
       2},
  };
  AddLines(SalesLines(), {});
  Open();
  const tarvin::StatsViewState& state = module.Window()->State();
  paths = tarvin::MakeStatsTablePaths(folder.path(), context.goods_folder, state.document_folder, 2024);
  int month = 3;
  // A copy, since the dates and numbers are changed below and the cases are const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    // Each case in a month of its own.
    for (std::vector<Line>* lines : {&c.lines, &c.posted_after_run}) {
      for (Line& line : *lines) {
        // The year table keeps the lines of earlier cases, so a month for each case is what keeps
        // them out of its period. The number is changed after its two letters, which leaves the
        // prefix LS, PF or XT in place.
        line.date = Day(month, 1);
        // A number is the year's own: each month's documents get theirs ("LS31").
        line.number.insert(2, std::to_string(month));
      }
    }
    AddLines(SalesLines(), c.lines);
    const tarvin::StatsRunResult run = tarvin::StatsRun(
        {Day(month, 1), Day(month, 28), state.sources, std::vector<bool>(state.sources.size(), true)}, paths,
        "");
    ++month;
    // These lines are dated inside the period just counted. Only the run's own record of its lines
    // can keep them out of the collection.
    AddLines(SalesLines(), c.posted_after_run);
    std::string error;
    std::optional<tarvin::StatsDetailCells> cells;
    ASSERT_TRUE(tarvin::CollectStatsLines(run.collection, paths, "", error, &cells)) << error;
    ASSERT_TRUE(cells.has_value());
    tarvin::StatsDetailGridFill(Detail(), *cells, tarvin::ParameterOrder::kColourFirst, "时间行", "范围行");
    // Texts are copied out here because the next fill overwrites the same grid.
    const auto from_cells = Rows(Detail());
    tarvin::StatsDetailGridFill(Detail(), paths.sjk, "", tarvin::ParameterOrder::kColourFirst, "时间行",
                                "范围行");
    EXPECT_EQ(from_cells, Rows(Detail()));
    // The four extra rows are the three head rows and the total.
    EXPECT_EQ(from_cells.size(), static_cast<std::size_t>(c.cells) + 4);

    // The sums bit for bit, which the grid's texts need not show.
    rt::TableFile sjk;
    // The handle lives only for this round of the loop. Were it still open, the next collection
    // could not replace the table.
    ASSERT_TRUE(sjk.Open(paths.sjk, ""));
    rt::GroupSumSpec spec;
    spec.keys = {"编号", "实际编号"};
    // In the order of the Sum enumeration, which the loop below reaches by casting k.
    spec.sums = {{"数量", {}}, {"金额", {}}, {"利润", {}}};
    const auto grouped = sjk.GroupSums(spec, rt::TableFilter{});
    ASSERT_TRUE(grouped);
    ASSERT_EQ(grouped->size(), cells->Size());
    // Compared index by index, so the cells must also come in the order in which GroupSums returns
    // its groups.
    for (std::size_t i = 0; i < cells->Size(); ++i) {
      EXPECT_EQ(cells->TextOf(i, tarvin::StatsDetailCells::kCode), (*grouped)[i].keys[0].ToText());
      EXPECT_EQ(cells->TextOf(i, tarvin::StatsDetailCells::kCell), (*grouped)[i].keys[1].ToText());
      for (std::size_t k = 0; k < tarvin::StatsDetailCells::kSums; ++k) {
        // Comparing the bits tells 0 from -0 and shows a difference in the last place, which == on
        // doubles or the rounded texts could hide.
        EXPECT_EQ(
            std::bit_cast<std::uint64_t>(cells->SumOf(i, static_cast<tarvin::StatsDetailCells::Sum>(k))),
            std::bit_cast<std::uint64_t>((*grouped)[i].sums[k]))
            << i << " " << k;
      }
    }
  }
}

// The detail's period line joins its dates with "——", unlike the run's period text, which uses
// "-".
TEST_F(StatsFillsTest, TitleLinesOfTheDetailGrid) {
  EXPECT_EQ(tarvin::DetailPeriodLine(Day(3, 1), Day(3, 31)),
            "时间：" + Day(3, 1).ToDateText() + "——" + Day(3, 31).ToDateText());
  EXPECT_EQ(tarvin::DetailRangeLine("指定商品", "衬衫"), "范围：指定商品      对象：衬衫");
}

}  // namespace
