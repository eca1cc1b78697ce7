#include "runtime/print/output.h"

#include <malloc.h>
#include <sys/prctl.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/print/painting.h"
#include "runtime/text/gbk.h"
#include "runtime/win/modal_loop.h"

namespace rt::print {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

QString PathOf(const std::string& gbk_path) { return QString::fromStdString(ToOsPath(gbk_path)); }

// Draws sheet n of a document; a walk calls it once per sheet, in order.
using SheetDrawer = std::function<void(const Document&, int)>;
using SheetWalk = std::function<void(const SheetDrawer&)>;

SheetWalk SheetsOf(const Document& document) {
  return [&document](const SheetDrawer& draw) {
    const int sheets = std::max(1, document.SheetCount());
    for (int sheet = 0; sheet < sheets; ++sheet) draw(document, sheet);
  };
}

// The stream's pages gathered a sheet at a time: only one sheet's pages are held.
SheetWalk SheetsOf(const PageStream& stream) {
  return [&stream](const SheetDrawer& draw) {
    Document sheet{stream.title, stream.setup, {}};
    const std::size_t per_sheet = static_cast<std::size_t>(std::max(1, stream.setup.pages_per_sheet));
    bool drawn = false;
    if (stream.pages) {
      stream.pages([&](Page&& page) {
        sheet.pages.push_back(std::move(page));
        if (sheet.pages.size() < per_sheet) return;
        draw(sheet, 0);
        sheet.pages.clear();
        drawn = true;
      });
    }
    if (!sheet.pages.empty() || !drawn) draw(sheet, 0);
  };
}

// Qt's PDF engine compresses every page through two buffers of 10 MB. The C library mapped them
// afresh or took them from the heap's top and trimmed the top again after the page, so every page
// paid for new zeroed pages (with huge pages, megabytes of them). While a PDF is written
// the buffers come from the heap and its top is kept, what the pages left free handed back every
// few dozen pages so the kept memory stays small. Afterwards the thresholds are where the
// library's own adjustment left them after such a buffer. The pages' short-lived memory is not
// put in huge pages (the program may be started with its heap in them): rounded up to 2 MB it cost
// a fifth more time and 10 MB more at the peak.
class PdfHeap {
 public:
  PdfHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    huge_pages_were_off_ = prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1;
    if (!huge_pages_were_off_) prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  }
  ~PdfHeap() {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    malloc_trim(0);
    if (!huge_pages_were_off_) prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
  }
  PdfHeap(const PdfHeap&) = delete;
  PdfHeap& operator=(const PdfHeap&) = delete;
  void SheetWritten() {
    if (++sheets_ % 32 == 0) malloc_trim(0);
  }

 private:
  int sheets_ = 0;
  bool huge_pages_were_off_ = false;
};

bool WritePdf(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
              const std::string& gbk_path, std::string* error) {
  EnsureApplication();
  PdfHeap heap;
  QPdfWriter writer(PathOf(gbk_path));
  writer.setResolution(1200);
  writer.setTitle(QtTextOf(title));
  writer.setCreator(QStringLiteral("Tarvin"));
  writer.setPageLayout(SheetLayout(setup));
  QPainter painter;
  if (!painter.begin(&writer)) {
    SetError(error, "无法写入文件：" + gbk_path);
    return false;
  }
  bool first = true;
  sheets([&](const Document& document, int sheet) {
    if (!first) writer.newPage();
    first = false;
    painter.save();
    ScaleToDevice(painter, writer.resolution());
    DrawSheet(painter, document, sheet);
    painter.restore();
    heap.SheetWritten();
  });
  if (!painter.end()) {
    SetError(error, "无法写入文件：" + gbk_path);
    return false;
  }
  return true;
}

bool PrintSheets(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
                 const PrintOptions& options, std::string* error);

}  // namespace

int Document::SheetCount() const {
  const int per_sheet = std::max(1, setup.pages_per_sheet);
  return static_cast<int>((pages.size() + per_sheet - 1) / per_sheet);
}

bool SavePdf(const Document& document, const std::string& gbk_path, std::string* error) {
  return WritePdf(document.title, document.setup, SheetsOf(document), gbk_path, error);
}

bool SavePdf(const PageStream& stream, const std::string& gbk_path, std::string* error) {
  return WritePdf(stream.title, stream.setup, SheetsOf(stream), gbk_path, error);
}

