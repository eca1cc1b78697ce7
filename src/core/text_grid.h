#pragma once
// Two-dimensional texts: rows joined by one separator and cells by another, never escaped (the
// goods matrix texts use "&" and "!"). A text that would end in its separator gets one space
// appended, so a last empty item keeps its place.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// A two-dimensional text array, rows of cells.
using TextGrid = std::vector<std::vector<std::string>>;

// Splits a text into rows and cells, fitting each list by position (extra items dropped,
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

// A cell's place in a two-dimensional text, row and column from 1; (0, 0) for none.
struct MatrixPosition {
  int row = 0;
  int column = 0;
  friend bool operator==(const MatrixPosition&, const MatrixPosition&) = default;
};

}  // namespace tarvin
