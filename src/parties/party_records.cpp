#include "parties/party_records.h"

#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr int kNumberField = 1;
constexpr int kNameField = 2;

const std::string& Item(const PartyTexts& texts, int field) {
  static const std::string empty;
  const std::size_t item = static_cast<std::size_t>(field - 1);
  return item < texts.size() ? texts[item] : empty;
}

// The first record holding the text in the field, 0 when none; `self` is skipped.
int FindParty(rt::TableFile& table, int field, std::string_view text, int self = 0) {
  rt::TableFilter filter;
  filter.Equals(field, std::string(text));
  for (bool found = table.First() && table.Find(filter); found; found = table.Next() && table.Find(filter)) {
    if (table.RecordNumber() != self) return table.RecordNumber();
  }
  return 0;
}

double Balance(const rt::TableFile& table, PartyKind kind) {
  return rt::TextToNumber(table.ReadText(LayoutOf(kind).balance_field));
}

}  // namespace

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

PartyResult PartyAdd(const CustomerModule& module, PartyKind kind, const PartyTexts& edited,
                     PartyWriteStep fail_at) {
  const PartyLayout& layout = LayoutOf(kind);
  if (Item(edited, kNameField).empty()) return {PartyOutcome::kEmptyName, {}};
  const std::string table = PartyTableOf(module, kind);
  if (!PartyBackup(module, table)) return {PartyOutcome::kBackupFailed, {}};
  PartyResult result;
  PartyOutcome refused = PartyOutcome::kDone;
  const bool written = RunPartyChange(module, table, [&](rt::TableFile& parties, rt::TableFile& accounts) {
    if (FindParty(parties, kNumberField, Item(edited, kNumberField)) != 0) {
      refused = PartyOutcome::kNumberTaken;
      return false;
    }
    if (FindParty(parties, kNameField, Item(edited, kNameField)) != 0) {
      refused = PartyOutcome::kNameTaken;
      return false;
    }
    std::vector<rt::Value> values;
    for (int field = 1; field <= layout.field_count; ++field)
      values.emplace_back(field == layout.last_document_field ? std::string() : Item(edited, field));
    if (!parties.Append(values) || fail_at == PartyWriteStep::kPartyTable) return false;
    result.stored = ReadPartyTexts(parties);
    return AppendDetailAccount(accounts, kind, Item(edited, kNameField), Balance(parties, kind)) &&
           fail_at != PartyWriteStep::kDetailAccount;
  });
  if (refused != PartyOutcome::kDone) return {refused, {}};
  if (!written) return {PartyOutcome::kWriteFailed, {}};
  return result;
}

PartyResult PartyModify(const CustomerModule& module, PartyKind kind, const PartyTexts& loaded,
                        const PartyTexts& edited, PartyWriteStep fail_at) {
  const PartyLayout& layout = LayoutOf(kind);
  const std::string table = PartyTableOf(module, kind);
  if (!PartyBackup(module, table)) return {PartyOutcome::kBackupFailed, {}};
  PartyResult result;
  PartyOutcome refused = PartyOutcome::kDone;
  const bool written = RunPartyChange(module, table, [&](rt::TableFile& parties, rt::TableFile& accounts) {
    const int self = FindParty(parties, kNumberField, Item(loaded, kNumberField));
    if (self == 0) return false;
    if (FindParty(parties, kNumberField, Item(edited, kNumberField), self) != 0) {
      refused = PartyOutcome::kNumberTaken;
      return false;
    }
    if (FindParty(parties, kNameField, Item(edited, kNameField), self) != 0) {
      refused = PartyOutcome::kNameTaken;
      return false;
    }
    std::vector<rt::FieldValue> values;
    for (int field = 1; field <= layout.field_count; ++field) {
      if (field == layout.last_document_field) continue;
      if (field == layout.balance_field && Item(edited, field) == Item(loaded, field)) continue;
      values.emplace_back(field, rt::Value(Item(edited, field)));
    }
    if (!parties.Goto(self) || !parties.Write(values) || fail_at == PartyWriteStep::kPartyTable) return false;
    result.stored = ReadPartyTexts(parties);
    return FindDetailAccount(accounts, kind, Item(loaded, kNameField)) &&
           RewriteDetailAccount(accounts, kind, Item(edited, kNameField), Balance(parties, kind)) &&
           fail_at != PartyWriteStep::kDetailAccount;
  });
  if (refused != PartyOutcome::kDone) return {refused, {}};
  if (!written) return {PartyOutcome::kWriteFailed, {}};
  return result;
}

PartyOutcome PartyDelete(const CustomerModule& module, PartyKind kind, std::string_view number,
                         std::string_view name, PartyWriteStep fail_at) {
  const std::string table = PartyTableOf(module, kind);
  if (!PartyBackup(module, table)) return PartyOutcome::kBackupFailed;
  const bool deleted = RunPartyChange(module, table, [&](rt::TableFile& parties, rt::TableFile& accounts) {
    if (!FindDetailAccount(accounts, kind, name) || !accounts.MarkDeleted() || !accounts.Purge() ||
        fail_at == PartyWriteStep::kDetailAccount) {
      return false;
    }
    const int record = FindParty(parties, kNumberField, number);
    return record != 0 && parties.Goto(record) && parties.MarkDeleted() && parties.Purge() &&
           fail_at != PartyWriteStep::kPartyTable;
  });
  return deleted ? PartyOutcome::kDone : PartyOutcome::kWriteFailed;
}

PartyMessage MessageOf(PartyOutcome outcome, PartyOperation operation, PartyKind kind) {
  switch (outcome) {
    case PartyOutcome::kDone:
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
  }
  return {};
}

}  // namespace tarvin
