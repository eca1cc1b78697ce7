/*
 * Checks that random integers stay within inclusive bounds and that a replaced source is held to
 * the same bounds.
 */
#include "runtime/text/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, StaysInsideTheRangeAndReachesBothEnds) {
  std::set<int> seen;
  // With 600 fair draws, missing one of six values is practically impossible.
  for (int i = 0; i < 600; ++i) {
    const int n = rt::RandomInt(1, 6);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(rt::RandomInt(4, 4), 4);
  // A reversed range gives its first bound.
  EXPECT_EQ(rt::RandomInt(5, 2), 5);
}

TEST(Random, ASetSourceAnswersInsideTheRangeUntilCleared) {
  rt::SetRandomForTest([](int, int high) { return high; });
  EXPECT_EQ(rt::RandomInt(1, 6), 6);
  rt::SetRandomForTest([](int, int) { return 99; });
  EXPECT_EQ(rt::RandomInt(1, 6), 6);
  rt::SetRandomForTest(nullptr);
  EXPECT_LE(rt::RandomInt(1, 6), 6);
}

}  // namespace
