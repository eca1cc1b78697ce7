// Public grid calls: the .egd file.
#include "runtime/files/files.h"
#include "runtime/grid/egd_format.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::GridModel;
using grid::WithGrid;

bool GridSaveFile(GridHandle grid, std::string_view path) {
  return WithGrid(grid, false, [&](GridModel& g) { return WriteFileBytes(path, grid::WriteEgd(g)); });
}

bool GridLoadFile(GridHandle grid, std::string_view path) {
  return WithGrid(grid, false, [&](GridModel& g) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    // Built aside and moved in whole, so a refused file leaves the grid untouched.
    GridModel loaded;
    if (!grid::ReadEgd(bytes, loaded)) return false;
    g = std::move(loaded);
    return true;
  });
}

}  // namespace rt
