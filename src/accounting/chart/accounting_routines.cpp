/*
 * Turns a section's saved page-setup text into printer settings and page bands for a report, and
 * steps number boxes. Both report routines read the text through one helper, which falls back to
 * the caller's default, so margins and band heights come from the same source.
 */
#include "accounting/chart/accounting_routines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/step_number.h"
#include "dialogs/page_setup_text.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The section's stored text, or the default when none is stored, as its items.
std::vector<std::string> PageSetupItems(std::string_view settings_file, std::string_view section,
                                        std::string_view default_text, bool* from_file = nullptr) {
  const std::string stored = rt::ReadIniItem(settings_file, section, dialogs::kPageSetupKey, "");
  if (from_file != nullptr) *from_file = !stored.empty();
  // An empty stored text counts as none. The fixed item count lets the callers index items without
  // checking the size.
  return dialogs::FitItems(stored.empty() ? default_text : std::string_view(stored), kLedgerPageSetupItems);
}

}  // namespace

void ApplyPageSetup(rt::report::Report& report, std::string_view settings_file, std::string_view section,
                    std::string_view default_text) {
  bool from_file = false;
  const std::vector<std::string> items = PageSetupItems(settings_file, section, default_text, &from_file);
  // Takes the item number counted from 1, so number(9) reads items[8]; the paper name, item 8, is
  // read directly as items[7].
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
  // The stored index counts from 0 and the printer's from 1: portrait 0 becomes 1, landscape 1
  // becomes 2.
  printer.Orientation = static_cast<int>(number(7) + 1);
  if (items[7] == dialogs::kCustomPaper) {
    printer.Size = 256;
    printer.Width = number(9);
    printer.Height = number(10);
  } else {
    printer.PaperName = items[7];
  }
}

void ApplyPageHeaderAndFooter(rt::report::Report& report, std::string_view settings_file,
                              std::string_view section, std::string_view default_text) {
  const std::vector<std::string> items = PageSetupItems(settings_file, section, default_text);
  const auto height = [&items](std::size_t item) {
    // Out-of-range heights are pulled to the nearest bound: 12 gives 10 and -3 gives 0.
    return std::clamp(rt::TextToNumber(items[item - 1]), 0.0, kMostPageBandHeight);
  };
  report.InsertPageHeader().Height = height(5);
  rt::report::Band& footer = report.InsertPageFooter();
  footer.Height = height(6);
  // A footer that already has controls keeps them, so applying the setup again adds no second
  // page-number box.
  if (footer.Controls.empty()) {
    rt::report::Control& pages = footer.AddControl(rt::report::ControlKind::kMemoBox);
    pages.Width = 5;
    pages.Center = 3;  // both ways
    pages.TextAlign = rt::report::kMiddleCenter;
    pages.Font.Size = 10;
    pages.Text = "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页";
  }
  // Runs for an existing footer too: its first control follows the new height, which keeps the
  // page number centred in the band.
  footer.Controls.front().Height = footer.Height;
}

void StepNumberBox(rt::EditBox& box, int steps, int cap) {
  box.SetText(StepNumberText(box.Text(), steps, cap));
}

}  // namespace tarvin
