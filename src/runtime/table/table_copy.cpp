// New table files: create, copy, sort, empty copy; appending from another file; re-keying.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "runtime/files/files.h"
#include "runtime/files/staged_writes.h"
#include "runtime/table/table_impl.h"
#include "runtime/table/table_key.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Exec;
using table_detail::Stmt;

namespace {

// The page cache of the connection that makes a new file, in KiB (pages are taken as they are used).
constexpr int kBuildCacheKib = 16384;

TableCreatedObserver& CreatedObserver() {
  static TableCreatedObserver observer;
  return observer;
}

// A table file attached to the new file's connection as "src" while it is filled.
struct Source {
  std::string os_path;
  std::string key;
  int page_size = 4096;
};

void SyncFolderOf(const std::string& os_path) {
  if (IsStagedPath(os_path)) return;
  const int fd = ::open(table_detail::OsFolderOf(os_path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Builds a table file for `path` in one transaction under the whole-file writer's temporary, which
// takes the target's name (replacing any old file) only once it is on the disk; then writes the
// memo companion. `fill` adds the records and sets the error text when it fails. A file that
// another handle (other than `self`) has open is never replaced; a failure to write names the file
// and the cause.
bool BuildTableFile(std::string_view path, const std::vector<FieldDesc>& fields, const std::string& key,
                    const Source* source, const std::function<bool(sqlite3*)>& fill,
                    const TableFile::Impl* self, bool key_indexes = true) {
  const std::string os_path = ToOsPath(path);
  if (table_detail::OpenElsewhere(os_path, self)) {
    table_detail::SetLastError("表文件正在使用，不能替换");
    return false;
  }
  WholeFileWriter file(path);
  const std::string temp = file.HandOver();
  if (temp.empty()) {
    table_detail::SetLastError(FileLastError());
    return false;
  }
  sqlite3* db = nullptr;
  int rc = table_detail::OpenConnection(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, key, &db);
  if (rc == SQLITE_OK && source != nullptr)
    rc = table_detail::AttachFile(db, source->os_path, "src", source->key, source->page_size);
  // The key indexes are built from the records just written: with a page cache that holds them,
  // each index of a table of a few MB reads them from memory instead of decrypting the new file
  // again. A larger table's copy gains little from more, so the cache is capped. (A sort is not
  // bounded by it: temporary data stays in memory here rather than in unencrypted files.)
  if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA main.cache_size = -" + std::to_string(kBuildCacheKib)).c_str());
  if (rc == SQLITE_OK) rc = Exec(db, "BEGIN");
  if (rc == SQLITE_OK) rc = table_detail::CreateLayout(db, fields, key_indexes);
  bool filled = true;
  if (rc == SQLITE_OK && fill) filled = fill(db);
  // The key indexes are built once the records are in, which is faster than keeping them in step.
  if (rc == SQLITE_OK && filled && key_indexes) rc = table_detail::CreateKeyIndexes(db, "main", fields);
  if (rc == SQLITE_OK && filled) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK) table_detail::SetLastError(table_detail::FailureText(rc, db));
  sqlite3_close_v2(db);
  // A failed transaction may leave the temporary's journal; the writer removes the temporary.
  std::remove((temp + "-journal").c_str());
  if (rc != SQLITE_OK || !filled) return false;
  // A journal left by a crash belongs to the file being replaced; it must not touch the new one.
  std::remove((os_path + "-journal").c_str());
  if (!file.Commit()) {
    table_detail::SetLastError(FileLastError());
    return false;
  }
  SyncFolderOf(os_path);
  table_detail::WriteMemoCompanion(path);
  return true;
}

std::string ColumnList(const std::vector<int>& columns) {
  std::string list;
  for (std::size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + ColumnName(columns[i]);
  return list;
}

std::vector<int> Positions(std::size_t n) {
  std::vector<int> out;
  for (std::size_t s = 1; s <= n; ++s) out.push_back(static_cast<int>(s));
  return out;
}

// Writes the sorted rows into the new file's records in their order, many rows a statement: one
// step a row cost as much again as reading and sorting them.
bool InsertSorted(sqlite3* dst, const table_detail::SortedRows& rows, const std::string& target_list,
                  std::size_t columns) {
  const int variables = sqlite3_limit(dst, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  const std::size_t batch = std::clamp<std::size_t>(static_cast<std::size_t>(variables) / columns, 1, 256);
  std::string one = "(";
  for (std::size_t i = 0; i < columns; ++i) one += i ? ", ?" : "?";
  one += ")";
  const auto insert_of = [&](std::size_t n) {
    std::string sql = "INSERT INTO records (" + target_list + ") VALUES ";
    for (std::size_t r = 0; r < n; ++r) sql += (r ? ", " : "") + one;
    return sql;
  };
  Stmt full;
  int rc = SQLITE_DONE;
  std::size_t next = 0;
  while (rc == SQLITE_DONE && next < rows.Size()) {
    const std::size_t n = std::min(batch, rows.Size() - next);
    Stmt part;
    if (n == batch && !full) full.Prepare(dst, insert_of(batch));
    if (n != batch) part.Prepare(dst, insert_of(n));
    sqlite3_stmt* insert = n == batch ? full.get() : part.get();
    if (insert == nullptr) {
      rc = sqlite3_errcode(dst);
      break;
    }
    for (std::size_t r = 0; r < n; ++r) rows.Bind(next + r, insert, static_cast<int>(r * columns) + 1);
    rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    next += n;
  }
  if (rc != SQLITE_DONE) table_detail::SetLastError(table_detail::FailureText(rc, dst));
  return rc == SQLITE_DONE;
}

}  // namespace

bool CreateTable(std::string_view path, const std::vector<FieldDesc>& fields) {
  const table_detail::EarlierReason earlier;
  std::string error;
  if (!table_detail::ValidFieldList(fields, error)) {
    table_detail::SetLastError(error);
    return false;
  }
  if (!BuildTableFile(path, fields, {}, nullptr, {}, nullptr)) return false;
  if (CreatedObserver()) CreatedObserver()(path, fields);
  return true;
}

void SetTableCreatedObserverForTest(TableCreatedObserver observer) {
  CreatedObserver() = std::move(observer);
}

bool TableFile::Impl::Copy(std::string_view target, const Selection& selection,
                           const std::vector<std::string>& names, std::string_view password, int key_column,
                           bool key_indexes) {
  if (!RequireOpen()) return false;
  std::vector<int> columns;
  std::set<int> seen;
  for (const std::string& name : names) {
    const int s = ColumnOf(name);
    if (s == 0) return false;
    if (!seen.insert(s).second) return Fail("字段名重复：" + name);
    columns.push_back(s);
  }
  if (columns.empty()) columns = Positions(fields.size());
  std::vector<FieldDesc> target_fields;
  for (int s : columns) target_fields.push_back(fields[s - 1]);
  const std::string order = key_column > 0 ? ColumnName(key_column) + ", rid" : "rid";
  const std::string target_list = ColumnList(Positions(columns.size()));
  const std::string& new_key = table_detail::KeyForPassword(password);
  ReleaseScan();

  if (!selection.order().IsRecordOrder()) {
    // Sorted here (table_order.h), then written in that order.
    std::vector<int> keys;
    if (!OrderColumns(selection.order(), keys, key_column)) return false;
    table_detail::SortedRows rows(static_cast<int>(keys.size()), {}, static_cast<int>(columns.size()));
    if (!ReadSorted(selection, ColumnList(columns), key_column, rows)) return false;
    return BuildTableFile(
        target, target_fields, new_key, nullptr,
        [&](sqlite3* dst) { return InsertSorted(dst, rows, target_list, columns.size()); }, nullptr,
        key_indexes);
  }

  if (!selection.condition() && !in_transaction && change == nullptr) {
    // All inside SQLite: the filter and the order run where the records are.
    std::string where;
    std::vector<Param> params;
    if (!CompileFilter(selection.filter(), where, params)) return false;
    const Source source{os_path, key, page_size};
    return BuildTableFile(
        target, target_fields, new_key, &source,
        [&](sqlite3* dst) {
          Stmt copy(dst, "INSERT INTO main.records (" + target_list + ") SELECT " + ColumnList(columns) +
                             " FROM src.records" + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
                             order);
          int rc = copy ? SQLITE_OK : sqlite3_errcode(dst);
          for (std::size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
            table_detail::Bind(copy.get(), static_cast<int>(i) + 1, params[i]);
          }
          if (rc == SQLITE_OK && (rc = sqlite3_step(copy.get())) == SQLITE_DONE) return true;
          table_detail::SetLastError(table_detail::FailureText(rc, dst));
          return false;
        },
        nullptr, key_indexes);
  }
  // A condition routine (or the caller's unfinished write group or change, which only this
  // connection sees) needs the records read here and written across.
  return BuildTableFile(
      target, target_fields, new_key, nullptr,
      [&](sqlite3* dst) {
        std::string marks;
        for (std::size_t i = 0; i < columns.size(); ++i) marks += i ? ", ?" : "?";
        Stmt insert_row(dst, "INSERT INTO records (" + target_list + ") VALUES (" + marks + ")");
        int rc = insert_row ? SQLITE_DONE : sqlite3_errcode(dst);
        const bool read = rc == SQLITE_DONE &&
                          Visit(selection, 1, order, 0, [&](sqlite3_stmt* row, int first_col, std::int64_t) {
                            for (std::size_t i = 0; i < columns.size(); ++i) {
                              sqlite3_bind_value(insert_row.get(), static_cast<int>(i) + 1,
                                                 sqlite3_column_value(row, first_col + columns[i]));
                            }
                            rc = sqlite3_step(insert_row.get());
                            sqlite3_reset(insert_row.get());
                            return rc == SQLITE_DONE;
                          });
        if (rc != SQLITE_DONE) table_detail::SetLastError(table_detail::FailureText(rc, dst));
        return read && rc == SQLITE_DONE;
      },
      nullptr, key_indexes);
}

bool TableFile::Impl::AppendFrom(Impl& source, const Selection& selection,
                                 const TableFile::AppendOptions& options) {
  // Each field takes the other table's field of the same name: copied as stored when the types
  // agree (and a text cannot get too long), converted otherwise; blank when there is none.
  const std::size_t n = fields.size();
  std::vector<int> from(n, 0);
  std::vector<bool> as_stored(n, false);
  std::vector<Param> blanks;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < source.fields.size(); ++j) {
      if (source.fields[j].name != fields[i].name) continue;
      from[i] = static_cast<int>(j) + 1;
      const FieldDesc& other = source.fields[j];
      as_stored[i] = other.type == fields[i].type &&
                     (fields[i].type != FieldType::Text || other.length <= fields[i].length);
      break;
    }
    blanks.push_back(table_detail::StoredValue(fields[i], Value()));
  }
  std::int64_t next = Count();
  if (count_stale || !BeforeWrite() || !PrepareInsert()) return false;
  const int inside = AppendInSql(source, selection, from, as_stored, blanks, next, options);
  if (inside >= 0) return inside == 1;
  if (!options.negated.empty() || options.visit || options.view) {
    return Fail("取反或查看记录的追加必须能以一条语句完成");
  }
  std::string order;
  if (!source.OrderClause(selection.order(), order)) return false;
  table_detail::Savepoint group(*this);
  if (group.rc() != SQLITE_OK) return FailRc(group.rc());
  int rc = SQLITE_DONE;
  bool too_long = false;  // a text its field cannot hold: nothing is appended
  const bool read = source.Visit(selection, 1, order, 0, [&](sqlite3_stmt* row, int first_col, std::int64_t) {
    if (next >= table_detail::kMaxRecords) {
      rc = SQLITE_FULL;
      return false;
    }
    sqlite3_bind_int64(insert.get(), 1, ++next);
    for (std::size_t i = 0; i < n; ++i) {
      const int index = static_cast<int>(i) + 2;
      if (from[i] == 0) {
        table_detail::Bind(insert.get(), index, blanks[i]);
      } else if (as_stored[i]) {
        sqlite3_bind_value(insert.get(), index, sqlite3_column_value(row, first_col + from[i]));
      } else {
        const Value v = table_detail::ColumnValue(row, first_col + from[i], source.fields[from[i] - 1].type);
        if (!TextFits(static_cast<int>(i) + 1, v)) {
          too_long = true;
          return false;
        }
        table_detail::Bind(insert.get(), index, table_detail::StoredValue(fields[i], v));
      }
    }
    rc = sqlite3_step(insert.get());
    sqlite3_reset(insert.get());
    return rc == SQLITE_DONE;
  });
  if (rc == SQLITE_FULL && next >= table_detail::kMaxRecords) return Fail("表的记录数已达上限");
  if (!read || too_long) return false;  // the error is set
  if (rc != SQLITE_DONE) return FailRc(rc);
  rc = RefreshPieces(Count() + 1, next);
  if (rc == SQLITE_OK) rc = group.Release();
  if (rc != SQLITE_OK) return FailRc(rc);
  count = next;
  return true;
}

bool TableFile::Impl::ChangePassword(std::string_view new_password) {
  if (!RequireOpen()) return false;
  if (in_transaction) return Fail("写入组没有结束，不能修改密码");
  if (change != nullptr) return Fail("表文件在一个修改中，不能修改密码");
  if (OthersOpen()) return Fail("表文件正在使用");
  ReleaseScan();
  const std::vector<int> pieces = PieceColumns();
  // The records (numbers and marks included) go into a file under the new key, which then takes
  // the old file's place; a failure on the way leaves the old file as it was.
  const Source source{os_path, key, page_size};
  const bool built = BuildTableFile(
      path, fields, table_detail::KeyForPassword(new_password), &source,
      [&](sqlite3* dst) {
        const int rc = Exec(dst, "INSERT INTO main.records SELECT * FROM src.records");
        if (rc == SQLITE_OK) return true;
        table_detail::SetLastError(table_detail::FailureText(rc, dst));
        return false;
      },
      this, key_indexes_kept);
  if (!built) return false;
  const int position = cur;
  const std::string gbk_path = path;
  if (!Open(gbk_path, new_password)) return false;
  cur = position;
  // The new file keeps the pieces the old one kept.
  for (const int s : pieces)
    if (!owner->KeepPieces(s)) return false;
  return true;
}

// ---- TableFile: new files ----

bool TableFile::CopyTo(std::string_view path, const Selection& selection,
                       const std::vector<std::string>& fields, std::string_view password,
                       KeyIndexes key_indexes) {
  const table_detail::EarlierReason earlier;
  return impl_->Copy(path, selection, fields, password, 0, key_indexes == KeyIndexes::kMade);
}

bool TableFile::SortTo(std::string_view path, FieldRef key, const Selection& selection,
                       const std::vector<std::string>& fields, std::string_view password) {
  const table_detail::EarlierReason earlier;
  const int s = impl_->ColumnOf(key);
  return s != 0 && impl_->Copy(path, selection, fields, password, s);
}

bool TableFile::CreateEmptyCopy(std::string_view path, std::string_view password, KeyIndexes key_indexes) {
  const table_detail::EarlierReason earlier;
  if (!impl_->RequireOpen()) return false;
  return BuildTableFile(path, impl_->fields, table_detail::KeyForPassword(password), nullptr, {}, nullptr,
                        key_indexes == KeyIndexes::kMade);
}

bool TableFile::AppendFrom(std::string_view path, std::string_view password, const Selection& selection) {
  return AppendFrom(path, password, selection, AppendOptions{});
}

bool TableFile::AppendFrom(std::string_view path, std::string_view password, const Selection& selection,
                           const AppendOptions& options) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  // Another table of the same change is read on the change's connection, with the change's writes.
  if (t.change != nullptr) {
    const std::string os_path = ToOsPath(path);
    for (Impl* member : t.change->members) {
      if (member == &t || member->os_path != os_path) continue;
      return t.AppendFrom(*member, selection, options);
    }
  }
  TableFile source;
  if (!source.Open(path, password)) return false;
  if (source.impl_->dev == t.dev && source.impl_->ino == t.ino) {
    return t.Fail("不能把表追加到它自己");
  }
  return t.AppendFrom(*source.impl_, selection, options);
}

bool TableFile::ChangePassword(std::string_view new_password) {
  const table_detail::EarlierReason earlier;
  return impl_->ChangePassword(new_password);
}

}  // namespace rt
