#pragma once
// The run time's grid control: a table of cells with fixed (header) rows and columns, typed cell
// values, formats, column kinds, live formulas and its own file format (.egd). Callers hold the
// grid's handle: a grid control's window handle (grid_control.h), or a grid without a window
// from CreateGrid. Rows and columns count from 0 and -1 means none; texts are GBK; colours are
// 0xBBGGRR. A read outside the grid gives the empty value (0, "", -1 where the call says so) and a
// write outside it does nothing and returns false.
//
// This header: making grids, structure, sizes, cells, cursor and block. Formats, column kinds,
// formulas, files and printing have headers of their own beside it.
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"

namespace rt {

// A grid without a window (scratch grids, tests); 2 x 2 with one fixed row and one fixed column.
GridHandle CreateGrid();
// Destroys a grid made by CreateGrid (a grid control's grid goes with its window).
bool DestroyGrid(GridHandle grid);
// Whether the handle names a grid now: false for 0, a destroyed grid or a gone control.
bool GridExists(GridHandle grid);

// Structure. A smaller row or column count drops what lies beyond it; fixed counts are kept as
// set and take effect up to the row and column counts.
int GridRowCount(GridHandle grid);
bool GridSetRowCount(GridHandle grid, int count);
int GridColumnCount(GridHandle grid);
bool GridSetColumnCount(GridHandle grid, int count);
int GridFixedRows(GridHandle grid);
bool GridSetFixedRows(GridHandle grid, int count);
int GridFixedColumns(GridHandle grid);
bool GridSetFixedColumns(GridHandle grid, int count);
// An empty row or column enters before `before`; `before` equal to the count appends.
bool GridInsertRow(GridHandle grid, int before);
bool GridDeleteRow(GridHandle grid, int row);
// Appends an empty row; its index, -1 on failure.
int GridAppendRow(GridHandle grid);
bool GridInsertColumn(GridHandle grid, int before);
bool GridDeleteColumn(GridHandle grid, int column);
int GridAppendColumn(GridHandle grid);
// Empties every cell and drops merges and cell formats; counts, sizes, column kinds, the grid's
// look, formulas and print settings stay.
bool GridClear(GridHandle grid);

// Sizes in pixels; 0 hides a row or column. The uniform size is what new rows or columns get;
// setting it resizes every existing one too.
int GridRowHeight(GridHandle grid, int row);
bool GridSetRowHeight(GridHandle grid, int row, int height);
int GridColumnWidth(GridHandle grid, int column);
bool GridSetColumnWidth(GridHandle grid, int column, int width);
int GridUniformRowHeight(GridHandle grid);
bool GridSetUniformRowHeight(GridHandle grid, int height);
int GridUniformColumnWidth(GridHandle grid);
bool GridSetUniformColumnWidth(GridHandle grid, int width);
// Whether the user may drag row heights and column widths.
bool GridRowResizing(GridHandle grid);
bool GridSetRowResizing(GridHandle grid, bool allowed);
bool GridColumnResizing(GridHandle grid);
bool GridSetColumnResizing(GridHandle grid, bool allowed);

// Cells. Any cell reads as text: a cell covered by a merged range reads empty (its range's
// top-left cell holds the text), a logical cell reads "真" or "假", a picture cell reads empty.
// Writes into a covered cell are refused.
std::string GridCellText(GridHandle grid, int row, int column);
bool GridSetCellText(GridHandle grid, int row, int column, std::string_view text);
// Typed writes: kind 1 text, 5 logical (`value` read as a tick: "真", "true" or a non-zero
// number), 6 picture (image file bytes).
bool GridSetCellValue(GridHandle grid, int row, int column, int kind, std::string_view value);
bool GridSetCellLogical(GridHandle grid, int row, int column, bool value);
bool GridSetCellPicture(GridHandle grid, int row, int column, std::string_view image_bytes);
// 1, 5 or 6; 0 outside the grid.
int GridCellValueKind(GridHandle grid, int row, int column);
std::string GridCellPicture(GridHandle grid, int row, int column);
// Whether the cell shows a ticked box (a logical value, or any cell of a check-box column).
bool GridCellTicked(GridHandle grid, int row, int column);
// The text the cell shows: number decimals, dates and currency prefixes of its column applied.
std::string GridCellDisplayText(GridHandle grid, int row, int column);

// Editing by the user: the grid-wide switch, and read-only cells (set on a block).
bool GridEditable(GridHandle grid);
bool GridSetEditable(GridHandle grid, bool editable);
bool GridCellReadOnly(GridHandle grid, int row, int column);
bool GridSetReadOnly(GridHandle grid, int top, int left, int bottom, int right, bool read_only);

// Cursor (current cell) and selected block. (-1, -1) clears the cursor; a cursor on a covered
// cell goes to its merged range's top-left cell. Selecting a block puts the cursor on its top-left
// cell. Whether the user may select blocks is a switch of its own (on by default).
int GridCursorRow(GridHandle grid);
int GridCursorColumn(GridHandle grid);
bool GridMoveCursor(GridHandle grid, int row, int column);
GridBlock GridSelection(GridHandle grid);
bool GridSelectBlock(GridHandle grid, int top, int left, int bottom, int right);
bool GridSelectAll(GridHandle grid);
bool GridBlockSelection(GridHandle grid);
bool GridSetBlockSelection(GridHandle grid, bool allowed);

}  // namespace rt
