#pragma once
// The steps of table printing that build the report from the grid (table_print.h): the page
// setup, the heading bands and page footer, the title lists of the header rows, the columns and
// the records.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/page_setup_text.h"
#include "dialogs/table_print.h"
#include "runtime/grid/grid_types.h"
#include "runtime/report/report.h"

namespace tarvin::dialogs {

// Margins always from the items (mm to cm); orientation and paper from the items when a page
// setup is stored, else from the argument and the items (the default's A4).
void ApplyPageSetup(rt::report::PrinterSetup& printer, const PageSetupItems& items, int orientation,
                    bool stored);

// Title, subtitle and header-line bands (each box sized from the grid's width in cm) and the page
// footer with the page numbers, whose box is as high as the footer item.
void BuildHeadings(rt::report::Report& report, const TablePrintArguments& arguments, double grid_width,
                   const PageSetupItems& items);

// A title group over columns (1-based); a group without columns is the blank item of a last
// column, which adds a group cell " " over nothing.
struct TitleGroup {
  std::string title;
  std::vector<int> columns;
};

// Per grid column: its name (the lower title), its upper title and, standing at the group's last
// column, the title group it closes. Names and groups travel as lists, never joined and split
// again, so a "," or "/" in a title is only text.
struct TitleLists {
  std::vector<std::string> names;
  std::vector<std::string> uppers;
  std::vector<std::optional<TitleGroup>> groups;
};
TitleLists BuildTitleLists(rt::GridHandle grid);
// The same for a grid whose header rows are not its fixed rows (the payroll month's two).
TitleLists BuildTitleLists(rt::GridHandle grid, int header_rows);

// One text field and one column per grid column (bound to its field by position), title cells,
// content alignment and title groups.
void BuildColumns(rt::report::Report& report, rt::GridHandle grid);
void BuildColumns(rt::report::Report& report, rt::GridHandle grid, int header_rows);

// One record per body row, every cell's text as the grid shows it.
void FetchRecords(rt::report::Report& report, rt::GridHandle grid);
void FetchRecords(rt::report::Report& report, rt::GridHandle grid, int header_rows);

}  // namespace tarvin::dialogs
