/*
 * Converts between a day count with a time-of-day fraction and calendar parts, and reads and
 * writes dates as text. FromParts and Split are the two directions: the getters, DatePart,
 * AddMonths and the text writers start from Split, and new dates are rebuilt through FromParts.
 * ParseDateTime folds, trims, scans and range-checks its input before it calls FromParts. A
 * negative value holds its time of day as a magnitude, so the day part is truncated toward zero,
 * not floored.
 */
#include "runtime/text/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace rt {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
constexpr long long DaysFromCivil(long long y, long long m, long long d) {
  // The year is counted from March, which puts the leap day at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // The month term gives the days before each month counted from March: 0 for March, (153 + 2) / 5
  // = 31 for April, 308 / 5 = 61 for May.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  // Inverse of DaysFromCivil; the shift moves day 0 to 0000-03-01, the start of a 400-year era of
  // 146097 days.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The era's last day, 146096, gives (146096 -
  // 100 + 4 - 1) / 365 = 399, not 400.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Constant-initialised, so date values made during other files' static start-up are right too.
constexpr long long kEpochOffset = DaysFromCivil(1899, 12, 30);

// m must be 1 to 12, since it indexes the table; callers check or normalise it first.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

// Reads an unsigned run of digits at i; false when there is none.
bool ReadNumber(std::string_view s, std::size_t& i, int& value) {
  // At most nine digits are taken, so the value fits an int; a tenth stays unread and makes the
  // caller's next check fail.
  const std::size_t start = i;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) v = v * 10 + (s[i++] - '0');
  value = static_cast<int>(v);
  return i > start;
}

// Moves i only on a match, so a caller can try another form at the same place.
bool Expect(std::string_view s, std::size_t& i, std::string_view what) {
  if (s.substr(i, what.size()) != what) return false;
  i += what.size();
  return true;
}

// Full-width digits, dashes, slashes, colons and blanks as their ASCII forms, so a date typed
// with a Chinese input method ("２０２５－０３－０１") reads as it is typed in ASCII.
std::string FoldFullWidth(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t length = GbkCharLength(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    const auto trail = length == 2 ? static_cast<unsigned char>(s[i + 1]) : 0;
    // Subtracting 0x80 from the trail byte gives the ASCII character: A3 B5 becomes 0x35, "5".
    // Going by whole characters keeps a trail byte from being taken for a lead.
    if (lead == 0xA3 && ((trail >= 0xB0 && trail <= 0xB9) || trail == 0xAD || trail == 0xAF || trail == 0xBA))
      out.push_back(static_cast<char>(trail - 0x80));
    else if (lead == 0xA1 && trail == 0xA1)
      out.push_back(' ');
    else
      out.append(s.substr(i, length));
    i += std::max<std::size_t>(length, 1);
  }
  return out;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // Carry months into years first, then let day arithmetic carry the rest. Every step is wide
  // enough for any int parts; the constructor turns a result outside the calendar into the empty
  // date.
  const long long months = static_cast<long long>(year) * 12 + (static_cast<long long>(month) - 1);
  // Rounds down for negative totals too, so m stays 1 to 12. Month 0 of 2024 is 24287 months,
  // giving year 2023 and month 12.
  const long long y = months >= 0 ? months / 12 : (months - 11) / 12;
  const long long m = months - y * 12 + 1;
  long long day_number = DaysFromCivil(y, m, 1) + (static_cast<long long>(day) - 1) - kEpochOffset;
  // Whole days of the time carry into the day; before the epoch the day counts toward zero and the
  // fraction is still the time of day, so it is taken off rather than added (-1.25 is 06:00).
  const long long total = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
  // Also rounds down: a total of -1 second carries -1 day and leaves 86399, which is 23:59:59 of
  // the day before.
  const long long carried = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  day_number += carried;
  const double fraction = static_cast<double>(total - carried * 86400) / 86400.0;
  return DateTime(day_number < 0 ? static_cast<double>(day_number) - fraction
                                 : static_cast<double>(day_number) + fraction);
}

long long DateTime::TotalSeconds() const {
  // The day part counts whole days; the fraction is the time of day even for negative days.
  const double day = std::trunc(days_);
  const long long secs = std::llround(std::fabs(days_ - day) * 86400.0);
  return static_cast<long long>(day) * 86400 + secs;
}

