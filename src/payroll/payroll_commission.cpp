/*
 * Turns a month of sales lines into one commission text per employee name. CommissionMonthOf picks
 * the sales month, SalesOfMonth has the table engine add up that month per person, and
 * EmployeeCommissions then looks each name up in the sums, either applying the band rate or taking
 * the stored figure. FindSharedCommissionName is a separate check on the same names, because the
 * sums are keyed by name alone and cannot tell two people apart.
 */
#include "payroll/payroll_commission.h"

#include <map>

#include "commission/sales_returns.h"
#include "core/key_holders.h"
#include "core/money.h"
#include "payroll/payroll_grid.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/field_declaration.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// Per commission person of the month: sales without and with a 关联人, and the stored commission.
struct PersonSales {
  double plain = 0;
  double shared = 0;
  double stored = 0;
};

// One grouped pass of the engine over the month's lines, whatever the number of employees.
std::optional<std::map<std::string, PersonSales>> SalesOfMonth(const rt::TableFile& lines,
                                                               const CommissionMonth& period) {
  rt::GroupSumSpec spec;
  spec.keys = {"提成人"};
  rt::TableFilter plain, shared;
  plain.Equals("关联人", "");
  shared.NotEquals("关联人", "");
  // SalesOfMonth reads these sums back by position, so their order must stay that of PersonSales:
  // plain, shared, stored.
  spec.sums = {{"金额", plain}, {"金额", shared}, {"提成金额", {}}};
  rt::TableFilter month;
  month.InMonth("日期", period.year, period.month);
  // A customer return takes back its sale and its commission: its figures count negated.
  const auto groupings = lines.GroupSums({spec}, {{CustomerReturnRecords(), true}, {}}, month);
  if (!groupings) return std::nullopt;
  std::map<std::string, PersonSales> sales;
  for (const rt::GroupSumRow& row : groupings->front())
    sales[row.keys[0].ToText()] = {row.sums[0], row.sums[1], row.sums[2]};
  return sales;
}

std::string BandedCommission(const PersonSales& sales, const CommissionScheme& scheme) {
  const double total = sales.plain + sales.shared;
  // Returns count negated, so the total can be zero or below; such a person gets an empty text,
  // not a negative commission.
  if (total <= 1e-7) return std::string();
  const double rate = SalesTotalBandRate(scheme.bands, total);
  // The rate is chosen by the whole total, then each part is rounded to cents before adding. With
  // plain 1000, shared 500, a rate of 0.02 and a reduction of 0.5, this is 20 + 5 = 25.
  return MoneyText(Cents(sales.plain * rate) + Cents(sales.shared * rate * scheme.reduction));
}

}  // namespace

CommissionMonth CommissionMonthOf(int payroll_year, int payroll_month) {
  // Payroll month 1 of 2024 gives month 12 of 2023; month 3 gives month 2 of the same year.
  if (payroll_month <= 1) return {payroll_year - 1, 12};
  return {payroll_year, payroll_month - 1};
}

SharedCommissionName FindSharedCommissionName(std::string_view roster_table, std::string_view password,
                                              const std::vector<std::string>& names) {
  std::map<std::string, int> held;
  // End blanks are cut here and in the roster loop, so both sides compare alike; rows without a
  // name are not counted.
  for (const std::string& name : names)
    if (const std::string key = rt::WithoutEndBlanks(name); !key.empty()) ++held[key];
  for (const auto& [name, rows] : held)
    if (rows > 1) return {name};
  std::map<std::string, int> roster_held;
  rt::TableFile roster;
  if (!roster.Open(roster_table, password)) return {std::nullopt, TableUnread(roster_table)};
  for (bool more = roster.First(); more; more = roster.Next()) {
    const std::string name = rt::WithoutEndBlanks(roster.ReadText("姓名"));
    if (held.count(name) != 0) ++roster_held[name];
  }
  // The loop also stops when a read fails. Without this test a half-read roster would pass as one
  // without shared names.
  if (!roster.AtEnd()) return {std::nullopt, TableUnread(roster_table)};
  for (const auto& [name, records] : roster_held)
    if (records > 1) return {name};
  return {};
}

std::string SharedCommissionNameRefusal(std::string_view name) {
  return WithWayForward(
      "职工“" + std::string(name) + "”与其他职工重名，销售按姓名记提成人，分不清各人的提成，提成不能计算",
      kSharedCommissionNameWayForward);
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
  const std::optional<std::map<std::string, PersonSales>> sales = SalesOfMonth(lines, period);
  if (!sales) return std::nullopt;
  std::vector<std::string> texts;
  for (const std::string& name : names) {
    // Texts must stay one per name in the caller's order, so a name without sales still yields an
    // entry, worked out from zero sums.
    const auto found = sales->find(name);
    const PersonSales none;
    const PersonSales& person = found == sales->end() ? none : found->second;
    texts.push_back(scheme.mode == "1" ? BandedCommission(person, scheme) : MoneyText(person.stored));
  }
  return texts;
}

}  // namespace tarvin
