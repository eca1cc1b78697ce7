#include "core/money.h"

#include <cmath>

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

}  // namespace

double Cents(double amount) { return RoundScaled(amount, 100.0, 2); }

std::string CentsTextOf(std::string_view stored) {
  return rt::Trim(stored).empty() ? std::string(stored) : rt::NumberToText(Cents(rt::TextToNumber(stored)));
}

double RoundFigure(double figure, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  return RoundScaled(figure, std::pow(10.0, decimals), decimals);
}

}  // namespace tarvin
