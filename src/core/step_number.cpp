/*
 * Steps the number typed in a box: both functions read the text the same way, one giving the sum
 * and the other the box's new text.
 */
#include "core/step_number.h"

#include "core/typed_figure.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {
TypedFigure ReadStepped(std::string_view text) { return ReadTypedFigure(text, FigureKind::kMeasure, 0.0); }
}  // namespace

std::optional<double> StepTypedFigure(std::string_view text, double steps) {
  const TypedFigure figure = ReadStepped(text);
  if (!figure) return std::nullopt;
  return *figure + steps;
}

std::string StepNumberText(std::string_view text, int steps, int cap) {
  const TypedFigure figure = ReadStepped(text);
  if (!figure) return std::string(text);
  double value = *figure > 1e-7 ? *figure : 1;
  value += steps;
  // The cap is applied after the step: "11" stepped by 3 with cap 12 gives 14, then 12.
  if (cap != 0 && value >= cap - 1e-7) value = cap;
  return rt::NumberToText(value);
}

}  // namespace tarvin
