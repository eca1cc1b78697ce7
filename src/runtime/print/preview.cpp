// The print preview window: our toolbar over a view of one sheet, adopted into a top-level window
// of the window layer.
#include "runtime/print/preview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <map>
#include <optional>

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
// Sheets held either side of the one shown: turning back and forth does not lay them out again.
constexpr int kSheetsAround = 2;
constexpr int kMargin = 12;  // pixels of grey around the sheet
// Zooming in multiplies by this and zooming out divides, so one press of each leads back to the
// starting zoom.
constexpr double kZoomStep = 1.1;

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// The sheets of a source as they are shown, each a document of its own pages.
class HeldSheets {
 public:
  // The held sheets were laid out from the old source, so they go with it.
  void Reset(std::shared_ptr<PageSource> source) {
    source_ = std::move(source);
    sheets_.clear();
  }
  const PageSource& Source() const { return *source_; }
  // Never below 1, because SheetCount divides by it. Seven pages at two per sheet give (7 + 2 - 1)
  // / 2 = 4 sheets, the last one half full.
  int PerSheet() const { return std::max(1, source_->Setup().pages_per_sheet); }
  // An empty source still shows one blank sheet, as it prints one.
  int SheetCount() const { return std::max(1, (source_->PageCount() + PerSheet() - 1) / PerSheet()); }

  // Sheet n (from 0), laid out now unless held; sheets far from it are dropped.
  const Document& Sheet(int sheet) {
    // With two sheets either side, asking for sheet 5 keeps 3 to 7, so at most five are held. A
    // reference returned earlier stays good until its own sheet is dropped here or Reset clears
    // the map.
    for (auto it = sheets_.begin(); it != sheets_.end();)
      it = std::abs(it->first - sheet) > kSheetsAround ? sheets_.erase(it) : std::next(it);
    if (auto found = sheets_.find(sheet); found != sheets_.end()) return found->second;
    Document document{source_->Title(), source_->Setup(), {}};
    const int first = sheet * PerSheet();
    // The last sheet may have fewer pages than the others, and an empty source gives a document
    // with none.
    const int end = std::min(source_->PageCount(), first + PerSheet());
    for (int page = first; page < end; ++page) document.pages.push_back(source_->PageAt(page));
    return sheets_.emplace(sheet, std::move(document)).first->second;
  }

  // The map is ordered by sheet, so the pages come out ascending: at two per sheet, held sheets 1
  // and 2 give pages 2, 3, 4, 5.
  std::vector<int> HeldPages() const {
    std::vector<int> pages;
    for (const auto& [sheet, document] : sheets_)
      for (std::size_t i = 0; i < document.pages.size(); ++i)
        pages.push_back(sheet * PerSheet() + static_cast<int>(i));
    return pages;
  }

 private:
  // Starts as an empty document, so the methods can read it before the first Reset.
  std::shared_ptr<PageSource> source_ = DocumentPages(Document());  // never null
  std::map<int, Document> sheets_;
};

// One sheet on grey, at a zoom or fitted to the view; the wheel at the sheet's end and Page Up/Down
// turn the sheets.
class SheetView : public QAbstractScrollArea {
 public:
  // With kNone the zoom stays as set; the other two make Changed work the zoom out again on every
  // call, so it follows the window's size.
  enum class Fit { kNone, kWidth, kPage };

  SheetView(HeldSheets* sheets, QWidget* parent) : QAbstractScrollArea(parent), sheets_(sheets) {
    // Always there, so fitting the width does not make it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
  }

  // Called at the end of Changed. A handler that turned the sheet or set the zoom would bring
  // Changed round again.
  std::function<void()> on_change;

  // Counts from 1, as the user sees it; HeldSheets counts from 0, hence the current_ - 1 in its
  // calls.
  int Current() const { return current_; }
  void ShowSheet(int sheet) {
    // Callers may pass one sheet too far at either end: the clamp makes that the first or last
    // sheet.
    sheet = std::clamp(sheet, 1, sheets_->SheetCount());
    const bool turned = sheet != current_;
    current_ = sheet;
    // Laid out now instead of at the next paint, so the held pages are already right when the call
    // returns.
    sheets_->Sheet(current_ - 1);
    // A new sheet starts at its top; showing the same sheet again keeps the scroll position.
    if (turned) verticalScrollBar()->setValue(0);
    Changed();
  }
  // After the source was made again.
  void Reset() {
    // The new source may be shorter: from sheet 5, a source with 3 sheets leaves the view on sheet
    // 3. Zoom and fit are kept.
    current_ = std::clamp(current_, 1, sheets_->SheetCount());
    sheets_->Sheet(current_ - 1);
    Changed();
  }

