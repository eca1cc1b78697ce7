#include "core/number_after.h"

#include <algorithm>
#include <cmath>

namespace tarvin {

std::optional<std::int64_t> NumberAfter(double highest, std::int64_t last) {
  // NaN and +infinity fail this too.
  if (last < 1 || !(highest < static_cast<double>(last))) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(std::max(highest, 0.0))) + 1;
}

}  // namespace tarvin
