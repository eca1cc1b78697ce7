/*
 * Connects the module's print hooks to the report preview and the two receipt printers. Each
 * receipt call reads its settings afresh, builds its content from the window and passes the
 * outcome through Told, which turns a failure into a message and a false result.
 */
#include "documents/printing/document_printing.h"

#include "dialogs/window_routines.h"
#include "documents/documents_entry.h"
#include "documents/window/document_window.h"

namespace tarvin {

void DocumentPrinting::InstallHooks() {
  // The hooks capture this object, so it must outlive any call made through them. load_report has
  // to run before print_document, because Load connects the events that fill the preview.
  DocumentHooks& hooks = module_.Hooks();
  hooks.print_layout = [this](DocumentWindow&) { InitDocumentPrintLayout(module_); };
  hooks.load_report = [this](DocumentWindow&) { report_.Load(); };
  hooks.print_document = [this](DocumentWindow&, const std::string& hint) { report_.ShowPreview(hint); };
  hooks.print_receipt = [this](DocumentWindow& window) { PrintDocumentReceipt(window); };
  hooks.print_checkout_receipt = [this](DocumentWindow& window, const ReceiptAmounts& amounts) {
    PrintCheckoutReceipt(window, amounts);
  };
}

bool DocumentPrinting::PrintDocumentReceipt(DocumentWindow& window) {
  return Told(window, window_printer_,
              PrintReceipt(window_printer_, ReadReceiptSettings(module_.ModeSettingsPath()),
                           DocumentReceiptContent(window), kDocumentReceipt));
}

bool DocumentPrinting::PrintCheckoutReceipt(DocumentWindow& window, const ReceiptAmounts& amounts) {
  return Told(window, checkout_printer_,
              PrintReceipt(checkout_printer_, ReadReceiptSettings(module_.ModeSettingsPath()),
                           CheckoutReceiptContent(window, amounts), kCheckoutReceipt));
}

bool DocumentPrinting::Told(DocumentWindow& window, const rt::print::Printer& printer, bool printed) {
  // A receipt that did not print says why ("没有安装打印机，无法打印。"); the sale goes on.
  return dialogs::SayIfUnprinted(printed, printer.LastError(), window.Handle());
}

}  // namespace tarvin
