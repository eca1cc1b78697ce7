// A report laid out for the viewer control's screen, and the grid's texts.
#include <algorithm>

#include "runtime/report/layout_flow.h"
#include "runtime/report/layout_pages.h"
#include "runtime/report/layout_render.h"
#include "runtime/report/screen_layout.h"

namespace rt::report {
namespace {

using namespace layout;

constexpr double kScreenMargin = 50;  // half a centimetre around the content
// Long enough for any number of rows: the screen has no page breaks.
constexpr double kScreenLength = 1e9;

double GridWidth(const DetailGrid& grid) {
  double width = 0;
  for (const Column& column : grid.Columns)
    if (column.Visible) width += std::max(0.0, Cm(column.Width));
  return width;
}

// The build with what only paper needs taken out.
ReportSnapshot ForScreen(const ReportSnapshot& snapshot) {
  ReportSnapshot screen = snapshot;
  ReportDefinition& def = screen.definition;
  def.PageFooter.reset();
  def.PageOverlay.reset();
  for (Band& band : def.ReportHeaders) band.RepeatOnPage = false;
  for (Band& band : def.ReportFooters) band.RepeatOnPage = false;
  if (def.Grid) {
    DetailGrid& grid = *def.Grid;
    grid.PageColumns = 1;
    grid.RowsPerPage = 0;
    grid.FillBlankRows = false;
    grid.PadRecords = 0;
    grid.OverflowToNewPage = false;
    for (Group& group : grid.Groups) {
      group.NewPageBefore = false;
      group.FooterAtPageBottom = false;
    }
  }
  return screen;
}

}  // namespace

ScreenLayout LayOutForScreen(const ReportSnapshot& snapshot) {
  const ReportSnapshot screen = ForScreen(snapshot);
  const ReportDefinition& def = screen.definition;
  print::PageSetup sheet;
  SetUpSheet(def.Printer, &sheet);
  const PageGeometry printed = GeometryOf(def.Printer, sheet);
  // The content as wide as on paper, or as the grid when that is wider: nothing is cut.
  double content = printed.right - printed.left;
  if (def.Grid && !def.Grid->ResizeToFit && !def.Grid->Block)
    content = std::max(content, GridWidth(*def.Grid));
  PageGeometry geometry;
  geometry.left = kScreenMargin;
  geometry.right = kScreenMargin + content;
  geometry.paper_width = content + 2 * kScreenMargin;
  geometry.top = kScreenMargin;
  geometry.page_height = kScreenLength;
  geometry.bottom = kScreenLength - kScreenMargin;
  sheet.paper_width = geometry.paper_width;
  sheet.paper_height = geometry.page_height;
  sheet.pages_per_sheet = 1;

  GridPlaces places;
  print::Document document = LayOutOnce(screen, geometry, sheet, {}, &places);
  ScreenLayout layout;
  if (!document.pages.empty()) layout.page = std::move(document.pages.front());
  layout.width = geometry.paper_width;
  double bottom = geometry.top;
  for (const print::PageItem& item : layout.page.items)
    bottom = std::max(bottom, print::ItemBounds(item).Bottom());
  layout.rows = std::move(places.rows);
  for (std::size_t i = 0; i < layout.rows.size(); ++i)
    if (i < places.pages.size() && places.pages[i] != 0) layout.rows[i] = print::Rect{};
  layout.titles = std::move(places.titles);
  for (const print::Rect& place : layout.rows) bottom = std::max(bottom, place.Bottom());
  layout.height = bottom + kScreenMargin;
  // Every row and title of the grid starts at the same left edge.
  double grid_left = geometry.left;
  if (!layout.titles.empty()) {
    grid_left = layout.titles.front().x;
  } else {
    for (const print::Rect& place : layout.rows)
      if (place.height > 0) {
        grid_left = place.x;
        break;
      }
  }
  for (std::size_t i = 0; i < places.column_x.size(); ++i) {
    layout.column_left.push_back(grid_left + places.column_x[i]);
    layout.column_width.push_back(places.column_width[i]);
  }
  return layout;
}

GridTexts TextsOfGrid(const ReportSnapshot& snapshot) {
  GridTexts texts;
  GridInstance grid;
  grid.snapshot = &snapshot;
  grid.main = true;
  TextCache cache;
  PrepareGrid(grid, 0, cache);
  if (!grid.grid) return texts;
  const PageInfo page;
  const LayoutScope titles(grid, -1, *grid.params, nullptr, page);
  for (const ColumnBox& box : grid.columns)
    texts.titles.push_back(EvaluateText(*cache.Get(box.column->TitleCell.Text), titles));
  const int count = grid.grid->Recordset.RecordCount();
  texts.cells.resize(count);
  for (int record = 0; record < count; ++record) {
    std::vector<std::string>& row = texts.cells[record];
    row.reserve(grid.columns.size());
    for (const ColumnBox& box : grid.columns) row.push_back(CellText(grid, box, record, grid.params, cache));
  }
  return texts;
}

}  // namespace rt::report
