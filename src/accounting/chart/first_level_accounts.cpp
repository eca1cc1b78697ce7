#include "accounting/chart/first_level_accounts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/multi_column_structure.h"
#include "accounting/chart/voucher_line.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The tables a rename reaches, with the fields that name the account, in the order of
// FirstLevelStep from kGeneral on. zzkm, slkm and pz come with every unit; the others only when
// they exist.
struct NamingTable {
  std::string_view name;
  std::vector<std::string_view> fields;
  bool required;
};
const std::vector<NamingTable>& NamingTables() {
  static const std::vector<NamingTable> tables = {
      {"zzkm.edb", {"总账科目"}, true},  {"slkm.edb", {"总账科目"}, true},
      {"dlkm.edb", {"总账科目"}, false}, {"pz.edb", {"总账科目", "核算科目"}, true},
      {"fpfa.edb", {"总账科目"}, false}, {"bb.edb", {"总账科目"}, false},
      {"mxbb.edb", {"总账科目"}, false}, {"zzk.edb", {"总账科目"}, false},
      {"dwxx.edb", {"总账科目"}, false},
  };
  return tables;
}

ChartOutcome Refusal(std::string_view message) { return {false, std::string(message), 0, {}, 0}; }
// A failed write: its reason (the table and why), then the command's word.
ChartOutcome WriteFailure(const std::string& reason, std::string_view word) {
  return {false, FailureText(reason, word), rt::kBoxCritical, reason, 0};
}

rt::TableFilter NamedAccount(std::string_view field, const std::string& name) {
  rt::TableFilter filter;
  filter.Equals(field, name);
  return filter;
}

// The input checks 保存 and 修改 share; empty when the boxes make an account.
std::string_view InputRefusal(const FirstLevelAccount& account) {
  if (account.name.empty()) return "请填写科目名称";
  if (account.direction.empty()) return "请选择资金类型";
  if (account.quick.empty()) return "请输入快捷方式";
  // The name becomes part of the account's allocation table names.
  if (AllocationTablePath("x", account.name).empty()) return "科目名称不能含有特殊字符";
  return {};
}

// Another account than `self` (a record number, 0 for none) holds the name or, when not empty,
// the number.
std::string_view DuplicateRefusal(const rt::TableFile& general, const FirstLevelAccount& account, int self) {
  const auto others = [&](std::string_view field, const std::string& value) {
    const std::optional<std::vector<rt::FieldRow>> rows = general.ReadFields({}, NamedAccount(field, value));
    if (!rows) return true;
    return std::any_of(rows->begin(), rows->end(),
                       [self](const rt::FieldRow& row) { return row.record != self; });
  };
  if (others("总账科目", account.name)) return "名称重复";
  // An empty number is allowed, and no duplicate of another empty one.
  if (!account.number.empty() && others("编号", account.number)) return "编号重复";
  return {};
}

// The account's texts that do not fit zzkm.edb's fields: the name and the number are keys, the
// quick code is looked up by; none of them may be cut.
std::optional<TextLimit> AccountTextTooLong(const std::vector<rt::FieldDesc>& fields,
                                            const FirstLevelAccount& account) {
  for (const auto& [field, text, label] :
       {std::tuple{"总账科目", &account.name, "科目名称"}, std::tuple{"编号", &account.number, "科目编号"},
        std::tuple{"快捷方式", &account.quick, "快捷方式"}}) {
    if (auto limit = NamedFieldTooLong(fields, field, *text, label)) return limit;
  }
  return std::nullopt;
}

std::vector<rt::Value> AccountValues(const FirstLevelAccount& account) {
  return {account.name, account.direction, account.quick, account.number, account.kind};
}

// Writes `to` into `field` of every record holding `from` there.
bool RenameIn(rt::TableFile& table, std::string_view field, const std::string& from, const std::string& to) {
  const std::optional<std::vector<rt::FieldRow>> rows = table.ReadFields({}, NamedAccount(field, from));
  if (!rows) return false;
  for (const rt::FieldRow& row : *rows)
    if (!table.Goto(row.record) || !table.Write(field, to)) return false;
  return true;
}

// The tables that carry an account's 方向 beside zzkm, with the field naming the account.
constexpr std::pair<std::string_view, std::string_view> kDirectionCopies[] = {
    {"slkm.edb", "总账科目"}, {"dlkm.edb", "总账科目"}, {"pz.edb", "核算科目"},
    {"bb.edb", "总账科目"},   {"mxbb.edb", "总账科目"}, {"zzk.edb", "总账科目"}};

