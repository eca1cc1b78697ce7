#pragma once
// Allocation of a multi-column voucher line over its account's detail columns, without windows:
// the values the voucher window hands the cost-allocation window, the working table of the
// voucher being entered, the allocation schemes of fpfa.edb and the shares they give.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/vouchers/voucher_changes.h"

namespace tarvin {

// What the voucher window hands 多栏账簿费用分摊 for one line.
struct LineAllocationHandOff {
  int 年 = 0;
  int 月 = 0;
  int 日 = 0;
  int 号 = 0;
  int 行次 = 0;
  std::string 方向;
  std::string 摘要;
  double 借方金额 = 0;
  double 贷方金额 = 0;
  std::string AllocationAccount;
};

// The amount to split: positive when the line moves the account in its own direction (debit of a
// "真" account, credit of a "假" one), negative otherwise.
double AllocationAmount(const LineAllocationHandOff& hand_off);

// Why a multi-column line cannot be allocated: the message and its box title.
struct AllocationRefusal {
  std::string text;
  std::string title;
};
std::optional<AllocationRefusal> CheckLineAllocation(double debit, double credit, bool system_made,
                                                     bool structure_exists);

// Makes ftk\<account>lspz.edb when it does not exist yet: from the account's stored rows of the
// hand-off's voucher for a stored voucher, empty for a new one (`stored` false), whose number may
// be another voucher's. An existing one keeps the rows of earlier allocations. False when the
// table could not be made.
bool PrepareWorkingAllocation(const AccountingModule& module, const VoucherPaths& paths,
                              const LineAllocationHandOff& hand_off, bool stored = true);

// Puts the hand-off's line into the opened working table (its row of 行次, added when missing) with
// the fixed values the allocation window loads, leaving the table on that row. The 摘要 is whole in
// a table declared now; one made earlier with a 20-byte 摘要 keeps the start, cut at a character
// boundary. False when the row could not be written.
bool WriteWorkingAllocationRow(rt::TableFile& working, const LineAllocationHandOff& hand_off);

// The account's scheme names, each once: ascending in GBK byte order, or in table order. None
// when fpfa.edb cannot be read, the engine's reason kept for TableUnread.
std::optional<std::vector<std::string>> AllocationSchemeNames(const AccountingModule& module,
                                                              const std::string& account,
                                                              bool ascending = true);
// A scheme's rows (明细科目, 分配比例) in table order; none when fpfa.edb cannot be read.
std::optional<std::vector<std::pair<std::string, double>>> ReadAllocationScheme(
    const AccountingModule& module, const std::string& account, const std::string& name);
// The save's total rule: the sum, cut toward zero to a whole number after every addition, must be
// exactly 100.
bool SchemeTotalPasses(const std::vector<double>& percentages);

struct SchemeSaveProbe {
  bool fail_append = false;
};
struct SchemeSaveResult {
  bool ok = false;
  std::string message;
  int icon = 0;
};
// Replaces the account's scheme of that name by these rows in one write group: "完成" after the
// commit, the rule's messages before anything is written (an empty name, a name longer than its
// field, a total other than 100), "保存失败" when the write fails.
SchemeSaveResult SaveAllocationScheme(const AccountingModule& module, const std::string& account,
                                      const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& rows,
                                      const SchemeSaveProbe& probe = {});

// Brings the shares' sum to the amount: a shortfall goes to the first column, an excess to the
// first share larger than it, or, when none is, out of the columns from the left, each down to 0.
// A negative amount takes the same rule on the negated amount and shares. Shares stay in cents.
void CorrectAllocationDifference(std::vector<double>& shares, double amount);
// amount × percentage ÷ 100 per column, in cents (halves away from zero), then corrected.
std::vector<double> SharesByScheme(double amount, const std::vector<double>& percentages);

}  // namespace tarvin
