#pragma once
// What the documents module prints with: the document window's report object (DocumentReport)
// and the printer objects 打印机1 of the document window and of checkout, for the receipts. The
// module owns one and installs the print hooks on it; tests reach the printers to print to a
// file.
#include "documents/printing/document_report.h"
#include "documents/printing/receipt.h"
#include "runtime/print/printer.h"

namespace tarvin {

class DocumentPrinting {
 public:
  explicit DocumentPrinting(DocumentsModule& module) : module_(module), report_(module) {}

  // Sets the module's hooks: the print-layout keys (load step 22), the report (load step 26), the
  // report's preview, and the two receipt variants.
  void InstallHooks();

  // PrintReceipt of the document window and of checkout; false when nothing printed, after a box
  // with the printer's reason (no printer installed, a refused job).
  bool PrintDocumentReceipt(DocumentWindow& window);
  bool PrintCheckoutReceipt(DocumentWindow& window, const ReceiptAmounts& amounts);

  DocumentReport& Report() { return report_; }
  rt::print::Printer& WindowPrinter() { return window_printer_; }
  rt::print::Printer& CheckoutPrinter() { return checkout_printer_; }

 private:
  bool Told(DocumentWindow& window, const rt::print::Printer& printer, bool printed);

  DocumentsModule& module_;
  DocumentReport report_;
  rt::print::Printer window_printer_;    // the document window's 打印机1
  rt::print::Printer checkout_printer_;  // checkout's 打印机1
};

}  // namespace tarvin
