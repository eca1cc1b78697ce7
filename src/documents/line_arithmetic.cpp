#include "documents/line_arithmetic.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/money.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

enum class Branch { kNone, kCustomerReturn, kListPrice, kTypedPrice, kDiscounted, kBought, kAtCost };

Branch BranchOf(const LinePricing& pricing) {
  const int type = pricing.type;
  if (pricing.mode == DocumentMode::kSales) {
    if (type == doc_type::kCustomerReturn) return Branch::kCustomerReturn;
    if (type < doc_type::kRetail || type > doc_type::kCustomerOrder) return Branch::kNone;
    if (pricing.price_strategy == "2") return Branch::kListPrice;
    if (pricing.price_strategy == "3") return Branch::kTypedPrice;
    return Branch::kDiscounted;
  }
  switch (type) {
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockIn:
    case doc_type::kStockInReturn:
      return Branch::kBought;
    case doc_type::kTransfer:
    case doc_type::kLoss:
    case doc_type::kOverflow:
      return Branch::kAtCost;
    default:
      return Branch::kNone;
  }
}

}  // namespace

LineRecompute RecomputeLine(DocLine& original, int edited_column, const LinePricing& pricing) {
  const Branch branch = BranchOf(pricing);
  if (branch == Branch::kNone) return {LineOutcome::kNoArithmetic};
  DocLine line = original;
  line.resize(std::max<std::size_t>(line.size(), line_col::kCount));
  const auto number = [&](int column) { return rt::TextToNumber(line[static_cast<std::size_t>(column)]); };
  const auto set = [&](int column, double value) {
    line[static_cast<std::size_t>(column)] = rt::NumberToText(value);
  };

  const double quantity = number(line_col::kQuantity);
  double factor = number(line_col::kFactor);
  if (std::abs(factor) <= 1e-7) factor = 1;  // a line without a unit factor is in its base unit
  const double base_price = number(line_col::kBasePrice);
  const double discount = number(line_col::kDiscount);
  const double base_cost = number(line_col::kBaseCost);
  const double base_quantity = RoundQuantity(quantity * factor);
  set(line_col::kBaseQuantity, base_quantity);

  double price = number(line_col::kPrice);
  const auto list_price = [&] {
    price = Cents(base_price * factor);
    set(line_col::kPrice, price);
  };
  // A sales line's commission is its rate of its amount, whatever the pricing: under every
  // strategy the shop may choose the rate line entry stamped becomes money, and a return takes back
  // the commission of what it returns.
  const auto set_sales_figures = [&](double amount) {
    set(line_col::kAmount, amount);
    set(line_col::kProfit, Cents(amount - base_cost * base_quantity));
    set(line_col::kCommission, Cents(amount * number(line_col::kRate)));
  };

  switch (branch) {
    case Branch::kCustomerReturn: {
      // A typed 单价 gives the base price, rounded to the cent; while that base price still is the
      // typed 单价's, the 单价 stands (10 a box of 3 stays 10, not 3.33 × 3). A unit or cell chosen
      // anew gives another base price or factor, and the line its price from them.
      if (edited_column == line_col::kPrice)
        set(line_col::kBasePrice, Cents(price / factor));
      else if (std::abs(Cents(price / factor) - base_price) > 1e-7)
        list_price();
      set_sales_figures(Cents(discount * Cents(quantity * price)));
      break;
    }
    case Branch::kListPrice:
      list_price();
      set_sales_figures(Cents(quantity * price));
      break;
    case Branch::kTypedPrice:
      if (edited_column == line_col::kColour || edited_column == line_col::kSize ||
          edited_column == line_col::kUnit)
        list_price();
      set_sales_figures(Cents(discount * Cents(quantity * price)));
      break;
    case Branch::kDiscounted:
      list_price();
      set_sales_figures(Cents(discount * Cents(quantity * price)));
      break;
    case Branch::kBought:
      set(line_col::kBasePrice, Cents(price / factor));
      set(line_col::kAmount, Cents(quantity * price));
      break;
    case Branch::kAtCost:
      set(line_col::kBasePrice, base_cost);
      set(line_col::kPrice, base_cost * factor);
      set(line_col::kAmount, Cents(quantity * (base_cost * factor)));
      break;
    case Branch::kNone:
      break;
  }
  // A figure read stays on the line unless the branch wrote over it; a product of figures in
  // range may still pass the limit.
  if (!LineFiguresInRange(line)) return {LineOutcome::kOutOfRange};
  original = std::move(line);
  return {LineOutcome::kRecomputed};
}

