#include "runtime/grid/grid_registry.h"

#include "runtime/handles/handle_table.h"

namespace rt::grid {
namespace {

HandleTable<GridModel>& Grids() {
  static HandleTable<GridModel> grids(static_cast<std::uint8_t>(HandleTag::kGrid));
  return grids;
}

}  // namespace

GridModel* FindGrid(GridHandle handle) { return Grids().Get(handle); }

GridHandle AddGrid(std::unique_ptr<GridModel> grid) { return Grids().Add(std::move(grid)); }

bool RemoveGrid(GridHandle handle) { return Grids().Remove(handle); }

}  // namespace rt::grid
