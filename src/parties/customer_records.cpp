/*
 * Turns the texts of the customer editor into changes of the customer table and the matching
 * detail account, and turns the outcome into message text. Add and modify first check the typed
 * texts in memory, then look for pending documents that hold the number, then back up the table,
 * and only then run a lambda inside the shared party change. That lambda reports a refusal through
 * a captured outcome, because its own result is just success or failure. Delete leaves the work to
 * the shared key routine. Listeners are notified after the change has succeeded.
 */
#include "parties/customer_records.h"

#include <functional>
#include <optional>
#include <vector>

#include "core/read_result.h"
#include "parties/party_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

constexpr PartyKind kCustomerKind = PartyKind::kCustomers;

// Field numbers start at 1 and the array at 0, so field 1 is index 0; passing 0 would index out of
// range. The result refers into the given array and must not outlive it.
const std::string& Text(const CustomerTexts& texts, int field) {
  return texts[static_cast<std::size_t>(field - 1)];
}

// Opens the three index files on the change's khsz.edb, so lookups go through them and the indexes
// the query reads stay in the table.
bool OpenCustomerIndexes(const CustomerModule& module, rt::TableFile& customers) {
  // Stops at the first index that does not open. Callers give up the change then, since the number
  // and name lookups depend on these indexes.
  return customers.OpenIndex(module.CustomerIndex("dwbh.enx"), "单位编号") &&
         customers.OpenIndex(module.CustomerIndex("dwmc.enx"), "单位名称") &&
         customers.OpenIndex(module.CustomerIndex("qy.enx"), "所属区域");
}

// The record number of the first customer whose field holds the text, 0 when none.
int FindCustomer(const CustomerModule& module, rt::TableFile& customers, std::string_view index,
                 std::string_view text) {
  // The seek moves the table's current record, so a caller that goes on to read or write must know
  // which record is current afterwards. 0 can mean "none" because callers treat a found record
  // number as nonzero.
  if (!customers.SeekIndex(module.CustomerIndex(index), rt::Value(std::string(text)))) return 0;
  return customers.RecordNumber();
}

// The texts of fields 1–14 the editor writes (the card password is never taken from it).
std::optional<TextLimit> TooLong(const CustomerTexts& edited) {
  std::vector<LimitedText> texts;
  // Stops before the last field, 折扣, which comes from the level and not from typed text.
  for (int field = 1; field < cf::kCount; ++field) {
    if (field != cf::k储值密码) texts.push_back({field, Text(edited, field)});
  }
  return FirstTooLong(CustomerFields(), texts);
}

// The figures of the editor's fields, read as typed; `check` picks the fields to read.
std::optional<PartyFigureRefusal> ReadCustomerFigures(CustomerTexts& texts,
                                                      const std::function<bool(int)>& check = {}) {
  // Takes the texts by non-const reference, so they must be compared or stored after this call,
  // not before. An empty `check` sets no restriction, as in an add; a modify passes one that picks
  // the changed fields.
  return ReadPartyFigures(texts,
                          {{cf::k积分, FigureKind::kQuantity, "积分"},
                           {cf::k储值金额, FigureKind::kAmount, "储值金额"},
                           {cf::k挂账金额, FigureKind::kAmount, "挂账金额"}},
                          check);
}

CustomerResult FigureRefused(const PartyFigureRefusal& refusal) {
  // The braces fill CustomerResult by position: outcome, stored, too_long, bad_figure, refusal.
  // Reordering the struct's members would break this and the similar returns below.
  return {CustomerOutcome::kBadFigure, {}, {}, refusal, {}};
}

// Called once the change is through, because listeners read the table again on this signal and
// would otherwise show the old rows.
void NotifyChanged(const CustomerModule& module, RecordChange change, std::string_view number) {
  module.PartyChanged(kCustomerKind).Notify(change, number);
}

}  // namespace

// Also returns false when the table or its number index cannot be opened, and leaves `texts`
// untouched in each of those cases.
bool ReadStoredCustomer(const CustomerModule& module, std::string_view number, CustomerTexts& texts) {
  rt::TableFile customers;
  const std::string index = module.CustomerIndex("dwbh.enx");
  if (!module.OpenTable(module.CustomerTable(), customers) || !customers.OpenIndex(index, "单位编号") ||
      FindCustomer(module, customers, "dwbh.enx", number) == 0) {
    return false;
  }
  // The successful seek has left the customer's record current, and that is the record read here.
  texts = ReadCustomerTexts(customers);
  return true;
}

