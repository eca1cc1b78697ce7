/*
 * Lays a payroll month out as grid cells, keeps its row totals and column sums in money text, and
 * turns the cells back into the stored texts. A build runs one of the two layout functions first
 * and FinishPayrollGrid after it, which locks the computed cells and attaches the sums. When a pay
 * cell changes, the row's 合计 has to be rewritten before the 累计 row is recalculated, since that row
 * also sums the 合计 column. The grid itself holds the state: rows are told apart by their position
 * against the current row count, and the addition count passed in must be the one the grid was
 * laid out with.
 */
#include "payroll/payroll_grid.h"

#include "core/composed_text.h"
#include "core/money.h"
#include "core/typed_figure.h"
#include "payroll/payroll_tables.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::uint32_t kRed = 255;
constexpr int kCentre = 2;

int Rows(rt::GridHandle grid) { return rt::GridRowCount(grid); }
int Columns(rt::GridHandle grid) { return rt::GridColumnCount(grid); }

// The shape and group header both layouts share; names and items are the real ones.
void LayOutFrame(rt::GridHandle grid, const std::vector<std::string>& names,
                 const std::vector<std::string>& items, int additions) {
  rt::GridClear(grid);
  // With nothing fixed, the header rows and the name column are ordinary cells, which is why they
  // are made read-only at the end.
  rt::GridSetFixedRows(grid, 0);
  rt::GridSetFixedColumns(grid, 0);
  // Two header rows and 累计 make three extra rows, the name column and 合计 two extra columns. Two
  // names and five items give 5 rows and 7 columns; with three additions, columns 1 to 3 are
  // additions, 4 and 5 deductions, and 6 is 合计.
  const int rows = static_cast<int>(names.size()) + 3;
  const int columns = static_cast<int>(items.size()) + 2;
  rt::GridSetRowCount(grid, rows);
  rt::GridSetColumnCount(grid, columns);
  rt::GridMerge(grid, 0, 0, 1, 0);
  rt::GridMerge(grid, 0, columns - 1, 1, columns - 1);
  // The group titles span their columns only when the group has any: with no additions the
  // deductions start at column 1, and with no deductions the second merge is left out.
  if (additions >= 1) rt::GridMerge(grid, 0, 1, 0, std::min(additions, columns - 2));
  if (additions + 1 <= columns - 2) rt::GridMerge(grid, 0, additions + 1, 0, columns - 2);
  if (additions >= 1 && additions <= columns - 2) rt::GridSetCellText(grid, 0, 1, "应发项目");
  if (additions + 1 <= columns - 2) rt::GridSetCellText(grid, 0, additions + 1, "应扣项目");
  rt::GridSetCellText(grid, 0, 0, "姓名");
  rt::GridSetCellText(grid, 0, columns - 1, "合计");
  for (std::size_t i = 0; i < items.size(); ++i)
    rt::GridSetCellText(grid, 1, static_cast<int>(i) + 1, items[i]);
  for (std::size_t i = 0; i < names.size(); ++i)
    rt::GridSetCellText(grid, static_cast<int>(i) + 2, 0, names[i]);
  rt::GridSetCellText(grid, rows - 1, 0, "累计");
  rt::GridSetAlignment(grid, 0, 0, 1, columns - 1, kCentre);
  rt::GridSetFontStyle(grid, 0, 0, 1, columns - 1, rt::kGridBold);
  rt::GridSetTextColour(grid, rows - 1, 0, rows - 1, 0, kRed);
  rt::GridSetTextColour(grid, 0, columns - 1, 0, columns - 1, kRed);
  rt::GridSetAlignment(grid, rows - 1, 0, rows - 1, 0, kCentre);
  // Header rows and names are the layout's, never typed over.
  rt::GridSetReadOnly(grid, 0, 0, 1, columns - 1, true);
  rt::GridSetReadOnly(grid, 0, 0, rows - 1, 0, true);
}

// Cuts surplus parts and fills missing ones with empty texts, so the callers can index up to
// `size` whatever the stored text held.
std::vector<std::string> Fit(std::vector<std::string> parts, std::size_t size) {
  parts.resize(size);
  return parts;
}

}  // namespace

