#pragma once
// The commission rate of a sales line under the scheme by region and goods (tc.ini [tcfa] xzfa
// "2", read without a default): one rate per sales region, or one rate matrix per region, from
// the goods' row of tck\tcb.edb, for the region of the document's customer.
#include <optional>
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "documents/doc_texts.h"

namespace tarvin {

// The 1-based place of the customer's region in the region list; 0 when it is not listed.
int CustomerRegionIndex(const CommissionRegion& region);

// What a new line takes: `rate` for column 30 (one rate per region) or `rate_text` for column 32
// (the per-region matrices, picked once the line's cell is known).
struct LineCommission {
  std::string rate;
  std::string rate_text;
  friend bool operator==(const LineCommission&, const LineCommission&) = default;
};
// What the lookup came to: `read` fails when tcb.edb applies but cannot be opened, and the line
// then takes nothing.
struct LineCommissionLookup {
  ReadResult read = ReadResult::Loaded();
  std::optional<LineCommission> commission;
};
// No commission without a salesperson, under another scheme, or for goods without a rate row.
LineCommissionLookup LookupLineCommission(std::string_view commission_folder, std::string_view password,
                                          std::string_view goods_code, std::string_view salesperson,
                                          const CommissionRegion& region);

// The rate of cell (x, y) in the customer's region's matrix of a "/"-joined list, taken by
// position whatever the number of matrices; with an association multiplied by the reduction and
// rounded to 3 places. Nothing for an empty rate text.
std::optional<std::string> PickMatrixCommissionRate(std::string_view rate_text, int x, int y,
                                                    const CommissionRegion& region);

}  // namespace tarvin
