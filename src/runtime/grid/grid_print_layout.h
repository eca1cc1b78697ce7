#pragma once
// Run-time internal: the grid laid out on printed pages (see grid_print.h for what the pages
// hold and what the print options do). Qt-free.
#include "runtime/grid/grid_model.h"
#include "runtime/print/page_model.h"

namespace rt::grid {

// The sheet to fill, in tenths of a millimetre; 0 x 0 means A4 in the orientation the grid's
// option 27 asks for.
struct PrintSheet {
  double width = 0;
  double height = 0;
};

print::Document LayOutForPrint(GridModel& grid, const PrintSheet& sheet = {});

}  // namespace rt::grid