// Reads whatever record is current, so the caller positions the table first.
CustomerTexts ReadCustomerTexts(const rt::TableFile& customers) {
  CustomerTexts texts;
  for (int field = 1; field <= cf::kCount; ++field)
    texts[static_cast<std::size_t>(field - 1)] = customers.ReadText(field);
  std::string& password = texts[static_cast<std::size_t>(cf::k储值密码 - 1)];
  // An empty password stays empty, so a grid can still tell a card without a password from one
  // that has one, while the real text never leaves this function.
  if (!password.empty()) password = std::string(kMaskedPassword);
  return texts;
}

CustomerResult CustomerAdd(const CustomerModule& module, const CustomerTexts& typed,
                           const CustomerLevelTerms& level, PartyWriteStep fail_at) {
  CustomerResult result;
  // Works on a copy because reading the figures may rewrite texts; `number` and `name` below refer
  // into this copy.
  CustomerTexts edited = typed;
  const std::string& number = Text(edited, cf::k单位编号);
  const std::string& name = Text(edited, cf::k单位名称);
  if (NumberOrNameMissing(number, name)) return {CustomerOutcome::kEmptyNumberOrName, {}, {}, {}, {}};
  if (NamesNoParty(number, name)) return {CustomerOutcome::kReservedName, {}, {}, {}, {}};
  // An empty credit text means that no level is shown. With "可" a blank 所属区域 is refused next; with
  // another text the region may stay blank.
  if (level.credit.empty()) return {CustomerOutcome::kNoLevelShown, {}, {}, {}, {}};
  if (level.credit == "可" && Text(edited, cf::k所属区域).empty())
    return {CustomerOutcome::kNoRegion, {}, {}, {}, {}};
  if (const std::optional<PartyFigureRefusal> refusal = ReadCustomerFigures(edited))
    return FigureRefused(*refusal);
  if (const std::optional<TextLimit> limit = TooLong(edited))
    return {CustomerOutcome::kTooLong, {}, *limit, {}, {}};
  if (std::optional<std::string> held = PartyNumberHeldRefusal(module, kCustomerKind, number))
    return {CustomerOutcome::kNumberHeld, {}, {}, {}, std::move(*held)};
  const std::string table = module.CustomerTable();
  // The backup comes after the checks that need no open change, so a refused entry does not
  // replace the previous copy.
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {CustomerOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};

  // Set inside the lambda to say why it returned false; while it stays kDone, a false means that a
  // read or write failed.
  CustomerOutcome refused = CustomerOutcome::kDone;
  std::string kept;
  const KeyChangeResult written =
      RunPartyChange(module, table, [&](rt::TableFile& customers, rt::TableFile& accounts) {
        if (!OpenCustomerIndexes(module, customers)) return false;
        // The last argument is the record to leave out of the comparison. It is 0 here, as the new
        // customer has no record yet; CustomerModify passes the record being edited.
        if (FindCustomer(module, customers, "dwbh.enx", number) != 0 ||
            KeyTextHeldByAnother(customers, "单位编号", number, 0)) {
          refused = CustomerOutcome::kNumberTaken;
          return false;
        }
        // `kept` receives the reason when the name is refused because of kept history, and travels
        // to the message through `refusal`.
        if (FindCustomer(module, customers, "dwmc.enx", name) != 0 ||
            KeyNameTakenIn(module.Context(), KeyKind::kCustomer, customers, name, {}, &kept)) {
          refused = CustomerOutcome::kNameTaken;
          return false;
        }
        if (CardNumberHeldByAnother(customers, Text(edited, cf::k储值卡号), 0)) {
          refused = CustomerOutcome::kCardTaken;
          return false;
        }
        std::vector<rt::Value> values;
        // Append takes the values by position, so the password is passed as an empty text instead
        // of being skipped; leaving it out would shift the fields after it. 折扣 follows last.
        for (int field = 1; field < cf::kCount; ++field)
          values.emplace_back(field == cf::k储值密码 ? std::string() : Text(edited, field));
        values.emplace_back(level.discount);
        // Append runs before `fail_at` is looked at, so the forced failure happens with the
        // customer row already written, which exercises undoing it.
        if (!customers.Append(values) || fail_at == PartyWriteStep::kPartyTable) return false;
        result.stored = ReadCustomerTexts(customers);
        // The text has passed ReadCustomerFigures, so the conversion does not meet an unreadable
        // figure. The account opens with the same 挂账金额 as the customer's record.
        return AppendDetailAccount(accounts, kCustomerKind, name,
                                   rt::TextToNumber(Text(edited, cf::k挂账金额))) &&
               fail_at != PartyWriteStep::kDetailAccount;
      });
  // Tested before `written`, since a refusal also makes the change fail and would otherwise be
  // reported as kWriteFailed.
  if (refused != CustomerOutcome::kDone) return {refused, {}, {}, {}, kept};
  if (written.outcome != KeyOutcome::kDone)
    return {CustomerOutcome::kWriteFailed, {}, {}, {}, written.refusal};
  NotifyChanged(module, RecordChange::kWritten, number);
  return result;
}

