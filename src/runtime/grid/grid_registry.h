#pragma once
// Grids by handle, for the public grid calls. UI thread only.
//
// A handle is either a grid without a window (CreateGrid) or the window of a grid control, which
// answers for the grid behind it. A grid shown in a window has a change observer: every call
// through WithGrid or WithBlock tells it, so the view brings itself up to date when the message
// loop turns (however many calls the program made meanwhile).
#include <functional>
#include <memory>

#include "runtime/grid/grid_model.h"
#include "runtime/grid/grid_types.h"

namespace rt::grid {

// nullptr for an unknown or destroyed handle.
GridModel* FindGrid(GridHandle handle);
GridHandle AddGrid(std::unique_ptr<GridModel> grid);
bool RemoveGrid(GridHandle handle);

// A grid control's window answers for its grid from Bind until Unbind.
void BindWindow(GridHandle window, GridHandle grid);
void UnbindWindow(GridHandle window);

// The observer of a grid (its view); an empty function removes it.
void SetChangeObserver(const GridModel* grid, std::function<void()> observer);
void NotifyChange(const GridModel* grid);

// Runs `call` on the grid, or gives `fallback` for an unknown handle.
template <typename R, typename F>
R WithGrid(GridHandle handle, R fallback, F&& call) {
  GridModel* grid = FindGrid(handle);
  if (!grid) return fallback;
  R result = static_cast<R>(call(*grid));
  NotifyChange(grid);
  return result;
}

// Runs `call` on the part of a block inside the grid; false when no part is.
template <typename F>
bool WithBlock(GridHandle handle, int top, int left, int bottom, int right, F&& call) {
  GridModel* grid = FindGrid(handle);
  if (!grid) return false;
  const auto range = grid->ClipRange(top, left, bottom, right);
  const bool done = range && call(*grid, *range);
  NotifyChange(grid);
  return done;
}

}  // namespace rt::grid
