// The payroll windows' looks from their table: every window below is opened as the payroll window
// opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>

#include "payroll/payroll_statistics_window.h"
#include "payroll_window_fixture.h"
#include "runtime/grid/grid_types.h"
#include "support/look_table.h"

namespace {

using namespace tarvin;
using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class PayrollLookSweep : public payroll_test::PayrollWindowFixture {
 public:
  using PayrollWindowFixture::Open;
};

constexpr std::int64_t kRed = 0x0000FF, kBlue = 0xFF0000;  // the grid's 0xBBGGRR
using look_table::Cell;
using look_table::Cells;

// A statistic's figure columns, 1 to the last, are number columns; its 累计 row is bold.
std::vector<LookRow> StatisticLooks(int last) {
  std::vector<LookRow> rows = {Cells("工资查询", {-1, 0, -1, -1}, Look::kFontStyle, rt::kGridBold)};
  for (int c = 1; c <= last; ++c)
    rows.push_back({Part::kGridColumn, "工资查询", Look::kColumnKind, rt::kGridColumnNumber, c});
  return rows;
}
// 总体累计: one header row, bold and blue.
std::vector<LookRow> TotalsLooks() {
  std::vector<LookRow> rows = StatisticLooks(3);
  rows.push_back(Cells("工资查询", {0, 0, 0, -1}, Look::kFontStyle, rt::kGridBold));
  rows.push_back(Cells("工资查询", {0, 0, 0, -1}, Look::kTextColour, kBlue));
  return rows;
}
// A statistic by month: two bold header rows, the cell under 月份 and the 合计 header red.
std::vector<LookRow> MonthLooks() {
  std::vector<LookRow> rows = StatisticLooks(4);
  rows.push_back(Cells("工资查询", {0, 0, 1, -1}, Look::kFontStyle, rt::kGridBold));
  rows.push_back(Cell("工资查询", 1, 0, Look::kTextColour, kRed));
  rows.push_back(Cell("工资查询", 0, -1, Look::kTextColour, kRed));
  return rows;
}

std::vector<LookRow> PayrollWindowLooks() {
  const std::int64_t white = At(0xFFFFFF, 200);
  std::vector<LookRow> rows = {
      // The header line (the period of the month shown), white 黑体 22 bold.
      {Part::kLabel, "2025年3月份工资表", Look::kTextColour, white},
      {Part::kLabel, "2025年3月份工资表", Look::kFontSize, 22},
      {Part::kLabel, "2025年3月份工资表", Look::kFontStyle, 1},
      look_table::FontName(Part::kLabel, "2025年3月份工资表", "黑体"),
      // The year caption: black on a grey-to-orange gradient, 12 bold.
      {Part::kLabel, "年度", Look::kTextColour, At(0, 200)},
      {Part::kLabel, "年度", Look::kGradientMode, 1},
      {Part::kLabel, "年度", Look::kBackground1, At(0xECECEC, 100)},
      {Part::kLabel, "年度", Look::kBackground2, At(0xFF8800, 100)},
      {Part::kLabel, "年度", Look::kFontSize, 12},
      {Part::kLabel, "年度", Look::kFontStyle, 1},
      // The year box.
      {Part::kEditBox, "1", Look::kTextColour, At(0, 200)},
      {Part::kEditBox, "1", Look::kBackground, At(0xECECEC, 200)},
      {Part::kEditBox, "1", Look::kFrame, At(0xFF8800, 220)},
      {Part::kEditBox, "1", Look::kFontSize, 12},
      {Part::kEditBox, "1", Look::kFontStyle, 1},
      // List 1 the account sets, list 2 the months with their twelve rows' colour.
      {Part::kList, "1", Look::kTextColour, At(0, 160)},
      {Part::kList, "1", Look::kHeaderColour, At(0xFF8800, 120)},
      {Part::kList, "2", Look::kTextColour, At(0, 200)},
      {Part::kList, "2", Look::kHeaderColour, At(0xFF8800, 200)},
      {Part::kList, "2", Look::kRowColour, At(0, 220)},
  };
  // The month grid of a saved month: both header rows bold, 姓名 red and bold, 累计 and 合计 red,
  // the 累计 row bold.
  for (const LookRow& row :
       {Cells("工资表", {0, 0, 1, -1}, Look::kFontStyle, rt::kGridBold),
        Cell("工资表", 0, 0, Look::kTextColour, kRed), Cell("工资表", -1, 0, Look::kTextColour, kRed),
        Cell("工资表", 0, -1, Look::kTextColour, kRed),
        Cells("工资表", {-1, 0, -1, -1}, Look::kFontStyle, rt::kGridBold)})
    rows.push_back(row);
  for (const char* tile : {"帐套管理", "工资统计", "打印设置"})
    rows.push_back({Part::kTile, tile, Look::kTextColour, white});
  for (const char* button : {"自动填数", "工资导入", "打印工资", "打印工资条", "保存"})
    rows.push_back({Part::kButton, button, Look::kFontSize, 13});
  for (const char* button : {"添加行", "删除行", "清空数据"}) {
    rows.push_back({Part::kButton, button, Look::kTextColour, white});
    rows.push_back({Part::kButton, button, Look::kFontSize, 12});
  }
  return rows;
}

struct WindowLooks {
  const char* window;
  // Opens the window as a person would reach it and gives its handle.
  std::function<rt::HWND(PayrollLookSweep&)> open;
  std::vector<LookRow> rows;
};

// The payroll window on 门店's March, the month saved.
rt::HWND OpenSavedMonth(PayrollLookSweep& t) {
  PayrollWindow& window = t.Open();
  for (int row = 1; row <= window.帐套列表.RowCount(); ++row)
    if (window.帐套列表.CellText(row, 1) == "门店") window.帐套列表.CurrentRow(row);
  window.月份列表.CurrentRow(3);
  window.LoadSelectedPayrollMonth();
  EXPECT_EQ(window.ChosenSet(), "门店");
  return window.Handle();
}

// 工资统计 after one of its statistics: 门店 of two pay items and a deduction, one month saved.
rt::HWND RunStatistic(PayrollLookSweep& t, int command) {
  PayrollWindow& window = t.Open();
  window.OpenStatistics();
  PayrollStatisticsWindow& stats = *window.Statistics();
  stats.日期框1.SetValue(rt::DateTime::FromParts(2025, 1, 1));
  stats.日期框2.SetValue(rt::DateTime::FromParts(2025, 12, 1));
  stats.帐套框.SetListIndex(stats.帐套框.FindItem("门店"));
  stats.职工表.SetListIndex(stats.职工表.FindItem("张三"));
  stats.RunStatisticsCommand(command);
  return stats.form.Handle();
}

TEST_F(PayrollLookSweep, EveryElementLooksAsItsTableRowSays) {
  const WindowLooks windows[] = {
      {"Tarvin工资管理", [](PayrollLookSweep& t) { return OpenSavedMonth(t); }, PayrollWindowLooks()},
      {"工资统计 总体累计", [](PayrollLookSweep& t) { return RunStatistic(t, 0); }, TotalsLooks()},
      {"工资统计 单帐套累计", [](PayrollLookSweep& t) { return RunStatistic(t, 1); }, MonthLooks()},
      {"工资统计 单人累计", [](PayrollLookSweep& t) { return RunStatistic(t, 2); }, MonthLooks()},
  };
  SaveSet({"门店", {"张三"}, {"001"}, {"基本工资", "奖金"}, {"扣款"}});
  AddEmployee("张三", "001", "门店");
  AddMonth("门店", 2025, 3, "100!0!0!100&100!0!0!100", "张三&基本工资!奖金!扣款", "100", "0");
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    const rt::HWND handle = window.open(*this);
    ASSERT_NE(handle, 0);
    look_table::ExpectNoDifferences(look_table::LookDifferences(handle, window.rows));
    module.ClosePayroll();
  }
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

}  // namespace
