#pragma once
// How table operations name fields and choose records: field references, the declarative
// filter that runs inside the engine, and condition and value routines of the caller.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/table/table_value.h"
#include "runtime/text/date_time.h"

namespace rt {

class TableFile;

// A field by name (exact bytes) or by position counted from 1. It only refers to the caller's
// text for the length of one call.
class FieldRef {
 public:
  FieldRef(int position) : position_(position) {}
  FieldRef(const char* name) : name_(name) {}
  FieldRef(std::string_view name) : name_(name) {}
  FieldRef(const std::string& name) : name_(name) {}

  bool ByName() const { return position_ == 0; }
  int position() const { return position_; }
  std::string_view name() const { return name_; }

 private:
  int position_ = 0;
  std::string_view name_;
};

// A routine of the caller, called with the record under test as the table's current record.
// It reads fields of the table it is handed and changes nothing.
using Condition = std::function<bool(const TableFile&)>;
using ValueRoutine = std::function<Value(const TableFile&)>;
using NumberRoutine = std::function<double(const TableFile&)>;

// A declarative record filter: every term must hold. It runs inside the engine with bound
// parameters, so large tables are searched without reading each record into the program.
class TableFilter {
 public:
  // The field holds exactly this value (texts byte for byte, numbers numerically).
  TableFilter& Equals(FieldRef field, Value value);
  // A text or memo field begins with these bytes; an empty prefix accepts every record.
  TableFilter& StartsWith(FieldRef field, std::string prefix);
  // A text or memo field equals `path` or begins with `path` followed by `separator` (a category
  // and everything under it, never a sibling whose title merely begins the same); an empty path
  // accepts every record. Compared as bytes, so a separator byte inside a double-byte character
  // of the field never ends a title early: the path ends on a character boundary of the field.
  TableFilter& InPath(FieldRef field, std::string path, std::string separator);
  // A text or memo field holds these bytes anywhere (a byte match, so it may start inside a
  // double-byte character: callers that need whole characters test the records it accepts); an
  // empty text accepts every record.
  TableFilter& Contains(FieldRef field, std::string bytes);
  // A text or memo field lists `piece` among its pieces (table_keys.h). It narrows: on a file that
  // keeps the field's pieces it reads their index, otherwise it accepts every record holding the
  // bytes (as Contains), so callers test the records it accepts. An empty piece accepts none.
  TableFilter& HasPiece(FieldRef field, std::string piece);
  // The date part of a date-time field lies from first_day to last_day, both included.
  TableFilter& DateBetween(FieldRef field, rt::DateTime first_day, rt::DateTime last_day);
  // A date-time field lies in this month of this year.
  TableFilter& InMonth(FieldRef field, int year, int month);

  // Numeric terms on number, integer and date-time fields (refused on texts), with the tolerance
  // of 1e-7 that the books compare amounts, years and months with.
  static constexpr double kTolerance = 1e-7;
  // |field - x| <= 1e-7.
  TableFilter& NumberEquals(FieldRef field, double x);
  // low - 1e-7 <= field <= high + 1e-7.
  TableFilter& NumberBetween(FieldRef field, double low, double high);
  // field <= x + 1e-7.
  TableFilter& NumberAtMost(FieldRef field, double x);
  // x - field > 1e-7: the field lies clearly below x.
  TableFilter& NumberBefore(FieldRef field, double x);
  // The field differs from this value, compared as Equals compares (a blank field equals its
  // blank value, so NotEquals(field, "") keeps the records whose text is not empty).
  TableFilter& NotEquals(FieldRef field, Value value);
  // The field equals any of the values, compared as Equals; an empty list accepts no record.
  TableFilter& OneOf(FieldRef field, std::vector<Value> values);
  // A text or memo field begins with any of the prefixes (GBK bytes, as StartsWith); an empty list
  // accepts no record, an empty prefix in the list every record.
  TableFilter& StartsWithAny(FieldRef field, std::vector<std::string> prefixes);
  // The date part of a date-time field falls in this month (1-12) or on this day of the month
  // (1-31), whatever the year, exactly as rt::DateTime splits it.
  TableFilter& MonthOfYear(FieldRef field, int month);
  TableFilter& DayOfMonth(FieldRef field, int day);
  // The record is one of the first `last` records (numbered as they are now): a view of what a
  // table held when it had `last` records, as long as records were only appended since.
  TableFilter& RecordsUpTo(int last);

