#pragma once
// Run-time internal: reading the settings shared by boxes, columns and bands of a template.
#include "runtime/report/report_model.h"
#include "runtime/report/template_lines.h"

namespace rt::report {

// The largest length, position or size a template may give, in centimetres.
constexpr double kMaxTemplateLength = 1000;

// font="…" font-size=… bold italic underline strikeout (each also as name=yes/no).
void ReadFont(TemplateLine& line, ReportFont& font, const char* prefix = "");
// align=top-left … bottom-right, center, or a TextAlign code.
std::optional<int> ReadAlign(TemplateLine& line, const char* key);
// An expression text: checks its [#…#] parts.
bool CheckText(TemplateLine& line, const std::string& text);
// A box statement (text, static, summary, box, line, barcode, subreport) into the band; false
// when the keyword is none of them.
bool ReadBox(TemplateLine& line, Band& band);

}  // namespace rt::report
