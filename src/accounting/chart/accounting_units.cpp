#include "accounting/chart/accounting_units.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "core/composed_text.h"
#include "core/data_directory.h"
#include "core/key_change.h"
#include "core/operator_table.h"
#include "core/read_result.h"
#include "core/settings_file.h"
#include "core/table_signals.h"
#include "core/text_limits.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/files/staged_writes.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr double kCodeTolerance = 1e-7;
constexpr std::string_view kCodeField = "单位代码";
constexpr std::string_view kNameField = "单位名称";
constexpr std::string_view kTurnedAccountWayForward =
    "请先在一级科目编辑中将两个单位的该科目设为同一资金类型";

// The session's books live in the logged-in unit's folder for the whole process, so that folder
// is neither removed nor moved under it.
bool IsLoggedInUnit(const SharedContext& context, double code) {
  const std::string folder = UnitFolderPath(context, code);
  return !folder.empty() && folder == context.accounting_folder;
}

UnitOutcome UnitRefused(std::string text) { return {false, {{std::move(text), 0}}, false}; }
UnitOutcome UnitFailed(std::string_view text) {
  return {false, {{std::string(text), rt::kBoxCritical}}, false};
}

bool SameUnitCode(double a, double b) { return std::abs(a - b) <= kCodeTolerance; }

using DetailPairs = std::set<std::pair<std::string, std::string>>;

// The (account, detail) pairs of a 三栏 detail table; nullopt when it does not open.
std::optional<DetailPairs> ThreeColumnDetails(const std::string& path, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  DetailPairs found;
  for (bool more = table.First(); more; more = table.Next())
    found.emplace(table.ReadText("总账科目"), table.ReadText("明细科目"));
  return found;
}

// The first detail of the target unit's chart that the imported one lacks while the unit's books
// hold it (lines, balances): the import would delete it and leave them behind. Say which and why.
std::optional<std::string> DetailDroppedWhileHeld(const SharedContext& context, const std::string& imported,
                                                  const std::string& target_folder,
                                                  std::string_view password) {
  const DetailPairs kept = ThreeColumnDetails(imported, password).value_or(DetailPairs{});
  const DetailPairs target =
      ThreeColumnDetails(rt::JoinPath(target_folder, "slkm.edb"), password).value_or(DetailPairs{});
  for (const auto& [account, name] : target) {
    if (kept.count({account, name}) != 0) continue;
    if (std::optional<std::string> held =
            KeyHeldIn(context, KeyKind::kDetailAccount, KeyRef{{}, name, account}, target_folder))
      return "导入后将没有明细科目" + account + "\\" + name + "：" + *held;
  }
  return std::nullopt;
}

// The first built-in detail (kBuiltInDetails) the imported chart lacks: the postings book it by
// name, so their lines would stand under a detail no ledger lists. A 多栏 account's details are the
// unit's own column list, which the import keeps. The way forward names the unit to mend.
std::optional<std::string> BuiltInDetailMissing(const std::string& general, const std::string& details,
                                                std::string_view password) {
  const std::optional<DetailPairs> listed = ThreeColumnDetails(details, password);
  if (!listed) return std::nullopt;  // the copy's own reason follows
  std::set<std::string> multi_column;
  rt::TableFile chart;
  if (chart.Open(general, password))
    for (bool more = chart.First(); more; more = chart.Next())
      if (static_cast<int>(chart.ReadNumber("属性")) == kMultiColumnAccount)
        multi_column.insert(chart.ReadText("总账科目"));
  for (const BuiltInDetail& built_in : kBuiltInDetails) {
    const std::string account(built_in.account);
    if (multi_column.contains(account) || listed->contains({account, std::string(built_in.detail)})) continue;
    const std::string name = account + "\\" + std::string(built_in.detail);
    return "被导入单位的科目中没有系统内置明细科目" + name +
           "，不能导入\n请先在被导入单位的科目设置中添加明细科目" + name + "后再导入";
  }
  return std::nullopt;
}

