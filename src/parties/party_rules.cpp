/*
 * Gives new trading parties their numbers, checks what a party write is given, and runs that write
 * as one change over the party table and the detail accounts. The detail account functions take
 * their constants from RulesOf. An edit enters through RunPartyModify: a rename goes to
 * RunPartyKeyChange, a bare renumber straight to RunOwnerKeyChange, and the rest to
 * RunPartyChange. The first two end in ChangeKey, which also reaches the other holders of the key.
 * Paths, password and settings come from the CustomerModule passed in, and no state but the
 * constant rules is kept between calls.
 */
#include "parties/party_rules.h"

#include "core/read_result.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kNumberField = "单位编号";

// The party kind whose records the table holds: its numbers' holders are that kind's.
PartyKind KindOfTable(const CustomerModule& module, std::string_view table_path) {
  // Both paths pass through rt::ToOsPath so that they are compared in one form. A path that
  // matches neither table counts as the customers', and its candidates are then checked against
  // the documents that hold customer numbers.
  if (rt::ToOsPath(table_path) == rt::ToOsPath(module.SupplierTable())) return PartyKind::kSuppliers;
  if (rt::ToOsPath(table_path) == rt::ToOsPath(module.OtherReceivableTable()))
    return PartyKind::kOtherReceivables;
  return PartyKind::kCustomers;
}

// Counts up from the first candidate until neither a record (`taken`) nor a pending document holds
// it; empty, with the holder's reason in `unread`, when a holder cannot be read.
std::string NextFreeNumber(const CustomerModule& module, rt::TableFile& table, std::string_view table_path,
                           int start, const std::function<bool(const std::string&)>& taken,
                           std::string* unread) {
  const PartyKind kind = KindOfTable(module, table_path);
  const int records = table.RecordCount();
  // With records present the count starts past start + n: three records from 800001 give 800001 +
  // 3 + 1 = 800005, and 800002 to 800004 are not tried even if free. The sum is made in long long,
  // so a large count cannot overflow int.
  long long candidate = records == 0 ? start : static_cast<long long>(start) + records + 1;
  for (;; ++candidate) {
    const std::string number = std::to_string(candidate);
    // The table is asked first, so the holders are opened only for a number no record has. The
    // loop has no upper limit: it ends at a free number or at a holder that cannot be read.
    if (taken(number)) continue;
    const KeyUse held = PartyNumberHeld(module, kind, number);
    // An unread holder ends the search, since the next candidate would have to be confirmed
    // against the same holder.
    if (!held.read) {
      if (unread != nullptr) *unread = held.read.Reason();
      return {};
    }
    if (!held.held) return number;
  }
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
  // Reached for kCustomers and for a value no case names, so a caller always gets a set of rules.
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
  // Table and index must both be open before SeekIndex is asked. An empty result carries no reason
  // here, as nullptr is passed for it; a caller that has to say why uses PartyNextNumber.
  if (!module.OpenTable(table_path, table) || !table.OpenIndex(index_path, kNumberField)) return {};
  return NextFreeNumber(
      module, table, table_path, start,
      [&](const std::string& number) { return table.SeekIndex(index_path, rt::Value(number)); }, nullptr);
}

std::string PartyNextNumber(const CustomerModule& module, std::string_view table_path, int start,
                            std::string* unread) {
  // Cleared first, so a reason left from an earlier call cannot be taken for this one's.
  if (unread) unread->clear();
  rt::TableFile table;
  if (!module.OpenTable(table_path, table)) {
    if (unread) *unread = TableUnread(table_path).Reason();
    return {};
  }
  return NextFreeNumber(
      module, table, table_path, start,
      [&](const std::string& number) {
        // First() goes back to the top for each candidate, so the search does not depend on where
        // the previous one left the table.
        return table.First() && table.Find(rt::TableFilter().Equals(kNumberField, number));
      },
      unread);
}

KeyUse PartyNumberHeld(const CustomerModule& module, PartyKind kind, std::string_view number) {
  const std::optional<KeyKind> numbers = NumberKindOf(kind);
  // Other receivables have no number kind, so their numbers count as free without a table being
  // opened, and NextFreeNumber stops at the first candidate no record has.
  if (!numbers || number.empty()) return {};
  const rt::ScopedSecret password = module.TablePassword();
  const SharedContext& context = module.Context();
  for (const HolderPlace& place :
       HolderPlaces(context.key_holders, context.program_folder, *numbers, KeyRef{{}, std::string(number)})) {
    if (place.holder->record) continue;  // the party table, which the caller asks itself
    rt::TableFile table;
    // -1 stands for a table that did not open and keeps it apart from a count of 0. An unread
    // place ends the check at once, since a later place without the number would not prove it
    // free.
    const int count = table.Open(place.path, password.View()) ? table.Count(KeySelection(place, number)) : -1;
    if (count < 0) return {false, TableUnread(place.path)};
    if (count != 0) return {true, ReadResult::Loaded()};
  }
  return {};
}

