// Declarative filters, visits of the records a selection accepts, find, count and sums.
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Stmt;

TableFilter& TableFilter::Add(Term::Kind kind, const FieldRef& field) {
  Term term;
  term.kind = kind;
  if (field.ByName()) {
    term.name = std::string(field.name());
  } else {
    term.position = field.position();
  }
  terms_.push_back(std::move(term));
  return *this;
}

TableFilter& TableFilter::Equals(FieldRef field, Value value) {
  Add(Term::Kind::Equals, field).terms_.back().value = std::move(value);
  return *this;
}

TableFilter& TableFilter::StartsWith(FieldRef field, std::string prefix) {
  Add(Term::Kind::StartsWith, field).terms_.back().prefix = std::move(prefix);
  return *this;
}

TableFilter& TableFilter::Contains(FieldRef field, std::string bytes) {
  Add(Term::Kind::Contains, field).terms_.back().prefix = std::move(bytes);
  return *this;
}

TableFilter& TableFilter::InPath(FieldRef field, std::string path, std::string separator) {
  Term& term = Add(Term::Kind::InPath, field).terms_.back();
  term.prefix = std::move(path);
  term.separator = std::move(separator);
  return *this;
}

TableFilter& TableFilter::DateBetween(FieldRef field, DateTime first_day, DateTime last_day) {
  Term& term = Add(Term::Kind::Range, field).terms_.back();
  term.low = first_day.DatePart().Days();
  term.high = last_day.DatePart().AddDays(1).Days();
  return *this;
}

TableFilter& TableFilter::InMonth(FieldRef field, int year, int month) {
  Term& term = Add(Term::Kind::Range, field).terms_.back();
  term.low = DateTime::FromParts(year, month, 1).Days();
  term.high = DateTime::FromParts(year, month + 1, 1).Days();
  return *this;
}

namespace {
bool IsTextLike(FieldType type) {
  return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Bytes;
}

// "c >= prefix AND c < next AND " where next is the least byte string above every string that
// begins with the prefix (no upper end when the prefix is all 0xFF bytes).
std::string PrefixRange(const std::string& column, const std::string& prefix,
                        std::vector<table_detail::Param>& params) {
  std::string next = prefix;
  while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
  params.push_back(prefix);
  if (next.empty()) return column + " >= ? AND ";
  next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
  params.push_back(next);
  return column + " >= ? AND " + column + " < ? AND ";
}
}  // namespace

bool TableFile::Impl::CompileFilter(const TableFilter& filter, std::string& where,
                                    std::vector<Param>& params) const {
  // The fields the filter fixes with Equals: a number term on the field after them in a key can
  // seek that key's index.
  std::vector<int> fixed;
  for (const TableFilter::Term& term : filter.terms()) {
    if (term.kind != TableFilter::Term::Kind::Equals) continue;
    if (term.name.empty()) fixed.push_back(term.position);
    for (std::size_t i = 0; !term.name.empty() && i < fields.size(); ++i)
      if (fields[i].name == term.name) fixed.push_back(static_cast<int>(i) + 1);
  }
  for (const TableFilter::Term& term : filter.terms()) {
    if (term.kind == TableFilter::Term::Kind::RecordsUpTo) {
      where += (where.empty() ? "" : " AND ") + std::string("rid <= ?");
      params.push_back(static_cast<std::int64_t>(term.part));
      continue;
    }
    const int s = ColumnOf(term.name.empty() ? FieldRef(term.position) : FieldRef(term.name));
    if (s == 0) return false;
    const FieldDesc& field = fields[s - 1];
    const std::string column = ColumnName(s);
    std::string clause;
    switch (term.kind) {
      case TableFilter::Term::Kind::Equals:
        clause = column + " = ?";
        // A longer text than the field holds matches nothing, so it is compared uncut.
        params.push_back(IsTextLike(field.type) ? Param(term.value.ToText())
                                                : table_detail::StoredValue(field, term.value));
        break;
      case TableFilter::Term::Kind::StartsWith:
        if (field.type != FieldType::Text && field.type != FieldType::Memo) {
          return Fail("前缀条件只能用于文本字段：" + field.name);
        }
        if (term.prefix.empty()) continue;
        // substr of a blob counts bytes, so the prefix is matched as GBK bytes. A prefix alone is a
        // lookup (a quick code): the byte range in front of it (texts are blobs, compared as
        // bytes) lets an index on the field serve. Beside other terms it is a report's filter,
        // which matches many records and reads faster in record order.
        clause = (filter.terms().size() == 1 ? PrefixRange(column, term.prefix, params) : std::string()) +
                 "substr(" + column + ", 1, ?) = ?";
        params.push_back(static_cast<std::int64_t>(term.prefix.size()));
        params.push_back(term.prefix);
        break;
      case TableFilter::Term::Kind::Contains:
        if (field.type != FieldType::Text && field.type != FieldType::Memo) {
          return Fail("包含条件只能用于文本字段：" + field.name);
        }
        if (term.prefix.empty()) continue;
        // instr of two blobs compares bytes; LIKE would treat "%" and "_" in the text as patterns.
        clause = "instr(" + column + ", ?) > 0";
        params.push_back(term.prefix);
        break;
      case TableFilter::Term::Kind::InPath:
        if (field.type != FieldType::Text && field.type != FieldType::Memo) {
          return Fail("路径条件只能用于文本字段：" + field.name);
        }
        if (term.prefix.empty()) continue;
        clause = "(" + column + " = ? OR substr(" + column + ", 1, ?) = ?)";
        params.push_back(term.prefix);
        params.push_back(static_cast<std::int64_t>(term.prefix.size() + term.separator.size()));
        params.push_back(term.prefix + term.separator);
        break;
      case TableFilter::Term::Kind::Range:
        if (IsTextLike(field.type)) return Fail("日期条件不能用于文本字段：" + field.name);
        clause = "(" + column + " >= ? AND " + column + " < ?)";
        params.push_back(term.low);
        params.push_back(term.high);
        break;
      default:
        // The terms of table_terms.cpp; an empty clause accepts every record.
        if (!CompileMoreTerm(term, s, KeySeeks(s, fixed), clause, params)) return false;
        if (clause.empty()) continue;
        break;
    }
    where += (where.empty() ? "" : " AND ") + clause;
  }
  return true;
}

