// 工资统计: the period, 总体累计, the per-month rows, the checks and a save reaching the open window.
#include <gtest/gtest.h>

#include <functional>

#include "payroll/payroll_statistics_window.h"
#include "payroll_window_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"

namespace {

using namespace tarvin;

rt::DateTime Day(int year, int month, int day) { return rt::DateTime::FromParts(year, month, day); }

// Every row of a grid, cells "|"-joined.
std::vector<std::string> Rows(rt::GridHandle grid) {
  std::vector<std::string> rows;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    std::string row;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) row += (c ? "|" : "") + rt::GridCellText(grid, r, c);
    rows.push_back(row);
  }
  return rows;
}

class PayrollStatisticsTest : public payroll_test::PayrollWindowFixture {
 protected:
  // 门店: 基本工资!奖金 | 扣款, one month per (year, month) with 张三 and 李四; 张三's 基本工资 is
  // the month's number, so each row shows which months it summed.
  void SaveShopMonths(int first_year, int first_month, int count) {
    SaveSet({"门店", {"张三", "李四"}, {"001", "002"}, {"基本工资", "奖金"}, {"扣款"}});
    for (int k = 0; k < count; ++k) {
      const int at = first_year * 12 + first_month - 1 + k;
      const int m = at % 12 + 1;
      const std::string zhang = std::to_string(m) + "!100!10!" + std::to_string(m + 90);
      AddMonth("门店", at / 12, m,
               zhang + "&1000!0!0!1000&" + std::to_string(m + 1000) + "!100!10!" + std::to_string(m + 1090),
               "张三!李四&基本工资!奖金!扣款", std::to_string(m + 1100), "10");
    }
  }

  // A month of 张三 alone under the template's items, saved as the window saves it: 基本工资 and 扣款
  // typed (a deduction of "0" left blank), 奖金 left blank, 合计 and the 累计 row as the grid sums them.
  void AddPaidMonth(const std::string& set, int year, int month, const std::string& paid,
                    const std::string& deducted) {
    const std::string net = MoneyText(std::stod(paid) - std::stod(deducted));
    const std::string typed_deduction = deducted == "0" ? "" : deducted;
    AddMonth(set, year, month,
             paid + "!!" + typed_deduction + "!" + net + "&" + paid + "!0!" + deducted + "!" + net,
             "张三&基本工资!奖金!扣款", paid, deducted);
  }

  PayrollStatisticsWindow& OpenStatistics(rt::DateTime start, rt::DateTime end) {
    PayrollWindow& window = Open();
    window.OpenStatistics();
    PayrollStatisticsWindow& stats = *window.Statistics();
    stats.日期框1.SetValue(start);
    stats.日期框2.SetValue(end);
    return stats;
  }

  void Choose(PayrollStatisticsWindow& stats, const std::string& set, const std::string& employee = "") {
    stats.帐套框.SetListIndex(stats.帐套框.FindItem(set));
    if (!employee.empty()) stats.职工表.SetListIndex(stats.职工表.FindItem(employee));
  }
};

