#pragma once
// Formats of the grid control (see grid.h for the conventions). Block setters take the corners
// top, left, bottom, right: a negative or reversed block does nothing, a block running past the
// grid is cut at its edge. Cell getters give what the cell shows: its own format, else the grid's.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"

namespace rt {

// Merged ranges show their top-left cell over the whole range; merging empties the covered cells.
bool GridMerge(GridHandle grid, int top, int left, int bottom, int right);
// Splits the merged range that holds the cell.
bool GridSplit(GridHandle grid, int row, int column);
// The merged range holding the cell, or the cell itself; all -1 outside the grid.
GridBlock GridMergedRange(GridHandle grid, int row, int column);

// Fonts: name, size in points, style bits (kGridBold | kGridItalic | kGridUnderline | kGridStrikeOut).
bool GridSetFontName(GridHandle grid, int top, int left, int bottom, int right, std::string_view name);
bool GridSetFontSize(GridHandle grid, int top, int left, int bottom, int right, int size);
bool GridSetFontStyle(GridHandle grid, int top, int left, int bottom, int right, int style);
std::string GridCellFontName(GridHandle grid, int row, int column);
int GridCellFontSize(GridHandle grid, int row, int column);
int GridCellFontStyle(GridHandle grid, int row, int column);

// Cell colours; kGridDefaultColour hands the cell back to the grid's colours.
bool GridSetTextColour(GridHandle grid, int top, int left, int bottom, int right, std::uint32_t colour);
bool GridSetBackColour(GridHandle grid, int top, int left, int bottom, int right, std::uint32_t colour);
std::uint32_t GridCellTextColour(GridHandle grid, int row, int column);
std::uint32_t GridCellBackColour(GridHandle grid, int row, int column);

// Horizontal alignment 1 left, 2 centre, 3 right; reading gives -1 outside the grid. Without an
// alignment of its own a cell follows its column kind (numbers right, tick boxes centred).
bool GridSetAlignment(GridHandle grid, int top, int left, int bottom, int right, int alignment);
int GridCellAlignment(GridHandle grid, int row, int column);

// Diagonal lines of a cell: 1 one diagonal, 2 two diagonals, 3 a cross; 0 none.
bool GridSetDiagonals(GridHandle grid, int row, int column, int kind);
bool GridRemoveDiagonals(GridHandle grid, int row, int column);
int GridCellDiagonals(GridHandle grid, int row, int column);

// Cell borders, drawn in black over the grid lines on screen and in print. The mask (grid_types.h)
// names lines of the block: its outer edges and the lines between its columns and between its
// rows; 63 is every line, 0 none. Every cell of the block takes the edges the mask gives it and
// loses its others; a line shows where the cell on either side of it has it, and never inside a
// merged range. A merged range that inserted rows or columns widened shows a side whole where any
// of its cells has it (saving writes such a side into its cells). A mask outside 0 … 63 is refused.
bool GridSetBorders(GridHandle grid, int top, int left, int bottom, int right, int mask);
// The cell's own edges: kGridBorderLeft | kGridBorderTop | kGridBorderRight | kGridBorderBottom.
int GridCellBorders(GridHandle grid, int row, int column);

// What a cell is to the window showing it (a card's label and value cells): 0 none, 1 label,
// 2 value. Set on a block; read back per cell.
bool GridSetCellRole(GridHandle grid, int top, int left, int bottom, int right, int role);
int GridCellRole(GridHandle grid, int row, int column);
// How a cell places its picture, over its column's mode: 1 stretched, 3 at the top left; 0 takes
// the column's mode again.
bool GridSetCellPictureMode(GridHandle grid, int top, int left, int bottom, int right, int mode);
int GridCellPictureMode(GridHandle grid, int row, int column);
// Display scale in percent (100 by default), kept as set from 0 to 1000; the view lays rows and
// columns out at it, and at 10 percent for anything smaller, so 0 never divides.
bool GridSetDisplayScale(GridHandle grid, int percent);
int GridDisplayScale(GridHandle grid);

// Inner margin of the text in pixels (default 2).
bool GridSetMargin(GridHandle grid, int top, int left, int bottom, int right, int margin);
int GridCellMargin(GridHandle grid, int row, int column);

// Zebra stripes over the body: 1 by rows, 2 by columns, 0 none; the first body row (or column) is
// odd. A cell's own back colour covers the stripe.
bool GridSetZebra(GridHandle grid, int mode, std::uint32_t odd_colour, std::uint32_t even_colour);

// The grid's look. Grid lines: style 0 none, 1 horizontal, 2 vertical, 3 both.
int GridLineStyle(GridHandle grid);
bool GridSetLineStyle(GridHandle grid, int style);
// Colour settings, by role; kGridDefaultColour puts back the built-in colour of the role.
enum class GridColour {
  kLines,          // grid lines
  kBackground,     // body cells without a colour of their own
  kText,           // text of cells without a colour of their own
  kHighlight,      // 点燃: the cursor's row
  kHeader,         // fixed rows and columns
  kSelectionText,  // text inside the selected block
};
std::uint32_t GridColourOf(GridHandle grid, GridColour role);
bool GridSetColour(GridHandle grid, GridColour role, std::uint32_t colour);
// The font of cells without a font of their own.
bool GridSetDefaultFont(GridHandle grid, std::string_view name, int size);

}  // namespace rt
