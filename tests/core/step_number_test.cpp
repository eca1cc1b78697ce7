#include "core/step_number.h"

#include <gtest/gtest.h>

namespace {

using tarvin::StepNumberText;

TEST(StepNumberTextTest, StepsFromOneUpToTheCap) {
  const struct {
    const char* text;
    int steps;
    int cap;
    const char* result;
  } cases[] = {
      {"5", 1, 31, "6"},    {"31", 1, 31, "31"},    {"", 1, 31, "2"},
      {"1", -1, 31, "0"},   {"0", -1, 31, "0"},  // counted as 1 first, so a wheel down never goes below 0
      {"-4", 1, 31, "2"},   {"abc", 2, 31, "3"},    {"30", 5, 31, "31"},
      {"12", 1, 12, "12"},  {"2024", 1, 0, "2025"},  // a year box has no cap
      {"2.5", 1, 0, "3.5"}, {"31", -1, 31, "30"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepNumberText(c.text, c.steps, c.cap), c.result) << c.text << " " << c.steps << " " << c.cap;
}

}  // namespace