TEST_F(PayrollStatisticsTest, PeriodRunsInWholeMonthsOverTheYearEnd) {
  struct Case {
    rt::DateTime start, end;
    int year, month;
    bool passes;
  };
  const Case cases[] = {
      {Day(2024, 3, 31), Day(2024, 5, 1), 2024, 3, true},  {Day(2024, 3, 31), Day(2024, 3, 1), 2024, 3, true},
      {Day(2024, 3, 1), Day(2025, 5, 1), 2024, 6, true},   {Day(2024, 3, 1), Day(2025, 5, 1), 2025, 2, true},
      {Day(2024, 3, 1), Day(2025, 5, 1), 2025, 6, false},  {Day(2024, 3, 1), Day(2025, 5, 1), 2024, 2, false},
      {Day(2024, 11, 1), Day(2025, 2, 1), 2024, 12, true}, {Day(2024, 11, 1), Day(2025, 2, 1), 2025, 1, true},
      {Day(2024, 5, 1), Day(2024, 3, 1), 2024, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    EXPECT_EQ(
        PeriodFilter(PayrollPeriod::Of(c.start, c.end), std::to_string(c.year), std::to_string(c.month)),
        c.passes);
  }
}

TEST_F(PayrollStatisticsTest, OverallListsEachSetOnceInNameOrderWithItsNet) {
  AddPaidMonth("门店", 2025, 2, "300", "20");
  AddPaidMonth("仓库", 2025, 1, "1234567.89", "0.01");
  AddPaidMonth("门店", 2025, 1, "200", "10");
  AddPaidMonth("办公室", 2025, 3, "50", "0");
  AddPaidMonth("门店", 2024, 12, "999", "0");  // before the period
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 1, 15), Day(2025, 3, 1));
  stats.RunStatisticsCommand(0);
  // GBK order: 办 (B0EC) < 仓 (B2D6) < 门 (C3C5).
  EXPECT_EQ(Rows(stats.Grid()),
            (std::vector<std::string>{"帐套名称|应发工资|应扣工资|合计", "办公室|50|0|50",
                                      "仓库|1234567.89|0.01|1234567.88", "门店|500|30|470",
                                      "累计|1235117.89|30.01|1235087.88"}));
  EXPECT_EQ(rt::GridCellTextColour(stats.Grid(), 0, 1), 0xFF0000u);
  EXPECT_EQ(stats.Titles().main_title, "工资总体累计表");
  EXPECT_EQ(stats.Titles().period, "2025年1月15日-2025年3月1日");

  stats.日期框1.SetValue(Day(2026, 1, 1));
  stats.日期框2.SetValue(Day(2026, 12, 1));
  stats.RunStatisticsCommand(0);
  EXPECT_EQ(Rows(stats.Grid()), (std::vector<std::string>{"帐套名称|应发工资|应扣工资|合计", "累计|0|0|0"}));
  EXPECT_TRUE(surprises.empty());
}

// The 累计 row's sums carry binary noise as the grid adds them (87.67 + 20.64 - 104.99); it shows
// their cents.
TEST_F(PayrollStatisticsTest, TheTotalsRowShowsItsSumsAsTheirCents) {
  AddPaidMonth("门店", 2025, 1, "87.67", "0");
  AddPaidMonth("仓库", 2025, 1, "20.64", "0");
  AddPaidMonth("办公室", 2025, 1, "19.94", "124.93");
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 1, 15), Day(2025, 3, 1));
  stats.RunStatisticsCommand(0);
  EXPECT_EQ(Rows(stats.Grid()).back(), "累计|128.25|124.93|3.32");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollStatisticsTest, SetMonthsAreOneRowPerMonthTextWithYearsMerged) {
  SaveShopMonths(2024, 1, 24);
  struct Case {
    rt::DateTime start, end;
    std::vector<std::string> months;  // column 0 of the body rows
    int row;                          // a body row to look at, from 0
    std::string row_text;
  };
  const Case cases[] = {
      {Day(2024, 3, 1), Day(2024, 5, 1), {"3", "4", "5"}, 0, "3|1003|100|10|1093"},
      {Day(2024, 1, 1),
       Day(2024, 12, 1),
       {"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"},
       1,
       "10|1010|100|10|1100"},
      // Every month from March to May of the next year is in; 3, 4 and 5 of both years merge.
      {Day(2024, 3, 1),
       Day(2025, 5, 1),
       {"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"},
       5,
       "3|2006|200|20|2186"},
      {Day(2024, 11, 1), Day(2025, 2, 1), {"1", "11", "12", "2"}, 0, "1|1001|100|10|1091"},
  };
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2024, 1, 1), Day(2024, 1, 1));
  Choose(stats, "门店");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row_text);
    stats.日期框1.SetValue(c.start);
    stats.日期框2.SetValue(c.end);
    stats.RunStatisticsCommand(1);
    const rt::GridHandle grid = stats.Grid();
    const std::vector<std::string> rows = Rows(grid);
    ASSERT_EQ(rows.size(), c.months.size() + 3);
    EXPECT_EQ(rows[0], "月份|应发项目||应扣项目|合计");
    EXPECT_EQ(rows[1], "|基本工资|奖金|扣款|");
    for (std::size_t k = 0; k < c.months.size(); ++k)
      EXPECT_EQ(rt::GridCellText(grid, static_cast<int>(k) + 2, 0), c.months[k]);
    EXPECT_EQ(rows[static_cast<std::size_t>(c.row) + 2], c.row_text);
  }
  stats.日期框1.SetValue(Day(2024, 3, 1));
  stats.日期框2.SetValue(Day(2024, 5, 1));
  stats.RunStatisticsCommand(1);
  EXPECT_EQ(Rows(stats.Grid()).back(), "累计|3012|300|30|3282");
  EXPECT_EQ(stats.Titles().main_title, "工资统计表");
  EXPECT_EQ(stats.Titles().subtitle, "指定帐套");
  EXPECT_EQ(stats.Titles().header_left, "帐套：门店");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollStatisticsTest, EmployeeMonthsTakeTheFirstRowOfTheNameAndZerosWhereMissing) {
  SaveSet({"门店", {"张三"}, {"001"}, {"基本工资", "奖金"}, {"扣款"}});
  AddEmployee("张三", "001", "门店");
  // March: two employees of one name, as an older build's roster held them.
  AddMonth("门店", 2025, 3, "1234567.89!0!0!1234567.89&7!0!0!7&1234574.89!0!0!1234574.89",
           "张三!张三&基本工资!奖金!扣款", "1234574.89", "0");
  AddMonth("门店", 2025, 4, "500!0!0!500&500!0!0!500", "李四&基本工资!奖金!扣款", "500", "0");
  // Saved with one item more than the set has now (补贴 a deduction then): the extra value has no
  // column, and the month's 合计 is its own last cell, 1 + 2 − 3 − 4 as the grid summed it.
  AddMonth("门店", 2025, 5, "1!2!3!4!-4&1!2!3!4!-4", "张三&基本工资!奖金!扣款!补贴", "3", "7");
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 3, 1), Day(2025, 5, 1));
  Choose(stats, "门店", "张三");
  stats.RunStatisticsCommand(2);
  EXPECT_EQ(Rows(stats.Grid()),
            (std::vector<std::string>{"月份|应发项目||应扣项目|合计", "|基本工资|奖金|扣款|",
                                      "3|1234567.89|0|0|1234567.89", "4|0|0|0|0", "5|1|2|3|-4",
                                      "累计|1234568.89|2|3|1234563.89"}));
  EXPECT_EQ(stats.Titles().subtitle, "指定职工");
  EXPECT_EQ(stats.Titles().header_left, "职工：张三");
}

