/*
 * The program's side of the viewer control: it holds only the window handle and the last error,
 * and passes the work to the ViewerWidget behind the handle. The widget is looked up anew in each
 * call, so a viewer that was never created or is already gone gives a neutral answer (false, -1, 0
 * or an empty list) instead of a crash. Calls that change the arrangement go to the widget's
 * content first, and Rearranged follows only if the content accepted the change.
 */
#include "runtime/report/viewer/report_viewer.h"

#include "runtime/controls/control_core.h"
#include "runtime/report/viewer/viewer_widget.h"

namespace rt::report {

bool ReportViewer::Create(HWND parent, std::string_view name, int x, int y, int width, int height) {
  // Lets Create be called again on the same object: the former window goes first.
  Destroy();
  auto* widget = new ViewerWidget;
  const HWND hwnd =
      controls::AdoptControl(widget, parent, name, controls::Kind::kComponent, x, y, width, height);
  if (!hwnd) return false;
  widget->SetHandle(hwnd);
  controls::RouteControlInput(hwnd, widget->viewport());
  controls::ControlCore* core = controls::CoreOf(hwnd);
  // Captures the handle rather than the widget pointer, so a call after the widget is gone finds
  // no viewer and answers -1.
  core->current_item = [hwnd] {
    ViewerWidget* viewer = ViewerOf(hwnd);
    return viewer ? viewer->Content().Selected() : -1;
  };
  return TakeWindow(hwnd);
}

void ReportViewer::SetReport(Report* report) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  if (!viewer) return;
  viewer->Clear();
  // Looked up a second time because Clear can raise the selection event, and a handler of the
  // program may destroy the viewer there.
  if ((viewer = ViewerOf(hwnd_))) viewer->Content().SetReport(report);
}

Report* ReportViewer::ShownReport() const { return ViewerReport(hwnd_); }

Report* ViewerReport(HWND viewer) {
  ViewerWidget* widget = ViewerOf(viewer);
  return widget ? widget->Content().CurrentReport() : nullptr;
}

bool ReportViewer::Start() {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer && viewer->Build();
}

void ReportViewer::Stop() {
  if (ViewerWidget* viewer = ViewerOf(hwnd_)) viewer->Clear();
}

bool ReportViewer::IsStarted() const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer && viewer->Content().Started();
}

bool ReportViewer::Refresh() { return Start(); }

int ReportViewer::RowCount() const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->Content().RowCount() : 0;
}

int ReportViewer::SelectedRow() const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->Content().Selected() : -1;
}

void ReportViewer::SelectRow(int row) {
  // The cause travels with the selection event, so handlers can tell this from a click or a key.
  if (ViewerWidget* viewer = ViewerOf(hwnd_)) viewer->SelectRow(row, kCauseProgram);
}

bool ReportViewer::SortBy(int column, bool descending) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  if (!viewer || !viewer->Content().SortBy(column, descending)) return false;
  viewer->Rearranged();
  return true;
}

int ReportViewer::SortColumn() const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->Content().SortColumn() : -1;
}

bool ReportViewer::MoveColumn(int column, int position) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  // Also false when the column already stands at that position; the screen is then left alone.
  if (!viewer || !viewer->Content().MoveColumn(column, position)) return false;
  viewer->Rearranged();
  return true;
}

std::vector<int> ReportViewer::ColumnOrder() const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->Content().Order() : std::vector<int>();
}

bool ReportViewer::ShowColumn(int column, bool shown) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  // The content keeps what is left out, hence the negation. Asking for the state a column already
  // has succeeds; hiding the last shown column fails.
  if (!viewer || !viewer->Content().LeaveOut(column, !shown)) return false;
  viewer->Rearranged();
  return true;
}

bool ReportViewer::ColumnShown(int column) const {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  // Two separate switches: the report's own definition may hide a column, and the user may leave
  // it out. Both must allow it.
  return viewer && viewer->Content().ShownByReport(column) && !viewer->Content().LeftOut(column);
}

bool ReportViewer::FindNext(std::string_view text) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  if (!viewer) return false;
  // The search goes on after the selected row and wraps round, so selecting the hit below is what
  // makes the next call move on. If the selected row is the only match, it is found again.
  const int row = viewer->Content().Find(text);
  if (row < 0) return false;
  viewer->SelectRow(row, kCauseProgram);
  return true;
}

bool ReportViewer::ExportPdf(const std::string& gbk_path) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  // Cleared before each attempt, so LastError never shows an older failure. Without a viewer the
  // call fails and the text stays empty.
  last_error_.clear();
  return viewer && viewer->ExportPdfTo(gbk_path, &last_error_);
}

bool ReportViewer::ExportCsv(const std::string& gbk_path) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  last_error_.clear();
  return viewer && viewer->ExportCsvTo(gbk_path, &last_error_);
}

HWND ReportViewer::PrintPreview() {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->Preview() : 0;
}

HWND ReportViewer::PreviewReport() {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  return viewer ? viewer->PreviewAsBuilt() : 0;
}

bool ReportViewer::Print(bool show_dialog) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  last_error_.clear();
  return viewer && viewer->PrintArranged(show_dialog, &last_error_);
}

FormMenu& ReportViewer::Menu() {
  if (ViewerWidget* viewer = ViewerOf(hwnd_)) return viewer->Menu();
  // Gives the caller a valid reference when there is no viewer. The object is shared by all such
  // calls, and items added to it belong to no viewer.
  static FormMenu none;
  return none;
}

bool ReportViewer::RowBox(int row, RECT* box) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  const QRect rect = viewer ? viewer->RowRect(row) : QRect();
  // An empty rectangle means the row doesn't show, and *box is left untouched. QRect's right() and
  // bottom() are the last pixels inside, while RECT's are one past them: left 10 and width 100
  // give right() 109 and RECT.right 110.
  if (rect.isEmpty()) return false;
  *box = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  return true;
}

bool ReportViewer::TitleBox(int column, RECT* box) {
  ViewerWidget* viewer = ViewerOf(hwnd_);
  const QRect rect = viewer ? viewer->TitleRect(column) : QRect();
  // Same rule and same conversion as in RowBox.
  if (rect.isEmpty()) return false;
  *box = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
  return true;
}

}  // namespace rt::report
