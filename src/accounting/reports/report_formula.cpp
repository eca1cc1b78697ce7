#include "accounting/reports/report_formula.h"

#include <algorithm>
#include <cmath>

#include "core/typed_figure.h"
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
  for (const std::string& item : rt::Split(text, "/")) {
    // Read as the dialog checks them, so "1,000" is row 1000; an item that is no figure excludes
    // nothing.
    const TypedFigure figure = ReadTypedFigure(item, FigureKind::kQuantity);
    if (!figure) continue;
    const double number = *figure;
    const double whole = std::round(number);
    if (std::fabs(number - whole) > 1e-7) continue;
    rows_.push_back(std::llround(whole));
  }
  std::sort(rows_.begin(), rows_.end());
  rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
}

bool ExcludedRows::Contains(std::int64_t row) const {
  return std::binary_search(rows_.begin(), rows_.end(), row);
}

std::optional<std::int64_t> ReadFormulaNumber(std::string_view text, std::optional<std::int64_t> if_blank) {
  std::optional<double> blank;
  if (if_blank) blank = static_cast<double>(*if_blank);
  const TypedFigure figure = ReadTypedFigure(text, FigureKind::kWholeNumber, blank);
  if (!figure) return std::nullopt;
  return static_cast<std::int64_t>(*figure);
}

std::optional<RowArithmeticRule> ReadRowArithmeticRule(std::string_view body) {
  const std::vector<std::string> cells = FirstCells(body, "*", 7);
  const auto start = ReadFormulaNumber(cells[0]);
  const auto end = ReadFormulaNumber(cells[1]);
  const auto left = ReadFormulaNumber(cells[3], 0);
  const auto right = ReadFormulaNumber(cells[5], 0);
  const auto result = ReadFormulaNumber(cells[6], 0);
  if (!start || !end || !left || !right || !result) return std::nullopt;
  return RowArithmeticRule{*start, *end, ExcludedRows(cells[2]), *left, cells[4], *right, *result};
}

std::optional<std::vector<ColumnArithmeticTerm>> ReadColumnArithmeticTerms(std::string_view body) {
  std::vector<ColumnArithmeticTerm> terms;
  for (const std::string& text : SplitCells(body, "#")) {
    const std::vector<std::string> cells = FirstCells(text, "*", 4);
    const auto start = ReadFormulaNumber(cells[0]);
    const auto end = ReadFormulaNumber(cells[2]);
    if (!start || !end) return std::nullopt;
    terms.push_back({*start, cells[1], *end, ExcludedRows(cells[3])});
  }
  return terms;
}

}  // namespace tarvin