// The first general account of the target unit's chart that the imported one lacks, or gives the
// other fund type, while the unit's books give it an amount (voucher lines, balance rows). Lacking,
// a delete in 一级科目编辑 would refuse it: the import would leave that money under no account of the
// chart. Turned, the books would place its old rows on one side and its new ones on the other: only
// 一级科目编辑 turns an account with its rows.
std::optional<std::string> AccountDroppedWhileHeld(const std::string& imported,
                                                   const std::string& target_folder,
                                                   std::string_view password) {
  std::map<std::string, std::string> kept;  // account -> 方向
  rt::TableFile chart;
  if (chart.Open(imported, password))
    for (bool more = chart.First(); more; more = chart.Next())
      kept.emplace(chart.ReadText("总账科目"), chart.ReadText("方向"));
  chart.Close();
  // As the delete counts them: a line's debit or credit, a balance row's balance too.
  const auto amounts_of = [&](std::string_view table, std::string_view field, std::string_view account) {
    const std::string path = rt::JoinPath(target_folder, table);
    rt::TableFile rows;
    if (!rt::FileExists(path) || !rows.Open(path, password)) return 0;
    rt::TableFilter filter;
    filter.Equals(field, std::string(account));
    const bool balances = table != "pz.edb";
    return rows.Count(rt::Selection(filter, [balances](const rt::TableFile& row) {
      return std::abs(row.ReadNumber("借方金额")) > 1e-7 || std::abs(row.ReadNumber("贷方金额")) > 1e-7 ||
             (balances && std::abs(row.ReadNumber("余额")) > 1e-7);
    }));
  };
  const auto balances_of = [&](std::string_view account) {
    return amounts_of("bb.edb", "总账科目", account) != 0 || amounts_of("mxbb.edb", "总账科目", account) != 0;
  };
  if (!chart.Open(rt::JoinPath(target_folder, "zzkm.edb"), password)) return std::nullopt;
  for (bool more = chart.First(); more; more = chart.Next()) {
    const std::string account = chart.ReadText("总账科目");
    const auto imported_account = kept.find(account);
    if (account.empty()) continue;
    if (imported_account != kept.end()) {
      if (imported_account->second == chart.ReadText("方向")) continue;
      if (amounts_of("pz.edb", "核算科目", account) != 0 || balances_of(account))
        return WithWayForward("导入后一级科目" + account + "的资金类型将与已制作的凭证和余额不同，不能导入",
                              kTurnedAccountWayForward);
      continue;
    }
    const std::string lost = "导入后将没有一级科目" + account + "：";
    if (amounts_of("pz.edb", "核算科目", account) != 0)
      return lost + WithWayForward(std::string(kBookedAccountRefusal), kVoucherLinesWayForward);
    if (balances_of(account))
      return lost + WithWayForward(std::string(kAccountHasBalances), kOpeningBalanceWayForward);
  }
  return std::nullopt;
}

// The record numbers whose code, or whose name, equals the unit's.
std::vector<int> UnitsMatching(const rt::TableFile& list, std::string_view field, const rt::Value& value) {
  std::vector<int> records;
  const std::optional<std::vector<rt::FieldRow>> rows = list.ReadFields({std::string(field)});
  if (!rows) return records;
  for (const rt::FieldRow& row : *rows) {
    const bool same = field == kCodeField ? SameUnitCode(row.values[0].ToNumber(), value.ToNumber())
                                          : row.values[0].ToText() == value.ToText();
    if (same) records.push_back(row.record);
  }
  return records;
}

std::string UnitInputRefusal(const AccountingUnit& unit) {
  if (unit.code.empty() || unit.name.empty()) return "请填写单位代码和单位名称";
  if (!ParseUnitCode(unit.code)) return "单位代码只能是数字，且不能以0开头";
  // Cut, two names could pass the duplicate check and be stored alike.
  if (const std::optional<TextLimit> limit =
          FirstTooLong(AccountingUnitFields(), {{2, unit.name, "单位名称"}}))
    return TooLongMessage(*limit);
  // The name goes into operators' 单位 texts, "name!code" pairs joined by "&" and "|" between
  // operators: one of these in a name would give its code or units to the wrong operator.
  return SeparatorFault(unit.name, "!&|");
}

bool FolderEmptyOrMissing(const std::string& folder) {
  return !rt::FileExists(folder) ||
         (rt::IsDirectoryPath(folder) && rt::ListFiles(folder).empty() && rt::ListFolders(folder).empty());
}

