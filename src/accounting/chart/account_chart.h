#pragma once
// The chart of accounts of the current unit: reading the general accounts (zzkm.edb) and their
// detail accounts (slkm.edb for 三栏 accounts, dlkm.edb for 多栏 ones), and the detail-account
// commands of the 科目设置 window without the window. Each command checks in the window's order,
// then writes every table it touches in one change, found by the account's and detail's names
// inside it: a refusal or failure leaves every table as it was. The window shows the outcome's
// message.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "core/text_limits.h"

namespace tarvin {

// `text` is longer than the text field named `field` of `fields` (GBK bytes): the limit, labelled
// `label`. None when it fits or the fields hold no text field of that name.
std::optional<TextLimit> NamedFieldTooLong(const std::vector<rt::FieldDesc>& fields, std::string_view field,
                                           std::string_view text, std::string_view label);

// What the chart does with a detail: OwnedDetailRefusal differs by it.
enum class DetailCommand { kAdd, kAddMultiColumn, kRename, kDelete };
// Why the chart refuses the command over the detail `detail` of `account` whose details are the keys
// of another record (the registry's `detail_of` declarations). A party's (应收账款 and 储值金 the
// customers', 应付账款 the suppliers', 其他应收款 the other receivables') come and go with the party in
// its own window alone: every command is refused with kPartyDetailMessage. Another kind's (存货 the
// warehouses') are its records' names, which the chart adds for a record of that name only, and
// as 三栏 details only (a record's rename carries no 多栏 column); one that is a record's name is
// renamed with the record in its owner's window, and so is no other detail renamed to a record's
// name (`renamed_to`); a delete is the chart's, its history kept by the books' holders. Also refused while
// the context's registry lacks the detail accounts' declarations, naming the detail, and when the records
// cannot be read. Empty otherwise.
std::string OwnedDetailRefusal(const AccountingModule& module, DetailCommand command,
                               std::string_view account, std::string_view detail,
                               std::string_view renamed_to = {});
// An account's details are of one kind: the other kind is added once they are deleted.
inline constexpr std::string_view kMultiColumnDetailsWayForward = "请先删除该科目的多栏明细科目";
inline constexpr std::string_view kThreeColumnDetailsWayForward = "请先删除该科目的三栏明细科目";
inline constexpr std::string_view kPartyDetailMessage =
    "往来单位名称不能在此添加，如果是客户，请从客户设置中添加，如果是供应商，请从供应设置中添加，"
    "系统会自动在此添加科目明细";

// The details the program's postings book by a fixed name: a sale's cost, points and gifts under
// 营业成本, freight under 营业成本 and 其他应付款, a payroll without its own account under 管理费用\工资.
// A rename would leave those postings under a name the chart no longer lists (the ledgers would
// never show them), a delete would drop the chart's entry for them: both are refused, as for the
// built-in general accounts.
struct BuiltInDetail {
  std::string_view account;
  std::string_view detail;
};
inline constexpr BuiltInDetail kBuiltInDetails[] = {
    {"营业成本", "原材料"}, {"营业成本", "积分"},       {"营业成本", "免单"},
    {"营业成本", "运费"},   {"其他应付款", "代收运费"}, {"管理费用", "工资"},
};
bool IsBuiltInDetail(std::string_view account, std::string_view detail);
inline constexpr std::string_view kBuiltInRenameMessage = "系统内置项目不能修改";
inline constexpr std::string_view kBuiltInDeleteMessage = "系统内置科目不能删除";

// 属性 of a general account.
enum AccountKind { kPlainAccount = 1, kThreeColumnAccount = 2, kMultiColumnAccount = 3 };

struct ChartAccountRow {
  std::string name;       // 总账科目
  std::string quick;      // 快捷方式
  std::string direction;  // 方向
  std::string number;     // 编号
  int kind = 0;           // 属性
};
// The records of zzkm.edb with a name, in record order. False when the table does not open.
bool ReadGeneralAccounts(const AccountingModule& module, std::vector<ChartAccountRow>& rows);
// 明细科目 of the records of `table` ("slkm.edb" or "dlkm.edb") under the account, in record order.
// False when the table does not open.
bool ReadDetailNames(const AccountingModule& module, std::string_view table, std::string_view account,
                     std::vector<std::string>& names);

// How a command went: `message` (empty for none) with its icon (16 for a failed write), and a
// failure's reason alone in `error` (the table and why), which `message` already says. `kind` is the
// account's 属性 after the command when it changed, else 0.
struct ChartOutcome {
  bool done = false;
  std::string message;
  int icon = 0;
  std::string error;
  int kind = 0;
};

// Tests make one write of a command fail.
enum class ChartWriteStep { kNone, kDetails, kGeneral, kVouchers, kDetailBalances, kCounterparties };

// A detail account takes the 方向 its general account has in zzkm.edb, read inside the command's
// change: the fund type the first-level editor shows may belong to another account. An account
// without one is refused with "请选择资金类型", one that zzkm.edb no longer holds with "记录不存在".
// A detail name longer than its field is refused before the duplicate check.

// 按钮10: appends the 三栏 detail `name` under `account`, and sets the account's 属性 to 2 in the
// same change, only once the append has succeeded. Refused in this order: "存在多栏时不能添加三栏"
// (`multi_column_listed`), "请选择总账科目名称" (no account), "请选择资金类型", the length,
// "名称重复，请修改", "请填写明细科目名称", OwnedDetailRefusal; a failed write "添加失败".
//
// The rename and the delete below reach this unit's books only: each unit keeps its own chart,
// and another unit's detail of the same name, its vouchers and balances are another account's.
ChartOutcome AddThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                  std::string_view name, bool multi_column_listed,
                                  ChartWriteStep fail_at = ChartWriteStep::kNone);

