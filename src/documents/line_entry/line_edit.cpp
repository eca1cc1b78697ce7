/*
 * Answers the questions that editing a line cell raises, from the texts and rules passed in,
 * without touching a grid or table. The unit functions share one text format, rows at "&" and
 * cells at "!": UnitNames lists the names, and UnitFactorOf looks a name up through
 * FindTextInArray. The factor it gives can then go to BaseUnitPriceFromPrice.
 */
#include "documents/line_entry/line_edit.h"

#include <cmath>

#include "core/key_holders.h"
#include "core/money.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_texts.h"
#include "goods/goods_changes.h"
#include "goods/goods_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::optional<bool> LineCellEditable(int column, const LineEditRules& rules) {
  switch (column) {
    case line_col::kArticleCode:
    case line_col::kGoodsCode:
    case line_col::kName:
    case line_col::kAmount:
      return false;
    case line_col::kPrice:
      if (rules.mode == DocumentMode::kSales)
        return rules.type == doc_type::kCustomerReturn || rules.price_editable;
      return rules.type != doc_type::kTransfer && rules.type != doc_type::kLoss &&
             rules.type != doc_type::kOverflow;
    case line_col::kDiscount:
      return rules.mode == DocumentMode::kSales &&
             (rules.type == doc_type::kCustomerReturn || rules.discount_editable);
    // Not the same as false: the caller must leave the column's present state alone.
    default:
      return std::nullopt;
  }
}

std::optional<LineDataGap> FirstLineDataGap(const std::vector<std::string>& line) {
  static const struct {
    int column;
    const char* message;
    bool refuses;
  } kChecks[] = {
      {line_col::kStockQuantity, "没有设置单库库存数量，继续操作将使仓库库存数量负增", false},
      {line_col::kStockAmount, "没有设置单库库存金额，继续操作将使仓库库存金额负增", false},
      {line_col::kPriceText, "没有设置单库销售价格，继续操作将使销售为0", false},
      {line_col::kUnitsText, "没有设置计量单位，不能继续操作", true},
      {line_col::kTotalQuantity, "没有设置总库库存数量，继续操作将使仓库库存数量负增", false},
      {line_col::kTotalAmount, "没有设置总库库存金额，继续操作将使仓库库存金额负增", false},
  };
  // Table order decides which gap is reported. A line too short to hold the column counts as
  // having it empty.
  for (const auto& check : kChecks) {
    const auto c = static_cast<std::size_t>(check.column);
    if (c >= line.size() || line[c].empty())
      return LineDataGap{check.column,
                         check.refuses ? WithWayForward(check.message, kGoodsUnitsWayForward) : check.message,
                         check.refuses};
  }
  return std::nullopt;
}

int FindTextInArray(const std::vector<std::string>& items, std::string_view text, int mode) {
  // In mode 1 the step skips the factors, so a unit name is never matched against one; a last name
  // without its partner is left out of the count.
  const std::size_t step = mode == 1 ? 2 : 1;
  const std::size_t count = items.size() / step;
  for (std::size_t i = 0; i < count; ++i)
    if (items[i * step] == text) return static_cast<int>(i) + 1;
  return 0;
}

std::optional<std::string> UnitFactorOf(std::string_view units_text, std::string_view unit) {
  const std::vector<std::string> rows = rt::Split(units_text, "&");
  if (rows.empty()) return "1";
  std::vector<std::string> cells;
  for (const std::string& row : rows) {
    std::vector<std::string> pair = rt::Split(row, "!");
    // Forces exactly two cells per row, because the mode 1 search relies on names standing at even
    // indexes. A row without a factor gets an empty one, which ends as "1" below.
    pair.resize(2);
    cells.insert(cells.end(), pair.begin(), pair.end());
  }
  const int found = FindTextInArray(cells, unit, 1);
  if (found == 0) return std::nullopt;
  // `found` counts pairs from 1, so the factor is at found * 2 - 1: with cells 盒, 1, 箱, 12, the
  // unit 箱 is pair 2 and its factor is cell 3, "12".
  const std::string& factor = cells[static_cast<std::size_t>(found) * 2 - 1];
  if (std::fabs(rt::TextToNumber(factor)) <= 1e-7) return "1";
  return factor;
}

// A price of 120 with factor 12 gives a base price of 10.
std::string BaseUnitPriceFromPrice(std::string_view price, std::string_view factor) {
  double f = rt::TextToNumber(factor);
  if (std::fabs(f) <= 1e-7) f = 1;
  return MoneyText(rt::TextToNumber(price) / f);
}

std::vector<std::string> AxisTitles(std::string_view titles_text) {
  return rt::Split(dialogs::RemoveSpaces(titles_text), "!");
}

SizeChoices MatrixSizeChoices(std::string_view second_names, int n) {
  // An `n` outside the rows returns this as it is, with no choices and empty titles.
  SizeChoices out;
  const std::vector<std::string> rows = rt::Split(second_names, "&");
  if (n < 1 || static_cast<std::size_t>(n) > rows.size()) return out;
  const std::string& item = rows[static_cast<std::size_t>(n - 1)];
  out.choices = rt::Split(item, "!");
  // Only the choices lose the last part; the titles are made from the whole item, so "S! M! 合计"
  // offers two sizes but gives "S M 合计".
  if (!out.choices.empty()) out.choices.pop_back();
  out.column_titles = rt::ReplaceAll(item, "! ", " ");
  return out;
}

// Keeps one name per row in the text's order, duplicates included; for a repeated name
// UnitFactorOf takes the first row's factor.
std::vector<std::string> UnitNames(std::string_view units_text) {
  std::vector<std::string> names;
  for (const std::string& row : rt::Split(units_text, "&")) names.push_back(SplitTextItem(row, 1, "!"));
  return names;
}

}  // namespace tarvin
