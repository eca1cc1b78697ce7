#pragma once
// Names and files of the statement templates. A template's 名称 is the name of its grid file
// <program folder>\grf\<名称>.egd, shared by every unit that lists the name.
#include <string>
#include <string_view>

#include "core/sub_application_module.h"

namespace tarvin {

// The width of 名称 in bbzt.edb, in GBK bytes.
inline constexpr int kReportTemplateNameBytes = 30;

// True when `name` cannot be a template's file name: empty, over 30 bytes, a path or wildcard
// character (\ / : * ? " < > |, matched at character boundaries, so a GBK trail byte is no
// match), a control character, or "..".
bool ReportTemplateNameFault(std::string_view name);

// <program folder>\grf\<name>.egd; empty for a name that fails the check.
std::string ReportTemplatePath(const SubApplicationModule& module, std::string_view name);

}  // namespace tarvin
