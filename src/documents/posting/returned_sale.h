#pragma once
// The sale a customer return is of. A return names no sale, so the one it stands for is found by a
// rule: the latest stored sale (types 1, 2) of its goods to the same party, dated on or before the
// return; of the same cell for colour × size goods with amounts per cell; in the document's
// warehouse first, then in any (goods bought elsewhere); this year's lines, then the previous
// year's. A user brings back what was bought last. The stock step brings the goods back at that
// sale's cost and the party step takes back the points that sale earned on them.
#include <optional>
#include <string>

#include "core/key_holders.h"
#include "goods/goods_record.h"
#include "runtime/text/date_time.h"

namespace tarvin {

struct PostingRun;

struct ReturnedSale {
  double unit_cost = 0;  // (金额 − 利润) ÷ 数量 of the stored line: the cost per piece it took out
  rt::DateTime date;     // the sale's day
};

// The sale the run's customer return is of for goods `code` kept by `flags` (of the cell `titles`
// name when they keep amounts per cell); none when no such sale is kept or the lines cannot be
// read. A walk-in return's party is the walk-in one: sales stored with 单位名 "默认" (or none).
std::optional<ReturnedSale> ReturnedSaleOf(PostingRun& run, const std::string& code,
                                           const ExtensionFlags& flags, const CellTitles& titles);

}  // namespace tarvin
