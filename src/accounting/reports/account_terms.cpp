/*
 * Works out the account terms of report formulas from figures gathered beforehand. Load fills the
 * maps with the period's movements, last December's carried rows and the chart's names;
 * ComputeAccountTerm then splits a formula, checks its names and folds the values that TermValue
 * looks up. Both kinds of account share the maps under the key (account, detail), with an empty
 * detail for a general account. After Load no table is read, so the results reflect the books as
 * they stood then.
 */
#include "accounting/reports/account_terms.h"

#include <array>
#include <cmath>
#include <vector>

#include "accounting/chart/voucher_line.h"
#include "accounting/reports/report_formula.h"
#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"

namespace tarvin {
namespace {

using rt::GroupSumSpec;
using rt::TableFilter;

std::string KeyText(const std::vector<rt::Value>& keys, std::size_t index) {
  return index < keys.size() ? keys[index].ToText() : std::string();
}

// Month and year-to-date sums of year Y per key, read in one grouped query.
bool ReadMovements(const rt::TableFile& table, const std::vector<std::string>& keys,
                   const TableFilter& narrow, ReportPeriod period, bool detail,
                   std::map<std::pair<std::string, std::string>, std::array<double, 4>>& out) {
  GroupSumSpec spec;
  spec.keys = keys;
  TableFilter month;
  month.NumberEquals("月", period.month);
  TableFilter to_date;
  to_date.NumberAtMost("月", period.month);
  // The order is fixed, as Load unpacks the four sums by position: month debit, month credit, year
  // debit, year credit. For month 3 the first pair covers March alone and the second January to
  // March.
  spec.sums = {{"借方金额", month}, {"贷方金额", month}, {"借方金额", to_date}, {"贷方金额", to_date}};
  spec.read_as = Cents;
  TableFilter selection = narrow;
  selection.NumberEquals("年", period.year);
  const auto rows = table.GroupSums(spec, InBookOrder(selection));
  if (!rows) return false;
  for (const rt::GroupSumRow& row : *rows) {
    std::array<double, 4>& sums = out[{KeyText(row.keys, 0), detail ? KeyText(row.keys, 1) : std::string()}];
    // A new entry starts at zeros, and rows whose keys read as the same text add up in it.
    // Rounding after each addition keeps binary fractions from piling up.
    for (int i = 0; i < 4; ++i) sums[i] = Cents(sums[i] + row.sums[i]);
  }
  return true;
}

}  // namespace

// Stops at the first table that cannot be read, puts its path in `unread` when given, and drops
// whatever was gathered. A chart table that does not exist is no failure.
std::optional<AccountFigures> AccountFigures::Load(const AccountingModule& module, ReportSource source,
                                                   ReportPeriod period, std::string* unread) {
  const auto failed = [unread](const std::string& path) -> std::optional<AccountFigures> {
    if (unread != nullptr) *unread = path;
    return std::nullopt;
  };
  AccountFigures figures;
  std::map<Key, std::array<double, 4>> sums;
  rt::TableFile table;
  const std::string source_path =
      source == ReportSource::kSummaryJournal ? module.UnitTable("zzk.edb") : module.VoucherTablePath();
  if (!module.OpenAccountingTable(source_path, table)) return failed(source_path);
  if (!ReadMovements(table, {"总账科目"}, {}, period, false, sums)) return failed(source_path);
  // Detail lines of the voucher window keep their account in 核算科目 with an empty 总账科目,
  // so detail terms match 核算科目 as the ledgers do. The journal carries no detail account.
  if (source == ReportSource::kVouchers) {
    // Lines without a detail must stay out: their key would equal the general account's, and their
    // sums would be added on top of those from the first pass.
    TableFilter details;
    details.NotEquals("明细科目", "");
    if (!ReadMovements(table, {"核算科目", "明细科目"}, details, period, true, sums))
      return failed(source_path);
  }
  for (const auto& [key, values] : sums) {
    figures.movements_[key] = {values[0], values[1], values[2], values[3]};
  }

  TableFilter prior_year_end;
  // The carried rows depend on the year alone: any month of 2024 takes those of December 2023.
  prior_year_end.NumberEquals("年", period.year - 1).NumberEquals("月", 12);
  for (const bool detail : {false, true}) {
    const std::string path = module.UnitTable(detail ? "mxbb.edb" : "bb.edb");
    if (!module.OpenAccountingTable(path, table)) return failed(path);
    GroupSumSpec spec;
    spec.keys =
        detail ? std::vector<std::string>{"总账科目", "明细科目"} : std::vector<std::string>{"总账科目"};
    spec.sums = {{"借方金额", {}}, {"贷方金额", {}}};
    // Keeps the first row's amounts beside the sums. Two December rows with debits 100 and 40 give
    // first_debit 100 and debit 140, and TermValue picks between them by the period word.
    spec.first_fields = {"借方金额", "贷方金额"};
    spec.read_as = Cents;
    const auto rows = table.GroupSums(spec, prior_year_end);
    if (!rows) return failed(path);
    for (const rt::GroupSumRow& row : *rows) {
      figures.carried_[{KeyText(row.keys, 0), detail ? KeyText(row.keys, 1) : std::string()}] = {
          Cents(row.first[0].ToNumber()), Cents(row.first[1].ToNumber()), Cents(row.sums[0]),
          Cents(row.sums[1])};
    }
  }
  // The chart's accounts and details, so a term whose account or detail was renamed or deleted
  // says so.
  if (const std::string path = module.UnitTable("zzkm.edb"); rt::FileExists(path)) {
    if (!module.OpenAccountingTable(path, table)) return failed(path);
    const std::optional<std::vector<rt::FieldRow>> rows = table.ReadFields({"总账科目"});
    if (!rows) return failed(path);
    // Made even when the table has no rows: an empty set reports every named account as missing,
    // while no set at all turns the check off.
    figures.accounts_.emplace();
    for (const rt::FieldRow& row : *rows) figures.accounts_->insert(row.values[0].ToText());
  }
  for (const char* name : {"slkm.edb", "dlkm.edb"}) {
    const std::string path = module.UnitTable(name);
    if (!rt::FileExists(path)) continue;
    if (!module.OpenAccountingTable(path, table)) return failed(path);
    const std::optional<std::vector<rt::FieldRow>> rows = table.ReadFields({"总账科目", "明细科目"});
    if (!rows) return failed(path);
    // Both tables feed one set, made by whichever exists first; with neither, details go
    // unchecked.
    if (!figures.details_) figures.details_.emplace();
    for (const rt::FieldRow& row : *rows)
      figures.details_->insert({row.values[0].ToText(), row.values[1].ToText()});
  }
  return figures;
}

// A key without movements or carried rows counts as zeros, so an idle account is worth 0. An
// unknown period or amount word gives 0 as well.
double AccountFigures::TermValue(const Key& key, std::string_view period_word, std::string_view amount_word,
                                 bool debit_side) const {
  const bool debit = amount_word == "借方";
  const bool credit = amount_word == "贷方";
  const bool balance = amount_word == "余额";
  if (!debit && !credit && !balance) return 0;
  // `debit_side` matters for 余额 only: debit 500 and credit 200 give 300 on the debit side and -300
  // on the credit side.
  const auto side = [&](double d, double c) {
    return debit ? d : credit ? c : Cents(debit_side ? d - c : c - d);
  };

  const auto movement = movements_.find(key);
  const Movement moved = movement == movements_.end() ? Movement{} : movement->second;
  const auto carried = carried_.find(key);
  const CarriedForward prior = carried == carried_.end() ? CarriedForward{} : carried->second;
  if (period_word == "本月合计") return side(moved.month_debit, moved.month_credit);
  // Only the first December row counts towards the year to date; 上年结转 adds them all.
  if (period_word == "本年累计") {
    return Cents(side(moved.year_debit, moved.year_credit) + side(prior.first_debit, prior.first_credit));
  }
  if (period_word == "上年结转") return side(prior.debit, prior.credit);
  return 0;
}

// Each term is account, detail, sign, period word, amount word and side, where "1" means debit.
// Its sign joins it to the total so far, strictly from left to right: +100, +50, ×2 gives 300, not
// 200. The total starts at 0, so a first term that multiplies or divides leaves no value of its
// own. A missing name ends the work, and the text naming it is returned in place of a figure.
std::string AccountFigures::ComputeAccountTerm(std::string_view body) const {
  const FormulaRows terms = SplitFormulaBody(body);
  if (terms.front().size() != 6) return {};
  double total = 0;
  for (const std::vector<std::string>& term : terms) {
    if (accounts_ && !term[0].empty() && accounts_->count(term[0]) == 0)
      return std::string(kMissingAccountText) + "“" + term[0] + "”";
    // The detail is looked up together with its account, so the same detail name under another
    // account does not count.
    if (details_ && !term[1].empty() && details_->count({term[0], term[1]}) == 0)
      return std::string(kMissingDetailText) + "“" + term[0] + "\\" + term[1] + "”";
    const double value = TermValue({term[0], term[1]}, term[3], term[4], term[5] == "1");
    const std::string& sign = term[2];
    if (sign == "+") {
      total += value;
    } else if (sign == "-") {
      total -= value;
    } else if (sign == kTimesSign) {
      total *= value;
    } else if (sign == "/") {
      total /= value;
    }
  }
  // Dividing by a term worth 0 makes the total infinite or NaN, and later terms cannot bring it
  // back to a finite number; the result is then empty text.
  return std::isfinite(total) ? MoneyText(total) : std::string();
}

}  // namespace tarvin
