#pragma once
// The run time's date-time value: a real number of days since 1899-12-30 00:00, the fraction
// being the time of day. The empty date is day 0. Parts are kept to the second. The calendar runs
// from 0100-01-01 to 9999-12-31; a day number outside it (or not a number) is the empty date.
#include <string>
#include <string_view>

namespace rt {

class DateTime {
 public:
  DateTime() = default;
  explicit DateTime(double days) : days_(InCalendar(days) ? days : 0) {}
  // Out-of-range parts are carried (month 13 is January of the next year, day 0 the last of the
  // month before), as the run time's date arithmetic does; a result outside the calendar is the
  // empty date.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  double Days() const { return days_; }
  bool IsEmpty() const { return days_ == 0; }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // 1 = Sunday … 7 = Saturday.
  int DayOfWeek() const;

  DateTime DatePart() const;
  DateTime AddDays(double days) const { return DateTime(days_ + days); }
  // Keeps the time; a day past the end of the target month becomes its last day.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  // "2024年5月1日", with "12时30分5秒" after it when the time is not midnight.
  std::string ToText() const;
  std::string ToDateText() const;
  // "2024-05-01" and "2024-05-01 12:30:05".
  std::string ToIsoDate() const;
  std::string ToIsoText() const;

  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.TotalSeconds() == b.TotalSeconds();
  }
  friend auto operator<=>(const DateTime& a, const DateTime& b) {
    return a.TotalSeconds() <=> b.TotalSeconds();
  }

 private:
  // The value's calendar and clock parts.
  struct Parts {
    int year, month, day, hour, minute, second;
  };
  // Day numbers of 0100-01-01 (with its times, which count back from it) and of 10000-01-01.
  static constexpr bool InCalendar(double days) { return days > -657435.0 && days < 2958466.0; }
  long long TotalSeconds() const;
  Parts Split() const;
  double days_ = 0;
};

// Compare only the date parts.
bool SameDate(const DateTime& a, const DateTime& b);
int CompareDates(const DateTime& a, const DateTime& b);
// Whole days from a to b by date parts.
int DaysBetween(const DateTime& a, const DateTime& b);

// Reads "2024年5月1日", "2024年5月1日12时30分5秒", "2024-05-01", "2024/5/1" and those with a
// " 12:30:05" time, in ASCII or full-width figures and separators ("２０２５－０３－０１",
// "２０２５年３月１日"). Returns false and leaves `out` unchanged on anything else.
bool ParseDateTime(std::string_view text, DateTime& out);

}  // namespace rt
