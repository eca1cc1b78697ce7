/*
 * Builds a report from a grid and opens it in the print preview. TablePrintOpen stores its
 * arguments, and Load turns them into page setup, headings and columns before asking for the
 * preview. The rows come last, through a callback that the report calls while the preview opens.
 */
#include "dialogs/table_print.h"

#include "dialogs/page_setup_text.h"
#include "dialogs/table_print_report.h"
#include "runtime/ini/ini.h"

namespace tarvin::dialogs {

TablePrint::TablePrint() = default;
TablePrint::~TablePrint() = default;

void TablePrint::TablePrintOpen(std::string_view main_title, std::string_view subtitle,
                                std::string_view header_left, std::string_view header_centre,
                                std::string_view header_right, int orientation, rt::HWND grid_window,
                                rt::GridHandle grid, int unused, std::string_view settings_file,
                                std::string_view section) {
  arguments_ = TablePrintArguments{std::string(main_title),    std::string(subtitle),
                                   std::string(header_left),   std::string(header_centre),
                                   std::string(header_right),  orientation,
                                   GridRef{grid_window, grid}, unused,
                                   std::string(settings_file), std::string(section)};
  Load();
}

void TablePrint::Load() {
  // Replaces the report of the print before, so a pointer taken earlier from Report() is no longer
  // valid.
  report_ = std::make_unique<rt::report::Report>();
  const rt::GridHandle grid = ResolveGrid(arguments_.grid);
  rt::report::Report& report = *report_;
  // The callback holds a reference to the report owned by report_, not to a local object, and its
  // own copy of the grid handle.
  report.ConnectEvents({nullptr, [&report, grid] { FetchRecords(report, grid); }});
  report.Title() = "Tarvin软件表格打印";

  const bool has_file = !arguments_.settings_file.empty();
  const PageSetupItems items = has_file ? ReadPageSetup(arguments_.settings_file, arguments_.section)
                                        : PageSetupText::Parse(kPageSetupDefault);
  // Asked again without a default: only a stored setup decides orientation and paper.
  const bool stored =
      has_file && !rt::ReadIniItem(arguments_.settings_file, arguments_.section, kPageSetupKey, "").empty();
  ApplyPageSetup(report.Printer(), items, arguments_.orientation, stored);
  BuildHeadings(report, arguments_, rt::report::Report::PixelsToUnits(GridControlWidth(grid)), items);
  // Must precede the preview: FetchRecords fills only fields that already exist, so without these
  // columns the rows would have no text.
  BuildColumns(report, grid);
  preview_ = report.PrintPreview();
}

}  // namespace tarvin::dialogs
