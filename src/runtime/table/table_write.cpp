// Writing fields, appending, deletion marks, purge and the caller's write groups.
#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Exec;
using table_detail::Param;
using table_detail::Stmt;

namespace table_detail {

Savepoint::Savepoint(TableFile::Impl& t) : t_(t), rc_(Exec(t.db, "SAVEPOINT tablework")) {
  open_ = rc_ == SQLITE_OK;
}

int Savepoint::Release() {
  if (!open_) return rc_;
  rc_ = Exec(t_.db, "RELEASE tablework");
  if (rc_ == SQLITE_OK) open_ = false;
  return rc_;
}

Savepoint::~Savepoint() {
  if (!open_) return;
  Exec(t_.db, "ROLLBACK TO tablework");
  // Releasing a rolled-back savepoint commits nothing; if even that is refused, end it all (a
  // change across files can then only be rolled back).
  if (Exec(t_.db, "RELEASE tablework") == SQLITE_OK) return;
  if (t_.change != nullptr) {
    t_.change->failed = true;
  } else if (!t_.in_transaction) {
    Exec(t_.db, "ROLLBACK");
  }
}

}  // namespace table_detail

namespace {

// Runs a prepared write with its parameters; true when it completed.
int StepWith(sqlite3_stmt* stmt, const std::vector<Param>& params, int first_index = 1) {
  for (std::size_t i = 0; i < params.size(); ++i)
    table_detail::Bind(stmt, first_index + static_cast<int>(i), params[i]);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

}  // namespace

bool TableFile::Impl::TextFits(int s, const Value& value) const {
  const FieldDesc& field = fields[static_cast<std::size_t>(s) - 1];
  if (field.type != FieldType::Text || value.IsEmpty()) return true;
  // Texts are measured as stored; a number or a date is measured as the text it becomes.
  const ValueView view = value.View();
  const std::size_t size = view.kind == Value::Kind::Text || view.kind == Value::Kind::Bytes
                               ? view.bytes.size()
                               : value.ToText().size();
  if (size <= static_cast<std::size_t>(std::max(field.length, 0))) return true;
  return Fail("“" + field.name + "”最多" + std::to_string(field.length) + "个字节");
}

bool TableFile::Impl::NumberFits(int s, const Value& value) const {
  const FieldDesc& field = fields[static_cast<std::size_t>(s) - 1];
  // A text or a whole number written into a Float or Double field is stored as the figure it reads
  // as ("1e39"), so it is measured as that figure.
  const bool real_field = field.type == FieldType::Float || field.type == FieldType::Double;
  const bool real_value = value.kind() == Value::Kind::Real || value.kind() == Value::Kind::DateTime;
  if (!real_value && !(real_field && !value.IsEmpty())) return true;
  const double number = value.ToNumber();
  // A Float field keeps single precision: a figure past its range would be stored as infinite.
  const bool finite =
      field.type == FieldType::Float ? std::isfinite(static_cast<float>(number)) : std::isfinite(number);
  return finite || Fail(table_detail::NotANumberText(field.name));
}

bool TableFile::Impl::ValueFits(int s, const Value& value) const {
  return TextFits(s, value) && NumberFits(s, value);
}

bool TableFile::Impl::WriteRecords(const std::vector<FieldValue>& values, bool all) {
  const table_detail::EarlierReason earlier;
  if (!RequireOpen()) return false;
  if (!all && !HasCurrent()) return Fail("没有当前记录");
  // A field named twice takes its last value.
  std::vector<int> columns;
  std::vector<const FieldValue*> sources;
  bool routines = false;
  for (const FieldValue& v : values) {
    const int s = ColumnOf(v.field);
    if (s == 0) return false;
    const auto at = std::find(columns.begin(), columns.end(), s);
    if (at == columns.end()) {
      columns.push_back(s);
      sources.push_back(&v);
    } else {
      sources[at - columns.begin()] = &v;
    }
    routines = routines || static_cast<bool>(v.routine);
  }
  if (columns.empty()) return true;
  std::string assignments;
  for (std::size_t i = 0; i < columns.size(); ++i)
    assignments += (i ? ", " : "") + ColumnName(columns[i]) + " = ?";
  // False, with the error set, when a text does not fit its field or a figure is no number.
  const auto evaluate = [&](std::vector<Param>& out) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const FieldValue& v = *sources[i];
      const Value value = v.routine ? v.routine(*owner) : v.value;
      if (!ValueFits(columns[i], value)) return false;
      out.push_back(table_detail::StoredValue(fields[columns[i] - 1], value));
    }
    return true;
  };

  // A write to a field whose pieces the file keeps changes them in the same step.
  const bool pieces = std::any_of(columns.begin(), columns.end(), [&](int s) { return KeepsPieces(s); });
  std::optional<table_detail::Savepoint> group;
  const auto begin_group = [&] {
    group.emplace(*this);
    return group->rc() == SQLITE_OK || FailRc(group->rc());
  };
  const auto end_group = [&](std::int64_t first, std::int64_t last) {
    int rc = pieces ? RefreshPieces(first, last) : SQLITE_OK;
    if (rc == SQLITE_OK) rc = group->Release();
    return rc == SQLITE_OK || FailRc(rc);
  };

  if (all && !routines) {
    std::vector<Param> params;
    if (!evaluate(params) || !BeforeWrite()) return false;
    Stmt stmt(db, "UPDATE " + Qualified("records") + " SET " + assignments);
    if (!stmt) return FailRc(sqlite3_errcode(db));
    if (pieces && !begin_group()) return false;
    const int rc = StepWith(stmt.get(), params);
    if (rc != SQLITE_DONE) return FailRc(rc);
    return !pieces || end_group(1, Count());
  }
  // Every record's values are worked out before the first write, so routines read the records
  // as they were.
  std::vector<std::pair<std::int64_t, std::vector<Param>>> rows;
  bool fits = true;
  if (all) {
    if (!Visit({}, 1, "", 0, [&](sqlite3_stmt*, int, std::int64_t rid) {
          rows.emplace_back(rid, std::vector<Param>());
          fits = evaluate(rows.back().second);
          return fits;
        })) {
      return false;
    }
  } else {
    rows.emplace_back(cur, std::vector<Param>());
    fits = evaluate(rows.back().second);
  }
  if (!fits) return false;
  if (!BeforeWrite()) return false;
  Stmt& stmt = updates[assignments];
  if (!stmt) {
    const int rc =
        stmt.Prepare(db, "UPDATE " + Qualified("records") + " SET " + assignments + " WHERE rid = ?");
    if (rc != SQLITE_OK) return FailRc(rc);
  }
  if (!all && !pieces) {
    rows[0].second.push_back(std::int64_t{cur});
    const int rc = StepWith(stmt.get(), rows[0].second);
    return rc == SQLITE_DONE || FailRc(rc);
  }
  if (!begin_group()) return false;
  for (auto& [rid, params] : rows) {
    params.push_back(std::int64_t{rid});
    const int rc = StepWith(stmt.get(), params);
    if (rc != SQLITE_DONE) return FailRc(rc);
  }
  return all ? end_group(1, Count()) : end_group(cur, cur);
}

