#include "core/step_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarvin::StepNumberText;

TEST(StepNumberTextTest, StepsFromOneUpToTheCap) {
  const struct {
    const char* text;
    int steps;
    int cap;
    const char* result;
  } cases[] = {
      {"5", 1, 31, "6"},      {"31", 1, 31, "31"},  {"", 1, 31, "2"},
      {"1", -1, 31, "0"},     {"0", -1, 31, "0"},  // counted as 1 first, so a wheel down never goes below 0
      {"-4", 1, 31, "2"},     {"30", 5, 31, "31"},  {"12", 1, 12, "12"},
      {"2024", 1, 0, "2025"},  // a year box has no cap
      {"2.5", 1, 0, "3.5"},   {"31", -1, 31, "30"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepNumberText(c.text, c.steps, c.cap), c.result) << c.text << " " << c.steps << " " << c.cap;
}

TEST(StepNumberTextTest, StepsFromWhatTheBoxReadsAsTypedOrLeavesIt) {
  const struct {
    const char* text;
    const char* result;  // after one step up, no cap
  } cases[] = {
      {"1,200", "1201"},
      {"１，２００", "1201"},
      {" 1200 ", "1201"},
      // read loosely these stepped from 1 or 0 and overwrote the box
      {"abc", "abc"},
      {"1e5", "1e5"},
      {"1,20", "1,20"},
      {"0,125", "0,125"},
      {"2025年", "2025年"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepNumberText(c.text, 1, 0), c.result) << c.text;
    const std::optional<double> stepped = tarvin::StepTypedFigure(c.text, 1);
    EXPECT_EQ(stepped.has_value(), std::string(c.result) != c.text) << c.text;
    if (stepped) EXPECT_EQ(*stepped, 1201) << c.text;
  }
  EXPECT_EQ(tarvin::StepTypedFigure("", -1), -1);
}

}  // namespace