std::optional<std::string> PartyNumberHeldRefusal(const CustomerModule& module, PartyKind kind,
                                                  std::string_view number) {
  const KeyUse held = PartyNumberHeld(module, kind, number);
  // Unread comes first: `held` is false in that case too, and testing it first would let the
  // number through unconfirmed.
  if (!held.read) return UnreadText(held.read, "无法确认该编号未被使用");
  if (!held.held) return std::nullopt;
  return WithWayForward("编号“" + std::string(number) + "”仍是未执行单据中原单位的编号，不能给其他单位使用",
                        kOtherNumberWayForward);
}

std::string NoNumberText(std::string_view unread) { return std::string(unread) + "，不能给出编号"; }

bool NamesNoParty(std::string_view number, std::string_view name) {
  // The whole text is compared: either one equal to 默认 is enough, while a longer text that merely
  // contains it passes.
  return number == kNoPartyName || name == kNoPartyName;
}

bool NumberOrNameMissing(std::string_view number, std::string_view name) {
  return rt::IsBlank(number) || name.empty();
}

bool AutomaticNumbering(const CustomerModule& module) {
  // Any stored text other than 是 counts as off.
  return rt::ReadIniItem(module.ProgramSettingsFile(), "客户编号设置", "是否自动", "是") == "是";
}

bool SetAutomaticNumbering(const CustomerModule& module, bool automatic) {
  // Writes the two words AutomaticNumbering tells apart, under the same section and item; a change
  // to either has to be made in both functions.
  return rt::WriteIniItem(module.ProgramSettingsFile(), "客户编号设置", "是否自动", automatic ? "是" : "否");
}

std::string PartyBackup(const CustomerModule& module, std::string_view party_table) {
  const std::string folder = module.TemporaryFolder();
  if (!rt::FileExists(folder)) rt::CreateFolder(folder);
  {
    // A killed change (a rename reaches both tables) left journals to play back before the copies.
    const rt::ScopedSecret password = module.TablePassword();
    SettleJournals(party_table, password.View());
    SettleJournals(module.DetailAccountTable(), password.View());
  }
  // The copies run in this order and stop at the first failure, so when the party table cannot be
  // copied, a bf2.edb from an earlier backup stays as it was.
  for (const auto& [table, copy] : {std::pair{std::string(party_table), rt::JoinPath(folder, "bf1.edb")},
                                    {module.DetailAccountTable(), rt::JoinPath(folder, "bf2.edb")}})
    if (!rt::CopyTableFiles(table, copy)) return CopyFailure(table, copy);
  return {};
}

bool FindDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(RulesOf(kind).general_account)).Equals("明细科目", std::string(name));
  // Both fields have to match, because one name can stand under several accounts.
  return accounts.First() && accounts.Find(filter);
}

bool AppendDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance) {
  const PartyKindRules& rules = RulesOf(kind);
  // The values go by position: 3 the account, 4 the name, 5 the balance, 6 the direction.
  // RewriteDetailAccount writes the same places by number, so a changed field order has to be
  // followed in both.
  return accounts.Append({"", "", std::string(rules.general_account), std::string(name),
                          rules.account_carries_balance ? rt::Value(balance) : rt::Value(),
                          std::string(rules.direction)});
}

bool RewriteDetailAccount(rt::TableFile& accounts, PartyKind kind, std::string_view name, double balance) {
  const PartyKindRules& rules = RulesOf(kind);
  std::vector<rt::FieldValue> values = {{3, rt::Value(std::string(rules.general_account))},
                                        {4, rt::Value(std::string(name))},
                                        {6, rt::Value(std::string(rules.direction))}};
  // For a kind that carries no balance, field 5 is left out of the list and keeps what it holds.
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
  // Only a completed commit reaches this line; each earlier return gives a refusal and leaves the
  // outcome at its default.
  result.outcome = KeyOutcome::kDone;
  return result;
}

