#pragma once
// The operator table pswd.edb in the tzrb folder: one record per operator group with the group's
// operators, their password hashes and the group's rights. Lists inside a field are joined with
// "|" and matched item by item: 姓名, 密码 and 单位 per operator, 名称 and 权限 per operation.
// 密码 holds salted one-way hashes, never the passwords themselves; every password check goes
// through VerifyOperatorPassword.
#include <string>
#include <string_view>
#include <vector>

#include "core/key_holders.h"
#include "core/login_state.h"
#include "core/rights.h"
#include "core/shared_context.h"
#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kGroupField = "分组";
inline constexpr std::string_view kNamesField = "姓名";
inline constexpr std::string_view kPasswordsField = "密码";
inline constexpr std::string_view kOperationsField = "名称";
inline constexpr std::string_view kRightsField = "权限";
inline constexpr std::string_view kSpareField = "备用";
inline constexpr std::string_view kUnitsField = "单位";
inline constexpr int kGroupFieldLength = 30;

struct OperatorGroupRecord {
  std::string group;       // 分组: the group's path in the group tree, titles joined with "\"
  std::string names;       // 姓名
  std::string passwords;   // 密码: one hash per name
  std::string operations;  // 名称
  std::string rights;      // 权限: one flag per operation, "1" allowed
  std::string spare;       // 备用 (bytes)
  std::string units;       // 单位: one AccountableUnits text per name
  friend bool operator==(const OperatorGroupRecord&, const OperatorGroupRecord&) = default;
};

// The seven fields of pswd.edb, in their order.
const std::vector<rt::FieldDesc>& OperatorTableFields();
// Declares the operators' own record: an item of 姓名 of a pswd.edb record (the rights window's save
// writes the records; a name of another record takes it).
void RegisterOperatorKeyHolders(KeyHolderRegistry& registry);

// The current record of an open operator table.
OperatorGroupRecord ReadOperatorGroupRecord(const rt::TableFile& table);
// Appends the record to an open operator table; it becomes the current record.
bool AppendOperatorGroupRecord(rt::TableFile& table, const OperatorGroupRecord& record);

// The search condition of LoadGroupRights: the current record's 分组 equals `group` byte for byte.
bool MatchOperatorGroup(const rt::TableFile& table, std::string_view group);

// Replaces the state's RightsList with the rights of its group, read from the context's operator
// table opened with the installation's table password. The rights are those of the record that
// authenticated the operator (group_record) while it still belongs to the group, else those of the
// group's first record (the rights window may have made another record the group's). The list
// stays empty, so every command is refused, when the table does not open or no record has the group.
void LoadGroupRights(LoginModuleState& state, const SharedContext& context);

// The rights a record grants: the items of 名称 with 1 where the 权限 item at the same position is
// exactly "1", else 0. A 权限 list shorter than 名称 gives 0 for the names without a flag; flags
// beyond the last name are dropped, so the two arrays always match item by item.
RightsList RightsOfRecord(const OperatorGroupRecord& record);

// True when `typed` matches the password hash of the first operator of the record named `name`.
// An unknown name, or a name without a password item, never matches.
bool VerifyOperatorPassword(const OperatorGroupRecord& record, std::string_view name, std::string_view typed);

// Stores a fresh hash of `password` for the first operator named `name`, keeping every other item
// in place. False, changing nothing, for an unknown name, an empty password or one holding "|"
// (which would shift the items of the operators after it).
bool SetOperatorPassword(OperatorGroupRecord& record, std::string_view name, std::string_view password);

}  // namespace tarvin
