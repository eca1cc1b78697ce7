#include "accounting/chart/accounting_routines.h"

#include <string>
#include <vector>

#include "core/step_number.h"
#include "dialogs/page_setup_text.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

void ApplyPageSetup(rt::report::Report& report, std::string_view settings_file, std::string_view section,
                    std::string_view default_text) {
  const std::string stored = rt::ReadIniItem(settings_file, section, dialogs::kPageSetupKey, "");
  const bool from_file = !stored.empty();
  const std::vector<std::string> items =
      dialogs::FitItems(from_file ? std::string_view(stored) : default_text, kLedgerPageSetupItems);
  const auto number = [&items](std::size_t item) { return rt::TextToNumber(items[item - 1]); };
  rt::report::PrinterSetup& printer = report.Printer();
  printer.LeftMargin = number(1) / 10;
  printer.RightMargin = number(2) / 10;
  printer.TopMargin = number(3) / 10;
  printer.BottomMargin = number(4) / 10;
  if (!from_file) {
    printer.PaperName = items[7];
    printer.Width = number(9);
    printer.Height = number(10);
    return;
  }
  printer.Orientation = static_cast<int>(number(7) + 1);
  if (items[7] == dialogs::kCustomPaper) {
    printer.Size = 256;
    printer.Width = number(9);
    printer.Height = number(10);
  } else {
    printer.PaperName = items[7];
  }
}

void StepNumberBox(rt::EditBox& box, int steps, int cap) {
  box.SetText(StepNumberText(box.Text(), steps, cap));
}

}  // namespace tarvin