// Empties every table of kNewUnitEmptyList that the folder holds; a table the template lacks stays
// missing.
bool EmptyUnitTables(const std::string& folder, std::string_view password) {
  for (const std::string& name : rt::Split(kNewUnitEmptyList, "|")) {
    const std::string path = rt::JoinPath(folder, name + ".edb");
    if (!rt::FileExists(path)) continue;
    rt::TableFile table;
    if (!table.Open(path, password) || !table.RemoveAll()) return false;
  }
  return true;
}

bool WriteUnitValues(rt::TableFile& list, const AccountingUnit& unit) {
  return list.Write({{"单位代码", *ParseUnitCode(unit.code)},
                     {"单位名称", unit.name},
                     {"单位地址", unit.address},
                     {"法人代表", unit.legal_representative},
                     {"单位税号", unit.telephone}});
}

// Every operator's pairs of `code` replaced by `pair` (removed when empty) inside the change;
// `changed` tells whether any text differs.
bool FollowUnitInOperators(rt::TableFile& operators, double code, std::string_view pair, bool& changed) {
  changed = false;
  for (bool more = operators.First(); more; more = operators.Next()) {
    const std::string text = operators.ReadText(kUnitsField);
    const std::string replaced = ReplaceUnitPairs(text, code, pair);
    if (replaced == text) continue;
    if (!operators.Write(kUnitsField, replaced)) return false;
    changed = true;
  }
  return true;
}

}  // namespace

const std::vector<rt::FieldDesc>& AccountingUnitFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"单位代码", rt::FieldType::Double, 8}, {"单位名称", rt::FieldType::Text, 60, {}, true},
      {"单位地址", rt::FieldType::Text, 100}, {"法人代表", rt::FieldType::Text, 30},
      {"单位税号", rt::FieldType::Text, 40},
  };
  return fields;
}

const std::vector<rt::FieldDesc>& CounterpartyInfoFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"总账科目", rt::FieldType::Text, 60},           {"单位编码", rt::FieldType::Text, 30},
      {"单位名称", rt::FieldType::Text, 60, {}, true}, {"单位地址", rt::FieldType::Text, 100},
      {"单位电话", rt::FieldType::Text, 40},           {"联系人", rt::FieldType::Text, 30},
      {"联系人电话", rt::FieldType::Text, 40},         {"联系人手机号码", rt::FieldType::Text, 40},
      {"开户银行1", rt::FieldType::Text, 60},          {"开户账号1", rt::FieldType::Text, 40},
      {"开户银行2", rt::FieldType::Text, 60},          {"开户账号2", rt::FieldType::Text, 40},
  };
  return fields;
}

const std::vector<rt::FieldDesc>& CounterpartyScratchFields() {
  static const std::vector<rt::FieldDesc> fields = [] {
    std::vector<rt::FieldDesc> kept;
    for (const rt::FieldDesc& field : DetailBalanceFields())
      if (field.name != "年" && field.name != "月") kept.push_back(field);
    return kept;
  }();
  return fields;
}

namespace {

// The accounts of a list key of cspz.ini: "/" between accounts, "," between their parts.
std::vector<std::vector<std::string>> ConfigAccounts(const std::string& file, std::string_view key) {
  std::vector<std::vector<std::string>> accounts;
  for (const std::string& account : rt::Split(rt::ReadIniItem(file, "配置", key), "/"))
    if (!rt::IsBlank(account)) accounts.push_back(rt::Split(account, ","));
  return accounts;
}

}  // namespace

std::vector<std::vector<rt::Value>> ConfigGeneralAccounts(const std::string& config_file) {
  std::vector<std::vector<rt::Value>> records;
  for (const std::vector<std::string>& parts : ConfigAccounts(config_file, "一级"))
    if (parts.size() >= 6)
      records.push_back({parts[0], parts[1], parts[2], parts[4], rt::Value(parts[5]).ToInt()});
  return records;
}

