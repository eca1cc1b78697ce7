/*
 * Checks a date kept as a double that counts days from 1899-12-30, with the time of day as the
 * fraction. Values are built from parts, day counts or text and read back as parts, ISO text or
 * Chinese text, on both sides of day zero. Input outside the calendar becomes the empty date,
 * which is day zero itself, while text that cannot be parsed leaves the target untouched. The
 * clock test replaces a time shared by the whole process, so it has to put the real one back
 * before it ends.
 */
#include "runtime/text/date_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "runtime/text/clock.h"

namespace {

TEST(DateTime, DayNumbersCountFrom18991230) {
  EXPECT_DOUBLE_EQ(rt::DateTime::FromParts(1899, 12, 30).Days(), 0);
  EXPECT_DOUBLE_EQ(rt::DateTime::FromParts(1900, 1, 1).Days(), 2);
  EXPECT_DOUBLE_EQ(rt::DateTime::FromParts(2024, 5, 1).Days(), 45413);
  EXPECT_DOUBLE_EQ(rt::DateTime::FromParts(2024, 5, 1, 12).Days(), 45413.5);
  EXPECT_TRUE(rt::DateTime().IsEmpty());
}

TEST(DateTime, PartsRoundTripToTheSecond) {
  // A leap day one second before midnight: the fraction is 86399/86400, and rounding must neither
  // lose the second nor carry into March.
  const auto t = rt::DateTime::FromParts(2024, 2, 29, 23, 59, 59);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 23);
  EXPECT_EQ(t.Minute(), 59);
  EXPECT_EQ(t.Second(), 59);
  // Wednesday as 4 means the week is numbered from Sunday as 1.
  EXPECT_EQ(rt::DateTime::FromParts(2024, 5, 1).DayOfWeek(), 4);  // a Wednesday
  // Before the epoch the fraction is still the time of day.
  const auto early = rt::DateTime(-1.25);
  // The whole part, -1, picks 29 December, and the 0.25 counts forward from its midnight to 06:00.
  // Plain subtraction from the epoch would give 18:00 on the 28th.
  EXPECT_EQ(early.ToIsoText(), "1899-12-29 06:00:00");
}

TEST(DateTime, PartsWithATimeOfDayRoundTripOnBothSidesOfTheEpoch) {
  struct Case {
    int year, month, day, hour, minute, second;
    // Zero stands for "no day count to compare", so such a row checks only the parts.
    double days;
  };
  const Case cases[] = {
      {1899, 12, 29, 6, 0, 0, -1.25}, {1899, 12, 30, 6, 0, 0, 0.25}, {1899, 12, 31, 18, 0, 0, 1.75},
      {1800, 1, 1, 23, 59, 59, 0},    {1899, 12, 29, 24, 0, 0, 0},   {2024, 2, 29, 12, 0, 0, 45351.5},
  };
  for (const Case& c : cases) {
    const auto t = rt::DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
    if (c.days != 0) EXPECT_DOUBLE_EQ(t.Days(), c.days) << c.year << "-" << c.month << "-" << c.day;
    // Hour 24 does not come back as 24, so that row is checked by its text after the loop.
    if (c.hour < 24) {
      EXPECT_EQ(t.Year(), c.year);
      EXPECT_EQ(t.Month(), c.month);
      EXPECT_EQ(t.Day(), c.day);
      EXPECT_EQ(t.Hour(), c.hour);
      EXPECT_EQ(t.Minute(), c.minute);
      EXPECT_EQ(t.Second(), c.second);
    }
  }
  // Hour 24 carries into the next day, which here is the epoch itself.
  EXPECT_EQ(rt::DateTime::FromParts(1899, 12, 29, 24).ToIsoText(), "1899-12-30 00:00:00");
}

TEST(DateTime, AddMonthsClampsToMonthEnd) {
  const auto jan31 = rt::DateTime::FromParts(2023, 1, 31, 8, 0, 0);
  EXPECT_EQ(jan31.AddMonths(1).ToIsoText(), "2023-02-28 08:00:00");
  // Thirteen months reach February 2024, a leap year, hence the 29th where one month gave the
  // 28th.
  EXPECT_EQ(jan31.AddMonths(13).ToIsoDate(), "2024-02-29");
  EXPECT_EQ(jan31.AddMonths(-2).ToIsoDate(), "2022-11-30");
  EXPECT_EQ(jan31.AddDays(1).ToIsoDate(), "2023-02-01");
  // Parts beyond their range carry over: month 13 is January of the next year, and day 0 is the
  // last day of the month before.
  EXPECT_EQ(rt::DateTime::FromParts(2023, 13, 1).ToIsoDate(), "2024-01-01");
  EXPECT_EQ(rt::DateTime::FromParts(2023, 3, 0).ToIsoDate(), "2023-02-28");
}