CustomerResult CustomerModify(const CustomerModule& module, const CustomerTexts& loaded,
                              const CustomerTexts& typed, const CustomerLevelTerms& level,
                              PartyWriteStep fail_at) {
  CustomerResult result;
  CustomerTexts edited = typed;
  // Comes before the number and name checks, so with both missing the operator is told about the
  // level first.
  if (Text(edited, cf::k级别).empty()) return {CustomerOutcome::kLevelEmpty, {}, {}, {}, {}};
  if (NumberOrNameMissing(Text(edited, cf::k单位编号), Text(edited, cf::k单位名称)))
    return {CustomerOutcome::kEmptyNumberOrName, {}, {}, {}, {}};
  if (NamesNoParty(Text(edited, cf::k单位编号), Text(edited, cf::k单位名称)))
    return {CustomerOutcome::kReservedName, {}, {}, {}, {}};
  // Only what the operator changed is read: a stored figure is the table's own text.
  if (const std::optional<PartyFigureRefusal> refusal =
          ReadCustomerFigures(edited, [&](int field) { return Text(edited, field) != Text(loaded, field); }))
    return FigureRefused(*refusal);
  if (const std::optional<TextLimit> limit = TooLong(edited))
    return {CustomerOutcome::kTooLong, {}, *limit, {}, {}};
  // The loaded number finds the record, even when the operator has typed a new one.
  const std::string& key = Text(loaded, cf::k单位编号);
  const std::string& number = Text(edited, cf::k单位编号);
  const std::string& name = Text(edited, cf::k单位名称);
  // Compares after the figures were read, so it sees the texts as ReadCustomerFigures left them.
  const auto changed = [&](int field) { return Text(edited, field) != Text(loaded, field); };
  if (changed(cf::k单位编号))
    if (std::optional<std::string> held = PartyNumberHeldRefusal(module, kCustomerKind, number))
      return {CustomerOutcome::kNumberHeld, {}, {}, {}, std::move(*held)};
  const std::string table = module.CustomerTable();
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {CustomerOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};

  CustomerOutcome refused = CustomerOutcome::kDone;
  const auto work = [&](rt::TableFile& customers, rt::TableFile& accounts) {
    if (!OpenCustomerIndexes(module, customers)) return false;
    // The lookup is repeated inside the change, because another window may have removed or
    // renumbered the customer since the editor loaded it.
    const int self = FindCustomer(module, customers, "dwbh.enx", key);
    if (self == 0) {
      refused = CustomerOutcome::kNumberMissing;
      return false;
    }
    // An unchanged number is not tested, so an old duplicate in the table does not block editing
    // other fields; the name and card checks work the same way.
    if (changed(cf::k单位编号) && KeyTextHeldByAnother(customers, "单位编号", number, self)) {
      refused = CustomerOutcome::kNumberTaken;
      return false;
    }
    if (changed(cf::k单位名称) && KeyTextHeldByAnother(customers, "单位名称", name, self)) {
      refused = CustomerOutcome::kNameTaken;
      return false;
    }
    if (changed(cf::k储值卡号) && CardNumberHeldByAnother(customers, Text(edited, cf::k储值卡号), self)) {
      refused = CustomerOutcome::kCardTaken;
      return false;
    }
    // The checks above search the same table and may leave another record current; without this
    // step the reads and the write below could hit the wrong customer.
    if (!customers.Goto(self)) return false;
    // The record as stored now: its name finds the detail account, whatever the editor loaded.
    const std::string stored_name = customers.ReadText(cf::k单位名称);
    // Example: 积分 was loaded as 100 and has since become 120. If the operator changed only the
    // name, 积分 is not in this list and the stored 120 survives.
    std::vector<rt::FieldValue> values;
    for (int field = 1; field < cf::kCount; ++field) {
      if (field != cf::k储值密码 && changed(field))
        values.emplace_back(field, rt::Value(Text(edited, field)));
    }
    // No level shown (hers was deleted, she keeps its name): she keeps her 折扣 too.
    if (!level.discount.empty() && level.discount != Text(loaded, cf::k折扣))
      values.emplace_back(cf::k折扣, rt::Value(level.discount));
    // With nothing to write, Write is skipped and the change still counts as done. `stored_name`
    // had to be read before this, because a rename replaces the name that finds the account.
    if ((!values.empty() && !customers.Write(values)) || fail_at == PartyWriteStep::kPartyTable) return false;
    result.stored = ReadCustomerTexts(customers);
    const bool account_changes = changed(cf::k单位名称) || changed(cf::k挂账金额);
    // A customer without a detail account is accepted as is: none is created and the change does
    // not fail.
    if (!account_changes || !FindDetailAccount(accounts, kCustomerKind, stored_name)) return true;
    // The name and amount come from the record after the write. If 挂账金额 was loaded as 200, now
    // stands at 350 and only the name was changed, the account gets 350.
    return RewriteDetailAccount(accounts, kCustomerKind, result.stored[cf::k单位名称 - 1],
                                customers.ReadNumber(cf::k挂账金额)) &&
           fail_at != PartyWriteStep::kDetailAccount;
  };
  // The new name and new number are passed only when they changed; an empty optional tells the
  // routine that this key stays.
  const KeyChangeResult written = RunPartyModify(
      module, kCustomerKind, table, key, changed(cf::k单位名称) ? std::optional(name) : std::nullopt, work,
      changed(cf::k单位编号) ? std::optional(number) : std::nullopt);
  if (refused != CustomerOutcome::kDone) return {refused, {}, {}, {}, {}};
  switch (written.outcome) {
    case KeyOutcome::kDone:
      break;
    case KeyOutcome::kMissing:
      return {CustomerOutcome::kNumberMissing, {}, {}, {}, {}};
    case KeyOutcome::kTaken:
      // A renumber alone is a change of the numbers' kind: what takes it is another party's number.
      if (!changed(cf::k单位名称)) return {CustomerOutcome::kNumberTaken, {}, {}, {}, {}};
      return {CustomerOutcome::kNameTaken, {}, {}, {}, written.refusal};
    // The edited texts already passed TooLong, so this limit was reported by the shared routine
    // and its own `too_long` is handed on.
    case KeyOutcome::kTooLong:
      return {CustomerOutcome::kTooLong, {}, written.too_long, {}, {}};
    case KeyOutcome::kHeld:
      return {CustomerOutcome::kHeld, {}, {}, {}, written.refusal};
    case KeyOutcome::kFailed:
      return {CustomerOutcome::kWriteFailed, {}, {}, {}, written.refusal};
  }
  const std::string& stored_number = result.stored[cf::k单位编号 - 1];
  // A renumbering from 001 to 002 sends "removed" for 001 and then "written" for 002, so a list
  // drops the old row before it takes the new one.
  if (stored_number != key) NotifyChanged(module, RecordChange::kRemoved, key);
  NotifyChanged(module, RecordChange::kWritten, stored_number);
  return result;
}

