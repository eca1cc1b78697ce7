#include "parties/customer_records.h"

#include "parties/party_tables.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

constexpr PartyKind kKind = PartyKind::kCustomers;

const std::string& Text(const CustomerTexts& texts, int field) {
  return texts[static_cast<std::size_t>(field - 1)];
}

// Opens the three index files on the change's khsz.edb, so lookups go through them and the indexes
// the query reads stay in the table.
bool OpenCustomerIndexes(const CustomerModule& module, rt::TableFile& customers) {
  return customers.OpenIndex(module.CustomerIndex("dwbh.enx"), "单位编号") &&
         customers.OpenIndex(module.CustomerIndex("dwmc.enx"), "单位名称") &&
         customers.OpenIndex(module.CustomerIndex("qy.enx"), "所属区域");
}

// The record number of the first customer whose field holds the text, 0 when none.
int FindCustomer(const CustomerModule& module, rt::TableFile& customers, std::string_view index,
                 std::string_view text) {
  if (!customers.SeekIndex(module.CustomerIndex(index), rt::Value(std::string(text)))) return 0;
  return customers.RecordNumber();
}

// Another record than `self` holds the text in the indexed field.
bool HeldByAnother(rt::TableFile& customers, std::string_view field, std::string_view text, int self) {
  rt::TableFilter filter;
  filter.Equals(field, std::string(text));
  const int holders = customers.Count(
      rt::Selection(filter, [self](const rt::TableFile& t) { return t.RecordNumber() != self; }));
  return holders != 0;
}

}  // namespace

CustomerTexts ReadCustomerTexts(const rt::TableFile& customers) {
  CustomerTexts texts;
  for (int field = 1; field <= cf::kCount; ++field)
    texts[static_cast<std::size_t>(field - 1)] = customers.ReadText(field);
  std::string& password = texts[static_cast<std::size_t>(cf::k储值密码 - 1)];
  if (!password.empty()) password = std::string(kMaskedPassword);
  return texts;
}

CustomerResult CustomerAdd(const CustomerModule& module, const CustomerTexts& edited,
                           const CustomerLevelTerms& level, PartyWriteStep fail_at) {
  CustomerResult result;
  const std::string& number = Text(edited, cf::k单位编号);
  const std::string& name = Text(edited, cf::k单位名称);
  if (number.empty() || name.empty()) return {CustomerOutcome::kEmptyNumberOrName, {}};
  if (level.credit.empty()) return {CustomerOutcome::kNoLevelShown, {}};
  if (level.credit == "可" && Text(edited, cf::k所属区域).empty()) return {CustomerOutcome::kNoRegion, {}};
  const std::string table = module.CustomerTable();
  if (!PartyBackup(module, table)) return {CustomerOutcome::kBackupFailed, {}};

  CustomerOutcome refused = CustomerOutcome::kDone;
  const bool written = RunPartyChange(module, table, [&](rt::TableFile& customers, rt::TableFile& accounts) {
    if (!OpenCustomerIndexes(module, customers)) return false;
    if (FindCustomer(module, customers, "dwbh.enx", number) != 0) {
      refused = CustomerOutcome::kNumberTaken;
      return false;
    }
    if (FindCustomer(module, customers, "dwmc.enx", name) != 0) {
      refused = CustomerOutcome::kNameTaken;
      return false;
    }
    std::vector<rt::Value> values;
    for (int field = 1; field < cf::kCount; ++field)
      values.emplace_back(field == cf::k储值密码 ? std::string() : Text(edited, field));
    values.emplace_back(level.discount);
    if (!customers.Append(values) || fail_at == PartyWriteStep::kPartyTable) return false;
    result.stored = ReadCustomerTexts(customers);
    return AppendDetailAccount(accounts, kKind, name, rt::TextToNumber(Text(edited, cf::k挂账金额))) &&
           fail_at != PartyWriteStep::kDetailAccount;
  });
  if (refused != CustomerOutcome::kDone) return {refused, {}};
  if (!written) return {CustomerOutcome::kWriteFailed, {}};
  return result;
}