TEST(DateTime, ValuesOutsideTheCalendarGiveTheEmptyDate) {
  // 2958466 and -657435 are each one day past an end of the calendar, which runs from 0100-01-01
  // to 9999-12-31.
  const double out_of_range[] = {1e300, -1e300, 2958466.0, -657435.0, std::nan(""), HUGE_VAL, -HUGE_VAL};
  for (double days : out_of_range) {
    const rt::DateTime t(days);
    EXPECT_TRUE(t.IsEmpty()) << days;
    EXPECT_EQ(t.ToText(), "1899年12月30日") << days;
    // The empty date still does arithmetic as 1899-12-30, so one month later is 1900-01-30.
    EXPECT_EQ(t.AddMonths(1).ToIsoDate(), "1900-01-30") << days;
  }
  EXPECT_TRUE(rt::DateTime(1).AddDays(1e300).IsEmpty());
  // Extreme parts must be caught without int overflow on the way to a day count.
  EXPECT_TRUE(rt::DateTime::FromParts(2024, INT_MIN, 1).IsEmpty());
  EXPECT_TRUE(rt::DateTime::FromParts(2024, INT_MAX, 1).IsEmpty());
  EXPECT_TRUE(rt::DateTime::FromParts(INT_MAX, 12, INT_MAX, INT_MAX, INT_MAX, INT_MAX).IsEmpty());
  EXPECT_TRUE(rt::DateTime::FromParts(INT_MIN, INT_MIN, INT_MIN).IsEmpty());
  EXPECT_TRUE(rt::DateTime::FromParts(10000, 1, 1).IsEmpty());
  EXPECT_TRUE(rt::DateTime(2958465).AddMonths(INT_MAX).IsEmpty());
  // The calendar's ends are still dates.
  EXPECT_EQ(rt::DateTime::FromParts(9999, 12, 31, 23, 59, 59).ToIsoText(), "9999-12-31 23:59:59");
  EXPECT_EQ(rt::DateTime::FromParts(100, 1, 1).ToIsoDate(), "0100-01-01");
}

TEST(DateTime, TextFormsAndComparisons) {
  EXPECT_EQ(rt::DateTime::FromParts(2024, 5, 1).ToText(), "2024年5月1日");
  EXPECT_EQ(rt::DateTime::FromParts(2024, 5, 1, 12, 30, 5).ToText(), "2024年5月1日12时30分5秒");
  const auto a = rt::DateTime::FromParts(2024, 5, 1, 9);
  const auto b = rt::DateTime::FromParts(2024, 5, 1, 18);
  EXPECT_TRUE(rt::SameDate(a, b));
  EXPECT_LT(a, b);
  EXPECT_EQ(rt::CompareDates(a, rt::DateTime::FromParts(2024, 5, 2)), -1);
  // Calendar days are counted, not elapsed time: 09:00 on 1 May to 01:00 on 1 June is under 31
  // full days, yet gives 31.
  EXPECT_EQ(rt::DaysBetween(a, rt::DateTime::FromParts(2024, 6, 1, 1)), 31);
}

TEST(DateTime, ParsesTheRunTimeFormsAndRejectsOthers) {
  struct Case {
    const char* text;
    const char* iso;
  } good[] = {
      {"2024年5月1日", "2024-05-01 00:00:00"},
      {"2024年5月1日12时30分5秒", "2024-05-01 12:30:05"},
      {"2024-05-01", "2024-05-01 00:00:00"},
      {"2024/5/1", "2024-05-01 00:00:00"},
      {" 2024-05-01 07:08:09 ", "2024-05-01 07:08:09"},
  };
  for (const auto& c : good) {
    rt::DateTime t;
    ASSERT_TRUE(rt::ParseDateTime(c.text, t)) << c.text;
    EXPECT_EQ(t.ToIsoText(), c.iso);
  }
  for (const char* bad : {"", "abc", "2024-13-01", "2023-02-29", "2024年5月", "2024-05-01x", "2024-5/1"}) {
    // Day 7 is a marker: it must still be there after a failed parse.
    rt::DateTime t(7);
    EXPECT_FALSE(rt::ParseDateTime(bad, t)) << bad;
    EXPECT_DOUBLE_EQ(t.Days(), 7);
  }
}

TEST(Clock, TestsCanFixTheTime) {
  const auto fixed = rt::DateTime::FromParts(2025, 1, 2, 3, 4, 5);
  rt::SetClockForTest(fixed);
  EXPECT_EQ(rt::Now(), fixed);
  EXPECT_EQ(rt::Today(), rt::DateTime::FromParts(2025, 1, 2));
  // An empty optional brings the real time back; otherwise later tests in this process would see
  // 2025.
  rt::SetClockForTest(std::nullopt);
  EXPECT_GT(rt::Now().Year(), 2020);
}

}  // namespace

namespace {
// Made during static initialisation, before main: must still count from 1899-12-30.
const rt::DateTime kStaticDate = rt::DateTime::FromParts(2024, 5, 1);
TEST(DateTime, ValuesMadeDuringStaticStartUpAreRight) { EXPECT_DOUBLE_EQ(kStaticDate.Days(), 45413); }
}  // namespace
