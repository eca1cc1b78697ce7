// The statistics report window's looks from its table: the window is opened as the statistics
// entry opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include "statistics/report_window.h"
#include "stats_window_fixture.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;

class StatisticsLookSweep : public stats_test::StatsWindowFixture {};

TEST_F(StatisticsLookSweep, EveryReportElementLooksAsItsTableRowSays) {
  // Both titles white 黑体 bold over the banner: the window's 22, the category's 18.
  const std::vector<LookRow> rows = {
      {look_table::Part::kLabel, "商品综合统计", Look::kTextColour, At(0xFFFFFF, 255)},
      {look_table::Part::kLabel, "商品综合统计", Look::kFontSize, 22},
      {look_table::Part::kLabel, "商品综合统计", Look::kFontStyle, 1},
      {look_table::Part::kLabel, "分类标题", Look::kTextColour, At(0xFFFFFF, 255)},
      {look_table::Part::kLabel, "分类标题", Look::kFontSize, 18},
      {look_table::Part::kLabel, "分类标题", Look::kFontStyle, 1},
      look_table::FontName(look_table::Part::kLabel, "商品综合统计", "黑体"),
      look_table::FontName(look_table::Part::kLabel, "分类标题", "黑体"),
  };
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    const tarvin::ReportWindow& window = Open(type);
    for (const std::string& difference : look_table::LookDifferences(window.form.Handle(), rows))
      ADD_FAILURE() << difference;
  }
}

TEST_F(StatisticsLookSweep, TheGoodsGridsHeaderAndTotalRowsAreBold) {
  AddGoods("A", "衬衫", "A1!A2&A3!A4", "红!蓝&S!M");
  AddLines(SalesLines(), {stats_test::Item("LS1", "A", "A11", "衬衫", "红", "S", 3, 300, 75),
                          stats_test::Item("LS2", "A", "A12", "衬衫", "红", "M", 1, 100, 25)});
  tarvin::ReportWindow& window = Open();
  // 商品统计 → 全部商品, then the goods row drilled into.
  tarvin::StatsNavigator& navigator = Navigator();
  navigator.统计方式列表框.SetListIndex(1);
  navigator.分类目录树型框.SetSelection(0);
  navigator.OnCategoryDirectoryChosen();
  // The summary: its title row and its 累计 row bold across.
  const std::vector<LookRow> goods = {
      look_table::Cells("销售统计表", {0, 0, 0, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("销售统计表", {2, 0, 2, -1}, Look::kFontStyle, rt::kGridBold),
  };
  for (const std::string& difference : look_table::LookDifferences(window.form.Handle(), goods))
    ADD_FAILURE() << difference;
  rt::GridMoveCursor(Goods(), 1, 1);
  window.DrillDown();
  // The detail: its caption row and its 累计 row bold across.
  const std::vector<LookRow> detail = {
      look_table::Cells("明细统计表", {2, 0, 2, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("明细统计表", {5, 0, 5, -1}, Look::kFontStyle, rt::kGridBold),
  };
  for (const std::string& difference : look_table::LookDifferences(window.form.Handle(), detail))
    ADD_FAILURE() << difference;
}

// The unit ranking: its title row bold, its 累计 row plain.
TEST_F(StatisticsLookSweep, TheUnitRankingsTitleRowIsBoldAndItsTotalRowPlain) {
  const auto sold_to = [](const char* number, const char* unit) {
    return stats_test::With(stats_test::L(stats_test::Day(3, 2), number, "A", "A11", 1, 10, 1),
                            [&](stats_test::Line& l) { l.unit_name = unit; });
  };
  AddLines(SalesLines(), {sold_to("LS1", "甲"), sold_to("LS2", "乙")});
  tarvin::ReportWindow& window = Open();
  tarvin::StatsNavigator& navigator = Navigator();
  navigator.统计方式列表框.SetListIndex(2);
  navigator.ChooseWay(2);
  navigator.分类目录树型框.SetSelection(0);
  navigator.OnCategoryDirectoryChosen();
  const std::vector<LookRow> rows = {
      look_table::Cells("销售统计表", {0, 0, 0, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("销售统计表", {-1, 0, -1, -1}, Look::kFontStyle, 0),
  };
  ASSERT_EQ(rt::GridRowCount(Goods()), 4) << "title, two units, 累计";
  for (const std::string& difference : look_table::LookDifferences(window.form.Handle(), rows))
    ADD_FAILURE() << difference;
}

}  // namespace