  bool IsEmpty() const { return terms_.empty(); }

  struct Term {
    enum class Kind {
      Equals,
      StartsWith,
      Contains,
      Range,
      InPath,
      NumberEquals,
      NumberBetween,
      NumberBefore,
      NotEquals,
      OneOf,
      StartsWithAny,
      MonthOfYear,
      DayOfMonth,
      HasPiece,
      RecordsUpTo,
    } kind = Kind::Equals;
    std::string name;  // empty when the field is given by position
    int position = 0;
    Value value;            // Equals
    std::string prefix;     // StartsWith; the bytes of Contains and HasPiece; the path of InPath
    std::string separator;  // InPath
    double low = 0;         // Range: low <= field < high
    double high = 0;
    std::vector<Value> values;          // OneOf
    std::vector<std::string> prefixes;  // StartsWithAny
    int part = 0;                       // MonthOfYear, DayOfMonth; the last record of RecordsUpTo
  };
  const std::vector<Term>& terms() const { return terms_; }

 private:
  TableFilter& Add(Term::Kind kind, const FieldRef& field);
  std::vector<Term> terms_;
};

// The order in which a read hands over the records it accepts: ascending by each listed field in
// turn, records equal in all of them in record order. Values compare as SQLite orders stored
// values: numbers by value (1 and 1.0 alike) before texts, texts as GBK bytes. No field: record
// order. The engine reads the accepted records in one statement and sorts them itself (a grouped
// sum only keeps each key's first record in the order), so a reader never depends on where a
// writer put a record.
class RecordOrder {
 public:
  RecordOrder() = default;
  RecordOrder(std::initializer_list<std::string> fields) : fields_(fields) {}
  explicit RecordOrder(std::vector<std::string> fields) : fields_(std::move(fields)) {}

  const std::vector<std::string>& fields() const { return fields_; }
  bool IsRecordOrder() const { return fields_.empty(); }

 private:
  std::vector<std::string> fields_;
};

// The records an operation visits: all of them, those a filter accepts, those a condition
// routine accepts, or those both accept (the filter narrows first, inside the engine); and the
// order the reads that hand records over meet them in (ReadFields, VisitFields, CopyTo, SortTo
// after its key, AppendFrom, GroupSums), record order unless one is given. Find, counts, sums,
// extremes, marks and writes do not depend on it.
class Selection {
 public:
  Selection() = default;
  Selection(TableFilter filter) : filter_(std::move(filter)) {}
  template <typename F>
  requires std::is_invocable_r_v<bool, F&, const TableFile&> Selection(F condition)
      : condition_(std::move(condition)) {}
  Selection(TableFilter filter, Condition condition)
      : filter_(std::move(filter)), condition_(std::move(condition)) {}
  Selection(TableFilter filter, RecordOrder order) : filter_(std::move(filter)), order_(std::move(order)) {}

  const TableFilter& filter() const { return filter_; }
  const Condition& condition() const { return condition_; }
  const RecordOrder& order() const { return order_; }
  bool IsAll() const { return filter_.IsEmpty() && !condition_; }

 private:
  TableFilter filter_;
  Condition condition_;
  RecordOrder order_;
};

// One field to write: a value, or a value routine evaluated on the record being written.
struct FieldValue {
  FieldValue(FieldRef f, Value v) : field(f), value(std::move(v)) {}
  FieldValue(FieldRef f, ValueRoutine r) : field(f), routine(std::move(r)) {}

  FieldRef field;
  Value value;
  ValueRoutine routine;
};

}  // namespace rt
