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
  };
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    const tarvin::ReportWindow& window = Open(type);
    for (const std::string& difference : look_table::LookDifferences(window.form.Handle(), rows))
      ADD_FAILURE() << difference;
  }
}

}  // namespace
