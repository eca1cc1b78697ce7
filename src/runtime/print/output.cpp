/*
 * Sends a document's sheets to a PDF file, a set of PNG images or a printer. SheetsOf turns a
 * whole Document or a PageStream into the same kind of walk, so WritePdf and PrintSheets each hold
 * one drawing routine that serves both. The walk is in control: it passes on the sheet total when
 * it has one, then calls back for each sheet, and the callback starts a page, scales the painter
 * to the device, runs DrawSheet and counts progress. Failures come back as false, with the text
 * put through SetError.
 */
#include "runtime/print/output.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <vector>

#include "runtime/app/app.h"
#include "runtime/controls/work_progress.h"
#include "runtime/files/file_set.h"
#include "runtime/files/files.h"
#include "runtime/print/buffer_room.h"
#include "runtime/print/painting.h"
#include "runtime/text/gbk.h"
#include "runtime/win/modal_loop.h"

namespace rt::print {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Draws sheet n of a document; a walk calls it once per sheet, in order, after telling how many
// sheets there are when it knows.
using SheetDrawer = std::function<void(const Document&, int)>;
using SheetTotal = std::function<void(int)>;
using SheetWalk = std::function<void(const SheetDrawer&, const SheetTotal&)>;

// The walk keeps only a reference, so the document must outlive it. An empty document still yields
// one sheet, which DrawSheet leaves without page content.
SheetWalk SheetsOf(const Document& document) {
  return [&document](const SheetDrawer& draw, const SheetTotal& total) {
    const int sheets = std::max(1, document.SheetCount());
    total(sheets);
    for (int sheet = 0; sheet < sheets; ++sheet) draw(document, sheet);
  };
}

// The stream's pages gathered a sheet at a time: only one sheet's pages are held.
SheetWalk SheetsOf(const PageStream& stream) {
  // `sheet` is a small document refilled for each sheet, so it is drawn as sheet 0 every time.
  // With 7 pages at 3 per sheet, pages 3 and 6 each trigger a draw, the seventh waits for the end
  // of the walk, and the announced total is (7 + 2) / 3 = 3.
  return [&stream](const SheetDrawer& draw, const SheetTotal& total) {
    Document sheet{stream.title, stream.setup, {}};
    const int per_sheet = std::max(1, stream.setup.pages_per_sheet);
    bool drawn = false;
    if (stream.pages) {
      stream.pages(PageSink(
          [&](Page&& page) {
            sheet.pages.push_back(std::move(page));
            if (sheet.pages.size() < static_cast<std::size_t>(per_sheet)) return;
            draw(sheet, 0);
            sheet.pages.clear();
            drawn = true;
          },
          [&](int pages) { total(std::max(1, (pages + per_sheet - 1) / per_sheet)); }));
    }
    // Draws a last sheet that is only partly filled, or the one blank sheet of a stream without
    // pages. `drawn` keeps a page count that divides evenly from gaining a blank sheet at the end.
    if (!sheet.pages.empty() || !drawn) draw(sheet, 0);
  };
}

// Long output keeps the program responsive and tells the sheets done of the total.
class SheetProgress {
 public:
  SheetProgress(std::string_view title, std::string verb) : work_(title), verb_(std::move(verb)) {}
  void Total(int sheets) { total_ = sheets; }
  void SheetDone() {
    ++done_;
    work_.Step([this] {
      std::string text = verb_ + "第 " + std::to_string(done_) + " 页";
      // The total stays 0 when a stream never announces its count; the text then gives only the
      // sheet number.
      if (total_ > 0) text += "，共 " + std::to_string(total_) + " 页";
      return text;
    });
  }

 private:
  WorkProgress work_;
  std::string verb_;
  int done_ = 0;
  int total_ = 0;
};

// What Qt's PDF engine writes, handed on to a file that replaces its target only when whole.
class WholeFileDevice : public QIODevice {
 public:
  explicit WholeFileDevice(rt::WholeFileWriter& file) : file_(file) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Reports -1 on a failed write, which is how QIODevice passes an error to its user; the file
  // keeps its own failed state for Good().
  qint64 writeData(const char* data, qint64 size) override {
    return file_.Write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
  }

 private:
  rt::WholeFileWriter& file_;
};

// The locals are declared in dependency order: painter, writer, device and file are destroyed in
// that sequence, each before what it writes to. Returning early leaves the file uncommitted.
bool WritePdf(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
              const std::string& gbk_path, std::string* error) {
  EnsureApplication();
  WholeFileWriter file(gbk_path);
  if (!file.Good()) {
    SetError(error, FileLastError());
    return false;
  }
  BufferRoom room;
  WholeFileDevice device(file);
  QPdfWriter writer(&device);
  writer.setResolution(1200);
  writer.setTitle(QtTextOf(title));
  writer.setCreator(QStringLiteral("Tarvin"));
  writer.setPageLayout(SheetLayout(setup));
  QPainter painter;
  // Beginning the painter already opens the first page, so newPage is called only from the second
  // sheet on.
  if (!painter.begin(&writer)) {
    SetError(error, "无法写入文件：" + gbk_path);
    return false;
  }
  SheetProgress progress("导出PDF", "正在写入");
  bool first = true;
  sheets(
      [&](const Document& document, int sheet) {
        // Once the file has failed, the rest of the pages would be thrown away.
        if (!file.Good()) return;
        room.MakeOnce();
        if (!first) writer.newPage();
        first = false;
        // Scaling multiplies into the current transform, so without save and restore each sheet
        // would be drawn at a different size from the last.
        painter.save();
        ScaleToDevice(painter, writer.resolution());
        DrawSheet(painter, document, sheet);
        painter.restore();
        progress.SheetDone();
      },
      [&](int total) { progress.Total(total); });
  // Ending the painter makes Qt write the rest of the PDF, so it has to come before Commit. If it
  // fails, Commit is not tried at all.
  const bool ended = painter.end();
  if (!ended || !file.Commit()) {
    SetError(error, ended ? FileLastError() : "无法写入文件：" + gbk_path);
    return false;
  }
  return true;
}

// Declared ahead because PrintDocument calls it before its definition further down.
bool PrintSheets(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
                 const PrintOptions& options, std::string* error);

}  // namespace

