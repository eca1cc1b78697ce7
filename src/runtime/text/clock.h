#pragma once
// The one clock every module asks for the current date and time; tests set it.
#include <optional>

#include "runtime/text/date_time.h"

namespace rt {

DateTime Now();
DateTime Today();
// A set clock stands still at `fixed` until cleared with std::nullopt.
void SetClockForTest(std::optional<DateTime> fixed);

}  // namespace rt