// The records of `table` that `rows` selects take the new fund type: a row of the other type also
// turns its 余额, which is debit − credit for "真" and credit − debit for "假", and the amounts of the
// fields from `first_turned` (1-based; 0 for none) on: an allocation row's shares, which split its
// line's amount signed the same way. The books group and place an account by the 方向 of its rows,
// so a type changed in zzkm alone would never reach them.
bool FollowDirection(rt::TableFile& table, const rt::TableFilter& rows, const std::string& direction,
                     int first_turned = 0) {
  std::vector<std::string> fields = {"方向"};
  for (int n = 1; n <= table.FieldCount(); ++n) {
    const std::string name = table.FieldName(n);
    if (name == "余额" || (first_turned > 0 && n >= first_turned)) fields.push_back(name);
  }
  const std::optional<std::vector<rt::FieldRow>> found = table.ReadFields(fields, rows);
  if (!found) return false;
  for (const rt::FieldRow& row : *found) {
    const std::string side = row.values[0].ToText();
    if (side == direction || (side != "真" && side != "假")) continue;
    std::vector<rt::FieldValue> values = {{"方向", direction}};
    for (std::size_t k = 1; k < fields.size(); ++k) {
      const double amount = row.values[k].ToNumber();
      values.push_back({fields[k], amount == 0 ? 0.0 : -amount});  // never a stored -0
    }
    if (!table.Goto(row.record) || !table.Write(values)) return false;
  }
  return true;
}

// An allocation table of the account (<account>fzpz.edb or fzpzmb.edb at `from`) put at `to`, the
// same path or the renamed one, with its rows turned to `direction`: a copy is turned and built
// beside the target, and the old file set aside, as steps of the change.
bool PlaceTurnedAllocationTable(rt::TableChange& change, const std::string& from, const std::string& to,
                                const std::string& direction, std::string_view password) {
  const StagedTable staged(to);
  const int first_share = static_cast<int>(AllocationLineFields({}).size()) + 1;
  const auto make = [&] {
    rt::TableFile turned;
    return rt::CopyTableFiles(from, staged.new_path) && turned.Open(staged.new_path, password) &&
           FollowDirection(turned, {}, direction, first_share);
  };
  return staged.Build(change, password, make) && change.SetTableAside(from, password) &&
         staged.Place(change, password);
}

// The account's allocation tables: <account>fzpz.edb and <account>fzpzmb.edb.
constexpr std::string_view kAllocationSuffixes[] = {"fzpz", "fzpzmb"};

// A change that moves the account's allocation tables journals the moves in the program folder.
// False with the table that does not open, and why, in `failure`.
bool OpenChange(const AccountingModule& module, rt::TableChange& change, const rt::ScopedSecret& password,
                const std::vector<std::string_view>& names, std::string& failure, bool moves_files = false) {
  std::vector<rt::TableChange::File> files;
  std::vector<std::string> paths;
  for (const NamingTable& table : NamingTables()) {
    if (std::find(names.begin(), names.end(), table.name) == names.end()) continue;
    const std::string path = module.UnitTable(table.name);
    if (table.required || rt::FileExists(path)) paths.push_back(path);
  }
  for (const std::string& path : paths) files.push_back({path, password.View()});
  if (moves_files ? change.Open(files, module.Context().program_folder) : change.Open(files)) return true;
  failure = TablesUnopened(paths, password.View());
  return false;
}

}  // namespace

std::vector<std::string> BuiltInAccounts(const AccountingModule& module) {
  std::vector<std::string> names;
  const std::string config = rt::JoinPath(module.Context().program_folder, "cspz.ini");
  for (const std::string& account : rt::Split(rt::ReadIniItem(config, "配置", "一级", ""), "/")) {
    const std::vector<std::string> parts = rt::Split(account, ",");
    if (!parts.empty() && !rt::IsBlank(parts[0])) names.push_back(parts[0]);
  }
  return names;
}

ChartOutcome AddFirstLevelAccount(const AccountingModule& module, const FirstLevelAccount& account) {
  if (const std::string_view refusal = InputRefusal(account); !refusal.empty()) return Refusal(refusal);
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  std::string failure;
  if (!OpenChange(module, change, password, {"zzkm.edb"}, failure))
    return WriteFailure(failure, "添加失败！");
  rt::TableFile& general = change.Table(module.UnitTable("zzkm.edb"));
  if (const std::optional<TextLimit> limit = AccountTextTooLong(general.Fields(), account))
    return Refusal(TooLongMessage(*limit));
  if (const std::string_view refusal = DuplicateRefusal(general, account, 0); !refusal.empty())
    return Refusal(refusal);
  if (!general.Append(AccountValues(account)) || !change.Commit())
    return WriteFailure(TableUnwritten(module.UnitTable("zzkm.edb")), "添加失败！");
  return {true, {}, 0, {}, account.kind};
}

