#pragma once
// Saving a payroll month: the month record in gzjl.edb and its voucher in pz.edb, in one change.
//
// Both tables are first copied to the program's lsk folder (pzbf.edb, jlbf.edb) as the shop's
// backups; a failed copy stops the save. Then one change over both files finds the records of
// (帐套, 年, 月), updates the one or appends it, takes the month's next number as if the set's old
// voucher lines of that month were gone, and commits once. The voucher's two lines take its old
// records whatever its number (ReplaceVoucherLines), so pz.edb's other records are not rewritten:
// readers go by the books' order (InBookOrder), in which a renumbered voucher follows the month's
// vouchers numbered before it. Any failure rolls back, so both tables stay as they were; nothing
// restores from the backups.
#include <functional>
#include <string>
#include <string_view>

namespace tarvin {

struct PayrollMonthSave {
  std::string payroll_table;  // gzjl.edb
  std::string voucher_table;  // pz.edb of the accounting unit
  std::string backup_folder;  // <program folder>\lsk
  std::string 帐套, 年, 月;
  std::string 数据, 表头;
  int additions = 0;  // 分割号
  double 应发 = 0, 应扣 = 0;
  double amount = 0;               // the voucher's amount: the month's grand 合计
  std::string 总账科目, 明细科目;  // the set's accounts; empty 总账科目 means 管理费用/工资
  std::string operator_name;
  int today_day = 1;  // 日 of the voucher: the day of saving, at most its month's last
};

enum class PayrollSaveStep {
  kCopyVouchers,
  kCopyMonths,
  kWriteMonth,
  kDeleteVoucher,  // the old lines replaced; both come after that one write
  kWriteVoucher,
  kCommit
};

// kNoVoucherNumber: the month's largest voucher number is the field's last, so the voucher cannot
// be numbered (kVoucherNumbersFull); nothing is written.
enum class PayrollSaveOutcome { kSaved, kFailed, kDuplicateMonth, kNoVoucherNumber };

// Why the set's accounts cannot be posted, checked before anything is written: "帐套的总账科目“X”不在
// 科目表中，请在帐套管理中修改" when zzkm.edb of `unit_folder` has no general account X (renamed or
// deleted in 科目设置 since the set was designed, or the chart unreadable); "帐套的明细科目“Y”…" when
// the account lists detail accounts (slkm.edb, else dlkm.edb, as the voucher window offers them) and
// Y is none of them. A plain account lists none, so any detail goes. Empty when both can be posted,
// and for a set naming no account: the save then posts 管理费用/工资.
std::string PayrollAccountRefusal(std::string_view unit_folder, std::string_view password,
                                  const std::string& general, const std::string& detail);

// The voucher's 摘要.
std::string PayrollVoucherSummary(std::string_view set_name);

// `fail_at` (tests) makes the named step fail as if the engine had refused it. On kFailed,
// `failure` (when given) gets the table and the reason ("无法写入 gz\gzjl.edb（…）").
PayrollSaveOutcome SavePayrollMonthRecord(const PayrollMonthSave& save, std::string_view password,
                                          const std::function<bool(PayrollSaveStep)>& fail_at = {},
                                          std::string* failure = nullptr);

}  // namespace tarvin
