#pragma once
// The mouse wheel over a period or number box: the box's number stepped, as text.
#include <string>
#include <string_view>

namespace tarvin {

// A text that is no number above 1e-7 (zero, negative, empty, not a number) counts as 1; the step
// is added, and with a cap other than 0 a sum at or above cap − 1e-7 becomes the cap. A box of 1
// stepped by −1 shows 0, and 0 stepped by −1 shows 0 again.
std::string StepNumberText(std::string_view text, int steps, int cap);

}  // namespace tarvin
