#include "core/rights.h"

namespace tarvin {

bool HasRight(const RightsList& rights, std::string_view operation) {
  for (std::size_t i = 0; i < rights.names.size(); ++i) {
    if (rights.names[i] == operation) return i < rights.flags.size() && rights.flags[i] == 1;
  }
  return false;
}

}  // namespace tarvin
