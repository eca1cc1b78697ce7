/*
 * Places a control just past a grid's last column by adding the current column widths to the grid
 * window's left edge.
 */
#include "goods/goods_window_helpers.h"

#include "runtime/grid/grid.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace tarvin {

void AlignToGridRight(const rt::Control& grid_window, rt::GridHandle grid, rt::Control& control) {
  int right = grid_window.Left();
  for (int column = 0; column < rt::GridColumnCount(grid); ++column)
    right += rt::GridColumnWidth(grid, column);
  control.Move(right, control.Top());
}

}  // namespace tarvin
