/*
 * Walks a flat flow of report elements front to back and lays them out on pages at a running
 * position, y_. Go measures an element, breaks to the next slot or page when it and what must stay
 * with it do not fit, then has Place draw it and move y_ down. Slots are side-by-side columns of
 * one page; titles and open group headers are drawn again at the top of a new one. Merged cells
 * and grid frames stay open while rows pass and are drawn once their end is known, so closing a
 * slot settles them before y_ jumps. RunFrom rebuilds this state from a noted page start and joins
 * the same loop.
 */
#include "runtime/report/layout_pages.h"

#include <algorithm>

namespace rt::report::layout {
namespace {

// Slack for comparing sums of doubles, so a row that ends exactly on the bottom edge is not pushed
// off by rounding.
constexpr double kEpsilon = 0.01;
// Stands in for RowsPerPage when the grid sets none, and also bounds the fill loop itself.
constexpr int kMaxBlankRows = 10000;

// The four marker kinds only change state (grid open or closed, repeat on or off); they take no
// room and are skipped when looking for the next element to keep with or the next record.
bool Placeable(const Element& e) {
  return e.kind != ElementKind::kGridBegin && e.kind != ElementKind::kGridEnd &&
         e.kind != ElementKind::kRepeatBegin && e.kind != ElementKind::kRepeatEnd;
}

// A missing or hidden band counts as zero, so callers can add or subtract the result without
// checking visibility first.
double BandHeight(const Band* band) { return band && band->Visible ? Cm(band->Height) : 0; }

}  // namespace

Paginator::Paginator(GridInstance& main, const PageGeometry& geometry, TextCache& cache,
                     print::Document& document, std::vector<Deferred>& deferred)
    : main_(main), geometry_(geometry), cache_(cache), document_(document), deferred_(deferred) {
  // Built once, because page bands and the overlay are handed the whole record list on each page.
  for (int i = 0; i < static_cast<int>(main_.RecordCount()); ++i) all_records_.push_back(i);
}

// Call it before running and after the main grid's columns have their places, since x and width
// are copied here. Heights of zero and pages of -1 mark records not placed yet; null turns the
// noting off.
void Paginator::NotePlaces(GridPlaces* places) {
  places_ = places;
  if (!places_) return;
  places_->rows.assign(main_.RecordCount(), print::Rect{});
  places_->pages.assign(main_.RecordCount(), -1);
  places_->titles.clear();
  places_->column_x.clear();
  places_->column_width.clear();
  for (const ColumnBox& box : main_.columns) {
    places_->column_x.push_back(box.x);
    places_->column_width.push_back(box.width);
  }
}

// An element without a stage uses its own parameters. Otherwise the base is copied and the stage's
// values are written over it by index. The copy is kept for the next element with the same grid
// and stage, so elements that share a stage are expected to share their base too.
ParamValues Paginator::ParamsOf(const Element& e) {
  ParamValues base = e.Params();
  if (e.stage < 0 || !base) return base;
  if (stage_grid_ != e.grid || stage_ != e.stage) {
    auto values = std::make_shared<std::vector<Value>>(*base);
    const GridInstance& grid = *e.grid;
    // A stage's values run up to where the next stage begins, and the last stage's to the end of
    // the list. With begins 0, 3, 5 and nine values, stage 1 takes values 3 and 4, and stage 2
    // takes 5 to 8.
    const std::size_t end = e.stage + 1 < static_cast<int>(grid.stage_begins.size())
                                ? grid.stage_begins[e.stage + 1]
                                : grid.stage_values.size();
    for (std::size_t i = grid.stage_begins[e.stage]; i < end; ++i)
      (*values)[grid.stage_values[i].first] = Value::Number(grid.stage_values[i].second);
    stage_grid_ = e.grid;
    stage_ = e.stage;
    stage_params_ = std::move(values);
  }
  return stage_params_;
}

// Touching the window's edge counts as showing, so a piece that ends exactly at the top is still
// drawn.
bool Paginator::Shows(double top, double bottom) const {
  return bottom >= window_top_ && top <= window_bottom_;
}

// Reads y_ as the element's top, so it has to run before y_ moves past the element. Rows that hold
// several records across are not noted.
void Paginator::NotePlace(const Element& e, double x, double height) {
  if (!places_ || e.grid != &main_) return;
  const print::Rect box{x, y_, main_.width, height};
  if (e.kind == ElementKind::kTitles) {
    places_->titles.push_back(box);
    return;
  }
  const bool row = e.kind == ElementKind::kRow && e.across == 0;
  if ((!row && e.kind != ElementKind::kBlockSlice) || e.record < 0 ||
      e.record >= static_cast<int>(places_->rows.size()))
    return;
  // A block cut at its sub-reports is one row from its first slice to its last.
  print::Rect& place = places_->rows[e.record];
  // A height above zero means an earlier slice was noted, so the box grows to cover both: a slice
  // at 300 of height 200 and one at 500 of height 100 give 300 with height 300. The page stays
  // that of the first slice.
  if (place.height > 0) {
    const double bottom = std::max(place.Bottom(), box.Bottom());
    place.y = std::min(place.y, box.y);
    place.height = bottom - place.y;
  } else {
    place = box;
    places_->pages[e.record] = static_cast<int>(document_.pages.size()) - 1;
  }
}

// Made afresh for each use: it points into the page vector, and adding a page can move the pages.
// Do not keep one across NewPage. The page number counts from 1.
RenderTarget Paginator::Target() {
  RenderTarget target;
  target.page = &document_.pages.back();
  target.info.page = static_cast<int>(document_.pages.size());
  target.deferred = &deferred_;
  target.cache = &cache_;
  return target;
}

// Only the down-then-across order fills slots one after another. In the other order one row
// element carries several records side by side, so the page has a single slot.
int Paginator::SlotCount() const {
  const DetailGrid* g = main_.grid;
  return g && g->PageColumnOrder == kDownThenAcross ? std::max(1, g->PageColumns) : 1;
}

// With a content area from 200 to 1900, two page columns 700 wide, spacing 50 and centering, the
// total is 1450 and the offset 125, so slot 0 starts at 325 and slot 1 at 1075. A grid wider than
// the area gets offset 0 and starts at the left edge.
double Paginator::SlotX() const {
  const DetailGrid* g = main_.grid;
  const double spacing = g ? Cm(g->PageColumnSpacing) : 0;
  const int across = g ? std::max(1, g->PageColumns) : 1;
  double offset = 0;
  if (g && g->CenterView) {
    const double total = across * main_.width + (across - 1) * spacing;
    offset = std::max(0.0, (geometry_.right - geometry_.left - total) / 2);
  }
  return geometry_.left + offset + slot_ * (main_.width + spacing);
}

double Paginator::ElementX(const Element& element) const { return SlotX() + element.grid->left; }

// These footers are not part of AvailableBottom; Go tests their room separately, after the last
// element.
double Paginator::OnceFootersHeight() const {
  double height = 0;
  for (const Band& band : main_.def->ReportFooters)
    if (!band.RepeatOnPage) height += BandHeight(&band);
  return height;
}

// The lowest point elements may reach: the content bottom less the page footer, the repeating
// report footers and, while the grid is open, the page group's footer. CloseSlot and ClosePage
// draw those bands in the room kept here, so a band added there must be subtracted here as well.
double Paginator::AvailableBottom() const {
  const ReportDefinition& def = *main_.def;
  double bottom = geometry_.bottom;
  if (def.PageFooter) bottom -= BandHeight(&*def.PageFooter);
  for (const Band& band : def.ReportFooters)
    if (band.RepeatOnPage) bottom -= BandHeight(&band);
  if (grid_active_ && main_.page_group >= 0)
    bottom -= BandHeight(&main_.grid->Groups[main_.page_group].Footer);
  return bottom;
}

// Leaves y_ alone. Callers add BandHeight themselves, which is zero for the hidden bands skipped
// here.
void Paginator::PlacePageBand(const Band& band, double y, int record) {
  if (!band.Visible || band.Height <= 0) return;
  RenderTarget target = Target();
  const double width = geometry_.right - geometry_.left;
  RenderBand(band, main_, record, all_records_, main_.params, geometry_.left, y, width, Cm(band.Height),
             SlotX() + main_.left, target);
}

// Expects next_record_ and element_ to be set already: the header bands take the record, and the
// page start reports the element.
void Paginator::NewPage() {
  // Told before the page is added, so the page count is still the new page's index. Merges that
  // survived the last page's close go along as a copy.
  if (page_opened_)
    page_opened_(
        PageStart{static_cast<int>(document_.pages.size()), static_cast<std::uint32_t>(element_), merges_});
  document_.pages.emplace_back();
  // A screen is one page of every row (a text and lines per cell, and a few more): room for them
  // at once, so the item list is not moved over and over as it grows.
  if (places_ && document_.pages.size() == 1 && window_top_ < -1e299 && window_bottom_ > 1e299)
    document_.pages.back().items.reserve(main_.RecordCount() * (3 * main_.columns.size() + 4) + 64);
  // Keeps one entry per page in step with the document's pages; NoteRecords fills in the last one.
  first_records_.push_back(-1);
  const ReportDefinition& def = *main_.def;
  const bool first = document_.pages.size() == 1;
  y_ = geometry_.top;
  slot_ = 0;
  if (def.PageHeader) {
    PlacePageBand(*def.PageHeader, y_, next_record_);
    y_ += BandHeight(&*def.PageHeader);
  }
  for (const Band& band : def.ReportHeaders) {
    if (!first && !band.RepeatOnPage) continue;
    PlacePageBand(band, y_, next_record_);
    y_ += BandHeight(&band);
  }
  // Later slots of this page start again from grid_top_, below the page and report headers.
  grid_top_ = lowest_ = y_;
  rows_in_slot_ = 0;
  segments_.clear();
  page_records_.clear();
  // With nothing placed, Go does not break again, so an element taller than a page is placed
  // anyway instead of opening pages without end.
  placed_ = false;
  if (grid_active_) OpenGridArea();
}

// Must be called before y_ moves, as y_ becomes the top of the frame. A grid already open in this
// slot keeps its first top.
void Paginator::OpenSegment(const GridInstance* grid) {
  if (!grid->grid) return;
  for (const auto& [open, top] : segments_)
    if (open == grid) return;
  segments_.emplace_back(grid, y_);
}

// Null closes the segments of all grids. A segment of no height, or outside the window, is dropped
// without a frame.
void Paginator::CloseSegments(const GridInstance* grid) {
  for (auto it = segments_.begin(); it != segments_.end();) {
    if (grid && it->first != grid) {
      ++it;
      continue;
    }
    if (y_ > it->second && Shows(it->second, y_)) {
      RenderTarget target = Target();
      RenderGridFrame(*it->first, SlotX() + it->first->left, it->second, y_, target);
    }
    it = segments_.erase(it);
  }
}

// The segment opens first so that the frame takes in the repeated titles and headers. Nothing here
// sets placed_, so a slot holding only these still counts as empty.
void Paginator::OpenGridArea() {
  OpenSegment(&main_);
  PlaceRepeats();
  if (main_.page_group >= 0) {
    const Band& header = main_.grid->Groups[main_.page_group].Header;
    if (header.Visible && header.Height > 0) {
      RenderTarget target = Target();
      const double x = SlotX() + main_.left;
      RenderBand(header, main_, next_record_, {}, main_.params, x, y_, main_.width, Cm(header.Height), x,
                 target);
      y_ += Cm(header.Height);
    }
  }
}

// Draws the open repeats in the order they were opened. A negative group marks column titles;
// otherwise the repeat is the header of a group run that goes on here.
void Paginator::PlaceRepeats() {
  for (const Element& repeat : repeats_) {
    RenderTarget target = Target();
    const double x = ElementX(repeat);
    if (repeat.group < 0) {
      FlushMerges(repeat.grid);
      RenderTitles(*repeat.grid, ParamsOf(repeat), x, y_, target);
      // NotePlace recognises titles by their kind, and a repeat has another kind, so a copy with
      // the kind changed is passed.
      Element titles = repeat;
      titles.kind = ElementKind::kTitles;
      NotePlace(titles, x, TitlesHeight(*repeat.grid));
      y_ += TitlesHeight(*repeat.grid);
    } else {
      const GroupRun& run = repeat.grid->runs[repeat.group][repeat.run];
      RenderBand(*repeat.band, *repeat.grid, run.first, RecordsOf(run), ParamsOf(repeat), x, y_,
                 repeat.grid->width, Cm(repeat.band->Height), x, target);
      y_ += Cm(repeat.band->Height);
    }
  }
}

// Stops at RowsPerPage or at the bottom, whichever comes first: with RowsPerPage 20 and 14 rows in
// the slot, at most six are added. Block grids and grids with several records across are left as
// they are, and a row height under 1 adds nothing.
void Paginator::FillBlankRows() {
  if (!grid_active_ || !main_.grid->FillBlankRows || main_.grid->Block) return;
  if (main_.grid->PageColumnOrder == kAcrossThenDown && main_.grid->PageColumns > 1) return;
  const double height = Cm(main_.grid->RowHeight);
  if (height < 1) return;
  const int wanted = main_.grid->RowsPerPage > 0 ? main_.grid->RowsPerPage : kMaxBlankRows;
  // The footers printed once stay on the page of the last rows when they fit there.
  double bottom = AvailableBottom();
  // With y_ at 2000, bottom 2800 and a reserve of 300, filling stops at 2500. From 2600 the
  // footers would not fit anyway, so the rows fill down to 2800.
  if (fill_reserve_ > 0 && y_ + fill_reserve_ <= bottom + kEpsilon) bottom -= fill_reserve_;
  // Blank rows belong to no group run, so open merged cells end at the last real row.
  FlushMerges(&main_);
  for (int i = 0; i < kMaxBlankRows && rows_in_slot_ < wanted && y_ + height <= bottom + kEpsilon; ++i) {
    OpenSegment(&main_);
    RenderTarget target = Target();
    // Record -1 stands for a row without data.
    RenderRow(main_, -1, main_.params, SlotX() + main_.left, y_, height, {}, target);
    y_ += height;
    ++rows_in_slot_;
  }
}

// The order matters: blank rows fill the room, merged cells are drawn, the page group's footer
// goes below, and the frames close last so that they enclose it all. It must run while slot_ still
// names the slot being closed, since the x positions come from it.
void Paginator::CloseSlot(bool page_end) {
  if (grid_active_) {
    FillBlankRows();
    FlushMerges(nullptr);
    const double x = SlotX() + main_.left;
    // The page group's footer comes once a page, under the last slot used, and is given the
    // records noted on the whole page, not just that slot's.
    if (page_end && main_.page_group >= 0) {
      const Band& footer = main_.grid->Groups[main_.page_group].Footer;
      if (footer.Visible && footer.Height > 0) {
        OpenSegment(&main_);
        RenderTarget target = Target();
        const int last = page_records_.empty() ? -1 : page_records_.back();
        RenderBand(footer, main_, last, page_records_, main_.params, x, y_, main_.width, Cm(footer.Height), x,
                   target);
        y_ += Cm(footer.Height);
      }
    }
  }
  CloseSegments(nullptr);
  lowest_ = std::max(lowest_, y_);
}

// Report footers go below the deepest slot, those printed once only on the last page, while the
// page footer is fixed to the content bottom. The bands get the last record placed on the page, or
// the one due next when the page has none.
void Paginator::ClosePage(bool last) {
  CloseSlot(true);
  y_ = std::max(y_, lowest_);
  const ReportDefinition& def = *main_.def;
  const int record = page_records_.empty() ? next_record_ : page_records_.back();
  for (const Band& band : def.ReportFooters) {
    if (!band.RepeatOnPage && !last) continue;
    PlacePageBand(band, y_, record);
    y_ += BandHeight(&band);
  }
  if (def.PageFooter) PlacePageBand(*def.PageFooter, geometry_.bottom - BandHeight(&*def.PageFooter), record);
  if (def.PageOverlay && def.PageOverlay->Visible) {
    RenderTarget target = Target();
    RenderBand(*def.PageOverlay, main_, record, all_records_, main_.params, 0, 0, geometry_.paper_width,
               geometry_.page_height, SlotX() + main_.left, target);
  }
  // Comes last, as the receiver may take the finished page; nothing may be drawn on it afterwards.
  if (page_closed_) page_closed_(static_cast<int>(document_.pages.size()) - 1);
}

// Moves to the next slot while the grid is open and one is left, otherwise to a new page.
// page_records_ is kept between slots, since it covers the page.
void Paginator::BreakSlotOrPage() {
  if (grid_active_ && slot_ + 1 < SlotCount()) {
    CloseSlot(false);
    ++slot_;
    y_ = grid_top_;
    rows_in_slot_ = 0;
    placed_ = false;
    OpenGridArea();
    return;
  }
  ClosePage(false);
  NewPage();
}

// Null flushes the merges of all grids. One outside the window is not drawn but is still removed,
// so the state moves on the same whatever the window is.
void Paginator::FlushMerges(const GridInstance* grid) {
  for (auto it = merges_.begin(); it != merges_.end();) {
    if (grid && it->grid != grid) {
      ++it;
      continue;
    }
    if (Shows(it->top, it->bottom)) {
      RenderTarget target = Target();
      RenderMergedCell(*it->grid, it->grid->columns[it->column], it->text, it->x, it->top, it->bottom,
                       target);
    }
    it = merges_.erase(it);
  }
}

// Has to agree with what Place draws, because the break decisions rest on it. Markers fall to the
// default and take no height.
double Paginator::HeightOf(const Element& e) {
  switch (e.kind) {
    case ElementKind::kTitles:
      return TitlesHeight(*e.grid);
    case ElementKind::kGroupHeader:
    case ElementKind::kGroupFooter:
    case ElementKind::kBand:
    case ElementKind::kBlockSlice:
      return BandHeight(e.band);
    case ElementKind::kRow: {
      if (e.grid->grid->Block) return Cm(e.grid->grid->Block->Height);
      if (e.across == 0) return RowHeight(*e.grid, e.record, cache_);
      // Records side by side share one height, that of the tallest.
      double height = 0;
      for (int record = e.record; record < e.record + e.across; ++record)
        height = std::max(height, RowHeight(*e.grid, record, cache_));
      return height;
    }
    default:
      return 0;
  }
}

// A block cut into slices counts once, at its first slice, so RowsPerPage counts records rather
// than slices. A row element with several records across also counts as one.
bool Paginator::CountsAsRow(const Element& e) const {
  if (e.grid != &main_) return false;
  if (e.kind == ElementKind::kRow) return true;
  return e.kind == ElementKind::kBlockSlice && !main_.block_slices.empty() &&
         e.band == &main_.block_slices.front();
}

// An element with record 12 and across 3 notes 12, 13 and 14; with across 0 it notes just its own.
// The first record noted on a page becomes that page's entry in first_records_.
void Paginator::NoteRecords(const Element& e) {
  if (e.grid != &main_) return;
  const auto note = [&](int record) {
    if (record < 0) return;
    page_records_.push_back(record);
    if (first_records_.back() < 0) first_records_.back() = record;
  };
  if (e.across == 0) note(e.record);
  for (int record = e.record; record < e.record + e.across; ++record) note(record);
}

void Paginator::PlaceRow(const Element& e, double height, bool drawn) {
  GridInstance& grid = *e.grid;
  RenderTarget target = Target();
  const double x = ElementX(e);
  // Several records side by side: each is drawn one grid width plus spacing further right, and no
  // group column is merged.
  if (e.across > 0) {
    if (!drawn) return;
    const double spacing = Cm(grid.grid->PageColumnSpacing);
    for (int j = 0; j < e.across; ++j) {
      const double at = x + j * (grid.width + spacing);
      if (grid.grid->Block) {
        RenderBand(*grid.grid->Block, grid, e.record + j, {e.record + j}, ParamsOf(e), at, y_, grid.width,
                   height, at, target);
      } else {
        RenderRow(grid, e.record + j, ParamsOf(e), at, y_, height, {}, target);
      }
    }
    return;
  }
  std::vector<int> merged;
  // A group with an OccupyColumn shows its value as one tall cell over its run. For a run of four
  // rows of 50 from 300, the first row opens a merge from 300 to 350, the next three stretch its
  // bottom to 500, and it is drawn once when it ends. Page groups, unknown columns and columns
  // without width are passed over.
  for (std::size_t level = 0; level < grid.grid->Groups.size(); ++level) {
    const Group& group = grid.grid->Groups[level];
    if (group.PageGroup || group.OccupyColumn.empty()) continue;
    int column = -1;
    for (std::size_t c = 0; c < grid.columns.size(); ++c)
      if (SameName(grid.columns[c].column->Name, group.OccupyColumn)) column = static_cast<int>(c);
    if (column < 0 || grid.columns[column].width <= 0) continue;
    const int run = grid.run_of[level][e.record];
    auto open = std::find_if(merges_.begin(), merges_.end(),
                             [&](const Merge& m) { return m.grid == &grid && m.column == column; });
    if (open != merges_.end() && open->level == static_cast<int>(level) && open->run == run) {
      open->bottom = y_ + height;
    } else {
      // Another run, or another level, takes over this column, so the open cell ends where its
      // last row did.
      if (open != merges_.end()) {
        if (Shows(open->top, open->bottom))
          RenderMergedCell(grid, grid.columns[open->column], open->text, open->x, open->top, open->bottom,
                           target);
        merges_.erase(open);
      }
      merges_.push_back(Merge{&grid, column, static_cast<int>(level), run, x, y_, y_ + height,
                              CellText(grid, grid.columns[column], e.record, ParamsOf(e), cache_)});
    }
    merged.push_back(column);
  }
  // The merges above are kept up even for rows outside the window, because a cell can begin above
  // the window and reach into it.
  if (drawn) RenderRow(grid, e.record, ParamsOf(e), x, y_, height, merged, target);
}

void Paginator::Place(const Element& e, double height) {
  // Bands of kind kBand lie outside the grid's frame, so they open no segment.
  if (e.kind != ElementKind::kBand) OpenSegment(e.grid);
  RenderTarget target = Target();
  const double x = ElementX(e);
  GridInstance& grid = *e.grid;
  // Outside the window nothing is drawn, but merges still end and go on as they would.
  const bool drawn = Shows(y_, y_ + height);
  // These cut across the columns, so merged cells of the same grid have to end above them.
  if (e.kind == ElementKind::kTitles || e.kind == ElementKind::kGroupHeader ||
      e.kind == ElementKind::kGroupFooter)
    FlushMerges(&grid);
  switch (e.kind) {
    case ElementKind::kTitles:
      if (drawn) RenderTitles(grid, ParamsOf(e), x, y_, target);
      break;
    case ElementKind::kGroupHeader:
    case ElementKind::kGroupFooter:
      if (drawn)
        RenderBand(*e.band, grid, e.record, RecordsOf(grid.runs[e.group][e.run]), ParamsOf(e), x, y_,
                   grid.width, height, x, target);
      break;
    case ElementKind::kBand: {
      if (!drawn) break;
      std::vector<int> all;
      for (int i = 0; i < grid.RecordCount(); ++i) all.push_back(i);
      RenderBand(*e.band, grid, e.record, all, ParamsOf(e), x, y_, grid.band_width, height, x, target);
      break;
    }
    case ElementKind::kBlockSlice:
      if (drawn)
        RenderBand(*e.band, grid, e.record, {e.record}, ParamsOf(e), x, y_, grid.width, height, x, target);
      break;
    case ElementKind::kRow:
      PlaceRow(e, height, drawn);
      break;
    default:
      break;
  }
  // The notes come before y_ moves, as they take it for the element's top.
  NotePlace(e, x, height);
  if (CountsAsRow(e)) ++rows_in_slot_;
  NoteRecords(e);
  y_ += height;
  lowest_ = std::max(lowest_, y_);
  placed_ = true;
}

void Paginator::Run(const std::vector<Element>& flow) { Go(flow, 0, -1); }

// Needs a fresh Paginator, because grid_active_ and repeats_ are rebuilt from their initial state.
void Paginator::RunFrom(const std::vector<Element>& flow, const PageStart& start, int last) {
  // Empty pages stand in for the earlier ones, so page indexes and page numbers come out as in the
  // full run.
  document_.pages.resize(start.page);
  first_records_.assign(start.page, -1);
  const std::size_t begin = std::min<std::size_t>(start.element, flow.size());
  // Only the markers before the start are replayed. The element at the start itself is left to Go,
  // which handles it after opening the page.
  for (std::size_t k = 0; k < begin; ++k) {
    const Element& e = flow[k];
    if (e.kind == ElementKind::kGridBegin && e.grid == &main_) grid_active_ = true;
    if (e.kind == ElementKind::kGridEnd && e.grid == &main_) grid_active_ = false;
    if (e.kind == ElementKind::kRepeatBegin) repeats_.push_back(e);
    if (e.kind == ElementKind::kRepeatEnd) EndRepeat(e);
  }
  merges_ = start.merges;
  Go(flow, begin, last);
}

void Paginator::EndRepeat(const Element& end) {
  repeats_.erase(std::remove_if(repeats_.begin(), repeats_.end(),
                                [&](const Element& r) { return r.repeat_id == end.repeat_id; }),
                 repeats_.end());
}

// A page opened at an element goes on with that element as a whole: right after a page opens
// nothing is placed yet, so the checks that break before an element find nothing to break.
void Paginator::Go(const std::vector<Element>& flow, std::size_t begin, int last) {
  // Page `last` is known to be complete once the page after it has opened: for last 3 the loop
  // stops at five pages. The fifth is left unfinished.
  const auto done = [&] { return last >= 0 && static_cast<int>(document_.pages.size()) > last + 1; };
  // The first main record at or after each element: the record a page opened there starts with.
  std::vector<int> next_records(flow.size() + 1, -1);
  const std::size_t from = std::min(begin, flow.empty() ? 0 : flow.size() - 1);
  // Filled from the back, so each element takes its own main record or the one after it: a band
  // without a record followed by rows 0 and 1 gives 0, 0, 1. When the start lies past the end, the
  // last element is still worked out, as next_record_ falls back on it.
  for (int k = static_cast<int>(flow.size()) - 1; k >= static_cast<int>(from); --k) {
    const Element& e = flow[k];
    next_records[k] = e.grid == &main_ && Placeable(e) && e.record >= 0 ? e.record : next_records[k + 1];
  }
  // The record a page opened at the element starts with; after the flow, the last one's.
  next_record_ =
      begin < flow.size() ? next_records[begin] : (flow.empty() ? -1 : next_records[flow.size() - 1]);
  element_ = begin;
  NewPage();
  for (std::size_t k = begin; k < flow.size() && !done(); ++k) {
    const Element& e = flow[k];
    element_ = k;
    next_record_ = next_records[k];
    switch (e.kind) {
      case ElementKind::kGridBegin:
        if (e.grid == &main_) {
          grid_active_ = true;
          OpenGridArea();
        }
        continue;
      case ElementKind::kGridEnd:
        if (e.grid == &main_) {
          // Blank rows are added inside CloseSlot, so the reserve is set just for that call.
          fill_reserve_ = OnceFootersHeight();
          CloseSlot(true);
          fill_reserve_ = 0;
          y_ = std::max(y_, lowest_);
          // Cleared after CloseSlot, which needs the grid open to fill rows and draw the page
          // group's footer. Once it is false, ClosePage does not draw that footer a second time.
          grid_active_ = false;
        } else {
          // A sub-report's grid ends inside the page: just its own merges and frame are settled,
          // and the main grid's stay open.
          FlushMerges(e.grid);
          CloseSegments(e.grid);
        }
        continue;
      case ElementKind::kRepeatBegin:
        repeats_.push_back(e);
        continue;
      case ElementKind::kRepeatEnd:
        EndRepeat(e);
        continue;
      default:
        break;
    }
    const double height = HeightOf(e);
    // Headers keep the rows they head: they move on together when they do not fit.
    double needed = height;
    // Adds up to eight following elements while each asks to stay with the next. A header of 80,
    // titles of 60 and a row of 50 need 190, so at 2650 with the bottom at 2800 all three move on,
    // though the header alone would fit.
    for (std::size_t j = k, chain = 0; flow[j].keep_with_next && chain < 8; ++chain) {
      std::size_t next = j + 1;
      while (next < flow.size() && !Placeable(flow[next])) ++next;
      if (next >= flow.size()) break;
      needed += HeightOf(flow[next]);
      j = next;
    }
    const int rows_per_page = main_.grid ? main_.grid->RowsPerPage : 0;
    // A page break asked for on a page that holds nothing but repeats is passed over, so no empty
    // page comes out.
    if (e.new_page_before && placed_) {
      ClosePage(false);
      NewPage();
    } else if (CountsAsRow(e) && rows_per_page > 0 && rows_in_slot_ >= rows_per_page) {
      BreakSlotOrPage();
    }
    // After a break above, placed_ is false, so the same element cannot break twice.
    if (placed_ && y_ + needed > AvailableBottom() + kEpsilon) BreakSlotOrPage();
    if (e.kind == ElementKind::kGroupFooter && e.grid == &main_ &&
        main_.grid->Groups[e.group].FooterAtPageBottom) {
      // Blank rows take up the gap first, then the footer is lowered until its lower edge meets
      // the available bottom: at 2800 with a height of 100 it starts at 2700. The max keeps it
      // from moving up over rows already there.
      FillBlankRows();
      y_ = std::max(y_, AvailableBottom() - height);
    }
    Place(e, height);
  }
  if (done()) return;
  // A page opened from here on starts after the flow; RunFrom then replays all the markers and
  // goes straight to the closing footers.
  element_ = flow.size();
  // The report footers printed once need room after the last rows.
  const double closing = OnceFootersHeight();
  // Measured from the deepest slot, as ClosePage puts the footers there. If nothing is placed on
  // the page yet, a new page would give no more room, so they stay.
  if (closing > 0 && placed_ && std::max(y_, lowest_) + closing > AvailableBottom() + kEpsilon) {
    ClosePage(false);
    NewPage();
  }
  ClosePage(true);
}

}  // namespace rt::report::layout