std::vector<std::vector<rt::Value>> ConfigDetailAccounts(const std::string& config_file) {
  std::vector<std::vector<rt::Value>> records;
  for (const std::vector<std::string>& parts : ConfigAccounts(config_file, "明细"))
    if (parts.size() >= 3)
      records.push_back({rt::Value(), rt::Value(), parts[0], parts[1], rt::Value(), parts[2]});
  return records;
}

void RegisterUnitTemplateTables(TableSchemaRegistry& registry, const std::string& config_file) {
  const std::string unit = "hsk\\" + std::to_string(kTemplateUnitCode) + "\\";
  TableSchemaRegistry hsk;
  RegisterAccountingTables(hsk);
  for (TableSchema schema : hsk.Tables()) {
    // Each path there is the folder hsk and the table's name, whose GBK bytes may hold a backslash.
    const std::string name = schema.path.substr(4);
    if (name == "zzkm") schema.records = ConfigGeneralAccounts(config_file);
    if (name == "slkm") schema.records = ConfigDetailAccounts(config_file);
    schema.path = unit + name;
    registry.Register(std::move(schema));
  }
  registry.Register({unit + "dwxx", CounterpartyInfoFields(), {}});
  registry.Register({unit + "wl", CounterpartyScratchFields(), {}});
}

bool CreateTemplateUnitList(const std::string& path, std::string_view password) {
  if (!rt::CreateTable(path, AccountingUnitFields())) return false;
  rt::TableFile list;
  return list.Open(path, "") &&
         list.Append({kTemplateUnitCode, std::string(kTemplateUnitName), "", "", ""}) &&
         list.ChangePassword(password);
}

std::string UnitListPath(const SharedContext& context) {
  return rt::JoinPath(AreaFolder(context.program_folder, area::kOperatorTables), "hsdw.edb");
}

std::string UnitsFolder(const SharedContext& context) {
  return AreaFolder(context.program_folder, area::kAccounting);
}

std::string UnitTemplateFolder(const SharedContext& context) {
  return rt::JoinPath(AreaFolder(context.program_folder, area::kTemplates), "hsk\\1001");
}

std::optional<double> ParseUnitCode(std::string_view text) {
  if (text.empty() || text.size() > 9 || text[0] == '0') return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return rt::TextToNumber(text);
}

std::string UnitCodeText(double code) {
  if (code == std::floor(code) && std::abs(code) < 1e15)
    return rt::IntToText(static_cast<std::int64_t>(code));
  return rt::NumberToText(code);
}

std::string UnitFolderPath(const SharedContext& context, double code) {
  const std::string text = UnitCodeText(code);
  if (!ParseUnitCode(text)) return {};
  return rt::JoinPath(UnitsFolder(context), text);
}

bool LoadAccountingUnits(const SubApplicationModule& module, std::vector<AccountingUnit>& units) {
  return LoadAccountingUnits(module.Context(), units);
}

bool LoadAccountingUnits(const SharedContext& context, std::vector<AccountingUnit>& units) {
  rt::TableFile list;
  {
    const rt::ScopedSecret password = TablePassword(context);
    if (!list.Open(UnitListPath(context), password.View())) return false;
  }
  units.clear();
  for (bool more = list.First(); more; more = list.Next())
    units.push_back({UnitCodeText(list.ReadNumber("单位代码")), list.ReadText("单位名称"),
                     list.ReadText("单位地址"), list.ReadText("法人代表"), list.ReadText("单位税号")});
  return true;
}

std::string UnitListUnreadText(const SharedContext& context) {
  return UnreadText(TableUnread(UnitListPath(context)), "核算单位不能列出");
}

std::string NewUnitRefusal(const rt::TableFile& list, const AccountingUnit& unit) {
  if (std::string refusal = UnitInputRefusal(unit); !refusal.empty()) return refusal;
  if (!UnitsMatching(list, kCodeField, *ParseUnitCode(unit.code)).empty() ||
      !UnitsMatching(list, kNameField, unit.name).empty())
    return "单位代码或名称重复，请修改";
  return {};
}

std::string UnitEditRefusal(const rt::TableFile& list, const AccountingUnit& unit, int self) {
  if (std::string refusal = UnitInputRefusal(unit); !refusal.empty()) return refusal;
  for (const int record : UnitsMatching(list, kCodeField, *ParseUnitCode(unit.code)))
    if (record != self) return "代码或名称重复，请修改";
  const std::vector<int> names = UnitsMatching(list, kNameField, unit.name);
  if (!names.empty() && names.front() != self) return "代码或名称重复，请修改";
  return {};
}

