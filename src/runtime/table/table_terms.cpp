// The numeric, not-equal, one-of and month/day terms of the declarative filter.
#include <cmath>

#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::Param;

TableFilter& TableFilter::NumberEquals(FieldRef field, double x) {
  Add(Term::Kind::NumberEquals, field).terms_.back().low = x;
  return *this;
}

TableFilter& TableFilter::NumberBetween(FieldRef field, double low, double high) {
  Term& term = Add(Term::Kind::NumberBetween, field).terms_.back();
  term.low = low - kTolerance;
  term.high = high + kTolerance;
  return *this;
}

TableFilter& TableFilter::NumberAtMost(FieldRef field, double x) {
  Term& term = Add(Term::Kind::NumberBetween, field).terms_.back();
  term.low = -HUGE_VAL;
  term.high = x + kTolerance;
  return *this;
}

TableFilter& TableFilter::NumberBefore(FieldRef field, double x) {
  Add(Term::Kind::NumberBefore, field).terms_.back().low = x;
  return *this;
}

TableFilter& TableFilter::NotEquals(FieldRef field, Value value) {
  Add(Term::Kind::NotEquals, field).terms_.back().value = std::move(value);
  return *this;
}

TableFilter& TableFilter::OneOf(FieldRef field, std::vector<Value> values) {
  Add(Term::Kind::OneOf, field).terms_.back().values = std::move(values);
  return *this;
}

TableFilter& TableFilter::StartsWithAny(FieldRef field, std::vector<std::string> prefixes) {
  Add(Term::Kind::StartsWithAny, field).terms_.back().prefixes = std::move(prefixes);
  return *this;
}

TableFilter& TableFilter::HasPiece(FieldRef field, std::string piece) {
  Add(Term::Kind::HasPiece, field).terms_.back().prefix = std::move(piece);
  return *this;
}

TableFilter& TableFilter::RecordsUpTo(int last) {
  Term term;
  term.kind = Term::Kind::RecordsUpTo;
  term.part = last;
  terms_.push_back(std::move(term));
  return *this;
}

TableFilter& TableFilter::MonthOfYear(FieldRef field, int month) {
  Add(Term::Kind::MonthOfYear, field).terms_.back().part = month;
  return *this;
}

TableFilter& TableFilter::DayOfMonth(FieldRef field, int day) {
  Add(Term::Kind::DayOfMonth, field).terms_.back().part = day;
  return *this;
}

namespace table_detail {

bool IsTextField(FieldType type) {
  return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Bytes;
}

Param EqualsParam(const FieldDesc& field, const Value& value) {
  // A longer text than the field holds matches nothing, so it is compared uncut.
  return IsTextField(field.type) ? Param(value.ToText()) : StoredValue(field, value);
}

// The day number of the date part of a stored date-time, split as rt::DateTime splits it: the
// whole days toward zero, and a time that rounds to 24:00 carried one day away from zero.
std::string DayNumberSql(const std::string& column) {
  const std::string whole = "CAST(" + column + " AS INTEGER)";
  return "(" + whole + " + CASE WHEN abs(" + column + " - " + whole +
         ") * 86400 >= 86399.5 THEN (CASE WHEN " + column + " >= 0 THEN 1 ELSE -1 END) ELSE 0 END)";
}

}  // namespace table_detail

bool TableFile::Impl::CompileMoreTerm(const TableFilter::Term& term, int s, bool seek, std::string& clause,
                                      std::vector<Param>& params) const {
  using Kind = TableFilter::Term::Kind;
  const FieldDesc& field = fields[s - 1];
  const std::string column = table_detail::ColumnName(s);
  const bool text = table_detail::IsTextField(field.type);
  switch (term.kind) {
    case Kind::NumberEquals:
    case Kind::NumberBetween:
    case Kind::NumberBefore:
      if (text) return Fail("数值条件不能用于文本字段：" + field.name);
      if (term.kind == Kind::NumberEquals) {
        // Where a key's index can seek it, a range in front (a little wider than the tolerance,
        // whatever the rounding of x ± m) lets it; the exact test decides. Elsewhere (a year that
        // most records share) the records are read in order instead.
        clause = "abs(" + column + " - ?) <= ?)";
        if (seek) {
          const double margin = 2 * TableFilter::kTolerance + std::fabs(term.low) * 1e-15;
          clause = column + " >= ? AND " + column + " <= ? AND " + clause;
          params.push_back(term.low - margin);
          params.push_back(term.low + margin);
        }
        clause = "(" + clause;
        params.push_back(term.low);
        params.push_back(TableFilter::kTolerance);
      } else if (term.kind == Kind::NumberBefore) {
        clause = "? - " + column + " > ?";
        params.push_back(term.low);
        params.push_back(TableFilter::kTolerance);
      } else {
        if (std::isfinite(term.low)) {
          clause = column + " >= ? AND ";
          params.push_back(term.low);
        }
        clause = "(" + clause + column + " <= ?)";
        params.push_back(term.high);
      }
      return true;
    case Kind::NotEquals:
      clause = column + " <> ?";
      params.push_back(table_detail::EqualsParam(field, term.value));
      return true;
    case Kind::OneOf:
      if (term.values.empty()) {
        clause = "0";
        return true;
      }
      clause = column + " IN (";
      for (std::size_t i = 0; i < term.values.size(); ++i) {
        clause += i ? ", ?" : "?";
        params.push_back(table_detail::EqualsParam(field, term.values[i]));
      }
      clause += ")";
      return true;
    case Kind::StartsWithAny:
      if (field.type != FieldType::Text && field.type != FieldType::Memo) {
        return Fail("前缀条件只能用于文本字段：" + field.name);
      }
      if (term.prefixes.empty()) {
        clause = "0";
        return true;
      }
      for (const std::string& prefix : term.prefixes) {
        if (prefix.empty()) return true;  // accepts every record: no clause
      }
      for (const std::string& prefix : term.prefixes) {
        clause += (clause.empty() ? "(" : " OR ") + std::string("substr(") + column + ", 1, ?) = ?";
        params.push_back(static_cast<std::int64_t>(prefix.size()));
        params.push_back(prefix);
      }
      clause += ")";
      return true;
    case Kind::HasPiece:
      if (field.type != FieldType::Text && field.type != FieldType::Memo) {
        return Fail("包含条件只能用于文本字段：" + field.name);
      }
      if (term.prefix.empty()) {
        clause = "0";
      } else if (KeepsPieces(s)) {
        clause = "rid IN (SELECT rid FROM " + Qualified(table_detail::PieceTableName(s).c_str()) +
                 " WHERE piece = ?)";
      } else {
        clause = "instr(" + column + ", ?) > 0";
      }
      if (!term.prefix.empty()) params.push_back(term.prefix);
      return true;
    case Kind::MonthOfYear:
    case Kind::DayOfMonth: {
      if (text) return Fail("日期条件不能用于文本字段：" + field.name);
      // SQLite's calendar is the same proleptic Gregorian one; 2415018.5 is the Julian day of
      // 1899-12-30 00:00, day 0.
      clause = std::string("CAST(strftime('") + (term.kind == Kind::MonthOfYear ? "%m" : "%d") + "', " +
               table_detail::DayNumberSql(column) + " + 2415018.5) AS INTEGER) = ?";
      params.push_back(std::int64_t{term.part});
      return true;
    }
    default:
      return true;
  }
}

}  // namespace rt
