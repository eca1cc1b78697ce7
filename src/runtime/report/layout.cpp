// A report snapshot laid out as pages.
#include <algorithm>

#include "runtime/print/paper.h"
#include "runtime/report/layout_flow.h"
#include "runtime/report/layout_pages.h"
#include "runtime/report/snapshot.h"

namespace rt::report {
namespace {

using namespace layout;

// Group page numbers: a page belongs to the run of its first record (or of the page before).
void FillGroupPages(const GridInstance& main, const std::vector<int>& first_records,
                    std::vector<PageInfo>* pages) {
  // A report without a grid has no group levels, so its pages keep empty group vectors and the
  // loop over levels does nothing.
  const std::size_t levels = main.grid ? main.grid->Groups.size() : 0;
  const std::size_t count = pages->size();
  for (PageInfo& info : *pages) {
    info.group_page.assign(levels, 0);
    info.group_page_count.assign(levels, 0);
  }
  for (std::size_t level = 0; level < levels; ++level) {
    // FindRuns makes no runs for a page group or for a grid without records; such a level keeps
    // page 0 of 0.
    if (main.runs[level].empty()) continue;
    // Index of the run each page belongs to, -1 for pages before the first record. With runs of
    // records 0-4 and 5-9, first records {-1, 0, 5, -1} give runs {-1, 0, 1, 1}.
    std::vector<int> run(count, -1);
    for (std::size_t p = 0; p < count; ++p) {
      const int record = first_records[p];
      run[p] = record >= 0 ? main.run_of[level][record] : (p > 0 ? run[p - 1] : -1);
    }
    // The forward pass numbers the pages within a run and starts again at 1 where the run changes:
    // runs {0, 0, 1} give pages 1, 2, 1.
    for (std::size_t p = 0; p < count; ++p) {
      if (run[p] < 0) continue;
      (*pages)[p].group_page[level] =
          p > 0 && run[p - 1] == run[p] ? (*pages)[p - 1].group_page[level] + 1 : 1;
    }
    // The backward pass takes the number of a run's last page as the count and carries it to the
    // pages before it: 2, 2, 1 in the same example. It needs group_page complete, so it can't be
    // merged with the pass above.
    for (std::size_t p = count; p-- > 0;) {
      if (run[p] < 0) continue;
      const bool continues = p + 1 < count && run[p + 1] == run[p];
      (*pages)[p].group_page_count[level] =
          continues ? (*pages)[p + 1].group_page_count[level] : (*pages)[p].group_page[level];
    }
  }
}

// The width a grid's columns may fill: the space between the margins, or one of the page's columns
// when the grid runs in several. The gaps between n page columns number n - 1, so 19 units with
// two columns and a gap of 1 leave 9 for each.
double FitWidth(const ReportDefinition& definition, const PageGeometry& geometry) {
  double fit = geometry.right - geometry.left;
  if (const auto& grid = definition.Grid; grid && grid->PageColumns > 1) {
    const int n = grid->PageColumns;
    fit = std::max(0.0, (fit - (n - 1) * Cm(grid->PageColumnSpacing)) / n);
  }
  return fit;
}

// The parts across of a grid too wide for the page: each shows the repeated columns and as many
// of the rest as fit (at least one). Empty when the grid fits or goes on no further page.
std::vector<std::vector<bool>> ColumnParts(const ReportSnapshot& snapshot, const PageGeometry& geometry) {
  const std::optional<DetailGrid>& grid = snapshot.definition.Grid;
  // An empty result asks the callers for one layout with the columns as they are. A grid with
  // ResizeToFit is scaled in PlaceColumns instead.
  if (!grid || !grid->OverflowToNewPage || grid->ResizeToFit || grid->Block || grid->PageColumns > 1)
    return {};
  const double room = geometry.right - geometry.left;
  std::vector<double> widths;
  // Hidden columns stay in the list with width 0, because a part is read by column index in
  // PlaceColumns.
  for (const Column& column : grid->Columns)
    widths.push_back(column.Visible ? std::max(0.0, Cm(column.Width)) : 0);
  double total = 0;
  for (double width : widths) total += width;
  // The small tolerance keeps rounding in the summed widths from splitting a grid that just fits.
  if (total <= room + 0.01) return {};
  std::vector<bool> repeated(widths.size(), false);
  double repeated_width = 0;
  int count = 0;
  // Hidden columns don't use up the RepeatColumns count, so the repeated ones are the first that
  // have a width.
  for (std::size_t i = 0; i < widths.size() && count < grid->RepeatColumns; ++i) {
    if (widths[i] <= 0) continue;
    repeated[i] = true;
    repeated_width += widths[i];
    ++count;
  }
  std::vector<std::vector<bool>> parts;
  std::size_t next = 0;
  while (true) {
    while (next < widths.size() && (repeated[next] || widths[next] <= 0)) ++next;
    // If each column with a width is repeated, no part is made and the callers lay the grid out
    // once.
    if (next >= widths.size()) break;
    std::vector<bool> part = repeated;
    double used = repeated_width;
    // With a room of 10, widths 2, 4, 4, 5 and one repeated column, the first part takes 2 + 4 + 4
    // = 10, the 5 no longer fits, and the second part is 2 + 5.
    for (bool first = true; next < widths.size(); ++next) {
      if (repeated[next] || widths[next] <= 0) continue;
      if (!first && used + widths[next] > room + 0.01) break;
      part[next] = true;
      used += widths[next];
      // The first column of a part is taken even when it is too wide. Without this, next would
      // stand still and the outer loop would not end.
      first = false;
    }
    parts.push_back(part);
  }
  return parts;
}

// About the elements of a grid's flow (FlowBuilder): a row (or the block's slices) per record and
// per run the group's header, footer and repeats, so a year's flow is made without moving it.
std::size_t ExpectedFlow(const GridInstance& main) {
  if (!main.grid) return 16;
  const DetailGrid& grid = *main.grid;
  // The result is just a size to reserve, so a low guess costs a reallocation and nothing else.
  // Elements of sub-reports between the slices are not counted.
  const std::size_t per_record = grid.Block ? std::max<std::size_t>(1, main.block_slices.size()) : 1;
  std::size_t expected = per_record * static_cast<std::size_t>(main.RecordCount()) + 16;
  for (std::size_t level = 0; level < grid.Groups.size() && level < main.runs.size(); ++level) {
    const Group& group = grid.Groups[level];
    const bool header = group.Header.Visible && group.Header.Height > 0;
    const bool footer = group.Footer.Visible && group.Footer.Height > 0;
    // A repeated header makes three elements: the header itself, the mark that begins its repeat
    // and the mark that ends it. Titles placed after a group's header make three in the same way.
    const std::size_t each = (header ? (group.Header.RepeatOnPage ? 3 : 1) : 0) + (footer ? 1 : 0) +
                             (static_cast<int>(level) == main.titles_after_group ? 3 : 0);
    expected += each * main.runs[level].size();
  }
  return expected;
}

}  // namespace

namespace layout {

// Fills the sheet part of the page setup from the printer settings. A custom size without both a
// positive width and height leaves the paper at the default of PaperSize.
void SetUpSheet(const PrinterSetup& printer, print::PageSetup* setup) {
  print::PaperSize paper;
  const bool custom = printer.Size == 256 || printer.PaperName == "自定义";
  if (custom && printer.Width > 0 && printer.Height > 0) {
    paper = print::PaperSize{Cm(printer.Width), Cm(printer.Height)};
  } else if (!custom) {
    paper = print::PaperByName(printer.PaperName);
  }
  print::OrientSheet(paper, printer.Orientation, &setup->paper_width, &setup->paper_height);
  // Orientation 2 is landscape and any other value counts as portrait.
  setup->orientation =
      printer.Orientation == 2 ? print::Orientation::kLandscape : print::Orientation::kPortrait;
  setup->paper_name = custom ? std::string("自定义") : printer.PaperName;
  setup->pages_per_sheet = std::clamp(printer.PagesPerSheet, 1, 3);
  setup->divide_lines = printer.DivideLines;
  setup->as_designed = printer.AsDesigned;
}

// The printable rectangle inside the margins. Left and top are held within the page, and right and
// bottom don't go before them, so margins that are too large give an empty area and not a negative
// one: 21 cm paper with margins of 15 and 10 has left and right both at 15.
PageGeometry GeometryOf(const PrinterSetup& printer, const print::PageSetup& setup) {
  PageGeometry geometry;
  geometry.paper_width = setup.PageWidth();
  geometry.page_height = setup.PageHeight();
  geometry.left = std::clamp(Cm(printer.LeftMargin), 0.0, geometry.paper_width);
  geometry.right = std::max(geometry.left, geometry.paper_width - std::max(0.0, Cm(printer.RightMargin)));
  geometry.top = std::clamp(Cm(printer.TopMargin), 0.0, geometry.page_height);
  geometry.bottom = std::max(geometry.top, geometry.page_height - std::max(0.0, Cm(printer.BottomMargin)));
  return geometry;
}

// Prepares the grid and builds its flow once; the methods below then paginate the same flow as
// often as they need. The main instance points at the snapshot, so the snapshot must outlive this
// object. An empty `shown` shows the columns as the definition has them.
PreparedLayout::PreparedLayout(const ReportSnapshot& snapshot, const PageGeometry& geometry,
                               const std::vector<bool>& shown)
    : snapshot_(snapshot) {
  // The main grid must be the first instance, since the other methods find it with front().
  // Sub-reports are added behind it while the flow is built, and the pointers keep the instances'
  // addresses stable as the vector grows.
  instances_.push_back(std::make_unique<GridInstance>());
  GridInstance& main = *instances_.front();
  main.snapshot = &snapshot;
  main.main = true;
  // Set before PrepareGrid, which reads it when it places the columns.
  main.shown_columns = shown;
  PrepareGrid(main, FitWidth(snapshot.definition, geometry), cache_);
  // A row per record and a few elements per group run: room at once, so a year's ledger does not
  // move its flow over and over while it grows.
  flow_.reserve(ExpectedFlow(main));
  FlowBuilder(instances_, cache_).AddGrid(main, flow_);
}

namespace {

// Page numbers and counts (the report's and each group's) of a layout's pages.
std::vector<PageInfo> PageInfos(const GridInstance& main, const std::vector<int>& first_records,
                                std::size_t count) {
  std::vector<PageInfo> pages(count);
  for (std::size_t p = 0; p < count; ++p) {
    pages[p].page = static_cast<int>(p) + 1;
    pages[p].page_count = static_cast<int>(count);
  }
  FillGroupPages(main, first_records, &pages);
  return pages;
}

// The numbers of page p alone, as PageInfos gives them: a group's page run is the pages around p
// whose first record (or the page's before) is in the same run of the group.
PageInfo PageInfoAt(const GridInstance& main, const std::vector<int>& first_records, int p) {
  // Gives one page its numbers without filling a PageInfo for each page of the report. The result
  // must agree with FillGroupPages, so a change to the rule there belongs here too.
  const int count = static_cast<int>(first_records.size());
  PageInfo info;
  info.page = p + 1;
  info.page_count = count;
  const std::size_t levels = main.grid ? main.grid->Groups.size() : 0;
  info.group_page.assign(levels, 0);
  info.group_page_count.assign(levels, 0);
  for (std::size_t level = 0; level < levels; ++level) {
    if (main.runs[level].empty()) continue;
    // A page without a first record of its own takes the run of the nearest page before it that
    // has one; -1 means there is none.
    const auto run_at = [&](int page) {
      for (; page >= 0; --page)
        if (first_records[page] >= 0) return main.run_of[level][first_records[page]];
      return -1;
    };
    const int run = run_at(p);
    if (run < 0) continue;
    // Widens from p in both directions while the run stays the same. With first records {0, 3, -1,
    // 7} and runs 0-5 and 6-9, page index 2 falls in run 0, the range is 0 to 2, and it is page 3
    // of 3.
    int first = p, last = p;
    while (first > 0 && run_at(first - 1) == run) --first;
    while (last + 1 < count && run_at(last + 1) == run) ++last;
    info.group_page[level] = p - first + 1;
    info.group_page_count[level] = last - first + 1;
  }
  return info;
}

// A text that waited for the page count, filled in on its page.
void FillDeferred(const Deferred& d, const std::vector<PageInfo>& pages, print::Document& document) {
  // An entry is dropped quietly if its page, its page numbers or its item are not there, or if the
  // item is not a text.
  if (d.page < 0 || d.page >= static_cast<int>(document.pages.size()) ||
      d.page >= static_cast<int>(pages.size()))
    return;
  print::Page& page = document.pages[d.page];
  if (d.item >= page.items.size()) return;
  auto* text = std::get_if<print::TextItem>(&page.items[d.item]);
  if (!text) return;
  // Evaluates with the record, parameters and summaries stored when the text was put off, but with
  // the numbers of the finished page. The text alone is replaced; the rest of the item stays as
  // the paginator made it.
  const LayoutScope scope(*d.grid, d.record, *d.params, &d.summaries, pages[d.page]);
  text->text = EvaluateText(*d.text, scope);
}

}  // namespace

// Lays out the whole report in one pass. The page count is known only when the pass is over, so
// texts that depend on it are collected in `deferred` and filled in at the end.
print::Document PreparedLayout::Run(const PageGeometry& geometry, const print::PageSetup& setup,
                                    GridPlaces* places, const std::pair<double, double>* window,
                                    double* bottom) {
  print::Document document;
  document.title = snapshot_.definition.Title;
  document.setup = setup;
  GridInstance& main = *instances_.front();
  std::vector<Deferred> deferred;
  Paginator paginator(main, geometry, cache_, document, deferred);
  paginator.NotePlaces(places);
  if (window) paginator.DrawOnly(window->first, window->second);
  paginator.Run(flow_);
  if (bottom) *bottom = paginator.Bottom();
  const std::vector<PageInfo> pages = PageInfos(main, paginator.FirstRecords(), document.pages.size());
  for (const Deferred& d : deferred) FillDeferred(d, pages, document);
  return document;
}

// Runs the pagination just for its page breaks and returns each page's first record, with -1 where
// a page has none. With `starts` it also collects the state in which each page opened, from which
// LayOutPage can later resume.
std::vector<int> PreparedLayout::CountPages(const PageGeometry& geometry,
                                            std::vector<Paginator::PageStart>* starts) {
  // Nothing shows in this window; what pages draw regardless is dropped as each closes.
  print::Document counted;
  std::vector<Deferred> deferred;
  Paginator counter(*instances_.front(), geometry, cache_, counted, deferred);
  counter.DrawOnly(1e300, 1e300);
  counter.OnPageClosed([&](int page) {
    // Emptied but not removed, so the indices of later pages still hold while the memory stays
    // small.
    counted.pages[page] = print::Page();
    deferred.clear();
  });
  if (starts)
    counter.OnPageOpened([&](Paginator::PageStart&& start) { starts->push_back(std::move(start)); });
  counter.Run(flow_);
  return counter.FirstRecords();
}

// Lays the report out twice: the first pass counts the pages, so in the second each page can be
// completed and handed over as it closes, without holding the whole document.
void PreparedLayout::RunByPage(const PageGeometry& geometry, const print::PageSetup& setup,
                               const print::PageSink& put) {
  GridInstance& main = *instances_.front();
  const std::vector<int> first_records = CountPages(geometry, nullptr);
  const std::vector<PageInfo> pages = PageInfos(main, first_records, first_records.size());
  // The receiver gets the total before the first page.
  put.Total(static_cast<int>(pages.size()));
  print::Document document;
  document.title = snapshot_.definition.Title;
  document.setup = setup;
  std::vector<Deferred> deferred;
  Paginator paginator(main, geometry, cache_, document, deferred);
  paginator.OnPageClosed([&](int page) {
    // The texts must be filled before the page is moved out, since each entry refers to its item
    // by index.
    for (const Deferred& d : deferred) FillDeferred(d, pages, document);
    deferred.clear();
    put(std::move(document.pages[page]));
    // A fresh empty page takes the slot of the one moved out, which keeps the page indices in
    // step.
    document.pages[page] = print::Page();
  });
  paginator.Run(flow_);
}

// Lays out one page by resuming the flow at its recorded start. `start` and `first_records` must
// come from CountPages with the same geometry, or the page would not match its numbers.
print::Page PreparedLayout::LayOutPage(const PageGeometry& geometry, const print::PageSetup& setup,
                                       const std::vector<int>& first_records,
                                       const Paginator::PageStart& start) {
  GridInstance& main = *instances_.front();
  print::Document document;
  document.title = snapshot_.definition.Title;
  document.setup = setup;
  std::vector<Deferred> deferred;
  Paginator paginator(main, geometry, cache_, document, deferred);
  paginator.RunFrom(flow_, start, start.page);
  if (start.page >= static_cast<int>(document.pages.size())) return print::Page();
  // Only this page's numbers are needed: the texts of others are not kept.
  std::vector<PageInfo> pages(start.page + 1);
  // The vector is indexed by report page, so it reaches up to start.page although just this entry
  // is filled.
  pages[start.page] = PageInfoAt(main, first_records, start.page);
  for (const Deferred& d : deferred)
    if (d.page == start.page) FillDeferred(d, pages, document);
  return std::move(document.pages[start.page]);
}

// Counts the pages once at construction and keeps their starts, so PageAt can lay out a page in
// any order without the ones before it.
PagedLayout::PagedLayout(const ReportSnapshot& snapshot, const PageGeometry& geometry,
                         const print::PageSetup& setup, const std::vector<bool>& shown)
    : prepared_(snapshot, geometry, shown), geometry_(geometry), setup_(setup) {
  first_records_ = prepared_.CountPages(geometry_, &starts_);
}

print::Page PagedLayout::PageAt(int index) {
  // An index out of range gives an empty page.
  if (index < 0 || index >= PageCount()) return print::Page();
  return prepared_.LayOutPage(geometry_, setup_, first_records_, starts_[index]);
}

print::Document LayOutOnce(const ReportSnapshot& snapshot, const PageGeometry& geometry,
                           const print::PageSetup& setup, const std::vector<bool>& shown,
                           GridPlaces* places) {
  return PreparedLayout(snapshot, geometry, shown).Run(geometry, setup, places);
}

}  // namespace layout

print::Document LayOutReport(const ReportSnapshot& snapshot) {
  print::PageSetup setup;
  SetUpSheet(snapshot.definition.Printer, &setup);
  const PageGeometry geometry = GeometryOf(snapshot.definition.Printer, setup);
  const std::vector<std::vector<bool>> parts = ColumnParts(snapshot, geometry);
  // A single part already shows each column that has a width, so it needs no separate handling.
  if (parts.size() <= 1) return LayOutOnce(snapshot, geometry, setup, {});
  // Every part has the same rows on the same pages, so page p of each part follow one another.
  std::vector<print::Document> across;
  for (const std::vector<bool>& part : parts) across.push_back(LayOutOnce(snapshot, geometry, setup, part));
  print::Document document;
  document.title = snapshot.definition.Title;
  document.setup = setup;
  std::size_t pages = 0;
  for (const print::Document& part : across) pages = std::max(pages, part.pages.size());
  // With two parts of three pages the order is first part page 1, second part page 1, first part
  // page 2 and so on.
  for (std::size_t p = 0; p < pages; ++p)
    for (print::Document& part : across)
      if (p < part.pages.size()) document.pages.push_back(std::move(part.pages[p]));
  return document;
}

// Returns a stream that does its layout when its pages function is called. The function holds the
// snapshot itself, so it may run after the caller has let go of it. The snapshot must not be null.
print::PageStream StreamReportPages(std::shared_ptr<const ReportSnapshot> snapshot) {
  print::PageStream stream;
  stream.title = snapshot->definition.Title;
  SetUpSheet(snapshot->definition.Printer, &stream.setup);
  stream.pages = [snapshot, setup = stream.setup](const print::PageSink& put) {
    const PageGeometry geometry = GeometryOf(snapshot->definition.Printer, setup);
    // The parts across of a wide grid interleave their pages: laid out whole, as before.
    if (ColumnParts(*snapshot, geometry).size() > 1) {
      print::Document whole = LayOutReport(*snapshot);
      put.Total(static_cast<int>(whole.pages.size()));
      for (print::Page& page : whole.pages) put(std::move(page));
      return;
    }
    PreparedLayout(*snapshot, geometry, {}).RunByPage(geometry, setup, put);
  };
  return stream;
}

namespace {

// A wide grid's parts across each have their own pages; page p of each part follow one another,
// as the whole layout puts them.
class ReportPages final : public print::PageSource {
 public:
  // Counts the pages of each part up front, while the pages themselves are laid out on request.
  explicit ReportPages(std::shared_ptr<const ReportSnapshot> snapshot) : snapshot_(std::move(snapshot)) {
    title_ = snapshot_->definition.Title;
    SetUpSheet(snapshot_->definition.Printer, &setup_);
    const PageGeometry geometry = GeometryOf(snapshot_->definition.Printer, setup_);
    std::vector<std::vector<bool>> parts = ColumnParts(*snapshot_, geometry);
    // One part with an empty column list stands for the grid undivided.
    if (parts.size() <= 1) parts.assign(1, {});
    int most = 0;
    for (const std::vector<bool>& part : parts) {
      parts_.push_back(std::make_unique<PagedLayout>(*snapshot_, geometry, setup_, part));
      most = std::max(most, parts_.back()->PageCount());
    }
    // Two parts of two pages give (0,0), (1,0), (0,1), (1,1). A part with fewer pages is passed
    // over once it runs out.
    for (int page = 0; page < most; ++page)
      for (std::size_t part = 0; part < parts_.size(); ++part)
        if (page < parts_[part]->PageCount()) order_.emplace_back(static_cast<int>(part), page);
  }
  const std::string& Title() const override { return title_; }
  const print::PageSetup& Setup() const override { return setup_; }
  int PageCount() const override { return static_cast<int>(order_.size()); }
  print::Page PageAt(int index) override {
    if (index < 0 || index >= PageCount()) return print::Page();
    return parts_[order_[index].first]->PageAt(order_[index].second);
  }
  // One run for them all, as printing does without a preview.
  void Walk(const print::PageSink& put) override { StreamReportPages(snapshot_).pages(put); }

 private:
  // Declared before parts_, whose layouts point into it, so it is destroyed after them.
  const std::shared_ptr<const ReportSnapshot> snapshot_;
  std::string title_;
  print::PageSetup setup_;
  std::vector<std::unique_ptr<PagedLayout>> parts_;
  std::vector<std::pair<int, int>> order_;  // per page: its part and its page there
};

}  // namespace

// Without a snapshot the source is that of an empty document.
std::unique_ptr<print::PageSource> ReportPageSource(std::shared_ptr<const ReportSnapshot> snapshot) {
  if (!snapshot) return print::DocumentPages(print::Document());
  return std::make_unique<ReportPages>(std::move(snapshot));
}

}  // namespace rt::report
