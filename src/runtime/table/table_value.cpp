/*
 * Converts a typed value to the kind a caller asks for, and makes the blank value of each field
 * type. Which member holds the data depends on the kind: int_ for whole numbers and logicals,
 * real_ for reals and date-times, text_ for texts and bytes. ToInt, ToLogical, ToDateTime and View
 * deal with their special kinds first and leave the rest to ToNumber.
 */
#include "runtime/table/table_value.h"

#include <cmath>
#include <limits>

#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace rt {

bool IsFieldType(int code) { return code >= 1 && code <= 12; }

// Relies on the codes' order: Byte (1) to Double (6) are adjacent, Logical (7) is outside.
bool IsNumberFieldType(FieldType type) { return type >= FieldType::Byte && type <= FieldType::Double; }

Value Value::FromBytes(std::string bytes) {
  Value v(std::move(bytes));
  v.kind_ = Kind::Bytes;
  return v;
}

std::string Value::ToText() const {
  switch (kind_) {
    case Kind::Empty:
      return {};
    case Kind::Integer:
      return IntToText(int_);
    case Kind::Real:
      return NumberToText(real_);
    case Kind::Logical:
      return int_ ? "真" : "假";
    case Kind::DateTime:
      return rt::DateTime(real_).ToText();
    case Kind::Text:
    case Kind::Bytes:
      return text_;
  }
  return {};
}

double Value::ToNumber() const {
  switch (kind_) {
    case Kind::Integer:
    case Kind::Logical:
      return static_cast<double>(int_);
    case Kind::Real:
    case Kind::DateTime:
      return real_;
    case Kind::Text:
      return TextToNumber(text_);
    default:
      return 0;
  }
}

std::int64_t Value::ToInt() const {
  // Returned directly, since a double cannot hold every whole number above 2^53.
  if (kind_ == Kind::Integer || kind_ == Kind::Logical) return int_;
  const double d = std::trunc(ToNumber());
  if (std::isnan(d)) return 0;
  // 2^63 as a double; casting a figure at or past it would be undefined, so 1e19 gives the largest
  // int64.
  if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

bool Value::ToLogical() const {
  if (kind_ == Kind::Text) {
    return text_ == "真" || EqualsIgnoreCase(text_, "true") || TextToNumber(text_) != 0;
  }
  return ToNumber() != 0;
}

rt::DateTime Value::ToDateTime() const {
  if (kind_ == Kind::Text) {
    rt::DateTime d;
    ParseDateTime(text_, d);
    return d;
  }
  if (kind_ == Kind::Bytes) return {};
  // The number counts days: 2.5 is noon of the second day after day 0.
  return rt::DateTime(ToNumber());
}

ValueView Value::View() const {
  const bool text = kind_ == Kind::Text || kind_ == Kind::Bytes;
  return {kind_, text ? 0.0 : ToNumber(), text ? std::string_view(text_) : std::string_view()};
}

// The kind matters too: == compares it, so Value(0) and Value(0.0) differ.
Value BlankValue(FieldType type) {
  switch (type) {
    case FieldType::Float:
    case FieldType::Double:
      return Value(0.0);
    case FieldType::Logical:
      return Value(false);
    case FieldType::DateTime:
      return Value(rt::DateTime());
    case FieldType::Text:
    case FieldType::Memo:
      return Value(std::string());
    case FieldType::Bytes:
      return Value::FromBytes({});
    default:
      return Value(0);
  }
}

}  // namespace rt