LineRecompute RecomputeLine(rt::GridHandle grid, int row, int edited_column, const LinePricing& pricing) {
  DocLine line = GridLine(grid, row);
  const LineRecompute result = RecomputeLine(line, edited_column, pricing);
  if (result) SetGridLine(grid, row, line);
  return result;
}

DocTotals SumLines(rt::GridHandle grid) {
  DocTotals totals;
  const auto number = [grid](int row, int column) {
    return rt::TextToNumber(rt::GridCellText(grid, row, column));
  };
  const int rows = rt::GridRowCount(grid);
  for (int r = 1; r < rows; ++r) {
    totals.list_amount += number(r, line_col::kQuantity) * number(r, line_col::kPrice);
    totals.amount += number(r, line_col::kAmount);
    totals.stock_cost += number(r, line_col::kBaseQuantity) * number(r, line_col::kBaseCost);
    totals.profit += number(r, line_col::kProfit);
    totals.commission += number(r, line_col::kCommission);
  }
  // Rounded once per total: a sum of cents rounded at the end is the cent.
  for (double* total :
       {&totals.list_amount, &totals.amount, &totals.stock_cost, &totals.profit, &totals.commission})
    *total = Cents(*total);
  return totals;
}

double FigureOf(std::string_view text) {
  const double value = rt::TextToNumber(text);
  if (value != 0) return value;
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return value;
  if (text[start] == '+' || text[start] == '-') ++start;
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), parsed);
  if (error != std::errc::result_out_of_range) return value;
  // Out of range one way or the other: a negative exponent is a number too small, read as 0.
  const std::string_view number = text.substr(start, static_cast<std::size_t>(end - (text.data() + start)));
  const std::size_t exponent = number.find_first_of("eE");
  const bool too_small =
      exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
  return too_small ? value : HUGE_VAL;
}

bool LineFiguresInRange(const DocLine& line) {
  for (int column : {line_col::kQuantity, line_col::kFactor, line_col::kBasePrice, line_col::kDiscount,
                     line_col::kBaseCost, line_col::kPrice, line_col::kRate, line_col::kBaseQuantity,
                     line_col::kAmount, line_col::kProfit, line_col::kCommission}) {
    if (static_cast<std::size_t>(column) < line.size() &&
        !FigureInRange(FigureOf(line[static_cast<std::size_t>(column)])))
      return false;
  }
  return true;
}

HintSettings ReadHintSettings(std::string_view zovo_path) {
  const auto on = [&](std::string_view key) {
    return rt::ReadIniItem(zovo_path, "商品单据设置", key, "是") == "是";
  };
  return {on("上次单号"), on("上次余额"), on("本次余额"),
          rt::ReadIniItem(zovo_path, "商品单据设置", "信息标题")};
}

std::string ReconciliationHint(DocumentMode mode, int type, const HintSettings& settings,
                               std::string_view last_number, std::string_view balance,
                               std::string_view total) {
  switch (type) {
    case doc_type::kWholesale:
    case doc_type::kCustomerOrder:
    case doc_type::kCustomerReturn:
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockInReturn:
      break;
    default:
      return {};
  }
  const std::string side = mode == DocumentMode::kSales ? "收" : "付";
  const double owed = rt::TextToNumber(balance);
  std::string hint = settings.title;
  if (settings.last_number) hint += "上次单据编号为：" + std::string(last_number);
  if (settings.last_balance) hint += "，上次应" + side + "账款为：" + MoneyText(owed) + "元，";
  if (settings.new_balance)
    hint += "应" + side + "账款累计余额为：" + MoneyText(owed + rt::TextToNumber(total)) + "元。";
  return hint;
}

}  // namespace tarvin