bool TableFile::Impl::InsertRecord(const std::vector<Value>& values) {
  const table_detail::EarlierReason earlier;
  if (!RequireOpen()) return false;
  if (values.size() > fields.size()) return Fail("值的个数多于字段数");
  const std::int64_t n = Count();
  if (count_stale) return false;
  if (n >= table_detail::kMaxRecords) return Fail("表的记录数已达上限");
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!ValueFits(static_cast<int>(i) + 1, values[i])) return false;
  if (!BeforeWrite() || !PrepareInsert()) return false;
  std::vector<Param> params{std::int64_t{n + 1}};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    params.push_back(table_detail::StoredValue(fields[i], i < values.size() ? values[i] : Value()));
  }
  if (PieceColumns().empty()) {
    const int rc = StepWith(insert.get(), params);
    if (rc != SQLITE_DONE) return FailRc(rc);
  } else {
    table_detail::Savepoint group(*this);
    int rc = group.rc() == SQLITE_OK ? StepWith(insert.get(), params) : group.rc();
    if (rc == SQLITE_DONE) rc = RefreshPieces(n + 1, n + 1);
    if (rc == SQLITE_OK) rc = group.Release();
    if (rc != SQLITE_OK) return FailRc(rc);
  }
  count = cur = n + 1;
  return true;
}