TEST_F(PayrollStatisticsTest, AMonthSavedUnderAnOlderLayoutIsReadByItsOwnItems) {
  // 补贴 joined the set after March was saved; April is saved with it. Items are matched by name,
  // so March's 扣款 and 合计 are never read from 补贴's and 扣款's places.
  SaveSet({"门店", {"张三"}, {"001"}, {"基本工资", "奖金", "补贴"}, {"扣款"}});
  AddEmployee("张三", "001", "门店");
  AddMonth("门店", 2025, 3, "3000!500!200!3300&3000!500!200!3300", "张三&基本工资!奖金!扣款", "3500", "200");
  AddMonth("门店", 2025, 4, "3000!500!300!200!3600&3000!500!300!200!3600", "张三&基本工资!奖金!补贴!扣款",
           "3800", "200", 3);
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 3, 1), Day(2025, 4, 1));
  Choose(stats, "门店", "张三");
  const std::vector<std::string> expected = {"月份|应发项目|||应扣项目|合计", "|基本工资|奖金|补贴|扣款|",
                                             "3|3000|500|0|200|3300", "4|3000|500|300|200|3600",
                                             "累计|6000|1000|300|400|6900"};
  for (const int command : {1, 2}) {
    SCOPED_TRACE(command);
    stats.RunStatisticsCommand(command);
    EXPECT_EQ(Rows(stats.Grid()), expected);
  }
  // The same net as 总体累计 gives.
  stats.RunStatisticsCommand(0);
  EXPECT_EQ(Rows(stats.Grid()).back(), "累计|7300|400|6900");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollStatisticsTest, ChecksAskForAnEmployeeFirstThenASet) {
  AddEmployee("张三", "001", "门店");
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 3, 1), Day(2025, 5, 1));
  Answer(ui::kAnswerConfirm);
  stats.RunStatisticsCommand(2);
  Answer(ui::kAnswerConfirm);
  stats.RunStatisticsCommand(1);
  Choose(stats, "", "张三");
  Answer(ui::kAnswerConfirm);
  stats.RunStatisticsCommand(2);
  // 清空 leaves no employee to choose.
  Choose(stats, "示例帐套");
  rt::test::Click(rt::test::FindControl(stats.form.Handle(), "按钮2"));
  EXPECT_EQ(stats.职工表.Count(), 0);
  Answer(ui::kAnswerConfirm);
  stats.RunStatisticsCommand(2);
  EXPECT_EQ(texts, (std::vector<std::string>{"请选择一个职工姓名", "请选择统计帐套", "请选择统计帐套",
                                             "请选择一个职工姓名"}));
  EXPECT_EQ(rt::GridRowCount(stats.Grid()), 0);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollStatisticsTest, AMonthSavedInThePayrollWindowShowsInTheOpenStatistic) {
  SetEmployees("张三");
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 3, 1), Day(2025, 3, 1));
  Choose(stats, "示例帐套");
  stats.RunStatisticsCommand(1);
  ASSERT_EQ(Rows(stats.Grid()).size(), 3u);
  PayrollWindow& window = *module.Window();
  const rt::GridHandle grid = window.Grid();
  rt::GridSetCellText(grid, 2, 1, "3000");
  rt::GridSetCellText(grid, 2, 3, "200");
  rt::GridMoveCursor(grid, 2, 1);
  window.RefreshPayrollTotals();
  Answer(ui::kAnswerConfirm);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(5);
  ASSERT_EQ(texts.back(), "保持成功");
  EXPECT_EQ(Rows(stats.Grid()),
            (std::vector<std::string>{"月份|应发项目||应扣项目|合计", "|基本工资|奖金|扣款|",
                                      "3|3000|0|200|2800", "累计|3000|0|200|2800"}));
  // 打印 prints what the grid and titles hold.
  stats.RunStatisticsCommand(4);
  const dialogs::TablePrintArguments& printed = module.TablePrinting().Arguments();
  EXPECT_EQ(printed.main_title, "工资统计表");
  EXPECT_EQ(printed.header_left, "帐套：示例帐套");
  EXPECT_EQ(printed.header_right, "2025年3月1日-2025年3月1日");
  EXPECT_EQ(printed.unused, 2);
  EXPECT_TRUE(surprises.empty());
}