std::vector<std::string> SplitPayrollList(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts = rt::Split(text, separator);
  // Just one empty part is dropped: "a!b!!" still gives three parts, the last one empty.
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

PayrollLayout LayoutEmptyPayrollGrid(rt::GridHandle grid, std::string_view names, std::string_view items,
                                     int additions) {
  PayrollLayout layout{additions, SplitPayrollList(items, "!")};
  LayOutFrame(grid, SplitPayrollList(names, "!"), layout.items, additions);
  return layout;
}

PayrollLayout LayoutSavedPayrollGrid(rt::GridHandle grid, std::string_view names, std::string_view items,
                                     std::string_view data, int additions) {
  PayrollLayout layout{additions, SplitPayrollList(items, "!")};
  const std::vector<std::string> people = SplitPayrollList(names, "!");
  LayOutFrame(grid, people, layout.items, additions);
  rt::GridSetTextColour(grid, 0, 0, 0, 0, kRed);
  // One more row than there are people, because the stored data also carries the 累计 row.
  const std::vector<std::string> rows = Fit(SplitPayrollList(data, "&"), people.size() + 1);
  const int columns = Columns(grid);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::vector<std::string> cells = Fit(SplitPayrollList(rows[k], "!"), columns - 1);
    for (int c = 0; c < columns - 1; ++c) rt::GridSetCellText(grid, static_cast<int>(k) + 2, c + 1, cells[c]);
  }
  return layout;
}

void ClearPayrollColumnSums(rt::GridHandle grid) {
  for (int c = 1; c < Columns(grid); ++c) rt::GridRemoveColumnSum(grid, c);
}

void SetPayrollColumnSums(rt::GridHandle grid) {
  const int rows = Rows(grid);
  for (int c = 1; c < Columns(grid); ++c) {
    // More than three rows means at least one employee. With 5 rows, rows 2 and 3 are summed into
    // row 4; the range follows the row count at the time of this call.
    if (rows > 3) {
      rt::GridSetColumnSum(grid, c, 2, rows - 2, rows - 1);
    } else {
      // No employee: the sum of nothing is shown as nothing.
      rt::GridSetCellText(grid, rows - 1, c, "");
    }
  }
  RecalculateToCents(grid, rows - 1);
}

void RecalculateToCents(rt::GridHandle grid, int row) {
  // The recalculation must come first, because it produces the sums that the loop then rounds;
  // empty cells are left empty.
  rt::GridRecalculate(grid);
  for (int c = 1; c < Columns(grid); ++c) {
    const std::string text = rt::GridCellText(grid, row, c);
    if (text.empty()) continue;
    const std::string cents = MoneyText(rt::TextToNumber(text));
    if (cents != text) rt::GridSetCellText(grid, row, c, cents);
  }
}

void FinishPayrollGrid(rt::GridHandle grid) {
  const int rows = Rows(grid);
  const int columns = Columns(grid);
  // Names come from the roster, added rows' too: typed over, one would join into 表头 as others.
  rt::GridSetReadOnly(grid, 0, 0, rows - 1, 0, true);
  rt::GridSetReadOnly(grid, rows - 1, 0, rows - 1, columns - 1, true);
  rt::GridSetReadOnly(grid, 2, columns - 1, rows - 1, columns - 1, true);
  SetPayrollColumnSums(grid);
  rt::GridSetFontStyle(grid, rows - 1, 0, rows - 1, columns - 1, rt::kGridBold);
}

// The last employee row is the one before 累计: with 5 rows that is row 3, and with 3 rows there is
// none.
bool IsEmployeeRow(rt::GridHandle grid, int row) { return row >= 2 && row <= Rows(grid) - 2; }

bool IsPayItemColumn(rt::GridHandle grid, int column) { return column >= 1 && column <= Columns(grid) - 2; }

std::optional<std::string> ReadPayCellText(rt::GridHandle grid, int row, int column, std::string_view typed,
                                           std::string& refusal) {
  const TypedFigure amount = ReadTypedFigure(typed, FigureKind::kAmount);
  if (amount) return MoneyText(*amount);
  // Only a blank cell reads with a value for blanks: it stays blank.
  if (ReadTypedFigure(typed, FigureKind::kAmount, 0.0)) return std::string();
  const std::string name = rt::GridCellText(grid, row, 0);
  const std::string item = rt::GridCellText(grid, 1, column);
  // A row without a name is refused under the item alone, so the message does not start with a
  // dangling 的.
  refusal = TypedFigureRefusal(name.empty() ? item : name + "的" + item, amount);
  return std::nullopt;
}

