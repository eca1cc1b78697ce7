#include "parties/party_rules.h"

#include "core/read_result.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr std::string_view kNumberField = "单位编号";

// Counts up from the first candidate until `taken` says no.
std::string NextFreeNumber(rt::TableFile& table, int start,
                           const std::function<bool(const std::string&)>& taken) {
  const int records = table.RecordCount();
  long long candidate = records == 0 ? start : static_cast<long long>(start) + records + 1;
  while (taken(std::to_string(candidate))) ++candidate;
  return std::to_string(candidate);
}

}  // namespace

const PartyKindRules& RulesOf(PartyKind kind) {
  static const PartyKindRules customers{PartyKind::kCustomers, 800001, "应收账款", "真", true};
  static const PartyKindRules suppliers{PartyKind::kSuppliers, 900001, "应付账款", "假", true};
  static const PartyKindRules others{PartyKind::kOtherReceivables, 700001, "其他应收款", "真", false};
  switch (kind) {
    case PartyKind::kSuppliers:
      return suppliers;
    case PartyKind::kOtherReceivables:
      return others;
    case PartyKind::kCustomers:
      break;
  }
  return customers;
}

std::string PartyTableOf(const CustomerModule& module, PartyKind kind) {
  switch (kind) {
    case PartyKind::kSuppliers:
      return module.SupplierTable();
    case PartyKind::kOtherReceivables:
      return module.OtherReceivableTable();
    case PartyKind::kCustomers:
      break;
  }
  return module.CustomerTable();
}

std::string CustomerNextNumber(const CustomerModule& module, std::string_view table_path,
                               std::string_view index_path, int start) {
  rt::TableFile table;
  if (!module.OpenTable(table_path, table) || !table.OpenIndex(index_path, kNumberField)) return {};
  return NextFreeNumber(table, start, [&](const std::string& number) {
    return table.SeekIndex(index_path, rt::Value(number));
  });
}

std::string PartyNextNumber(const CustomerModule& module, std::string_view table_path, int start,
                            std::string* unread) {
  if (unread) unread->clear();
  rt::TableFile table;
  if (!module.OpenTable(table_path, table)) {
    if (unread) *unread = TableUnread(table_path).Reason();
    return {};
  }
  return NextFreeNumber(table, start, [&](const std::string& number) {
    return table.First() && table.Find(rt::TableFilter().Equals(kNumberField, number));
  });
}

std::string NoNumberText(std::string_view unread) { return std::string(unread) + "，不能给出编号"; }

bool NamesNoParty(std::string_view number, std::string_view name) {
  return number == kNoPartyName || name == kNoPartyName;
}

bool AutomaticNumbering(const CustomerModule& module) {
  return rt::ReadIniItem(module.ProgramSettingsFile(), "客户编号设置", "是否自动", "是") == "是";
}

bool SetAutomaticNumbering(const CustomerModule& module, bool automatic) {
  return rt::WriteIniItem(module.ProgramSettingsFile(), "客户编号设置", "是否自动", automatic ? "是" : "否");
}

bool PartyBackup(const CustomerModule& module, std::string_view party_table) {
  const std::string folder = module.TemporaryFolder();
  if (!rt::FileExists(folder)) rt::CreateFolder(folder);
  {
    // A killed change (a rename reaches both tables) left journals to play back before the copies.
    const rt::ScopedSecret password = module.TablePassword();
    SettleJournals(party_table, password.View());
    SettleJournals(module.DetailAccountTable(), password.View());
  }
  return rt::CopyTableFiles(party_table, rt::JoinPath(folder, "bf1.edb")) &&
         rt::CopyTableFiles(module.DetailAccountTable(), rt::JoinPath(folder, "bf2.edb"));
}

bool FindDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(RulesOf(kind).general_account)).Equals("明细科目", std::string(name));
  return accounts.First() && accounts.Find(filter);
}

bool AppendDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance) {
  const PartyKindRules& rules = RulesOf(kind);
  return accounts.Append({"", "", std::string(rules.general_account), std::string(name),
                          rules.account_carries_balance ? rt::Value(balance) : rt::Value(),
                          std::string(rules.direction)});
}

