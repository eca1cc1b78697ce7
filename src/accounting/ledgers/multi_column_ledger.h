#pragma once
// The multi-column ledger's data: the account's allocation rows and its detail voucher lines of a
// period merged in lsk scratch tables, the opening line's sums, and the rows of 21 texts the
// report receives.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/ledger_books.h"

namespace tarvin {

// The report shows twelve detail columns; a structure with more shows its first twelve.
inline constexpr int kMultiColumnDetails = 12;

// 月, 日, 字, 号, 摘要, 借方金额, 贷方金额, 借贷, 余额 (the row's 方向, which the report replaces by
// the running balance), then 明1 … 明12.
using MultiColumnLedgerRow = std::array<std::string, 21>;

struct MultiColumnLedger {
  std::vector<std::string> columns;           // the structure's detail names (at most twelve)
  std::vector<std::string> unlisted_columns;  // those past the twelfth, which the ledger cannot list
  std::vector<std::string> opening_columns;   // the opening sums per column, as text
  OpeningSums opening;
  std::vector<MultiColumnLedgerRow> rows;
  // Why a failed build failed: the file and the engine's reason ("无法读取 …（…）").
  std::string unread;
};

enum class MultiColumnOutcome { kBuilt, kNoAllocationTable, kNoLines, kFailed };

// Builds the ledger of `account` (its side "真" or another) for the period: <account>bc.edb holds
// the allocation rows of 年 = Y, M1 ≤ 月 ≤ M2 and then the period's detail voucher lines (核算科目 =
// the account, 明细科目 not empty), <account>sc.edb the same of the months before M1; each voucher
// line's signed amount goes into the column named by its 明细科目 (none when it names no column or
// carries both amounts). Both are read in the books' order (InBookOrder), and the rows are bc
// sorted by 月 and 号 as every book is, stable: a voucher's allocation rows before its detail lines.
// kFailed, with the file in `unread`, when a table cannot be read or written, the account's
// allocation table missing too: its structure is there, so the table was made with it.
MultiColumnOutcome BuildMultiColumnLedger(const AccountingModule& module, const std::string& account,
                                          const std::string& side, const LedgerPeriod& period,
                                          MultiColumnLedger& ledger);

// The signed amount a voucher line puts into its detail column; nullopt when it carries both.
std::optional<double> MultiColumnShare(const std::string& side, double debit, double credit);

}  // namespace tarvin
