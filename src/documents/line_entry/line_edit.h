#pragma once
// The rules of editing one cell of a line in line entry, as plain functions: which cells may be
// edited, the first missing goods datum of a line, the unit factor of a chosen unit, the base
// price from a typed price, and the title lists of a matrix line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_types.h"

namespace tarvin {

// What decides whether a price or discount cell may be edited.
struct LineEditRules {
  DocumentMode mode = DocumentMode::kSales;
  int type = 0;
  bool price_editable = false;     // PriceEditable
  bool discount_editable = false;  // DiscountEditable
};
// True editable, false read-only; nothing for a column that keeps its state. 货号, 商品编号,
// 商品名称 and 金额 are never edited; 单价 and 折扣 by area, type and the two rights (a customer
// return edits both whatever the price strategy; transfers, losses and overflows are valued at
// cost, so their 单价 is read-only).
std::optional<bool> LineCellEditable(int column, const LineEditRules& rules);

// The first empty stock, price or unit column (16 to 21) of a goods line, with its warning; only
// the first is reported. `refuses` says the line cannot be edited (no unit) and goes.
struct LineDataGap {
  int column = -1;
  std::string message;
  bool refuses = false;
};
std::optional<LineDataGap> FirstLineDataGap(const std::vector<std::string>& line);

// FindTextInArray: the 1-based place of `text` in `items` (exact compare), 0 when absent. In mode
// 1 the items are rows of two cells (name, factor) and only the first cells are compared.
int FindTextInArray(const std::vector<std::string>& items, std::string_view text, int mode);

// The 换算 a unit chosen on a line takes from the goods' UnitsText (name!factor rows joined by
// "&"): "1" when the text has no rows; the factor of the unit's row, or "1" when that factor is
// missing or 0 (a zero factor would zero the stock movement and divide the price by zero);
// nothing when the unit is not listed (换算 stays).
std::optional<std::string> UnitFactorOf(std::string_view units_text, std::string_view unit);

// BaseUnitPriceFromPrice: the price ÷ the factor, rounded to cents; a factor of 0 or empty counts
// as 1.
std::string BaseUnitPriceFromPrice(std::string_view price, std::string_view factor);

// The titles of a matrix axis as a line keeps them (行标题 or 列标题): every space removed, then
// split at "!"; no titles for an empty text.
std::vector<std::string> AxisTitles(std::string_view titles_text);

// The size choices of a two-level matrix line: item `n` (from 1) of the 二级名称 text (rows by
// "&") split at "!" without its last part, and the line's new 列标题 (that item with every "! "
// made " ").
struct SizeChoices {
  std::vector<std::string> choices;
  std::string column_titles;
};
SizeChoices MatrixSizeChoices(std::string_view second_names, int n);

// The first cell of every row of a UnitsText: the unit names a unit cell offers.
std::vector<std::string> UnitNames(std::string_view units_text);

}  // namespace tarvin