UnitOutcome CreateUnit(const SubApplicationModule& module, const AccountingUnit& unit, UnitStep fail_at) {
  const SharedContext& context = module.Context();
  const rt::ScopedSecret password = module.TablePassword();
  const std::string list_path = UnitListPath(context);
  rt::TableChange change;
  if (!change.Open({{list_path, password.View()}}, context.program_folder))
    return UnitFailed(FailureText(TablesUnopened({list_path}, password.View()), "添加失败"));
  rt::TableFile& list = change.Table(list_path);
  if (std::string refusal = NewUnitRefusal(list, unit); !refusal.empty())
    return UnitRefused(std::move(refusal));

  const double code = *ParseUnitCode(unit.code);
  const std::string folder = UnitFolderPath(context, code);
  // The new tables are made under a name no unit can have, and appear under the code at once; the
  // change's journal removes them unless the list commits with the unit.
  const std::string building = folder + "~new";
  const std::string template_folder = UnitTemplateFolder(context);
  if (!FolderEmptyOrMissing(folder))
    return UnitFailed(FailureText(FileUnwritten(folder, "文件夹不是空的"), "添加失败"));
  // Built whole before it is put in place, the folder reaches the disk in one flush (a kill before
  // that loses only what the change removes anyway).
  const auto build = [&] {
    const rt::StagedWrites staged(building);
    return fail_at != UnitStep::kCopyTemplate && rt::IsDirectoryPath(template_folder) &&
           CopyFolderTree(template_folder, building) && fail_at != UnitStep::kEmptyTables &&
           EmptyUnitTables(building, password.View()) && staged.Flush();
  };
  const bool built =
      (!rt::FileExists(building) || change.SetAside(building)) && change.Build({building}, build);
  const bool made = built && fail_at != UnitStep::kListWrite && list.AppendBlank() &&
                    WriteUnitValues(list, unit) && fail_at != UnitStep::kRename &&
                    change.MovePath(building, folder) && fail_at != UnitStep::kCommit && change.Commit();
  if (!made) {
    // The unit's folder when its tables were not made, else the list.
    const std::string reason =
        built ? TableUnwritten(list_path) : FileUnwritten(folder, rt::TableLastError());
    // A failed commit has ended the change already, keeping its reason.
    if (change.IsOpen()) change.Rollback();
    return UnitFailed(FailureText(reason, "添加失败"));
  }
  return {true, {}, false};
}

