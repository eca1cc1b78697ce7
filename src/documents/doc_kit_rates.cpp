/*
 * Recomputes the commission rates packed inside a kit line's text and derives the kit's rate from
 * them. The same text is taken apart twice: into raw slots, which are changed and joined again,
 * and into parsed components, which supply codes and price amounts. Slots, components and stock
 * cells are matched by position.
 */
#include "documents/doc_kit_rates.h"

#include <cmath>
#include <vector>

#include "core/money.h"
#include "documents/kit_texts.h"
#include "documents/line_commission.h"
#include "documents/line_entry/kit_expand.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::size_t kRateSlot = 12;  // slot 13
constexpr std::size_t kLineSlots = 16;

// The rows of a KitLineText, each padded to its sixteen slots.
std::vector<std::vector<std::string>> LineRows(std::string_view line_text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& item : rt::Split(line_text, kKitItemSeparator)) {
    std::vector<std::string>& slots = rows.emplace_back(rt::Split(item, kKitFieldSeparator));
    // Only short rows grow, so longer ones keep their extra slots; the padding makes kRateSlot a
    // valid index in each row.
    if (slots.size() < kLineSlots) slots.resize(kLineSlots);
  }
  return rows;
}

}  // namespace

std::string KitLineWithoutRates(std::string_view line_text) {
  std::vector<std::vector<std::string>> rows = LineRows(line_text);
  for (std::vector<std::string>& slots : rows) slots[kRateSlot].clear();
  return JoinText2DPadded(rows, kKitItemSeparator, kKitFieldSeparator);
}

// A matrix cell is used as picked, with "" standing in for a missing one; only the regional rate
// is rounded here.
double KitComponentRate(const GoodsRate& rate, int row, int column, const CommissionRegion& region) {
  if (rate.matrix)
    return rt::TextToNumber(PickMatrixCommissionRate(rate.rates, row, column, region).value_or(""));
  return RoundFigure(rt::TextToNumber(SplitCommission(rate.rates, region)), 3);
}

std::optional<KitLineRates> RerateKitLine(rt::TableFile& rates, std::string_view line_text,
                                          std::string_view stock_text, const CommissionRegion& region,
                                          bool with_salesperson) {
  if (!with_salesperson) return KitLineRates{KitLineWithoutRates(line_text), "0"};
  const std::vector<KitStockComponent> cells = ParseKitStockText(stock_text);
  const std::vector<KitLineComponent> components = ParseKitLineText(line_text);
  std::vector<std::vector<std::string>> rows = LineRows(line_text);
  double price = 0;
  double commission = 0;
  // Both readings of line_text must give the same number of items, since components is indexed by
  // the row count.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    price += components[i].price_amount;
    const std::optional<GoodsRate> rate = FindGoodsRate(rates, components[i].code);
    if (!rate) return std::nullopt;
    // A component without a stock cell is rated at cell (0, 0).
    const int row = i < cells.size() ? cells[i].row : 0;
    const int column = i < cells.size() ? cells[i].column : 0;
    const double r = KitComponentRate(*rate, row, column, region);
    rows[i][kRateSlot] = rt::NumberToText(r);
    commission += components[i].price_amount * r;
  }
  // Amounts 100 and 50 at rates 0.1 and 0.04 give 12 / 150 = 0.08. A price sum of about zero gives
  // 0 instead of a division.
  const double kit_rate = std::abs(price) > 1e-7 ? RoundFigure(commission / price, 2) : 0;
  return KitLineRates{JoinText2DPadded(rows, kKitItemSeparator, kKitFieldSeparator),
                      rt::NumberToText(kit_rate)};
}

}  // namespace tarvin
