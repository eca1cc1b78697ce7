#pragma once
// Matrix texts: the per-cell values of a colour × size goods item, rows joined by "&" and cells by
// "!", never escaped. A stored per-cell text has Rn + 1 rows of Cn + 1 cells: the row sums last in
// each row, then a row of column sums ending in the grand total. A text that would end in its
// separator gets one space appended, so a last empty item keeps its place.
#include <string>
#include <string_view>
#include <vector>

#include "goods/goods_record.h"

namespace tarvin {

// A two-dimensional text array, rows of cells.
using TextGrid = std::vector<std::vector<std::string>>;

// Splits a matrix text into rows and cells, fitting each list by position (extra items dropped,
// missing ones empty):
// - rows > 0 and columns > 0: (rows + 1) × (columns + 1);
// - rows > 0, columns 0: rows + 1 rows, as wide as the first row (the widest row when the first is
//   empty);
// - rows 0, columns > 0: one row per text row (at least one), columns + 1 cells each;
// - rows 0, columns 0: one row per text row (at least one), as wide as the first row (or widest).
// An empty text gives (rows + 1) × (columns + 1) empty texts.
TextGrid SplitText2D(std::string_view text, std::string_view row_separator, std::string_view cell_separator,
                     int rows, int columns);
// Joins rows of cells; a row ending in the cell separator, and a whole text ending in the row
// separator, get a space. An array without cells gives " "; a 1 × 1 array of "" gives "".
std::string JoinText2D(const TextGrid& grid, std::string_view row_separator, std::string_view cell_separator);

// The same shape with every cell empty: each row of n ≥ 2 cells becomes n − 1 "!" and a space, a
// row of one cell becomes empty. An empty text stays empty.
std::string EmptyMatrixLike(std::string_view text);

// Cell by cell sum of per-cell texts of Rn × Cn cells (their own totals ignored), with row sums,
// column sums and the grand total; numbers written as number texts, a text that is no number
// counts 0. No texts leave the cells empty.
std::string SumMatrixTexts(const std::vector<std::string>& texts, int rows, int columns);

// The grand total of a stock text (合计数量, 合计金额, a warehouse's 数量 or 金额) of an item with
// these flags: the bottom-right cell of a per-cell text (flag `flag_number` not "0": 1 for
// quantities, 2 for amounts), else the text read as a number; 0 for a kit, whose 合计数量 holds
// its components. The one reading of "how much is there" for balances, lists, prints and deletes.
double StockTextTotal(std::string_view text, const ExtensionFlags& flags, int flag_number = 1);

// The cell of a matrix text whose text, trimmed of spaces, equals `code` exactly. The last row
// holding it wins, and within that row its first cell; (0, 0) when none does or `code` is empty.
struct MatrixPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const MatrixPosition&, const MatrixPosition&) = default;
};
MatrixPosition FindCodeInMatrix(std::string_view matrix, std::string_view code,
                                std::string_view row_separator, std::string_view cell_separator);

// The cell names of a matrix goods item, (Rn + 1) × (Cn + 1) with names in rows and cells 1 … Rn,
// 1 … Cn (index 0-based: names[i - 1][j - 1]); an empty name means the item has no such cell.
// They come from 内容; a record of flag "1" whose 内容 lacks its Rn + 1 rows gives every row the
// column items of 表头.
TextGrid MatrixCellNames(const ExtensionFlags& flags, std::string_view header, std::string_view content);

}  // namespace tarvin
