#pragma once
// The commission column of a payroll month: each employee's commission of the month before the
// payroll month, from the sales lines of that month's year (<sales folder>\<letters>spltw.edb), so a
// January payroll pays December's commission from the previous year's table.
//
// Sums run inside the engine, one grouped pass by 提成人 over the month of 日期 with and without a
// 关联人, never as a loop over the lines here; the banded rate is commission's one band lookup.
// A customer return's lines count negated (commission/sales_returns.h): a return takes back the
// sale and the commission it carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commission/sales_total_bands.h"
#include "core/read_result.h"

namespace tarvin {

// The year and month whose sales a payroll month pays commission on.
struct CommissionMonth {
  int year = 0;
  int month = 0;
};
CommissionMonth CommissionMonthOf(int payroll_year, int payroll_month);

struct CommissionScheme {
  std::string mode;  // xzfa of tc.ini: "1" by sales-total bands, "2" the lines' stored commission
  SalesTotalBands bands;
  double reduction = 0;  // 降低 of fcbl: the share of a shared line's banded commission
};

// The commission texts of the named employees, in order: mode "1" the banded commission (empty
// when the employee sold nothing), mode "2" the stored commission ("0" for none). Nullopt when the
// sales table is missing or unreadable, or the mode fills nothing ("3", empty, any other).
std::optional<std::vector<std::string>> EmployeeCommissions(std::string_view sales_lines_table,
                                                            std::string_view password,
                                                            const CommissionScheme& scheme,
                                                            const CommissionMonth& period,
                                                            const std::vector<std::string>& names);

// Sales name their 提成人 by 姓名 alone: a name two employees share (two rows of the month, or two
// roster records, as a roster of an older build may hold) carries a commission none of them earned
// alone, which the fill would pay to each. The first such name of `names`, none when each is one
// employee's; a roster that cannot be read is said in `read`.
struct SharedCommissionName {
  std::optional<std::string> name;
  ReadResult read = ReadResult::Loaded();
};
SharedCommissionName FindSharedCommissionName(std::string_view roster_table, std::string_view password,
                                              const std::vector<std::string>& names);
// "职工“张三”与其他职工重名，…，提成不能计算" with the way forward on its own line.
inline constexpr std::string_view kSharedCommissionNameWayForward = "请先在花名册编辑中修改重名职工的姓名";
std::string SharedCommissionNameRefusal(std::string_view name);

// Whether the scheme fills a column at all: "1" and "2" do, "3" and empty say commission is off.
bool CommissionSwitchedOn(std::string_view mode);

}  // namespace tarvin
