// A report snapshot laid out as pages.
#include <algorithm>

#include "runtime/print/paper.h"
#include "runtime/report/layout_flow.h"
#include "runtime/report/layout_pages.h"
#include "runtime/report/snapshot.h"

namespace rt::report {
namespace {

using namespace layout;

void SetUpSheet(const PrinterSetup& printer, print::PageSetup* setup) {
  print::PaperSize paper;
  const bool custom = printer.Size == 256 || printer.PaperName == "自定义";
  if (custom && printer.Width > 0 && printer.Height > 0) {
    paper = print::PaperSize{Cm(printer.Width), Cm(printer.Height)};
  } else if (!custom) {
    paper = print::PaperByName(printer.PaperName);
  }
  print::OrientSheet(paper, printer.Orientation, &setup->paper_width, &setup->paper_height);
  setup->orientation =
      printer.Orientation == 2 ? print::Orientation::kLandscape : print::Orientation::kPortrait;
  setup->paper_name = custom ? std::string("自定义") : printer.PaperName;
  setup->pages_per_sheet = std::clamp(printer.PagesPerSheet, 1, 3);
  setup->divide_lines = printer.DivideLines;
  setup->as_designed = printer.AsDesigned;
}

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

// Group page numbers: a page belongs to the run of its first record (or of the page before).
void FillGroupPages(const GridInstance& main, const std::vector<int>& first_records,
                    std::vector<PageInfo>* pages) {
  const std::size_t levels = main.grid ? main.grid->Groups.size() : 0;
  const std::size_t count = pages->size();
  for (PageInfo& info : *pages) {
    info.group_page.assign(levels, 0);
    info.group_page_count.assign(levels, 0);
  }
  for (std::size_t level = 0; level < levels; ++level) {
    if (main.runs[level].empty()) continue;
    std::vector<int> run(count, -1);
    for (std::size_t p = 0; p < count; ++p) {
      const int record = first_records[p];
      run[p] = record >= 0 ? main.run_of[level][record] : (p > 0 ? run[p - 1] : -1);
    }
    for (std::size_t p = 0; p < count; ++p) {
      if (run[p] < 0) continue;
      (*pages)[p].group_page[level] =
          p > 0 && run[p - 1] == run[p] ? (*pages)[p - 1].group_page[level] + 1 : 1;
    }
    for (std::size_t p = count; p-- > 0;) {
      if (run[p] < 0) continue;
      const bool continues = p + 1 < count && run[p + 1] == run[p];
      (*pages)[p].group_page_count[level] =
          continues ? (*pages)[p + 1].group_page_count[level] : (*pages)[p].group_page[level];
    }
  }
}

}  // namespace

print::Document LayOutReport(const ReportSnapshot& snapshot) {
  print::Document document;
  document.title = snapshot.definition.Title;
  SetUpSheet(snapshot.definition.Printer, &document.setup);
  const PageGeometry geometry = GeometryOf(snapshot.definition.Printer, document.setup);

  TextCache cache;
  std::vector<std::unique_ptr<GridInstance>> instances;
  instances.push_back(std::make_unique<GridInstance>());
  GridInstance& main = *instances.front();
  main.snapshot = &snapshot;
  main.main = true;
  double fit = geometry.right - geometry.left;
  if (const auto& grid = snapshot.definition.Grid; grid && grid->PageColumns > 1) {
    const int n = grid->PageColumns;
    fit = std::max(0.0, (fit - (n - 1) * Cm(grid->PageColumnSpacing)) / n);
  }
  PrepareGrid(main, fit, cache);

  std::vector<Element> flow;
  FlowBuilder(instances, cache).AddGrid(main, flow);
  std::vector<Deferred> deferred;
  Paginator paginator(main, geometry, cache, document, deferred);
  paginator.Run(flow);

  std::vector<PageInfo> pages(document.pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    pages[p].page = static_cast<int>(p) + 1;
    pages[p].page_count = static_cast<int>(pages.size());
  }
  FillGroupPages(main, paginator.FirstRecords(), &pages);
  for (const Deferred& d : deferred) {
    if (d.page < 0 || d.page >= static_cast<int>(document.pages.size())) continue;
    print::Page& page = document.pages[d.page];
    if (d.item >= page.items.size()) continue;
    auto* text = std::get_if<print::TextItem>(&page.items[d.item]);
    if (!text) continue;
    const LayoutScope scope(*d.grid, d.record, *d.params, &d.summaries, pages[d.page]);
    text->text = EvaluateText(*d.text, scope);
  }
  return document;
}

}  // namespace rt::report
