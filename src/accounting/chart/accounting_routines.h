#pragma once
// Routines the accounting windows share around their reports and period boxes: the ledger page
// setup applied to a report, and the wheel over a period or number box. Templates load through
// LoadReportTemplate (core/report_template.h), and the maximise button is
// dialogs::ToggleMaximizeInWorkArea.
#include <string_view>

#include "runtime/controls/edit_box.h"
#include "runtime/report/report.h"

namespace tarvin {

// LedgerPageSetupText: key 边距文本 of a section of the unit's zovo.ini, 14 items joined by ","
// (the ledgers' print settings write the first ten): margins in mm (left, right, top, bottom),
// header and footer distance, orientation index (0 portrait, 1 landscape), paper name or
// "自定义", paper width and height in cm, and four items other settings may carry. Never the
// ten-item text shared table printing keeps under the same key.
inline constexpr std::size_t kLedgerPageSetupItems = 14;

// Applies the stored text of the section, or `default_text` when none is stored, to the report's
// printer setup: margins from items 1 to 4 (mm ÷ 10). A stored text also sets the orientation to
// item 7 + 1 and either the custom size 256 with width and height from items 9 and 10 ("自定义")
// or the paper name of item 8 alone. The default text sets the paper name, width and height, and
// leaves the orientation. Missing or non-numeric items read as 0 or empty; nothing fails.
void ApplyPageSetup(rt::report::Report& report, std::string_view settings_file, std::string_view section,
                    std::string_view default_text);

// Items 5 and 6 of the same text (or the default), in cm, from 0 to kMostPageBandHeight: 页眉, the
// room kept above the report's headings on every page, and 页脚, the foot of every page, which
// shows the page number ("第n页/共m页"). A report printed again takes the heights saved since.
inline constexpr double kMostPageBandHeight = 10;
void ApplyPageHeaderAndFooter(rt::report::Report& report, std::string_view settings_file,
                              std::string_view section, std::string_view default_text);

// One wheel notch (the wheel event's step of 1 for 120 units) steps the box's number by 1, as
// StepNumberText does with `cap` (0: none).
void StepNumberBox(rt::EditBox& box, int steps, int cap);

}  // namespace tarvin
