#pragma once
// Customer records (khsz.edb) as the editor and the hub change them: add, modify and delete, each
// one change across khsz.edb and slkm.edb after the whole-file backup, with the outcome the window
// turns into its message. Nothing here shows a box.
#include <array>
#include <string>
#include <string_view>

#include "core/text_limits.h"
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
  kBackupFailed,       // add and delete: "备份失败"; modify: "数据备份失败"
  kNumberTaken,        // "编号重复，请修改"
  kNameTaken,          // "名称重复，请修改"
  kCardTaken,          // "卡号重复，请修改": another customer holds the stored-value card number
  kLevelEmpty,         // "请填写客户级别"
  kNumberMissing,      // "编号不存在，请修改"
  kWriteFailed,        // add and modify: "添加失败"; delete: "删除失败"
  kTooLong,            // a text longer than its field: "名称不能超过50个字节，请修改"
  kBadFigure,  // 积分, 储值金额 or 挂账金额 is no typed figure: "挂账金额：金额格式错误，…"
  kReservedName,  // numbered or named "默认", which stands for no party: kReservedNameText
  kHeld,          // a holder of the customer's name keeps it: the refusal names it
                  // ("发现客户“李明”有挂账金额，不能删除")
  kNumberHeld,    // a pending document names the number as another party's (PartyNumberHeldRefusal)
};

struct CustomerResult {
  CustomerOutcome outcome = CustomerOutcome::kDone;
  CustomerTexts stored;           // the record as stored afterwards (kDone only)
  TextLimit too_long;             // the text that does not fit (kTooLong only)
  PartyFigureRefusal bad_figure;  // the field refused and why (kBadFigure only)
  std::string refusal;            // what holds the customer (kHeld), its name (kNameTaken by history),
                                  // the engine's reason for a failed write (kWriteFailed), or the
                                  // backup copy that failed and why (kBackupFailed)
};

// The customer's texts as a grid shows them.
CustomerTexts ReadCustomerTexts(const rt::TableFile& customers);
// The stored record of the customer numbered `number`, as a grid shows it; false when no customer
// has the number.
bool ReadStoredCustomer(const CustomerModule& module, std::string_view number, CustomerTexts& texts);

// Adds the customer of `edited` (fields 1–14; the password is never taken from the editor) with the
// level's discount, and its detail account under 应收账款 with the typed 挂账金额. Refuses empty
// number or name, no level shown, a credit level without region, 积分, 储值金额 or 挂账金额 that
// is no typed figure (a blank one is 0; each is stored as the number it reads as), a text longer
// than its field, a taken number or name (blanks at a name's ends not counting: "丰泽" beside a
// stored "丰泽 " is taken), a number a pending document still names (kNumberHeld) and a name a
// deleted customer's sales keep (kNameTaken, the refusal saying so). Notifies "party changed" with
// the number.
CustomerResult CustomerAdd(const CustomerModule& module, const CustomerTexts& edited,
                           const CustomerLevelTerms& level, PartyWriteStep fail_at = PartyWriteStep::kNone);

// Rewrites the customer the editor loaded: `loaded` is the record as the editor read it from the
// table, and its 单位编号 the key. Inside the change the record is found by that key and read
// again, and only the fields whose edited text differs from the loaded one are written (折扣 when
// a level is shown and its 折扣 differs), so what another window or a posting stored since is kept; the card
// password is never written here. A key no longer stored is refused (kNumberMissing), as is a
// changed figure that does not read, a text longer than its field or a new number or name another
// customer holds (blanks at a name's ends not counting). A rename or a changed 挂账金额 rewrites the
// detail account found under the stored name with the new name and the stored 挂账金额; a rename
// goes through the key holders' routine (RunPartyKeyChange), so every table that holds the name
// takes the new one in the same change, or nothing is written (kHeld says why); a new number reaches
// every pending document's header the same way, and one a pending document still names for another
// party is refused (kNumberHeld). Notifies "party changed" with
// the number (a renumbered customer: removed under the old number, written under the new).
CustomerResult CustomerModify(const CustomerModule& module, const CustomerTexts& loaded,
                              const CustomerTexts& edited, const CustomerLevelTerms& level,
                              PartyWriteStep fail_at = PartyWriteStep::kNone);

// Deletes the customer numbered `number` with the detail accounts of its stored name (not a grid's
// text, which a filtered hub may leave empty), through the key holders' routine: refused (kHeld,
// nothing changed) while a card balance, points, 挂账金额, a voucher line, a balance row or a card
// document holds the customer; kWriteFailed when the customer is gone or a write fails. Notifies
// "party changed" (removed) with the number.
CustomerResult CustomerDelete(const CustomerModule& module, std::string_view number,
                              PartyWriteStep fail_at = PartyWriteStep::kNone);

// The message the windows show for an outcome ("" for none) and its icon (rt box flags).
struct CustomerMessage {
  std::string text;
  int icon = 0;
};
enum class CustomerOperation { kAdd, kModify, kDelete };
CustomerMessage MessageOf(CustomerOutcome outcome, CustomerOperation operation);
// The same, naming the field and its limit for kTooLong.
CustomerMessage MessageOf(const CustomerResult& result, CustomerOperation operation);

}  // namespace tarvin
