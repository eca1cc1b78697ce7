// The statistics run: the period's lines of the ticked sources in sjk.edb once a view needs them,
// returns netted when counted with other sources, lines of 单据类别 20 never counted, one year per
// period.
#include "statistics/stats_run.h"

#include <gtest/gtest.h>

#include <cstring>

#include "admin/record_clearing.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "statistics/stats_totals.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::Day;
using stats_test::L;
using stats_test::Line;
using stats_test::With;
using tarvin::StatsRunOutcome;

class StatsRunTest : public stats_test::StatsShop {
 public:
  struct Collected {
    int count = 0;
    double quantity = 0;
    double amount = 0;
    double profit = 0;
    bool operator==(const Collected&) const = default;
  };

 protected:
  StatsRunTest() {
    paths = tarvin::MakeStatsTablePaths(folder.path(), context.goods_folder, context.sales_folder, 2024);
    AddLines(SalesLines(),
             {
                 L(Day(3, 1), "LS0001", "A", "A11", 2, 100, 40),
                 L(Day(3, 2), "XT0001", "A", "A11", 2, 30, 10),
                 L(Day(3, 3), "XT0002", "A", "A11", 0, 5, 0),
                 // 单据类别 20, never counted: crafted, no window of this program writes it.
                 With(L(Day(3, 4), "LS0002", "A", "A11", 7, 70, 7), [](Line& l) { l.kind = 20; }),
                 L(Day(3, 31, 23, 59), "LS0003", "B", "B11", 1, 10, 2),
                 L(Day(3, 5), "PF0001", "A", "A11", 5, 50, 5),
                 L(Day(4, 1), "LS0004", "A", "A11", 9, 90, 9),
             });
  }
  tarvin::StatsRunResult Run(std::vector<bool> ticked, rt::DateTime start = Day(3, 1),
                             rt::DateTime end = Day(3, 31)) {
    return tarvin::StatsRun({start, end, tarvin::DocumentSourceList(tarvin::StatisticsMode::kSales), ticked},
                            paths, "");
  }
  // What a view of lines does first after a run.
  void Collect(const tarvin::StatsRunResult& result) {
    std::string error;
    ASSERT_TRUE(tarvin::CollectStatsLines(result.collection, paths, "", error)) << error;
  }
  Collected Sums() {
    rt::TableFile sjk;
    EXPECT_TRUE(sjk.Open(paths.sjk, ""));
    return {sjk.Count(), *sjk.Sum("数量"), *sjk.Sum("金额"), *sjk.Sum("利润")};
  }

  tarvin::StatsTablePaths paths;
};

void PrintTo(const StatsRunTest::Collected& c, std::ostream* out) {
  *out << c.count << " lines, " << c.quantity << " / " << c.amount << " / " << c.profit;
}

