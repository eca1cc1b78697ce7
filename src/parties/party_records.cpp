/*
 * Adds, modifies and deletes suppliers and other receivables, changing the party table and the
 * detail account together. An add or modify first checks the typed texts, then makes the backup,
 * and only then runs a callback that gets both tables and does the writing. The callback can
 * answer only true or false, so it leaves its reason and the stored record in captured variables,
 * from which the caller builds the PartyResult. Listeners are notified only once the change has
 * reported success. MessageOf turns the result into the text and icon of a box.
 */
#include "parties/party_records.h"

#include <optional>

#include "core/read_result.h"
#include "parties/party_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr int kNumberFieldPosition = 1;
constexpr int kNameField = 2;

// Fields count from 1, items from 0. A field the list does not reach reads as an empty text, so
// callers may pass a short list.
const std::string& Item(const PartyTexts& texts, int field) {
  static const std::string empty;
  const std::size_t item = static_cast<std::size_t>(field - 1);
  return item < texts.size() ? texts[item] : empty;
}

// The record the key finds, as stored, 0 when none.
int FindParty(rt::TableFile& table, int field, std::string_view text) {
  // First() is asked before the search, so an empty table gives 0.
  rt::TableFilter filter;
  filter.Equals(field, std::string(text));
  return table.First() && table.Find(filter) ? table.RecordNumber() : 0;
}

const std::vector<rt::FieldDesc>& FieldsOf(PartyKind kind) {
  return kind == PartyKind::kOtherReceivables ? OtherReceivableFields() : SupplierFields();
}

// Takes each field of the layout, unchanged ones included, and gives the first that does not fit.
std::optional<TextLimit> PartyTextTooLong(PartyKind kind, const PartyTexts& edited) {
  std::vector<LimitedText> texts;
  for (int field = 1; field <= LayoutOf(kind).field_count; ++field)
    texts.push_back({field, Item(edited, field)});
  return FirstTooLong(FieldsOf(kind), texts);
}

void NotifyPartyChanged(const CustomerModule& module, PartyKind kind, RecordChange change,
                        std::string_view number) {
  module.PartyChanged(kind).Notify(change, number);
}

// The typed balance read as an amount and kept as the number it reads as: the field is a text
// every reader takes with the stored-text rule, which reads "1,200" as 1.
std::optional<PartyFigureRefusal> ReadBalance(PartyKind kind, PartyTexts& edited) {
  const int field = LayoutOf(kind).balance_field;
  // A supplier's list needs 7 items to hold a balance, an other receivable's 6; a shorter list
  // passes unread.
  if (edited.size() < static_cast<std::size_t>(field)) return std::nullopt;
  return ReadPartyFigures(edited, {{field, FigureKind::kAmount, "挂账金额"}});
}

// 单位编号 comes from a number box that keeps every key: a number typed in another form the reader
// takes ("９０００１２", "900,012", past an int's range too) is keyed by its digits, so it meets the
// party that holds 900012. Any other text stays as typed: an employee's 档案编号 may hold letters.
void PlainPartyNumber(PartyTexts& edited) {
  if (edited.empty()) return;
  std::string& number = edited[kNumberFieldPosition - 1];
  if (std::optional<std::string> digits = ReadTypedDigits(number)) number = std::move(*digits);
}

// What refuses a party's typed texts before any table is opened, alike for an add and a modify: no
// number or name (a party no list or detail could find again), a name only a walk-in takes, a text
// longer than its field.
std::optional<PartyResult> TextsRefused(PartyKind kind, const PartyTexts& edited) {
  const std::string& number = Item(edited, kNumberFieldPosition);
  const std::string& name = Item(edited, kNameField);
  // The order decides which refusal is given when several apply: a missing text comes before the
  // reserved name, and that before the length.
  if (NumberOrNameMissing(number, name)) return PartyResult{PartyOutcome::kEmptyName, {}, {}, {}, {}};
  if (NamesNoParty(number, name)) return PartyResult{PartyOutcome::kReservedName, {}, {}, {}, {}};
  if (const std::optional<TextLimit> limit = PartyTextTooLong(kind, edited))
    return PartyResult{PartyOutcome::kTooLong, {}, *limit, {}, {}};
  return std::nullopt;
}

// Reads the record at the cursor, not the typed text, so the detail account gets the balance the
// party table really holds.
double Balance(const rt::TableFile& table, PartyKind kind) {
  return rt::TextToNumber(table.ReadText(LayoutOf(kind).balance_field));
}

}  // namespace