UnitOutcome ChangeUnit(const SubApplicationModule& module, const AccountingUnit& old,
                       const AccountingUnit& unit, UnitStep fail_at) {
  if (std::string refusal = UnitInputRefusal(unit); !refusal.empty()) return UnitRefused(std::move(refusal));
  const SharedContext& context = module.Context();
  const rt::ScopedSecret password = module.TablePassword();
  const std::string list_path = UnitListPath(context);
  rt::TableChange change;
  if (!change.Open({{list_path, password.View()}, {context.operator_table_path, password.View()}},
                   context.program_folder))
    return UnitFailed(
        FailureText(TablesUnopened({list_path, context.operator_table_path}, password.View()), "修改失败"));
  rt::TableFile& list = change.Table(list_path);
  rt::TableFile& operators = change.Table(context.operator_table_path);

  // The record is the one of the row's code and name, whatever its position now.
  const double old_typed = rt::TextToNumber(old.code);
  int record = 0;
  for (const int code_match : UnitsMatching(list, kCodeField, old_typed))
    if (list.Goto(code_match) && list.ReadText(kNameField) == old.name) {
      record = code_match;
      break;
    }
  if (record == 0) {
    UnitOutcome outcome =
        UnitRefused("单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个");
    outcome.messages.push_back({"修改失败", 0});
    return outcome;
  }
  if (std::string refusal = UnitEditRefusal(list, unit, record); !refusal.empty())
    return UnitRefused(std::move(refusal));

  list.Goto(record);
  const double old_code = list.ReadNumber(kCodeField);
  const double new_code = *ParseUnitCode(unit.code);
  if (!SameUnitCode(old_code, new_code) && IsLoggedInUnit(context, old_code))
    return UnitRefused(std::string(kLoggedInUnitCodeRefusal));
  bool texts_changed = false;
  std::string failure;
  if (fail_at == UnitStep::kListWrite || !WriteUnitValues(list, unit))
    failure = TableUnwritten(list_path);
  else if (fail_at == UnitStep::kOperatorWrite ||
           !FollowUnitInOperators(operators, old_code, unit.name + "!" + UnitCodeText(new_code),
                                  texts_changed))
    failure = TableUnwritten(context.operator_table_path);

  // A new code moves the folder by one rename inside hsk, journaled with the change; it never takes
  // over a folder with content.
  const std::string from = UnitFolderPath(context, old_code);
  const std::string to = UnitFolderPath(context, new_code);
  if (failure.empty() && !SameUnitCode(old_code, new_code)) {
    if (!FolderEmptyOrMissing(to))
      failure = FileUnwritten(to, "文件夹不是空的");
    else if (!from.empty() && rt::IsDirectoryPath(from) &&
             (fail_at == UnitStep::kRename || !change.MovePath(from, to)))
      failure = FileUnwritten(to, rt::TableLastError());
  }
  if (failure.empty() && (fail_at == UnitStep::kCommit || !change.Commit()))
    failure = TableUnwritten(list_path);
  if (!failure.empty()) {
    // A failed commit has ended the change already, keeping its reason.
    if (change.IsOpen()) change.Rollback();
    return UnitRefused(FailureText(failure, "修改失败"));
  }
  // The session logged in to this unit prints its name: the shell follows the rename.
  context.Signals().Of(StoredTable::kAccountingUnits).Notify(RecordChange::kWritten, UnitCodeText(new_code));
  return {true, {{"修改成功", 0}}, texts_changed};
}

UnitOutcome DeleteUnit(const SubApplicationModule& module, std::string_view code_text, UnitStep fail_at) {
  const SharedContext& context = module.Context();
  const rt::ScopedSecret password = module.TablePassword();
  const std::string list_path = UnitListPath(context);
  const double typed = rt::TextToNumber(code_text);
  {
    rt::TableFile list;
    if (!list.Open(list_path, password.View()))
      return UnitFailed(FailureText(TableUnread(list_path).Reason(), "操作失败"));
    if (list.RecordCount() == 1)
      return UnitRefused(WithWayForward(std::string(kOnlyUnitDeleteRefusal), kOnlyUnitWayForward));
  }
  if (IsLoggedInUnit(context, typed)) return UnitRefused(std::string(kLoggedInUnitDeleteRefusal));
  const std::string backups = AreaFolder(context.program_folder, area::kTemporary);
  if (fail_at == UnitStep::kBackup || !rt::CreateFolder(backups) ||
      !rt::CopyTableFiles(context.operator_table_path, rt::JoinPath(backups, "pswd.edb")) ||
      !rt::CopyTableFiles(list_path, rt::JoinPath(backups, "hsdw.edb")))
    return UnitFailed(FailureText(FileUnwritten(backups, rt::TableLastError()), "操作失败"));

  // The folder goes aside in the change and is removed only once the list no longer names the unit.
  const std::string folder = UnitFolderPath(context, typed);
  const bool moves = !folder.empty() && rt::IsDirectoryPath(folder);
  rt::TableChange change;
  bool texts_changed = false;
  bool ok = change.Open({{list_path, password.View()}, {context.operator_table_path, password.View()}},
                        context.program_folder);
  if (!ok)
    return UnitFailed(
        FailureText(TablesUnopened({list_path, context.operator_table_path}, password.View()), "操作失败"));
  {
    rt::TableFile& list = change.Table(list_path);
    const rt::Selection unit_records(
        [typed](const rt::TableFile& table) { return SameUnitCode(table.ReadNumber(kCodeField), typed); });
    ok = list.Count(unit_records) > 0 &&
         (!moves || (fail_at != UnitStep::kMoveFolder && change.SetAside(folder))) &&
         fail_at != UnitStep::kListWrite && list.MarkDeleted(unit_records) && list.Purge() &&
         fail_at != UnitStep::kOperatorWrite &&
         FollowUnitInOperators(change.Table(context.operator_table_path), typed, "", texts_changed) &&
         fail_at != UnitStep::kCommit && change.Commit();
  }
  if (!ok) {
    const std::string reason = TableUnwritten(list_path);
    // A failed commit has ended the change already, keeping its reason.
    if (change.IsOpen()) change.Rollback();
    return UnitFailed(FailureText(reason, "操作失败"));
  }
  return {true, {}, texts_changed};
}

