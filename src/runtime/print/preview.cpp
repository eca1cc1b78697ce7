// The print preview window: Qt's preview widget with our toolbar, adopted into a top-level window
// of the window layer.
#include "runtime/print/preview.h"

#include <QAction>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/print/output.h"
#include "runtime/print/painting.h"
#include "runtime/text/gbk.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/window_internal.h"

namespace rt::print {
namespace {

constexpr const char* kClassName = "TarvinPrintPreview";

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

class PreviewView : public QWidget {
 public:
  PreviewView(HWND hwnd, DocumentSource source, const PreviewOptions& options)
      : hwnd_(hwnd), source_(std::move(source)), options_(options) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setFullPage(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    tools_ = tools;
    layout->addWidget(tools);
    view_ = new QPrintPreviewWidget(&printer_, this);
    layout->addWidget(view_, 1);
    view_->setViewMode(QPrintPreviewWidget::SinglePageView);
    QObject::connect(view_, &QPrintPreviewWidget::paintRequested,
                     [this](QPrinter* printer) { Paint(printer); });
    QObject::connect(view_, &QPrintPreviewWidget::previewChanged, [this] { ShowPageNumber(); });
    AddTools(tools);
    Refresh();
  }
  ~PreviewView() override { delete view_; }  // before the printer it paints on

  void Refresh() {
    document_ = source_ ? source_() : Document();
    printer_.setPageLayout(SheetLayout(document_.setup));
    view_->updatePreview();
    ShowPageNumber();
  }

  QPrintPreviewWidget* View() { return view_; }
  bool Press(const QString& caption) {
    for (QAction* action : tools_->actions()) {
      if (action->text() != caption) continue;
      action->trigger();
      return true;
    }
    return false;
  }
  const Document& Shown() const { return document_; }

 private:
  void Paint(QPrinter* printer) {
    QPainter painter(printer);
    const int sheets = std::max(1, document_.SheetCount());
    for (int sheet = 0; sheet < sheets; ++sheet) {
      if (sheet > 0) printer->newPage();
      painter.save();
      ScaleToDevice(painter, printer->resolution());
      DrawSheet(painter, document_, sheet);
      painter.restore();
    }
  }

  void ShowPageNumber() {
    if (!page_label_) return;
    page_label_->setText(Q(u"  第 %1 页/共 %2 页  ").arg(view_->currentPage()).arg(view_->pageCount()));
  }

