// Public grid calls: making grids, structure, sizes, cells, cursor and block.
#include "runtime/grid/column_values.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::CellRange;
using grid::GridModel;
using grid::WithBlock;
using grid::WithGrid;

namespace {

// Writes through a reference so that each switch setter in this file can be a single expression.
// The result reports that the value was stored, not what it is: storing false still returns true.
bool Store(bool& setting, bool value) {
  setting = value;
  return true;
}

}  // namespace

// The new model's ownership moves into AddGrid through the unique_ptr. The caller holds only the
// handle, and the calls below reach the model through it.
GridHandle CreateGrid() { return grid::AddGrid(std::make_unique<GridModel>()); }

bool DestroyGrid(GridHandle grid) { return grid::RemoveGrid(grid); }

// Getters such as GridEditable answer false both for a setting that is off and as their fallback;
// this call tells the two apart.
bool GridExists(GridHandle grid) { return grid::FindGrid(grid) != nullptr; }

int GridRowCount(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.RowCount(); });
}
// The model decides whether the count is acceptable and its answer is passed on unchanged, so
// false covers a refused count as well as the fallback.
bool GridSetRowCount(GridHandle grid, int count) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetRowCount(count); });
}
int GridColumnCount(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.ColumnCount(); });
}
bool GridSetColumnCount(GridHandle grid, int count) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetColumnCount(count); });
}
int GridFixedRows(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.FixedRows(); });
}
bool GridSetFixedRows(GridHandle grid, int count) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetFixedRows(count); });
}
int GridFixedColumns(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.FixedColumns(); });
}
bool GridSetFixedColumns(GridHandle grid, int count) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetFixedColumns(count); });
}
bool GridInsertRow(GridHandle grid, int before) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.InsertRows(before); });
}
bool GridDeleteRow(GridHandle grid, int row) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.EraseRow(row); });
}
// Rows count from 0, so inserting before index RowCount() puts the new row after the last one. The
// count is read again after the insert: if it grows from 5 to 6, the result is 5, the index of the
// new row. A refused insert gives -1, which can't be mistaken for row 0.
int GridAppendRow(GridHandle grid) {
  return WithGrid(grid, -1, [](GridModel& g) { return g.InsertRows(g.RowCount()) ? g.RowCount() - 1 : -1; });
}
bool GridInsertColumn(GridHandle grid, int before) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.InsertColumns(before); });
}
bool GridDeleteColumn(GridHandle grid, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.EraseColumn(column); });
}
// Works like GridAppendRow: the insert has to succeed before ColumnCount() is read again, because
// the result is taken from the new count. With -1 for failure, 0 stays free to mean the first
// column.
int GridAppendColumn(GridHandle grid) {
  return WithGrid(grid, -1,
                  [](GridModel& g) { return g.InsertColumns(g.ColumnCount()) ? g.ColumnCount() - 1 : -1; });
}
bool GridClear(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) {
    // Clear gives no result that is used here, so true only says that the model was reached.
    g.Clear();
    return true;
  });
}

int GridRowHeight(GridHandle grid, int row) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.RowHeight(row); });
}
bool GridSetRowHeight(GridHandle grid, int row, int height) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetRowHeight(row, height); });
}
int GridColumnWidth(GridHandle grid, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.ColumnWidth(column); });
}
bool GridSetColumnWidth(GridHandle grid, int column, int width) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetColumnWidth(column, width); });
}
// This and its setter work on one height held for the whole grid, while GridRowHeight and
// GridSetRowHeight take a row.
int GridUniformRowHeight(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.UniformRowHeight(); });
}
bool GridSetUniformRowHeight(GridHandle grid, int height) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetUniformRowHeight(height); });
}
int GridUniformColumnWidth(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return g.UniformColumnWidth(); });
}
bool GridSetUniformColumnWidth(GridHandle grid, int width) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetUniformColumnWidth(width); });
}
bool GridRowResizing(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) { return g.Look().resize_rows; });
}
// The switch lives in the grid's look and is only recorded here. GridSetRowHeight doesn't consult
// it, so a height can still be set from code while resizing is off.
bool GridSetRowResizing(GridHandle grid, bool allowed) {
  return WithGrid(grid, false, [&](GridModel& g) { return Store(g.Look().resize_rows, allowed); });
}
bool GridColumnResizing(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) { return g.Look().resize_columns; });
}
bool GridSetColumnResizing(GridHandle grid, bool allowed) {
  return WithGrid(grid, false, [&](GridModel& g) { return Store(g.Look().resize_columns, allowed); });
}

