#pragma once
// The commission scheme every sub-application reads: key xzfa of section tcfa of the plain INI
// file tc.ini in the commission folder. "1" rates by sales total, "2" by region and goods, "3" has
// commission switched off.
#include <string>
#include <string_view>

namespace tarvin {

// The scheme text; `default_value` when the file or the key is missing.
std::string ReadCommissionMode(std::string_view commission_folder, std::string_view default_value = "");

}  // namespace tarvin