  double Zoom() const { return zoom_; }
  void SetZoom(double factor) {
    // Without this, Changed would overwrite the chosen zoom with the fitted one.
    fit_ = Fit::kNone;
    zoom_ = std::clamp(factor, 0.02, 20.0);
    Changed();
  }
  void SetFit(Fit fit) {
    fit_ = fit;
    Changed();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    const QRectF sheet = SheetRect();
    // A shadow: the white sheet painted next covers all but a strip of three pixels on the right
    // and at the bottom.
    painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The clip and the shift are in pixels, so both must come before the painter is scaled to
    // painter units.
    painter.setClipRect(sheet);
    painter.translate(sheet.topLeft());
    // Zoom is treated as a finer device: at 96 dots per inch and a zoom of 1.5, the sheet is drawn
    // as for 144.
    ScaleToDevice(painter, Dpi() * zoom_);
    // Sheet 0, since a held document contains just the pages of its own sheet.
    DrawSheet(painter, sheets_->Sheet(current_ - 1), 0);
  }
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    Changed();
  }
  // SheetRect reads the scroll bars at paint time, so a repaint is enough and the distances are
  // not needed.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void wheelEvent(QWheelEvent* event) override {
    const int delta = event->angleDelta().y();
    QScrollBar* bar = verticalScrollBar();
    // When the whole sheet fits, the bar's minimum and maximum are equal, and each wheel step
    // turns a sheet.
    if (delta < 0 && bar->value() >= bar->maximum() && current_ < sheets_->SheetCount()) {
      ShowSheet(current_ + 1);
    } else if (delta > 0 && bar->value() <= bar->minimum() && current_ > 1) {
      ShowSheet(current_ - 1);
      // ShowSheet has gone to the top; turning back continues from the end of the previous sheet.
      bar->setValue(bar->maximum());
    } else {
      QAbstractScrollArea::wheelEvent(event);
      return;
    }
    event->accept();
  }
  // Page Up, Page Down, Home and End are taken before the base class can scroll with them; the
  // other keys go on to it.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_PageDown:
        return ShowSheet(current_ + 1);
      case Qt::Key_PageUp:
        return ShowSheet(current_ - 1);
      case Qt::Key_Home:
        return ShowSheet(1);
      case Qt::Key_End:
        return ShowSheet(sheets_->SheetCount());
      default:
        QAbstractScrollArea::keyPressEvent(event);
    }
  }

 private:
  double Dpi() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }
  // The sheet's size in pixels at a zoom of 1.
  QSizeF RealSize() const {
    const PageSetup& setup = sheets_->Source().Setup();
    // Page units are tenths of a millimetre, 254 to the inch: A4's width of 2100 at 96 dots per
    // inch is 2100 * 96 / 254, about 794 pixels.
    const double per_unit = Dpi() / (25.4 * kUnitsPerMm);
    // At least one pixel each way, because Changed divides by these to fit the sheet.
    return QSizeF(std::max(1.0, setup.paper_width * per_unit), std::max(1.0, setup.paper_height * per_unit));
  }
  QRectF SheetRect() const {
    const QSizeF size = RealSize() * zoom_;
    const double room = viewport()->width();
    // Centred when the sheet and both margins fit: a sheet 500 wide in a view of 800 starts at
    // 150. Otherwise it starts at the margin and moves with the scroll bar. Vertically it always
    // hangs from the top margin.
    const double x = size.width() + 2 * kMargin <= room ? (room - size.width()) / 2
                                                        : kMargin - horizontalScrollBar()->value();
    return QRectF(std::round(x), kMargin - verticalScrollBar()->value(), size.width(), size.height());
  }
  // Brings everything that depends on sheet, zoom or view size up to date. The order matters: a
  // fit settles the zoom first, the scroll ranges follow from the zoom, and the repaint and
  // on_change come last.
  void Changed() {
    const QSizeF real = RealSize();
    const double width_fit = (viewport()->width() - 2.0 * kMargin) / real.width();
    const double height_fit = (viewport()->height() - 2.0 * kMargin) / real.height();
    // A view narrower than its two margins would give a negative zoom; the lower bound keeps it
    // positive.
    if (fit_ == Fit::kWidth) zoom_ = std::max(0.02, width_fit);
    if (fit_ == Fit::kPage) zoom_ = std::max(0.02, std::min(width_fit, height_fit));
    const QSizeF size = real * zoom_;
    // The range is what sticks out of the view, margins included: a sheet 1000 pixels wide in a
    // view of 800 can move 1000 + 24 - 800 = 224.
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(size.width())) + 2 * kMargin - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(size.height())) + 2 * kMargin - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    viewport()->update();
    if (on_change) on_change();
  }

  // Borrowed: it is a member of the PreviewView that created this view.
  HeldSheets* sheets_;
  int current_ = 1;
  double zoom_ = 1;
  Fit fit_ = Fit::kWidth;
};