// An empty string is both the fallback and the text of an empty cell, so the result alone can't
// show whether the cell was found.
std::string GridCellText(GridHandle grid, int row, int column) {
  return WithGrid(grid, std::string(), [&](GridModel& g) { return g.CellText(row, column); });
}
bool GridSetCellText(GridHandle grid, int row, int column, std::string_view text) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetCellText(row, column, text); });
}
// Picks the typed setter by kind, so a cell written here ends up the same as one written by that
// setter. An unknown kind returns false before the grid is looked up, and the cell keeps its
// value.
bool GridSetCellValue(GridHandle grid, int row, int column, int kind, std::string_view value) {
  switch (kind) {
    case kGridValueText:
      return GridSetCellText(grid, row, column, value);
    case kGridValueLogical:
      // The value arrives as text here, so IsTickedText turns it into a bool first.
      // GridSetCellLogical takes the bool directly.
      return GridSetCellLogical(grid, row, column, grid::IsTickedText(value));
    case kGridValuePicture:
      return GridSetCellPicture(grid, row, column, value);
    default:
      return false;
  }
}
bool GridSetCellLogical(GridHandle grid, int row, int column, bool value) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetCellLogical(row, column, value); });
}
bool GridSetCellPicture(GridHandle grid, int row, int column, std::string_view image_bytes) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetCellPicture(row, column, image_bytes); });
}
int GridCellValueKind(GridHandle grid, int row, int column) {
  return WithGrid(grid, 0, [&](GridModel& g) { return g.CellValueKind(row, column); });
}
std::string GridCellPicture(GridHandle grid, int row, int column) {
  return WithGrid(grid, std::string(), [&](GridModel& g) {
    // The model answers with a pointer, null when it has no picture to give. The bytes are copied
    // out, so the caller's string doesn't depend on later changes to the grid.
    const std::string* picture = g.CellPicture(row, column);
    return picture ? *picture : std::string();
  });
}
bool GridCellTicked(GridHandle grid, int row, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.IsTicked(row, column); });
}
std::string GridCellDisplayText(GridHandle grid, int row, int column) {
  return WithGrid(grid, std::string(), [&](GridModel& g) { return g.DisplayText(row, column); });
}

bool GridEditable(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) { return g.Look().editable; });
}
bool GridSetEditable(GridHandle grid, bool editable) {
  return WithGrid(grid, false, [&](GridModel& g) { return Store(g.Look().editable, editable); });
}
bool GridCellReadOnly(GridHandle grid, int row, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.IsReadOnly(row, column); });
}
bool GridSetReadOnly(GridHandle grid, int top, int left, int bottom, int right, bool read_only) {
  return WithBlock(grid, top, left, bottom, right, [&](GridModel& g, const CellRange& range) {
    // ApplyFormat runs the change on CellFormat records, and the lambda touches one field, so
    // fonts, colours and other settings of the block stay as they were. Passing false lifts the
    // mark again through the same path.
    return g.ApplyFormat(range, [&](grid::CellFormat& f) { f.read_only = read_only; });
  });
}

// The fallback is -1 because 0 is a real row index.
int GridCursorRow(GridHandle grid) {
  return WithGrid(grid, -1, [](GridModel& g) { return g.CursorRow(); });
}
int GridCursorColumn(GridHandle grid) {
  return WithGrid(grid, -1, [](GridModel& g) { return g.CursorColumn(); });
}
bool GridMoveCursor(GridHandle grid, int row, int column) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.MoveCursor(row, column); });
}
GridBlock GridSelection(GridHandle grid) {
  return WithGrid(grid, GridBlock{}, [](GridModel& g) { return g.Block(); });
}
// WithBlock turns the four edges into a CellRange before the model sees them, as it does for the
// other block calls, so the edges aren't checked again here.
bool GridSelectBlock(GridHandle grid, int top, int left, int bottom, int right) {
  return WithBlock(grid, top, left, bottom, right,
                   [](GridModel& g, const CellRange& range) { return g.SelectBlock(range); });
}
bool GridSelectAll(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) {
    g.SelectAll();
    return true;
  });
}
bool GridBlockSelection(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) { return g.Look().block_selection; });
}
// Only records the switch. The current block isn't changed here, and GridSelectBlock doesn't read
// the switch in this function.
bool GridSetBlockSelection(GridHandle grid, bool allowed) {
  return WithGrid(grid, false, [&](GridModel& g) { return Store(g.Look().block_selection, allowed); });
}

}  // namespace rt
