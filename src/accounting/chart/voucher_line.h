#pragma once
// One voucher line of pz.edb, the one writer every path that stores lines goes through (document
// posting, finance documents, stored-value cards, payroll, the voucher window and its ways, the
// opening lines), the voucher table's one numbering rule, and the one order every reader of the
// books meets vouchers in (InBookOrder). Each writer fills the values it is responsible for; the
// writer gives every line its account's side (方向) from the chart, which is what places an account
// on one half of the trial balance.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

// The 25 fields of pz.edb in stored order (VoucherLineFields()).
struct VoucherLineRecord {
  int 年 = 0;
  int 月 = 0;
  int 日 = 0;
  int 号 = 0;
  int 行次 = 0;
  std::string 颜色 = "假";  // automatic writers store plain lines only
  std::string 摘要;
  std::string 总账科目;
  std::string 核算科目;  // the account again on a plain line
  std::string 明细科目;
  double 借方金额 = 0;
  double 贷方金额 = 0;
  std::string 方向;  // "真" or "假"
  double 备用金额一 = 0;
  double 备用金额二 = 0;
  int 附件 = 0;
  std::string 会计主管;
  std::string 出纳;
  std::string 审核;
  std::string 制单;
  double 余额 = 0;
  std::string 对账信息;
  std::string 单据编号;
  std::string 工资结构;
  bool 系统生成 = false;
};

// The 方向 the chart gives each general account: the first record of each name of zzkm.edb at
// `chart_path`, accounts without one left out. Empty when the table cannot be read.
std::map<std::string, std::string> ChartDirections(std::string_view chart_path, std::string_view password);

// The sides (方向, "真" or "假") of a unit's general accounts as its chart gives them. A line whose
// account the chart lacks keeps the side its writer gave it (each writer's own for such an account).
class ChartSides {
 public:
  ChartSides() = default;  // no account charted: for checks that store nothing
  explicit ChartSides(std::map<std::string, std::string> sides) : sides_(std::move(sides)) {}
  // zzkm.edb of `unit_folder` (ChartDirections).
  static ChartSides OfUnit(std::string_view unit_folder, std::string_view password);
  // The chart's side of `account`, else `fallback`.
  std::string Of(const std::string& account, std::string_view fallback) const;

 private:
  std::map<std::string, std::string> sides_;
};

// The line's 25 values in stored order, its 方向 the chart's side of its account (核算科目; 总账科目
// when that is empty). Every stored line is composed here.
std::vector<rt::Value> StoredVoucherLine(const ChartSides& chart, const VoucherLineRecord& line);

// Appends the line to the open pz.edb (a plain table or one of a TableChange; the window's copies
// of it), as StoredVoucherLine composes it. False when the append fails; the engine's error text
// says why.
bool WriteVoucherLine(rt::TableFile& vouchers, const ChartSides& chart, const VoucherLineRecord& line);

// The summary that marks an opening line of pz.edb (号 0, stored by 上年初始化), backslash included.
inline constexpr std::string_view kOpeningLineSummary = "\\并入手工帐数据";

// 号 is a 4-byte integer: no voucher is numbered past it.
inline constexpr int kLastVoucherNumber = 2147483647;
// The largest number a person may give a voucher. Eight digits take a date-coded number (20250301),
// and automatic numbering after it still has over two thousand million numbers left in the month.
inline constexpr int kLargestTypedVoucherNumber = 99999999;
// What a writer says when the month's next number would pass the field; nothing is written then.
inline constexpr std::string_view kVoucherNumbersFull = "本月凭证号已达上限，无法再编号";

// The number after `largest` (the month's highest 号; 0 or below when it has none): 1 for none,
// 0 when `largest` leaves no room in the field.
int VoucherNumberAfter(double largest);

// The number a new voucher of this year and month takes: the largest 号 among the lines of the
// same 年 and 月, plus 1; 1 when that month has none. Opening lines (号 0) count as none. -1 when
// the table cannot be read (the engine's error says why); 0 when the month's largest number is the
// field's last, so a writer refuses with kVoucherNumbersFull before it writes anything.
int NextVoucherNumber(const rt::TableFile& vouchers, int year, int month);

