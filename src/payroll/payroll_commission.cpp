#include "payroll/payroll_commission.h"

#include "payroll/payroll_grid.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

rt::TableFilter SalesOf(const std::string& name, const CommissionMonth& period) {
  rt::TableFilter filter;
  filter.Equals("提成人", name).InMonth("日期", period.year, period.month);
  return filter;
}

std::optional<std::string> BandedCommission(const rt::TableFile& lines, const CommissionScheme& scheme,
                                            const CommissionMonth& period, const std::string& name) {
  rt::TableFilter plain = SalesOf(name, period);
  plain.Equals("关联人", "");
  rt::TableFilter shared = SalesOf(name, period);
  shared.NotEquals("关联人", "");
  const std::optional<double> plain_sales = lines.Sum("金额", plain);
  const std::optional<double> shared_sales = lines.Sum("金额", shared);
  if (!plain_sales || !shared_sales) return std::nullopt;
  const double total = *plain_sales + *shared_sales;
  if (total <= 1e-7) return std::string();
  const double rate = SalesTotalBandRate(scheme.bands, total);
  return MoneyText(rt::RoundHalfAway(*plain_sales * rate, 2) +
                   rt::RoundHalfAway(*shared_sales * rate * scheme.reduction, 2));
}

}  // namespace

CommissionMonth CommissionMonthOf(int payroll_year, int payroll_month) {
  if (payroll_month <= 1) return {payroll_year - 1, 12};
  return {payroll_year, payroll_month - 1};
}

bool CommissionSwitchedOn(std::string_view mode) { return mode == "1" || mode == "2"; }

std::optional<std::vector<std::string>> EmployeeCommissions(std::string_view sales_lines_table,
                                                            std::string_view password,
                                                            const CommissionScheme& scheme,
                                                            const CommissionMonth& period,
                                                            const std::vector<std::string>& names) {
  if (!CommissionSwitchedOn(scheme.mode) || !rt::FileExists(sales_lines_table)) return std::nullopt;
  rt::TableFile lines;
  if (!lines.Open(sales_lines_table, password)) return std::nullopt;
  std::vector<std::string> texts;
  for (const std::string& name : names) {
    if (scheme.mode == "1") {
      std::optional<std::string> text = BandedCommission(lines, scheme, period, name);
      if (!text) return std::nullopt;
      texts.push_back(*text);
    } else {
      const std::optional<double> stored = lines.Sum("提成金额", SalesOf(name, period));
      if (!stored) return std::nullopt;
      texts.push_back(MoneyText(*stored));
    }
  }
  return texts;
}

}  // namespace tarvin
