/*
 * Converts years to and from the four letters that begin a year table's name, 1 to 9 being a to i
 * and 0 being j, so 2025 is "bjbe". EarlierYearsWith combines the decoding helpers: it lists a
 * folder, matches names by what follows the letters and returns the years, newest first.
 */
#include "core/year_letters.h"

#include <algorithm>
#include <functional>

#include "runtime/files/files.h"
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

// Expects letters from a to j, as YearTableBase checks; other characters would give a meaningless
// year.
int YearOfLetters(std::string_view name) {
  int year = 0;
  for (const char letter : name.substr(0, 4)) year = year * 10 + (letter == 'j' ? 0 : letter - 'a' + 1);
  return year;
}

std::vector<int> EarlierYearsWith(std::string_view folder, std::string_view base, int year) {
  std::vector<int> years;
  for (const std::string& name : rt::ListFiles(folder)) {
    if (YearTableBase(name) != base) continue;
    if (const int found = YearOfLetters(name); found < year) years.push_back(found);
  }
  std::sort(years.begin(), years.end(), std::greater<>());
  return years;
}

}  // namespace tarvin
