#pragma once
// The one clock every module asks for the current date and time; tests set it.
#include <functional>
#include <optional>

#include "runtime/text/date_time.h"

namespace rt {

DateTime Now();
DateTime Today();
// A set clock stands still at `fixed` until cleared with std::nullopt.
void SetClockForTest(std::optional<DateTime> fixed);

// Waits this many milliseconds (retries that wait for a file to come free). Tests replace the
// wait with a routine of their own, which sees the time asked for; an empty routine waits again.
void SleepMilliseconds(int milliseconds);
void SetSleepForTest(std::function<void(int)> sleeper);

}  // namespace rt
