#pragma once
// Where a document goes: a PDF file, PNG images, or a printer through the system's print service.
// Each returns false with a Chinese reason in *error (when given) and never throws.
#include <string>
#include <vector>

#include "runtime/print/page_model.h"

namespace rt::print {

// One PDF page per sheet, the sheet's size and orientation, fonts embedded.
bool SavePdf(const Document& document, const std::string& gbk_path, std::string* error = nullptr);

// One PNG per sheet at `dots_per_inch`: "out.png" becomes "out-1.png", "out-2.png" … (a name
// without ".png" gets it appended). The names written go to *written.
bool SavePngs(const Document& document, const std::string& gbk_path, double dots_per_inch = 96,
              std::vector<std::string>* written = nullptr, std::string* error = nullptr);

struct PrintOptions {
  bool show_dialog = false;  // the print dialog, a modal loop announced to the window layer
  int copies = 1;
};

// Prints on the default printer (or the one the dialog chose). Fails with a clear text when no
// printer is installed, when the dialog is cancelled or when the printer refuses the job.
bool PrintDocument(const Document& document, const PrintOptions& options, std::string* error = nullptr);

// Whether any printer is installed.
bool HasPrinter();

}  // namespace rt::print
