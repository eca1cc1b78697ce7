#pragma once
// The operator table pswd.edb in the tzrb folder: one record per operator group with the group's
// operators, their password hashes and the group's rights. Lists inside a field are joined with
// "|" and matched item by item: 姓名, 密码 and 单位 per operator, 名称 and 权限 per operation.
// 密码 holds salted one-way hashes, never the passwords themselves; every password check goes
// through VerifyOperatorPassword.
#include <string>
#include <string_view>

#include "shell/core/login_state.h"
#include "shell/core/rights.h"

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

// The search condition of LoadGroupRights: the record's 分组 equals `group` byte for byte.
bool MatchOperatorGroup(const OperatorGroupRecord& record, std::string_view group);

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
