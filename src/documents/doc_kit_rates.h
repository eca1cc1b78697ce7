#pragma once
// A kit line re-rated after a staff or association change, as line entry rated it when the kit line
// was made, so the components posting stores carry the commission the document total shows: each
// component's rate (slot 13 of the KitLineText, column 21) from its row of tck\tcb.edb for the
// customer's region, and the kit's own rate (column 30), the components' price amounts × rates
// over the kit's price, rounded to 2 places.
#include <optional>
#include <string>
#include <string_view>

#include "documents/doc_staff.h"
#include "documents/doc_texts.h"
#include "runtime/table/table.h"

namespace tarvin {

// The rate of a component at its cell (row, column): one rate per region gives the region's rate
// (with an association's reduction) rounded to 3 places; rate matrices give the cell of the
// region's matrix (with the reduction, rounded to 3 places); an empty or missing rate is 0.
double KitComponentRate(const GoodsRate& rate, int row, int column, const CommissionRegion& region);

// The KitLineText with every component's rate (slot 13) emptied: a kit sold without a salesperson
// carries no commission into its stored components.
std::string KitLineWithoutRates(std::string_view line_text);

struct KitLineRates {
  std::string line_text;  // the KitLineText with every component's slot 13 written again
  std::string kit_rate;   // column 30
};
// The kit line's components re-rated from the open rate table. Without a salesperson no rate
// applies: the components' slots are emptied and the kit's rate is "0". Nothing, so that the line
// keeps its rates, when a component has no rate row.
std::optional<KitLineRates> RerateKitLine(rt::TableFile& rates, std::string_view line_text,
                                          std::string_view stock_text, const CommissionRegion& region,
                                          bool with_salesperson);

}  // namespace tarvin
