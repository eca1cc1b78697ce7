/*
 * Turns values into display text under spreadsheet-like formats. FormatValue chooses between date
 * and number formatting by the value's kind and by IsDateFormat. FormatNumber picks the section
 * for a positive, negative or zero number, and FormatSection renders the magnitude by the pattern
 * that ParsePattern reads from it. Text that does not convert to the date or number its format
 * asks for is shown unchanged.
 */
#include "runtime/report/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/text/date_time.h"
#include "runtime/text/money_capitals.h"
#include "runtime/text/number_text.h"

namespace rt::report {
namespace {

// Splits at semicolons outside quotes. There is always at least one section, so callers may read
// the first unchecked; "0.00;;" gives three, the last two empty.
std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> sections;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '"') quoted = !quoted;
    if (format[i] == ';' && !quoted) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// What a section asks for. "$#,##0.00" gives the prefix ￥, grouping, at least one integer digit
// and exactly two decimals.
struct NumberPattern {
  std::string prefix, suffix;
  int min_integer = 0;
  bool grouping = false;
  int min_decimals = 0;
  int max_decimals = 0;
  bool has_digits = false;
};

// Splits one section into literal prefix, digit pattern and literal suffix.
NumberPattern ParsePattern(std::string_view section) {
  NumberPattern pattern;
  bool in_number = false, after_number = false, decimals = false, quoted = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    std::string* literal = after_number ? &pattern.suffix : &pattern.prefix;
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        *literal += c;
      }
      continue;
    }
    const bool digit_char = c == '0' || c == '#' || (in_number && (c == ',' || c == '.'));
    // A point can start the number only when a digit placeholder follows, so ".00" is a pattern
    // while the point in "No. 0" is literal.
    if (!after_number && (digit_char || (c == '.' && !in_number && i + 1 < section.size() &&
                                         (section[i + 1] == '0' || section[i + 1] == '#')))) {
      in_number = true;
      pattern.has_digits = true;
      if (c == '.') {
        decimals = true;
      } else if (c == ',') {
        if (!decimals) pattern.grouping = true;
      } else if (decimals) {
        ++pattern.max_decimals;
        // The last 0 sets the minimum: "0.0##" shows one to three decimals.
        if (c == '0') pattern.min_decimals = pattern.max_decimals;
      } else if (c == '0') {
        ++pattern.min_integer;
      }
      continue;
    }
    // The first other character ends the number for good; later 0 and # are literal, so "0-00" has
    // the suffix "-00".
    if (in_number) after_number = true;
    literal = after_number ? &pattern.suffix : &pattern.prefix;
    if (c == '"') {
      quoted = true;
    } else if (c == '\\' && i + 1 < section.size()) {
      *literal += section[++i];
    } else if (c == '$') {
      *literal += "￥";
    } else {
      *literal += c;
    }
  }
  return pattern;
}

// Expects bare digits without a sign: 1234567 becomes 1,234,567.
std::string GroupThousands(const std::string& digits) {
  std::string grouped;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatSection(double magnitude, std::string_view section) {
  const NumberPattern pattern = ParsePattern(section);
  // A section without placeholders shows just its literals, so an empty one shows nothing.
  if (!pattern.has_digits) return pattern.prefix + pattern.suffix;
  const double rounded = RoundHalfAway(magnitude, pattern.max_decimals);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", pattern.max_decimals, rounded);
  std::string text(buffer);
  std::string integer = text, fraction;
  if (const std::size_t point = text.find('.'); point != std::string::npos) {
    integer = text.substr(0, point);
    fraction = text.substr(point + 1);
  }
  // Removes only optional zeros: 1.5 under "0.0#" prints as 1.50 and is cut to 1.5.
  while (static_cast<int>(fraction.size()) > pattern.min_decimals && !fraction.empty() &&
         fraction.back() == '0')
    fraction.pop_back();
  // Without a required integer digit the zero goes: 0.5 under "#.00" shows .50.
  if (integer == "0" && pattern.min_integer == 0) integer.clear();
  if (static_cast<int>(integer.size()) < pattern.min_integer)
    integer = std::string(pattern.min_integer - integer.size(), '0') + integer;
  // Grouping follows the padding so that added zeros are grouped too: 12 under "0,000" shows
  // 0,012.
  if (pattern.grouping) integer = GroupThousands(integer);
  std::string number = integer;
  if (!fraction.empty()) number += "." + fraction;
  return pattern.prefix + number + pattern.suffix;
}

std::string Pad(int value, int width) {
  const std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), '0') + text;
}

}  // namespace

