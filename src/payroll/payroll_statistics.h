#pragma once
// The sums of 工资统计 over saved months (gzjl.edb): per set (总体累计), per month of one set
// (单帐套累计) and per month of one employee in one set (单人累计), and the result grid of each.
//
// The period runs from the start month to the end month as whole months: a record passes when
// 年 × 12 + 月 lies between those of the two dates (days play no part), so a period over a year
// end keeps every month in it. The per-month rows stay one row per 月 text, in text order
// ("1", "10", "11", "12", "2", …), months of different years with the same 月 summed into one.
// Gzjl holds a few hundred records, so the period test is a condition on them, read in memory.
// Money is double throughout.
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "runtime/grid/grid_types.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// Whole months from the start date's month to the end date's.
struct PayrollPeriod {
  int first = 0;  // year × 12 + month
  int last = 0;
  static PayrollPeriod Of(rt::DateTime start, rt::DateTime end);
};

// Whether a record's 年 and 月 (texts read as numbers) lie in the period.
bool PeriodFilter(const PayrollPeriod& period, std::string_view year, std::string_view month);

// 总体累计: one row per set that saved a month in the period, in GBK order of the names.
struct SetTotal {
  std::string set;
  double additions = 0;   // Σ 应发
  double deductions = 0;  // Σ 应扣
};
// Failed, with no totals, when gzjl.edb cannot be read.
ReadResult OverallPayrollTotals(std::string_view months_path, std::string_view password,
                                const PayrollPeriod& period, std::vector<SetTotal>& totals);

// One row of a per-month statistic: the 月 text and a value per item plus 合计.
struct MonthTotal {
  std::string month;
  std::vector<double> values;
};

// The set's item list (加方 then 减方) and its addition count, from gzzt.edb; none when the set is
// not found. Failed when gzzt.edb cannot be read.
ReadResult ReadSetItems(std::string_view sets_path, std::string_view password, std::string_view set_name,
                        std::vector<std::string>& items, int& additions);

// 单帐套累计 (no employee) or 单人累计: the months of the set in the period, each the saved 累计 row
// or the employee's row (the first row of that name; zeros when the month lacks the employee),
// merged per 月. Each row holds a value per item of `items` (the set's items now) and 合计 last; a
// month's cells are placed by the month's own items, matched by name, since a month keeps the
// layout it was saved with: an item the month lacks is 0, one the set no longer has is left out,
// and 合计 is the month's own. Failed, with no rows, when gzjl.edb cannot be read.
ReadResult PayrollMonthTotals(std::string_view months_path, std::string_view password,
                              const PayrollPeriod& period, std::string_view set_name,
                              const std::string* employee, const std::vector<std::string>& items,
                              std::vector<MonthTotal>& rows);

// The result grids; both end in the bold 累计 row whose cells are the live column sums.
void FillOverallGrid(rt::GridHandle grid, const std::vector<SetTotal>& totals);
void FillMonthGrid(rt::GridHandle grid, const std::vector<std::string>& items, int additions,
                   const std::vector<MonthTotal>& rows);
// Removes the column sums of the last result.
void ClearStatColumnSums(rt::GridHandle grid);

}  // namespace tarvin
