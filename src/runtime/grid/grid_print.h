#pragma once
// The grid control's own printing (see grid.h for the conventions): its settings, kept with the
// grid and in its file, and the direct print on the run time's print backend.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/print/page_model.h"

namespace rt {

namespace print {
class Printer;
}

// The title printed above the table: text, font, size in points, bold, alignment 1 left,
// 2 centre (default), 3 right, 0 not printed.
bool GridSetPrintTitle(GridHandle grid, std::string_view text, std::string_view font_name, int font_size,
                       bool bold = false, int alignment = 2);
std::string GridPrintTitle(GridHandle grid);

// Margin k: 1 left, 2 right, 3 top (where the table begins), 4 bottom (where it ends), 5 header
// (where the title stands), 6 footer (where page numbers stand, from the bottom edge), 7 gap
// between the title and the table. Whole numbers in points (1/72 inch); defaults 80, 30, 80, 20,
// 60, 60, 30. Printing keeps each margin within a third of the paper.
bool GridSetPrintMargin(GridHandle grid, int k, int value);
int GridPrintMargin(GridHandle grid, int k);

// Numbered print options and per-column print options, kept as set. Values are numbers or
// 0xBBGGRR colours (0xFF000000 being the default colour). What the direct print does with them:
//   25 the back colour every printed cell takes; 0 or 0xFF000000: each cell's own (default)
//   26 fitting: 0 or 1 as on screen, a table wider than the page going on in pages across that
//      repeat the fixed columns; 2 shrunk to the page's width when wider; 3 shrunk to one page
//      when larger (never below a quarter of its size)
//   27 orientation: 0 or 1 portrait, 2 landscape, 3 landscape when the table is wider than a
//      portrait page
//   30 the print button of the print preview: 1 shown (default), 0 hidden
//   31 the print dialog before printing: 1 shown, 0 not (default)
//   32 page numbers: 1 "第 n 页 共 m 页" at the footer, 0 none (default)
// Column option 100: non-zero prints the column at least as wide as its widest text.
// Other numbers are kept and do nothing. An option never set reads its default (above), else 0.
inline constexpr int kGridPrintBackColour = 25;
inline constexpr int kGridPrintFit = 26;
inline constexpr int kGridPrintOrientation = 27;
inline constexpr int kGridPrintButtonInPreview = 30;
inline constexpr int kGridPrintDialog = 31;
inline constexpr int kGridPrintPageNumbers = 32;
inline constexpr int kGridColumnPrintFitsText = 100;
bool GridSetPrintOption(GridHandle grid, int option, std::int64_t value);
std::int64_t GridPrintOption(GridHandle grid, int option);
bool GridSetColumnPrintOption(GridHandle grid, int column, int option, std::int64_t value);
std::int64_t GridColumnPrintOption(GridHandle grid, int column, int option);

// The direct print. Pages (A4, or the job's paper) hold the title, then the rows and columns that
// show (height or width above 0) as the screen draws them (merges, fonts, alignment, colours,
// lines, tick boxes, pictures, diagonals) without the cursor or the selection: the fixed rows
// at the top of every page, the fixed columns at the left of every page across. The screen is
// left as it was.
print::Document GridPrintLayout(GridHandle grid);  // no pages for an unknown grid
// Opens the print preview (not modal; it keeps its pages after the grid is gone).
bool GridPrintPreview(GridHandle grid);
// Prints on the default printer; false with a Chinese reason in *error (no printer, dialog
// cancelled, refused job).
bool GridPrint(GridHandle grid, std::string* error = nullptr);
// Prints onto the running job of a printer object, on the page it is at when nothing is drawn
// there yet, else from a new page; the job's owner ends it.
bool GridPrintOnto(GridHandle grid, print::Printer& printer);

}  // namespace rt
