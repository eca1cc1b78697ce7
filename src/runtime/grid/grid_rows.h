#pragma once
// Filling a block of rows in one call. A list fills thousands of rows of a dozen cells each; cell by
// cell, every write looks the grid up, grows its row's block and tells the view. GridRows gathers
// the cells of consecutive rows first; GridSetRows then stores each row's texts in one allocation,
// with one change notification for the whole block.
//
// The grid ends up exactly as the same writes made one by one, in the order given, would leave it:
// GridSetCellText, GridSetCellLogical, and GridSetTextColour on the one cell. Program writes raise
// no events either way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid/grid_types.h"

namespace rt {

class GridRows {
 public:
  // What a gathered cell sets.
  enum class What : std::uint8_t { kText, kLogical, kTextColour };
  struct Cell {
    int row;     // within the block, from 0
    int column;  // as given; checked against the grid when stored
    What what;
    std::uint32_t value;  // kLogical: 0 or 1; kTextColour: the colour as given
    std::uint32_t begin;  // kText: the text's place in Texts()
    std::uint32_t size;
  };

  // Starts the next row of the block; cells go into the row started last.
  void AddRow() { ++rows_; }
  void SetText(int column, std::string_view text);
  void SetLogical(int column, bool value);
  void SetTextColour(int column, std::uint32_t colour);
  int RowCount() const { return rows_; }
  // Empties the block, keeping its memory for the next one.
  void Clear();

  // For the grid: the cells in the order given (rows ascending) and the texts they point into.
  const std::vector<Cell>& Cells() const { return cells_; }
  std::string_view TextOf(const Cell& cell) const {
    return std::string_view(texts_).substr(cell.begin, cell.size);
  }

 private:
  void Add(int column, What what, std::uint32_t value, std::string_view text);

  std::vector<Cell> cells_;
  std::string texts_;
  int rows_ = 0;
};

// Stores the block's rows into rows first_row, first_row + 1, … False when the grid is unknown or
// any write was refused (a row or column outside the grid, a text or tick into a covered cell);
// every other write is made.
bool GridSetRows(GridHandle grid, int first_row, const GridRows& rows);

}  // namespace rt