ChartOutcome ModifyFirstLevelAccount(const AccountingModule& module, const std::string& old_name,
                                     const FirstLevelAccount& account, FirstLevelStep fail_at) {
  if (const std::string_view refusal = InputRefusal(account); !refusal.empty()) return Refusal(refusal);
  const std::vector<std::string> built_in = BuiltInAccounts(module);
  if (old_name.empty() || std::find(built_in.begin(), built_in.end(), old_name) != built_in.end())
    return Refusal(kBuiltInRenameMessage);
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  std::vector<std::string_view> names;
  for (const NamingTable& table : NamingTables()) names.push_back(table.name);
  std::string failure;
  if (!OpenChange(module, change, password, names, failure, true)) return WriteFailure(failure, "修改失败");
  const std::string general_path = module.UnitTable("zzkm.edb");
  rt::TableFile& general = change.Table(general_path);
  if (const std::optional<TextLimit> limit = AccountTextTooLong(general.Fields(), account))
    return Refusal(TooLongMessage(*limit));
  // The new name goes into every table that names the account; none may cut it.
  for (const NamingTable& table : NamingTables()) {
    const rt::TableFile& file = change.Table(module.UnitTable(table.name));
    if (!file.IsOpen()) continue;
    for (std::string_view field : table.fields) {
      if (const auto limit = NamedFieldTooLong(file.Fields(), field, account.name, "科目名称"))
        return Refusal(TooLongMessage(*limit));
    }
  }
  // The old name must still be there, and only its own record may hold the new name or number.
  const std::optional<std::vector<rt::FieldRow>> own =
      general.ReadFields({}, NamedAccount("总账科目", old_name));
  if (!own) return WriteFailure(TableUnread(general_path).Reason(), "修改失败");
  if (own->empty()) return WriteFailure("科目“" + old_name + "”已不存在", "修改失败");
  if (const std::string_view refusal = DuplicateRefusal(general, account, own->front().record);
      !refusal.empty())
    return Refusal(refusal);
  const std::string old_direction = general.Goto(own->front().record) ? general.ReadText("方向") : "";
  const bool turned = old_direction != account.direction;
  // The allocation tables take the new name and fund type in the change: renamed, or replaced by a
  // turned copy, and back unless it commits. The change holds no more tables, so the copy is built
  // beside it rather than written through it.
  bool ok = fail_at != FirstLevelStep::kAllocationFiles;
  std::string failed = general_path;  // the table the first failed write was at
  for (const std::string_view suffix : kAllocationSuffixes) {
    const std::string from = AllocationTablePath(module.UnitFolder(), old_name, suffix);
    const std::string to = AllocationTablePath(module.UnitFolder(), account.name, suffix);
    if (ok) failed = from;
    if (!ok || from.empty() || !rt::FileExists(from)) continue;
    if (to.empty())
      ok = false;
    else if (turned)
      ok = PlaceTurnedAllocationTable(change, from, to, account.direction, password.View());
    else if (from != to)
      ok = change.MoveTable(from, to, password.View());
  }
  if (ok) failed = general_path;
  ok = ok && general.Goto(own->front().record) &&
       general.Write({{"总账科目", account.name},
                      {"方向", account.direction},
                      {"快捷方式", account.quick},
                      {"编号", account.number},
                      {"属性", account.kind}});
  int step = static_cast<int>(FirstLevelStep::kGeneral);
  for (const NamingTable& table : NamingTables()) {
    rt::TableFile& file = change.Table(module.UnitTable(table.name));
    if (ok) failed = module.UnitTable(table.name);
    if (ok && file.IsOpen() && old_name != account.name) {
      for (std::string_view field : table.fields) ok = ok && RenameIn(file, field, old_name, account.name);
    }
    for (const auto& [copy, field] : kDirectionCopies)
      if (ok && file.IsOpen() && copy == table.name && turned)
        ok = FollowDirection(file, NamedAccount(field, account.name), account.direction);
    if (static_cast<int>(fail_at) == step++) ok = false;
  }
  if (ok) failed = general_path;
  if (!ok || !change.Commit()) {
    const std::string reason = TableUnwritten(failed);
    // A failed commit has ended the change already, keeping its reason.
    if (change.IsOpen()) change.Rollback();
    return WriteFailure(reason, "修改失败");
  }
  return {true, {}, 0, {}, account.kind};
}

