#pragma once
// Customer records (khsz.edb) as the editor and the hub change them: add, modify and delete, each
// one change across khsz.edb and slkm.edb after the whole-file backup, with the outcome the window
// turns into its message. Nothing here shows a box.
#include <array>
#include <string>
#include <string_view>

#include "parties/parties_entry.h"
#include "parties/party_rules.h"
#include "runtime/table/table.h"

namespace tarvin {

// A customer's 15 field texts in field order (index 0 单位编号 … 14 折扣), as a grid row holds
// them; a set card password reads "******".
using CustomerTexts = std::array<std::string, 15>;

// The shown level's 折扣 and 可否挂账 (the editor's level grid rows 3 and 4).
struct CustomerLevelTerms {
  std::string discount;
  std::string credit;
};

enum class CustomerOutcome {
  kDone,
  kEmptyNumberOrName,  // "客户编号名称不能为空"
  kNoLevelShown,       // "可否挂账不能为空"
  kNoRegion,           // "请选择区域"
  kBackupFailed,       // add: "备份失败"; modify: "数据备份失败"; delete: no message
  kNumberTaken,        // "编号重复，请修改"
  kNameTaken,          // "名称重复，请修改"
  kLevelEmpty,         // "请填写客户级别"
  kNumberMissing,      // "编号不存在，请修改"
  kWriteFailed,        // add and modify: "添加失败"; delete: "删除失败"
};

struct CustomerResult {
  CustomerOutcome outcome = CustomerOutcome::kDone;
  CustomerTexts stored;  // the record as stored afterwards (kDone only)
};

// The customer's texts as a grid shows them.
CustomerTexts ReadCustomerTexts(const rt::TableFile& customers);

// Adds the customer of `edited` (fields 1–14; the password is never taken from the editor) with the
// level's discount, and its detail account under 应收账款 with the typed 挂账金额. Refuses empty
// number or name, no level shown, a credit level without region, a taken number or name.
CustomerResult CustomerAdd(const CustomerModule& module, const CustomerTexts& edited,
                           const CustomerLevelTerms& level, PartyWriteStep fail_at = PartyWriteStep::kNone);

// Rewrites the customer the editor was filled from (`loaded`, the grid row) with `edited`. The
// balances and document fields the operator did not change (挂账金额, 积分, 储值金额, 上次单据号,
// 储值卡号) keep what is stored, so a posting since the editor was filled is not undone; the card
// password is never written here. A new number or name another customer holds is refused. A
// rename or a changed 挂账金额 rewrites the detail account found under the old name with the new
// name and the stored 挂账金额.
CustomerResult CustomerModify(const CustomerModule& module, const CustomerTexts& loaded,
                              const CustomerTexts& edited, const CustomerLevelTerms& level,
                              PartyWriteStep fail_at = PartyWriteStep::kNone);

// Deletes the customer's detail account, then the customer; fails (kWriteFailed, nothing
// changed) when either is missing.
CustomerOutcome CustomerDelete(const CustomerModule& module, std::string_view number, std::string_view name,
                               PartyWriteStep fail_at = PartyWriteStep::kNone);

// The message the windows show for an outcome ("" for none) and its icon (rt box flags).
struct CustomerMessage {
  std::string text;
  int icon = 0;
};
enum class CustomerOperation { kAdd, kModify, kDelete };
CustomerMessage MessageOf(CustomerOutcome outcome, CustomerOperation operation);

}  // namespace tarvin