CustomerResult CustomerModify(const CustomerModule& module, const CustomerTexts& loaded,
                              const CustomerTexts& edited, const CustomerLevelTerms& level,
                              PartyWriteStep fail_at) {
  CustomerResult result;
  if (Text(edited, cf::k级别).empty()) return {CustomerOutcome::kLevelEmpty, {}};
  const std::string table = module.CustomerTable();
  if (!PartyBackup(module, table)) return {CustomerOutcome::kBackupFailed, {}};

  const std::string& old_name = Text(loaded, cf::k单位名称);
  const std::string& number = Text(edited, cf::k单位编号);
  const std::string& name = Text(edited, cf::k单位名称);
  CustomerOutcome refused = CustomerOutcome::kDone;
  const bool written = RunPartyChange(module, table, [&](rt::TableFile& customers, rt::TableFile& accounts) {
    if (!OpenCustomerIndexes(module, customers)) return false;
    const int self = FindCustomer(module, customers, "dwbh.enx", Text(loaded, cf::k单位编号));
    if (self == 0) {
      refused = CustomerOutcome::kNumberMissing;
      return false;
    }
    if (HeldByAnother(customers, "单位编号", number, self)) {
      refused = CustomerOutcome::kNumberTaken;
      return false;
    }
    if (HeldByAnother(customers, "单位名称", name, self)) {
      refused = CustomerOutcome::kNameTaken;
      return false;
    }
    std::vector<rt::FieldValue> values;
    for (int field = 1; field < cf::kCount; ++field) {
      if (field == cf::k储值密码) continue;
      const bool kept_unless_changed = field == cf::k上次单据号 || field == cf::k储值卡号 ||
                                       field == cf::k积分 || field == cf::k储值金额 || field == cf::k挂账金额;
      if (kept_unless_changed && Text(edited, field) == Text(loaded, field)) continue;
      values.emplace_back(field, rt::Value(Text(edited, field)));
    }
    values.emplace_back(cf::k折扣, rt::Value(level.discount));
    if (!customers.Goto(self) || !customers.Write(values) || fail_at == PartyWriteStep::kPartyTable)
      return false;
    result.stored = ReadCustomerTexts(customers);
    const bool account_changes =
        name != old_name || Text(edited, cf::k挂账金额) != Text(loaded, cf::k挂账金额);
    if (!account_changes || !FindDetailAccount(accounts, kKind, old_name)) return true;
    return RewriteDetailAccount(accounts, kKind, name, customers.ReadNumber(cf::k挂账金额)) &&
           fail_at != PartyWriteStep::kDetailAccount;
  });
  if (refused != CustomerOutcome::kDone) return {refused, {}};
  if (!written) return {CustomerOutcome::kWriteFailed, {}};
  return result;
}

CustomerOutcome CustomerDelete(const CustomerModule& module, std::string_view number, std::string_view name,
                               PartyWriteStep fail_at) {
  const std::string table = module.CustomerTable();
  if (!PartyBackup(module, table)) return CustomerOutcome::kBackupFailed;
  const bool deleted = RunPartyChange(module, table, [&](rt::TableFile& customers, rt::TableFile& accounts) {
    if (!FindDetailAccount(accounts, kKind, name) || !accounts.MarkDeleted() || !accounts.Purge() ||
        fail_at == PartyWriteStep::kDetailAccount) {
      return false;
    }
    return OpenCustomerIndexes(module, customers) &&
           FindCustomer(module, customers, "dwbh.enx", number) != 0 && customers.MarkDeleted() &&
           customers.Purge() && fail_at != PartyWriteStep::kPartyTable;
  });
  return deleted ? CustomerOutcome::kDone : CustomerOutcome::kWriteFailed;
}

CustomerMessage MessageOf(CustomerOutcome outcome, CustomerOperation operation) {
  switch (outcome) {
    case CustomerOutcome::kDone:
      return {operation == CustomerOperation::kModify ? "成功！" : "", rt::kBoxInformation};
    case CustomerOutcome::kEmptyNumberOrName:
      return {"客户编号名称不能为空", 0};
    case CustomerOutcome::kNoLevelShown:
      return {"可否挂账不能为空", 0};
    case CustomerOutcome::kNoRegion:
      return {"请选择区域", 0};
    case CustomerOutcome::kBackupFailed:
      if (operation == CustomerOperation::kDelete) return {};
      return {operation == CustomerOperation::kAdd ? "备份失败" : "数据备份失败", 0};
    case CustomerOutcome::kNumberTaken:
      return {"编号重复，请修改", 0};
    case CustomerOutcome::kNameTaken:
      return {"名称重复，请修改", 0};
    case CustomerOutcome::kLevelEmpty:
      return {"请填写客户级别", rt::kBoxCritical};
    case CustomerOutcome::kNumberMissing:
      return {"编号不存在，请修改", 0};
    case CustomerOutcome::kWriteFailed:
      return {operation == CustomerOperation::kDelete ? "删除失败" : "添加失败", rt::kBoxCritical};
  }
  return {};
}

}  // namespace tarvin
