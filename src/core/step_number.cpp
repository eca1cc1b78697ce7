#include "core/step_number.h"

#include "runtime/text/number_text.h"

namespace tarvin {

std::string StepNumberText(std::string_view text, int steps, int cap) {
  double value = rt::TextToNumber(text);
  if (!(value > 1e-7)) value = 1;
  value += steps;
  if (cap != 0 && value >= cap - 1e-7) value = cap;
  return rt::NumberToText(value);
}

}  // namespace tarvin
