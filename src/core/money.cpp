#include "core/money.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// rt::RoundHalfAway reads the scaled figure through its 15-digit text, which is what decides a
// half that binary keeps just below or above. It costs a text round trip, so it is taken only
// where the scaled figure lies near a half; elsewhere the nearest whole number is the same.
double RoundScaled(double figure, double scale, int decimals) {
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52: no fraction left to round
  if (!std::isfinite(figure) || std::fabs(figure) >= kNoFraction) return figure;
  const double scaled = figure * scale;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kNoFraction) return figure;
  const double fraction = std::fabs(scaled - std::trunc(scaled));
  if (std::fabs(fraction - 0.5) < 1e-6) return rt::RoundHalfAway(figure, decimals);
  // A whole number divided by a power of ten is the double nearest the decimal figure, the
  // same double its text would read as.
  return std::round(scaled) / scale;
}

// The figure a stored text spells when the whole of it (blanks around aside) is a plain number, as
// the run time writes numbers.
std::optional<double> PlainNumber(std::string_view stored) {
  const std::string text = rt::Trim(stored);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

constexpr double kHundredths = 100.0;
static_assert(kMoneyDecimals == 2 && kQuantityDecimals == 2, "the scales below are hundredths");

}  // namespace

double Cents(double amount) { return RoundScaled(amount, kHundredths, kMoneyDecimals); }

std::string MoneyText(double amount) { return FigureText(amount, Cents); }

std::string CentsTextOf(std::string_view stored) { return StoredFigureText(stored, Cents); }

double RoundQuantity(double quantity) { return RoundScaled(quantity, kHundredths, kQuantityDecimals); }

std::string QuantityText(double quantity) { return FigureText(quantity, RoundQuantity); }

std::string QuantityTextOf(std::string_view stored) { return StoredFigureText(stored, RoundQuantity); }

std::string FigureText(double figure, FigureRounding rounding) { return rt::NumberToText(rounding(figure)); }

std::string StoredFigureText(std::string_view stored, FigureRounding rounding) {
  const std::optional<double> figure = PlainNumber(stored);
  return figure ? FigureText(*figure, rounding) : std::string(stored);
}

double RoundFigure(double figure, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  return RoundScaled(figure, std::pow(10.0, decimals), decimals);
}

}  // namespace tarvin
