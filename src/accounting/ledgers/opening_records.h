#pragma once
// The opening figures of 上年初始化 without its window: where an account's figures of a period are
// stored (bb.edb / mxbb.edb rows of the prior-year kind, opening lines of pz.edb for this year to
// date), the rules that find an account's record, and the reads the window's pages list.
//
// Every selection is a bound engine term: 年, 月 and 号 compare within 1e-7, texts exactly. A store
// finds the first matching record and updates it, or appends one, inside one write group, so each
// key keeps one record; a failure leaves the table as it was and gives false.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/voucher_line.h"
#include "core/read_result.h"
#include "runtime/table/table.h"

namespace tarvin {

class KeyHolderRegistry;

// The kind of opening figures a page works on.
enum class OpeningPeriodKind {
  kNone = 0,       // no radio button chosen
  kPriorYear = 1,  // 上年结转数: bb.edb / mxbb.edb rows of (Y − 1, 12)
  kThisYear = 2,   // 本年元月-上月累计(不含上年): opening lines of pz.edb
};

// One account's figures of one period. `detail` is empty on the general-ledger page.
struct OpeningFigures {
  double year = 0;
  double month = 0;
  std::string account;  // 总账科目
  std::string detail;   // 明细科目
  double debit = 0;
  double credit = 0;
  double balance = 0;
  std::string direction;  // "真" or "假"
};

// The four record forms.
enum class OpeningForm {
  kGlBalance,      // MonthlyBalanceRecord of bb.edb
  kDetailBalance,  // DetailBalanceRecord of mxbb.edb
  kGlLine,         // general-ledger OpeningVoucherLine of pz.edb (明细科目 not given)
  kDetailLine,     // detail OpeningVoucherLine of pz.edb
};

// The match rules. MatchGlOpeningLine leaves 明细科目 alone, so it also finds a detail line of the
// same account when that comes first.
rt::TableFilter MatchGlCarryForward(double year, double month, const std::string& account);
rt::TableFilter MatchGlOpeningLine(double year, double month, const std::string& account);
rt::TableFilter MatchDetailCarryForward(double year, double month, const std::string& account,
                                        const std::string& detail);
rt::TableFilter MatchDetailOpeningLine(double year, double month, const std::string& account,
                                       const std::string& detail);
rt::TableFilter MatchDetailCarryForwardList(double year, double month, const std::string& account);
rt::TableFilter MatchDetailOpeningList(double year, double month, const std::string& account);
// The general-ledger opening lines of a period: 号 0, the summary and an empty 明细科目.
rt::TableFilter GlOpeningLinesOfPeriod(double year, double month);

// An OpeningVoucherLine's 25 values: 号 0, 行次 and 日 0, 颜色 "假", the summary, the account in
// 总账科目 and 核算科目, 明细科目, the amounts, 方向 and 余额 (0 when `with_balance` is false, as
// in the zero lines); the other fields empty, 0 or false. The line's 方向 is its account's side in
// `chart` (StoredVoucherLine), the figures' for an account the chart lacks.
std::vector<rt::Value> OpeningVoucherLineValues(const ChartSides& chart, const OpeningFigures& figures,
                                                bool with_balance = true);

// The steps a store goes through, for tests that fail one: the probe answers false to fail it.
enum class OpeningStoreStep { kOpen, kWrite, kCommit };
using OpeningStoreProbe = std::function<bool(OpeningStoreStep)>;

// Stores one account's figures in `path` in the given form: the first record of the form's match
// rule gets the form's fields, or a record is appended. False, with the table as it was, when the
// table does not open or a write or the commit fails.
bool StoreOpeningFigures(const AccountingModule& module, const std::string& path, OpeningForm form,
                         const OpeningFigures& figures, const OpeningStoreProbe& probe = {});

// The detail page's store of this year's figures (kDetailLine in pz.edb). An account's opening
// of this year is the sum of its details once it has any (page 0 no longer lists it), so the
// general-ledger opening line of the account and period, typed while it had none, goes in the same
// write group: the books would count it beside its details.
bool StoreDetailOpeningLine(const AccountingModule& module, const OpeningFigures& figures,
                            const OpeningStoreProbe& probe = {});

// Appends, without searching, one zero record per detail account of `account` (a
// DetailBalanceRecord for the prior-year kind, an OpeningVoucherLine without 余额 for this year),
// all in one write group. False, adding none, on any failure.
bool AddZeroDetailRecords(const AccountingModule& module, const std::string& path, OpeningPeriodKind kind,
                          double year, double month, const std::string& account,
                          const std::vector<std::string>& details, const std::string& direction,
                          const OpeningStoreProbe& probe = {});

// A general-ledger account and its side, as page 0's grid lists it.
struct OpeningAccount {
  std::string account;
  std::string direction;
};

// The accounts of page 0's grid, in zzkm.edb's order, empty names left out: every general-ledger
// account for the prior-year kind; for this year only those without detail accounts in slkm.edb
// or dlkm.edb, whose opening lines carry the account and so feed its totals. nullopt when a table
// it reads cannot be read, a missing slkm.edb or dlkm.edb included (every unit has both from its
// start, so one missing was lost, and its accounts' details are unknown), with the file and the
// reason in `unread` when given.
std::optional<std::vector<OpeningAccount>> OpeningGridAccounts(const AccountingModule& module,
                                                               OpeningPeriodKind kind,
                                                               ReadResult* unread = nullptr);

// The figures of one account's record.
struct OpeningAmounts {
  std::string account;
  std::string detail;
  double debit = 0;
  double credit = 0;
  double balance = 0;
};

// Page 0's stored figures of a period: per account, the first record in table order (bb.edb rows
// of the period, or the period's general-ledger opening lines of pz.edb). nullopt when the table
// cannot be read.
std::optional<std::vector<OpeningAmounts>> ReadGlOpenings(const AccountingModule& module,
                                                          OpeningPeriodKind kind, double year, double month);

// 重新设置: deletes every bb.edb row of the period (the prior-year kind), or the period's
// general-ledger opening lines of pz.edb, and purges, in one write group. False, deleting nothing,
// on failure.
bool ResetGlOpenings(const AccountingModule& module, OpeningPeriodKind kind, double year, double month);

// The general-ledger accounts that keep detail accounts: each 总账科目 of slkm.edb, then of dlkm.edb,
// once, with its first record's 方向. nullopt when either table cannot be read, with the file and the
// reason in `unread` when given (as for the two reads below).
std::optional<std::vector<OpeningAccount>> AccountsWithDetails(const AccountingModule& module,
                                                               ReadResult* unread = nullptr);

// The stored detail figures of one account and period, in table order (mxbb.edb rows, or the
// detail opening lines of pz.edb). nullopt when the table cannot be read.
std::optional<std::vector<OpeningAmounts>> ReadDetailOpenings(const AccountingModule& module,
                                                              OpeningPeriodKind kind, double year,
                                                              double month, const std::string& account,
                                                              ReadResult* unread = nullptr);

// The detail accounts of `account` in slkm.edb, or in dlkm.edb when slkm.edb has none, in table
// order. nullopt when a table it reads cannot be read.
std::optional<std::vector<std::string>> ChartDetailAccounts(const AccountingModule& module,
                                                            const std::string& account,
                                                            ReadResult* unread = nullptr);

// Declares the way forward of an opening figure that keeps a detail (kOpeningBalanceWayForward):
// its period's figures stored again as 0; for a first-level account's refused delete, every
// opening figure of the account stored again as 0.
void RegisterOpeningWaysForward(KeyHolderRegistry& registry);

}  // namespace tarvin
