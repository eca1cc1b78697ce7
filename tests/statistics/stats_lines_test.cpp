// The views after a run show exactly the lines the run counted, or refuse: documents cleared inside
// or outside the period, sales posted since, the year table restored or imported (replaced by
// another one), then a drill-down, 明细 on 全部商品 and 指定单位.
#include "statistics/stats_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "admin/record_clearing.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::Day;
using stats_test::L;
using stats_test::Line;
using stats_test::With;

Line Of(rt::DateTime date, std::string number, std::string code, std::string cell, double quantity,
        double amount, double profit, std::string unit) {
  return With(L(date, std::move(number), std::move(code), std::move(cell), quantity, amount, profit),
              [&](Line& l) { l.unit_name = std::move(unit); });
}

// The year before the run: one January sale outside the March period, then March's sales, a
// return (netted) and a wholesale.
std::vector<Line> YearLines() {
  return {Of(Day(1, 10), "LS0100", "A", "A11", 2, 200, 50, "甲"),
          Of(Day(3, 2), "LS0301", "A", "A11", 3, 300, 75, "甲"),
          Of(Day(3, 2), "LS0301", "B", "B11", 1, 45, 10, "甲"),
          Of(Day(3, 3), "LS0302", "A", "A12", 1, 100, 25, "乙"),
          Of(Day(3, 4), "XT0301", "A", "A11", 1, 100, 25, "甲"),
          Of(Day(3, 5), "PF0301", "B", "B11", 2, 90, 22.5, "乙"),
          Of(Day(3, 20), "LS0303", "A", "A12", 2, 150, 40, "甲")};
}

// Sales posted after the run, in the period: more lines than a cleared day held.
std::vector<Line> LaterSales() {
  return {Of(Day(3, 21), "LS0304", "A", "A12", 7, 700, 70, "甲"),
          Of(Day(3, 22), "LS0305", "B", "B11", 4, 180, 40, "甲")};
}

using Figures = std::vector<std::string>;  // 数量, 金额, 成本, 利润

// What the run counted: goods A, 全部商品's detail, unit 甲.
const Figures kGoodsA = {"5", "450", "335", "115"};
const Figures kAllGoods = {"8", "585", "437.5", "147.5"};
const Figures kUnit = {"5", "395", "295", "100"};

class StatsLinesTest : public stats_test::StatsWindowFixture {
 protected:
  StatsLinesTest() {
    AddGoods("A", "衬衫", "A1!A2&A3!A4", "红!蓝&S!M");
    AddGoods("B", "裤子", "B1", "");
    AddLines(SalesLines(), YearLines());
    AddCustomers({"甲", "乙"});
  }

  // Clears the documents of a day as the cleanup window's record clearing does.
  void Clear(rt::DateTime day) {
    std::string error;
    ASSERT_EQ(tarvin::ClearDocumentsInRange(folder.path(), "", day, day, &error),
              tarvin::ClearingOutcome::kCleared)
        << error;
  }
  // The year's document tables replaced by ones holding these documents, as a restore or an import
  // leaves them.
  void Replace(const std::vector<Line>& lines) {
    for (const std::string& path : {SalesLines(), YearHeaders()}) {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(path, ""));
      ASSERT_TRUE(table.RemoveAll());
    }
    AddLines(SalesLines(), lines);
  }
  std::string YearHeaders() const {
    return rt::JoinPath(context.sales_folder, tarvin::YearLetters(2024) + "spltt.edb");
  }

  static Figures Row(rt::GridHandle grid, int row) {
    Figures cells;
    for (int column : {5, 8, 9, 10}) cells.push_back(rt::GridCellText(grid, row, column));
    return cells;
  }
  static Figures LastRow(rt::GridHandle grid) { return Row(grid, rt::GridRowCount(grid) - 1); }

  // 商品统计 → 全部商品.
  void AllGoods() {
    Navigator().统计方式列表框.SetListIndex(1);
    Navigator().ChooseWay(1);
    Navigator().分类目录树型框.SetSelection(0);
    Navigator().OnCategoryDirectoryChosen();
  }
  // 单位排行 → 指定单位, its list filled; the run is made here.
  void UnitWay() {
    Navigator().统计方式列表框.SetListIndex(2);
    Navigator().ChooseWay(2);
    Navigator().分类目录树型框.SetSelection(1);
    Navigator().OnCategoryDirectoryChosen();
  }
  void PickUnit() {
    ASSERT_EQ(Navigator().单位树形框.Title(1), "甲");
    Navigator().单位树形框.SetSelection(1);
    Navigator().OnUnitTreeItemChosen();
  }
};

