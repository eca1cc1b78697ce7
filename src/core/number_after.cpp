/*
 * Works out the next free number of a sequence and takes apart or builds the pieces of a dated
 * number.
 */
#include "core/number_after.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::optional<std::int64_t> NumberAfter(double highest, std::int64_t last) {
  // NaN and +infinity fail this too.
  if (last < 1 || !(highest < static_cast<double>(last))) return std::nullopt;
  // With highest below last, the floor is at most last - 1, so the result never passes last: 998.5
  // of 999 gives 999, and -3 gives 1.
  return static_cast<std::int64_t>(std::floor(std::max(highest, 0.0))) + 1;
}

std::optional<double> DocSerialOf(std::string_view number) {
  const std::vector<std::string> parts = rt::Split(number, "t");
  if (parts.size() < 2) return std::nullopt;
  return std::trunc(rt::TextToNumber(parts[1]));
}

std::string NumberDateText(int year, int month, int day) {
  char text[40];
  // The second modulo keeps a negative year within two digits: -1 gives 99.
  std::snprintf(text, sizeof text, "%02d%02d%02d", ((year % 100) + 100) % 100, month, day);
  return text;
}

}  // namespace tarvin
