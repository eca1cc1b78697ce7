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

namespace {

std::string& GridFileReason() {
  thread_local std::string reason;
  return reason;
}

bool RefuseGridFile(std::string reason) {
  GridFileReason() = std::move(reason);
  return false;
}

}  // namespace

bool GridLoadFile(GridHandle grid, std::string_view path) {
  return WithGrid(grid, false, [&](GridModel& g) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return RefuseGridFile(FileExists(path) ? "文件不能读取" : "文件不存在");
    // Built aside and moved in whole, so a refused file leaves the grid untouched.
    GridModel loaded;
    if (!grid::ReadEgd(bytes, loaded)) return RefuseGridFile("不是本程序的表格文件或文件已损坏");
    g = std::move(loaded);
    return true;
  });
}

const std::string& GridFileLastError() { return GridFileReason(); }

}  // namespace rt