TEST_F(StatsLinesTest, ViewsShowTheRunsLinesOrRefuse) {
  struct Case {
    std::string what;
    std::function<void()> change;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"a day of the period cleared, then more lines posted",
       [this] {
         Clear(Day(3, 20));  // LS0303
         AddLines(SalesLines(), LaterSales());
       },
       true},
      {"January cleared, then more lines posted",
       [this] {
         Clear(Day(1, 10));  // LS0100
         AddLines(SalesLines(), LaterSales());
       },
       false},
      {"January cleared, nothing posted", [this] { Clear(Day(1, 10)); }, false},
      {"sales posted", [this] { AddLines(SalesLines(), LaterSales()); }, false},
      {"restored from a backup of the moment of the run", [this] { Replace(YearLines()); }, false},
      {"restored from a backup without the last sale, then more lines posted",
       [this] {
         std::vector<Line> older = YearLines();
         older.pop_back();
         for (const Line& later : LaterSales()) older.push_back(later);
         Replace(older);
       },
       true},
      {"another shop's year imported, the same numbers with other figures",
       [this] {
         std::vector<Line> other = YearLines();
         for (Line& line : other) line.amount += 1;
         Replace(other);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replace(YearLines());
    tarvin::ReportWindow& w = Open();
    const auto refused_or = [&](const std::function<Figures()>& view, const Figures& run) {
      if (c.refused) script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      const std::size_t seen = BoxTexts().size();
      const Figures shown = view();
      const std::vector<std::string> all = BoxTexts();
      const std::vector<std::string> boxes(all.begin() + static_cast<long>(seen), all.end());
      if (c.refused) {
        ASSERT_EQ(boxes, std::vector<std::string>{"统计以后单据已被删除，请重新统计"});
        EXPECT_EQ(script.Seen().back().icon, rt::kBoxCritical);
        EXPECT_EQ(rt::GridRowCount(Detail()), 3);
        EXPECT_LE(rt::GridRowCount(Goods()), 1);
      } else {
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_EQ(shown, run);
      }
    };

    // The drill-down.
    AllGoods();
    ASSERT_EQ(Row(Goods(), 1), kGoodsA);
    c.change();
    refused_or(
        [&] {
          rt::GridMoveCursor(Goods(), 1, 1);
          w.DrillDown();
          return LastRow(Detail());
        },
        kGoodsA);
    // 明细 on 全部商品.
    Replace(YearLines());
    AllGoods();
    c.change();
    refused_or(
        [&] {
          Navigator().ShowAllDetail();
          return LastRow(Detail());
        },
        kAllGoods);
    // 指定单位.
    Replace(YearLines());
    UnitWay();
    c.change();
    refused_or(
        [&] {
          PickUnit();
          return LastRow(Goods());
        },
        kUnit);
    module.CloseWindow();
  }
}

// A refused goods item does not refuse another whose lines the run still finds.
TEST_F(StatsLinesTest, ADrillDownShowsItsGoodsItemsLinesWhileAnotherItemsAreGone) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  const Figures goods_b = Row(Goods(), 2);
  ASSERT_EQ(goods_b, (Figures{"3", "135", "102.5", "32.5"}));
  Clear(Day(3, 20));  // LS0303
  AddLines(SalesLines(), LaterSales());
  rt::GridMoveCursor(Goods(), 2, 1);
  w.DrillDown();
  EXPECT_EQ(LastRow(Detail()), goods_b);
  EXPECT_TRUE(BoxTexts().empty());
  // The run's lines in its order: the retail line before the wholesale one.
  ASSERT_EQ(rt::GridRowCount(Detail()), 5);
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "B11");
}

}  // namespace

