#pragma once
// What the rights window shows and saves of one operator group, without the window: the rows of
// its name grid and rights grid, the record 保存 builds from them, the checks that refuse a record
// the login could not live with, and the save itself as one write group on pswd.edb.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/operator_table.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "dialogs/tree_table.h"
#include "runtime/table/table.h"

namespace tarvin {

// What the 密码 cell shows for a stored password: a hash is never shown.
inline constexpr std::string_view kPasswordMask = "******";
// An operator's name goes into 制单, 收款人, 经手人, 制单人, 审核人 and 提成人 of the documents and
// vouchers he makes, all 20 bytes: a longer name would be stored cut there and no longer be his.
inline constexpr int kOperatorNameBytes = 20;

// One row of 姓名表. `password_cell` is the cell's text; `stored_hash` is the operator's hash as
// read (empty for a row added since, or a name without a 密码 item). An untouched cell (the mask
// over a stored hash) keeps the hash; any other text becomes a new password. `stored_name` is the
// name the row was read under (empty for a row added since): a row whose name differs from it is
// that operator renamed, not a new one.
struct OperatorRow {
  std::string name;
  std::string password_cell;
  std::string stored_hash;
  std::string units;  // the operator's AccountableUnits text (mode 21)
  std::string stored_name;
  friend bool operator==(const OperatorRow&, const OperatorRow&) = default;
};

// One row of 权限表: an area (never granted) or an operation.
struct RightsRow {
  std::string name;
  bool area = false;
  bool granted = false;
  friend bool operator==(const RightsRow&, const RightsRow&) = default;
};

// The mode's vocabulary as rows, every operation off; empty for a mode without a vocabulary.
std::vector<RightsRow> RightsRowsForMode(int operating_mode);
// Ticks each operation whose name the record grants, matched by name (a record written under
// another vocabulary grants the same operations); every other operation goes off.
void ApplyGroupRights(std::vector<RightsRow>& rows, const OperatorGroupRecord& record);
// The record's operators as rows: the mask over each stored hash, and each operator's 单位 item.
std::vector<OperatorRow> OperatorRowsOf(const OperatorGroupRecord& record);

// The record 保存 writes for `group`, or the message that refuses it: an empty name, a new
// operator without a password, "|" in a name or password, a name twice in the group, a group path
// longer than 分组 holds. 单位 is
// written in mode 21 only; `spare` becomes 备用.
struct GroupRecordBuild {
  bool ok = false;
  OperatorGroupRecord record;
  std::string refusal;
};
GroupRecordBuild BuildGroupRecord(const std::string& group, const std::vector<OperatorRow>& operators,
                                  const std::vector<RightsRow>& rights, int operating_mode,
                                  std::string spare);

enum class GroupSaveOutcome { kSaved, kBackupFailed, kNoGroup, kRefused, kFailed };
struct GroupSaveResult {
  GroupSaveOutcome outcome = GroupSaveOutcome::kFailed;
  std::string message;  // what the window shows
};
// 保存: copies pswd.edb to lsk\lsqx.edb, builds the record, refuses a save after which no operator
// of any group holds 管理员权 (the rights window is the only way back), then replaces every record
// of the group with the new one in one write group: "添加成功", or the table and the reason then
// "添加失败" ("无法读取 pswd\pswd.edb（…），添加失败") with the table as it was. An operator the save drops
// from every group is deleted through the key holders' routine: refused, with what holds him, while his
// takings are open (收银交班 has not moved them) or a voucher he made by hand stands in any unit's books.
// A row renamed (OperatorRow::stored_name) renames the operator in the same change in every holder of
// his name (the vouchers' 制单 of every unit, the documents' and finance documents' makers, the
// takings' cashier), so his vouchers stay his; one rename per save, and never with a delete beside
// it. A name a deleted operator's history still keeps (what he made or took in) is refused to a new
// operator and to a rename (ReservedNameText). The logged-in operator's group and rights are not
// touched.
// In mode 21 each operator's units are checked against tzrb\hsdw.edb as it is at the save: a unit
// renamed since the window read it is stored under its new name, one deleted (or given another
// code) refuses the save, naming it, with the way forward.
GroupSaveResult SaveOperatorGroup(const SharedContext& context, const std::string& group,
                                  std::vector<OperatorRow> operators, const std::vector<RightsRow>& rights,
                                  int operating_mode);

// Declares the rights window's 保存 that drops an operator as the path that deletes one, and how a
// sweep adds one (a group of his own).
void RegisterAdminKeyHolders(KeyHolderRegistry& registry);
// Declares the tables of tzrb that first run makes itself (the operators pswd.edb, their group
// tree ztfl.edb, the unit list hsdw.edb), so a table of them lacking a field is refused at open.
void RegisterOperatorTables(TableSchemaRegistry& registry);

// The first record of the group in the context's operator table; false when none or the table
// does not open.
bool ReadGroupRecord(const SharedContext& context, const std::string& group, OperatorGroupRecord& record);

// The 分组 a group of path `group` has after the group tree's changes (paths as loaded and as
// saved): the nearest changed-or-kept item at or above it (whole titles only: 营业员 is not above
// 营业员二) gives its new path, the titles below it kept; `group` itself when no item of the tree
// stood at or above it. Nothing when that item was deleted. Of several items loaded with one path,
// one that keeps the path keeps the group there, else the first one saved with a path takes it.
std::optional<std::string> FollowGroupPath(const std::string& group,
                                           const std::vector<dialogs::TreePathChange>& changes);

// 保存 of the group tree editor: `write_tree` writes the tree into tzrb\ztfl.edb and every
// operator record of pswd.edb gets the 分组 its group has now (FollowGroupPath), in one change.
// Refused, writing nothing, with the reason: a deleted group whose record still has operators, two
// records brought to one 分组, a 分组 longer than the field; a failed write gives the engine's.
bool SaveGroupTreeWithOperators(const SharedContext& context,
                                const std::vector<dialogs::TreePathChange>& changes,
                                const std::function<bool(rt::TableFile&)>& write_tree, std::string& reason);

}  // namespace tarvin
