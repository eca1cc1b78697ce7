#include "admin/operator_groups.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "accounting/chart/accounting_units.h"
#include "admin/rights_vocabulary.h"
#include "core/category_path.h"
#include "core/composed_text.h"
#include "core/data_directory.h"
#include "core/gone_record.h"
#include "core/key_change.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "goods/goods_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kSeparator = "|";
constexpr std::string_view kAdministratorRight = "管理员权";

// True when the record lets one of its operators use the rights window.
bool GrantsAdministration(const OperatorGroupRecord& record) {
  if (record.names.empty()) return false;
  const RightsList rights = RightsOfRecord(record);
  for (std::size_t i = 0; i < rights.names.size(); ++i)
    if (rights.names[i] == kAdministratorRight && rights.flags[i] == 1) return true;
  return false;
}

std::string Item(const std::vector<std::string>& items, std::size_t i) {
  return i < items.size() ? items[i] : "";
}

// The units the operators' pairs name, checked against the unit list as it is now: a pair the
// rights window held while 核算单位设置 deleted its unit would give the next unit of that code to the
// operator under the old name. A pair of a unit renamed since takes its stored name (the code is the
// key); a pair of a unit that is gone refuses the save. Empty when every pair stands.
std::string FollowStoredUnits(const SharedContext& context, std::vector<OperatorRow>& operators) {
  std::vector<AccountingUnit> units;
  if (!LoadAccountingUnits(context, units)) return UnitListUnreadText(context);
  for (OperatorRow& row : operators) {
    if (row.units.empty()) continue;
    std::vector<std::string> pairs;
    for (const std::string& pair : rt::Split(row.units, "&")) {
      const std::size_t mark = pair.rfind('!');
      const std::string name = pair.substr(0, mark);
      const std::optional<double> code =
          mark == std::string::npos ? std::nullopt : ParseUnitCode(pair.substr(mark + 1));
      const auto stored = std::find_if(units.begin(), units.end(), [&code](const AccountingUnit& unit) {
        return code && unit.code == UnitCodeText(*code);
      });
      if (stored == units.end())
        return WithWayForward("操作员“" + row.name + "”的" + GoneRecordRefusal("核算单位", name),
                              "请在单位表中删除该单位，或用“导入单位”重新选择后再保存");
      pairs.push_back(stored->name + "!" + stored->code);
    }
    row.units = rt::Join(pairs, "&");
  }
  return {};
}

// The rights window's 保存 of the group that holds the operator, its name grid as `edit` leaves
// it, its rights as stored: what a key path of the window does.
KeyPathResult SaveWithOperatorRow(const SharedContext& context, const KeyRef& key,
                                  const std::function<void(std::vector<OperatorRow>&)>& edit) {
  OperatorGroupRecord record;
  {
    rt::TableFile table;
    if (!table.Open(context.operator_table_path, TablePassword(context).View()))
      return KeyPathResult{false, "添加失败"};
    const auto holds = [&key](const rt::TableFile& t) {
      const std::vector<std::string> names = rt::Split(ReadOperatorGroupRecord(t).names, kSeparator);
      return std::find(names.begin(), names.end(), key.name) != names.end();
    };
    if (!table.First() || !table.Find(holds)) return KeyPathResult{false, "记录不存在"};
    record = ReadOperatorGroupRecord(table);
  }
  std::vector<OperatorRow> operators = OperatorRowsOf(record);
  edit(operators);
  std::vector<RightsRow> rights = RightsRowsForMode(kOperatingMode);
  ApplyGroupRights(rights, record);
  const GroupSaveResult saved = SaveOperatorGroup(context, record.group, operators, rights, kOperatingMode);
  return KeyPathResult{saved.outcome == GroupSaveOutcome::kSaved, saved.message};
}

}  // namespace

std::vector<RightsRow> RightsRowsForMode(int operating_mode) {
  std::string vocabulary;
  std::vector<std::string> areas;
  if (!RightsVocabularyForMode(vocabulary, areas, operating_mode)) return {};
  const std::vector<std::string> pieces = rt::Split(vocabulary, "*");
  std::vector<RightsRow> rows;
  for (std::size_t n = 0; n < areas.size(); ++n) {
    rows.push_back({areas[n], true, false});
    for (const std::string& operation : rt::Split(Item(pieces, n), kSeparator))
      rows.push_back({operation, false, false});
  }
  return rows;
}

