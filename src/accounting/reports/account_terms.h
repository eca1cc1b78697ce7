#pragma once
// The figures behind a statement's "2|" cells: every movement and carried-forward amount of one
// report year and month, read once per evaluation, and the account terms computed from them.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "accounting/chart/accounting_entry.h"

namespace tarvin {

// Where the month and year-to-date movements come from: 数据来源 item 0 "总分类账" (zzk.edb) or
// item 1 "凭证" (the voucher table).
enum class ReportSource { kSummaryJournal = 0, kVouchers = 1 };

struct ReportPeriod {
  double year = 0;   // Y
  double month = 0;  // M
};

// What a statement cell shows for a term whose detail the chart no longer has: the account and
// the detail after it, "找不到明细科目“银行存款\工商银行”".
inline constexpr std::string_view kMissingDetailText = "找不到明细科目";
// The same for a term whose first-level account the unit's chart (zzkm.edb) no longer has:
// "找不到总账科目“门店押金”".
inline constexpr std::string_view kMissingAccountText = "找不到总账科目";

class AccountFigures {
 public:
  // Reads the source table of year Y (one grouped query for general-ledger terms and, from the
  // voucher table, one for detail terms), and the December rows of Y - 1 of bb.edb and mxbb.edb.
  // nullopt when one of them is missing or cannot be read, its path then in `unread` (the engine's
  // error says why): books read in part would show figures that are not the books'.
  static std::optional<AccountFigures> Load(const AccountingModule& module, ReportSource source,
                                            ReportPeriod period, std::string* unread = nullptr);

  // The value of a "2|" body (the text behind the prefix): the running total of its terms as plain
  // decimal text, or the empty text when the terms have not exactly six cells or the total is
  // not a finite number (a division by zero). A term naming a detail the unit's chart (slkm.edb,
  // dlkm.edb) no longer has, such as one renamed or deleted in 科目设置 since the design was made,
  // gives the text that says so (kMissingDetailText), and one naming a first-level account the chart
  // (zzkm.edb) no longer has kMissingAccountText: the designs are shared by every unit, so a unit's
  // rename cannot rewrite them, and a blank or 0 would read as a figure of the books.
  std::string ComputeAccountTerm(std::string_view body) const;

 private:
  struct Movement {
    double month_debit = 0, month_credit = 0;  // 年 = Y, 月 = M
    double year_debit = 0, year_credit = 0;    // 年 = Y, 月 at most M
  };
  struct CarriedForward {
    double first_debit = 0, first_credit = 0;  // the first December row of Y - 1
    double debit = 0, credit = 0;              // all of them
  };
  using Key = std::pair<std::string, std::string>;  // 总账科目, 明细科目 (empty for the account)

  double TermValue(const Key& key, std::string_view period_word, std::string_view amount_word,
                   bool debit_side) const;

  std::map<Key, Movement> movements_;
  std::map<Key, CarriedForward> carried_;
  // The chart's details; none read (no slkm.edb in the unit) checks no term.
  std::optional<std::set<Key>> details_;
  // The chart's first-level accounts; none read (no zzkm.edb in the unit) checks no term.
  std::optional<std::set<std::string>> accounts_;
};

}  // namespace tarvin
