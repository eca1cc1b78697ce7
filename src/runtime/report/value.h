#pragma once
// Values of report fields and parameters: typed, converted from the texts the program hands over.
#include <string>
#include <string_view>

namespace rt::report {

// Field and parameter types. 1 is text, as table printing declares its fields.
enum class FieldType { kString = 1, kInteger = 2, kFloat = 3, kCurrency = 4, kBoolean = 5, kDateTime = 6 };

struct Value {
  enum Kind { kNull, kNumber, kText, kDate, kBool };
  Kind kind = kNull;
  double number = 0;  // numbers, dates (run-time day numbers) and booleans (1 / 0)
  std::string text;   // GBK

  static Value Number(double v) { return Value{kNumber, v, {}}; }
  static Value Text(std::string t) { return Value{kText, 0, std::move(t)}; }
  static Value Date(double days) { return Value{kDate, days, {}}; }
  static Value Bool(bool b) { return Value{kBool, b ? 1.0 : 0.0, {}}; }
  bool IsNull() const { return kind == kNull; }
};

// A text as the type holds it: numbers read digits, a sign, a decimal point and group commas
// ("1,234.5"), a text that is no number is null; dates read the run time's date texts; booleans
// read 真, 是, true and 1 as true; empty text is null for every type but text.
Value ValueFromText(std::string_view gbk, FieldType type);

// The plain text of a value: numbers without float noise, dates as the run time writes them.
std::string PlainText(const Value& value);

// A value as a number for arithmetic; false for a text that is no number. Null reads as 0.
bool NumberOf(const Value& value, double* number);

FieldType FieldTypeFromName(std::string_view name, bool* known);

}  // namespace rt::report
