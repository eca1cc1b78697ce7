#pragma once
// Money and quantities are kept to their decimals. A figure made by arithmetic (a sum, a
// difference, a balance, a stock value, a line's amount) is rounded half away from zero where it
// is made, before it is stored, shown or printed: doubles carry binary noise (87.67 + 20.64 +
// 19.94 - 124.93 is 3.3199999999999932), and a table that keeps the noise shows it as
// 3.31999999999999. A figure stored with noise or with more decimals by an older build reads as
// its rounded figure once it passes through the rule's routine again, so every reader sees the
// same figure.
//
// One routine per rule: Cents for money, RoundQuantity for quantities; rates and the other
// figures with decimals of their own go through RoundFigure.
#include <string>
#include <string_view>

namespace tarvin {

// Money is kept to the cent.
inline constexpr int kMoneyDecimals = 2;

// The amount rounded half away from zero to the cent. A half cent that binary keeps just below
// (1.005 is 1.00499999999999989...) still rounds away, as its 15-digit text does. Magnitudes
// without room for cents in a double, infinities and NaN come back unchanged.
double Cents(double amount);

// An amount as the text a grid, a box or a record shows: its cent, without float noise ("3.32").
std::string MoneyText(double amount);

// A stored amount's text as its cent's text ("3.31999999999999" is "3.32", "33.333" is "33.33"),
// for figures an older build stored with noise or sub-cent; a text that is no plain number (a
// blank, a matrix text, a word) stays as it is.
std::string CentsTextOf(std::string_view stored);

// Quantities (pieces, stock, points) are kept to two decimals.
inline constexpr int kQuantityDecimals = 2;

// The quantity rounded half away from zero to kQuantityDecimals, as Cents does for money.
double RoundQuantity(double quantity);

// A quantity as its text, rounded by RoundQuantity.
std::string QuantityText(double quantity);

// A stored quantity's text as its rounded figure's text; a text that is no plain number stays.
std::string QuantityTextOf(std::string_view stored);

// The rule a routine that serves both money and quantities is given (a stock matrix holds
// quantities or amounts): Cents or RoundQuantity.
using FigureRounding = double (*)(double);

// A figure as the text of its figure rounded by `rounding`; MoneyText and QuantityText are this
// with their rule.
std::string FigureText(double figure, FigureRounding rounding);

// A stored figure's text as the text of its figure rounded by `rounding`; a text that is no plain
// number (blanks around it allowed) stays as it is. CentsTextOf and QuantityTextOf are this with
// their rule.
std::string StoredFigureText(std::string_view stored, FigureRounding rounding);

// A figure with decimals of its own (a rate, a print width), rounded the same way to `decimals`
// (0 to 10). Money and quantities never go through it: they have their routines above.
double RoundFigure(double figure, int decimals);

}  // namespace tarvin
