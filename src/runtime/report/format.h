#pragma once
// Display formats of report values.
//
// Numbers: up to three sections "positive;negative;zero". In a section 0 is a digit that always
// shows, # one that shows when needed, "," groups thousands, "." starts the decimals, "$" prints
// ￥ and anything else (or text in double quotes) prints as it is. A negative value with no
// negative section (or an empty one) takes the first section with a minus sign; an empty zero
// section prints nothing. "$$" alone writes the amount in Chinese capitals (MoneyToCapitals).
// Values round half away from zero. Examples: "0.##" 12.50 -> "12.5"; "#,##0.00;;#" 0 -> "",
// -1234.5 -> "-1,234.50"; "$0.00" 1200 -> "￥1200.00".
//
// Dates: yyyy yy MM M dd d HH H hh h mm m ss s, anything else as it is ("yyyy年MM月dd日 HH:mm:ss").
#include <string>
#include <string_view>

#include "runtime/report/value.h"

namespace rt::report {

// The value shown by `format`; an empty format shows the plain text. A text that reads as a
// number (or a date, for a date format) is formatted like one; any other text shows as it is.
std::string FormatValue(const Value& value, std::string_view format);

std::string FormatNumber(double number, std::string_view format);
std::string FormatDate(double days, std::string_view format);
bool IsDateFormat(std::string_view format);

}  // namespace rt::report
