/*
 * Finds a sales line's commission in two steps, since a matrix rate needs the line's cell.
 * LookupLineCommission runs first and gives either a finished rate or the goods row's raw text;
 * PickMatrixCommissionRate later turns such a text into the rate of one cell. Nothing is kept
 * between the calls, so the caller carries the text.
 */
#include "documents/line_commission.h"

#include <vector>

#include "core/commission_mode.h"
#include "core/money.h"
#include "documents/line_entry/line_cells.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

int CustomerRegionIndex(const CommissionRegion& region) {
  if (region.regions == nullptr) return 0;
  for (std::size_t i = 0; i < region.regions->size(); ++i)
    if ((*region.regions)[i] == region.customer_region) return static_cast<int>(i) + 1;
  return 0;
}

LineCommissionLookup LookupLineCommission(std::string_view commission_folder, std::string_view password,
                                          std::string_view goods_code, std::string_view salesperson,
                                          const CommissionRegion& region) {
  if (salesperson.empty()) return {};
  if (ReadCommissionMode(commission_folder) != "2") return {};
  const std::string path = rt::JoinPath(commission_folder, "tcb.edb");
  rt::TableFile rates;
  // A table that cannot be opened is reported through `read`; a goods code without a row still
  // counts as loaded.
  if (!rates.Open(path, password)) return {TableUnread(path), std::nullopt};
  if (!rates.First() ||
      !rates.Find(rt::Selection(rt::TableFilter().Equals("商品编号", rt::Value(std::string(goods_code))))))
    return {};
  const std::string text = rates.ReadText("提成比例");
  if (rates.ReadLogical("方式")) return {ReadResult::Loaded(), LineCommission{{}, text}};
  return {ReadResult::Loaded(), LineCommission{SplitCommission(text, region), {}}};
}

std::optional<std::string> PickMatrixCommissionRate(std::string_view rate_text, int x, int y,
                                                    const CommissionRegion& region) {
  if (rate_text.empty()) return std::nullopt;
  const std::vector<std::string> matrices = rt::Split(rate_text, "/");
  const int k = CustomerRegionIndex(region);
  // Stays empty when the region is unlisted or has no matrix; without an association that empty
  // text is returned, not nullopt. Region 2 and cell (1, 2) of "0.1!0.2/0.5!0.6" give "0.6".
  std::string rate;
  if (k >= 1 && k <= static_cast<int>(matrices.size()))
    rate = MatrixCell(matrices[static_cast<std::size_t>(k - 1)], x, y);
  if (region.association.empty()) return rate;
  return rt::NumberToText(RoundFigure(rt::TextToNumber(rate) * rt::TextToNumber(region.reduction), 3));
}

}  // namespace tarvin
