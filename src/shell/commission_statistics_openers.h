#pragma once
// The statistics entry's commission types open the commission library's statistics windows; the
// shell joins the two, since neither library includes the other.
#include "statistics/statistics_entry.h"

namespace tarvin {

// Type 3 under scheme "1" and "2", type 4: each window modal, reading the statistics module's
// folders and password and printing through its table printing.
void RegisterCommissionStatisticsWindows(StatisticsModule& statistics);

}  // namespace tarvin
