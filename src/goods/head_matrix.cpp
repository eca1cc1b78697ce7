/*
 * Edits the per-cell texts of a goods item when a colour row or a size position is added or
 * removed. A text is laid out as a matrix with one extra row and one extra column for totals,
 * changed there, and joined into text again; adding a row alone works on the text directly.
 * CellTextsInUse says which entries are kept per cell, and the editing functions skip the others.
 * They take the heads as they were before the edit, because the stored texts still have that
 * shape. RowHasData and CellTextsHoldStock tell whether a row or cell still holds a figure.
 */
#include "goods/head_matrix.h"

#include <cmath>

#include "core/money.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The total of the texts that read as numbers; empty when none does.
std::string TotalOf(const std::vector<const std::string*>& cells, FigureRounding rounding) {
  double total = 0;
  bool any = false;
  for (const std::string* cell : cells) {
    // Cells that are not numbers are passed over: 3, a blank and x total 3, while a blank and x
    // alone give an empty total, not 0.
    if (!IsNumberText(*cell)) continue;
    total += rt::TextToNumber(*cell);
    any = true;
  }
  return any ? FigureText(total, rounding) : std::string();
}

double NumberOf(std::string_view text) { return IsNumberText(text) ? rt::TextToNumber(text) : 0; }

void SetRowTotals(HeadMatrix& matrix) {
  const std::size_t m = matrix.columns.size();
  for (auto& row : matrix.cells) {
    std::vector<const std::string*> positions;
    for (std::size_t c = 0; c < m; ++c) positions.push_back(&row[c]);
    // Each row has one cell more than there are columns, so index m is its 合计.
    row[m] = TotalOf(positions, matrix.rounding);
  }
}

// Removes the last position from all rows but leaves their 合计 as it was; the caller has to bring
// the totals into line.
void DeleteLastPosition(HeadMatrix& matrix) {
  if (matrix.columns.empty()) return;
  const std::size_t last = matrix.columns.size() - 1;
  for (auto& row : matrix.cells) row.erase(row.begin() + static_cast<std::ptrdiff_t>(last));
  matrix.columns.pop_back();
}

// The rule of a CellTexts entry's figures: money for 合计金额, 价格 and the warehouses' 金额 (entry
// 5 + j, j even), quantities for the rest (a text entry totals only what reads as a number).
FigureRounding EntryRounding(std::size_t entry) {
  // The bound of 5 matters: for entry 4 the difference is 0, which is even and would pass as
  // money. Entry 5 gives 1, a quantity; entry 6 gives 2, an amount.
  const bool money = entry == 1 || entry == 2 || (entry >= 5 && (entry - 4) % 2 == 0);
  return money ? Cents : RoundQuantity;
}

// Applies a step to every non-empty entry in use, laid out under the heads before the edit.
template <typename Step>
void ReshapeEntries(std::vector<std::string>& texts, const std::vector<bool>& in_use, const HeadShape& before,
                    bool totals_first, Step step) {
  for (std::size_t i = 0; i < texts.size() && i < in_use.size(); ++i) {
    // An empty text stays empty; laid out and joined, it would come back as a grid of separators.
    if (!in_use[i] || texts[i].empty()) continue;
    HeadMatrix matrix = LayOutHeadMatrix(texts[i], before.rows, before.columns, EntryRounding(i));
    if (totals_first) SetColumnTotals(matrix);
    step(matrix);
    texts[i] = HeadMatrixText(matrix);
  }
}

}  // namespace

HeadMatrix LayOutHeadMatrix(std::string_view text, std::vector<std::string> rows,
                            std::vector<std::string> columns, FigureRounding rounding) {
  HeadMatrix matrix{std::move(rows), std::move(columns), {}, rounding};
  // Counted from the matrix, as the parameters have been moved from. The extra row and column hold
  // the totals; cells the text lacks stay empty and those beyond this size are dropped.
  const std::size_t n = matrix.rows.size() + 1;
  const std::size_t m = matrix.columns.size() + 1;
  const std::vector<std::string> row_texts = SplitPieces(text, kMatrixRowSeparator);
  matrix.cells.assign(n, std::vector<std::string>(m));
  for (std::size_t r = 0; r < n && r < row_texts.size(); ++r) {
    const std::vector<std::string> cells = rt::Split(row_texts[r], kMatrixCellSeparator);
    for (std::size_t c = 0; c < m && c < cells.size(); ++c) matrix.cells[r][c] = cells[c];
  }
  return matrix;
}