// The content of the preview window: toolbar, sheet view and the source behind them. Showing goes
// through sheets_, which lays out a few sheets at a time; printing and export take a stream of the
// same source, so they output what is shown.
class PreviewView : public QWidget {
 public:
  PreviewView(HWND hwnd, PageSourceMaker source, const PreviewOptions& options)
      : hwnd_(hwnd), source_(std::move(source)), options_(options) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QToolBar(this);
    tools_ = tools;
    layout->addWidget(tools);
    view_ = new SheetView(&sheets_, this);
    layout->addWidget(view_, 1);
    AddTools(tools);
    // Set after AddTools has made the page label and before Refresh, whose first Changed then
    // fills the label in.
    view_->on_change = [this] { ShowPageNumber(); };
    Refresh();
  }

  // Makes the source anew and hands it on: first to the held sheets, then to the view, which reads
  // its sheet count from them. Documents that Whole or the held sheets gave out before must not be
  // used afterwards.
  void Refresh() {
    std::unique_ptr<PageSource> made = source_ ? source_() : nullptr;
    // A missing maker, or one that returns null, shows as an empty document, so shown_ is never
    // null after this.
    shown_ = made ? std::shared_ptr<PageSource>(std::move(made)) : DocumentPages(Document());
    whole_.reset();
    sheets_.Reset(shown_);
    view_->Reset();
  }

  SheetView* View() { return view_; }
  int SheetCount() const { return sheets_.SheetCount(); }
  bool Press(const QString& caption) {
    for (QAction* action : tools_->actions()) {
      if (action->text() != caption) continue;
      // The handler runs before trigger returns, so a button that opens a dialog holds the caller
      // until it closes. 关闭 destroys the window, which is why no member is touched after this.
      action->trigger();
      return true;
    }
    return false;
  }
  const Document& Whole() {
    // A source that already holds its whole document lends it; otherwise the pages are walked once
    // and kept in whole_ until the next Refresh.
    if (const Document* held = shown_->Whole()) return *held;
    if (!whole_) {
      whole_.emplace(Document{shown_->Title(), shown_->Setup(), {}});
      shown_->Walk(PageSink([this](Page&& page) { whole_->pages.push_back(std::move(page)); }));
    }
    return *whole_;
  }
  std::vector<int> HeldPages() const { return sheets_.HeldPages(); }
  PageStream Stream() const { return StreamOf(shown_); }

 private:
  void ShowPageNumber() {
    if (!page_label_) return;
    page_label_->setText(Q(u"  第 %1 页/共 %2 页  ").arg(view_->Current()).arg(sheets_.SheetCount()));
  }

  // Buttons stand in the order of these calls. The handlers capture this view, which is the
  // toolbar's parent.
  void AddTools(QToolBar* tools) {
    auto add = [&](const char16_t* text, std::function<void()> action) {
      QObject::connect(tools->addAction(Q(text)), &QAction::triggered, std::move(action));
    };
    add(u"首页", [this] { view_->ShowSheet(1); });
    add(u"上一页", [this] { view_->ShowSheet(view_->Current() - 1); });
    page_label_ = new QLabel(tools);
    tools->addWidget(page_label_);
    // No check for the last sheet is needed, as ShowSheet clamps.
    add(u"下一页", [this] { view_->ShowSheet(view_->Current() + 1); });
    add(u"末页", [this] { view_->ShowSheet(sheets_.SheetCount()); });
    tools->addSeparator();
    // Steps from the zoom in use, which may be a fitted one, and ends the fit.
    add(u"放大", [this] { view_->SetZoom(view_->Zoom() * kZoomStep); });
    add(u"缩小", [this] { view_->SetZoom(view_->Zoom() / kZoomStep); });
    add(u"整页", [this] { view_->SetFit(SheetView::Fit::kPage); });
    add(u"页宽", [this] { view_->SetFit(SheetView::Fit::kWidth); });
    tools->addSeparator();
    if (options_.print_button) add(u"打印", [this] { PrintWithDialog(); });
    add(u"导出PDF", [this] { ExportPdf(); });
    add(u"关闭", [this] { DestroyWindow(hwnd_); });
  }

  // Failures the user should read show in a box, announced like every modal loop.
  void Tell(const std::string& title, const std::string& text, bool failed = true) {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.window = hwnd_;
    loop.title = title;
    loop.text = text;
    // The loop's kind, title and text are filled in first, so whoever answers the announcement can
    // read the message; a reply other than kRun means no box appears.
    if (AnnounceModalLoop(loop).action != ModalReply::kRun) return;
    if (failed)
      QMessageBox::warning(this, QtTextOf(title), QtTextOf(text));
    else
      QMessageBox::information(this, QtTextOf(title), QtTextOf(text));
  }

  void PrintWithDialog() {
    std::string error;
    // Cancelling is not reported as a failure. It is known by its text alone, so this must match
    // PrintDocument's message exactly.
    if (!PrintDocument(Stream(), PrintOptions{options_.print_dialog, 1}, &error) && error != "打印已取消。")
      Tell("打印", error);
  }

  void ExportPdf() {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.window = hwnd_;
    loop.title = "导出PDF";
    if (AnnounceModalLoop(loop).action != ModalReply::kRun) return;
    const QString path = QFileDialog::getSaveFileName(this, Q(u"导出PDF"), QString(), Q(u"PDF 文件 (*.pdf)"));
    // The dialog was cancelled.
    if (path.isEmpty()) return;
    std::string error;
    // Qt gives the path as UTF-8, while SavePdf and the messages take GBK.
    const std::string gbk_path = FromOsPath(path.toStdString());
    if (!SavePdf(Stream(), gbk_path, &error)) {
      Tell("导出PDF", error);
      return;
    }
    // A long export ends quietly otherwise: say the file is there.
    Tell("导出PDF", "已保存：" + gbk_path, false);
  }

  HWND hwnd_;
  PageSourceMaker source_;
  PreviewOptions options_;
  std::shared_ptr<PageSource> shown_;
  HeldSheets sheets_;
  std::optional<Document> whole_;
  SheetView* view_ = nullptr;
  QToolBar* tools_ = nullptr;
  QLabel* page_label_ = nullptr;
};

