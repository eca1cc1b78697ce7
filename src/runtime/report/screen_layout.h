#pragma once
// Run-time internal: a report laid out for the viewer control's screen and read as a table. The
// screen is one page as long as its content: the page header once at the top, the report headers,
// the grid without page breaks, page columns or blank rows, the report footers; no page footer.
#include <string>
#include <vector>

#include "runtime/print/page_model.h"
#include "runtime/report/snapshot.h"

namespace rt::report {

struct ScreenLayout {
  print::Page page;
  double width = 0, height = 0;     // page units
  std::vector<print::Rect> rows;    // per record, where its row shows (empty when nowhere)
  std::vector<print::Rect> titles;  // every place the column titles show
  // Per column of the grid: its left edge on the page and its width (0 when not shown).
  std::vector<double> column_left, column_width;
};

ScreenLayout LayOutForScreen(const ReportSnapshot& snapshot);

// What the grid shows as text, per column of the grid: its title and each record's cell.
struct GridTexts {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> cells;  // per record
};

GridTexts TextsOfGrid(const ReportSnapshot& snapshot);

}  // namespace rt::report
