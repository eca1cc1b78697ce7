#pragma once
// The sales-total bands of tck\zetc.edb and the one rule that rates a sales total by them, shared
// by the commission summary and payroll's banded commission. A band covers the totals above its
// 起点 and up to its 终点 (1e-7 tolerance both ways); the first band in table order that covers a
// total rates the whole total, and no band means rate 0.
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"

namespace tarvin {

struct SalesTotalBand {
  double start = 0;  // 起点, excluded
  double end = 0;    // 终点, included
  double rate = 0;   // 提成比例, a fraction
};

using SalesTotalBands = std::vector<SalesTotalBand>;

// The bands of <commission folder>\zetc.edb in record order, fields taken by position. A missing
// or empty table gives no bands: what an earlier load held never stays behind. `read`, when given,
// says whether the table could be read: an unreadable table is no band table, and rating totals by
// it would show every commission as 0.
SalesTotalBands LoadSalesTotalBands(std::string_view commission_folder, std::string_view password,
                                    ReadResult* read = nullptr);

// The rate of the first band covering `total`; 0 when none does.
double SalesTotalBandRate(const SalesTotalBands& bands, double total);

// total × rate, rounded half away from zero to 2 places, as number text ("30", "117.28", "0").
std::string SalesTotalBandCommission(const SalesTotalBands& bands, double total);

}  // namespace tarvin
