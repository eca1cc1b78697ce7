/*
 * Checks that a caller's grid and its window still exist, and measures a grid in pixels.
 */
#include "dialogs/grid_reference.h"

#include "runtime/grid/grid.h"
#include "runtime/win/window.h"

namespace tarvin::dialogs {

rt::GridHandle ResolveGrid(const GridRef& grid) {
  if (!rt::GridExists(grid.grid)) return 0;
  // A window of 0 skips this test, so the grid's existence alone decides.
  if (grid.window != 0 && !rt::IsWindow(grid.window)) return 0;
  return grid.grid;
}

int GridControlWidth(rt::GridHandle grid) {
  rt::RECT rect{};
  if (grid == 0 || !rt::GetWindowRect(grid, &rect)) return 0;
  return rect.right - rect.left;
}

int GridRowHeightPixels(rt::GridHandle grid) { return rt::GridUniformRowHeight(grid); }

}  // namespace tarvin::dialogs