// Each triple is the field count, the balance field and the last document field. A supplier's
// balance is field 7, which is item 6 of its PartyTexts. Any kind other than other receivables
// gets the supplier layout, and FieldsOf chooses the same way.
const PartyLayout& LayoutOf(PartyKind kind) {
  static const PartyLayout suppliers{9, 7, 6};
  static const PartyLayout others{6, 6, 5};
  return kind == PartyKind::kOtherReceivables ? others : suppliers;
}

PartyTexts ReadPartyTexts(const rt::TableFile& table) {
  PartyTexts texts;
  for (int field = 1; field <= table.FieldCount(); ++field) texts.push_back(table.ReadText(field));
  return texts;
}

PartyResult PartyAdd(const CustomerModule& module, PartyKind kind, const PartyTexts& typed,
                     PartyWriteStep fail_at) {
  const PartyLayout& layout = LayoutOf(kind);
  PartyTexts edited = typed;
  // Comes before the checks, so the reserved, held and duplicate tests all see the number in the
  // form that will be stored.
  PlainPartyNumber(edited);
  if (std::optional<PartyResult> refused = TextsRefused(kind, edited)) return *refused;
  // Runs after the length check, which therefore measures the balance as typed and not as the
  // number it is rewritten to.
  if (const std::optional<PartyFigureRefusal> refusal = ReadBalance(kind, edited))
    return {PartyOutcome::kBadFigure, {}, {}, *refusal, {}};
  if (std::optional<std::string> held =
          PartyNumberHeldRefusal(module, kind, Item(edited, kNumberFieldPosition)))
    return {PartyOutcome::kNumberHeld, {}, {}, {}, std::move(*held)};
  const std::string table = PartyTableOf(module, kind);
  // An empty text means the copy succeeded. The checks above come first, so a refused entry makes
  // no backup.
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {PartyOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};
  PartyResult result;
  PartyOutcome refused = PartyOutcome::kDone;
  std::string kept;
  const KeyChangeResult written =
      RunPartyChange(module, table, [&](rt::TableFile& parties, rt::TableFile& accounts) {
        // The 0 stands for no record of its own: a new party has none that the search should leave
        // out.
        if (KeyTextHeldByAnother(parties, kNumberFieldPosition, Item(edited, kNumberFieldPosition), 0)) {
          refused = PartyOutcome::kNumberTaken;
          return false;
        }
        // The party table is searched first. Only when it has no such name does KeyNameTakenIn
        // look further, and `kept` then carries its reason to the message.
        if (KeyTextHeldByAnother(parties, kNameField, Item(edited, kNameField), 0) ||
            KeyNameTakenIn(module.Context(), KeyKindOf(kind), parties, Item(edited, kNameField), {}, &kept)) {
          refused = PartyOutcome::kNameTaken;
          return false;
        }
        // One value for each field of the layout, in field order, so a short list is filled up
        // with empty texts.
        std::vector<rt::Value> values;
        for (int field = 1; field <= layout.field_count; ++field)
          values.emplace_back(field == layout.last_document_field ? std::string() : Item(edited, field));
        // `fail_at` is tested after the append has run, so the change ends as a failed one with
        // the record already written to the table.
        if (!parties.Append(values) || fail_at == PartyWriteStep::kPartyTable) return false;
        // Both this and Balance() read at the cursor, so they rely on Append leaving it on the new
        // record.
        result.stored = ReadPartyTexts(parties);
        return AppendDetailAccount(accounts, kind, Item(edited, kNameField), Balance(parties, kind)) &&
               fail_at != PartyWriteStep::kDetailAccount;
      });
  // The callback's own reason goes first: a refusal also makes the change fail, and would
  // otherwise be reported as a failed write.
  if (refused != PartyOutcome::kDone) return {refused, {}, {}, {}, kept};
  if (written.outcome != KeyOutcome::kDone) return {PartyOutcome::kWriteFailed, {}, {}, {}, written.refusal};
  NotifyPartyChanged(module, kind, RecordChange::kWritten, Item(result.stored, kNumberFieldPosition));
  return result;
}