// The view pointer turns null by itself when Qt deletes the widget. The child is the adopted
// view's own window, which PreviewProc resizes.
struct PreviewEntry {
  QPointer<PreviewView> view;
  HWND child = 0;
};

std::map<HWND, PreviewEntry>& Previews() {
  static std::map<HWND, PreviewEntry> previews;
  return previews;
}

// Null for a window that is no preview or is already closed, and when the view itself is gone; the
// public calls below turn that into 0, false or null.
PreviewView* ViewOf(HWND preview) {
  auto found = Previews().find(preview);
  if (found == Previews().end() || !IsWindow(preview)) return nullptr;
  return found->second.view.data();
}

LRESULT PreviewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) {
    // Looks up without inserting: a size message that comes before OpenPreview has stored the
    // child is passed over.
    auto found = Previews().find(hwnd);
    if (found != Previews().end() && found->second.child)
      MoveWindow(found->second.child, 0, 0, LoWord(static_cast<std::uint32_t>(lparam)),
                 HiWord(static_cast<std::uint32_t>(lparam)), TRUE);
  } else if (message == WM_DESTROY) {
    Previews().erase(hwnd);
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

PageSourceMaker WholeDocuments(DocumentSource source) {
  // An empty source stays an empty maker, which Refresh tests for. Wrapped in the lambda, it would
  // pass that test and throw when called.
  if (!source) return nullptr;
  return [source = std::move(source)] { return DocumentPages(source()); };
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

HWND OpenPreview(PageSourceMaker source, const std::string& title, const PreviewOptions& options) {
  EnsureApplication();
  RegisterPreviewClass();
  const std::string caption = title.empty() ? "打印预览" : "打印预览 - " + title;
  const HWND hwnd = CreateWindowExA(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, 40, 30, 960, 720, 0,
                                    0, 0, nullptr);
  if (!hwnd) return 0;
  if (win::WindowObject* window = win::FindRaw(hwnd); window && window->widget)
    window->widget->setObjectName(Q(u"打印预览"));
  // The constructor already runs the maker and lays out the first sheet, so the window appears
  // with its content.
  auto* view = new PreviewView(hwnd, std::move(source), options);
  PreviewEntry& open = Previews()[hwnd];
  open.view = view;
  open.child = win::AdoptWidget(view, hwnd, "TarvinPreviewView", 0);
  RECT client;
  GetClientRect(hwnd, &client);
  // The child was not there for the sizes sent during creation, so it gets its first size here;
  // later ones come through WM_SIZE.
  MoveWindow(open.child, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
  ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

HWND OpenPreview(DocumentSource source, const std::string& title, const PreviewOptions& options) {
  return OpenPreview(WholeDocuments(std::move(source)), title, options);
}

void RunPreviewModal(PageSourceMaker source, const std::string& title) {
  const HWND hwnd = OpenPreview(std::move(source), title);
  if (!hwnd) return;
  ModalLoop loop;
  loop.kind = ModalKind::kDialog;
  loop.window = hwnd;
  loop.title = "打印预览";
  loop.text = title;
  // The window is already open when the loop is announced, so it must be closed again if the loop
  // is not to run.
  if (AnnounceModalLoop(loop).action != ModalReply::kRun) {
    DestroyWindow(hwnd);
    return;
  }
  // Looked up only now, as the window may have been closed during the announcement. Waiting for a
  // widget already gone would never end.
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window || !window->widget) return;
  QEventLoop events;
  // Tied to the widget's end, not to a button, so the loop stops however the window is closed.
  QObject::connect(window->widget.data(), &QObject::destroyed, &events, &QEventLoop::quit);
  events.exec();
}

void RunPreviewModal(DocumentSource source, const std::string& title) {
  RunPreviewModal(WholeDocuments(std::move(source)), title);
}

std::vector<HWND> PreviewWindows() {
  std::vector<HWND> open;
  // A window whose view is gone is left out, just as ViewOf gives nothing for it.
  for (const auto& [hwnd, preview] : Previews())
    if (IsWindow(hwnd) && preview.view) open.push_back(hwnd);
  return open;
}

int PreviewSheetCount(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->SheetCount() : 0;
}

int PreviewCurrentSheet(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->View()->Current() : 0;
}

bool PreviewShowSheet(HWND preview, int sheet) {
  PreviewView* view = ViewOf(preview);
  // Sheets out of range are refused here, while the view's own ShowSheet would clamp them.
  if (!view || sheet < 1 || sheet > view->SheetCount()) return false;
  view->View()->ShowSheet(sheet);
  return true;
}

bool PreviewSetZoom(HWND preview, double factor) {
  PreviewView* view = ViewOf(preview);
  // Written as a negation so that NaN is refused too. Accepted factors are still clamped by
  // SetZoom: 100 becomes 20.
  if (!view || !(factor > 0)) return false;
  view->View()->SetZoom(factor);
  return true;
}

double PreviewZoom(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->View()->Zoom() : 0;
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
  return SavePdf(view->Stream(), gbk_path, error);
}

bool PreviewPrint(HWND preview, bool show_dialog, std::string* error) {
  PreviewView* view = ViewOf(preview);
  if (!view) return false;
  // The caller decides about the dialog; the print_dialog option applies to the toolbar button.
  return PrintDocument(view->Stream(), PrintOptions{show_dialog, 1}, error);
}

bool PreviewPress(HWND preview, const std::string& caption) {
  PreviewView* view = ViewOf(preview);
  return view && view->Press(QtTextOf(caption));
}

const Document* PreviewDocument(HWND preview) {
  PreviewView* view = ViewOf(preview);
  // The document belongs to the preview or its source, so the pointer is good until the next
  // refresh or until the window closes.
  return view ? &view->Whole() : nullptr;
}

std::vector<int> PreviewHeldPages(HWND preview) {
  PreviewView* view = ViewOf(preview);
  return view ? view->HeldPages() : std::vector<int>();
}

}  // namespace rt::print