int Document::SheetCount() const {
  // Rounds up: 7 pages at 3 per sheet make 3 sheets. No pages give 0, which the callers here raise
  // to 1.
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
  // At 96 dots per inch a unit is 96 / 254 = 0.378 pixels, so a 2100 by 2970 sheet becomes 794 by
  // 1123 pixels.
  const double px_per_unit = dots_per_inch / (25.4 * kUnitsPerMm);
  const int width = std::max(1, static_cast<int>(std::lround(setup.paper_width * px_per_unit)));
  const int height = std::max(1, static_cast<int>(std::lround(setup.paper_height * px_per_unit)));
  return QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

// Sheet n of the document on white, smoothed as a screen shows it.
void DrawSheetOnto(QImage& image, const Document& document, int sheet, double dots_per_inch) {
  // The same image serves sheet after sheet, so the fill also wipes the previous one.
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
  // The length test keeps the subtraction from wrapping on short names. Only all-lower or
  // all-upper endings are cut off.
  if (stem.size() >= 4 &&
      (stem.compare(stem.size() - 4, 4, ".png") == 0 || stem.compare(stem.size() - 4, 4, ".PNG") == 0))
    stem.resize(stem.size() - 4);
  const auto page_name = [&stem](int sheet) { return stem + "-" + std::to_string(sheet + 1) + ".png"; };
  QImage image = SheetImage(document.setup, dots_per_inch);
  const int sheets = std::max(1, document.SheetCount());
  // The pages replace an earlier export's together, so no page of it stays beside new ones.
  WholeFileSet pages;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    DrawSheetOnto(image, document, sheet, dots_per_inch);
    QByteArray png;
    // Each page is encoded in memory first, so an encoding failure returns before the set is
    // committed.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
      SetError(error, "无法写入文件：" + page_name(sheet));
      return false;
    }
    if (!pages.Add(page_name(sheet),
                   std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
      SetError(error, FileLastError());
      return false;
    }
  }
  // Starts at the first number past the new pages and stops at the first gap. If 3 sheets replace
  // an export of 5, "-4" and "-5" are retired and the search ends at the absent "-6".
  for (int sheet = sheets; FileExists(page_name(sheet)); ++sheet) pages.Retire(page_name(sheet));
  if (!pages.Commit()) {
    SetError(error, FileLastError());
    return false;
  }
  // Names are appended only after the commit, so a failed export adds none.
  if (written)
    for (int sheet = 0; sheet < sheets; ++sheet) written->push_back(page_name(sheet));
  return true;
}

int DrawSheets(const PageStream& stream, double dots_per_inch) {
  EnsureApplication();
  QImage image = SheetImage(stream.setup, dots_per_inch);
  int sheets = 0;
  SheetsOf(stream)(
      [&](const Document& document, int sheet) {
        DrawSheetOnto(image, document, sheet, dots_per_inch);
        ++sheets;
      },
      [](int) {});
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

// The printer is set up before the dialog, which then opens with these settings and may change
// them. Paper size and resolution are therefore read only after it closes.
bool PrintSheets(const std::string& title, const PageSetup& setup, const SheetWalk& sheets,
                 const PrintOptions& options, std::string* error) {
  if (!HasPrinter()) {
    SetError(error, "没有安装打印机，无法打印。");
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QtTextOf(title));
  // Puts the origin at the paper's corner instead of the printable area's, matching page
  // coordinates measured from the sheet's corner.
  printer.setFullPage(true);
  printer.setPageLayout(SheetLayout(setup));
  printer.setCopyCount(std::max(1, options.copies));
  if (options.show_dialog) {
    ModalLoop loop;
    loop.kind = ModalKind::kDialog;
    loop.title = "打印";
    loop.text = title;
    // The reply decides whether a dialog appears: kAnswer settles it without one, 1 meaning
    // accepted, and kRun shows the real dialog. Any other action counts as cancelled.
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
  // The smaller ratio is used for both directions, so proportions hold, and the 1.0 prevents
  // enlarging. At 600 dpi a 2100-unit width needs 4961 dots; a paper 4724 dots wide gives about
  // 0.952 if the height fits better.
  double fit = 1;
  if (!setup.as_designed && sheet_w > 0 && sheet_h > 0)
    fit = std::min({1.0, paper.width() / sheet_w, paper.height() / sheet_h});
  SheetProgress progress("打印", "正在打印");
  BufferRoom room;
  bool first = true;
  sheets(
      [&](const Document& document, int sheet) {
        room.MakeOnce();
        if (!first) printer.newPage();
        first = false;
        painter.save();
        painter.scale(fit, fit);
        ScaleToDevice(painter, dpi);
        DrawSheet(painter, document, sheet);
        painter.restore();
        progress.SheetDone();
      },
      [&](int total) { progress.Total(total); });
  // Errors may show only once the job is closed, so the printer's state is checked after end().
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    SetError(error, "打印机拒绝了打印任务。");
    return false;
  }
  return true;
}

}  // namespace

}  // namespace rt::print
