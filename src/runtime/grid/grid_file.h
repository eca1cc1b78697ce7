#pragma once
// The grid control's own file (.egd): everything a grid holds — structure, sizes, cells with their
// typed values, merges, formats, column kinds, the shared list, the look, formulas and print
// settings — as versioned UTF-8 text. Paths are GBK path texts. The cursor is not kept.
#include <string_view>

#include "runtime/grid/grid_types.h"

namespace rt {

// Writes the file whole or not at all (a temporary file renamed over the target).
bool GridSaveFile(GridHandle grid, std::string_view path);
// A missing, foreign, damaged or newer file is refused and leaves the grid as it was.
bool GridLoadFile(GridHandle grid, std::string_view path);

}  // namespace rt
