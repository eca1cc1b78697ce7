// Room for the next: the one routine behind every "highest + 1", at both ends of each place it
// serves (a 4-byte integer field for voucher numbers, finance and card serials and the skin
// pictures' counter; fifteen digits for a day's document serials).
#include "core/number_after.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

TEST(NumberAfter, GivesTheFirstWholeNumberAboveTheHighestOrNothingPastThePlacesLast) {
  constexpr std::int64_t kInt = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kDaySerial = 999999999999999;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double highest;
    std::int64_t last;
    std::optional<std::int64_t> next;
  } cases[] = {
      {"nothing numbered yet", 0, kInt, 1},
      {"opening lines and negatives count as none", -5, kInt, 1},
      {"minus infinity counts as none", -kInf, kInt, 1},
      {"a fraction below 1", 0.5, kInt, 1},
      {"the next", 41, kInt, 42},
      {"a fraction: the first whole number above it", 5.6, kInt, 6},
      {"the last but one", kInt - 1, kInt, kInt},
      {"the last", kInt, kInt, std::nullopt},
      {"past the last (a hand-edited text read as a number)", 1e12, kInt, std::nullopt},
      {"the day's last serial but one", kDaySerial - 1, kDaySerial, kDaySerial},
      {"the day's last serial", kDaySerial, kDaySerial, std::nullopt},
      {"a typed serial past the day's last", 1e15 + 1, kDaySerial, std::nullopt},
      {"no number", std::numeric_limits<double>::quiet_NaN(), kInt, std::nullopt},
      {"infinity", kInf, kInt, std::nullopt},
      {"a place with no number at all", 0, 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::NumberAfter(c.highest, c.last), c.next) << c.what;
}

}  // namespace