namespace {

// A sheet of `setup` at `dots_per_inch` as an image the size of the paper.
QImage SheetImage(const PageSetup& setup, double dots_per_inch) {
  const double px_per_unit = dots_per_inch / (25.4 * kUnitsPerMm);
  const int width = std::max(1, static_cast<int>(std::lround(setup.paper_width * px_per_unit)));
  const int height = std::max(1, static_cast<int>(std::lround(setup.paper_height * px_per_unit)));
  return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

// Sheet n of the document on white, smoothed as a screen shows it.
void DrawSheetOnto(QImage& image, const Document& document, int sheet, double dots_per_inch) {
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  ScaleToDevice(painter, dots_per_inch);
  DrawSheet(painter, document, sheet);
}

}  // namespace

bool SavePngs(const Document& document, const std::string& gbk_path, double dots_per_inch,
              std::vector<std::string>* written, std::string* error) {
  EnsureApplication();
  std::string stem = gbk_path;
  if (stem.size() >= 4 &&
      (stem.compare(stem.size() - 4, 4, ".png") == 0 || stem.compare(stem.size() - 4, 4, ".PNG") == 0))
    stem.resize(stem.size() - 4);
  QImage image = SheetImage(document.setup, dots_per_inch);
  const int sheets = std::max(1, document.SheetCount());
  for (int sheet = 0; sheet < sheets; ++sheet) {
    DrawSheetOnto(image, document, sheet, dots_per_inch);
    const std::string name = stem + "-" + std::to_string(sheet + 1) + ".png";
    if (!image.save(PathOf(name), "PNG")) {
      SetError(error, "无法写入文件：" + name);
      return false;
    }
    if (written) written->push_back(name);
  }
  return true;
}

int DrawSheets(const PageStream& stream, double dots_per_inch) {
  EnsureApplication();
  QImage image = SheetImage(stream.setup, dots_per_inch);
  int sheets = 0;
  SheetsOf(stream)([&](const Document& document, int sheet) {
    DrawSheetOnto(image, document, sheet, dots_per_inch);
    ++sheets;
  });
  return sheets;
}

bool HasPrinter() {
  EnsureApplication();
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintDocument(const Document& document, const PrintOptions& options, std::string* error) {
  return PrintSheets(document.title, document.setup, SheetsOf(document), options, error);
}

bool PrintDocument(const PageStream& stream, const PrintOptions& options, std::string* error) {
  return PrintSheets(stream.title, stream.setup, SheetsOf(stream), options, error);
}

namespace {

bool PrintSheets(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
                 const PrintOptions& options, std::string* error) {
  if (!HasPrinter()) {
    SetError(error, "没有安装打印机，无法打印。");
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QtTextOf(title));
  printer.setFullPage(true);
  printer.setPageLayout(SheetLayout(setup));
  printer.setCopyCount(std::max(1, options.copies));
  if (options.show_dialog) {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.title = "打印";
    loop.text = title;
    const ModalReply reply = AnnounceModalLoop(loop);
    bool accepted = false;
    if (reply.action == ModalReply::kAnswer) {
      accepted = reply.answer == 1;
    } else if (reply.action == ModalReply::kRun) {
      QPrintDialog dialog(&printer);
      accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) {
      SetError(error, "打印已取消。");
      return false;
    }
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    SetError(error, "打印机拒绝了打印任务。");
    return false;
  }
  // Pages are laid out at their real size; only a printer paper smaller than the sheet scales
  // them down, and never a layout printed as designed.
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const double dpi = printer.resolution();
  const double sheet_w = setup.paper_width / (25.4 * kUnitsPerMm) * dpi;
  const double sheet_h = setup.paper_height / (25.4 * kUnitsPerMm) * dpi;
  double fit = 1;
  if (!setup.as_designed && sheet_w > 0 && sheet_h > 0)
    fit = std::min({1.0, paper.width() / sheet_w, paper.height() / sheet_h});
  bool first = true;
  sheets([&](const Document& document, int sheet) {
    if (!first) printer.newPage();
    first = false;
    painter.save();
    painter.scale(fit, fit);
    ScaleToDevice(painter, dpi);
    DrawSheet(painter, document, sheet);
    painter.restore();
  });
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    SetError(error, "打印机拒绝了打印任务。");
    return false;
  }
  return true;
}

}  // namespace

}  // namespace rt::print
