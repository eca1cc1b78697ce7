/*
 * Rounds figures and spells them as text, with each rounding rule passed as a function pointer to
 * two shared routines. FigureText rounds a number and writes it; StoredFigureText first parses a
 * text and hands it back untouched when it is no number.
 */
#include "core/money.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// The figure a stored text spells when the whole of it (blanks around aside) is a plain number, as
// the run time writes numbers.
std::optional<double> PlainNumber(std::string_view stored) {
  const std::string text = rt::Trim(stored);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end must be checked too: "12元"
  // parses as 12 but is refused here, and its text then stays as stored.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

double Cents(double amount) { return rt::RoundHalfAway(amount, kMoneyDecimals); }

std::string MoneyText(double amount) { return FigureText(amount, Cents); }

std::string CentsTextOf(std::string_view stored) { return StoredFigureText(stored, Cents); }

double RoundQuantity(double quantity) { return rt::RoundHalfAway(quantity, kQuantityDecimals); }

std::string QuantityText(double quantity) { return FigureText(quantity, RoundQuantity); }

std::string QuantityTextOf(std::string_view stored) { return StoredFigureText(stored, RoundQuantity); }

std::string FigureText(double figure, FigureRounding rounding) { return rt::NumberToText(rounding(figure)); }

std::string StoredFigureText(std::string_view stored, FigureRounding rounding) {
  const std::optional<double> figure = PlainNumber(stored);
  return figure ? FigureText(*figure, rounding) : std::string(stored);
}

double RoundFigure(double figure, int decimals) {
  // Out-of-range decimals are pulled to the nearest bound rather than refused: -1 rounds to a
  // whole number, 12 rounds as 10.
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  return rt::RoundHalfAway(figure, decimals);
}

}  // namespace tarvin
