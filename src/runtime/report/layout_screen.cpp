// A report laid out for the viewer control's screen, and the grid's texts.
#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/report/layout_flow.h"
#include "runtime/report/layout_pages.h"
#include "runtime/report/layout_render.h"
#include "runtime/report/screen_layout.h"

namespace rt::report {

// The screen's one long page.
struct ScreenSheet {
  print::PageSetup sheet;
  layout::PageGeometry geometry;
};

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

ScreenSheet SheetForScreen(const ReportDefinition& def) {
  ScreenSheet screen;
  SetUpSheet(def.Printer, &screen.sheet);
  const PageGeometry printed = GeometryOf(def.Printer, screen.sheet);
  // The content as wide as on paper, or as the grid when that is wider: nothing is cut.
  double content = printed.right - printed.left;
  if (def.Grid && !def.Grid->ResizeToFit && !def.Grid->Block)
    content = std::max(content, GridWidth(*def.Grid));
  PageGeometry& geometry = screen.geometry;
  geometry.left = kScreenMargin;
  geometry.right = kScreenMargin + content;
  geometry.paper_width = content + 2 * kScreenMargin;
  geometry.top = kScreenMargin;
  geometry.page_height = kScreenLength;
  geometry.bottom = kScreenLength - kScreenMargin;
  screen.sheet.paper_width = geometry.paper_width;
  screen.sheet.paper_height = geometry.page_height;
  screen.sheet.pages_per_sheet = 1;
  return screen;
}

// The places of the grid, the width and the height; `bottom` is the lowest point the layout
// reached besides the items of `page`.
void NotePlacesOnScreen(GridPlaces& places, const PageGeometry& geometry, const print::Page& page,
                        double bottom, ScreenLayout& layout) {
  layout.width = geometry.paper_width;
  bottom = std::max(bottom, geometry.top);
  for (const print::PageItem& item : page.items) bottom = std::max(bottom, print::ItemBounds(item).Bottom());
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
}

// A strip is about a screen and a half high; a handful are kept.
constexpr double kStripHeight = 3000;
constexpr std::size_t kStripsKept = 12;
// Texts may reach a little beyond the row or band they belong to.
constexpr double kStripOverlap = 300;

}  // namespace

// The screen's layout made ready once, laid out again for each strip first shown.
class ScreenStrips {
 public:
  explicit ScreenStrips(const ReportSnapshot& snapshot)
      : screen_(ForScreen(snapshot)),
        sheet_(SheetForScreen(screen_.definition)),
        prepared_(screen_, sheet_.geometry, {}) {}

  // The first strip, with the places of everything.
  void LayOutFirst(ScreenLayout& layout) {
    GridPlaces places;
    double bottom = 0;
    std::vector<print::PageItem> items = Run(0, &places, &bottom);
    print::Page first;
    first.items = std::move(items);
    NotePlacesOnScreen(places, sheet_.geometry, first, bottom, layout);
    strips_.emplace(0, std::move(first.items));
  }

  const std::vector<print::PageItem>& Strip(int index) {
    if (auto it = strips_.find(index); it != strips_.end()) return it->second;
    if (strips_.size() >= kStripsKept) {
      // The strip farthest from the one wanted goes.
      auto farthest = strips_.begin();
      for (auto it = strips_.begin(); it != strips_.end(); ++it)
        if (std::abs(it->first - index) > std::abs(farthest->first - index)) farthest = it;
      strips_.erase(farthest);
    }
    return strips_.emplace(index, Run(index, nullptr, nullptr)).first->second;
  }

 private:
  std::vector<print::PageItem> Run(int index, GridPlaces* places, double* bottom) {
    const std::pair<double, double> window{index * kStripHeight - kStripOverlap,
                                           (index + 1) * kStripHeight + kStripOverlap};
    print::Document document = prepared_.Run(sheet_.geometry, sheet_.sheet, places, &window, bottom);
    if (document.pages.empty()) return {};
    return std::move(document.pages.front().items);
  }

  const ReportSnapshot screen_;
  const ScreenSheet sheet_;
  PreparedLayout prepared_;
  std::map<int, std::vector<print::PageItem>> strips_;
};

void ScreenLayout::VisitStrips(double top, double bottom, const StripVisitor& visit) const {
  if (bottom < top) return;
  if (!strips) {
    visit(0, height, page.items);
    return;
  }
  const int first = std::max(0, static_cast<int>(std::floor(top / kStripHeight)));
  const int last = std::max(first, static_cast<int>(std::floor(bottom / kStripHeight)));
  for (int index = first; index <= last; ++index)
    visit(index * kStripHeight, (index + 1) * kStripHeight, strips->Strip(index));
}

ScreenLayout LayOutForScreen(const ReportSnapshot& snapshot) {
  const ReportSnapshot screen = ForScreen(snapshot);
  const ScreenSheet sheet = SheetForScreen(screen.definition);
  GridPlaces places;
  double bottom = 0;
  print::Document document =
      PreparedLayout(screen, sheet.geometry, {}).Run(sheet.geometry, sheet.sheet, &places, nullptr, &bottom);
  ScreenLayout layout;
  if (!document.pages.empty()) layout.page = std::move(document.pages.front());
  NotePlacesOnScreen(places, sheet.geometry, layout.page, bottom, layout);
  return layout;
}

ScreenLayout LayOutScreenByStrips(const ReportSnapshot& snapshot) {
  ScreenLayout layout;
  layout.strips = std::make_shared<ScreenStrips>(snapshot);
  layout.strips->LayOutFirst(layout);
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