bool RewriteDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance) {
  const PartyKindRules& rules = RulesOf(kind);
  std::vector<rt::FieldValue> values = {{3, rt::Value(std::string(rules.general_account))},
                                        {4, rt::Value(std::string(name))},
                                        {6, rt::Value(std::string(rules.direction))}};
  if (rules.account_carries_balance) values.emplace_back(5, rt::Value(balance));
  return accounts.Write(values);
}

KeyChangeResult RunPartyChange(const CustomerModule& module, std::string_view party_table,
                               const PartyChangeWork& work) {
  const rt::ScopedSecret password = module.TablePassword();
  const std::string accounts_path = module.DetailAccountTable();
  KeyChangeResult result;
  rt::TableChange change;
  if (!change.Open({{std::string(party_table), password.View()}, {accounts_path, password.View()}})) {
    result.refusal = TablesUnopened({std::string(party_table), accounts_path}, password.View());
    return result;
  }
  // Either table's write may be the one refused: said by the one that takes no write, once the
  // change has let both go.
  if (!work(change.Table(party_table), change.Table(accounts_path))) {
    change.Rollback();
    result.refusal = TablesUnopened({std::string(party_table), accounts_path}, password.View());
    return result;
  }
  if (!change.Commit()) {
    result.refusal = TablesUnopened({std::string(party_table), accounts_path}, password.View());
    return result;
  }
  result.outcome = KeyOutcome::kDone;
  return result;
}

std::optional<PartyFigureRefusal> ReadPartyFigures(std::span<std::string> texts,
                                                   std::initializer_list<PartyFigureField> fields,
                                                   const std::function<bool(int field)>& check) {
  const auto wanted = [&](const PartyFigureField& f) {
    return f.field >= 1 && static_cast<std::size_t>(f.field) <= texts.size() && (!check || check(f.field));
  };
  for (const PartyFigureField& f : fields) {
    if (!wanted(f)) continue;
    const TypedFigure figure = ReadTypedFigure(texts[static_cast<std::size_t>(f.field - 1)], f.kind, 0.0);
    if (!figure) return PartyFigureRefusal{f.field, TypedFigureRefusal(f.label, figure)};
  }
  for (const PartyFigureField& f : fields) {
    if (!wanted(f)) continue;
    std::string& text = texts[static_cast<std::size_t>(f.field - 1)];
    if (const TypedFigure figure = ReadTypedFigure(text, f.kind)) text = rt::NumberToText(*figure);
  }
  return std::nullopt;
}

KeyKind KeyKindOf(PartyKind kind) {
  switch (kind) {
    case PartyKind::kSuppliers:
      return KeyKind::kSupplier;
    case PartyKind::kOtherReceivables:
      return KeyKind::kOtherReceivable;
    case PartyKind::kCustomers:
      break;
  }
  return KeyKind::kCustomer;
}

KeyChangeResult RunPartyModify(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                               std::string_view number, const std::optional<std::string>& rename_to,
                               const PartyChangeWork& work) {
  // Only a new name reaches the other holders of the party's name.
  if (rename_to) return RunPartyKeyChange(module, kind, party_table, number, rename_to, work);
  return RunPartyChange(module, party_table, work);
}

KeyChangeResult RunPartyKeyChange(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                                  std::string_view number, std::optional<std::string> rename_to,
                                  const PartyChangeWork& work, PartyWriteStep fail_at) {
  const std::string accounts_path = module.DetailAccountTable();
  KeyChange change;
  change.kind = KeyKindOf(kind);
  change.keys = {KeyRef{std::string(number), {}, {}}};
  change.rename_to = std::move(rename_to);
  change.own_tables = {std::string(party_table), accounts_path};
  if (work)
    change.work = [&](rt::TableChange& tables) {
      return work(tables.Table(party_table), tables.Table(accounts_path));
    };
  if (fail_at != PartyWriteStep::kNone) {
    const std::string failing =
        fail_at == PartyWriteStep::kPartyTable ? std::string(party_table) : accounts_path;
    change.probe = [failing](std::string_view path) { return rt::ToOsPath(path) != rt::ToOsPath(failing); };
  }
  return ChangeKey(module.Context(), change);
}

}  // namespace tarvin