void ApplyGroupRights(std::vector<RightsRow>& rows, const OperatorGroupRecord& record) {
  const RightsList granted = RightsOfRecord(record);
  std::set<std::string> names;
  for (std::size_t i = 0; i < granted.names.size(); ++i)
    if (granted.flags[i] == 1) names.insert(granted.names[i]);
  for (RightsRow& row : rows) row.granted = !row.area && names.count(row.name) > 0;
}

std::vector<OperatorRow> OperatorRowsOf(const OperatorGroupRecord& record) {
  const std::vector<std::string> names = rt::Split(record.names, kSeparator);
  const std::vector<std::string> hashes = rt::Split(record.passwords, kSeparator);
  const std::vector<std::string> units = rt::Split(record.units, kSeparator);
  std::vector<OperatorRow> rows;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string hash = Item(hashes, i);
    rows.push_back(
        {names[i], hash.empty() ? "" : std::string(kPasswordMask), hash, Item(units, i), names[i]});
  }
  return rows;
}

GroupRecordBuild BuildGroupRecord(const std::string& group, const std::vector<OperatorRow>& operators,
                                  const std::vector<RightsRow>& rights, int operating_mode,
                                  std::string spare) {
  GroupRecordBuild build;
  const auto refuse = [&build](std::string message) {
    build.refusal = std::move(message);
    return build;
  };
  // A longer path would be cut to 分组's length and no longer name the group.
  if (group.size() > static_cast<std::size_t>(kGroupFieldLength)) return refuse("分组路径太长，不能保存");
  std::set<std::string> seen;
  std::vector<std::string> names, hashes, units, new_passwords;
  for (const OperatorRow& row : operators) {
    const bool kept = row.password_cell == kPasswordMask && !row.stored_hash.empty();
    if (row.name.empty()) return refuse("姓名不能为空");
    if (const auto limit = TooLong("姓名", row.name, kOperatorNameBytes))
      return refuse(TooLongMessage(*limit));
    // By character: a GBK trail byte equal to "|" (王珅, 東) is no separator.
    if (std::string refusal;
        !JoinItems({row.name}, kSeparator, FieldSeparators(OperatorTableFields(), kNamesField), &refusal))
      return refuse(std::move(refusal));
    if (!kept && rt::FindText(row.password_cell, kSeparator) != 0) return refuse("密码中不能有“|”");
    if (!kept && row.password_cell.empty()) return refuse("请给操作员" + row.name + "设置密码");
    if (!seen.insert(row.name).second) return refuse("同一分组中姓名不能重复：" + row.name);
    names.push_back(row.name);
    hashes.push_back(kept ? row.stored_hash : "");
    new_passwords.push_back(kept ? "" : row.password_cell);
    units.push_back(row.units);
  }
  OperatorGroupRecord& record = build.record;
  record.group = group;
  record.names = rt::Join(names, kSeparator);
  // Placeholders keep the items in step until each new password's hash takes its place.
  for (std::string& hash : hashes)
    if (hash.empty()) hash = "-";
  record.passwords = rt::Join(hashes, kSeparator);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!new_passwords[i].empty() && !SetOperatorPassword(record, names[i], new_passwords[i]))
      return refuse("密码无效：" + names[i]);
  std::vector<std::string> operation_names, flags;
  for (const RightsRow& row : rights) {
    operation_names.push_back(row.name);
    flags.push_back(!row.area && row.granted ? "1" : "0");
  }
  record.operations = rt::Join(operation_names, kSeparator);
  record.rights = rt::Join(flags, kSeparator);
  record.units = operating_mode == 21 ? rt::Join(units, kSeparator) : "";
  record.spare = std::move(spare);
  build.ok = true;
  return build;
}

bool ReadGroupRecord(const SharedContext& context, const std::string& group, OperatorGroupRecord& record) {
  rt::TableFile table;
  {
    const rt::ScopedSecret password = TablePassword(context);
    if (!table.Open(context.operator_table_path, password.View())) return false;
  }
  if (!table.First() ||
      !table.Find([&group](const rt::TableFile& t) { return MatchOperatorGroup(t, group); }))
    return false;
  record = ReadOperatorGroupRecord(table);
  return true;
}

