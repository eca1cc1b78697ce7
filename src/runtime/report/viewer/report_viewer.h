#pragma once
// The report viewer: a control of the run time's forms that shows a report on screen as a
// scrolling table (the page header once at the top, the report headers, the grid's titles and
// rows with their groups, the report footers; no page breaks) and lets the user query it.
//
// The program gives it a report, starts it (the report's initialise and fetch events run, as for
// a preview), refreshes it after the data changed (the events run again) or stops it (nothing
// shows). Rows are the records as the fetch event posted them, counted from 0, whatever order
// the user sorted them into; -1 is no row.
//
// The user clicks a row to select it (arrow keys, Page Up/Down, Home and End move it), double
// clicks it or presses Enter to activate it, and reaches the query functions through the viewer's
// menu (right click) and its column titles:
// - a click on a column title sorts the rows by that column (again: the other way round); rows
//   stay inside their group runs;
// - dragging a column title sideways moves the column;
// - 查找 (Ctrl+F) and 查找下一个 (F3) search every shown cell;
// - 选择打印列 chooses the columns shown and printed;
// - 打印预览, 打印, 导出PDF and 导出CSV use the report as arranged on screen: column order, the
//   columns chosen and the sorted rows. The arrangement is never saved: it stays while the
//   report's grid has the same columns and ends with SetReport.
//
// Events: kRowActivated (item: the row) and kSelectionChanged (item: the row or -1, cause:
// kCauseProgram, kCauseMouse or kCauseKeyboard), for program selections too. Refreshing keeps
// the selected row while it exists (no event); a selection lost by a refresh or stop raises one.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/controls/control.h"
#include "runtime/controls/form_menu.h"

namespace rt::report {

class Report;

// A row was double-clicked or Enter pressed on it.
inline constexpr Event kRowActivated = static_cast<Event>(static_cast<int>(Event::kFirstComponentEvent) + 1);

class ReportViewer : public rt::Control {
 public:
  bool Create(HWND parent, std::string_view name, int x, int y, int width, int height);

  // The report to show; the viewer stops. The program keeps the report alive while the viewer
  // uses it (a destroyed report is noticed and the viewer shows nothing).
  void SetReport(Report* report);
  Report* ShownReport() const;
  // Builds the report and shows it; false without a report (or asked from inside the report's own
  // event, which leaves the viewer as it was).
  bool Start();
  // Shows nothing until started again.
  void Stop();
  bool IsStarted() const;
  // Builds and shows the report again; a stopped viewer starts.
  bool Refresh();

  int RowCount() const;
  int SelectedRow() const;
  // Selects a row and scrolls it into view; a row outside the rows selects none.
  void SelectRow(int row);

  // What the user does through titles and the menu, for the program and tests. Columns are
  // numbered as the report defines them, from 0.
  bool SortBy(int column, bool descending = false);  // -1: back to the fetched order
  int SortColumn() const;
  // Moves a column to a position among the columns as arranged (from 0).
  bool MoveColumn(int column, int position);
  // The columns left to right.
  std::vector<int> ColumnOrder() const;
  // Shows or leaves out a column (the last one shown stays).
  bool ShowColumn(int column, bool shown);
  bool ColumnShown(int column) const;
  // Selects the next row with a shown cell containing the text; false when there is none.
  bool FindNext(std::string_view text);
  // The report as arranged on screen, as pages or as comma-separated values (GBK).
  bool ExportPdf(const std::string& gbk_path);
  bool ExportCsv(const std::string& gbk_path);
  HWND PrintPreview();
  // The report as last built (its own order, every column) previewed with its page setup as it
  // stands now: what the report's own PrintPreview shows, without running its events again and
  // without holding its records a second time. 0 when nothing shows.
  HWND PreviewReport();
  bool Print(bool show_dialog);
  const std::string& LastError() const { return last_error_; }

  // The viewer's menu (查找, 查找下一个, 选择打印列, 打印预览, 打印, 导出PDF, 导出CSV); a
  // program may add its own items.
  FormMenu& Menu();
  // Where a row or a column's title shows in the client area after scrolling it into view
  // (pixels); false when it does not show.
  bool RowBox(int row, RECT* box);
  bool TitleBox(int column, RECT* box);

 private:
  std::string last_error_;
};

// The report the viewer with this handle shows, as ShownReport gives it; nullptr for a handle that
// is no viewer. For checks that find the viewer on its form as a person sees it.
Report* ViewerReport(HWND viewer);

}  // namespace rt::report
