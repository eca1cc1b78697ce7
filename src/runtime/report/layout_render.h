#pragma once
// Run-time internal: turning grid parts and band boxes into page items at a place.
#include <map>
#include <string>
#include <vector>

#include "runtime/report/layout_scope.h"
#include "runtime/report/layout_types.h"

namespace rt::report::layout {

// The page being filled and what texts there may need.
struct RenderTarget {
  print::Page* page = nullptr;
  PageInfo info;  // page number known, counts not yet
  std::vector<Deferred>* deferred = nullptr;
  TextCache* cache = nullptr;
};

print::PageFont PageFontOf(const ReportFont& font);
print::Color RgbOf(Color bgr);

// A text that may show page counts: placed now, filled in at the end when it needs them.
void PlaceText(print::TextItem item, const std::string& source, bool expressions, const GridInstance& grid,
               int record, const ParamValues& params, const std::map<std::string, Value>& summaries,
               RenderTarget& target);

// A band's boxes with the band's top-left at (x, y), `width` wide. `grid_left` is where the
// grid's columns start (for boxes spanning columns); `record` is the current record; summaries
// run over `records`.
void RenderBand(const Band& band, const GridInstance& grid, int record, const std::vector<int>& records,
                const ParamValues& params, double x, double y, double width, double height, double grid_left,
                RenderTarget& target);

double TitlesHeight(const GridInstance& grid);
void RenderTitles(const GridInstance& grid, const ParamValues& params, double x, double y,
                  RenderTarget& target);

// A row's height: the grid's row height, or more when rows grow to wrapped texts.
double RowHeight(const GridInstance& grid, int record, TextCache& cache);
// The text a content cell shows for a record (empty for a blank row).
std::string CellText(const GridInstance& grid, const ColumnBox& box, int record, const ParamValues& params,
                     TextCache& cache);
// A row of cells; columns listed in `merged` leave their text and bottom line to the merge.
void RenderRow(const GridInstance& grid, int record, const ParamValues& params, double x, double y,
               double height, const std::vector<int>& merged, RenderTarget& target);
// The text of a merged column cell over several rows, and its bottom line.
void RenderMergedCell(const GridInstance& grid, const ColumnBox& box, const std::string& text, double x,
                      double top, double bottom, RenderTarget& target);
// The frame around a grid's segment on a page (its border, or a top row line without one).
void RenderGridFrame(const GridInstance& grid, double x, double top, double bottom, RenderTarget& target);

}  // namespace rt::report::layout
