#include "core/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/text/number_text.h"

namespace tarvin {
namespace {

TEST(Money, SumsWithBinaryNoiseKeepTheirCent) {
  struct Case {
    double made;
    const char* text;
  };
  double thousand_cents = 0;
  for (int i = 0; i < 1000; ++i) thousand_cents += 0.01;
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},
      {87.67 + 20.64 + 19.94 - 124.93, "3.32"},
      {thousand_cents, "10"},
      {100.0 - 33.33 - 33.33 - 33.34, "0"},
      {-(87.67 + 20.64 + 19.94 - 124.93), "-3.32"},
      {4267.8700000000199, "4267.87"},
      {0.000000000000042632564145606, "0"},
      {1.005, "1.01"},
      {-1.005, "-1.01"},
      {2.675, "2.68"},
      {0.125, "0.13"},
      {0.124999, "0.12"},
      {999999999999.99, "999999999999.99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::NumberToText(Cents(c.made)), c.text) << rt::NumberToText(c.made);
    // The rounded figure is the very double its text reads as.
    EXPECT_EQ(Cents(c.made), rt::TextToNumber(c.text)) << c.text;
  }
}

TEST(Money, AgreesWithTheRunTimesRoundingEverywhere) {
  // Cents takes a shortcut away from halves; it must give what rt::RoundHalfAway gives.
  for (int i = -200000; i <= 200000; ++i) {
    const double figure = i * 0.0005 + (i % 7) * 1e-13;
    ASSERT_EQ(Cents(figure), rt::RoundHalfAway(figure, 2)) << figure;
    ASSERT_EQ(RoundFigure(figure, 3), rt::RoundHalfAway(figure, 3)) << figure;
  }
}

TEST(Money, FiguresWithoutRoomForCentsComeBackUnchanged) {
  const double huge = 9007199254740992.0;
  EXPECT_EQ(Cents(huge), huge);
  EXPECT_EQ(Cents(-1e300), -1e300);
  EXPECT_TRUE(std::isinf(Cents(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(Cents(std::nan(""))));
  EXPECT_EQ(RoundFigure(2.5, 0), 3);
  EXPECT_EQ(RoundFigure(-2.5, 0), -3);
}

// A balance an older build stored with noise, in a text field or read from a number field.
TEST(Money, StoredTextsWithNoiseReadAsTheirCent) {
  const std::pair<const char*, const char*> cases[] = {
      {"3.31999999999999", "3.32"},
      {"0.000000000000042632564145606", "0"},
      {"-124.930000000001", "-124.93"},
      {"4267.87000000002", "4267.87"},
      {"300.5", "300.5"},
      {"", ""},
      {"  ", "  "},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(CentsTextOf(stored), shown) << stored;
}

// A figure an older build stored below its decimals reads as its rounded figure by its own rule,
// whether it comes as text or as a number.
TEST(Money, EachRuleReadsAStoredFigureAsItsRoundedFigure) {
  const struct {
    const char* stored;
    FigureRounding rounding;
    const char* shown;
  } cases[] = {
      {"33.333", Cents, "33.33"},
      {"33.335", Cents, "33.34"},
      {"-33.335", Cents, "-33.34"},
      {"1.005", RoundQuantity, "1.01"},
      {"0.30000000000000004", RoundQuantity, "0.3"},
      {" 12 ", RoundQuantity, "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredFigureText(c.stored, c.rounding), c.shown) << c.stored;
    EXPECT_EQ(FigureText(rt::TextToNumber(c.stored), c.rounding), c.shown) << c.stored;
  }
  // A text that is no plain number is shown as stored, never as a 0 it was not.
  for (const char* stored : {"", " ", "9!8! &7!6! &!! ", "abc", "12元"}) {
    EXPECT_EQ(CentsTextOf(stored), stored);
    EXPECT_EQ(QuantityTextOf(stored), stored);
  }
  EXPECT_EQ(QuantityTextOf("0.30000000000000004"), "0.3");
  EXPECT_EQ(QuantityText(3.3199999999999932), "3.32");
  EXPECT_EQ(MoneyText(100.0 / 3), "33.33");
  EXPECT_EQ(RoundQuantity(2.675), Cents(2.675)) << "both rules round halves away from zero";
}

}  // namespace
}  // namespace tarvin
