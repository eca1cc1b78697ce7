/*
 * Reads the local time and waits, unless one of the two function-local slots has been filled, in
 * which case the stored value or routine answers instead.
 */
#include "runtime/text/clock.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace rt {
namespace {
// Being a function-local static, the slot is built on first use, so a call during another file's
// static start-up finds it ready.
std::optional<DateTime>& FixedClock() {
  static std::optional<DateTime> fixed;
  return fixed;
}
std::function<void(int)>& Sleeper() {
  static std::function<void(int)> sleeper;
  return sleeper;
}
}  // namespace

DateTime Now() {
  if (FixedClock()) return *FixedClock();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

DateTime Today() { return Now().DatePart(); }

void SetClockForTest(std::optional<DateTime> fixed) { FixedClock() = fixed; }

void SleepMilliseconds(int milliseconds) {
  // A replacement also receives zero and negative times, which the real wait skips.
  if (Sleeper()) {
    Sleeper()(milliseconds);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleepForTest(std::function<void(int)> sleeper) { Sleeper() = std::move(sleeper); }

}  // namespace rt