PartyResult PartyModify(const CustomerModule& module, PartyKind kind, const PartyTexts& loaded,
                        const PartyTexts& typed, PartyWriteStep fail_at) {
  const PartyLayout& layout = LayoutOf(kind);
  PartyTexts edited = typed;
  // A number left as loaded keeps its stored form; rewriting it to digits would turn an edit of
  // some other field into a renumbering.
  if (Item(edited, kNumberFieldPosition) != Item(loaded, kNumberFieldPosition)) PlainPartyNumber(edited);
  if (std::optional<PartyResult> refused = TextsRefused(kind, edited)) return *refused;
  // A balance the operator left as loaded is the table's own text.
  if (Item(edited, layout.balance_field) != Item(loaded, layout.balance_field))
    if (const std::optional<PartyFigureRefusal> refusal = ReadBalance(kind, edited))
      return {PartyOutcome::kBadFigure, {}, {}, *refusal, {}};
  // The old number stays the key throughout, since `edited` may already hold a new one.
  const std::string& key = Item(loaded, kNumberFieldPosition);
  // Compares with what the window loaded, not with the table, so a field changed elsewhere in the
  // meantime is overwritten only if the operator edited it too.
  const auto changed = [&](int field) { return Item(edited, field) != Item(loaded, field); };
  if (changed(kNumberFieldPosition))
    if (std::optional<std::string> held =
            PartyNumberHeldRefusal(module, kind, Item(edited, kNumberFieldPosition)))
      return {PartyOutcome::kNumberHeld, {}, {}, {}, std::move(*held)};
  const std::string table = PartyTableOf(module, kind);
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {PartyOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};
  PartyResult result;
  PartyOutcome refused = PartyOutcome::kDone;
  const auto work = [&](rt::TableFile& parties, rt::TableFile& accounts) {
    // The record is looked up again inside the change, because it may have been removed or
    // renumbered since the window loaded it.
    const int self = FindParty(parties, kNumberFieldPosition, key);
    if (self == 0) {
      refused = PartyOutcome::kMissing;
      return false;
    }
    // Only a changed number is tested, and `self` keeps the party from clashing with its own
    // record.
    if (changed(kNumberFieldPosition) &&
        KeyTextHeldByAnother(parties, kNumberFieldPosition, Item(edited, kNumberFieldPosition), self)) {
      refused = PartyOutcome::kNumberTaken;
      return false;
    }
    if (changed(kNameField) && KeyTextHeldByAnother(parties, kNameField, Item(edited, kNameField), self)) {
      refused = PartyOutcome::kNameTaken;
      return false;
    }
    // The duplicate searches use the same table and may move its cursor, so it goes back to the
    // party before anything is read or written.
    if (!parties.Goto(self)) return false;
    // The stored name finds the detail account, whatever the window loaded.
    const std::string stored_name = parties.ReadText(kNameField);
    // Holds only the edited fields, each with its field number; the last document number is left
    // out even if its text differs.
    std::vector<rt::FieldValue> values;
    for (int field = 1; field <= layout.field_count; ++field) {
      if (field != layout.last_document_field && changed(field))
        values.emplace_back(field, rt::Value(Item(edited, field)));
    }
    // With nothing edited the write is skipped, yet the detail account below is still brought into
    // line with the stored record.
    if ((!values.empty() && !parties.Write(values)) || fail_at == PartyWriteStep::kPartyTable) return false;
    result.stored = ReadPartyTexts(parties);
    // The account must be found under the old name before it is rewritten with the new one. The
    // chain stops at the first failure, so a missing account fails the whole change.
    return FindDetailAccount(accounts, kind, stored_name) &&
           RewriteDetailAccount(accounts, kind, Item(result.stored, kNameField), Balance(parties, kind)) &&
           fail_at != PartyWriteStep::kDetailAccount;
  };
  // The new name and the new number are passed only when they differ from the loaded ones;
  // std::nullopt means that part stays.
  const KeyChangeResult written = RunPartyModify(
      module, kind, table, key, changed(kNameField) ? std::optional(Item(edited, kNameField)) : std::nullopt,
      work, changed(kNumberFieldPosition) ? std::optional(Item(edited, kNumberFieldPosition)) : std::nullopt);
  // As in PartyAdd, what the callback refused is more exact than the outcome of the failed change.
  if (refused != PartyOutcome::kDone) return {refused, {}, {}, {}, {}};
  if (written.outcome == KeyOutcome::kTooLong) return {PartyOutcome::kTooLong, {}, written.too_long, {}, {}};
  if (written.outcome == KeyOutcome::kHeld) return {PartyOutcome::kHeld, {}, {}, {}, written.refusal};
  if (written.outcome == KeyOutcome::kMissing) return {PartyOutcome::kMissing, {}, {}, {}, {}};
  // A renumber alone is a change of the numbers' kind: what takes it is another party's number.
  if (written.outcome == KeyOutcome::kTaken && !changed(kNameField))
    return {PartyOutcome::kNumberTaken, {}, {}, {}, {}};
  if (written.outcome == KeyOutcome::kTaken) return {PartyOutcome::kNameTaken, {}, {}, {}, written.refusal};
  if (written.outcome != KeyOutcome::kDone) return {PartyOutcome::kWriteFailed, {}, {}, {}, written.refusal};
  const std::string& number = Item(result.stored, kNumberFieldPosition);
  // Views find a party by its number, so a renumbering sends two signals: from 900012 to 900013,
  // first 900012 as removed, then 900013 as written. Other edits send only the second.
  if (number != key) NotifyPartyChanged(module, kind, RecordChange::kRemoved, key);
  NotifyPartyChanged(module, kind, RecordChange::kWritten, number);
  return result;
}

