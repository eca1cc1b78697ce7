// Appending from another table as one INSERT … SELECT, when every carried field is copied as
// stored and only a filter selects: on the change's connection for two tables of one change,
// otherwise with the other file attached for the moment of the append. Negated fields are negated
// in the same statement, and a visit of the written records is a function the statement calls.
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

namespace {

constexpr char kSourceAlias[] = "appendsrc";
constexpr char kVisitFunction[] = "tarvin_append_visit";

// The visit of the appended records: the SQL function the INSERT calls once per record it writes.
struct AppendVisit {
  const TableFile::AppendOptions* options = nullptr;
  std::vector<FieldType> types;
  std::int64_t next = 0;  // the record number the next visited record gets
  FieldRow row;
  std::vector<ValueView> views;
};

Value ValueOf(sqlite3_value* v, FieldType type) {
  switch (type) {
    case FieldType::Float:
    case FieldType::Double:
      return Value(sqlite3_value_double(v));
    case FieldType::Logical:
      return Value(sqlite3_value_int64(v) != 0);
    case FieldType::DateTime:
      return Value(rt::DateTime(sqlite3_value_double(v)));
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Bytes: {
      std::string bytes(table_detail::ValueBytes(v));
      return type == FieldType::Bytes ? Value::FromBytes(std::move(bytes)) : Value(std::move(bytes));
    }
    default:
      return Value(static_cast<long long>(sqlite3_value_int64(v)));
  }
}

// Hands the record being written to the caller and gives NULL, which makes its record number.
void VisitAppendedRow(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto& visit = *static_cast<AppendVisit*>(sqlite3_user_data(context));
  if (visit.options->view) {
    visit.views.resize(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
      visit.views[static_cast<std::size_t>(i)] =
          table_detail::ValueViewOf(argv[i], visit.types[static_cast<std::size_t>(i)]);
    visit.options->view(static_cast<int>(++visit.next), visit.views);
    sqlite3_result_null(context);
    return;
  }
  visit.row.record = static_cast<int>(++visit.next);
  visit.row.values.resize(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i)
    visit.row.values[static_cast<std::size_t>(i)] =
        ValueOf(argv[i], visit.types[static_cast<std::size_t>(i)]);
  visit.options->visit(visit.row);
  sqlite3_result_null(context);
}

}  // namespace

int TableFile::Impl::AppendInSql(Impl& source, const Selection& selection, const std::vector<int>& from,
                                 const std::vector<bool>& as_stored, const std::vector<Param>& blanks,
                                 std::int64_t next, const TableFile::AppendOptions& options) {
  if (selection.condition()) return -1;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] != 0 && !as_stored[i]) return -1;
  }
  const bool shared = source.db == db;
  // ATTACH and DETACH are refused inside a transaction: an open write group or a change reading a
  // file outside it keeps the row-by-row path.
  if (!shared && (in_transaction || change != nullptr)) return -1;

  std::vector<bool> negated(from.size(), false);
  for (const std::string& name : options.negated) {
    const int s = ColumnOf(name);
    if (s == 0) return 0;
    if (!table_detail::Negatable(fields[s - 1].type)) {
      Fail("取反的字段不是数值字段：" + name);
      return 0;
    }
    negated[s - 1] = true;
  }
  std::string target_list = "rid";
  std::vector<std::string> values;  // what each field of this table is written
  std::vector<std::vector<Param>> value_params;
  for (std::size_t i = 0; i < from.size(); ++i) {
    target_list += ", " + ColumnName(static_cast<int>(i) + 1);
    if (from[i] == 0) {
      values.push_back("?");
      value_params.push_back({blanks[i]});
    } else if (negated[i]) {
      values.push_back(table_detail::NegatedSql(ColumnName(from[i]), fields[i].type));
      value_params.push_back({TableFilter::kTolerance});
    } else {
      values.push_back(ColumnName(from[i]));
      value_params.emplace_back();
    }
  }
  std::vector<Param> params;
  AppendVisit visit;
  // The record number: NULL takes the largest one + 1, so the records get N + 1, N + 2, … in order.
  std::string select_list = "NULL";
  const bool visiting = options.visit || options.view;
  if (visiting) {
    visit.options = &options;
    visit.next = next;
    select_list = std::string(kVisitFunction) + "(";
    for (std::size_t k = 0; k < options.visited.size(); ++k) {
      const int s = ColumnOf(options.visited[k]);
      if (s == 0) return 0;
      select_list += (k ? ", " : "") + values[static_cast<std::size_t>(s - 1)];
      params.insert(params.end(), value_params[static_cast<std::size_t>(s - 1)].begin(),
                    value_params[static_cast<std::size_t>(s - 1)].end());
      visit.types.push_back(fields[s - 1].type);
    }
    select_list += ")";
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    select_list += ", " + values[i];
    params.insert(params.end(), value_params[i].begin(), value_params[i].end());
  }
  std::string where, order;
  if (!source.CompileFilter(selection.filter(), where, params) ||
      !source.OrderClause(selection.order(), order))
    return 0;
  ReleaseScan();
  if (!shared) {
    const int rc = table_detail::AttachFile(db, source.os_path, kSourceAlias, source.key);
    if (rc != SQLITE_OK) {
      Fail(table_detail::FailureText(rc, db));
      return 0;
    }
  }
  // A visit sees the records in the order they are written: the source is read in the selection's
  // order, never through an index whose order a sort would have to undo after the visit.
  const std::string from_table =
      (shared ? source.Qualified("records") : std::string(kSourceAlias) + ".records") +
      (visiting ? " NOT INDEXED" : "");
  const std::string sql = "INSERT INTO " + Qualified("records") + " (" + target_list + ") SELECT " +
                          select_list + " FROM " + from_table + (where.empty() ? "" : " WHERE " + where) +
                          " ORDER BY " + order;
  if (visiting) {
    sqlite3_create_function_v2(db, kVisitFunction, static_cast<int>(options.visited.size()), SQLITE_UTF8,
                               &visit, VisitAppendedRow, nullptr, nullptr, nullptr);
  }
  bool ok = false;
  {
    table_detail::Savepoint group(*this);
    Stmt insert_rows(db, sql);
    int rc = group.rc() != SQLITE_OK ? group.rc() : insert_rows ? SQLITE_OK : sqlite3_errcode(db);
    for (std::size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
      table_detail::Bind(insert_rows.get(), static_cast<int>(i) + 1, params[i]);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(insert_rows.get());
    const std::int64_t added = rc == SQLITE_DONE ? sqlite3_changes(db) : 0;
    insert_rows = Stmt();
    if (rc != SQLITE_DONE) {
      FailRc(rc);
    } else if (next + added > table_detail::kMaxRecords) {
      Fail("表的记录数已达上限");
    } else if ((rc = RefreshPieces(next + 1, next + added)) != SQLITE_OK ||
               (rc = group.Release()) != SQLITE_OK) {
      FailRc(rc);
    } else {
      count = next + added;
      ok = true;
    }
  }
  if (visiting) {
    sqlite3_create_function_v2(db, kVisitFunction, static_cast<int>(options.visited.size()), SQLITE_UTF8,
                               nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  if (!shared) table_detail::Exec(db, (std::string("DETACH DATABASE ") + kSourceAlias).c_str());
  return ok ? 1 : 0;
}

}  // namespace rt
