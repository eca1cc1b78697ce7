#include "accounting/reports/report_formula.h"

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

std::vector<double> ReadExclusionList(std::string_view text) {
  std::vector<double> rows;
  for (const std::string& item : rt::Split(text, "/")) rows.push_back(rt::TextToNumber(item));
  return rows;
}

bool IsExcludedRow(const std::vector<double>& exclusions, int row) {
  for (double excluded : exclusions) {
    if (std::fabs(excluded - row) <= 1e-7) return true;
  }
  return false;
}

RowArithmeticRule ReadRowArithmeticRule(std::string_view body) {
  const std::vector<std::string> cells = FirstCells(body, "*", 7);
  RowArithmeticRule rule;
  rule.start_row = rt::TextToInt(cells[0]);
  rule.end_row = rt::TextToInt(cells[1]);
  rule.excluded = ReadExclusionList(cells[2]);
  rule.left_column = rt::TextToInt(cells[3]);
  rule.sign = cells[4];
  rule.right_column = rt::TextToInt(cells[5]);
  rule.result_column = rt::TextToInt(cells[6]);
  return rule;
}

std::vector<ColumnArithmeticTerm> ReadColumnArithmeticTerms(std::string_view body) {
  std::vector<ColumnArithmeticTerm> terms;
  for (const std::string& text : rt::Split(body, "#")) {
    const std::vector<std::string> cells = FirstCells(text, "*", 4);
    terms.push_back(
        {rt::TextToInt(cells[0]), cells[1], rt::TextToInt(cells[2]), ReadExclusionList(cells[3])});
  }
  return terms;
}

}  // namespace tarvin
