#pragma once
// Texts the system packs into joined lists ("!" and "&" in payroll's money records and the
// settings, "\" in department paths) cannot hold those characters. The test walks whole GBK
// characters, so a trail byte equal to "\" or "|" is no separator.
#include <string>
#include <string_view>

namespace tarvin {

// The first of `separators` (single ASCII characters) found in the text; 0 when none is.
char FindSeparator(std::string_view text, std::string_view separators);
// The message refusing such a text, naming the character; empty when the text holds none.
std::string SeparatorMessage(std::string_view what, std::string_view text, std::string_view separators);

}  // namespace tarvin