// 按钮27: renames the 三栏 detail `from` of `account` to `to` ("记录不存在" for a 多栏 one, whose column
// would not follow), and carries the new name into the voucher
// lines (核算科目 `account`, 明细科目 `from`), the detail balances of mxbb.edb and the detail's contact
// data in dwxx.edb (单位名称), all in one change; other accounts' details of the same name keep it. Refused
// in this order: "请选择总账科目名称", kBuiltInRenameMessage (a built-in detail), "请填写明细科目名称",
// OwnedDetailRefusal, "请选择资金类型", the
// length, "名称重复，请修改" (the account already has a detail `to`; two details' vouchers would merge),
// "记录不存在" (no detail `from`). A failed write shows the engine's error text (icon 16),
// "修改失败" when it has none.
ChartOutcome RenameThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view from, std::string_view to,
                                     ChartWriteStep fail_at = ChartWriteStep::kNone);

// The balance rows that carry an amount (借方金额, 贷方金额 or 余额 beyond 1e-7) for the account in
// bb.edb and mxbb.edb, or with `detail` for that detail of it in mxbb.edb only; -1 when a table
// that exists cannot be read, `unread` (when given) then saying which and why. An account or
// detail deleted with such a row would leave money in the trial balances and carry-forwards that
// no chart entry shows.
int BalanceRowsWithAmounts(const AccountingModule& module, std::string_view account,
                           std::string_view detail = {}, std::string* unread = nullptr);
inline constexpr std::string_view kAccountHasBalances = "发现该科目已有余额数据且金额不为0，不能删除";

// 按钮11: deletes the 三栏 detail `name` of `account` ("记录不存在" for a 多栏 one), refused with
// kBuiltInDeleteMessage for a built-in detail, with OwnedDetailRefusal, with
// "发现该科目已制作凭证，不能删除" while a voucher line of any year uses it, or with
// kAccountHasBalances. When it was the account's
// last detail, 属性 returns to 1 (`kind` 1) in the same change. A failed write shows the engine's
// error text (icon 16), "删除失败" when it has none.
ChartOutcome DeleteThreeColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view name, ChartWriteStep fail_at = ChartWriteStep::kNone);

// 按钮2: appends the 多栏 detail `name` under `account`; 属性 and the structure tables follow only
// with the next build. Refused in this order: "存在三栏时不能添加多栏" (`three_column_listed`),
// "请选择总账科目名称", the length, "名称重复，请修改", "请填写明细科目名称", kFixedColumnNameMessage
// (a name of the structure's fixed fields), OwnedDetailRefusal; a failed write "添加失败".
// An account without a 方向 passes its empty one on, as the structure build does.
inline constexpr std::string_view kFixedColumnNameMessage =
    "多栏明细科目不能与年、月、日、号、摘要、借方金额、贷方金额、余额、行次、方向同名，请修改";
ChartOutcome AddMultiColumnDetail(const AccountingModule& module, std::string_view account,
                                  std::string_view name, bool three_column_listed,
                                  ChartWriteStep fail_at = ChartWriteStep::kNone);

// 超级按钮3 ("-删除"): deletes the 多栏 detail `name` of `account` from dlkm.edb through the key
// change, as 按钮11 deletes a 三栏 one; like an added one, the structure tables follow only with the
// next build. Refused with kBuiltInDeleteMessage for a built-in detail (管理费用\工资), with
// kBookedDetailRefusal while a voucher line of any year books the detail by name, and with
// kAllocatedColumnRefusal while an allocated line of the account holds an amount in its column (the build
// would drop it), both with kVoucherLinesWayForward, and with kAccountHasBalances and
// kOpeningBalanceWayForward while an opening figure of 上年初始化 (a balance row, an opening line) holds an
// amount for it; its zero opening rows and lines and its contact data go with it. "记录不存在" when the
// account has no 多栏 detail of that name (a 三栏 one is 按钮11's); a failed write shows the engine's error
// text, "删除失败" when it has none.
inline constexpr std::string_view kBookedDetailRefusal = "发现该科目已制作凭证，不能删除";
inline constexpr std::string_view kAllocatedColumnRefusal = "该多栏明细科目已有分摊金额，不能删除";
ChartOutcome DeleteMultiColumnDetail(const AccountingModule& module, std::string_view account,
                                     std::string_view name);

}  // namespace tarvin
