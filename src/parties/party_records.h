#pragma once
// Suppliers (gysz.edb) and other receivables (yssz.edb): add, modify and delete, each one change
// across the party table and slkm.edb after the whole-file backup. Their records differ only in
// where the balance and the last document number stand, so one set of routines serves both.
#include <string>
#include <string_view>
#include <vector>

#include "core/text_limits.h"
#include "parties/parties_entry.h"
#include "parties/party_rules.h"

namespace tarvin {

// A party's field texts in field order (9 for a supplier, 6 for an other receivable).
using PartyTexts = std::vector<std::string>;

struct PartyLayout {
  int field_count;
  int balance_field;        // 挂账金额, kept as the text of a number
  int last_document_field;  // 上次单据号, written by posting and the finance documents only
};
const PartyLayout& LayoutOf(PartyKind kind);

enum class PartyOutcome {
  kDone,
  kEmptyName,     // no name or no number: "*内容不能为空"
  kNumberTaken,   // "编号重复，请修改"
  kNameTaken,     // "名称重复，请修改"
  kBackupFailed,  // add "数据备份失败", modify "备份数据失败", delete "备份失败"
  kWriteFailed,   // add and modify "添加失败", delete "删除失败"
  kMissing,       // modify: the party's number is no longer stored, "记录不存在"
  kTooLong,       // a text longer than its field: "名称不能超过50个字节，请修改"
  kBadFigure,     // the balance is no typed amount: "挂账金额：金额格式错误，请重新输入"
  kReservedName,  // numbered or named "默认", which stands for no party: kReservedNameText
  kNumberHeld,    // a pending document names the number as another party's (PartyNumberHeldRefusal)
  kHeld,          // a holder of the party's name keeps it: the refusal names it
};

struct PartyResult {
  PartyOutcome outcome = PartyOutcome::kDone;
  PartyTexts stored;              // the record as stored afterwards (kDone only)
  TextLimit too_long;             // the text that does not fit (kTooLong only)
  PartyFigureRefusal bad_figure;  // the balance refused and why (kBadFigure only)
  std::string refusal;            // what holds the party (kHeld), its name (kNameTaken by history),
                                  // the engine's reason for a failed write (kWriteFailed), or the
                                  // backup copy that failed and why (kBackupFailed)
};

// Appends the party (上次单据号 left empty) and its detail account with the typed balance. An empty
// number or name (kEmptyName), a balance that is no typed amount (blank is 0; it is stored as the
// number it reads as), a text longer than its field and a number or name another party holds
// (blanks at a name's ends not counting) are refused. Every write notifies "party changed" of its
// kind.
PartyResult PartyAdd(const CustomerModule& module, PartyKind kind, const PartyTexts& edited,
                     PartyWriteStep fail_at = PartyWriteStep::kNone);
// Rewrites the party `loaded` (the record as the window read it; its 单位编号 the key) with
// `edited`: found by the key inside the change, only the fields the operator changed are written
// (上次单据号 never); an empty name (kEmptyName, as PartyAdd), a key no longer stored (kMissing), a changed
// balance that is no typed amount, a text longer than its field or a number or name another party holds is
// refused; the detail account found under the stored name must exist and takes the new name and the stored
// balance. A rename goes through the key holders' routine (RunPartyKeyChange): every table that holds the
// name takes the new one in the same change, or nothing is written (kHeld says why).
PartyResult PartyModify(const CustomerModule& module, PartyKind kind, const PartyTexts& loaded,
                        const PartyTexts& edited, PartyWriteStep fail_at = PartyWriteStep::kNone);
// Deletes the party numbered `number` with the detail accounts of its stored name, through the key
// holders' routine: refused (kHeld, nothing changed) while its 挂账金额, a voucher line or a balance
// row holds it; kWriteFailed when the party is gone or a write fails.
PartyResult PartyDelete(const CustomerModule& module, PartyKind kind, std::string_view number,
                        PartyWriteStep fail_at = PartyWriteStep::kNone);

enum class PartyOperation { kAdd, kModify, kDelete };
struct PartyMessage {
  std::string text;
  int icon = 0;
};
// The box the supplier and other-receivable windows show ("" for none).
PartyMessage MessageOf(PartyOutcome outcome, PartyOperation operation, PartyKind kind);
// The same, naming the field and its limit for kTooLong.
PartyMessage MessageOf(const PartyResult& result, PartyOperation operation, PartyKind kind);

// The party's texts as stored at the cursor.
PartyTexts ReadPartyTexts(const rt::TableFile& table);

}  // namespace tarvin
