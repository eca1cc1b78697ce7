/*
 * Covers the letter code that names a year's tables: 1 to 9 become a to i and 0 becomes j, so 2024
 * gives bjbd. Other bytes also become j, so the letters cannot always be turned back into the
 * text.
 */
#include "core/year_letters.h"

#include <gtest/gtest.h>

#include <optional>

#include "runtime/text/clock.h"

namespace {

using tarvin::DigitsToLetters;
using tarvin::YearLetters;

TEST(YearLettersTest, DigitsBecomeLettersAndEveryOtherByteBecomesJ) {
  const struct {
    const char* text;
    const char* letters;
  } cases[] = {
      {"2024", "bjbd"}, {"1990", "aiij"},           {"", ""},
      {"20a4", "bjjd"}, {"123456789", "abcdefghi"}, {"-1.5", "jaje"},  // sign and point are no digits
      {"年1", "jja"},  // each byte of a Chinese character is one "j"
  };
  for (const auto& c : cases) EXPECT_EQ(DigitsToLetters(c.text), c.letters) << c.text;
}

TEST(YearLettersTest, CurrentYearComesFromTheClock) {
  rt::SetClockForTest(rt::DateTime::FromParts(2024, 12, 31, 23, 59, 59));
  EXPECT_EQ(YearLetters(), "bjbd");
  rt::SetClockForTest(rt::DateTime::FromParts(2030, 1, 1));
  EXPECT_EQ(YearLetters(), "bjcj");
  rt::SetClockForTest(std::nullopt);
  EXPECT_EQ(YearLetters(1990), "aiij");
}

TEST(YearLettersTest, AYearTablesBaseIsTheNameAfterItsFourLetters) {
  // A base comes back only if four lowercase letters from a to j lead and something follows:
  // spkc.edb fails on its s, bjkdx on its k, and bjbd has nothing left.
  const struct {
    const char* name;
    const char* base;
  } cases[] = {
      {"bjbdspltt.edb", "spltt.edb"}, {"spkc.edb", ""}, {"bjbd", ""}, {"Bjbdx.edb", ""}, {"bjkdx", ""}};
  for (const auto& c : cases) EXPECT_EQ(tarvin::YearTableBase(c.name), c.base) << c.name;
}

}  // namespace
