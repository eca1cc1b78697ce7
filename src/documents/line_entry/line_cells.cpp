/*
 * Takes single values out of packed goods texts and turns them into line figures. MatrixCell does
 * the splitting for MatrixValue and BaseCostText, and its empty answer for a missing cell counts
 * as 0 in the cost. LinesAmountTotal reads the grid's cells instead.
 */
#include "documents/line_entry/line_cells.h"

#include <cmath>
#include <vector>

#include "core/money.h"
#include "documents/doc_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::string FlagAt(std::string_view text, std::size_t n) {
  return n >= 1 && n <= text.size() ? std::string(1, text[n - 1]) : std::string();
}

std::string MatrixCell(std::string_view text, int x, int y, std::string_view row_separator,
                       std::string_view cell_separator) {
  // A position of 0 would pass the size checks below and index before the first element.
  if (x < 1 || y < 1) return {};
  const std::vector<std::string> rows = rt::Split(text, row_separator);
  if (rows.size() < static_cast<std::size_t>(x)) return {};
  const std::vector<std::string> cells = rt::Split(rows[static_cast<std::size_t>(x - 1)], cell_separator);
  if (cells.size() < static_cast<std::size_t>(y)) return {};
  return cells[static_cast<std::size_t>(y - 1)];
}

std::string MatrixValue(std::string_view flag, std::string_view source, int x, int y) {
  return flag == "0" ? std::string(source) : MatrixCell(source, x, y);
}

std::string BaseCostText(std::string_view kind_flag, std::string_view amounts_flag, std::string_view quantity,
                         std::string_view amount, int x, int y) {
  double q = 0;
  double a = 0;
  if (kind_flag == "0") {
    q = rt::TextToNumber(quantity);
    a = rt::TextToNumber(amount);
  } else if (amounts_flag == "1") {
    q = rt::TextToNumber(MatrixCell(quantity, x, y));
    a = rt::TextToNumber(MatrixCell(amount, x, y));
  } else {
    // A quantity text "2!3!5" gives 5, so an amount of 40 costs 8 a piece; without a "!" the text
    // is read whole.
    const std::size_t bang = quantity.rfind('!');
    q = rt::TextToNumber(bang == std::string_view::npos ? quantity : quantity.substr(bang + 1));
    a = rt::TextToNumber(amount);
  }
  // Keeps a zero or missing quantity out of the division; a negative one still divides.
  if (std::fabs(q) <= 1e-7) return "0";
  return MoneyText(a / q);
}

double LinesAmountTotal(rt::GridHandle grid) {
  double total = 0;
  for (int r = 1; r < rt::GridRowCount(grid); ++r)
    total += rt::TextToNumber(rt::GridCellText(grid, r, line_col::kAmount));
  return Cents(total);
}

}  // namespace tarvin
