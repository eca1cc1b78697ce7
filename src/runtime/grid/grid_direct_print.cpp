// Public grid calls: the direct print on the run time's print backend.
#include "runtime/grid/grid_print.h"
#include "runtime/grid/grid_print_layout.h"
#include "runtime/grid/grid_registry.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/print/printer.h"

namespace rt {

using grid::GridModel;

// Lays the pages out afresh on each call; an unknown handle gives an empty document.
print::Document GridPrintLayout(GridHandle grid) {
  GridModel* model = grid::FindGrid(grid);
  return model ? grid::LayOutForPrint(*model) : print::Document();
}

bool GridPrintPreview(GridHandle grid) {
  GridModel* model = grid::FindGrid(grid);
  if (!model) return false;
  // The preview keeps its own pages: it outlives the grid and never reads it again.
  const print::Document pages = grid::LayOutForPrint(*model);
  print::PreviewOptions options;
  options.print_button = GridPrintOption(grid, kGridPrintButtonInPreview) != 0;
  options.print_dialog = GridPrintOption(grid, kGridPrintDialog) != 0;
  // The lambda holds its own copy of the pages, so later changes to the grid do not reach an open
  // preview.
  return print::OpenPreview([pages] { return pages; }, model->Print().title, options) != 0;
}

bool GridPrint(GridHandle grid, std::string* error) {
  GridModel* model = grid::FindGrid(grid);
  // An unknown handle returns false without writing to `error`.
  if (!model) return false;
  print::PrintOptions options;
  options.show_dialog = GridPrintOption(grid, kGridPrintDialog) != 0;
  return print::PrintDocument(grid::LayOutForPrint(*model), options, error);
}

bool GridPrintOnto(GridHandle grid, print::Printer& printer) {
  GridModel* model = grid::FindGrid(grid);
  if (!model) return false;
  // The layout takes the sheet size of the printer's own job, so the grid's pages match those
  // already there.
  const print::PageSetup& setup = printer.Pages().setup;
  const print::Document pages =
      grid::LayOutForPrint(*model, grid::PrintSheet{setup.paper_width, setup.paper_height});
  // Has to be read before the loop, since placing items fills that page.
  const bool fresh_page = !printer.Pages().pages.empty() && printer.Pages().pages.back().items.empty();
  for (std::size_t i = 0; i < pages.pages.size(); ++i) {
    // The first grid page uses a blank last page if there is one. Three grid pages then need two
    // new pages; after a page with items, or with no page yet, they need three.
    if (i > 0 || !fresh_page) printer.NewPage();
    for (const print::PageItem& item : pages.pages[i].items) printer.Place(item);
  }
  return true;
}

}  // namespace rt
