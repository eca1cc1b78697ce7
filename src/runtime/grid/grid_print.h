#pragma once
// Settings of the grid control's own printing (see grid.h for the conventions). They are kept
// with the grid and in its file.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"

namespace rt {

// The title printed above the table: text, font, size in points, bold, alignment 1 left,
// 2 centre (default), 3 right, 0 not printed.
bool GridSetPrintTitle(GridHandle grid, std::string_view text, std::string_view font_name, int font_size,
                       bool bold = false, int alignment = 2);
std::string GridPrintTitle(GridHandle grid);

// Margin k: 1 left, 2 right, 3 top, 4 bottom, 5 header, 6 footer, 7 gap between the title and the
// table. Whole numbers in points (1/72 inch); defaults 80, 30, 80, 20, 60, 60, 30.
bool GridSetPrintMargin(GridHandle grid, int k, int value);
int GridPrintMargin(GridHandle grid, int k);

// Numbered print options and per-column print options, kept as set (0 when never set). Values
// are numbers or 0xBBGGRR colours (0xFF000000 being the default colour).
bool GridSetPrintOption(GridHandle grid, int option, std::int64_t value);
std::int64_t GridPrintOption(GridHandle grid, int option);
bool GridSetColumnPrintOption(GridHandle grid, int column, int option, std::int64_t value);
std::int64_t GridColumnPrintOption(GridHandle grid, int column, int option);

}  // namespace rt