  void AddTools(QToolBar* tools) {
    auto add = [&](const char16_t* text, std::function<void()> action) {
      QObject::connect(tools->addAction(Q(text)), &QAction::triggered, std::move(action));
    };
    add(u"首页", [this] { view_->setCurrentPage(1); });
    add(u"上一页", [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    page_label_ = new QLabel(tools);
    tools->addWidget(page_label_);
    add(u"下一页", [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    add(u"末页", [this] { view_->setCurrentPage(view_->pageCount()); });
    tools->addSeparator();
    add(u"放大", [this] { view_->zoomIn(); });
    add(u"缩小", [this] { view_->zoomOut(); });
    add(u"整页", [this] { view_->fitInView(); });
    add(u"页宽", [this] { view_->fitToWidth(); });
    tools->addSeparator();
    if (options_.print_button) add(u"打印", [this] { PrintWithDialog(); });
    add(u"导出PDF", [this] { ExportPdf(); });
    add(u"关闭", [this] { DestroyWindow(hwnd_); });
  }

  // Failures the user should read show in a box, announced like every modal loop.
  void Tell(const std::string& title, const std::string& text) {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.window = hwnd_;
    loop.title = title;
    loop.text = text;
    if (AnnounceModalLoop(loop).action != ModalReply::kRun) return;
    QMessageBox::warning(this, QtTextOf(title), QtTextOf(text));
  }

  void PrintWithDialog() {
    std::string error;
    if (!PrintDocument(document_, PrintOptions{options_.print_dialog, 1}, &error) && error != "打印已取消。")
      Tell("打印", error);
  }

  void ExportPdf() {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.window = hwnd_;
    loop.title = "导出PDF";
    if (AnnounceModalLoop(loop).action != ModalReply::kRun) return;
    const QString path = QFileDialog::getSaveFileName(this, Q(u"导出PDF"), QString(), Q(u"PDF 文件 (*.pdf)"));
    if (path.isEmpty()) return;
    std::string error;
    if (!SavePdf(document_, FromOsPath(path.toStdString()), &error)) Tell("导出PDF", error);
  }

  HWND hwnd_;
  DocumentSource source_;
  PreviewOptions options_;
  Document document_;
  QPrinter printer_{QPrinter::HighResolution};
  QPrintPreviewWidget* view_ = nullptr;
  QToolBar* tools_ = nullptr;
  QLabel* page_label_ = nullptr;
};

struct PreviewEntry {
  QPointer<PreviewView> view;
  HWND child = 0;
};

std::map<HWND, PreviewEntry>& Previews() {
  static std::map<HWND, PreviewEntry> previews;
  return previews;
}

PreviewView* ViewOf(HWND preview) {
  auto found = Previews().find(preview);
  if (found == Previews().end() || !IsWindow(preview)) return nullptr;
  return found->second.view.data();
}

LRESULT PreviewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) {
    auto found = Previews().find(hwnd);
    if (found != Previews().end() && found->second.child)
      MoveWindow(found->second.child, 0, 0, LoWord(static_cast<std::uint32_t>(lparam)),
                 HiWord(static_cast<std::uint32_t>(lparam)), TRUE);
  } else if (message == WM_DESTROY) {
    Previews().erase(hwnd);
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void RegisterPreviewClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = WindowProcOf(&PreviewProc);
  window_class.lpszClassName = kClassName;
  RegisterClassExA(&window_class);
  registered = true;
}

}  // namespace

HWND OpenPreview(DocumentSource source, const std::string& title, const PreviewOptions& options) {
  EnsureApplication();
  RegisterPreviewClass();
  const std::string caption = title.empty() ? "打印预览" : "打印预览 - " + title;
  const HWND hwnd = CreateWindowExA(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, 40, 30, 960, 720, 0,
                                    0, 0, nullptr);
  if (!hwnd) return 0;
  if (win::WindowObject* window = win::FindRaw(hwnd); window && window->widget)
    window->widget->setObjectName(Q(u"打印预览"));
  auto* view = new PreviewView(hwnd, std::move(source), options);
  PreviewEntry& open = Previews()[hwnd];
  open.view = view;
  open.child = win::AdoptWidget(view, hwnd, "TarvinPreviewView", 0);
  RECT client;
  GetClientRect(hwnd, &client);
  MoveWindow(open.child, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

void RunPreviewModal(DocumentSource source, const std::string& title) {
  const HWND hwnd = OpenPreview(std::move(source), title);
  if (!hwnd) return;
  ModalLoop loop;
  loop.kind = ModalKind::kDialog;
  loop.window = hwnd;
  loop.title = "打印预览";
  loop.text = title;
  if (AnnounceModalLoop(loop).action != ModalReply::kRun) {
    DestroyWindow(hwnd);
    return;
  }
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return;
  QEventLoop events;
  QObject::connect(window->widget.data(), &QObject::destroyed, &events, &QEventLoop::quit);
  events.exec();
}

std::vector<HWND> PreviewWindows() {
  std::vector<HWND> open;
  for (const auto& [hwnd, preview] : Previews())
    if (IsWindow(hwnd) && preview.view) open.push_back(hwnd);
  return open;
}

int PreviewSheetCount(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->View()->pageCount() : 0;
}

int PreviewCurrentSheet(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->View()->currentPage() : 0;
}

bool PreviewShowSheet(HWND preview, int sheet) {
  PreviewView* view = ViewOf(preview);
  if (!view || sheet < 1 || sheet > view->View()->pageCount()) return false;
  view->View()->setCurrentPage(sheet);
  return true;
}

bool PreviewSetZoom(HWND preview, double factor) {
  PreviewView* view = ViewOf(preview);
  if (!view || !(factor > 0)) return false;
  view->View()->setZoomFactor(factor);
  return true;
}

double PreviewZoom(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->View()->zoomFactor() : 0;
}

bool PreviewRefresh(HWND preview) {
  PreviewView* view = ViewOf(preview);
  if (!view) return false;
  view->Refresh();
  return true;
}

bool PreviewSavePdf(HWND preview, const std::string& gbk_path, std::string* error) {
  PreviewView* view = ViewOf(preview);
  if (!view) return false;
  return SavePdf(view->Shown(), gbk_path, error);
}

bool PreviewPrint(HWND preview, bool show_dialog, std::string* error) {
  PreviewView* view = ViewOf(preview);
  if (!view) return false;
  return PrintDocument(view->Shown(), PrintOptions{show_dialog, 1}, error);
}

bool PreviewPress(HWND preview, const std::string& caption) {
  PreviewView* view = ViewOf(preview);
  return view && view->Press(QtTextOf(caption));
}

const Document* PreviewDocument(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? &view->Shown() : nullptr;
}

}  // namespace rt::print