bool TableFile::Impl::PrepareInsert() {
  if (insert) return true;
  std::string columns = "rid";
  std::string marks = "?";
  for (std::size_t s = 1; s <= fields.size(); ++s) {
    columns += ", " + ColumnName(static_cast<int>(s));
    marks += ", ?";
  }
  const int rc =
      insert.Prepare(db, "INSERT INTO " + Qualified("records") + " (" + columns + ") VALUES (" + marks + ")");
  return rc == SQLITE_OK || FailRc(rc);
}

bool TableFile::Impl::SetMark(const Selection* selection, int mark) {
  const table_detail::EarlierReason earlier;
  if (!RequireOpen()) return false;
  std::vector<Param> params{std::int64_t{mark}};
  if (selection == nullptr || selection->condition()) {
    std::vector<std::int64_t> rids;
    if (selection == nullptr) {
      if (!HasCurrent()) return Fail("没有当前记录");
      rids.push_back(cur);
    } else if (!Visit(*selection, 1, "", 1, [&](sqlite3_stmt*, int, std::int64_t rid) {
                 rids.push_back(rid);
                 return true;
               })) {
      return false;
    }
    if (!BeforeWrite()) return false;
    Stmt stmt(db, "UPDATE " + Qualified("records") + " SET del = ? WHERE rid = ?");
    if (!stmt) return FailRc(sqlite3_errcode(db));
    table_detail::Savepoint group(*this);
    if (group.rc() != SQLITE_OK) return FailRc(group.rc());
    for (std::int64_t rid : rids) {
      const int rc = StepWith(stmt.get(), {params[0], std::int64_t{rid}});
      if (rc != SQLITE_DONE) return FailRc(rc);
    }
    const int rc = group.Release();
    return rc == SQLITE_OK || FailRc(rc);
  }
  std::string where;
  if (!CompileFilter(selection->filter(), where, params) || !BeforeWrite()) return false;
  Stmt stmt(db, "UPDATE " + Qualified("records") + " SET del = ?" +
                    (where.empty() ? std::string() : " WHERE " + where));
  if (!stmt) return FailRc(sqlite3_errcode(db));
  const int rc = StepWith(stmt.get(), params);
  return rc == SQLITE_DONE || FailRc(rc);
}

namespace {

// A purge that moves this many records or more, and at least a quarter of the table, rebuilds the
// part above the first removed record instead of renumbering it in place: renumbering moves every
// row and every index entry twice, which for a year of document lines took longer than copying
// them out and back. The rebuild makes every index of the whole table again, so a few records
// moved in a large table stay in place.
constexpr std::int64_t kPurgeRebuildFrom = 20000;

}  // namespace