GroupSaveResult SaveOperatorGroup(const SharedContext& context, const std::string& group,
                                  std::vector<OperatorRow> operators, const std::vector<RightsRow>& rights,
                                  int operating_mode) {
  const std::string backup = rt::JoinPath(context.program_folder, "lsk\\lsqx.edb");
  if (!rt::CopyTableFiles(context.operator_table_path, backup))
    return {GroupSaveOutcome::kBackupFailed, "备份文件失败，数据不能保存"};
  if (group.empty()) return {GroupSaveOutcome::kNoGroup, "请选择分组"};
  if (operating_mode == 21) {
    if (std::string refusal = FollowStoredUnits(context, operators); !refusal.empty())
      return {GroupSaveOutcome::kRefused, std::move(refusal)};
  }
  rt::TableFile table;
  {
    const rt::ScopedSecret password = TablePassword(context);
    if (!table.Open(context.operator_table_path, password.View()))
      return {GroupSaveOutcome::kFailed, UnreadText(TableUnread(context.operator_table_path), "添加失败")};
  }
  const auto in_group = [&group](const rt::TableFile& t) { return MatchOperatorGroup(t, group); };
  std::string spare;
  bool administered = false;
  std::set<std::string> group_names;
  std::set<std::string> other_names;
  for (bool more = table.First(); more; more = table.Next()) {
    const OperatorGroupRecord record = ReadOperatorGroupRecord(table);
    if (table.RecordNumber() == 1) spare = record.spare;
    if (!in_group(table) && !table.IsDeleted() && GrantsAdministration(record)) administered = true;
    for (std::string& name : rt::Split(record.names, kSeparator))
      (in_group(table) ? group_names : other_names).insert(std::move(name));
  }
  GroupRecordBuild build = BuildGroupRecord(group, operators, rights, operating_mode, spare);
  if (!build.ok) return {GroupSaveOutcome::kRefused, build.refusal};
  if (!administered && !GrantsAdministration(build.record))
    return {GroupSaveOutcome::kRefused, "保存后将没有操作员拥有管理员权，不能保存"};
  // A row read under a name it no longer has is that operator renamed: his vouchers, documents and
  // takings follow him. A name another group keeps too stays where it is, and the row's is new.
  const auto has_row = [&operators](const std::string& name) {
    return std::any_of(operators.begin(), operators.end(),
                       [&name](const OperatorRow& row) { return row.name == name; });
  };
  std::vector<std::pair<std::string, std::string>> renames;
  for (const OperatorRow& row : operators)
    if (!row.stored_name.empty() && row.name != row.stored_name && group_names.count(row.stored_name) != 0 &&
        other_names.count(row.stored_name) == 0 && !has_row(row.stored_name))
      renames.emplace_back(row.stored_name, row.name);
  const auto renamed_from = [&renames](const std::string& name) {
    return std::any_of(renames.begin(), renames.end(), [&name](const auto& r) { return r.first == name; });
  };
  // A name no group has is a new operator's. What a deleted operator made and took in keeps his
  // name, and the cashier history finds him by it: a new one under it would take that over.
  for (const OperatorRow& row : operators) {
    if (group_names.count(row.name) != 0 || other_names.count(row.name) != 0) continue;
    if (std::any_of(renames.begin(), renames.end(), [&row](const auto& r) { return r.second == row.name; }))
      continue;
    if (std::string why; KeyNameTakenIn(context, KeyKind::kOperator, table, row.name, {}, &why))
      return {GroupSaveOutcome::kRefused, why.empty() ? "已有操作员“" + row.name + "”，请换用其他姓名" : why};
  }
  // An operator the save drops from every group is deleted: his open takings and his vouchers hold him.
  std::vector<KeyRef> dropped;
  for (const std::string& name : group_names)
    if (!name.empty() && !has_row(name) && other_names.count(name) == 0 && !renamed_from(name))
      dropped.push_back(KeyRef{{}, name, {}});
  // The one logged in keeps working under his name: what he takes in would have no cashier.
  if (renamed_from(context.operator_name) ||
      std::any_of(dropped.begin(), dropped.end(),
                  [&context](const KeyRef& key) { return key.name == context.operator_name; }))
    return {GroupSaveOutcome::kRefused,
            "不能删除或改名当前登录的操作员，请用“重新登陆”以其他操作员登录后再保存"};
  // One change renames one key: each rename, and a delete, is a save of its own.
  if (renames.size() > 1)
    return {GroupSaveOutcome::kRefused, "一次只能为一个操作员改名，请改好一个先保存，再改下一个"};
  if (!renames.empty() && !dropped.empty())
    return {GroupSaveOutcome::kRefused, "改名和删除操作员请分开保存：请先保存改名，再删除"};
  if (dropped.empty() && renames.empty()) {
    const bool saved = table.Begin() && table.MarkDeleted(in_group) &&
                       AppendOperatorGroupRecord(table, build.record) && table.Purge() && table.Commit();
    if (!saved) {
      std::string failed = FailureText(TableUnwritten(context.operator_table_path), "添加失败");
      table.Rollback();
      return {GroupSaveOutcome::kFailed, std::move(failed)};
    }
    return {GroupSaveOutcome::kSaved, "添加成功"};
  }
  table.Close();
  KeyChange change;
  change.kind = KeyKind::kOperator;
  if (renames.empty()) {
    change.keys = std::move(dropped);
  } else {
    change.keys = {KeyRef{{}, renames.front().first, {}}};
    change.rename_to = renames.front().second;
  }
  change.own_tables = {context.operator_table_path};
  change.work = [&](rt::TableChange& tables) {
    rt::TableFile& records = tables.Table(context.operator_table_path);
    return records.MarkDeleted(in_group) && AppendOperatorGroupRecord(records, build.record) &&
           records.Purge();
  };
  const KeyChangeResult saved = ChangeKey(context, change);
  if (saved.outcome == KeyOutcome::kHeld) return {GroupSaveOutcome::kRefused, saved.refusal};
  // Taken by another operator, or kept by a deleted one's history (the change says which).
  if (saved.outcome == KeyOutcome::kTaken)
    return {GroupSaveOutcome::kRefused,
            saved.refusal.empty() ? "已有操作员“" + *change.rename_to + "”，请换用其他姓名" : saved.refusal};
  if (saved.outcome == KeyOutcome::kTooLong)
    return {GroupSaveOutcome::kRefused, TooLongMessage(saved.too_long)};
  if (saved.outcome != KeyOutcome::kDone)
    return {GroupSaveOutcome::kFailed, FailureText(saved.refusal, "添加失败")};
  return {GroupSaveOutcome::kSaved, "添加成功"};
}

