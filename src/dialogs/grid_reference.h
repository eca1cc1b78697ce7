#pragma once
// The caller's grid as the print services receive it: the window that holds it and the grid
// control (its handle is the grid's). A stale or missing grid counts as no grid: it resolves to
// 0, and every grid call on 0 is refused harmlessly, so the services then act on no column.
#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin::dialogs {

struct GridRef {
  rt::HWND window = 0;      // the calling window; 0 when not named
  rt::GridHandle grid = 0;  // the grid control (GridControl::Grid()), 0 for none
};

// The grid's handle while the grid exists and the window named with it still does; else 0.
rt::GridHandle ResolveGrid(const GridRef& grid);

// What the services read of the grid control as such: its width on screen and its row height,
// in pixels (0 for no grid).
int GridControlWidth(rt::GridHandle grid);
int GridRowHeightPixels(rt::GridHandle grid);

}  // namespace tarvin::dialogs
