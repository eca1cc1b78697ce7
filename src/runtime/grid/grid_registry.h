#pragma once
// Grids by handle, for the public grid calls. UI thread only.
#include <memory>

#include "runtime/grid/grid_model.h"
#include "runtime/grid/grid_types.h"

namespace rt::grid {

// nullptr for an unknown or destroyed handle.
GridModel* FindGrid(GridHandle handle);
GridHandle AddGrid(std::unique_ptr<GridModel> grid);
bool RemoveGrid(GridHandle handle);

// Runs `call` on the grid, or gives `fallback` for an unknown handle.
template <typename R, typename F>
R WithGrid(GridHandle handle, R fallback, F&& call) {
  GridModel* grid = FindGrid(handle);
  return grid ? static_cast<R>(call(*grid)) : fallback;
}

// Runs `call` on the part of a block inside the grid; false when no part is.
template <typename F>
bool WithBlock(GridHandle handle, int top, int left, int bottom, int right, F&& call) {
  GridModel* grid = FindGrid(handle);
  if (!grid) return false;
  const auto range = grid->ClipRange(top, left, bottom, right);
  return range && call(*grid, *range);
}

}  // namespace rt::grid
