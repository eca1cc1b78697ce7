#pragma once
// The logged-in group's rights: operation names with their flags, item by item.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

struct RightsList {
  std::vector<std::string> names;
  std::vector<int> flags;  // 1 allowed, anything else not; one per name
  friend bool operator==(const RightsList&, const RightsList&) = default;
};

// True when the first name equal to `operation` (exact bytes) has the flag 1. An absent name, or
// one without a flag, is no right.
bool HasRight(const RightsList& rights, std::string_view operation);

// "你没有操作权限" with its way forward on the next line: rights belong to the operator's group, and
// an operator whose group holds 管理员权 grants `operation` to it in 操作员权限设置.
inline constexpr std::string_view kMissingRightWayForward =
    "请拥有管理员权的操作员在操作员权限设置中为您的分组开通“";
std::string MissingRightRefusal(std::string_view operation);

}  // namespace tarvin
