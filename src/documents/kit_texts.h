#pragma once
// The kit texts of a kit line, as posting reads them. Rows (one per component) are joined by "^",
// slots by "*"; line entry writes both when the kit line is made:
// - KitStockText, line column 17 (the second 金额), 12 slots: 1 goods code, 2 扩展方式, 3 quantity
//   per kit, 4 cost amount per kit (unit cost × quantity per kit), 5 colour and 6 size of a colour ×
//   size component's cell, 7 row, 8 column of that cell as the kit was entered.
// - KitLineText, line column 21 (合计金额), 16 slots: 1 goods code, 2 实际编号, 3 name, 4 colour,
//   5 size, 6 quantity per kit, 7 base unit, 8 price amount per kit (unit price × quantity per
//   kit), 9 cost amount per kit, 13 commission rate, 16 barcode.
// The kit's own list in the goods record (KitComponentText: code*row*column*quantity*titles) is
// line entry's input; line column 16 carries it on a sales kit line.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

inline constexpr std::string_view kKitItemSeparator = "^";
inline constexpr std::string_view kKitFieldSeparator = "*";

// One component of a KitLineText; missing slots read as empty texts and 0.
struct KitLineComponent {
  std::string code;         // slot 1
  std::string actual_code;  // slot 2
  std::string name;         // slot 3
  std::string colour;       // slot 4
  std::string size;         // slot 5
  double per_kit = 0;       // slot 6
  std::string unit;         // slot 7
  double price_amount = 0;  // slot 8
  double cost_amount = 0;   // slot 9
  double rate = 0;          // slot 13
  std::string barcode;      // slot 16
};
std::vector<KitLineComponent> ParseKitLineText(std::string_view text);

// One component of a KitStockText.
struct KitStockComponent {
  std::string code;        // slot 1
  std::string flags;       // slot 2
  double per_kit = 0;      // slot 3
  double cost_amount = 0;  // slot 4
  std::string colour;      // slot 5
  std::string size;        // slot 6
  int row = 0;             // slot 7
  int column = 0;          // slot 8
};
std::vector<KitStockComponent> ParseKitStockText(std::string_view text);

// Unit price and unit cost of a component: the per-kit amounts ÷ the quantity per kit (0 when
// the quantity is 0).
double KitUnitPrice(const KitLineComponent& component);
double KitUnitCost(const KitLineComponent& component);

// `whole` shared to the cent in proportion to `weights`, the last share taking what the others
// left, so the shares add up to `whole` exactly; with weights of nothing the last takes it all.
std::vector<double> ShareOut(double whole, const std::vector<double>& weights);

// A kit line as it was sold (or brought back): 基本数量, 金额, 折扣 and 提成金额.
struct KitLineSold {
  double kits = 0;
  double amount = 0;
  double discount = 0;
  double commission = 0;
};

// What posting stores for each component of a kit line: Q = quantity per kit × kits as a quantity
// (RoundQuantity), what stock moves out of the warehouse (1.5 a kit × 3 kits is 4.5, never cut to
// 4); 单价 the unit price; 金额 the line's own amount shared over the components by their list
// values (price amount per kit; by their pieces when the kit lists no price), whatever price was
// typed on the line; 利润 = 金额 - Q × unit cost; 提成比例 = rate × discount to 2 places; 提成金额 the
// line's commission shared by what each component's rate makes of its list value (by the amounts
// when no component has a rate). The last component takes what the others left of each, so the
// components add up to the kit line to the cent, as statistics and commission read them.
struct KitComponentFigures {
  double quantity = 0;
  double unit_price = 0;
  double amount = 0;
  double profit = 0;
  double rate = 0;
  double commission = 0;
};
std::vector<KitComponentFigures> StoredKitComponents(const std::vector<KitLineComponent>& components,
                                                     const KitLineSold& line);

// True when 扩展方式, trimmed, marks a kit (its eighth flag, 套件, is "1"); entry, re-rating,
// stock and the stored document all ask this one test.
bool IsKitLine(std::string_view flags);

}  // namespace tarvin
