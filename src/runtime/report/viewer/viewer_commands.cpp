// The commands of the report viewer's menu: find, choose the printed columns, print and export.
#include <QPointer>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/report/viewer/viewer_widget.h"
#include "runtime/text/text.h"

namespace rt::report {
namespace {

// PrintAsked compares the error text with this to tell a cancelled print from a failed one, so it
// must stay byte for byte the text that printing reports.
constexpr char kCancelled[] = "打印已取消。";

// Makes a title of several lines fit one list entry. The pair \r\n is replaced first; replacing \n
// alone first would leave the \r behind.
std::string OneLine(std::string text) {
  text = ReplaceAll(text, "\r\n", " ");
  text = ReplaceAll(text, "\n", " ");
  return Trim(text);
}

}  // namespace

void ViewerWidget::AskFind() {
  // The input box runs its own message loop, in which the widget can be destroyed. The guard turns
  // null then, and no member may be touched before it is checked.
  const QPointer<ViewerWidget> self(this);
  const InputBoxResult answer = InputBox("查找内容：", "查找", find_text_, InputKind::kText, Owner());
  // Cancelling or confirming an empty text keeps the previous search text for the next F3.
  if (!self || !answer.confirmed || answer.text.empty()) return;
  find_text_ = answer.text;
  FindNextAsked();
}

void ViewerWidget::FindNextAsked() {
  // AskFind calls back here only after storing a non-empty text, so the two can't call each other
  // endlessly.
  if (find_text_.empty()) return AskFind();
  const int row = content_.Find(find_text_);
  if (row >= 0) return SelectRow(row, kCauseKeyboard);
  StandardMessageBox("找不到“" + find_text_ + "”。", kBoxOk | kBoxInformation, "查找", Owner());
}

// Runs a modal form with one tick per column and applies the ticks once the form is gone. Columns
// the report itself hides are not offered and keep their state.
void ViewerWidget::ChooseColumns() {
  if (!content_.Started()) return;
  // The columns the report shows, left to right as arranged.
  std::vector<int> offered;
  for (int column : content_.Order())
    if (content_.ShownByReport(column)) offered.push_back(column);
  Form form;
  TickListBox list;
  Button ok, cancel;
  // The ticks are read before the form closes: its list goes with it.
  std::vector<bool> ticked(offered.size(), true);
  bool chosen = false;
  // The controls need the form's handle, so they are created in its created event. The lambdas
  // capture locals by reference, which holds because ShowModal returns before this function ends.
  form.On(Event::kCreated, [&] {
    list.Create(form.Handle(), "打印列列表", 8, 8, 224, 232);
    for (std::size_t i = 0; i < offered.size(); ++i) {
      std::string title = OneLine(content_.ColumnTitle(offered[i]));
      list.AddItem(title.empty() ? "（无标题）" : title);
      list.SetTicked(static_cast<int>(i), !content_.LeftOut(offered[i]));
    }
    ok.Create(form.Handle(), "确定按钮", 64, 250, 80, 26, "确定");
    cancel.Create(form.Handle(), "取消按钮", 152, 250, 80, 26, "取消");
    ok.On(Event::kClick, [&] {
      // An empty choice is refused while the form is still open, so the user can correct it.
      if (list.TickedCount() == 0) {
        StandardMessageBox("至少要选择一列。", kBoxOk | kBoxExclamation, "选择打印列", form.Handle());
        return;
      }
      for (std::size_t i = 0; i < offered.size(); ++i) ticked[i] = list.Ticked(static_cast<int>(i));
      chosen = true;
      form.Close();
    });
    cancel.On(Event::kClick, [&] { form.Close(); });
  });
  FormOptions options;
  options.width = 240;
  options.height = 284;
  options.border = FormBorder::kFixed;
  options.min_button = false;
  options.max_button = false;
  options.owner = Owner();
  const QPointer<ViewerWidget> self(this);
  if (!form.Create("选择打印列", "选择打印列", options)) return;
  form.ShowModal();
  form.Destroy();
  // The viewer may have been destroyed while the form was open; closing the form without the OK
  // button changes nothing.
  if (!self || !chosen) return;
  // Show the chosen columns first, so leaving the others out never leaves none.
  for (std::size_t i = 0; i < offered.size(); ++i)
    if (ticked[i]) content_.LeaveOut(offered[i], false);
  // If only A was shown and only B is ticked, B appears in the first loop and A can go in this
  // one. The other way round LeaveOut would refuse A as the last shown column, and both would
  // stay.
  for (std::size_t i = 0; i < offered.size(); ++i)
    if (!ticked[i]) content_.LeaveOut(offered[i], true);
  Rearranged();
}

void ViewerWidget::OpenPreview() { Preview(); }

void ViewerWidget::PrintAsked() {
  if (!content_.Started()) return;
  const QPointer<ViewerWidget> self(this);
  std::string error;
  // The widget may be gone once this returns, so from here on only locals and the guard are used.
  if (PrintArranged(true, &error) || error == kCancelled) return;
  StandardMessageBox(error, kBoxOk | kBoxExclamation, "打印", self ? Owner() : 0);
}

void ViewerWidget::ExportPdfAsked() {
  ExportAsked("导出PDF", "PDF文件(*.pdf)|*.pdf", &ViewerWidget::ExportPdfTo);
}

void ViewerWidget::ExportCsvAsked() {
  ExportAsked("导出CSV", "CSV文件(*.csv)|*.csv", &ViewerWidget::ExportCsvTo);
}

// Common path of both exports: ask for a file name, write through the given member function,
// report the outcome. The writer must fill the error text when it returns false, since that text
// is shown.
void ViewerWidget::ExportAsked(const char* title, const char* filter,
                               bool (ViewerWidget::*write)(const std::string&, std::string*)) {
  if (!content_.Started()) return;
  const QPointer<ViewerWidget> self(this);
  FileDialogOptions options;
  options.title = title;
  options.filter = filter;
  options.owner = Owner();
  const std::string path = SaveFileDialog(options);
  if (!self || path.empty()) return;
  std::string error;
  // Pending events run while a long file is written; the widget may be gone afterwards.
  const bool written = (this->*write)(path, &error);
  // The owner window is asked for only after writing, and a widget that has gone leaves the
  // message without an owner.
  const HWND owner = self ? Owner() : 0;
  if (!written) {
    StandardMessageBox(error, kBoxOk | kBoxExclamation, title, owner);
    return;
  }
  StandardMessageBox("已保存：" + path, kBoxOk | kBoxInformation, title, owner);
}

// The preview holds the arranged build itself, so it outlives the viewer and the report.
HWND ViewerWidget::Preview() {
  std::shared_ptr<const ReportSnapshot> arranged = content_.Arranged();
  if (!arranged) return 0;
  // The lambda holds a share of the build, so pages can be made again at a later time without the
  // widget.
  return print::OpenPreview([arranged] { return ReportPageSource(arranged); }, arranged->definition.Title);
}

HWND ViewerWidget::PreviewAsBuilt() {
  const std::shared_ptr<const ReportSnapshot> fetched = content_.Fetched();
  if (!fetched) return 0;
  // The copy shares the build's records; only the page setup and title are the report's own now.
  auto build = std::make_shared<ReportSnapshot>(*fetched);
  // If the report no longer exists, the page setup and title it had when built are used.
  if (const Report* report = content_.CurrentReport()) {
    build->definition.Printer = report->Definition().Printer;
    build->definition.Title = report->Definition().Title;
  }
  return print::OpenPreview([build] { return ReportPageSource(build); }, build->definition.Title);
}

bool ViewerWidget::PrintArranged(bool show_dialog, std::string* error) {
  // The local share keeps this arrangement alive while printing, even if the viewer is refreshed
  // or cleared meanwhile.
  std::shared_ptr<const ReportSnapshot> arranged = content_.Arranged();
  if (!arranged) {
    *error = "报表没有显示，无法打印。";
    return false;
  }
  return print::PrintDocument(StreamReportPages(arranged), print::PrintOptions{show_dialog, 1}, error);
}

bool ViewerWidget::ExportPdfTo(const std::string& gbk_path, std::string* error) {
  std::shared_ptr<const ReportSnapshot> arranged = content_.Arranged();
  if (!arranged) {
    *error = "报表没有显示，无法导出。";
    return false;
  }
  // Nothing of the widget is used after SavePdf returns, so the widget may go away while pages are
  // written.
  return print::SavePdf(StreamReportPages(arranged), gbk_path, error);
}

bool ViewerWidget::ExportCsvTo(const std::string& gbk_path, std::string* error) {
  if (!content_.Started()) {
    *error = "报表没有显示，无法导出。";
    return false;
  }
  // The whole text is put together in memory before the file is written, so the viewer's state is
  // no longer needed during the write.
  if (WriteFileBytes(gbk_path, content_.Csv())) return true;
  *error = "无法写入文件：" + gbk_path;
  return false;
}

}  // namespace rt::report
