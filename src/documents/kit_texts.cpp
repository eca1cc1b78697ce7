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
    row.resize(slots);
  }
  return rows;
}

double PerKitQuotient(double amount, double per_kit) {
  return std::abs(per_kit) <= 1e-7 ? 0 : amount / per_kit;
}

}  // namespace

std::vector<KitLineComponent> ParseKitLineText(std::string_view text) {
  std::vector<KitLineComponent> components;
  for (const auto& s : KitRows(text, 16)) {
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

KitComponentFigures StoredKitComponent(const KitLineComponent& component, double base_quantity,
                                       double discount) {
  KitComponentFigures f;
  // What left the warehouse: stock moves quantity per kit × kits, kept to a quantity's decimals.
  f.quantity = RoundQuantity(component.per_kit * base_quantity);
  f.unit_price = KitUnitPrice(component);
  f.amount = Cents(f.quantity * f.unit_price * discount);
  f.profit = Cents(f.amount - f.quantity * KitUnitCost(component));
  f.rate = RoundFigure(component.rate * discount, 2);
  f.commission = Cents(component.rate * f.amount);
  return f;
}

bool IsKitLine(std::string_view flags) { return ExtensionFlags::Parse(rt::Trim(flags)).IsKit(); }

}  // namespace tarvin
