#pragma once
// Table printing: whatever a window shows in a grid control becomes a report of the report
// component (title, subtitle and a line of up to three header texts above the grid's columns, its
// header rows as column titles and title groups, "第n页/共m页" at every page's foot) and opens in
// the print preview, with the page setup stored under 边距文本 of the caller's settings file and
// section (or the built-in default).
//
// One instance per sub-application that prints tables (statistics and commission, goods and
// stock, accounting, payroll, customers), held by its module object; each print overwrites the
// instance's state and makes a new report object. No table-print window shows; the print runs
// here directly: TablePrintOpen returns once the preview is open and
// every record is fetched (the component asks for the records inside the preview call, so the
// preview never reads the grid afterwards). Nothing is reported to the user; a missing grid
// prints the headings alone.
#include <memory>
#include <string>
#include <string_view>

#include "dialogs/grid_reference.h"
#include "runtime/report/report.h"

namespace tarvin::dialogs {

// What TablePrintOpen was given, kept until the next print.
struct TablePrintArguments {
  std::string main_title;
  std::string subtitle;  // empty for none
  std::string header_left, header_centre, header_right;
  int orientation = 0;  // used when no page setup is stored: 1 portrait, 2 landscape, 0 the default
  GridRef grid;
  int unused = 0;             // callers pass 1, 2 or the grid's header rows; nothing reads it
  std::string settings_file;  // empty: the built-in page setup
  std::string section;
};

class TablePrint {
 public:
  TablePrint();
  ~TablePrint();
  TablePrint(const TablePrint&) = delete;
  TablePrint& operator=(const TablePrint&) = delete;

  void TablePrintOpen(std::string_view main_title, std::string_view subtitle, std::string_view header_left,
                      std::string_view header_centre, std::string_view header_right, int orientation,
                      rt::HWND grid_window, rt::GridHandle grid, int unused, std::string_view settings_file,
                      std::string_view section);

  const TablePrintArguments& Arguments() const { return arguments_; }
  // The report of the last print, null before the first.
  rt::report::Report* Report() { return report_.get(); }
  // The preview the last print opened; 0 when it could not open.
  rt::HWND Preview() const { return preview_; }

 private:
  void Load();

  TablePrintArguments arguments_;
  std::unique_ptr<rt::report::Report> report_;
  rt::HWND preview_ = 0;
};

}  // namespace tarvin::dialogs