namespace {

// Many goods items met in an order of their own, each with lines of two sources interleaved: each
// item's lines come back source by source, each source's in the order added, with their documents;
// a code the run did not count has none; and a collection that writes them source by source is
// followed to the end, while a changed figure or a line from nowhere is not taken.
TEST(StatsRunLinesTest, LinesComeBackByGoodsItemAndSourceInTheOrderAdded) {
  constexpr int kGoods = 3000;  // past the first sizes of the goods item's look-up
  const auto code_of = [](int g) { return "G" + std::to_string((g * 7919) % kGoods); };
  struct Added {
    std::string code, document;
    double amount;
    int part;
  };
  std::vector<Added> added;
  for (int round = 0; round < 3; ++round) {
    for (int g = 0; g < kGoods; ++g) {
      const int part = (g + round) % 2;
      added.push_back(
          {code_of(g), "D" + std::to_string(round) + "-" + std::to_string(g / 4), g + round * 0.5, part});
    }
  }
  const auto line_of = [](const Added& a) {
    rt::FieldRow line;
    line.values = {rt::Value(a.code),
                   rt::Value(a.document),
                   rt::Value(a.code + "11"),
                   rt::Value(1.0),
                   rt::Value(a.amount),
                   rt::Value(0.25),
                   rt::Value(rt::DateTime::FromParts(2024, 3, 1)),
                   rt::Value("客户"),
                   rt::Value("帽子")};
    return line;
  };
  tarvin::StatsRunLines run;
  run.Reserve(added.size());
  for (const Added& a : added) {
    const rt::FieldRow line = line_of(a);
    std::vector<rt::ValueView> views;
    for (const rt::Value& v : line.values) views.push_back(v.View());
    run.Add(views, a.part, false);
  }
  run.Finish();
  ASSERT_EQ(run.Size(), added.size());
  // The same lines added with a number per goods item, as the run's pass gives them, come back
  // the same.
  tarvin::StatsRunLines grouped;
  for (const Added& a : added) {
    const rt::FieldRow line = line_of(a);
    std::vector<rt::ValueView> views;
    for (const rt::Value& v : line.values) views.push_back(v.View());
    grouped.Add(views, a.part, false, static_cast<std::uint32_t>(std::stoi(a.code.substr(1)) * 3 % 7001));
  }
  grouped.Finish();
  for (int g = 0; g < kGoods; ++g) {
    const auto a = run.LinesOf(code_of(g));
    const auto b = grouped.LinesOf(code_of(g));
    ASSERT_EQ(a.size(), b.size()) << g;
    for (std::size_t k = 0; k < a.size(); ++k) {
      ASSERT_EQ(a[k].fingerprint, b[k].fingerprint) << g;
      ASSERT_EQ(grouped.Document(b[k].document), run.Document(a[k].document)) << g;
    }
  }

  std::vector<std::size_t> collection_order;  // source by source, each in the order added
  for (int part = 0; part < 2; ++part) {
    for (std::size_t i = 0; i < added.size(); ++i) {
      if (added[i].part == part) collection_order.push_back(i);
    }
  }
  for (const int g : {0, 1, 1234, kGoods - 1}) {
    SCOPED_TRACE(code_of(g));
    std::vector<std::size_t> expected;
    for (std::size_t i : collection_order) {
      if (added[i].code == code_of(g)) expected.push_back(i);
    }
    const auto lines = run.LinesOf(code_of(g));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].fingerprint, tarvin::LineFingerprint(line_of(added[expected[k]])));
      EXPECT_EQ(run.Document(lines[k].document), added[expected[k]].document);
    }
  }
  EXPECT_TRUE(run.LinesOf("G" + std::to_string(kGoods)).empty());

  const auto views_of = [](const rt::FieldRow& line) {
    std::vector<rt::ValueView> views;
    for (const rt::Value& v : line.values) views.push_back(v.View());
    return views;
  };
  tarvin::StatsRunLines::Match match(run);
  rt::FieldRow changed = line_of(added[collection_order.front()]);
  changed.values[tarvin::kLineAmount] = rt::Value(-1.0);
  EXPECT_FALSE(match.Take(views_of(changed)));
  EXPECT_FALSE(match.Take(views_of(line_of({"G" + std::to_string(kGoods), "D9", 1, 0}))));
  for (std::size_t i : collection_order) ASSERT_TRUE(match.Take(views_of(line_of(added[i])))) << i;
  EXPECT_TRUE(match.Complete());
  EXPECT_FALSE(match.Take(views_of(line_of(added.front()))));
}

}  // namespace
