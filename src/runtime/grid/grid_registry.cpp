/*
 * Three function-local tables work together here: grids by handle, the grid handle behind each
 * control window, and a change callback by grid address. A handle whose top byte carries the grid
 * tag goes straight to the first table; any other value is looked up as a window and followed to
 * its grid. Callbacks are keyed by address, so both ways of destroying a grid drop its callback
 * while the address can still be looked up.
 */
#include "runtime/grid/grid_registry.h"

#include <unordered_map>

#include "runtime/handles/handle_table.h"

namespace rt::grid {
namespace {

HandleTable<GridModel>& Grids() {
  static HandleTable<GridModel> grids(static_cast<std::uint8_t>(HandleTag::kGrid));
  return grids;
}

std::unordered_map<GridHandle, GridHandle>& Windows() {
  static std::unordered_map<GridHandle, GridHandle> windows;
  return windows;
}

std::unordered_map<const GridModel*, std::function<void()>>& Observers() {
  static std::unordered_map<const GridModel*, std::function<void()>> observers;
  return observers;
}

constexpr GridHandle kTagMask = 0xFF000000u;
constexpr GridHandle kGridTag = static_cast<GridHandle>(HandleTag::kGrid) << 24;

}  // namespace

GridModel* FindGrid(GridHandle handle) {
  if ((handle & kTagMask) == kGridTag) return Grids().Get(handle);
  const auto& windows = Windows();
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : Grids().Get(it->second);
}

GridHandle AddGrid(std::unique_ptr<GridModel> grid) { return Grids().Add(std::move(grid)); }

bool RemoveGrid(GridHandle handle) {
  if ((handle & kTagMask) != kGridTag) return false;  // a grid control's grid goes with its window
  if (GridModel* grid = Grids().Get(handle)) Observers().erase(grid);
  return Grids().Remove(handle);
}

void BindWindow(GridHandle window, GridHandle grid) { Windows()[window] = grid; }

void UnbindWindow(GridHandle window) {
  auto it = Windows().find(window);
  if (it == Windows().end()) return;
  if (GridModel* grid = Grids().Get(it->second)) Observers().erase(grid);
  // The entry is erased last because its value still names the grid to remove.
  Grids().Remove(it->second);
  Windows().erase(it);
}

void SetChangeObserver(const GridModel* grid, std::function<void()> observer) {
  if (observer) {
    Observers()[grid] = std::move(observer);
  } else {
    Observers().erase(grid);
  }
}

void NotifyChange(const GridModel* grid) {
  auto& observers = Observers();
  if (observers.empty()) return;
  auto it = observers.find(grid);
  // SetChangeObserver erases instead of storing an empty function, so an entry found here can be
  // called untested.
  if (it != observers.end()) it->second();
}

}  // namespace rt::grid