bool TableFile::Impl::OrderColumns(const RecordOrder& order, std::vector<int>& columns,
                                   int key_column) const {
  columns.clear();
  if (key_column > 0) columns.push_back(key_column);
  for (const std::string& name : order.fields()) {
    const int s = ColumnOf(name);
    if (s == 0) return false;
    columns.push_back(s);
  }
  return true;
}

bool TableFile::Impl::OrderClause(const RecordOrder& order, std::string& clause) const {
  std::vector<int> columns;
  if (!OrderColumns(order, columns)) return false;
  clause.clear();
  for (const int s : columns) clause += "+" + ColumnName(s) + ", ";
  // Equal keys keep record order, so a sort never mixes up what a writer put together.
  clause += "rid";
  return true;
}

bool TableFile::Impl::PrepareSelect(Stmt& stmt, const std::string& list, const TableFilter& filter,
                                    std::int64_t from_rid, const std::string& order) {
  std::string where;
  std::vector<Param> params;
  if (!CompileFilter(filter, where, params)) return false;
  std::string sql = "SELECT " + list + " FROM " + Qualified("records") + " WHERE rid >= ?";
  if (!where.empty()) sql += " AND " + where;
  if (!order.empty()) sql += " ORDER BY " + order;
  const int rc = stmt.Prepare(db, sql);
  if (rc != SQLITE_OK) return FailRc(rc);
  sqlite3_bind_int64(stmt.get(), 1, from_rid);
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt.get(), static_cast<int>(i) + 2, params[i]);
  return true;
}

bool TableFile::Impl::Visit(const Selection& selection, std::int64_t from_rid, const std::string& order,
                            int only_column, const RowVisitor& visit) {
  if (!RequireOpen()) return false;
  const std::int64_t n = Count();
  if (count_stale) return false;
  const Condition& condition = selection.condition();
  const bool narrow = only_column > 0 && !condition;
  Stmt stmt;
  const std::string list = narrow ? "rid, " + ColumnName(only_column)
                                  : table_detail::FullSelectList(static_cast<int>(fields.size()));
  if (!PrepareSelect(stmt, list, selection.filter(), from_rid, order.empty() ? "rid" : order)) return false;
  // Storage column s sits at first_col + s.
  const int first_col = narrow ? 1 - only_column : 1;
  // Without a filter, in record order, every number from the first on must come: a gap shows
  // damage. Any visit refuses a number outside 1 … N.
  const bool consecutive = selection.filter().IsEmpty() && (order.empty() || order == "rid");
  std::int64_t expected = from_rid;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::int64_t rid = sqlite3_column_int64(stmt.get(), 0);
    if (rid < 1 || rid > n || (consecutive && rid != expected++)) return FailRc(SQLITE_CORRUPT);
    table_detail::ProbeScope probe_scope(*this, stmt.get(), first_col, rid);
    if (condition && !condition(*owner)) continue;
    if (!visit(stmt.get(), first_col, rid)) return true;
  }
  return rc == SQLITE_DONE || FailRc(rc);
}

