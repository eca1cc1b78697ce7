#pragma once
// The rules the three kinds of trading party share: numbering of new parties, the whole-file
// backup before every party write, the detail account each party keeps in slkm.edb, and the one
// change across the party table and slkm.edb that every add, modify and delete writes through.
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_change.h"
#include "core/typed_figure.h"
#include "parties/parties_entry.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

struct PartyKindRules {
  PartyKind kind;
  int start_number;                  // the first automatic number
  std::string_view general_account;  // the detail account's 总账科目
  std::string_view direction;        // its 方向
  bool account_carries_balance;      // field 5 holds the party's 挂账金额
};
const PartyKindRules& RulesOf(PartyKind kind);
// The party table of a kind: khsz.edb, gysz.edb or yssz.edb.
std::string PartyTableOf(const CustomerModule& module, PartyKind kind);

// The next party number: the start on an empty table, else from start + n + 1 (n records) up to
// the first number no record holds in 单位编号 and no pending document names (PartyNumberHeld).
// Empty when the table or a holder cannot be read; PartyNextNumber then gives `unread`, when asked,
// the file and the reason.
// CustomerNextNumber looks numbers up through the index file (dwbh.enx); PartyNextNumber through a
// search of the table. Both do the same with the same result.
std::string CustomerNextNumber(const CustomerModule& module, std::string_view table_path,
                               std::string_view index_path, int start);
std::string PartyNextNumber(const CustomerModule& module, std::string_view table_path, int start,
                            std::string* unread = nullptr);
// Whether a pending document's header names `number` as its party's 单位编号 (a customer's or a
// supplier's: kCustomerNumber, kSupplierNumber), whatever party has it now. Renumbers carry every
// header along, so a held number no party has is one a document made before that kept: given to a
// new party, the document would reach her. A holder that cannot be read is said (`read`).
KeyUse PartyNumberHeld(const CustomerModule& module, PartyKind kind, std::string_view number);
// The refusal of a number PartyNumberHeld finds held, or could not read: none when it is free.
std::optional<std::string> PartyNumberHeldRefusal(const CustomerModule& module, PartyKind kind,
                                                  std::string_view number);
inline constexpr std::string_view kOtherNumberWayForward = "请另取一个编号";

// What 新建 says when the party table cannot be read: the file, the reason, and that no number comes.
std::string NoNumberText(std::string_view unread);

// "默认" stands for no party: a document without a chosen customer or supplier names it, its ledger
// row books under it and checkout opens no account, card or points for it. No party is numbered
// or named so; the add and the modify of every kind refuse it with kReservedNameText.
inline constexpr std::string_view kNoPartyName = "默认";
inline constexpr std::string_view kReservedNameText = "“默认”表示未选单位，不能用作编号或名称，请修改";
bool NamesNoParty(std::string_view number, std::string_view name);
// No number (blank) or no name: a document made with a party of no number posts as a walk-in's,
// as one numbered "默认" would, and one of no name has no detail account to find. The add and the
// modify of every kind refuse either.
bool NumberOrNameMissing(std::string_view number, std::string_view name);

// The numbering switch: program folder's zovo.ini [客户编号设置] 是否自动, "是" when missing.
bool AutomaticNumbering(const CustomerModule& module);
bool SetAutomaticNumbering(const CustomerModule& module, bool automatic);

// Copies the party table to lsk\bf1.edb and, when that worked, slkm.edb to lsk\bf2.edb. Empty when
// both are made, else the copy that failed and why (CopyFailure); the caller then writes nothing.
std::string PartyBackup(const CustomerModule& module, std::string_view party_table);

// Makes the detail account of this kind and name current in an open slkm.edb; false (past the
// end) when there is none.
bool FindDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name);
// Appends the party's detail account: two empty fields, the kind's account, the name, the balance
// (0 where the kind carries none) and the direction.
bool AppendDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance);
// Rewrites the current detail account's account, name, direction and (where the kind carries one)
// balance; the two spare fields stay as they are.
bool RewriteDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance);

// A figure field of a party record as the windows type it: its place in the texts (from 1), the
// kind of figure and the name a refusal gives it.
struct PartyFigureField {
  int field;
  FigureKind kind;
  std::string_view label;
};
// A typed figure a party write refused: the field and the message that names it.
struct PartyFigureRefusal {
  int field = 0;
  std::string message;
};
// Reads each of `fields` in `texts` that `check` accepts (all when it is empty) as a typed figure,
// a blank one as 0; with every one read, each non-blank text becomes the number it reads as
// ("1,200" → "1200", as the table and every reader of it take it). The first refusal, or none.
std::optional<PartyFigureRefusal> ReadPartyFigures(std::span<std::string> texts,
                                                   std::initializer_list<PartyFigureField> fields,
                                                   const std::function<bool(int field)>& check = {});

// Steps of a party write a test may make fail, to see that nothing is left half done.
enum class PartyWriteStep { kNone, kPartyTable, kDetailAccount };

// One party write: the party table and slkm.edb opened in one change, `work` writing both, then one
// commit. kFailed when the change cannot open, `work` gives false or the commit fails, every table
// then as it was, with the table and the engine's reason as the refusal ("无法读取 hsk\slkm.edb
// （…）", "无法写入 …"), for the window to say before its own word.
using PartyChangeWork = std::function<bool(rt::TableFile& party, rt::TableFile& accounts)>;
KeyChangeResult RunPartyChange(const CustomerModule& module, std::string_view party_table,
                               const PartyChangeWork& work);

// A modify's write: through RunPartyKeyChange when it renames the party (`rename_to`), through the
// registry of the kind's numbers when it only renumbers it (`renumber_to`), else RunPartyChange
// (kDone or kFailed). A renumber carries the new number into every pending document's header.
KeyChangeResult RunPartyModify(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                               std::string_view number, const std::optional<std::string>& rename_to,
                               const PartyChangeWork& work,
                               const std::optional<std::string>& renumber_to = std::nullopt);

// The key kind of a party kind, and of its 单位编号 where documents hold it (none for other
// receivables).
KeyKind KeyKindOf(PartyKind kind);
std::optional<KeyKind> NumberKindOf(PartyKind kind);

// A party's rename or delete through the registry of key holders (ChangeKey): the party numbered
// `number` (its name read from its record), the party table and this unit's slkm.edb joined as the
// owner's tables with `work` writing them (none for a delete, whose record and detail accounts go
// as their holders say). A rename carries the new name into every holder: the detail accounts
// 应收账款/储值金/应付账款/其他应收款\{name} of every unit, with their voucher lines, balances and
// counterparty data, and the cards' documents of every year; a delete is refused while any of them
// keeps a figure or a line. `fail_at` makes the holders' writes of the party table or slkm.edb fail.
// The party's 单位编号 goes along (NumberKindOf): a delete is refused while a pending document names
// it, and `renumber_to`, a new number the work writes, reaches every document that names the old one.
KeyChangeResult RunPartyKeyChange(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                                  std::string_view number, std::optional<std::string> rename_to,
                                  const PartyChangeWork& work, PartyWriteStep fail_at = PartyWriteStep::kNone,
                                  const std::optional<std::string>& renumber_to = std::nullopt);

}  // namespace tarvin