bool TableFile::Impl::PurgeByRebuild(std::int64_t first) {
  // The file's indexes (key indexes and index files alike), dropped and made again as they stand.
  std::vector<std::string> index_names, index_sql;
  {
    Stmt list(db, "SELECT name, sql FROM " + Qualified("sqlite_master") + " WHERE type = 'index'");
    if (!list) return false;
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
      const std::string sql = text != nullptr ? text : "";
      const std::string head = "CREATE INDEX ";
      if (name == nullptr || sql.rfind(head, 0) != 0) return false;
      // Only the engine's own names ("ix_c1_c2") are put into SQL.
      for (const char* c = name; *c != 0; ++c)
        if (!(*c == '_' || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
      index_names.push_back(name);
      index_sql.push_back(head + schema + "." + sql.substr(head.size()));
    }
    if (rc != SQLITE_DONE) return false;
  }
  std::string columns = "del";
  for (std::size_t s = 1; s <= fields.size(); ++s) columns += ", " + ColumnName(static_cast<int>(s));
  const std::string records = Qualified("records");
  const std::string from = std::to_string(first);
  // With the indexes dropped, the records kept above the first removed one are copied out in order
  // (the copy numbers them 1, 2, … as it goes), every record from the first removed one on is
  // deleted, and the copies are appended back from there; the indexes are then made again in one
  // sort each.
  std::string sql;
  for (const std::string& name : index_names) sql += "DROP INDEX " + schema + "." + name + ";";
  sql += "CREATE TEMP TABLE purge_move AS SELECT " + columns + " FROM " + records + " WHERE rid > " + from +
         " AND del = 0 ORDER BY rid;" + "DELETE FROM " + records + " WHERE rid >= " + from + ";" +
         "INSERT INTO " + records + " (rid, " + columns + ") SELECT " + std::to_string(first - 1) +
         " + rowid, " + columns + " FROM temp.purge_move ORDER BY rowid;" + "DROP TABLE temp.purge_move;";
  for (const std::string& create : index_sql) sql += create + ";";
  table_detail::Savepoint group(*this);
  int rc = group.rc() == SQLITE_OK ? Exec(db, sql.c_str()) : group.rc();
  if (rc == SQLITE_OK) rc = group.Release();
  if (rc != SQLITE_OK) Exec(db, "DROP TABLE IF EXISTS temp.purge_move");
  return rc == SQLITE_OK;
}

bool TableFile::Impl::Purge() {
  const table_detail::EarlierReason earlier;
  if (!RequireOpen() || !BeforeWrite()) return false;
  // Dropping a table or an index needs every statement of the connection at rest, so the other
  // tables of a change let go of their cursors' statements (they read on from the same record).
  if (change != nullptr)
    for (TableFile::Impl* member : change->members) member->ReleaseScan();
  const std::string records = Qualified("records");
  Stmt marked(db, "SELECT min(rid), count(*), total(rid < ?) FROM " + records + " WHERE del <> 0");
  if (!marked) return FailRc(sqlite3_errcode(db));
  sqlite3_bind_int64(marked.get(), 1, cur);
  int rc = sqlite3_step(marked.get());
  if (rc != SQLITE_ROW) return FailRc(rc);
  const std::int64_t first = sqlite3_column_int64(marked.get(), 0);
  const std::int64_t removed = sqlite3_column_int64(marked.get(), 1);
  const std::int64_t removed_before_cursor = sqlite3_column_int64(marked.get(), 2);
  marked = Stmt();
  if (removed == 0) return true;
  // The pieces the file keeps follow the records to their new numbers, in the same step.
  std::optional<table_detail::Savepoint> pieces;
  if (!PieceColumns().empty()) {
    pieces.emplace(*this);
    rc = pieces->rc() == SQLITE_OK ? RenumberPieces(first) : pieces->rc();
    if (rc != SQLITE_OK) return FailRc(rc);
  }
  const std::int64_t moved = count - first + 1 - removed;
  if (!(moved >= kPurgeRebuildFrom && moved * 4 >= count && PurgeByRebuild(first))) {
    table_detail::Savepoint group(*this);
    // Records above the first removed one move down to close the gaps, in order. The new numbers
    // pass through negative values so that no two records ever share a number on the way.
    const std::string from = std::to_string(first);
    const std::string sql =
        "DELETE FROM " + records + " WHERE del <> 0;" +
        "CREATE TEMP TABLE purge_map (new INTEGER PRIMARY KEY, old INTEGER NOT NULL UNIQUE);"
        "INSERT INTO purge_map (old) SELECT rid FROM " +
        records + " WHERE rid > " + from + " ORDER BY rid;" + "UPDATE " + records + " SET rid = -(" +
        std::to_string(first - 1) + " + (SELECT new FROM purge_map WHERE old = records.rid)) WHERE rid > " +
        from + ";" + "UPDATE " + records + " SET rid = -rid WHERE rid < 0;" + "DROP TABLE temp.purge_map;";
    rc = group.rc() == SQLITE_OK ? Exec(db, sql.c_str()) : group.rc();
    if (rc == SQLITE_OK) rc = group.Release();
    if (rc != SQLITE_OK) return FailRc(rc);
  }
  if (pieces && (rc = pieces->Release()) != SQLITE_OK) return FailRc(rc);
  count -= removed;
  cur -= removed_before_cursor;
  return true;
}

// ---- TableFile: writes ----

bool TableFile::Write(FieldRef field, const Value& value) {
  return impl_->WriteRecords({{field, value}}, false);
}
bool TableFile::Write(FieldRef field, const ValueRoutine& routine) {
  return impl_->WriteRecords({{field, routine}}, false);
}
bool TableFile::Write(const std::vector<FieldValue>& values) { return impl_->WriteRecords(values, false); }
bool TableFile::WriteAll(const std::vector<FieldValue>& values) { return impl_->WriteRecords(values, true); }
bool TableFile::Append(const std::vector<Value>& values) { return impl_->InsertRecord(values); }
bool TableFile::AppendBlank() { return impl_->InsertRecord({}); }
bool TableFile::MarkDeleted() { return impl_->SetMark(nullptr, 1); }
bool TableFile::MarkDeleted(const Selection& selection) { return impl_->SetMark(&selection, 1); }
bool TableFile::Recall() { return impl_->SetMark(nullptr, 0); }
bool TableFile::Recall(const Selection& selection) { return impl_->SetMark(&selection, 0); }
bool TableFile::Purge() { return impl_->Purge(); }

bool TableFile::RemoveAll() {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen() || !t.BeforeWrite()) return false;
  table_detail::Savepoint group(t);
  int rc = group.rc();
  if (rc == SQLITE_OK) rc = Exec(t.db, ("DELETE FROM " + t.Qualified("records")).c_str());
  if (rc == SQLITE_OK) rc = t.ClearPieces();
  if (rc == SQLITE_OK) rc = group.Release();
  if (rc != SQLITE_OK) return t.FailRc(rc);
  t.count = 0;
  t.cur = 1;
  return true;
}

