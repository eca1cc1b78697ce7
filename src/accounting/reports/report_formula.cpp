#include "accounting/reports/report_formula.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

bool MatchesAt(std::string_view text, std::size_t at, std::string_view separator) {
  return !separator.empty() && text.substr(at, separator.size()) == separator;
}

// Splits as rt::Split does (whole characters, empty items kept), passing over an escaped
// character; with `unescape` the escapes are taken out of the items.
std::vector<std::string> SplitEscaped(std::string_view text, std::string_view separator, bool unescape) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::string item;
  for (std::size_t at = 0; at < text.size();) {
    if (MatchesAt(text, at, separator)) {
      items.push_back(std::move(item));
      item.clear();
      at += separator.size();
      continue;
    }
    if (text[at] == kFormulaEscape && at + 1 < text.size()) {
      if (!unescape) item += text[at];
      ++at;
    }
    const std::size_t length = rt::GbkCharLength(text, at);
    item.append(text.substr(at, length));
    at += length;
  }
  items.push_back(std::move(item));
  return items;
}

// An empty text is one empty cell, never none.
std::vector<std::string> SplitCells(std::string_view text, std::string_view separator, bool unescape) {
  std::vector<std::string> cells = SplitEscaped(text, separator, unescape);
  if (cells.empty()) cells.emplace_back();
  return cells;
}

std::string EscapeCell(std::string_view cell) {
  std::string escaped;
  for (std::size_t at = 0; at < cell.size();) {
    const std::size_t length = rt::GbkCharLength(cell, at);
    if (length == 1 && (cell[at] == '#' || cell[at] == '*' || cell[at] == '|' || cell[at] == kFormulaEscape))
      escaped += kFormulaEscape;
    escaped.append(cell.substr(at, length));
    at += length;
  }
  return escaped;
}

// True when the text ends with the separator itself, not with an escaped character.
bool EndsWithBareSeparator(std::string_view text, std::string_view separator) {
  if (separator.empty() || !rt::EndsWith(text, separator)) return false;
  std::size_t escapes = 0;
  for (std::size_t at = text.size() - separator.size(); at > 0 && text[at - 1] == kFormulaEscape; --at)
    ++escapes;
  return escapes % 2 == 0;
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
  CellFormula formula = ClassifyCellText(text);
  if (formula.kind == CellFormulaKind::kPlain) return {1, std::move(formula.body)};
  return {static_cast<int>(formula.kind), std::move(formula.body)};
}

std::string WriteFixedText(std::string_view text) {
  if (ClassifyCellText(text).kind == CellFormulaKind::kPlain) return std::string(text);
  return "1|" + std::string(text);
}

FormulaRows SplitFormulaBody(std::string_view text, std::string_view row_separator,
                             std::string_view cell_separator) {
  FormulaRows rows;
  for (const std::string& row : SplitCells(text, row_separator, false))
    rows.push_back(SplitCells(row, cell_separator, true));
  const std::size_t width = rows.front().size();
  for (std::vector<std::string>& row : rows) row.resize(width);
  return rows;
}

std::string JoinTextRows(const FormulaRows& rows, std::string_view row_separator,
                         std::string_view cell_separator) {
  std::vector<std::string> texts;
  for (const std::vector<std::string>& cells : rows) {
    std::string row = rt::Join(cells, cell_separator);
    if (EndsWithBareSeparator(row, cell_separator)) row += ' ';
    texts.push_back(std::move(row));
  }
  std::string text = rt::Join(texts, row_separator);
  if (EndsWithBareSeparator(text, row_separator)) text += ' ';
  return text;
}

std::string JoinFormulaBody(const FormulaRows& rows) {
  FormulaRows escaped = rows;
  for (std::vector<std::string>& cells : escaped)
    for (std::string& cell : cells) cell = EscapeCell(cell);
  return JoinTextRows(escaped, "#", "*");
}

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
  for (const std::string& text : SplitCells(body, "#", true)) {
    const std::vector<std::string> cells = FirstCells(text, "*", 4);
    terms.push_back({rt::TextToInt(cells[0]), cells[1], rt::TextToInt(cells[2]), ExcludedRows(cells[3])});
  }
  return terms;
}

