#include "core/year_letters.h"

#include "runtime/text/clock.h"

namespace tarvin {

std::string DigitsToLetters(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (const char c : text) letters += (c >= '1' && c <= '9') ? static_cast<char>('a' + (c - '1')) : 'j';
  return letters;
}

std::string YearLetters(int year) { return DigitsToLetters(std::to_string(year)); }

std::string YearLetters() { return YearLetters(rt::Today().Year()); }

std::string_view YearTableBase(std::string_view name) {
  constexpr std::size_t kLetters = 4;
  if (name.size() <= kLetters) return {};
  for (std::size_t i = 0; i < kLetters; ++i)
    if (name[i] < 'a' || name[i] > 'j') return {};
  return name.substr(kLetters);
}

}  // namespace tarvin