DateTime::Parts DateTime::Split() const {
  const double day = std::trunc(days_);
  long long secs = std::llround(std::fabs(days_ - day) * 86400.0);
  long long day_number = static_cast<long long>(day);
  // Rounding can reach a full day: 1.999999 gives 86400 seconds, which would otherwise show as
  // hour 24.
  if (secs >= 86400) {
    secs -= 86400;
    day_number += days_ >= 0 ? 1 : -1;
  }
  Parts parts{};
  CivilFromDays(day_number + kEpochOffset, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int>(secs / 3600);
  parts.minute = static_cast<int>(secs / 60 % 60);
  parts.second = static_cast<int>(secs % 60);
  return parts;
}

int DateTime::Year() const { return Split().year; }
int DateTime::Month() const { return Split().month; }
int DateTime::Day() const { return Split().day; }
int DateTime::Hour() const { return Split().hour; }
int DateTime::Minute() const { return Split().minute; }
int DateTime::Second() const { return Split().second; }

int DateTime::DayOfWeek() const {
  const DateTime date = DatePart();
  // Day 0 (1899-12-30) was a Saturday.
  long long n = static_cast<long long>(date.days_);
  // The second modulo keeps negative days in range: n = -8 gives -2, then 5, a Friday.
  long long w = ((n + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

// Goes through Split instead of truncating, so a value that rounds up to midnight lands on the
// same day the getters report.
DateTime DateTime::DatePart() const {
  const Parts p = Split();
  return FromParts(p.year, p.month, p.day);
}

DateTime DateTime::AddMonths(int months) const {
  const Parts p = Split();
  long long total = static_cast<long long>(p.year) * 12 + (p.month - 1) + months;
  int ny = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
  int nm = static_cast<int>(total - static_cast<long long>(ny) * 12 + 1);
  // The day is cut to the month's length here because FromParts would carry it: 2024-01-31 plus
  // one month gives February 29, not March 2.
  return FromParts(ny, nm, std::min(p.day, DaysInMonth(ny, nm)), p.hour, p.minute, p.second);
}

std::string DateTime::ToDateText() const {
  const Parts p = Split();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d年%d月%d日", p.year, p.month, p.day);
  return buffer;
}

std::string DateTime::ToText() const {
  const auto [y, mo, d, h, mi, s] = Split();
  if (h == 0 && mi == 0 && s == 0) return ToDateText();
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%d年%d月%d日%d时%d分%d秒", y, mo, d, h, mi, s);
  return buffer;
}

std::string DateTime::ToIsoDate() const {
  const Parts p = Split();
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buffer;
}

// Writes the time even at midnight, unlike ToText.
std::string DateTime::ToIsoText() const {
  const auto [y, mo, d, h, mi, s] = Split();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buffer;
}

bool SameDate(const DateTime& a, const DateTime& b) { return CompareDates(a, b) == 0; }

int CompareDates(const DateTime& a, const DateTime& b) {
  // DatePart yields whole day numbers, so comparing the doubles is exact, and in calendar order
  // for negative days too.
  const double x = a.DatePart().Days();
  const double y = b.DatePart().Days();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Negative when b is the earlier date; times of day play no part.
int DaysBetween(const DateTime& a, const DateTime& b) {
  return static_cast<int>(std::llround(b.DatePart().Days() - a.DatePart().Days()));
}

bool ParseDateTime(std::string_view raw, DateTime& out) {
  // Folding comes first so that full-width blanks reach Trim as ASCII ones. The string needs a
  // name because s points into it.
  const std::string text = Trim(FoldFullWidth(raw));
  const std::string_view s = text;
  std::size_t i = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (!ReadNumber(s, i, y)) return false;
  if (Expect(s, i, "年")) {
    if (!ReadNumber(s, i, mo) || !Expect(s, i, "月") || !ReadNumber(s, i, d) || !Expect(s, i, "日"))
      return false;
    // The time may stop after the hour or the minute, but each number present needs its mark: "8时"
    // and "8时30分" pass, "8时30" does not.
    if (i < s.size()) {
      if (!ReadNumber(s, i, h) || !Expect(s, i, "时")) return false;
      if (i < s.size() && (!ReadNumber(s, i, mi) || !Expect(s, i, "分"))) return false;
      if (i < s.size() && (!ReadNumber(s, i, sec) || !Expect(s, i, "秒"))) return false;
    }
  } else {
    // The first separator is remembered and must come again, so "2024-5/1" is refused.
    const char sep = i < s.size() ? s[i] : 0;
    if (sep != '-' && sep != '/') return false;
    ++i;
    if (!ReadNumber(s, i, mo) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!ReadNumber(s, i, d)) return false;
    if (i < s.size()) {
      // Blanks, a "T", or blanks and then a "T" may lead to the time; hour and minute must follow,
      // and seconds are optional.
      if (s[i] != ' ' && s[i] != 'T') return false;
      while (i < s.size() && s[i] == ' ') ++i;
      if (i < s.size() && s[i] == 'T') ++i;
      if (!ReadNumber(s, i, h) || !Expect(s, i, ":") || !ReadNumber(s, i, mi)) return false;
      if (i < s.size() && (!Expect(s, i, ":") || !ReadNumber(s, i, sec))) return false;
    }
  }
  if (i != s.size()) return false;
  // The month is tested before DaysInMonth uses it, so this order must stay. No test for negative
  // numbers is needed, as ReadNumber accepts no sign. Parts that pass never carry in FromParts.
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 ||
      sec > 59)
    return false;
  // out is written only here, after every check. Midnight on 1899-12-30 parses successfully yet is
  // day 0, which IsEmpty reports as empty.
  out = DateTime::FromParts(y, mo, d, h, mi, sec);
  return true;
}

}  // namespace rt
