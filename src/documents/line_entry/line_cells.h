#pragma once
// Small routines every way of adding or changing a line of line entry uses: one cell of a colour ×
// size matrix text, the value a line takes from a goods text by its per-cell flag, the base cost
// of a line from the warehouse's stock, and the sum of the lines' amounts.
#include <string>
#include <string_view>

#include "runtime/grid/grid.h"

namespace tarvin {

// Character n (from 1) of a text as a one-character text, empty beyond its end: flag n of a
// line's or goods item's 扩展方式.
std::string FlagAt(std::string_view text, std::size_t n);
// Cell (x, y), both from 1, of a matrix text (rows at `row_separator`, cells at `cell_separator`);
// empty when the text has no such row or cell.
std::string MatrixCell(std::string_view text, int x, int y, std::string_view row_separator = "&",
                       std::string_view cell_separator = "!");
// What WriteMatrixValue writes: the source whole under flag "0", else its cell (x, y).
std::string MatrixValue(std::string_view flag, std::string_view source, int x, int y);
// The stock's average cost a / q rounded to cents, "0" for a zero quantity. A plain goods item
// reads both texts whole; a matrix item with amounts per cell reads cell (x, y) of both; other
// matrix items take the quantity after the last "!" and the amount whole.
std::string BaseCostText(std::string_view kind_flag, std::string_view amounts_flag, std::string_view quantity,
                         std::string_view amount, int x, int y);
// The sum of column 9 (金额) of the lines below the title row, to the cent.
double LinesAmountTotal(rt::GridHandle grid);

}  // namespace tarvin
