/*
 * Checks template names and builds the grid file path from a name that passes, giving an empty
 * path otherwise.
 */
#include "accounting/reports/report_templates.h"

#include "runtime/files/files.h"
#include "runtime/text/text.h"

namespace tarvin {

bool ReportTemplateNameFault(std::string_view name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(kReportTemplateNameBytes)) return true;
  // Read as unsigned, since a GBK byte of 0x80 or more would be negative as a signed char and
  // count as a control character.
  for (const unsigned char byte : name) {
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  for (const std::string_view bad : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|", ".."}) {
    if (rt::FindText(name, bad) != 0) return true;
  }
  return false;
}

std::string ReportTemplatePath(const SubApplicationModule& module, std::string_view name) {
  if (ReportTemplateNameFault(name)) return {};
  return rt::JoinPath(module.ProgramArea("grf"), std::string(name) + ".egd");
}

}  // namespace tarvin
