#pragma once
// Numbers as the run time writes and reads them.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Shortest decimal with at most 15 significant digits, no exponent, no float noise:
// 30 + 117.28 -> "147.28", 2.0 -> "2", 0.1 + 0.2 -> "0.3", -0.0 -> "0".
std::string NumberToText(double value);
std::string IntToText(std::int64_t value);

// Leading blanks, a sign, digits, a decimal part and an exponent are read; reading stops at the
// first byte that does not fit. Empty or non-numeric text gives 0.
double TextToNumber(std::string_view text);
// TextToNumber truncated toward zero and clamped to the 32-bit range.
std::int32_t TextToInt(std::string_view text);

// Rounds half away from zero to `decimals` places (money rounds to 2). A value too large to have
// decimals (2^52 and beyond, infinity) comes back as it is.
double RoundHalfAway(double value, int decimals);

}  // namespace rt
