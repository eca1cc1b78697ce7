#pragma once
// Money made by arithmetic on amounts is kept as its cent. A sum, a difference, a balance or a
// stock value is rounded half away from zero to two decimals where it is made, before it is
// stored, shown or printed: doubles carry binary noise (87.67 + 20.64 + 19.94 - 124.93 is
// 3.3199999999999932), and a table that keeps the noise shows it as 3.31999999999999.
// A figure already stored with noise reads as its cent once it passes through Cents again.
#include <string>
#include <string_view>

namespace tarvin {

// The amount rounded half away from zero to the cent. A half cent that binary keeps just below
// (1.005 is 1.00499999999999989...) still rounds away, as its 15-digit text does. Magnitudes
// without room for cents in a double, infinities and NaN come back unchanged.
double Cents(double amount);

// A stored amount's text as its cent's text ("3.31999999999999" is "3.32"), for balances an older
// build stored with noise; a blank text stays as it is.
std::string CentsTextOf(std::string_view stored);

// A quantity or a price made by arithmetic, rounded the same way to its own decimals (0 to 10).
double RoundFigure(double figure, int decimals);

}  // namespace tarvin
