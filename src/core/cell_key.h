#pragma once
// The goods cell a document line stands for. A line keeps its goods code (编号) and its cell's code
// (实际编号: the goods code followed by the cell's row and column numbers, nothing between) but no
// row or column of its own, so the cell's code alone can name two cells: "X111" is row 1, column 11
// of goods X and row 11, column 1 as well, and goods "10" cell (1, 11) shares "10111" with goods
// "101" cell (1, 1). Whatever finds, groups or counts the cells of stored lines compares their
// CellKey, never the cell's code alone.
#include <string>
#include <string_view>

namespace tarvin {

// The cell's code as line entry stores it in 实际编号 (and as default article codes are made):
// goods code + row + column, as decimal texts.
std::string CellLineCode(std::string_view code, int row, int column);

// How the digits after `code` in a cell's code read as a row and a column from 1 (decimal, no
// leading zero): `readings` is the number of ways; with one way, `row` and `column` are the cell.
// 0 ways when the cell's code is not `code` followed by digits.
struct CellDigits {
  int row = 0;
  int column = 0;
  int readings = 0;
};
CellDigits ReadCellDigits(std::string_view code, std::string_view line_code);

// A key that is one for all lines of one cell and differs between cells. A line that names its
// cell's titles (颜色 and 尺码, spaces left out, as the titles are matched) is keyed by the goods
// code and those titles: a colour or size deleted from the item shifts the places of the cells
// after it, so lines stored before and after name one cell by two places and two cells by one.
// A line without titles is keyed by the goods code, then the row and column its cell's code reads
// as; where the digits read more than one way the cell's code itself is kept (it names no one
// place), and a cell's code that does not read at all is kept as it is. Appended to `key` as bytes
// that say where each part ends, so keys are compared whole.
void AppendCellKey(std::string& key, std::string_view code, std::string_view line_code,
                   std::string_view colour, std::string_view size);
std::string CellKey(std::string_view code, std::string_view line_code, std::string_view colour,
                    std::string_view size);

}  // namespace tarvin
