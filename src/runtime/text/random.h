#pragma once
// The one source of random whole numbers for the program's own choices (the skin buttons' picture
// number); tests set it, as they set the clock.
#include <functional>

namespace rt {

// A whole number from `low` to `high`, both included (`low` when the range is empty).
int RandomInt(int low, int high);
// A set source answers every RandomInt until cleared with an empty function; its answer is kept
// inside the asked range.
void SetRandomForTest(std::function<int(int low, int high)> source);

}  // namespace rt
