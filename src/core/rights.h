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

}  // namespace tarvin
