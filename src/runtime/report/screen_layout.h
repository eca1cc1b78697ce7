#pragma once
// Run-time internal: a report laid out for the viewer control's screen and read as a table. The
// screen is one page as long as its content: the page header once at the top, the report headers,
// the grid without page breaks, page columns or blank rows, the report footers; no page footer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/print/page_model.h"
#include "runtime/report/snapshot.h"

namespace rt::report {

class ScreenStrips;

struct ScreenLayout {
  print::Page page;                 // every item; empty when laid out by strips
  double width = 0, height = 0;     // page units
  std::vector<print::Rect> rows;    // per record, where its row shows (empty when nowhere)
  std::vector<print::Rect> titles;  // every place the column titles show
  // Per column of the grid: its left edge on the page and its width (0 when not shown).
  std::vector<double> column_left, column_width;

  // The items that show between `top` and `bottom` (page units), strip by strip: `visit` gets
  // each strip's top and bottom and its items. An item crossing strips comes with each, so a
  // painter clips every strip to its own stretch. Laid out at once, the page is one strip.
  using StripVisitor = std::function<void(double, double, const std::vector<print::PageItem>&)>;
  void VisitStrips(double top, double bottom, const StripVisitor& visit) const;

  std::shared_ptr<ScreenStrips> strips;  // set when laid out by strips
};

// Every item at once.
ScreenLayout LayOutForScreen(const ReportSnapshot& snapshot);
// The places of every row and title at once, the items of a strip of the page only when it is
// first shown: a ledger of a year opens at once. The layout keeps its own copy of the snapshot.
ScreenLayout LayOutScreenByStrips(const ReportSnapshot& snapshot);

// What the grid shows as text, per column of the grid: its title and each record's cell.
struct GridTexts {
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> cells;  // per record
};

GridTexts TextsOfGrid(const ReportSnapshot& snapshot);

}  // namespace rt::report