ChartOutcome DeleteFirstLevelAccount(const AccountingModule& module, const std::string& name,
                                     FirstLevelStep fail_at) {
  const std::vector<std::string> built_in = BuiltInAccounts(module);
  if (name.empty() || std::find(built_in.begin(), built_in.end(), name) != built_in.end())
    return Refusal(kBuiltInDeleteMessage);
  // The books' copies before a delete; nothing restores from them, since the change rolls back.
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  for (std::string_view table : {"dlkm.edb", "slkm.edb", "zzkm.edb", "pz.edb"})
    rt::CopyTableFiles(module.UnitTable(table), rt::JoinPath(lsk, table));
  rt::TableFile vouchers;
  if (!module.OpenAccountingTable(module.VoucherTablePath(), vouchers))
    return WriteFailure(TableUnread(module.VoucherTablePath()).Reason(), "删除失败");
  rt::TableFilter lines = NamedAccount("核算科目", name);
  const rt::Condition with_amount = [](const rt::TableFile& line) {
    return std::fabs(line.ReadNumber("借方金额")) > 1e-7 || std::fabs(line.ReadNumber("贷方金额")) > 1e-7;
  };
  const int used = vouchers.Count(rt::Selection(lines, with_amount));
  // Opening lines (号 0) are 上年初始化's: their way forward is there, not in the vouchers.
  const int booked =
      used > 0 ? vouchers.Count(rt::Selection(lines,
                                              [&with_amount](const rt::TableFile& line) {
                                                return line.ReadNumber("号") != 0 && with_amount(line);
                                              }))
               : 0;
  vouchers.Close();
  if (used < 0 || booked < 0)
    return WriteFailure(TableUnread(module.VoucherTablePath()).Reason(), "删除失败");
  if (used > 0)
    return Refusal(WithWayForward(std::string(kBookedAccountRefusal),
                                  booked > 0 ? kVoucherLinesWayForward : kOpeningBalanceWayForward));
  std::string unread;
  const int balances = BalanceRowsWithAmounts(module, name, {}, &unread);
  if (balances < 0) return WriteFailure(unread, "删除失败");
  if (balances > 0)
    return Refusal(WithWayForward(std::string(kAccountHasBalances), kOpeningBalanceWayForward));
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  std::string failure;
  if (!OpenChange(module, change, password, {"zzkm.edb", "slkm.edb", "dlkm.edb"}, failure, true))
    return WriteFailure(failure, "删除失败");
  // The table the first failed write was at.
  std::string failed = AllocationTablePath(module.UnitFolder(), name, kAllocationSuffixes[0]);
  // The account's allocation tables go with it: a later account of its name would otherwise take
  // over their columns and rows as its built structure. Set aside in the change, they are removed
  // once it commits.
  bool ok = fail_at != FirstLevelStep::kAllocationFiles;
  for (const std::string_view suffix : kAllocationSuffixes) {
    const std::string path = AllocationTablePath(module.UnitFolder(), name, suffix);
    if (ok) failed = path;
    if (ok && !path.empty() && rt::FileExists(path)) ok = change.SetTableAside(path, password.View());
  }
  for (const auto& [table, step] : {std::pair{"dlkm.edb", FirstLevelStep::kMultiColumn},
                                    std::pair{"slkm.edb", FirstLevelStep::kThreeColumn},
                                    std::pair{"zzkm.edb", FirstLevelStep::kGeneral}}) {
    rt::TableFile& file = change.Table(module.UnitTable(table));
    if (ok) failed = module.UnitTable(table);
    if (ok && file.IsOpen()) ok = file.MarkDeleted(NamedAccount("总账科目", name)) && file.Purge();
    if (fail_at == step) ok = false;
  }
  if (ok) failed = module.UnitTable("zzkm.edb");
  if (!ok || !change.Commit()) {
    const std::string reason = TableUnwritten(failed);
    // A failed commit has ended the change already, keeping its reason.
    if (change.IsOpen()) change.Rollback();
    return WriteFailure(reason, "删除失败");
  }
  return {true, {}, 0, {}, 0};
}

}  // namespace tarvin
