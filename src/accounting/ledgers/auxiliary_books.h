#pragma once
// The computations of 辅助报表: the three trial balances, and the counterparty balances of one
// general-ledger account over lsk\wl.edb. Both read the books in their order (InBookOrder), so an
// account's first record is its first by year, month and number, however late its voucher was
// written.
#include <optional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "core/read_result.h"

namespace tarvin {

enum class TrialBalanceKind {
  kMonth,       // 当月合计: the lines of year Y and month M
  kYear,        // 本年实际: the lines of year Y, whatever the month
  kYearToDate,  // 本年累计: the lines of year Y with 月 ≤ M, plus bb.edb's records of (Y − 1, 12)
};

struct TrialBalanceRow {
  std::string account;
  double debit = 0;
  double credit = 0;
  double balance = 0;
};

// One half of 平衡表: its accounts in the order of their first line of the period in the books'
// order, then those only last December's openings hold, and the totals row.
struct TrialBalanceSide {
  std::vector<TrialBalanceRow> rows;
  TrialBalanceRow total;
};

struct TrialBalance {
  TrialBalanceSide asset;      // 方向 "真": debit − credit
  TrialBalanceSide liability;  // 方向 "假": credit − debit
};

// The title of the trial balance: year text + "年" + month text + the kind's words.
std::string TrialBalanceTitle(TrialBalanceKind kind, const std::string& year_text,
                              const std::string& month_text);

// Both halves from one grouped pass over pz.edb in the books' order (and bb.edb's openings for
// 本年累计). nullopt when a table cannot be read, named with the engine's reason in `read` when given.
std::optional<TrialBalance> ComputeTrialBalance(const AccountingModule& module, TrialBalanceKind kind,
                                                double year, double month, ReadResult* read = nullptr);

struct CounterpartyRow {
  std::string account;
  std::string detail;
  double balance = 0;
};

// The balance of every detail account of `account` at the end of month M of year Y: its opening
// records in mxbb.edb (Y − 1, 12) plus the year's voucher lines with 月 ≤ M (核算科目 = the
// account, 明细科目 not empty), in the order of first appearance (the lines first). A detail
// whose first record has no valid direction takes `side`, the account's own. nullopt when a
// table cannot be read or the scratch table lsk\wl.edb written, named with the engine's reason in
// `read` when given.
std::optional<std::vector<CounterpartyRow>> ComputeCounterpartyBalances(const AccountingModule& module,
                                                                        const std::string& account,
                                                                        const std::string& side, double year,
                                                                        double month,
                                                                        ReadResult* read = nullptr);

}  // namespace tarvin
