#pragma once
// The one routine every rename and delete of a key goes through: it reads the context's registry
// of key holders (key_holders.h) and writes the record's owner's own change and every holder of the
// key as one rt::TableChange, so all commit or none.
//
// A rename reaches every table that holds the name, in every unit and every year, or is refused
// with its reason: a name another key of the kind holds (blanks at the ends not counting), a name
// longer than a holder's field. A delete is refused while any holder keeps the key with a figure
// (voucher lines, balances, a stock value, a card balance, open takings, a handed-over deposit);
// otherwise the key's records of the holders whose rows go with it are removed in the same change.
// A party or warehouse whose detail voucher lines hold is not kept by them once the detail's balance
// is 0 in that unit's books: it goes, and the detail stays in that unit's chart as history.
//
// A change over more table files than one rt::TableChange holds still goes through whole: the
// holder tables beyond the owner's are changed in work copies, in changes of their own, and put in
// place by the journaled moves of one final change with the owner's tables; a killed run is kept
// or undone at the next start (FinishTableChanges). A kind whose declarations the context's
// registry lacks (KeyHolderRegistry::Declares) is refused, naming the key.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "runtime/table/table_change.h"

namespace tarvin {

struct SharedContext;

// A second key of the record a change is about, changed in the same change (a party's 单位编号
// beside its name): `rename_to` its new text, none when the record goes.
struct KeyAlong {
  KeyKind kind = KeyKind::kCustomerNumber;
  KeyRef key;
  std::optional<std::string> rename_to;
};

struct KeyChange {
  KeyKind kind = KeyKind::kCustomer;
  // The keys changed: one for a rename; a delete may take several (the operators one save drops).
  // A key given by its code alone takes its name from its record.
  std::vector<KeyRef> keys;
  // The new name of a rename (of keys[0]); none for a delete.
  std::optional<std::string> rename_to;
  // The tables the owner's work writes beside the holders (its record table, its backups' tables).
  std::vector<std::string> own_tables;
  // The owner's own writes, inside the change, after the checks and before the holders follow:
  // false rolls everything back (the owner keeps its own reason).
  std::function<bool(rt::TableChange& change)> work;
  // Tests: asked before the writes of each holder's table; false fails the change there.
  std::function<bool(std::string_view path)> probe;
  // The owner's work also moves or builds files below the program folder (rt::TableChange's
  // MoveTable, Build …): the change then keeps its journal there, so the moves commit with the
  // holders' tables.
  bool moves = false;
  // A goods code's change (kGoodsCode, a rename, maybe to the same code) that renames heads of the
  // item: the new titles of its cells. The holders of kGoodsHead follow for the item of the code
  // renamed (as it stood before), in the same change and before the code's own holders, so statistics
  // by cell find its earlier lines and a draft entered before finds its cell at posting.
  CellNameMap heads_to;
  // Holder tables the owner's work replaces whole (set aside and moved, with `moves`): checked
  // where they stand before the change opens and never held open by it. The change must have
  // nothing to write in them.
  std::vector<std::string> replaced_tables;
  // The record's other keys the owner's work changes with it. Their holders but the record's own
  // (which the work writes) are checked and follow in this change: a renumber reaches every one, a
  // delete is refused while one keeps the key.
  std::vector<KeyAlong> along;
};

enum class KeyOutcome {
  kDone,
  kMissing,  // the key's record is not there
  kTaken,    // another key of the kind has the new name
  kTooLong,  // the new name does not fit a holder's field
  kHeld,     // a holder keeps the key against the delete, or the change cannot hold every holder
  kFailed,   // a table would not open or write, or the owner's work gave false
};

struct KeyChangeResult {
  KeyOutcome outcome = KeyOutcome::kFailed;
  // kHeld: the message naming what holds the key; kFailed: the engine's reason when it gave one.
  // kTaken by a deleted key's history: what keeps the name (KeptNameText); empty when a record has it.
  std::string refusal;
  TextLimit too_long;                  // kTooLong
  const KeyHolder* held_by = nullptr;  // kHeld by a holder
};

// Runs the change. Nothing is written unless the result is kDone.
[[nodiscard]] KeyChangeResult ChangeKey(const SharedContext& context, const KeyChange& change);

// The refusal of a delete that `place` holds with `phrase`: the system's own text of the holder,
// or "发现" + what + phrase + "，不能删除" (客户“王芳”, 客户“王芳”的明细科目应收账款\王芳, 该科目).
std::string HeldMessage(const HolderPlace& place, KeyKind kind, std::string_view phrase);
// The refusal a delete meets in the record at the cursor of `place`'s table (WhatHoldsKey): the
// HeldMessage with the holder's way forward on its own line; none when the record keeps nothing.
std::optional<std::string> KeyRefusalAt(const HolderPlace& place, KeyKind kind, const rt::TableFile& row);
// The refusal of a delete whose key's detail `place` (reached through the key) keeps history with a
// balance not 0, with the holder's `history_way_forward` on its own line:
// "客户“王芳”的明细科目应收账款\王芳尚有余额40，不能删除" "\n" "请先结清余额后再删除".
std::string UnsettledMessage(const HolderPlace& place, KeyKind kind, double balance);
// The same for a key held directly: "发现" + the kind's label + “name” + phrase + "，不能删除".
std::string KeyHeldText(KeyKind kind, std::string_view name, std::string_view phrase);

// What keeps the key against a delete in the holder tables of one folder (an accounting unit's
// books that a chart import replaces): the refusal HeldMessage gives, or nothing. A table that
// cannot be read keeps it, with the engine's reason.
[[nodiscard]] std::optional<std::string> KeyHeldIn(const SharedContext& context, KeyKind kind,
                                                   const KeyRef& key, std::string_view folder);

// Whether any holder of the kind holds the name: a document number any draft, executed document,
// deposit entry or archive holds is used. A holder table that cannot be read is said (`read`, its
// file and reason) rather than taken for a holder: a caller that moves on to the next name would
// otherwise try every name there is against the same unread table.
struct KeyUse {
  bool held = false;
  ReadResult read = ReadResult::Loaded();
};
[[nodiscard]] KeyUse KeyInUse(const SharedContext& context, KeyKind kind, std::string_view name);
// Whether a record of the kind's own has the name, blanks at the ends not counting: a warehouse of
// cksz.edb, not a detail or a line named after one. A table that cannot be read is said (`read`).
[[nodiscard]] KeyUse KeyRecordNamed(const SharedContext& context, KeyKind kind, std::string_view name);

// Whether the holders beside its own record hold the detail account `detail` (`account` and `unit`
// given): voucher lines, balances, contact data, such as a deleted key leaves in the books under its
// name. A table that cannot be read is said (`read`).
[[nodiscard]] KeyUse DetailHeldInBooks(const SharedContext& context, const KeyRef& detail);

// Whether another record of `table` takes `name` for a key of the kind (blanks at the ends not
// counting): the check of an addition (`key` empty) or a rename (`key` the key renamed), inside the
// owner's own change or on its open table. `table` is one of the kind's record holders' files (for
// a detail account, with `key.account` its first-level account); any other file takes nothing.
// An addition's name is taken too by a detail of the kind's accounts that a deleted key left in any
// unit's chart as history (ChangeKey keeps it there while voucher lines hold it); `why` then gets
// what holds the name and the way forward (KeptNameText), or the chart that could not be read.
[[nodiscard]] bool KeyNameTakenIn(const SharedContext& context, KeyKind kind, rt::TableFile& table,
                                  std::string_view name, const KeyRef& key = {}, std::string* why = nullptr);
// Why a key cannot take `name`, a new one (`rename` false) or one renamed: "明细科目应收账款\王芳是已删除
// 客户“王芳”留在账中的历史，新客户不能使用这个名称" with kKeptNameWayForward on its own line. The
// detail renamed in 科目设置 frees the name (the chart renames a detail whose record is gone).
inline constexpr std::string_view kKeptNameWayForward = "请另选名称，或先在科目设置中将该明细科目改名";
std::string KeptNameText(const HolderPlace& place, KeyKind kind, std::string_view name, bool rename = false);
// Whether a line of goods item `code` (the records of the kGoodsHead holders that declare
// `line_cell`, in every year) names a cell `named` accepts. A table that cannot be read is said
// (`read`).
[[nodiscard]] KeyUse HeadLineNamed(const SharedContext& context, std::string_view code,
                                   const std::function<bool(const CellTitles&)>& named);
// Why a head of goods item `code` cannot be renamed onto `kept` (a colour with the size empty, or a
// size within its colour): a head of that title deleted earlier left its lines in the documents,
// which would then be one cell's with the renamed head's. "商品“101”的颜色“黄”是已删除颜色“黄”留在
// 单据中的历史，颜色不能改用这个名称" with kKeptHeadWayForward on its own line.
inline constexpr std::string_view kKeptHeadWayForward = "请另选名称";
// Why a key cannot take `name`, new or renamed, that a deleted key's history keeps (KeyHolder::
// reserves_name): "名称“林小姐”是已删除客户“林小姐”留在单据中的历史，新客户不能使用这个名称" with
// kKeptHeadWayForward on its own line.
std::string ReservedNameText(KeyKind kind, std::string_view name, bool rename = false);
// Whether a deleted key's history keeps `name` from a key of the kind that takes it, new or renamed
// (`rename`), and no record of the kind has it (the caller looked there first): ReservedNameText,
// or the holder table that could not be read with why. None when the name is free.
[[nodiscard]] std::optional<std::string> ReservedNameRefusal(const SharedContext& context, KeyKind kind,
                                                             std::string_view name, bool rename = false);
std::string KeptHeadText(std::string_view code, const CellTitles& kept);
// The box of a name another key takes: the owner window's own words ("名称重复，请修改"), then on
// the next line what keeps the name when a deleted key's history does (KeptNameText; `kept` empty
// when another record has it).
std::string NameTakenText(std::string_view words, std::string_view kept);

}  // namespace tarvin
