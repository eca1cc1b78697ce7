#pragma once
// Matrix texts laid out under their heads, and how they follow head edits of a stored goods item
// (a row item or a column item added or deleted in the goods editor). The quantity grid of the
// editor and each per-cell text of the goods record (CellTexts: 合计数量, 合计金额, 价格, 总条码,
// 图片, then K<code>数量 and K<code>金额 of every warehouse) take the same steps, so the modify
// writes texts that match the new heads.
//
// Data cells keep their text byte for byte (article numbers, detail texts); only the 合计 cells and
// the 累计 row are recomputed, where a step recomputes them. A total sums the cells that read as
// numbers, rounded by the rule of what the text holds (quantities, or money for 合计金额, 价格 and the
// warehouses' 金额), and is empty when none does.
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "goods/matrix_text.h"

namespace tarvin {

// n row titles, m column titles, and (n + 1) × (m + 1) cells: each row's positions then its 合计
// cell, the last row the 累计 row.
struct HeadMatrix {
  std::vector<std::string> rows;
  std::vector<std::string> columns;
  TextGrid cells;
  FigureRounding rounding = RoundQuantity;  // the rule its totals follow
  int RowCount() const { return static_cast<int>(rows.size()); }
  int ColumnCount() const { return static_cast<int>(columns.size()); }
  friend bool operator==(const HeadMatrix&, const HeadMatrix&) = default;
};

// The text fitted to the heads: extra rows and cells dropped, missing ones empty.
HeadMatrix LayOutHeadMatrix(std::string_view text, std::vector<std::string> rows,
                            std::vector<std::string> columns, FigureRounding rounding = RoundQuantity);
// Rows joined by "&", cells by "!", with the trailing-space rules of JoinText2D.
std::string HeadMatrixText(const HeadMatrix& matrix);

// Whether a text is a number as a cell holds one (blanks around it allowed).
bool IsNumberText(std::string_view text);

// The 累计 row (every column, 合计 included) becomes the totals of the rows above.
void SetColumnTotals(HeadMatrix& matrix);
// An empty row titled `title` before the 累计 row.
void InsertRowBeforeTotals(HeadMatrix& matrix, std::string_view title);
// An empty column titled `title` before the 合计 column.
void InsertColumnBeforeTotals(HeadMatrix& matrix, std::string_view title);
// Deletes row `row` (from 1), then `surplus` times takes each row's last position out of its 合计
// and deletes the last position column, then sets the column totals.
void RemoveMatrixRow(HeadMatrix& matrix, int row, int surplus);
// In row `row` (from 1) the cells from `position` (from 1) on take their right neighbour's text and
// the last position becomes empty; with `drop` the last position column goes. Every row's 合计
// becomes the sum of its positions, then the column totals are set.
void ShiftRowCellsLeft(HeadMatrix& matrix, bool drop, int row, int position);
// Whether a position cell of row `row` (from 1) holds a number other than 0.
bool RowHasData(const HeadMatrix& matrix, int row);
// The number in cell (row, position), both from 1; 0 outside or for a text that is no number.
double CellNumber(const HeadMatrix& matrix, int row, int position);

// Which CellTexts entries follow the heads, by the flags: entries 1 to 5 by flags 1 to 5 (not
// "0"), the warehouses' 数量 entries by flag 1, their 金额 entries by flag 2 ("1").
std::vector<bool> CellTextsInUse(std::string_view flags, std::size_t entry_count);

// Whether a stock entry in use (合计数量, 合计金额, a warehouse's 数量 or 金额) holds a number other
// than 0 in row `row` (from 1): in cell `position` (from 1), or with position 0 in any position
// cell. One warehouse's 2 and another's −2 total 0 in the quantity grid, yet each is stock.
bool CellTextsHoldStock(const std::vector<std::string>& texts, const std::vector<bool>& in_use, int row,
                        int position);

// The reshaping of CellTexts entries in use after a head edit. Each entry is laid out under the
// heads as they stood before the edit; an empty entry stays empty (the modify fills it).
struct HeadShape {
  std::vector<std::string> rows;
  std::vector<std::string> columns;
};
// A row of `positions` + 1 empty cells before each entry's 累计 row.
void InsertRowInCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use, int positions);
// An empty column titled `title` before each entry's 合计 column (no totals recomputed).
void InsertColumnInCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                             const HeadShape& before, std::string_view title);
// RemoveMatrixRow on each entry, its totals set first.
void RemoveRowFromCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                            const HeadShape& before, int row, int surplus);
// ShiftRowCellsLeft on each entry, its totals set first.
void RemoveColumnFromCellTexts(std::vector<std::string>& texts, const std::vector<bool>& in_use,
                               const HeadShape& before, bool drop, int row, int position);

}  // namespace tarvin