void RegisterOperatorTables(TableSchemaRegistry& registry) {
  const std::string folder(area::kOperatorTables);
  registry.DeclareMadeByProgram({folder + "\\pswd", OperatorTableFields(), {}});
  registry.DeclareMadeByProgram({folder + "\\ztfl", GroupTreeFields(), {}});
  registry.DeclareMadeByProgram({folder + "\\hsdw", AccountingUnitFields(), {}});
}

void RegisterAdminKeyHolders(KeyHolderRegistry& registry) {
  registry.DeclareSample(
      {KeyKind::kOperator, [](const SharedContext& context, int n) -> std::optional<KeyRef> {
         const std::string name = "扫查员" + std::to_string(n);
         const std::vector<OperatorRow> operators = {{name, "123", {}, {}}};
         if (SaveOperatorGroup(context, "扫查组" + std::to_string(n), operators,
                               RightsRowsForMode(kOperatingMode), kOperatingMode)
                 .outcome != GroupSaveOutcome::kSaved)
           return std::nullopt;
         return KeyRef{{}, name, {}};
       }});
  registry.DeclarePath({KeyKind::kOperator, "操作员权限设置 保存", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          // The operator's row taken out of his group's name grid, then 保存.
                          return SaveWithOperatorRow(context, key, [&key](std::vector<OperatorRow>& rows) {
                            std::erase_if(rows,
                                          [&key](const OperatorRow& row) { return row.name == key.name; });
                          });
                        }});
  registry.DeclarePath({KeyKind::kOperator, "操作员权限设置 改名", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          // The operator's name typed over in his group's name grid, then 保存.
                          return SaveWithOperatorRow(context, key, [&](std::vector<OperatorRow>& rows) {
                            for (OperatorRow& row : rows)
                              if (row.name == key.name) row.name = to;
                          });
                        }});
}

