#pragma once
// Per-year tables (sales and finance documents and the statistics on them) carry the year's digits
// written as letters before their base name: <sales folder>\bjbdspltt.edb for 2024.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// A text of the same number of bytes: "1"–"9" become "a"–"i", every other byte (the digit 0
// included) becomes "j". "2024" -> "bjbd", "20a4" -> "bjjd".
std::string DigitsToLetters(std::string_view text);

// DigitsToLetters of the year written in decimal.
std::string YearLetters(int year);
// The letters of the current year of the run time's clock.
std::string YearLetters();

// The name after a per-year table's year letters ("bjbdspltt.edb" -> "spltt.edb", lower-case
// letters a to j); empty when the name does not start with four of them and more.
std::string_view YearTableBase(std::string_view name);

// The year the first four letters of a per-year table's name stand for ("bjbd…" -> 2024).
int YearOfLetters(std::string_view name);

// The years before `year` whose per-year table `base` ("spltw.edb") is in `folder`, latest first.
std::vector<int> EarlierYearsWith(std::string_view folder, std::string_view base, int year);

}  // namespace tarvin
