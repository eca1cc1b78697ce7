// Appending from another table as one INSERT … SELECT, when every carried field is copied as
// stored and only a filter selects: on the change's connection for two tables of one change,
// otherwise with the other file attached for the moment of the append.
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Param;
using table_detail::Stmt;

namespace {
constexpr char kSourceAlias[] = "appendsrc";
}

int TableFile::Impl::AppendInSql(Impl& source, const Selection& selection, const std::vector<int>& from,
                                 const std::vector<bool>& as_stored, const std::vector<Param>& blanks,
                                 std::int64_t next) {
  if (selection.condition()) return -1;
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] != 0 && !as_stored[i]) return -1;
  }
  const bool shared = source.db == db;
  // ATTACH and DETACH are refused inside a transaction: an open write group or a change reading a
  // file outside it keeps the row-by-row path.
  if (!shared && (in_transaction || change != nullptr)) return -1;

  std::string target_list = "rid";
  std::string select_list = "NULL";
  std::vector<Param> params;
  for (std::size_t i = 0; i < from.size(); ++i) {
    target_list += ", " + ColumnName(static_cast<int>(i) + 1);
    if (from[i] == 0) {
      select_list += ", ?";
      params.push_back(blanks[i]);
    } else {
      select_list += ", " + ColumnName(from[i]);
    }
  }
  std::string where;
  if (!source.CompileFilter(selection.filter(), where, params)) return 0;
  ReleaseScan();
  if (!shared) {
    const int rc = table_detail::AttachFile(db, source.os_path, kSourceAlias, source.key);
    if (rc != SQLITE_OK) {
      Fail(table_detail::FailureText(rc, db, source.path));
      return 0;
    }
  }
  const std::string from_table =
      shared ? source.Qualified("records") : std::string(kSourceAlias) + ".records";
  // A NULL record number takes the largest one + 1, so the records get N + 1, N + 2, … in order.
  const std::string sql = "INSERT INTO " + Qualified("records") + " (" + target_list + ") SELECT " +
                          select_list + " FROM " + from_table + (where.empty() ? "" : " WHERE " + where) +
                          " ORDER BY rid";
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
      Fail("表的记录数已达上限：" + path);
    } else if ((rc = RefreshPieces(next + 1, next + added)) != SQLITE_OK ||
               (rc = group.Release()) != SQLITE_OK) {
      FailRc(rc);
    } else {
      count = next + added;
      ok = true;
    }
  }
  if (!shared) table_detail::Exec(db, (std::string("DETACH DATABASE ") + kSourceAlias).c_str());
  return ok ? 1 : 0;
}

}  // namespace rt
