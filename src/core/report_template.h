#pragma once
// How every sub-application hands a stored report template to a report object: through the file
// grf\bb.grf of the program folder, which holds a small fixed picture between loads (a template
// never stays on disk where the user could take or change it).
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "runtime/report/report.h"

namespace tarvin {

// What a template load came to: loaded, or the reason it did not (the file and the cause), for
// the caller's window to say; a load that fails silently prints nothing and tells nobody why.
using TemplateLoad = ReadResult;

// Writes the template text over <program folder>\grf\bb.grf (making the folder when missing),
// retrying up to three more times a second apart (rt::SleepMilliseconds) when the write fails,
// loads the file into the report and writes the fixed picture over it. Failed, the report as it
// was, when the file could not be written (the file and why) or the template did not load (the
// line and why).
TemplateLoad LoadReportTemplate(std::string_view program_folder, rt::report::Report& report,
                                std::string_view template_text);

// The picture bb.grf holds between loads: a 20 × 20 GIF made here.
const std::string& FixedReportPicture();

}  // namespace tarvin
