#include "documents/printing/document_printing.h"

#include "documents/documents_entry.h"
#include "documents/window/document_window.h"

namespace tarvin {

void DocumentPrinting::InstallHooks() {
  DocumentHooks& hooks = module_.Hooks();
  hooks.print_layout = [this](DocumentWindow&) { InitDocumentPrintLayout(module_); };
  hooks.load_report = [this](DocumentWindow&) { report_.Load(); };
  hooks.print_document = [this](DocumentWindow&) { report_.ShowPreview(); };
  hooks.print_receipt = [this](DocumentWindow& window) { PrintDocumentReceipt(window); };
  hooks.print_checkout_receipt = [this](DocumentWindow& window, const ReceiptAmounts& amounts) {
    PrintCheckoutReceipt(window, amounts);
  };
}

bool DocumentPrinting::PrintDocumentReceipt(DocumentWindow& window) {
  return PrintReceipt(window_printer_, ReadReceiptSettings(module_.ModeSettingsPath()),
                      DocumentReceiptContent(window), kDocumentReceipt);
}

bool DocumentPrinting::PrintCheckoutReceipt(DocumentWindow& window, const ReceiptAmounts& amounts) {
  return PrintReceipt(checkout_printer_, ReadReceiptSettings(module_.ModeSettingsPath()),
                      CheckoutReceiptContent(window, amounts), kCheckoutReceipt);
}

}  // namespace tarvin
