// The printer object's paper names, from the default printer of the print service.
#include "runtime/controls/printer.h"

#include <QPageSize>
#include <QPrinterInfo>

#include "runtime/app/app.h"
#include "runtime/controls/control_core.h"

namespace rt {

std::vector<std::string> PrinterPaperNames() {
  EnsureApplication();
  std::vector<std::string> names;
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) return names;
  for (const QPageSize& size : printer.supportedPageSizes()) names.push_back(controls::FromQt(size.name()));
  return names;
}

std::string DefaultPrinterName() {
  EnsureApplication();
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  return printer.isNull() ? std::string() : controls::FromQt(printer.printerName());
}

}  // namespace rt