std::optional<PayCellRefusal> NormalisePayCells(rt::GridHandle grid, int additions) {
  // Rewrites are collected first and applied only after every cell was read, so a refusal returns
  // with the grid untouched.
  std::vector<std::pair<int, int>> rewrites;
  std::vector<std::string> texts;
  for (int r = 2; IsEmployeeRow(grid, r); ++r) {
    for (int c = 1; IsPayItemColumn(grid, c); ++c) {
      const std::string stored = rt::GridCellText(grid, r, c);
      PayCellRefusal refused{r, c, {}};
      const std::optional<std::string> text = ReadPayCellText(grid, r, c, stored, refused.message);
      if (!text) return refused;
      if (*text == stored) continue;
      rewrites.emplace_back(r, c);
      texts.push_back(*text);
    }
  }
  for (std::size_t k = 0; k < rewrites.size(); ++k) {
    rt::GridSetCellText(grid, rewrites[k].first, rewrites[k].second, texts[k]);
    // A row with several rewritten cells is totalled after each one; the last pass sees them all.
    RecalcPayrollRow(grid, rewrites[k].first, additions);
  }
  // The 累计 row comes last, once all the row totals it adds up are settled.
  if (!rewrites.empty()) RecalculateToCents(grid, Rows(grid) - 1);
  return std::nullopt;
}

void RecalcPayrollRow(rt::GridHandle grid, int row, int additions) {
  // Keeps the header rows and 累计 from being overwritten; 累计 itself is not updated here, which is
  // left to the caller.
  if (!IsEmployeeRow(grid, row)) return;
  const int columns = Columns(grid);
  double total = 0;
  for (int c = 1; c <= columns - 2; ++c) {
    const double amount = rt::TextToNumber(rt::GridCellText(grid, row, c));
    // Columns up to `additions` add and the rest subtract: with two additions, 3000, 500 and 200
    // give 3300. Empty cells count as 0.
    total += c <= additions ? amount : -amount;
  }
  rt::GridSetCellText(grid, row, columns - 1, MoneyText(total));
}

PayrollTotals ReadPayrollTotals(rt::GridHandle grid, int additions) {
  PayrollTotals totals;
  const int rows = Rows(grid);
  const int columns = Columns(grid);
  // A grid not yet laid out has no 累计 row or 合计 column to read, so the totals stay at their zero
  // defaults.
  if (rows < 3 || columns < 2) return totals;
  totals.employees = rows - 3;
  for (int c = 1; c <= std::min(additions, columns - 2); ++c)
    totals.additions += rt::TextToNumber(rt::GridCellText(grid, rows - 1, c));
  totals.additions = Cents(totals.additions);
  totals.net = rt::GridCellText(grid, rows - 1, columns - 1);
  // Deductions are derived, not summed, so additions less deductions agrees with the net shown:
  // 5500 in additions and a net of 5100 give 400.
  totals.deductions = Cents(totals.additions - rt::TextToNumber(totals.net));
  return totals;
}

std::string PayrollGridToText(rt::GridHandle grid, std::string_view row_separator,
                              std::string_view cell_separator) {
  const int rows = Rows(grid);
  const int columns = Columns(grid);
  std::vector<std::string> lines;
  for (int r = 2; r < rows; ++r) {
    std::vector<std::string> cells;
    for (int c = 1; c < columns; ++c) cells.push_back(rt::GridCellText(grid, r, c));
    std::string line = rt::Join(cells, cell_separator);
    // The reader drops a final empty part; a blank keeps the last cell's place.
    if (rt::EndsWith(line, cell_separator)) line += ' ';
    lines.push_back(std::move(line));
  }
  std::string text = rt::Join(lines, row_separator);
  // This happens when 合计 is the only column and the last row's cell is empty, as its line is then
  // empty too.
  if (rt::EndsWith(text, row_separator)) text += ' ';
  return text;
}

std::vector<std::string> PayrollNames(rt::GridHandle grid) {
  std::vector<std::string> names;
  for (int r = 2; r <= Rows(grid) - 2; ++r) names.push_back(rt::GridCellText(grid, r, 0));
  return names;
}

std::optional<std::string> PayrollHeaderText(rt::GridHandle grid, const PayrollLayout& layout,
                                             std::string* refusal) {
  const std::string_view separators = FieldSeparators(PayrollMonthFields(), "表头");
  // Names are taken from the grid, which may have gained rows since the layout, while items are
  // the layout's own.
  const std::optional<std::string> names = JoinItems(PayrollNames(grid), "!", separators, refusal);
  const std::optional<std::string> items = JoinItems(layout.items, "!", separators, refusal);
  if (!names || !items) return std::nullopt;
  return *names + "&" + *items;
}

}  // namespace tarvin