PartyResult PartyDelete(const CustomerModule& module, PartyKind kind, std::string_view number,
                        PartyWriteStep fail_at) {
  const std::string table = PartyTableOf(module, kind);
  // The backup is made before the holders are asked, so a delete refused as held has already
  // replaced or made the copy.
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {PartyOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};
  // The record goes with the detail account of its stored name, as their holders say.
  const KeyChangeResult deleted = RunPartyKeyChange(module, kind, table, number, std::nullopt, {}, fail_at);
  if (deleted.outcome == KeyOutcome::kHeld) return {PartyOutcome::kHeld, {}, {}, {}, deleted.refusal};
  // Any other outcome, a party no longer stored included, is reported as a failed write with the
  // reason given.
  if (deleted.outcome != KeyOutcome::kDone) return {PartyOutcome::kWriteFailed, {}, {}, {}, deleted.refusal};
  NotifyPartyChanged(module, kind, RecordChange::kRemoved, number);
  return {};
}

// Knows only the outcome, so it can give just the fixed texts. Icon 0 is a box without an icon,
// and an empty text means no box.
PartyMessage MessageOf(PartyOutcome outcome, PartyOperation operation, PartyKind kind) {
  switch (outcome) {
    case PartyOutcome::kDone:
      // The only success that shows a box; the other operations finish silently.
      if (operation == PartyOperation::kModify && kind == PartyKind::kOtherReceivables)
        return {"完成！", rt::kBoxInformation};
      return {};
    case PartyOutcome::kEmptyName:
      return {"*内容不能为空", 0};
    case PartyOutcome::kNumberTaken:
      return {"编号重复，请修改", 0};
    case PartyOutcome::kNameTaken:
      return {"名称重复，请修改", 0};
    case PartyOutcome::kBackupFailed:
      return {operation == PartyOperation::kAdd      ? "数据备份失败"
              : operation == PartyOperation::kModify ? "备份数据失败"
                                                     : "备份失败",
              0};
    case PartyOutcome::kWriteFailed:
      if (operation == PartyOperation::kDelete) return {"删除失败", rt::kBoxCritical};
      return {"添加失败", operation == PartyOperation::kModify ? rt::kBoxCritical : 0};
    case PartyOutcome::kMissing:
      return {"记录不存在", 0};
    case PartyOutcome::kReservedName:
      return {std::string(kReservedNameText), 0};
    // These four need details from the result, and the overload below answers them before it calls
    // this one.
    case PartyOutcome::kTooLong:
    case PartyOutcome::kBadFigure:
    case PartyOutcome::kHeld:
    case PartyOutcome::kNumberHeld:
      return {};
  }
  return {};
}

// Outcomes whose text depends on the result are answered first; the rest take the fixed text and
// may have a reason added.
PartyMessage MessageOf(const PartyResult& result, PartyOperation operation, PartyKind kind) {
  if (result.outcome == PartyOutcome::kTooLong) return {TooLongMessage(result.too_long), 0};
  if (result.outcome == PartyOutcome::kBadFigure) return {result.bad_figure.message, rt::kBoxExclamation};
  if (result.outcome == PartyOutcome::kHeld || result.outcome == PartyOutcome::kNumberHeld)
    return {result.refusal, rt::kBoxExclamation};
  PartyMessage message = MessageOf(result.outcome, operation, kind);
  // The refusal is empty when another record of the same party table holds the name, and filled
  // when the name is taken elsewhere.
  if (result.outcome == PartyOutcome::kNameTaken) message.text = NameTakenText(message.text, result.refusal);
  // A failed write says the table and the reason before the words ("无法读取 hsk\slkm.edb（…），添加失败"),
  // a failed backup the copy ("无法复制 gyk\gysz.edb 到 lsk\bf1.edb（…），备份失败").
  if ((result.outcome == PartyOutcome::kWriteFailed || result.outcome == PartyOutcome::kBackupFailed) &&
      !result.refusal.empty())
    message.text = FailureText(result.refusal, message.text);
  return message;
}

}  // namespace tarvin
