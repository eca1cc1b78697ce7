/*
 * Checks writing a double as text, reading a number from text, and decimal rounding, mostly
 * against fixed tables. The written digits are also compared with a reference built on printf,
 * which works out its own number of decimals and trims its own zeros. A change to the precision or
 * the trimming therefore has to be made in the reference too. The tests share no state.
 */
#include "runtime/text/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(NumberText, WritesShortestDecimalWithoutNoise) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {30 + 117.28, "147.28"},
      {2.0, "2"},
      {0.1 + 0.2, "0.3"},
      {-0.0, "0"},
      {0, "0"},
      {-12.5, "-12.5"},
      {1234567890123.0, "1234567890123"},
      {9007199254740000.0, "9007199254740000"},
      {0.000001, "0.000001"},
      {1.0 / 3, "0.333333333333333"},
      {-1.1 * 3, "-3.3"},
      {99999999.99, "99999999.99"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::NumberToText(c.value), c.text) << c.value;
}

// The text keeps printf's "%.*f" digits at the same fifteen significant places (then drops the
// trailing zeros): amounts, their noisy sums, ties that round by the binary value, tiny and huge
// magnitudes, negatives.
TEST(NumberText, KeepsPrintfDigitsForEveryMagnitude) {
  const auto printf_text = [](double value) {
    // 147.28 has a floored logarithm of 2, so 12 decimals make up fifteen significant places; 1/3
    // has -1 and gets 15 decimals. Zero has no finite logarithm and must not be passed in.
    int decimals = 14 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 1e300 would ask for -286 decimals, and printf treats a negative precision as absent and
    // writes six. 1e-300 would ask for 314; cut to 30, it prints as zero.
    decimals = std::clamp(decimals, 0, 30);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    // Without a point the trailing zeros belong to the whole number and must stay.
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -1e-300 is trimmed down to "-0", which loses its sign.
    return text == "-0" ? std::string("0") : text;
  };
  std::vector<double> values = {0.125, 2.675, 1.005, 0.3 * 3, 1e-300, 123456789.123456789, 1e300, 5e-16};
  for (int i = 1; i < 20000; ++i) {
    values.push_back(i / 100.0);
    values.push_back(i * 0.3);
    values.push_back((i * 7919 % 100003) * 0.01 + 0.1 + 0.2);
    values.push_back(std::ldexp(1.0 + i / 20000.0, i % 200 - 100));
  }
  // Random bit patterns: every exponent and mantissa.
  std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
  // The seed is fixed, so a failing value turns up again on the next run.
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value) && value != 0) values.push_back(std::fabs(value));
  }
  for (const double value : values) {
    for (const double signed_value : {value, -value}) {
      // The limit is 2^53; whole numbers below it are left to the table in the first test.
      if (signed_value == std::trunc(signed_value) && std::fabs(signed_value) < 9.007199254740992e15)
        continue;
      ASSERT_EQ(rt::NumberToText(signed_value), printf_text(signed_value)) << signed_value;
    }
  }
}

TEST(NumberText, ReadsLeadingNumberAndGivesZeroOtherwise) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},  {"abc", 0}, {"  12.5", 12.5}, {"-3", -3}, {"+4.25", 4.25}, {"12abc", 12}, {".5", 0.5},
      {"-", 0}, {".", 0},   {"1e3", 1000},    {"1e", 1},  {"商品", 0},     {"0012", 12},  {"5.", 5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rt::TextToNumber(c.text), c.value) << c.text;
  EXPECT_EQ(rt::TextToInt("12.9"), 12);
  EXPECT_EQ(rt::TextToInt("-12.9"), -12);
  // A value past the int range stops at its upper end.
  EXPECT_EQ(rt::TextToInt("99999999999"), 2147483647);
}

TEST(NumberText, RoundsHalfAwayFromZero) {
  // The double nearest 2.675 lies slightly below it, so rounding its exact binary value would give
  // 2.67.
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(-2.675, 2), -2.68);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(1.5, 0), 2);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(-1.5, 0), -2);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(12.344, 2), 12.34);
}

TEST(NumberText, RoundingAValueWithoutDecimalsKeepsIt) {
  // Scaled by 100, these pass the largest double, whose text used to read back as 0.
  for (const double value : {1e307, -1e307, 1.7e308, 1e20, 4503599627370496.0, HUGE_VAL, -HUGE_VAL})
    EXPECT_EQ(rt::RoundHalfAway(value, 2), value) << value;
  // This is 2^52 - 0.5, the largest double that still has a fraction.
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(4503599627370495.5, 0), 4503599627370496.0);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(999999999999.995, 2), 1000000000000);
}

}  // namespace