// Does not look the customer up first: a number that is gone comes back from the routine as
// something other than kDone and ends as kWriteFailed, after the backup was made.
CustomerResult CustomerDelete(const CustomerModule& module, std::string_view number, PartyWriteStep fail_at) {
  const std::string table = module.CustomerTable();
  if (std::string failed = PartyBackup(module, table); !failed.empty())
    return {CustomerOutcome::kBackupFailed, {}, {}, {}, std::move(failed)};
  // The record goes with the detail accounts of its stored name, as their holders say.
  const KeyChangeResult deleted =
      RunPartyKeyChange(module, kCustomerKind, table, number, std::nullopt, {}, fail_at);
  // Separated from the other failures so that the operator reads what holds the customer instead
  // of a plain failed delete.
  if (deleted.outcome == KeyOutcome::kHeld) return {CustomerOutcome::kHeld, {}, {}, {}, deleted.refusal};
  if (deleted.outcome != KeyOutcome::kDone)
    return {CustomerOutcome::kWriteFailed, {}, {}, {}, deleted.refusal};
  NotifyChanged(module, RecordChange::kRemoved, number);
  return {};
}

CustomerMessage MessageOf(CustomerOutcome outcome, CustomerOperation operation) {
  switch (outcome) {
    case CustomerOutcome::kDone:
      // Only a modify confirms success; add and delete return an empty text, which means no
      // message.
      return {operation == CustomerOperation::kModify ? "成功！" : "", rt::kBoxInformation};
    case CustomerOutcome::kEmptyNumberOrName:
      return {"客户编号名称不能为空", 0};
    case CustomerOutcome::kNoLevelShown:
      return {"可否挂账不能为空", 0};
    case CustomerOutcome::kNoRegion:
      return {"请选择区域", 0};
    case CustomerOutcome::kBackupFailed:
      // A delete that did nothing says so too: a click without a word would read as done.
      return {operation == CustomerOperation::kModify ? "数据备份失败" : "备份失败", 0};
    case CustomerOutcome::kNumberTaken:
      return {"编号重复，请修改", 0};
    case CustomerOutcome::kNameTaken:
      return {"名称重复，请修改", 0};
    case CustomerOutcome::kCardTaken:
      return {"卡号重复，请修改", 0};
    case CustomerOutcome::kLevelEmpty:
      return {"请填写客户级别", rt::kBoxCritical};
    case CustomerOutcome::kNumberMissing:
      return {"编号不存在，请修改", 0};
    case CustomerOutcome::kReservedName:
      return {std::string(kReservedNameText), 0};
    case CustomerOutcome::kWriteFailed:
      return {operation == CustomerOperation::kDelete ? "删除失败" : "添加失败", rt::kBoxCritical};
    case CustomerOutcome::kTooLong:
    case CustomerOutcome::kBadFigure:
    case CustomerOutcome::kHeld:
    case CustomerOutcome::kNumberHeld:
      // These texts depend on the result's details, so they are empty here; the overload below
      // supplies them. A caller with just the outcome gets no message for them.
      return {};
  }
  return {};
}

