#pragma once
// Border masks of a block of cells, shared by the printable table and the grid control: 1 the
// block's left edge, 2 its top edge, 4 its right edge, 8 its bottom edge, 16 the lines between its
// columns, 32 the lines between its rows (15 a box, 31 a box with column lines, 47 a box with row
// lines, 63 every line). A cell keeps its own edges: 1 left, 2 top, 4 right, 8 bottom.
namespace rt::print {

inline constexpr int kEveryBorder = 63;
inline constexpr int kCellEdges = 15;

// The edges a mask gives cell (row, column) of the block from (top, left) to (bottom, right).
constexpr int BorderEdgesOf(int mask, int row, int column, int top, int left, int bottom, int right) {
  int edges = 0;
  if ((mask & 1 && column == left) || (mask & 16 && column > left)) edges |= 1;
  if ((mask & 2 && row == top) || (mask & 32 && row > top)) edges |= 2;
  if ((mask & 4 && column == right) || (mask & 16 && column < right)) edges |= 4;
  if ((mask & 8 && row == bottom) || (mask & 32 && row < bottom)) edges |= 8;
  return edges;
}

}  // namespace rt::print
