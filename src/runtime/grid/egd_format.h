#pragma once
// The .egd file, version 3 (versions 1 and 2 still read): UTF-8 text, one record per line,
// fields separated by tabs, texts escaped (egd_text.h). Records, in this order:
//   TARVIN-EGD version
//   size rows columns fixed-rows fixed-columns
//   the grid's settings: look, scale (only when not 100), column (one per column, in order),
//     column-print, height, format, merge, sum, formula, list, print, print-option
//   cells rows, then one line per row with its texts (trailing empty cells left out)
//   per-cell data beyond texts: row-formats, logical, picture
//   end checksum (of every byte before this line)
// Version 2 added the scale record and each format's role and picture mode (before its font
// name), version 3 each format's border edges (after the picture mode). A reader refuses anything
// else: a newer version, an unknown record, a value out of range, a record out of place or a
// checksum that does not match.
#include <string>
#include <string_view>

#include "runtime/grid/grid_model.h"

namespace rt::grid {

inline constexpr std::string_view kEgdMagic = "TARVIN-EGD";
inline constexpr int kEgdVersion = 3;

// The file text of a grid (pending column sums are brought up to date first, and the sides of
// merged ranges that insertions widened written into their cells).
std::string WriteEgd(GridModel& grid);
// Builds `grid` (a fresh model) from file text; false for a file that is not a sound .egd file.
bool ReadEgd(std::string_view text, GridModel& grid);
// A file body with its closing checksum line.
std::string WithChecksum(std::string body);

}  // namespace rt::grid