CustomerMessage MessageOf(const CustomerResult& result, CustomerOperation operation) {
  if (result.outcome == CustomerOutcome::kTooLong) return {TooLongMessage(result.too_long), 0};
  if (result.outcome == CustomerOutcome::kBadFigure) return {result.bad_figure.message, rt::kBoxExclamation};
  // The refusal is already a full message and is shown without added words.
  if (result.outcome == CustomerOutcome::kHeld || result.outcome == CustomerOutcome::kNumberHeld)
    return {result.refusal, rt::kBoxExclamation};
  // The remaining outcomes have fixed words, which the two steps below extend where the result
  // carries a reason.
  CustomerMessage message = MessageOf(result.outcome, operation);
  if (result.outcome == CustomerOutcome::kNameTaken)
    message.text = NameTakenText(message.text, result.refusal);
  // A failed write says the table and the reason before the words ("无法读取 hsk\slkm.edb（…），添加失败"),
  // a failed backup the copy ("无法复制 khk\khsz.edb 到 lsk\bf1.edb（…），备份失败").
  if ((result.outcome == CustomerOutcome::kWriteFailed || result.outcome == CustomerOutcome::kBackupFailed) &&
      !result.refusal.empty())
    message.text = FailureText(result.refusal, message.text);
  return message;
}

}  // namespace tarvin
