#pragma once
// The printer object's part the system reads: the paper names of the default printer.
#include <string>
#include <vector>

namespace rt {

// The default printer's paper names (GBK), in the printer's order; empty when there is no
// printer (callers keep their built-in lists then).
std::vector<std::string> PrinterPaperNames();
// The default printer's name, empty when there is none.
std::string DefaultPrinterName();

}  // namespace rt