bool TableFile::Begin() {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  if (t.in_transaction) return t.Fail("写入组已经开始");
  // The change is the one write group of its tables.
  if (t.change != nullptr) return t.Fail("表文件在一个修改中，由修改统一提交");
  if (!t.BeforeWrite()) return false;
  const int rc = Exec(t.db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return t.FailRc(rc);
  t.in_transaction = true;
  return true;
}

bool TableFile::HeldByOpenChange() const { return impl_ != nullptr && impl_->HeldByOtherChange(); }

// Ends the caller's write group with COMMIT or ROLLBACK.
bool TableFile::Impl::EndTransaction(const char* sql) {
  if (!RequireOpen()) return false;
  if (!in_transaction) return Fail("没有开始写入组");
  ReleaseScan();
  const int rc = Exec(db, sql);
  return rc == SQLITE_OK || FailRc(rc);
}

bool TableFile::Commit() {
  const table_detail::EarlierReason earlier;
  // A refused commit keeps the group open: the caller may try again or roll back.
  if (!impl_->EndTransaction("COMMIT")) return false;
  impl_->in_transaction = false;
  impl_->NotifyOthers();
  return true;
}

bool TableFile::Rollback() {
  Impl& t = *impl_;
  const bool had_group = t.IsOpen() && t.in_transaction;
  const bool ok = t.EndTransaction("ROLLBACK");
  if (had_group) {
    // Even a refused rollback ends the group (SQLite rolls back on its own then).
    t.in_transaction = false;
    t.count_stale = true;
    t.cur = std::min(t.cur, t.Count() + 1);
  }
  return ok;
}

}  // namespace rt
