#include "accounting/reports/report_formula.h"

#include <algorithm>
#include <cmath>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

// An empty text is one empty cell, never none.
std::vector<std::string> SplitCells(std::string_view text, std::string_view separator) {
  std::vector<std::string> cells = rt::Split(text, separator);
  if (cells.empty()) cells.emplace_back();
  return cells;
}

// The first `count` cells, missing ones empty.
std::vector<std::string> FirstCells(std::string_view text, std::string_view separator, std::size_t count) {
  std::vector<std::string> cells = rt::Split(text, separator);
  cells.resize(count);
  return cells;
}

}  // namespace

CellFormula ClassifyCellText(std::string_view text) {
  if (text.size() >= 2 && text[1] == '|' && text[0] >= '1' && text[0] <= '4') {
    return {static_cast<CellFormulaKind>(text[0] - '0'), std::string(text.substr(2))};
  }
  return {CellFormulaKind::kPlain, std::string(text)};
}

DialogCellFormula LoadCellFormula(std::string_view text) {
  const std::vector<std::string> parts = rt::Split(text, "|");
  if (parts.size() == 2) return {rt::TextToInt(parts[0]), parts[1]};
  return {1, std::string(text)};
}

FormulaRows SplitFormulaBody(std::string_view text, std::string_view row_separator,
                             std::string_view cell_separator) {
  FormulaRows rows;
  for (const std::string& row : SplitCells(text, row_separator))
    rows.push_back(SplitCells(row, cell_separator));
  const std::size_t width = rows.front().size();
  for (std::vector<std::string>& row : rows) row.resize(width);
  return rows;
}

std::string JoinTextRows(const FormulaRows& rows, std::string_view row_separator,
                         std::string_view cell_separator) {
  std::vector<std::string> texts;
  for (const std::vector<std::string>& cells : rows) {
    std::string row = rt::Join(cells, cell_separator);
    if (!cell_separator.empty() && rt::EndsWith(row, cell_separator)) row += ' ';
    texts.push_back(std::move(row));
  }
  std::string text = rt::Join(texts, row_separator);
  if (!row_separator.empty() && rt::EndsWith(text, row_separator)) text += ' ';
  return text;
}

std::string JoinFormulaBody(const FormulaRows& rows) { return JoinTextRows(rows, "#", "*"); }

std::string WriteCellFormula(int kind, const FormulaRows& rows) {
  return rt::IntToText(kind) + "|" + JoinFormulaBody(rows);
}

ExcludedRows::ExcludedRows(std::string_view text) {
  // A stored list is read as it always was: each item by the plain text-to-number rule, a row
  // excluded when it lies within 1e-7 of an item. The formula dialog checks what a person types.
  constexpr double kNoRow = 1e15;  // far past any grid; keeps llround defined
  for (const std::string& item : rt::Split(text, "/")) {
    const double number = rt::TextToNumber(item);
    const double whole = std::round(number);
    if (std::fabs(whole) > kNoRow || std::fabs(number - whole) > 1e-7) continue;
    rows_.push_back(std::llround(whole));
  }
  std::sort(rows_.begin(), rows_.end());
  rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

bool ExcludedRows::Contains(std::int64_t row) const {
  return std::binary_search(rows_.begin(), rows_.end(), row);
}

RowArithmeticRule ReadRowArithmeticRule(std::string_view body) {
  const std::vector<std::string> cells = FirstCells(body, "*", 7);
  return RowArithmeticRule{rt::TextToInt(cells[0]),
                           rt::TextToInt(cells[1]),
                           ExcludedRows(cells[2]),
                           rt::TextToInt(cells[3]),
                           cells[4],
                           rt::TextToInt(cells[5]),
                           rt::TextToInt(cells[6])};
}

std::vector<ColumnArithmeticTerm> ReadColumnArithmeticTerms(std::string_view body) {
  std::vector<ColumnArithmeticTerm> terms;
  for (const std::string& text : SplitCells(body, "#")) {
    const std::vector<std::string> cells = FirstCells(text, "*", 4);
    terms.push_back({rt::TextToInt(cells[0]), cells[1], rt::TextToInt(cells[2]), ExcludedRows(cells[3])});
  }
  return terms;
}

}  // namespace tarvin