// A 0 or # outside quotes makes it a number format at once. The letter m alone does not make a
// date format, but "mm:ss" is one through its s.
bool IsDateFormat(std::string_view format) {
  bool quoted = false, letters = false;
  for (char c : format) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '0' || c == '#') return false;
    if (c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 's') letters = true;
  }
  return letters;
}

std::string FormatNumber(double number, std::string_view format) {
  if (!std::isfinite(number)) return std::string();
  std::string_view trimmed = format;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // Trailing blanks are ignored for this test only; other formats keep them as literal text.
  if (trimmed == "$$") return MoneyToCapitals(number);
  if (format.empty()) return NumberToText(number);
  const std::vector<std::string_view> sections = Sections(format);
  const double magnitude = std::fabs(number);
  // Zero is what the first section would show as zero.
  const bool zero = ParsePattern(sections[0]).has_digits
                        ? RoundHalfAway(magnitude, ParsePattern(sections[0]).max_decimals) == 0
                        : magnitude == 0;
  // Passing 0 rather than the magnitude keeps a tiny remainder from showing if this section has
  // more decimals than the first.
  if (zero && sections.size() >= 3) return FormatSection(0, sections[2]);
  // A negative that rounds to zero gets no minus sign: -0.004 under "0.00" shows 0.00.
  if (number < 0 && !zero) {
    // The second section brings its own sign: -5 under "0.00;(0.00)" shows (5.00). An empty one
    // falls back to a minus before the first section.
    if (sections.size() >= 2 && !sections[1].empty()) return FormatSection(magnitude, sections[1]);
    std::string negative(1, '-');
    negative += FormatSection(magnitude, sections[0]);
    return negative;
  }
  return FormatSection(magnitude, sections[0]);
}

std::string FormatDate(double days, std::string_view format) {
  const DateTime date(days);
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    // The length of a run of one letter selects the width: yyyy gives four digits, yy two, and a
    // single M no padding.
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (quoted || !(c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's')) {
      text += c;
      ++i;
      continue;
    }
    switch (c) {
      case 'y':
        text += run >= 3 ? Pad(date.Year(), 4) : Pad(date.Year() % 100, 2);
        break;
      case 'M':
        text += Pad(date.Month(), run >= 2 ? 2 : 1);
        break;
      case 'd':
        text += Pad(date.Day(), run >= 2 ? 2 : 1);
        break;
      case 'H':
        text += Pad(date.Hour(), run >= 2 ? 2 : 1);
        break;
      case 'h':
        // Maps hours to 1 to 12: 0 gives 12, 12 stays 12 and 13 gives 1.
        text += Pad((date.Hour() + 11) % 12 + 1, run >= 2 ? 2 : 1);
        break;
      case 'm':
        text += Pad(date.Minute(), run >= 2 ? 2 : 1);
        break;
      case 's':
        text += Pad(date.Second(), run >= 2 ? 2 : 1);
        break;
    }
    i += run;
  }
  return text;
}

std::string FormatValue(const Value& value, std::string_view format) {
  if (format.empty()) return PlainText(value);
  switch (value.kind) {
    case Value::kNull:
      return std::string();
    case Value::kDate:
      // A date under a number format shows its day number.
      return IsDateFormat(format) ? FormatDate(value.number, format) : FormatNumber(value.number, format);
    case Value::kNumber:
    case Value::kBool:
      return FormatNumber(value.number, format);
    case Value::kText: {
      // Text is converted first, so a date or number held as text follows the format too.
      if (IsDateFormat(format)) {
        const Value date = ValueFromText(value.text, FieldType::kDateTime);
        return date.IsNull() ? value.text : FormatDate(date.number, format);
      }
      const Value number = ValueFromText(value.text, FieldType::kFloat);
      return number.IsNull() ? value.text : FormatNumber(number.number, format);
    }
  }
  return PlainText(value);
}

}  // namespace rt::report
