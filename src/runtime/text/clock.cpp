#include "runtime/text/clock.h"

#include <ctime>

namespace rt {
namespace {
std::optional<DateTime>& FixedClock() {
  static std::optional<DateTime> fixed;
  return fixed;
}
}  // namespace

DateTime Now() {
  if (FixedClock()) return *FixedClock();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

DateTime Today() { return Now().DatePart(); }

void SetClockForTest(std::optional<DateTime> fixed) { FixedClock() = fixed; }

}  // namespace rt
