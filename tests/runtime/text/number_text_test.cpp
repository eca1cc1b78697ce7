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

// The digits are printf's "%.*f" of fifteen significant digits, for every kind of value a figure
// takes: amounts with binary noise, tiny and huge magnitudes, exact halves, random bit patterns.
TEST(NumberText, WritesTheDigitsOfFifteenSignificantFixedDecimals) {
  const auto reference = [](double value) {
    const double magnitude = std::fabs(value);
    if (value == 0 || std::isnan(value) || std::isinf(value) ||
        (magnitude < 9.007199254740992e15 && value == std::trunc(value)))
      return rt::NumberToText(value);
    int decimals = 14 - static_cast<int>(std::floor(std::log10(magnitude)));
    decimals = std::clamp(decimals, 0, 30);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? std::string("0") : text;
  };
  std::vector<double> values = {0.1,     0.2,       0.1 + 0.2, 1.005,   2.675,  -1234.565,  1e-9, -1e-16,
                                1e-300,  5e-324,    0.5e-14,   1.5e-15, 123.45, 1e15 + 0.5, 9e15, 4.35,
                                -0.0049, 99999.995, 1.0 / 3,   2.0 / 3, 0.125,  1e-15 * 5};
  std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    values.push_back(value);
    values.push_back(static_cast<double>(static_cast<std::int64_t>(bits % 100000000)) / 100 +
                     0.001 * (i % 7));
  }
  for (const double value : values) ASSERT_EQ(rt::NumberToText(value), reference(value)) << value;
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
  EXPECT_EQ(rt::TextToInt("99999999999"), 2147483647);
}

TEST(NumberText, RoundsHalfAwayFromZero) {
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
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(4503599627370495.5, 0), 4503599627370496.0);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(999999999999.995, 2), 1000000000000);
}

}  // namespace
