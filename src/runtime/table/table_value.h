#pragma once
// Field descriptions and field values of the table engine. Texts are GBK bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/date_time.h"
#include "runtime/text/field_declaration.h"

namespace rt {

// The engine's field types. The numbers are the type codes business code keeps in its own
// tables and layout files ("10" text, "8" date-time, "12" memo), so they never change.
enum class FieldType : int {
  Byte = 1,
  Short = 2,
  Integer = 3,
  Long = 4,
  Float = 5,
  Double = 6,
  Logical = 7,
  DateTime = 8,
  RoutinePointer = 9,
  Text = 10,
  Bytes = 11,
  Memo = 12,
};

// True for the codes above.
bool IsFieldType(int code);
// True for the number types, Byte to Double.
bool IsNumberFieldType(FieldType type);

// One field of a table: its name (kept exactly, Chinese names included), type and length. The
// length bounds a Text field in GBK bytes; other types keep it only as a description.
struct FieldDesc {
  std::string name;
  FieldType type = FieldType::Text;
  int length = 20;
  // For a text composed of items (names joined by "!", lines by "$"): the GBK characters that
  // part its items, declared once with the field. No item may hold one; the engine ignores it.
  std::string separators;
  // A name that finds, joins or books a record: an entry declared to reach it stores what is typed
  // without blanks at its ends (rt::FieldDeclaration::Typed). The engine ignores it.
  bool key_name = false;
  // Where the text goes next: the fields it is copied into and the composed texts it joins, each
  // as that place declares itself (core/entry_fields.h's GoesTo), places they go in turn included.
  // An entry declared to reach this field takes the narrowest of them and refuses their
  // separators. The engine ignores it.
  std::vector<DeclaredField> flows;
};

// A typed value read from or written to a field. Writing converts it to the field's type (text
// to number for numeric fields, number to text for text fields); reading gives the field's type.
// The To* readers convert between kinds and never fail: unreadable text gives 0 or the empty date.
struct ValueView;

class Value {
 public:
  enum class Kind : unsigned char { Empty, Integer, Real, Logical, DateTime, Text, Bytes };

  Value() = default;
  Value(int v) : kind_(Kind::Integer), int_(v) {}
  Value(long v) : kind_(Kind::Integer), int_(v) {}
  Value(long long v) : kind_(Kind::Integer), int_(v) {}
  Value(double v) : kind_(Kind::Real), real_(v) {}
  Value(bool v) : kind_(Kind::Logical), int_(v ? 1 : 0) {}
  Value(rt::DateTime v) : kind_(Kind::DateTime), real_(v.Days()) {}
  Value(const char* gbk) : kind_(Kind::Text), text_(gbk) {}
  Value(std::string gbk) : kind_(Kind::Text), text_(std::move(gbk)) {}
  Value(std::string_view gbk) : kind_(Kind::Text), text_(gbk) {}
  static Value FromBytes(std::string bytes);

  Kind kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::Empty; }

  // Numbers as the run time writes them, logical as "真"/"假", date-times as their date text,
  // bytes as they are.
  std::string ToText() const;
  double ToNumber() const;
  // Reals are cut toward zero.
  std::int64_t ToInt() const;
  // Non-zero numbers, "真", "true" and texts of a non-zero number are true.
  bool ToLogical() const;
  rt::DateTime ToDateTime() const;
  // The value as a view into this one (see ValueView).
  ValueView View() const;

  friend bool operator==(const Value& a, const Value& b) = default;

 private:
  Kind kind_ = Kind::Empty;
  std::int64_t int_ = 0;
  double real_ = 0;
  std::string text_;
};

// A value seen where it lies, for a visit that keeps only what it makes of it: no copy of a text
// is made. Its kind is the Value's; `number` is ToNumber for the numeric kinds (0 for texts),
// `bytes` the text or bytes (empty for the others). Valid only while what it views is.
struct ValueView {
  Value::Kind kind = Value::Kind::Empty;
  double number = 0;
  std::string_view bytes;
};

// The value a blank record holds in a field of this type: "", 0, false or the empty date.
Value BlankValue(FieldType type);

}  // namespace rt
