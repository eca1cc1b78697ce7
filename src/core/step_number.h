#pragma once
// The mouse wheel over a period or number box: the box's number stepped, as text. A step starts
// from what the box reads as typed (core/typed_figure.h), so "1,200" steps to 1201; a text that
// reads as no figure is left as it is; a blank box steps from 0.
#include <optional>
#include <string>
#include <string_view>

namespace tarvin {

// The figure `text` reads as (a quantity: "1,200", "１２００"; blank 0) plus `steps`; nullopt when
// it reads as no figure ("abc", "1e5", "0,125").
std::optional<double> StepTypedFigure(std::string_view text, double steps);

// A figure not above 1e-7 (zero, negative) counts as 1; the step is added, and with a cap other
// than 0 a sum at or above cap − 1e-7 becomes the cap. A box of 1 stepped by −1 shows 0, and 0
// stepped by −1 shows 0 again. A text that reads as no figure comes back unchanged.
std::string StepNumberText(std::string_view text, int steps, int cap);

}  // namespace tarvin