std::string HeadMatrixText(const HeadMatrix& matrix) {
  return JoinText2D(matrix.cells, kMatrixRowSeparator, kMatrixCellSeparator);
}

// Accepts an optional sign, digits and at most one point, with spaces around them: -1.5, .5 and 5.
// pass, while 1e3, 1,000 and a lone sign or point do not.
bool IsNumberText(std::string_view text) {
  const std::string t = rt::Trim(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

void SetColumnTotals(HeadMatrix& matrix) {
  const std::size_t last = matrix.cells.size() - 1;
  // The loop takes in the 合计 column too, so the corner becomes the sum of the row totals; these
  // must be right before this is called. The matrix needs at least its totals row.
  for (std::size_t c = 0; c < matrix.cells[last].size(); ++c) {
    std::vector<const std::string*> column;
    for (std::size_t r = 0; r < last; ++r) column.push_back(&matrix.cells[r][c]);
    matrix.cells[last][c] = TotalOf(column, matrix.rounding);
  }
}

void InsertRowBeforeTotals(HeadMatrix& matrix, std::string_view title) {
  matrix.rows.emplace_back(title);
  // The last row is the totals row, so the new one goes in just above it, with a cell for each
  // column and one for 合计. Being blank, it changes no total.
  matrix.cells.insert(matrix.cells.end() - 1, std::vector<std::string>(matrix.columns.size() + 1));
}

void InsertColumnBeforeTotals(HeadMatrix& matrix, std::string_view title) {
  matrix.columns.emplace_back(title);
  for (auto& row : matrix.cells) row.insert(row.end() - 1, std::string());
}

void RemoveMatrixRow(HeadMatrix& matrix, int row, int surplus) {
  // Rows count from 1 and stop at the last title, so the totals row cannot be removed.
  if (row < 1 || row > matrix.RowCount()) return;
  matrix.rows.erase(matrix.rows.begin() + (row - 1));
  matrix.cells.erase(matrix.cells.begin() + (row - 1));
  for (int i = 0; i < surplus && !matrix.columns.empty(); ++i) {
    const std::size_t last = matrix.columns.size() - 1;
    for (auto& cells : matrix.cells) {
      // The last position stands right before 合计, so its figure is taken out of the total before
      // it is deleted: 2!3!5 with a surplus of 1 becomes 2!2. If either cell is not a number, 合计
      // stays as it is.
      if (IsNumberText(cells[last]) && IsNumberText(cells[last + 1]))
        cells[last + 1] =
            FigureText(rt::TextToNumber(cells[last + 1]) - rt::TextToNumber(cells[last]), matrix.rounding);
    }
    DeleteLastPosition(matrix);
  }
  SetColumnTotals(matrix);
}

void ShiftRowCellsLeft(HeadMatrix& matrix, bool drop, int row, int position) {
  const int m = matrix.ColumnCount();
  if (row < 1 || row > matrix.RowCount() || position < 1 || position > m) return;
  auto& cells = matrix.cells[static_cast<std::size_t>(row) - 1];
  // Removing position 1 from a, b, c gives b, c and a blank; 合计 lies beyond the loop and does not
  // move.
  for (int c = position - 1; c < m - 1; ++c)
    cells[static_cast<std::size_t>(c)] = cells[static_cast<std::size_t>(c) + 1];
  cells[static_cast<std::size_t>(m) - 1].clear();
  // This shortens all the rows, not just the shifted one, so what another row holds in the last
  // position goes too.
  if (drop) DeleteLastPosition(matrix);
  // Row totals come first because the corner is summed from them. This call also fills the totals
  // row from its old figures, which the next one replaces.
  SetRowTotals(matrix);
  SetColumnTotals(matrix);
}

bool RowHasData(const HeadMatrix& matrix, int row) {
  // 合计 is left out, and a cell that is not a number reads as 0, so text alone does not count as
  // data.
  for (int c = 1; c <= matrix.ColumnCount(); ++c)
    if (std::abs(CellNumber(matrix, row, c)) > 1e-7) return true;
  return false;
}

bool CellTextsHoldStock(const std::vector<std::string>& texts, const std::vector<bool>& in_use, int row,
                        int position) {
  constexpr std::size_t kFirstWarehouseEntry = 5;  // after 合计数量, 合计金额, 价格, 总条码, 图片
  for (std::size_t i = 0; i < texts.size() && i < in_use.size(); ++i) {
    if (!in_use[i] || (i > 1 && i < kFirstWarehouseEntry)) continue;
    const std::vector<std::string> rows = SplitPieces(texts[i], kMatrixRowSeparator);
    // The last row is the 累计 row, the last cell of a row its 合计.
    if (row < 1 || static_cast<std::size_t>(row) >= rows.size()) continue;
    const std::vector<std::string> cells =
        SplitPieces(rows[static_cast<std::size_t>(row) - 1], kMatrixCellSeparator);
    // Position c is read from index c - 1 and stops short of the last cell: in 2!0!2 just the
    // first 2 and the 0 are tested. Position 0 asks about the whole row.
    for (std::size_t c = 1; c < cells.size(); ++c)
      if ((position == 0 || static_cast<std::size_t>(position) == c) &&
          std::abs(NumberOf(cells[c - 1])) > 1e-7)
        return true;
  }
  return false;
}

double CellNumber(const HeadMatrix& matrix, int row, int position) {
  // Bounded by the cells, not the titles, so the totals row and the 合计 column can be read as well.
  if (row < 1 || row > static_cast<int>(matrix.cells.size()) || position < 1) return 0;
  const auto& cells = matrix.cells[static_cast<std::size_t>(row) - 1];
  if (position > static_cast<int>(cells.size())) return 0;
  return NumberOf(cells[static_cast<std::size_t>(position) - 1]);
}

std::vector<bool> CellTextsInUse(std::string_view flags, std::size_t entry_count) {
  const ExtensionFlags parsed = ExtensionFlags::Parse(flags);
  const auto set = [&](int k) { return parsed.Flag(k) != '\0' && parsed.Flag(k) != '0'; };
  std::vector<bool> in_use(entry_count, false);
  for (std::size_t i = 0; i < entry_count; ++i) {
    if (i < 5) {
      in_use[i] = set(static_cast<int>(i) + 1);
    } else {
      // Entry 5 + j: an odd j is a warehouse's 数量, an even j its 金额.
      const std::size_t j = i - 4;
      // Warehouse amounts need the second flag to be exactly 1, whereas 合计金额 counts as in use with
      // any value other than 0.
      in_use[i] = j % 2 == 1 ? set(1) : parsed.Flag(2) == '1';
    }
  }
  return in_use;
}

void InsertRowInCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use, int positions) {
  std::string insert = "&";
  // For two positions the insert is "&!! &", so 1!2!3&1!2!3 becomes 1!2!3&!! &1!2!3. The space
  // stands in the new row's 合计 cell, which SplitPieces would otherwise drop as a trailing empty
  // piece.
  insert.append(static_cast<std::size_t>(std::max(positions, 0)), '!');
  insert += " &";
  for (std::size_t i = 0; i < texts.size() && i < in_use.size(); ++i) {
    if (!in_use[i]) continue;
    // The last & is the one before the totals row. A byte search finds it reliably, since & is
    // below the range of GBK trail bytes. A text without one has no separate totals row and is
    // left alone.
    const std::size_t last = texts[i].rfind('&');
    if (last == std::string::npos) continue;
    texts[i].replace(last, 1, insert);
  }
}

void InsertColumnInCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                             const HeadShape& before, std::string_view title) {
  // Totals need no refresh, as the new column is blank.
  ReshapeEntries(texts, in_use, before, false,
                 [&](HeadMatrix& matrix) { InsertColumnBeforeTotals(matrix, title); });
}

void RemoveRowFromCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                            const HeadShape& before, int row, int surplus) {
  ReshapeEntries(texts, in_use, before, true,
                 [&](HeadMatrix& matrix) { RemoveMatrixRow(matrix, row, surplus); });
}

void RemoveColumnFromCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                               const HeadShape& before, bool drop, int row, int position) {
  ReshapeEntries(texts, in_use, before, true,
                 [&](HeadMatrix& matrix) { ShiftRowCellsLeft(matrix, drop, row, position); });
}

}  // namespace tarvin
