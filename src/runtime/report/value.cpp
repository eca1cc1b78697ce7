/*
 * Converts between program texts and typed report values. ValueFromText picks the reading by field
 * type and yields null for an unreadable number or date, PlainText turns a value back into text,
 * and NumberOf supplies the operand for arithmetic. Number texts go through ParseNumber in both
 * directions of use, so fields and expressions accept the same forms.
 */
#include "runtime/report/value.h"

#include <charconv>
#include <cmath>

#include "runtime/text/date_time.h"
#include "runtime/text/number_text.h"

namespace rt::report {
namespace {

// Space and tab lie below the range of GBK second bytes, so trimming cannot cut a character in
// half.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The whole text as a number ("1,234.5", "-3", "2e3"), or false.
bool ParseNumber(std::string_view text, double* number) {
  text = Trim(text);
  std::string digits;
  digits.reserve(text.size());
  // Commas are dropped wherever they stand, without checking the grouping: "1,234.5" and "12,34.5"
  // both read as 1234.5.
  for (char c : text)
    if (c != ',') digits += c;
  if (digits.empty()) return false;
  const char* begin = digits.data();
  // std::from_chars does not accept a leading plus.
  if (*begin == '+') ++begin;
  const char* end = digits.data() + digits.size();
  auto result = std::from_chars(begin, end, *number);
  // The output may already be written when this returns false, as for "12a", so callers use it
  // only after true.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(*number);
}

}  // namespace

Value ValueFromText(std::string_view gbk, FieldType type) {
  // Text is returned before trimming, so its outer spaces survive and an empty text is not null.
  if (type == FieldType::kString) return Value::Text(std::string(gbk));
  const std::string_view text = Trim(gbk);
  if (text.empty()) return Value();
  switch (type) {
    case FieldType::kInteger:
    case FieldType::kFloat:
    case FieldType::kCurrency: {
      double number = 0;
      if (!ParseNumber(text, &number)) return Value();
      // Integers are cut toward zero: "-2.7" gives -2.
      return Value::Number(type == FieldType::kInteger ? std::trunc(number) : number);
    }
    case FieldType::kBoolean:
      // A non-empty text outside this list is false, not null.
      return Value::Bool(text == "真" || text == "是" || text == "true" || text == "True" || text == "TRUE" ||
                         text == "1" || text == "-1");
    case FieldType::kDateTime: {
      DateTime date;
      if (ParseDateTime(text, date)) return Value::Date(date.Days());
      double days = 0;
      // A text that is no date may still be a plain day number.
      if (ParseNumber(text, &days)) return Value::Date(days);
      return Value();
    }
    case FieldType::kString:
      break;
  }
  return Value::Text(std::string(gbk));
}

std::string PlainText(const Value& value) {
  switch (value.kind) {
    case Value::kNull:
      return std::string();
    case Value::kNumber:
      return NumberToText(value.number);
    case Value::kText:
      return value.text;
    case Value::kDate:
      // Dates are held as day numbers, so a DateTime is rebuilt to write the text.
      return DateTime(value.number).ToText();
    case Value::kBool:
      return value.number != 0 ? "真" : "假";
  }
  return std::string();
}

bool NumberOf(const Value& value, double* number) {
  switch (value.kind) {
    case Value::kNull:
      *number = 0;
      return true;
    case Value::kText:
      // Blank text counts as 0, like null.
      if (Trim(value.text).empty()) {
        *number = 0;
        return true;
      }
      return ParseNumber(value.text, number);
    // Numbers, dates and booleans share the number member; true is 1.
    default:
      *number = value.number;
      return true;
  }
}

// Names match exactly, including case. An unknown name gives text as the type, so a caller that
// must refuse it has to pass known, which may be null.
FieldType FieldTypeFromName(std::string_view name, bool* known) {
  struct Named {
    const char* name;
    FieldType type;
  } names[] = {
      {"text", FieldType::kString},       {"string", FieldType::kString},    {"integer", FieldType::kInteger},
      {"int", FieldType::kInteger},       {"real", FieldType::kFloat},       {"float", FieldType::kFloat},
      {"currency", FieldType::kCurrency}, {"bool", FieldType::kBoolean},     {"boolean", FieldType::kBoolean},
      {"date", FieldType::kDateTime},     {"datetime", FieldType::kDateTime}};
  for (const Named& n : names) {
    if (name == n.name) {
      if (known) *known = true;
      return n.type;
    }
  }
  if (known) *known = false;
  return FieldType::kString;
}

}  // namespace rt::report
