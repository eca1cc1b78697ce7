#pragma once
// The commands of 一级科目编辑 without the window: adding, changing and deleting a general account
// of the unit's zzkm.edb. Each checks first, then writes every table it touches in one change, so a
// refusal or a failed write leaves every table as it was.
//
// A rename carries the new name into every table that names the account: zzkm, slkm, dlkm, pz
// (总账科目 and 核算科目), fpfa, bb, mxbb, zzk and dwxx (the counterparty data), and renames the
// account's allocation tables <account>fzpz.edb and <account>fzpzmb.edb as steps of the same
// change, journaled in the program folder: they are put back when the change fails, and a rename
// (or delete) killed at any step is finished or undone with the tables at the next start. The statement
// templates' formulas, whose grid files every unit shares, keep the old name: the editor lists the templates
// that still name it. The name, the number and the quick code are refused when longer than their zzkm.edb
// fields
// ("科目名称不能超过18个字节，请修改"), and a new name when longer than any field it goes into,
// before the duplicate checks.
#include <string>
#include <vector>

#include "accounting/chart/account_chart.h"

namespace tarvin {

// What the editor's boxes and radio buttons say.
struct FirstLevelAccount {
  std::string name;       // 名称框
  std::string direction;  // "真" 资产类, "假" 负债权益类, empty when neither is chosen
  std::string quick;      // 快捷框
  std::string number;     // 编号框
  int kind = kPlainAccount;
};

// The accounts posting, cards and finance documents post to: the names of cspz.ini's [配置] 一级
// in the program folder. They can be neither changed nor deleted.
std::vector<std::string> BuiltInAccounts(const AccountingModule& module);

// Tests make one step fail: the allocation tables' renames, or the writes of one table.
enum class FirstLevelStep {
  kNone,
  kAllocationFiles,
  kGeneral,
  kThreeColumn,
  kMultiColumn,
  kVouchers,
  kSchemes,
  kBalances,
  kDetailBalances,
  kSummaries,
  kCounterparties,
};

// 保存: refused with "请填写科目名称", "请选择资金类型", "请输入快捷方式", "科目名称不能含有特殊字符",
// the lengths, "名称重复", "编号重复"; a failed append gives the engine's error text + ",添加失败！" (icon
// 16).
ChartOutcome AddFirstLevelAccount(const AccountingModule& module, const FirstLevelAccount& account);
// 修改 of the account named `old_name`: the checks of 保存, then "系统内置项目不能修改" for a built-in
// account, "名称重复" / "编号重复" when another account holds the new name or number; any failure,
// a missing record of the old name included, "修改失败" (icon 16). A changed fund type reaches the
// account's rows in slkm, dlkm, pz (核算科目), bb, mxbb and zzk in the same change, each row of the
// other type with its 余额 turned, and its allocation rows (<account>fzpz.edb) with their shares
// turned as well, each allocation table replaced by a turned copy as a journaled step of the change.
ChartOutcome ModifyFirstLevelAccount(const AccountingModule& module, const std::string& old_name,
                                     const FirstLevelAccount& account,
                                     FirstLevelStep fail_at = FirstLevelStep::kNone);
// 删除: "系统内置科目不能删除"; "发现该科目已制作凭证且借贷方金额不为0，不能删除" while a voucher
// line of the account carries an amount, kAccountHasBalances while a bb.edb or mxbb.edb row of it
// does, each with its way forward (kVoucherLinesWayForward, or kOpeningBalanceWayForward when only
// opening lines carry amounts; their routines: KeyHolderRegistry::RecordWayForwardFor); then its records of
// dlkm, slkm and zzkm go in one change
// ("删除失败", icon 16), and its allocation tables <account>fzpz.edb and <account>fzpzmb.edb are
// removed with them, so a later account of the name starts without a structure. The copies in lsk
// are still written before.
inline constexpr std::string_view kBookedAccountRefusal = "发现该科目已制作凭证且借贷方金额不为0，不能删除";
ChartOutcome DeleteFirstLevelAccount(const AccountingModule& module, const std::string& name,
                                     FirstLevelStep fail_at = FirstLevelStep::kNone);

}  // namespace tarvin
