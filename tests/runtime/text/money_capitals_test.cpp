/*
 * Checks that an amount is written in Chinese financial capitals, rounded to the fen, with runs of
 * zeros closed up to a single 零, and that an amount which cannot be written gives an empty string.
 */
#include "runtime/text/money_capitals.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(MoneyCapitals, WritesAmountsAsFinancialDocumentsDo) {
  struct Case {
    double amount;
    const char* text;
  } cases[] = {
      {1200, "壹仟贰佰元整"},
      {0.05, "伍分"},
      {0.5, "伍角"},
      {0, "零元整"},
      {10, "壹拾元整"},
      {1.55, "壹元伍角伍分"},
      {1005.07, "壹仟零伍元零柒分"},
      {1010, "壹仟零壹拾元整"},
      {1200.5, "壹仟贰佰元伍角"},
      {100000, "壹拾万元整"},
      {10000100, "壹仟万零壹佰元整"},
      {100001000, "壹亿零壹仟元整"},
      {100000010, "壹亿零壹拾元整"},
      {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
      {1000200000000, "壹万零贰亿元整"},
      {-3.5, "负叁元伍角"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::MoneyToCapitals(c.amount), c.text) << c.amount;
}

TEST(MoneyCapitals, RoundsToFenHalfAwayFromZero) {
  EXPECT_EQ(rt::MoneyToCapitals(0.005), "壹分");
  // The nearest double to 2.675 lies slightly below it, so rounding the raw binary value would
  // give 2.67.
  EXPECT_EQ(rt::MoneyToCapitals(2.675), "贰元陆角捌分");
  // Rounds to zero, so no 负 is written.
  EXPECT_EQ(rt::MoneyToCapitals(-0.004), "零元整");
}

TEST(MoneyCapitals, GivesNothingForAmountsItCannotWrite) {
  EXPECT_EQ(rt::MoneyToCapitals(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(rt::MoneyToCapitals(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(rt::MoneyToCapitals(1e17), "");
}

}  // namespace
