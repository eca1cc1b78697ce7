#include "runtime/text/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace rt {

std::string NumberToText(double value) {
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "1.79769313486232E+308" : "-1.79769313486232E+308";
  if (value == 0) return "0";
  const double magnitude = std::fabs(value);
  // Whole numbers print exactly, up to the range where a double still holds every integer.
  if (magnitude < 9.007199254740992e15 && value == std::trunc(value))
    return IntToText(static_cast<std::int64_t>(value));
  // Fifteen significant digits hide the binary noise of decimal amounts.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  int decimals = 14 - exponent;
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  // The digits printf's "%.*f" gives, without its cost: a grid of a year's figures writes hundreds
  // of thousands of them.
  char buffer[400];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    while (!text.empty() && text.back() == '0') text.remove_suffix(1);
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  }
  if (text == "-0") return "0";
  return std::string(text);
}

std::string IntToText(std::int64_t value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  }
  if (i == digits_start || (i == digits_start + 1 && text[digits_start] == '.')) return 0;
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exp_digits = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exp_digits) end = j;
  }
  std::string_view number = text.substr(start, end - start);
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc()) return 0;
  return value;
}

std::int32_t TextToInt(std::string_view text) {
  const double v = std::trunc(TextToNumber(text));
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

double RoundHalfAway(double value, int decimals) {
  // From 2^52 on a double holds no fraction; scaling such a value could pass the largest double,
  // whose text reads back as 0.
  constexpr double kNoFraction = 4503599627370496.0;
  if (!std::isfinite(value) || std::fabs(value) >= kNoFraction) return value;
  // Powers of ten to 10^22 are exact doubles, the same pow gives, without its cost on every figure.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double scale = decimals >= 0 && decimals <= 22 ? kPowers[decimals] : std::pow(10.0, decimals);
  const double product = value * scale;
  if (!std::isfinite(product) || std::fabs(product) >= kNoFraction) return value;
  // Only a product near a half needs its 15-digit text, which keeps 2.675 (stored as 2.67499...)
  // rounding up; elsewhere the nearest whole number is the same, without the text's cost.
  const double fraction = std::fabs(product - std::trunc(product));
  if (std::fabs(fraction - 0.5) >= 1e-6) return std::round(product) / scale;
  return std::round(TextToNumber(NumberToText(product))) / scale;
}

}  // namespace rt
