#pragma once
// A kit line's components expanded from the kit's component list (goods/kit_list.h, read through
// its one decoder: a plain kit's rows carry their column titles, a matrix kit's cells do not and
// take them from the component's own heads): the KitStockText and KitLineText posting reads
// (kit_texts.h) and the kit's price, cost and commission rate for the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "documents/doc_texts.h"

namespace tarvin {

// Where the components are read: the goods table, the commission folder (tc.ini and tcb.edb),
// the document's warehouse, the staff cell of the header (基本表 (1,3)) and the customer's region
// with the association (基本表 (2,3)) and its reduction.
struct KitSources {
  std::string goods_table;
  std::string commission_folder;
  std::string warehouse_code;
  std::string staff;
  CommissionRegion region;
};

// What a kit line takes: 27 := price, 28 := cost, 30 := rate, 17 := stock_text, 21 := line_text.
// Price and cost are Σ of the components' amounts, each to the cent (a component's cost from the
// average of the document warehouse's stock), the rate Σ(price amount × component rate) ÷ price
// rounded to 2 places.
struct KitExpansion {
  std::string price;
  std::string cost;
  std::string rate;
  std::string stock_text;
  std::string line_text;
  friend bool operator==(const KitExpansion&, const KitExpansion&) = default;
};

// Nothing when a row is cut before its quantity (the caller then empties the five columns). A
// component missing from the goods table leaves its two rows empty and adds nothing. Under the
// scheme by region and goods (tc.ini [tcfa] xzfa "2") with a staff member, each component takes
// its own rate from tcb.edb; one without a rate record gets no rate, as a plain goods item does,
// and the kit is still worked out. An empty list gives "0", "0", "0" and one empty row in each
// text (10 slots in the stock text, 16 in the line text). Nothing either when the goods table, or
// tcb.edb while the rates apply, cannot be opened: `read` then says which, and the line is left as
// it was (a kit read from no components would sell at a price and cost of 0).
std::optional<KitExpansion> ExpandKitComponents(std::string_view components, const KitSources& sources,
                                                std::string_view password, ReadResult& read);

// JoinText2DPadded: each row's cells joined by `cell_separator` (a space after a row that ends in
// the separator), the rows by `row_separator` (a space after a text that ends in it); a single
// space for no rows.
std::string JoinText2DPadded(const std::vector<std::vector<std::string>>& rows,
                             std::string_view row_separator, std::string_view cell_separator);

}  // namespace tarvin
