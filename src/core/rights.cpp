/*
 * Looks an operation up in the group's parallel lists of names and flags, and words the refusal
 * for a right that is missing.
 */
#include "core/rights.h"

#include "core/key_holders.h"

namespace tarvin {

bool HasRight(const RightsList& rights, std::string_view operation) {
  for (std::size_t i = 0; i < rights.names.size(); ++i) {
    if (rights.names[i] == operation) return i < rights.flags.size() && rights.flags[i] == 1;
  }
  return false;
}

std::string MissingRightRefusal(std::string_view operation) {
  std::string way(kMissingRightWayForward);
  way.append(operation);
  // Closes the quotation mark that kMissingRightWayForward leaves open.
  way += "”权限";
  return WithWayForward("你没有操作权限", way);
}

}  // namespace tarvin
