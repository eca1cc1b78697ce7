#pragma once
// How every sub-application hands a stored report template to a report object: through the file
// grf\bb.grf of the program folder, which holds a small fixed picture between loads (a template
// never stays on disk where the user could take or change it).
#include <string>
#include <string_view>

#include "runtime/report/report.h"

namespace tarvin {

// Writes the template text over <program folder>\grf\bb.grf (making the folder when missing),
// retrying up to three more times a second apart (rt::SleepMilliseconds) when the write fails,
// loads the file into the report and writes the fixed picture over it. False, the report as it
// was, when the file could not be written or the template did not load.
bool LoadReportTemplate(std::string_view program_folder, rt::report::Report& report,
                        std::string_view template_text);

// The picture bb.grf holds between loads: a 20 × 20 GIF made here.
const std::string& FixedReportPicture();

}  // namespace tarvin
