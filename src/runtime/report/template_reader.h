#pragma once
// Reads the report template format (.grf, UTF-8 text, see docs/REPORT_TEMPLATES.md) into a report
// definition.
#include <string>
#include <string_view>

#include "runtime/report/report_model.h"

namespace rt::report {

// The definition the text describes; false with "第n行：reason" in *error, leaving *definition
// in an unspecified state (callers read into a fresh one).
bool ReadTemplate(std::string_view utf8, ReportDefinition* definition, std::string* error);

// The format's name on the first line and the version this reader knows.
inline constexpr const char* kTemplateMagic = "tarvin-report";
inline constexpr int kTemplateVersion = 1;

}  // namespace rt::report