std::optional<PartyFigureRefusal> ReadPartyFigures(std::span<std::string> texts,
                                                   std::initializer_list<PartyFigureField> fields,
                                                   const std::function<bool(int field)>& check) {
  // Places count from 1, so place 1 is texts[0]. A place outside `texts` is passed over without a
  // refusal, as is one `check` turns down.
  const auto wanted = [&](const PartyFigureField& f) {
    return f.field >= 1 && static_cast<std::size_t>(f.field) <= texts.size() && (!check || check(f.field));
  };
  for (const PartyFigureField& f : fields) {
    if (!wanted(f)) continue;
    // This pass only reads: a refusal at the third field leaves the first two as typed. The 0.0
    // lets a blank text pass.
    const TypedFigure figure = ReadTypedFigure(texts[static_cast<std::size_t>(f.field - 1)], f.kind, 0.0);
    if (!figure) return PartyFigureRefusal{f.field, TypedFigureRefusal(f.label, figure)};
  }
  for (const PartyFigureField& f : fields) {
    if (!wanted(f)) continue;
    std::string& text = texts[static_cast<std::size_t>(f.field - 1)];
    // Called without the 0.0, so a blank text gives no figure and is not overwritten with a zero.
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

std::optional<KeyKind> NumberKindOf(PartyKind kind) {
  switch (kind) {
    case PartyKind::kCustomers:
      return KeyKind::kCustomerNumber;
    case PartyKind::kSuppliers:
      return KeyKind::kSupplierNumber;
    case PartyKind::kOtherReceivables:
      break;
  }
  // Without a number kind the callers leave the number alone: PartyNumberHeld reports it free,
  // RunPartyModify falls back to RunPartyChange, and RunPartyKeyChange adds nothing to `along`.
  return std::nullopt;
}

namespace {

// The party's own change through the registry: its table and this unit's slkm.edb joined as the
// owner's tables, `work` writing them.
KeyChangeResult RunOwnerKeyChange(const CustomerModule& module, KeyChange change,
                                  std::string_view party_table, const PartyChangeWork& work,
                                  PartyWriteStep fail_at) {
  const std::string accounts_path = module.DetailAccountTable();
  change.own_tables = {std::string(party_table), accounts_path};
  // An empty `work`, as a delete gives, is not wrapped: the wrapper would count as non-empty and
  // throw std::bad_function_call when run. It captures by reference, which holds because ChangeKey
  // is called before this function returns.
  if (work)
    change.work = [&](rt::TableChange& tables) {
      return work(tables.Table(party_table), tables.Table(accounts_path));
    };
  if (fail_at != PartyWriteStep::kNone) {
    const std::string failing =
        fail_at == PartyWriteStep::kPartyTable ? std::string(party_table) : accounts_path;
    // Answers false for the chosen table and true for any other. The path is captured by value, as
    // `failing` ends with this block.
    change.probe = [failing](std::string_view path) { return rt::ToOsPath(path) != rt::ToOsPath(failing); };
  }
  return ChangeKey(module.Context(), change);
}

}  // namespace

KeyChangeResult RunPartyModify(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                               std::string_view number, const std::optional<std::string>& rename_to,
                               const PartyChangeWork& work, const std::optional<std::string>& renumber_to) {
  // A new name reaches the other holders of the party's name, a new number those of its number.
  if (rename_to)
    return RunPartyKeyChange(module, kind, party_table, number, rename_to, work, PartyWriteStep::kNone,
                             renumber_to);
  const std::optional<KeyKind> numbers = NumberKindOf(kind);
  if (!renumber_to || !numbers) return RunPartyChange(module, party_table, work);
  KeyChange change;
  change.kind = *numbers;
  // The number is both the code that finds the record and the key that changes, so it fills the
  // first two places.
  change.keys = {KeyRef{std::string(number), std::string(number), {}}};
  change.rename_to = renumber_to;
  return RunOwnerKeyChange(module, std::move(change), party_table, work, PartyWriteStep::kNone);
}

KeyChangeResult RunPartyKeyChange(const CustomerModule& module, PartyKind kind, std::string_view party_table,
                                  std::string_view number, std::optional<std::string> rename_to,
                                  const PartyChangeWork& work, PartyWriteStep fail_at,
                                  const std::optional<std::string>& renumber_to) {
  KeyChange change;
  change.kind = KeyKindOf(kind);
  change.keys = {KeyRef{std::string(number), {}, {}}};
  const bool deleted = !rename_to;
  change.rename_to = std::move(rename_to);
  // The number joins in two cases: a delete takes it along with nullopt, and a rename only when
  // there is a new number too. A plain rename leaves `along` empty.
  if (const std::optional<KeyKind> numbers = NumberKindOf(kind); numbers && (deleted || renumber_to))
    change.along.push_back({*numbers, KeyRef{std::string(number), std::string(number), {}},
                            deleted ? std::nullopt : renumber_to});
  return RunOwnerKeyChange(module, std::move(change), party_table, work, fail_at);
}

}  // namespace tarvin