UnitOutcome ImportAccountChart(const SubApplicationModule& module, std::string_view code_text,
                               const std::string& target_folder, ChartImportStep fail_at) {
  if (code_text.empty()) return UnitRefused("请选择一个被导入单位");
  const SharedContext& context = module.Context();
  const std::string source = UnitFolderPath(context, rt::TextToNumber(code_text));
  const std::string snapshots = AreaFolder(context.program_folder, area::kTemporary);
  const rt::ScopedSecret password = module.TablePassword();
  const std::string_view tables[] = {"zzkm.edb", "slkm.edb"};
  bool ok = !source.empty() && fail_at != ChartImportStep::kSnapshot && rt::CreateFolder(snapshots);
  std::string unread;  // the source's table that could not be copied
  for (const std::string_view table : tables) {
    if (ok && !rt::CopyTableFiles(rt::JoinPath(source, table), rt::JoinPath(snapshots, table))) {
      unread = TableUnread(rt::JoinPath(source, table)).Reason();
      ok = false;
    }
  }
  // The target's details the import does not bring are deleted with it: not while its books hold one.
  if (ok) {
    if (std::optional<std::string> missing = BuiltInDetailMissing(
            rt::JoinPath(snapshots, tables[0]), rt::JoinPath(snapshots, tables[1]), password.View()))
      return UnitRefused(*missing);
    if (std::optional<std::string> held =
            AccountDroppedWhileHeld(rt::JoinPath(snapshots, tables[0]), target_folder, password.View()))
      return UnitRefused(*held);
    if (std::optional<std::string> held = DetailDroppedWhileHeld(context, rt::JoinPath(snapshots, tables[1]),
                                                                 target_folder, password.View()))
      return UnitRefused(*held);
  }
  rt::TableChange change;
  ok = ok && change.Open({{rt::JoinPath(target_folder, tables[0]), password.View()},
                          {rt::JoinPath(target_folder, tables[1]), password.View()}});
  int step = static_cast<int>(ChartImportStep::kGeneral);
  for (const std::string_view table : tables) {
    rt::TableFile& target = change.Table(rt::JoinPath(target_folder, table));
    ok = ok && static_cast<int>(fail_at) != step++ && target.RemoveAll() &&
         target.AppendFrom(rt::JoinPath(snapshots, table), password.View());
  }
  ok = ok && fail_at != ChartImportStep::kCommit && change.Commit();
  if (!ok) {
    const std::vector<std::string> paths = {rt::JoinPath(target_folder, tables[0]),
                                            rt::JoinPath(target_folder, tables[1])};
    return UnitFailed(
        FailureText(unread.empty() ? TablesUnopened(paths, password.View()) : unread, "导入失败"));
  }
  return {true, {{"导入成功", 0}}, false};
}

std::string ReplaceUnitPairs(std::string_view units_field, double code, std::string_view pair) {
  std::vector<std::string> operators = rt::Split(units_field, "|");
  for (std::string& text : operators) {
    std::vector<std::string> kept;
    for (const std::string& item : rt::Split(text, "&")) {
      const std::size_t mark = item.rfind('!');
      const bool of_code = mark != std::string::npos && !item.substr(mark + 1).empty() &&
                           SameUnitCode(rt::TextToNumber(item.substr(mark + 1)), code);
      if (!of_code) {
        kept.push_back(item);
      } else if (!pair.empty()) {
        kept.emplace_back(pair);
      }
    }
    text = rt::Join(kept, "&");
  }
  return rt::Join(operators, "|");
}

}  // namespace tarvin
