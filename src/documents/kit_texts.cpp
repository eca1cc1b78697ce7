/*
 * Turns the two stored kit texts into component records and works out the figures for each
 * component of a sold kit line. Both parsers split a text through the same row helper and then
 * read slots by fixed position. The stored figures take two passes: the first gathers each
 * component's quantity and sharing weights, the second hands out the line's amount and commission
 * once all the weights are known. Nothing is kept between calls.
 */
#include "documents/kit_texts.h"

#include <cmath>

#include "core/money.h"
#include "goods/goods_record.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The rows of a kit text, each cut or padded to `slots` slots (slot n at index n - 1).
std::vector<std::vector<std::string>> KitRows(std::string_view text, std::size_t slots) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& item : rt::Split(text, kKitItemSeparator)) {
    std::vector<std::string>& row = rows.emplace_back(rt::Split(item, kKitFieldSeparator));
    // Padding makes the fixed indexes of both parsers valid on a short row; slots past the limit
    // are dropped.
    row.resize(slots);
  }
  return rows;
}

// A quantity within 1e-7 of zero counts as none, so no division blows up.
double PerKitQuotient(double amount, double per_kit) {
  return std::abs(per_kit) <= 1e-7 ? 0 : amount / per_kit;
}

}  // namespace

std::vector<KitLineComponent> ParseKitLineText(std::string_view text) {
  std::vector<KitLineComponent> components;
  for (const auto& s : KitRows(text, 16)) {
    // The values follow the field order of KitLineComponent, so a reordered struct needs this list
    // reordered too. Indexes are slot minus one: s[12] is slot 13.
    components.push_back({s[0], s[1], s[2], s[3], s[4], rt::TextToNumber(s[5]), s[6], rt::TextToNumber(s[7]),
                          rt::TextToNumber(s[8]), rt::TextToNumber(s[12]), s[15]});
  }
  return components;
}

std::vector<KitStockComponent> ParseKitStockText(std::string_view text) {
  std::vector<KitStockComponent> components;
  for (const auto& s : KitRows(text, 12)) {
    components.push_back({s[0], s[1], rt::TextToNumber(s[2]), rt::TextToNumber(s[3]), s[4], s[5],
                          rt::TextToInt(s[6]), rt::TextToInt(s[7])});
  }
  return components;
}

double KitUnitPrice(const KitLineComponent& c) { return PerKitQuotient(c.price_amount, c.per_kit); }
double KitUnitCost(const KitLineComponent& c) { return PerKitQuotient(c.cost_amount, c.per_kit); }

std::vector<double> ShareOut(double whole, const std::vector<double>& weights) {
  double sum = 0;
  for (const double w : weights) sum += w;
  std::vector<double> shares(weights.size(), 0.0);
  double given = 0;
  for (std::size_t n = 0; n < weights.size(); ++n) {
    // Rounding differences end up here: 10 over weights 1, 1, 1 gives 3.33, 3.33 and then 10 -
    // 6.66 = 3.34.
    if (n + 1 == weights.size())
      shares[n] = Cents(whole - given);
    else if (std::abs(sum) > 1e-7)
      shares[n] = Cents(whole * weights[n] / sum);
    given += shares[n];
  }
  return shares;
}

std::vector<KitComponentFigures> StoredKitComponents(const std::vector<KitLineComponent>& components,
                                                     const KitLineSold& line) {
  std::vector<KitComponentFigures> figures(components.size());
  std::vector<double> values, pieces, commissions;
  double listed = 0, rated = 0;
  for (std::size_t n = 0; n < components.size(); ++n) {
    const KitLineComponent& c = components[n];
    KitComponentFigures& f = figures[n];
    // What left the warehouse: stock moves quantity per kit × kits, kept to a quantity's decimals.
    f.quantity = RoundQuantity(c.per_kit * line.kits);
    f.unit_price = KitUnitPrice(c);
    f.rate = RoundFigure(c.rate * line.discount, 2);
    values.push_back(c.price_amount);
    pieces.push_back(f.quantity);
    // The line's discount is left out of the weight: it is the same for every component and would
    // not change the proportions.
    commissions.push_back(c.price_amount * c.rate);
    listed += std::abs(c.price_amount);
    rated += std::abs(c.price_amount * c.rate);
  }
  const std::vector<double> amounts = ShareOut(line.amount, listed > 1e-7 ? values : pieces);
  const std::vector<double> shares = ShareOut(line.commission, rated > 1e-7    ? commissions
                                                               : listed > 1e-7 ? values
                                                                               : pieces);
  for (std::size_t n = 0; n < components.size(); ++n) {
    KitComponentFigures& f = figures[n];
    f.amount = amounts[n];
    // With 2 per kit, a cost amount of 6 and 3 kits, the cost is 6 × 3 = 18, so an amount of 30
    // leaves 12.
    f.profit = Cents(f.amount - f.quantity * KitUnitCost(components[n]));
    f.commission = shares[n];
  }
  return figures;
}

bool IsKitLine(std::string_view flags) { return ExtensionFlags::Parse(rt::Trim(flags)).IsKit(); }

}  // namespace tarvin
