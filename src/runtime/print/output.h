#pragma once
// Where a document goes: a PDF file, PNG images, or a printer through the system's print service.
// Each returns false with a Chinese reason in *error (when given) and never throws.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/print/page_model.h"

namespace rt::print {

// Where a stream's pages go, one at a time and in order. A stream that knows how many pages
// follow (a layout's first pass counts them) says so before the first, so the work can tell how
// far it is; a stream that only hands pages over takes it as a plain function of the page.
class PageSink {
 public:
  explicit PageSink(std::function<void(Page&&)> put, std::function<void(int)> total = {})
      : put_(std::move(put)), total_(std::move(total)) {}
  void operator()(Page&& page) const { put_(std::move(page)); }
  void Total(int pages) const {
    if (total_) total_(pages);
  }

 private:
  std::function<void(Page&&)> put_;
  std::function<void(int)> total_;
};

// A document whose logical pages are handed over one at a time, in order, to the sink `pages`
// calls: each sheet is drawn as soon as its pages are in and then dropped, so a report of
// thousands of pages is never held whole. No pages at all still make one empty sheet.
struct PageStream {
  std::string title;  // GBK
  PageSetup setup;
  std::function<void(const PageSink&)> pages;
};

// One PDF page per sheet, the sheet's size and orientation, fonts embedded. The file is written
// whole or not at all: on any failure an earlier file of that name is as it was. While it is
// written the busy cursor shows, with the sheets written of the total (see WorkProgress).
bool SavePdf(const Document& document, const std::string& gbk_path, std::string* error = nullptr);
bool SavePdf(const PageStream& stream, const std::string& gbk_path, std::string* error = nullptr);

// One PNG per sheet at `dots_per_inch`: "out.png" becomes "out-1.png", "out-2.png" … (a name
// without ".png" gets it appended). The names written go to *written. The pages replace an
// earlier export of that name as one set (its pages beyond the new last one go with it), or, on
// any failure, leave it as it was.
bool SavePngs(const Document& document, const std::string& gbk_path, double dots_per_inch = 96,
              std::vector<std::string>* written = nullptr, std::string* error = nullptr);

// Draws each sheet of the stream onto one image of the sheet at `dots_per_inch`, as a screen shows
// pages, and writes nothing: what showing the pages costs, measured beside the PDF. Returns the
// sheets drawn.
int DrawSheets(const PageStream& stream, double dots_per_inch = 96);

struct PrintOptions {
  bool show_dialog = false;  // the print dialog, a modal loop announced to the window layer
  int copies = 1;
};

// Prints on the default printer (or the one the dialog chose), showing how far it is as SavePdf
// does. Fails with a clear text when no printer is installed, when the dialog is cancelled or when
// the printer refuses the job.
bool PrintDocument(const Document& document, const PrintOptions& options, std::string* error = nullptr);
bool PrintDocument(const PageStream& stream, const PrintOptions& options, std::string* error = nullptr);

// Whether any printer is installed.
bool HasPrinter();

}  // namespace rt::print
