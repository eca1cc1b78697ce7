#pragma once
// What the voucher window writes: the scratch copies it reads pz.edb through, and the save, modify
// and delete of one voucher. Plain routines over the tables; the window shows their messages.
//
// A save or modify is one change over pz.edb and the <account>fzpz.edb of every multi-column
// account of the old and the new voucher, so a failure at any write leaves every table as it was.
// The key is checked inside that change, before its writes. The backups the books take before a
// write (lsk\bcpzbf.edb, lsk\<account>fzpz.edb) are still written. After the commit the year and
// month copies follow; when they cannot, they are rebuilt from pz.edb.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/voucher_line.h"

namespace tarvin {

class KeyHolderRegistry;

// The year copy (unit folder), the month copy (unit folder) and the shown voucher (lsk).
inline constexpr std::string_view kYearCopy = "dnpzxsk.edb";
inline constexpr std::string_view kMonthCopy = "dypzxsk.edb";
inline constexpr std::string_view kShownVoucher = "tcpz.edb";

// The tables of the voucher window, from the module's context.
struct VoucherPaths {
  explicit VoucherPaths(const AccountingModule& module);
  // The books of another unit folder than the module's (hsk\<code>), for a routine that works on
  // every unit's vouchers.
  VoucherPaths(const AccountingModule& module, std::string_view unit_folder);
  std::string unit;        // the accounting folder
  std::string vouchers;    // unit\pz.edb
  std::string year_copy;   // unit\dnpzxsk.edb
  std::string month_copy;  // unit\dypzxsk.edb
  std::string shown;       // lsk\tcpz.edb
  std::string backup;      // lsk\bcpzbf.edb
  std::string lsk;         // program folder\lsk
  std::string ftk;         // program folder\ftk: allocation rows of the voucher being entered
  // The year and month the copies were last built for; 0 before.
  int copies_year = 0;
  int copies_month = 0;
  // ftk\<account>lspz.edb; empty for a name that cannot be a file name.
  std::string WorkingAllocation(const std::string& account) const;
};

// The copies, each from the one above it by the engine's numeric terms: the year's lines of
// pz.edb; the month's lines of the year copy by 号; one voucher's lines of the month copy by 行次.
// The first two note the period they built in `paths`. A year copy that cannot be made (pz.edb
// unread; the engine's error says why) is removed, and notes no year.
bool BuildYearCopy(const AccountingModule& module, VoucherPaths& paths, int year);
bool BuildMonthCopy(const AccountingModule& module, VoucherPaths& paths, int month);
bool BuildShownVoucher(const AccountingModule& module, const VoucherPaths& paths, int number);
// The numbers of the month copy, each once, ascending (the copy is sorted by 号 when built and
// vouchers saved since are appended to it); nullopt when it cannot be read.
std::optional<std::vector<int>> MonthVoucherNumbers(const AccountingModule& module,
                                                    const VoucherPaths& paths);

// The voucher being written: its key and the window's rows in grid order. A row whose 方向 is
// empty had no account picked; it is no line, and it must carry no amount.
struct VoucherDraft {
  VoucherKey key;
  std::vector<VoucherLineRecord> rows;
};

// One write step, for tests that fail each in turn: false fails the step as a failed write would.
using VoucherProbe = std::function<bool(int step)>;

struct VoucherWriteResult {
  bool ok = false;
  // The message the window shows (empty: none) and its icon type (0 or 16).
  std::string message;
  int icon = 0;
};

// The amount a multi-column line splits over its columns: positive when the line moves the account
// in its own direction (debit of a "真" account, credit of a "假" one), negative otherwise.
double SignedAllocationAmount(double debit, double credit, std::string_view direction);

// The checks that need no table: "第n行有金额但没有选择科目" for the n-th row with an amount and no
// account; "第n行明细科目没有对应的总账科目，请修改" for a detail line (no 总账科目) whose nearest
// line above that names an account is no header ("真") of its 核算科目, or that has none above;
// "凭证中多栏科目太多，不能保存" when the multi-column accounts of the new voucher and of
// `old_accounts` need more files than one change holds; "审核不能超过20个字节，请修改" for a
// signature or 制单 longer than its field, the same after "第n行" for another text of a line.
// Empty when the draft passes.
std::string CheckVoucherDraft(const VoucherDraft& draft, const std::vector<std::string>& old_accounts);

// The window's save of the lines it took from the chart: a detail line books its detail by the
// name picked, and 科目设置 may have renamed or deleted it since; stored under a name no detail has
// any longer, it would book money to nothing the ledgers list. The first such line's refusal
// ("第n行明细科目“<account>\<detail>”已不存在，不能保存" and the way forward), the chart's unread
// table, or empty when every detail line's detail is in the chart (三栏 or 多栏).
std::string GoneDetailRefusal(const AccountingModule& module, const VoucherDraft& draft);

// Saves the draft as a new voucher (`old_key` empty) or in place of the stored voucher `old_key`.
// Every line is stamped with the draft's key; the rows of each multi-column line come from its
// working table (found by 行次) and replace that account's rows of the old and the new key, taking
// the old rows' records where they lie. A
// modified voucher, under its own key, another number or another month, takes its old lines'
// records in pz.edb and the copies (ReplaceVoucherLines: further lines appended, a surplus
// purged); a new voucher is appended. Readers go by the books' order (InBookOrder), so no record is
// moved for them. On success the copies follow and ftk is emptied; "保存成功" or "修改成功".
VoucherWriteResult WriteVoucher(const AccountingModule& module, VoucherPaths& paths,
                                const VoucherDraft& draft, const std::optional<VoucherKey>& old_key,
                                const VoucherProbe& probe = {});

// Deletes the voucher's lines and its allocation rows in one change; "删除成功！" or, leaving
// every table as it was, "删除失败！". A key with no line gives no message and ok false.
VoucherWriteResult DeleteStoredVoucher(const AccountingModule& module, VoucherPaths& paths,
                                       const VoucherKey& key, const VoucherProbe& probe = {});

// Reads the current record of a table with pz.edb's fields.
VoucherLineRecord ReadVoucherLine(const rt::TableFile& table);

// Declares the ways forward of a detail that voucher lines keep: a voucher of today that settles
// its balance against 现金 (kSettleBalanceWayForward), the delete of the vouchers that use it
// (kVoucherLinesWayForward); for a first-level account's refused delete, the delete of the
// vouchers that book it; for an operator's, the delete of the vouchers he made by hand
// (kOwnVouchersWayForward).
void RegisterVoucherWaysForward(KeyHolderRegistry& registry);

}  // namespace tarvin
