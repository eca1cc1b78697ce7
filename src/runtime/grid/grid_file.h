#pragma once
// The grid control's own file (.egd): everything a grid holds — structure, sizes, cells with their
// typed values, merges, formats, column kinds, the shared list, the look, formulas and print
// settings — as versioned UTF-8 text. Paths are GBK path texts. The cursor is not kept.
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"

namespace rt {

// Writes the file whole or not at all (a temporary file renamed over the target).
bool GridSaveFile(GridHandle grid, std::string_view path);
// A missing, foreign, damaged or newer file is refused and leaves the grid as it was; why is kept
// in GridFileLastError(). Not to be dropped: a grid left as it was shows another design as this one.
[[nodiscard]] bool GridLoadFile(GridHandle grid, std::string_view path);
// Why the last refused GridLoadFile of this thread refused the file ("文件不存在", "不是本程序的
// 表格文件或文件已损坏"), without the file's name; empty before the first.
const std::string& GridFileLastError();

}  // namespace rt