namespace table_detail {

ProbeScope::ProbeScope(TableFile::Impl& t, sqlite3_stmt* row, int first_col, std::int64_t rid)
    : t_(t), row_(t.probe), first_col_(t.probe_first_col), rid_(t.probe_rid) {
  t.probe = row;
  t.probe_first_col = first_col;
  t.probe_rid = rid;
}

ProbeScope::~ProbeScope() {
  t_.probe = row_;
  t_.probe_first_col = first_col_;
  t_.probe_rid = rid_;
}

}  // namespace table_detail

// ---- TableFile: find, count and sums ----

bool TableFile::Find(const Selection& selection) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen() || AtEnd()) return false;
  std::int64_t found = 0;
  if (!t.Visit(selection, t.cur, "", 1, [&](sqlite3_stmt*, int, std::int64_t rid) {
        found = rid;
        return false;
      })) {
    return false;
  }
  t.cur = found != 0 ? found : t.Count() + 1;
  return found != 0;
}

int TableFile::Count(const Selection& selection) const {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return -1;
  if (!selection.condition()) {
    Stmt stmt;
    if (!t.PrepareSelect(stmt, "count(*)", selection.filter(), 1, "")) return -1;
    const int rc = sqlite3_step(stmt.get());
    return rc == SQLITE_ROW ? sqlite3_column_int(stmt.get(), 0) : (t.FailRc(rc), -1);
  }
  int n = 0;
  const bool ok = t.Visit(selection, 1, "", 0, [&](sqlite3_stmt*, int, std::int64_t) {
    ++n;
    return true;
  });
  return ok ? n : -1;
}

std::optional<double> TableFile::Sum(FieldRef field, const Selection& selection) const {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  const int s = t.ColumnOf(field);
  if (s == 0) return std::nullopt;
  const FieldType type = t.fields[s - 1].type;
  double sum = 0;
  bool refused = false;
  const bool ok = t.Visit(selection, 1, "", s, [&](sqlite3_stmt* row, int first_col, std::int64_t rid) {
    if (table_detail::ColumnNotANumber(row, first_col + s, type)) {
      refused = !t.Fail(table_detail::NotANumberText(t.fields[s - 1].name, rid));
      return false;
    }
    sum += table_detail::ColumnNumber(row, first_col + s, type);
    return true;
  });
  return ok && !refused ? std::optional<double>(sum) : std::nullopt;
}

std::optional<double> TableFile::Sum(const NumberRoutine& routine, const Selection& selection) const {
  const table_detail::EarlierReason earlier;
  double sum = 0;
  bool refused = false;
  const bool ok = impl_->Visit(selection, 1, "", 0, [&](sqlite3_stmt*, int, std::int64_t) {
    sum += routine(*this);
    // A read that met a figure that is no number gave 0 and said so: the sum is refused.
    refused = !TableLastError().empty();
    return !refused;
  });
  return ok && !refused ? std::optional<double>(sum) : std::nullopt;
}

namespace {
std::optional<double> Extreme(TableFile::Impl& t, const FieldRef& field, const Selection& selection,
                              bool max) {
  const int s = t.ColumnOf(field);
  if (s == 0) return std::nullopt;
  const FieldType type = t.fields[s - 1].type;
  std::optional<double> best;
  bool refused = false;
  const bool ok = t.Visit(selection, 1, "", s, [&](sqlite3_stmt* row, int first_col, std::int64_t rid) {
    if (table_detail::ColumnNotANumber(row, first_col + s, type)) {
      refused = !t.Fail(table_detail::NotANumberText(t.fields[s - 1].name, rid));
      return false;
    }
    const double v = table_detail::ColumnNumber(row, first_col + s, type);
    if (!best || (max ? v > *best : v < *best)) best = v;
    return true;
  });
  if (!ok || refused) return std::nullopt;
  return best.value_or(0);
}
}  // namespace

std::optional<double> TableFile::Max(FieldRef field, const Selection& selection) const {
  const table_detail::EarlierReason earlier;
  return Extreme(*impl_, field, selection, true);
}

std::optional<double> TableFile::Min(FieldRef field, const Selection& selection) const {
  const table_detail::EarlierReason earlier;
  return Extreme(*impl_, field, selection, false);
}

}  // namespace rt
