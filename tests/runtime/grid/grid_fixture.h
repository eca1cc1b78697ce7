/*
 * Creates and sizes a grid in the constructor, converts to its handle for rt calls and destroys it
 * at the end of scope. Cells are filled through GridSetCellText, and reads return the texts of a
 * whole row or column for one comparison. The readers ask for the grid's size at each call, so
 * inserted or deleted rows and columns are followed.
 */
#pragma once
// A grid made for one test and destroyed with it, with helpers that fill and read it row-wise.
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/grid/grid.h"

namespace grid_testing {

class TestGrid {
 public:
  TestGrid(int rows, int columns, int fixed_rows = 1, int fixed_columns = 0) : handle_(rt::CreateGrid()) {
    rt::GridSetColumnCount(handle_, columns);
    rt::GridSetRowCount(handle_, rows);
    rt::GridSetFixedRows(handle_, fixed_rows);
    rt::GridSetFixedColumns(handle_, fixed_columns);
  }
  ~TestGrid() { rt::DestroyGrid(handle_); }
  // A copy would hold the same handle and destroy the grid a second time.
  TestGrid(const TestGrid&) = delete;
  TestGrid& operator=(const TestGrid&) = delete;

  operator rt::GridHandle() const { return handle_; }

  // Writes texts into a row from column 0.
  void Row(int row, std::initializer_list<const char*> texts) const {
    int column = 0;
    for (const char* text : texts) rt::GridSetCellText(handle_, row, column++, text);
  }
  std::vector<std::string> ReadRow(int row) const { return ReadRowOf(handle_, row); }
  // Static, so it also reads a grid that no TestGrid owns.
  static std::vector<std::string> ReadRowOf(rt::GridHandle grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) texts.push_back(rt::GridCellText(grid, row, c));
    return texts;
  }
  std::vector<std::string> ReadColumn(int column) const {
    std::vector<std::string> texts;
    for (int r = 0; r < rt::GridRowCount(handle_); ++r) texts.push_back(rt::GridCellText(handle_, r, column));
    return texts;
  }

 private:
  rt::GridHandle handle_;
};

}  // namespace grid_testing