TEST_F(StatsRunTest, ReturnsAreNettedOnlyBesideOtherSources) {
  struct Case {
    std::vector<bool> ticked;  // 零售, 批发, 退货
    Collected collected;
    std::string title;
  };
  const std::vector<Case> cases = {
      // The sale, the 23:59 sale of the end day, both returns negated (数量 0 stays 0).
      {{true, false, true}, {4, 1, 75, 32}, "商品零售退货综合统计表"},
      {{false, false, true}, {2, 2, 35, 10}, "商品退货综合统计表"},
      {{true, false, false}, {2, 3, 110, 42}, "商品零售综合统计表"},
      {{false, true, false}, {1, 5, 50, 5}, "商品批发综合统计表"},
      {{true, true, true}, {5, 6, 125, 37}, "商品零售批发退货综合统计表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const tarvin::StatsRunResult result = Run(c.ticked);
    EXPECT_EQ(result.outcome, StatsRunOutcome::kCollected);
    EXPECT_EQ(result.title, c.title);
    EXPECT_EQ(result.period_text, "时间：" + Day(3, 1).ToDateText() + "-" + Day(3, 31).ToDateText());
    Collect(result);
    EXPECT_EQ(Sums(), c.collected);
  }
  // The netted copy keeps a zero quantity at zero, not -0, and the amount negated.
  Collect(Run({false, false, true}));
  Collect(Run({true, false, true}));
  rt::TableFile sjk;
  ASSERT_TRUE(sjk.Open(paths.sjk, ""));
  rt::TableFilter zero;
  zero.Equals("单据号", rt::Value(std::string("XT0002")));
  ASSERT_TRUE(sjk.First() && sjk.Find(zero));
  EXPECT_EQ(sjk.ReadText("数量"), "0");
  EXPECT_DOUBLE_EQ(sjk.ReadNumber("金额"), -5);
}

TEST_F(StatsRunTest, RefusedPeriodsChangeNothing) {
  const tarvin::StatsRunResult run = Run({true, false, false});
  ASSERT_EQ(run.outcome, StatsRunOutcome::kCollected);
  Collect(run);
  const Collected before = Sums();
  struct Case {
    rt::DateTime start;
    rt::DateTime end;
    StatsRunOutcome outcome;
    std::string_view message;
  };
  for (const Case& c : {Case{Day(3, 2), Day(3, 1), StatsRunOutcome::kStartAfterEnd, "时间填写错误，请修改"},
                        Case{rt::DateTime::FromParts(2023, 12, 1), Day(1, 31), StatsRunOutcome::kYearsDiffer,
                             "必须选择同一年"}}) {
    SCOPED_TRACE(std::string(c.message));
    const tarvin::StatsRunResult result = Run({true, true, true}, c.start, c.end);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(tarvin::MessageOf(result.outcome).text, c.message);
    EXPECT_TRUE(result.title.empty());
    EXPECT_EQ(Sums(), before);
  }
}

TEST_F(StatsRunTest, NoTickedSourceLeavesAnEmptyCollection) {
  Collect(Run({true, true, true}));
  const tarvin::StatsRunResult result = Run({false, false, false});
  EXPECT_EQ(result.outcome, StatsRunOutcome::kNoSource);
  EXPECT_EQ(result.title, "商品综合统计表");
  EXPECT_EQ(Sums().count, 0);
  Collect(result);
  EXPECT_EQ(Sums().count, 0);
}

TEST_F(StatsRunTest, EveryStepIsCheckedAndAFailedOneLeavesNoTotals) {
  // A table another handle holds where the netting once wrote its copy of the returns: nothing of
  // the run depends on it, so the return is netted all the same.
  const std::string returns_copy = rt::JoinPath(folder.path(), "lsk\\gglsk.edb");
  ASSERT_TRUE(rt::CreateTable(returns_copy, tarvin::DocumentLineFields()));
  rt::TableFile held_copy;
  ASSERT_TRUE(held_copy.Open(returns_copy, ""));
  const tarvin::StatsRunResult netted = Run({true, false, true});
  EXPECT_EQ(netted.outcome, StatsRunOutcome::kCollected);
  Collect(netted);
  EXPECT_EQ(Sums(), (Collected{4, 1, 75, 32}));
  ASSERT_TRUE(tarvin::UnitTotals(paths, "").has_value());

  // The lines held when a view first needs them: the collection says why.
  {
    rt::TableFile held_lines;
    ASSERT_TRUE(held_lines.Open(paths.sjk, ""));
    std::string error;
    EXPECT_FALSE(tarvin::CollectStatsLines(netted.collection, paths, "", error));
    EXPECT_EQ(error, "无法写入 lsk\\sjk.edb（表文件正在使用，不能替换）")
        << "the table and why, not its whole path";
  }
  // The collection itself held: it cannot be replaced, so the run ends with the reason and leaves
  // no totals behind that would show the last run's figures.
  rt::TableFile held_lines;
  ASSERT_TRUE(held_lines.Open(paths.sjk, ""));
  const tarvin::StatsRunResult failed = Run({true, true, true});
  EXPECT_EQ(failed.outcome, StatsRunOutcome::kFailed);
  EXPECT_EQ(failed.error, "无法写入 lsk\\sjk.edb（表文件正在使用，不能替换）");
  const tarvin::StatsMessage message = tarvin::MessageOf(failed);
  EXPECT_EQ(message.text, failed.error + "，统计没有完成");
  EXPECT_EQ(message.flags, rt::kBoxCritical | rt::kBoxTopmost);
  EXPECT_FALSE(tarvin::UnitTotals(paths, "").has_value());
  EXPECT_FALSE(tarvin::CategoryGoodsTotals(paths, "", "").has_value());
  held_lines.Close();

  // A year table of a layout without 大类名称: its lines cannot be grouped, so the run ends with
  // the reason and no totals.
  ASSERT_EQ(Run({true, true, true}).outcome, StatsRunOutcome::kCollected);
  ASSERT_TRUE(tarvin::UnitTotals(paths, "").has_value());
  std::vector<rt::FieldDesc> older = tarvin::DocumentLineFields();
  std::erase_if(older, [](const rt::FieldDesc& field) { return field.name == "大类名称"; });
  ASSERT_TRUE(rt::CreateTable(SalesLines(), older));
  const tarvin::StatsRunResult ungrouped = Run({true, true, true});
  EXPECT_EQ(ungrouped.outcome, StatsRunOutcome::kFailed);
  EXPECT_EQ(ungrouped.error.rfind("无法读取 xsk\\", 0), 0u) << ungrouped.error;
  EXPECT_FALSE(tarvin::UnitTotals(paths, "").has_value());
  EXPECT_FALSE(tarvin::CategoryGoodsTotals(paths, "", "").has_value());
}

TEST_F(StatsRunTest, TheLinesAreThoseTheRunCounted) {
  const tarvin::StatsRunResult run = Run({true, true, true});
  // A sale posted after the run waits for the next run.
  AddLines(SalesLines(), {L(Day(3, 6), "LS0005", "B", "B11", 4, 40, 4)});
  Collect(run);
  EXPECT_EQ(Sums(), (Collected{5, 6, 125, 37}));
  // Documents cleared since: the run no longer stands for the year table, so nothing is collected.
  std::string error;
  ASSERT_EQ(tarvin::ClearDocumentsInRange(folder.path(), "", Day(3, 2), Day(3, 5), &error),
            tarvin::ClearingOutcome::kCleared)
      << error;
  EXPECT_FALSE(tarvin::CollectStatsLines(run.collection, paths, "", error));
  EXPECT_EQ(error, "统计以后单据已被删除，请重新统计");
}

// The goods totals the run keeps for the first view of all goods are those it wrote, as the view
// reads them back: keys, first fields, sums to the bit, record numbers and counts; none where the
// view would read none (a goods item under two categories).
TEST_F(StatsRunTest, TheKeptGoodsTotalsAreThoseReadBackFromTheirTable) {
  const auto same = [](const rt::Value& a, const rt::Value& b) {
    return a.kind() == b.kind() && a.ToText() == b.ToText();
  };
  AddLines(
      SalesLines(),
      {
          With(L(Day(3, 7), "LS0006", "C", "C21", 3, 0.1, 0.7),
               [](Line& l) {
                 l.name = "纯棉长袖衬衫（加厚）";
                 l.category = "上衣";
               }),
          With(L(Day(3, 8), "XT0003", "C", "C22", 1, 0.2, 0.3), [](Line& l) { l.category = "上衣"; }),
          With(L(Day(3, 9), "LS0007", "D", "D11", 1e-9, 1e15, -0.05), [](Line& l) { l.category = "帽子"; }),
      });
  for (const std::vector<bool>& ticked : {std::vector<bool>{true, true, true}, {false, false, true}}) {
    const tarvin::StatsRunResult result = Run(ticked);
    ASSERT_TRUE(result.collection.all_goods);
    const auto read = tarvin::CategoryGoodsTotals(paths, "", "");
    ASSERT_TRUE(read.has_value());
    const std::vector<rt::GroupSumRow>& kept = *result.collection.all_goods;
    ASSERT_EQ(kept.size(), read->size());
    for (std::size_t r = 0; r < kept.size(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(kept[r].first_record, (*read)[r].first_record);
      EXPECT_EQ(kept[r].count, (*read)[r].count);
      ASSERT_EQ(kept[r].keys.size(), (*read)[r].keys.size());
      ASSERT_EQ(kept[r].first.size(), (*read)[r].first.size());
      ASSERT_EQ(kept[r].sums.size(), (*read)[r].sums.size());
      for (std::size_t i = 0; i < kept[r].keys.size(); ++i)
        EXPECT_TRUE(same(kept[r].keys[i], (*read)[r].keys[i]));
      for (std::size_t i = 0; i < kept[r].first.size(); ++i)
        EXPECT_TRUE(same(kept[r].first[i], (*read)[r].first[i])) << i;
      for (std::size_t i = 0; i < kept[r].sums.size(); ++i)
        EXPECT_EQ(std::memcmp(&kept[r].sums[i], &(*read)[r].sums[i], sizeof(double)), 0) << i;
    }
  }
  // Goods item C's lines under two categories: neither keeps nor reads totals for all goods.
  AddLines(SalesLines(),
           {With(L(Day(3, 10), "LS0008", "C", "C21", 1, 1, 1), [](Line& l) { l.category = "裤子"; })});
  const tarvin::StatsRunResult result = Run({true, true, true});
  EXPECT_FALSE(result.collection.all_goods);
  EXPECT_FALSE(tarvin::CategoryGoodsTotals(paths, "", "").has_value());
}

TEST_F(StatsRunTest, MissingYearTableGivesAnEmptyCollectionOfTheLineLayout) {
  paths = tarvin::MakeStatsTablePaths(folder.path(), context.goods_folder, context.sales_folder, 2023);
  const tarvin::StatsRunResult result =
      Run({true, true, true}, rt::DateTime::FromParts(2023, 1, 1), rt::DateTime::FromParts(2023, 1, 2));
  EXPECT_EQ(result.outcome, StatsRunOutcome::kCollected);
  Collect(result);
  rt::TableFile sjk;
  ASSERT_TRUE(sjk.Open(paths.sjk, ""));
  EXPECT_EQ(sjk.Count(), 0);
  EXPECT_EQ(sjk.FieldName(2), "单据类别");
}

}  // namespace