namespace {

// A stored row or column number: digits alone, blanks around them aside.
std::optional<int> WholeNumberCell(std::string_view text) {
  const std::string cell = rt::Trim(text);
  if (cell.empty() || cell.size() > 9 || cell.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return static_cast<int>(rt::TextToInt(cell));
}

struct Shifter {
  GridShift shift;
  int at;

  bool Inserted() const { return shift == GridShift::kRowInserted || shift == GridShift::kColumnInserted; }
  // One number naming a row or column; none when the one it names was deleted.
  std::optional<int> Moved(int n) const {
    if (Inserted()) return n >= at ? n + 1 : n;
    if (n == at) return std::nullopt;
    return n > at ? n - 1 : n;
  }
  // A cell holding a single number; a deleted one leaves the cell empty.
  void Single(std::string& cell) const {
    if (const std::optional<int> n = WholeNumberCell(cell)) {
      const std::optional<int> moved = Moved(*n);
      cell = moved ? std::to_string(*moved) : std::string();
    }
  }
  // The first and last row of a range: a deleted first row leaves the next as first, a deleted last
  // row the one before as last.
  void First(std::string& cell) const {
    if (const std::optional<int> n = WholeNumberCell(cell)) cell = std::to_string(Moved(*n).value_or(*n));
  }
  void Last(std::string& cell) const {
    if (const std::optional<int> n = WholeNumberCell(cell)) cell = std::to_string(Moved(*n).value_or(*n - 1));
  }
  // An exclusion list: each whole number moved, a deleted row dropped, any other item kept.
  void Exclusions(std::string& cell) const {
    if (cell.empty()) return;
    std::vector<std::string> kept;
    for (std::string& item : rt::Split(cell, "/")) {
      if (const std::optional<int> n = WholeNumberCell(item)) {
        const std::optional<int> moved = Moved(*n);
        if (!moved) continue;
        item = std::to_string(*moved);
      }
      kept.push_back(std::move(item));
    }
    cell = rt::Join(kept, "/");
  }
};

}  // namespace

std::string ShiftFormulaReferences(std::string_view text, GridShift shift, int at) {
  const CellFormula formula = ClassifyCellText(text);
  const bool rows = shift == GridShift::kRowInserted || shift == GridShift::kRowDeleted;
  const Shifter shifter{shift, at};
  if (formula.kind == CellFormulaKind::kRowArithmetic) {
    // 开始行, 结束行, 排除行, 运算列, 符号, 被运算列, 结果列.
    std::vector<std::string> cells = rt::Split(formula.body, "*");
    if (cells.empty()) return std::string(text);
    const auto at_cell = [&cells](std::size_t i) -> std::string* {
      return i < cells.size() ? &cells[i] : nullptr;
    };
    if (rows) {
      if (std::string* c = at_cell(0)) shifter.First(*c);
      if (std::string* c = at_cell(1)) shifter.Last(*c);
      if (std::string* c = at_cell(2)) shifter.Exclusions(*c);
    } else {
      for (const std::size_t i : {3, 5, 6})
        if (std::string* c = at_cell(i)) shifter.Single(*c);
    }
    return "3|" + rt::Join(cells, "*");
  }
  if (formula.kind == CellFormulaKind::kColumnArithmetic && rows) {
    // Terms of 开始行, 符号, 结束行, 排除行; the column is the formula cell's own.
    std::vector<std::string> terms = rt::Split(formula.body, "#");
    if (terms.empty()) return std::string(text);
    for (std::string& term : terms) {
      std::vector<std::string> cells = rt::Split(term, "*");
      if (!cells.empty()) shifter.First(cells[0]);
      if (cells.size() > 2) shifter.Last(cells[2]);
      if (cells.size() > 3) shifter.Exclusions(cells[3]);
      term = rt::Join(cells, "*");
    }
    return "4|" + rt::Join(terms, "#");
  }
  return std::string(text);
}

}  // namespace tarvin
