// Public grid calls: print settings.
#include <algorithm>

#include "runtime/grid/grid_print.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::GridModel;
using grid::WithGrid;

bool GridSetPrintTitle(GridHandle grid, std::string_view text, std::string_view font_name, int font_size,
                       bool bold, int alignment) {
  // The size has only an upper limit here; negative sizes are accepted and raised to 0 below, so
  // -5 is stored as 0.
  if (alignment < 0 || alignment > 3 || font_size > grid::kMaxFontSize) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    grid::PrintSettings& print = g.Print();
    print.title = std::string(text);
    print.title_font = std::string(font_name);
    print.title_size = std::max(font_size, 0);
    print.title_bold = bold;
    print.title_alignment = alignment;
    return true;
  });
}
std::string GridPrintTitle(GridHandle grid) {
  return WithGrid(grid, std::string(), [](GridModel& g) { return g.Print().title; });
}

bool GridSetPrintMargin(GridHandle grid, int k, int value) {
  if (k < 1 || k > 7) return false;
  return WithGrid(grid, false, [&](GridModel& g) {
    // Callers count margins from 1 and the array counts from 0, so k = 1 uses element 0 and k = 7
    // uses element 6. The range test above must come first.
    g.Print().margins[k - 1] = value;
    return true;
  });
}
int GridPrintMargin(GridHandle grid, int k) {
  if (k < 1 || k > 7) return 0;
  return WithGrid(grid, 0, [&](GridModel& g) { return g.Print().margins[k - 1]; });
}

bool GridSetPrintOption(GridHandle grid, int option, std::int64_t value) {
  return WithGrid(grid, false, [&](GridModel& g) {
    // Indexing adds the option if it is new and overwrites it otherwise. The option number isn't
    // checked.
    g.Print().options[option] = value;
    return true;
  });
}
std::int64_t GridPrintOption(GridHandle grid, int option) {
  return WithGrid(grid, std::int64_t{0}, [&](GridModel& g) {
    // Uses find because indexing would add an entry on a mere read. An option that was never set
    // gives 1 for kGridPrintButtonInPreview and 0 for the rest; a stored 0 is returned as 0.
    auto it = g.Print().options.find(option);
    if (it != g.Print().options.end()) return it->second;
    return std::int64_t{option == kGridPrintButtonInPreview ? 1 : 0};
  });
}
bool GridSetColumnPrintOption(GridHandle grid, int column, int option, std::int64_t value) {
  return WithGrid(grid, false, [&](GridModel& g) {
    if (column < 0 || column >= g.ColumnCount()) return false;
    auto& options = g.ColumnAt(column).print_options;
    // Options are kept as a list of pairs, so an existing one is looked up and overwritten.
    // Appending without the search would leave the old value in front, where GridColumnPrintOption
    // would find it first.
    auto it = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.first == option; });
    if (it != options.end()) {
      it->second = value;
    } else {
      options.emplace_back(option, value);
    }
    return true;
  });
}
std::int64_t GridColumnPrintOption(GridHandle grid, int column, int option) {
  return WithGrid(grid, std::int64_t{0}, [&](GridModel& g) {
    for (const auto& [id, value] : g.ColumnAt(column).print_options) {
      if (id == option) return value;
    }
    // An option not set for the column reads as 0, with no exception for particular options.
    return std::int64_t{0};
  });
}

}  // namespace rt