std::optional<std::string> FollowGroupPath(const std::string& group,
                                           const std::vector<dialogs::TreePathChange>& changes) {
  const std::string* above = nullptr;
  for (const dialogs::TreePathChange& change : changes) {
    if (!change.from.empty() && IsInCategory(group, change.from) &&
        (above == nullptr || change.from.size() > above->size()))
      above = &change.from;
  }
  if (above == nullptr) return group;
  std::optional<std::string> moved;
  for (const dialogs::TreePathChange& change : changes) {
    if (change.from != *above) continue;
    if (change.to == *above) return group;
    if (!moved && !change.to.empty()) moved = change.to;
  }
  if (!moved) return std::nullopt;
  return *moved + group.substr(above->size());
}

bool SaveGroupTreeWithOperators(const SharedContext& context,
                                const std::vector<dialogs::TreePathChange>& changes,
                                const std::function<bool(rt::TableFile&)>& write_tree, std::string& reason) {
  const std::string tree_path = rt::JoinPath(context.program_folder, "tzrb\\ztfl.edb");
  const rt::ScopedSecret password = TablePassword(context);
  rt::TableChange change;
  const auto refuse = [&](std::string why) {
    if (change.IsOpen()) change.Rollback();
    // The engine's failure: said with the table that does not open or take the write, once the
    // change has let both go.
    // A field's refusal ("“标题”最多…") is the engine's own reason, said as it stands.
    if (why.empty()) {
      const std::string cause = rt::TableLastError().empty() ? "表文件无法写入" : rt::TableLastError();
      why = TableRefusing({tree_path, context.operator_table_path}, password.View());
      if (why.empty()) why = cause;
    }
    reason = std::move(why);
    return false;
  };
  if (!change.Open({{tree_path, password.View()}, {context.operator_table_path, password.View()}}))
    return refuse({});
  rt::TableFile& operators = change.Table(context.operator_table_path);
  // Every record's group after the save, checked before anything is written.
  std::vector<std::pair<int, std::string>> refiled;
  std::vector<int> emptied;                  // records of deleted groups without operators
  std::map<std::string, std::string> filed;  // 分组 after the save: the 分组 its records had
  for (bool more = operators.First(); more; more = operators.Next()) {
    if (operators.IsDeleted()) continue;
    const OperatorGroupRecord record = ReadOperatorGroupRecord(operators);
    const std::optional<std::string> now = FollowGroupPath(record.group, changes);
    if (!now) {
      // Its operators could still log in, yet no window would show them again.
      if (!record.names.empty())
        return refuse("分组“" + record.group + "”中还有操作员，请先删除其操作员，再删除分组");
      emptied.push_back(operators.RecordNumber());
      continue;
    }
    if (now->size() > static_cast<std::size_t>(kGroupFieldLength))
      return refuse("分组“" + *now + "”的路径超过" + std::to_string(kGroupFieldLength) + "个字节，不能保存");
    // Two groups' records under one 分组: the rights window and the login would take the first alone.
    if (const auto [at, fresh] = filed.emplace(*now, record.group); !fresh && at->second != record.group)
      return refuse("已有分组“" + *now + "”，分组改名后不能与它同名");
    if (*now != record.group) refiled.emplace_back(operators.RecordNumber(), *now);
  }
  if (!write_tree(change.Table(tree_path))) return refuse({});
  for (const auto& [number, group] : refiled)
    if (!operators.Goto(number) || !operators.Write(kGroupField, group)) return refuse({});
  for (const int number : emptied)
    if (!operators.Goto(number) || !operators.MarkDeleted()) return refuse({});
  if (!emptied.empty() && !operators.Purge()) return refuse({});
  if (!change.Commit()) return refuse({});
  return true;
}

}  // namespace tarvin