// The same, counting the month's lines as if those of the payroll set `replaced_set` (工资结构) were
// gone: the number the set's re-saved voucher takes.
int NextVoucherNumber(const rt::TableFile& vouchers, int year, int month, std::string_view replaced_set);

// A voucher's identity: the lines of one 年, 月 and 号.
struct VoucherKey {
  int 年 = 0;
  int 月 = 0;
  int 号 = 0;
  bool operator==(const VoucherKey&) const = default;
};

// The lines of one voucher (of a year and month when `number` is left out), as the engine's numeric
// terms compare years, months and numbers.
rt::TableFilter VoucherKeyFilter(int year, int month, std::optional<int> number = std::nullopt);

// Whether some line carries the key; nullopt when the table cannot be read. Checks run inside the
// change that then writes the key, so two saves never store one number twice.
std::optional<bool> VoucherKeyTaken(const rt::TableFile& vouchers, const VoucherKey& key);

// The multi-column accounts (颜色 "真假") of one voucher's lines, each once, in line order; nullopt
// when the table cannot be read.
std::optional<std::vector<std::string>> VoucherMultiColumnAccounts(const rt::TableFile& vouchers,
                                                                   const VoucherKey& key);

// Deletes the voucher's lines (a plain table or one of a TableChange, pz.edb or a table keyed the
// same way: an allocation table, the window's copies). The file's last records take their places
// (the vouchers those belong to are written again over their records in their order, so each
// voucher's lines keep their order) and the last records go: no record after them is renumbered,
// as a purge would renumber every one. True when the key had no line too; false, with the
// engine's error, when a read or write fails.
bool DeleteVoucherLines(rt::TableFile& vouchers, const VoucherKey& key);

// The order of the books: by 年, 月 and 号, the lines of one voucher in record order. Every reader
// of vouchers reads through InBookOrder: pz.edb, and the tables keyed the same way (the summary
// journal zzk.edb, an account's allocation rows <account>fzpz.edb). So a ledger, a printout or a
// summary meets them in the order of their dates however late a voucher was written, re-saved or
// moved into another month, and no writer places records for them: writers append, or rewrite a
// voucher's records where they lie (ReplaceVoucherLines). InBookOrder gives the records `filter`
// accepts in that order, to ReadFields, VisitFields, CopyTo, AppendFrom and GroupSums alike.
rt::Selection InBookOrder(rt::TableFilter filter = {});

// Puts `lines` in place of the lines `old_lines` accepts (a plain table or one of a TableChange):
// the old records, in record order, take the new lines' values; further new lines are appended;
// old records left over are removed as DeleteVoucherLines removes a voucher's. With no old record
// the lines are appended, with no new line the old ones removed. Readers meet the books in their
// order whatever the records' places, so a voucher re-saved, renumbered or moved to another month
// rewrites its own records (and, when it has fewer lines, the last voucher of the file) where a
// delete and purge would renumber every record after the first one removed. A voucher's lines keep
// their order: the old records in record order, then the appended ones. Each line is composed by
// StoredVoucherLine. False, with the engine's error, when a read or write fails.
bool ReplaceVoucherLines(rt::TableFile& vouchers, const ChartSides& chart, const rt::TableFilter& old_lines,
                         const std::vector<VoucherLineRecord>& lines);
// The same for a table keyed the same way whose records are given whole, every field in stored
// order: an account's allocation rows.
bool ReplaceVoucherRecords(rt::TableFile& table, const rt::TableFilter& old_records,
                           const std::vector<std::vector<rt::Value>>& records);

// <unit folder>\<account>fzpz.edb (`suffix` "fzpz") or …fzpzmb.edb: the allocation tables of a
// multi-column account. Empty when the account's name cannot be part of a file name (empty, a
// character of \ / : * ? " < > |, "..", or a dot or blank at either end), so no name ever reaches
// another folder.
std::string AllocationTablePath(const std::string& unit_folder, const std::string& account,
                                std::string_view suffix = "fzpz");

}  // namespace tarvin
