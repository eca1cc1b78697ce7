#pragma once
// SQLite plumbing of the table engine (internal). The file layout:
//   fields(pos, name, type, length)                 the field list, pos from 1
//   records(rid INTEGER PRIMARY KEY, del, c1 … cN)  one row per record; rid is the record number
//   ix_c<s> on records(c<s>, rid)                   the index of an index file or key field s
//   ix_c<a>_c<b> on records(c<a>, c<b>, rid)        the index of a key of several fields
//   px_c<s>(piece, rid) WITHOUT ROWID               the pieces of field s, once kept (table_keys.h)
// Nothing else: opening refuses any other schema object. Record numbers are always 1 … N:
// appends take N + 1 and Purge renumbers. Texts, memos and byte arrays are stored as blobs, so
// SQLite compares and cuts them as bytes (GBK order). Column names are made from positions only;
// no field name or value ever becomes SQL text.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/table/table_value.h"

namespace rt::table_detail {

// Marks our files among SQLite files ("EDB1").
constexpr int kApplicationId = 0x45444231;
constexpr int kFormatVersion = 1;
// Beside the version in user_version: the file was made without the key indexes and keeps none.
constexpr int kWithoutKeyIndexes = 0x100;
constexpr int kBusyTimeoutMs = 2000;
// The most records a table keeps, so record numbers fit the int of the public calls.
constexpr std::int64_t kMaxRecords = INT32_MAX;
// The field list's table, as the engine creates it (and as the schema must show it).
constexpr char kFieldsTableSql[] =
    "CREATE TABLE fields (pos INTEGER PRIMARY KEY, name BLOB NOT NULL, type INTEGER NOT NULL,"
    " length INTEGER NOT NULL)";

// Owns one prepared statement.
class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, std::string_view sql) { Prepare(db, sql); }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(Stmt&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  int Prepare(sqlite3* db, std::string_view sql);
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  void Reset() const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A parameter value in its stored form.
using Param = std::variant<std::int64_t, double, std::string>;  // string = blob
void Bind(sqlite3_stmt* stmt, int index, const Param& p);
// Blobs are bound by copy; an empty one is a zero-length blob, never NULL.
void BindBlob(sqlite3_stmt* stmt, int index, std::string_view bytes);

// Stored form of a value in a field: numbers converted and clamped, texts as they are.
Param StoredValue(const FieldDesc& field, const Value& value);
// The field's value from column `col` of the statement's row.
Value ColumnValue(sqlite3_stmt* stmt, int col, FieldType type);
// A value's view as a field of `type` reads it (the read value's View(), without the copy), valid
// until the value changes.
ValueView ValueViewOf(sqlite3_value* value, FieldType type);
// The same of column `col` of the statement's row (ColumnValue(…).View(), without the copy).
ValueView ColumnView(sqlite3_stmt* stmt, int col, FieldType type);
double ColumnNumber(sqlite3_stmt* stmt, int col, FieldType type);
std::string_view ColumnBytes(sqlite3_stmt* stmt, int col);
// The same of a value taken from a column (sqlite3_column_value).
std::string_view ValueBytes(sqlite3_value* value);
// True when a value of a field of `type` is no figure: an infinity a crafted or older file may hold
// (SQLite keeps no NaN), in any field; or, in a number field, a text or blob that is not a whole,
// finite figure ("1e999" would read as an infinity, "abc" as 0). Readers never hand one on: a read
// of one field gives 0, and reads of many records, sums and extremes refuse (NotANumberText).
bool NotANumber(sqlite3_value* value, FieldType type);
bool ColumnNotANumber(sqlite3_stmt* stmt, int col, FieldType type);
// Whether stored bytes (a text or blob in a number field) are a whole, finite figure: blanks at the
// ends, a sign, digits, a point and an exponent, as SQLite would read them; blank bytes read as 0.
bool IsFigureText(std::string_view bytes);
// "“借方金额”不是有效的数字", with "（第N条记录）" after it when a stored record is meant.
std::string NotANumberText(std::string_view field_name, std::int64_t record = 0);

// Storage column s: 0 is the deletion mark, 1 … N the fields.
std::string ColumnName(int s);
// "rid, del, c1, …, cN"
std::string FullSelectList(int field_count);
std::string RecordsTableSql(std::string_view table_name, int field_count);
// "[schema.]ix_c<s> ON records(c<s>, rid)", the index on field s after "CREATE INDEX" (the
// file's schema shows it without the schema name).
std::string IndexDefinition(std::string_view schema, int s);
// The same for a key of several fields: "ix_c<a>_c<b> ON records(c<a>, c<b>, rid)".
std::string IndexDefinition(std::string_view schema, const std::vector<int>& columns);

// A file below a folder whose writes are staged (runtime/files/staged_writes.h): its commits are
// not flushed and its rollback journal stays in memory.
constexpr char kStagedWritesSql[] = "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY";

// Executes SQL without results; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql);
// Opens a connection with the engine's settings, keyed with `key` (raw key text, or none) and
// reading cipher pages of `page_size` bytes.
int OpenConnection(const std::string& os_path, int flags, const std::string& key, sqlite3** db,
                   int page_size = 4096);
// Attaches a table file to a connection as `alias`, keyed with `key` (none: a plain file).
int AttachFile(sqlite3* db, const std::string& os_path, const std::string& alias, const std::string& key,
               int page_size = 4096);
// Creates the layout (application id, field list, empty records table) in an empty database;
// `key_indexes` false marks a file that keeps no key indexes.
int CreateLayout(sqlite3* db, const std::vector<FieldDesc>& fields, bool key_indexes = true);

// The engine's error text for a failed SQLite call. It names no file: the texts reach the user.
std::string FailureText(int rc, sqlite3* db);

// Checks a field list for CreateTable; fills `error` when it is unusable.
bool ValidFieldList(const std::vector<FieldDesc>& fields, std::string& error);

// Sets the engine's last error text.
void SetLastError(std::string text);
// Work on tables starts afresh (a table or a change is opened): no earlier failure's text may be
// taken for a failure of what follows.
void ClearLastError();

// Held by an operation on an open table or change: it runs without the earlier failure's text, and
// when it leaves none of its own (it succeeded), the earlier text comes back. So a failure's reason
// stays through the reads and writes a window makes before it shows it, until another failure
// replaces it or new work opens a table.
class EarlierReason {
 public:
  EarlierReason();
  ~EarlierReason();
  EarlierReason(const EarlierReason&) = delete;
  EarlierReason& operator=(const EarlierReason&) = delete;

 private:
  std::string text_;
};

// Sets the last error text and returns false, for routines that report failure as false.
inline bool Fail(std::string text) {
  SetLastError(std::move(text));
  return false;
}

}  // namespace rt::table_detail