// gzjl.edb that cannot be read, keyed with another password or cut short, is said with its name by
// 总体累计 and by a set's months; the grid shows no 累计 of zeros nor the statistic before, and
// 打印 has no title of it.
TEST_F(PayrollStatisticsTest, MonthsThatCannotBeReadAreSaidInsteadOfShownAsZeros) {
  SaveShopMonths(2025, 1, 2);
  std::string intact;
  ASSERT_TRUE(rt::ReadFileBytes(module.MonthsPath(), intact));
  const std::function<void()> damages[] = {
      [&] {
        rt::TableFile months;
        ASSERT_TRUE(months.Open(module.MonthsPath(), Password()));
        ASSERT_TRUE(months.ChangePassword("另一个密码"));
      },
      [&] { ASSERT_TRUE(rt::WriteFileBytes(module.MonthsPath(), intact.substr(0, intact.size() / 2))); }};
  PayrollStatisticsWindow& stats = OpenStatistics(Day(2025, 1, 1), Day(2025, 2, 1));
  Choose(stats, "门店");
  for (const auto& damage : damages) {
    ASSERT_TRUE(rt::WriteFileBytes(module.MonthsPath(), intact));
    for (const int command : {0, 1}) {
      stats.RunStatisticsCommand(command);
      ASSERT_GT(rt::GridRowCount(stats.Grid()), 2) << "read while intact";
    }
    damage();
    for (const int command : {0, 1}) {
      SCOPED_TRACE(command);
      texts.clear();
      Answer(ui::kAnswerConfirm);
      stats.RunStatisticsCommand(command);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NE(texts[0].find("gzjl.edb"), std::string::npos) << texts[0];
      EXPECT_NE(texts[0].find("统计没有完成"), std::string::npos) << texts[0];
      EXPECT_EQ(rt::GridRowCount(stats.Grid()), 0);
      EXPECT_EQ(stats.Titles().main_title, "");
    }
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
