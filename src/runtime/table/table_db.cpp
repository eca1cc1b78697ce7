/*
 * Turns field lists, values and columns into the SQL, bound parameters and results that the table
 * engine exchanges with SQLite, and keeps the error text shared by its operations. A new file goes
 * through OpenConnection, which keys it, and then CreateLayout, which writes the header and field
 * list; the caller adds records and indexes afterwards. Values go in through StoredValue and Bind
 * and come out through ColumnValue or the view functions, with the field type deciding the
 * conversion in both directions. SQLite result codes are handed back to the caller, who turns them
 * into user text with FailureText while the connection is still open.
 */
#include "runtime/table/table_db.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "runtime/files/staged_writes.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace rt {
namespace {
// One text for the whole process, built on first use. It is handed out as a mutable reference so
// that EarlierReason can move it out and put it back.
std::string& LastErrorText() {
  static std::string text;
  return text;
}
}  // namespace

// The reference is to the live text, which the next failure or clear changes; copy it to keep it.
const std::string& TableLastError() { return LastErrorText(); }

std::string WithTableReason(std::string_view words) {
  const std::string& reason = LastErrorText();
  if (reason.empty()) return std::string(words);
  return reason + "，" + std::string(words);
}

namespace table_detail {

void SetLastError(std::string text) { LastErrorText() = std::move(text); }

void ClearLastError() { LastErrorText().clear(); }

// A moved-from string has no specified content, so the text is also cleared explicitly. Guards may
// nest: an inner one finds the text already empty and puts back nothing, while a failure set
// inside it stays visible to the outer guard, which then drops its own saved text.
EarlierReason::EarlierReason() : text_(std::move(LastErrorText())) { LastErrorText().clear(); }

EarlierReason::~EarlierReason() {
  if (LastErrorText().empty()) LastErrorText() = std::move(text_);
}

// The statement already held is finalized before the other is taken over. Without the self test,
// assigning a Stmt to itself would finalize its statement and lose it.
Stmt& Stmt::operator=(Stmt&& o) noexcept {
  if (this != &o) {
    sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    o.stmt_ = nullptr;
  }
  return *this;
}

// Drops the previous statement first, so one Stmt can be prepared repeatedly. After a failure
// stmt_ is null, which is what operator bool tests. The length is passed along, so `sql` needs no
// terminating zero; only its first statement is compiled, because the tail is not asked for.
int Stmt::Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
}

// sqlite3_reset alone keeps the bound values, so they are cleared too and no parameter carries
// over into the next run.
void Stmt::Reset() const {
  if (stmt_ == nullptr) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void BindBlob(sqlite3_stmt* stmt, int index, std::string_view bytes) {
  // An empty view may have a null data pointer, and sqlite3_bind_blob turns a null pointer into
  // NULL; the zero-length zeroblob keeps the value a blob.
  if (bytes.empty()) {
    sqlite3_bind_zeroblob(stmt, index, 0);
  } else {
    sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
}

// The alternative held by the variant decides the storage class. Record columns have no declared
// type, so SQLite keeps that class unchanged.
void Bind(sqlite3_stmt* stmt, int index, const Param& p) {
  if (const auto* i = std::get_if<std::int64_t>(&p)) {
    sqlite3_bind_int64(stmt, index, *i);
  } else if (const auto* d = std::get_if<double>(&p)) {
    sqlite3_bind_double(stmt, index, *d);
  } else {
    BindBlob(stmt, index, std::get<std::string>(p));
  }
}

namespace {
// Fixes all three arguments to 64 bits, so plain int bounds can be passed, and the result selects
// the integer alternative of Param.
std::int64_t Clamp(std::int64_t v, std::int64_t low, std::int64_t high) { return std::clamp(v, low, high); }
// SQLite would store NaN as NULL, which no field holds; it reads as 0 anyway.
double Real(double v) { return std::isnan(v) ? 0 : v; }
}  // namespace

// An empty value first becomes the blank of its type, so no field receives NULL. Integers out of
// range stop at the nearest bound instead of wrapping: 300 in a Byte field is stored as 255, -5 as
// 0, and 40000 in a Short field as 32767.
Param StoredValue(const FieldDesc& field, const Value& value) {
  const Value v = value.IsEmpty() ? BlankValue(field.type) : value;
  switch (field.type) {
    case FieldType::Byte:
      return Clamp(v.ToInt(), 0, 255);
    case FieldType::Short:
      return Clamp(v.ToInt(), -32768, 32767);
    case FieldType::Integer:
      return Clamp(v.ToInt(), INT32_MIN, INT32_MAX);
    case FieldType::Long:
    case FieldType::RoutinePointer:
      return v.ToInt();
    case FieldType::Float:
      // SQLite stores reals as doubles, so the detour through float is what gives the field single
      // precision: 0.1 is stored as about 0.10000000149.
      return Real(static_cast<double>(static_cast<float>(v.ToNumber())));
    case FieldType::Double:
      return Real(v.ToNumber());
    case FieldType::Logical:
      return std::int64_t{v.ToLogical() ? 1 : 0};
    case FieldType::DateTime:
      return Real(v.ToDateTime().Days());
    case FieldType::Text:  // the writes refuse a text longer than the field (TextFits)
    case FieldType::Memo:
    case FieldType::Bytes:
      return v.ToText();
  }
  // Reached only by a type number outside the enumeration, which is then stored as text.
  return v.ToText();
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement; copy it to keep it longer. NULL and zero-length values both give an empty view.
std::string_view ColumnBytes(sqlite3_stmt* stmt, int col) {
  const void* data = sqlite3_column_blob(stmt, col);
  const int n = sqlite3_column_bytes(stmt, col);
  if (data == nullptr || n <= 0) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(n)};
}

std::string_view ValueBytes(sqlite3_value* value) {
  const void* data = sqlite3_value_blob(value);
  const int n = sqlite3_value_bytes(value);
  if (data == nullptr || n <= 0) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(n)};
}

bool IsFigureText(std::string_view bytes) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!bytes.empty() && blank(bytes.front())) bytes.remove_prefix(1);
  while (!bytes.empty() && blank(bytes.back())) bytes.remove_suffix(1);
  if (bytes.empty()) return true;
  // from_chars accepts a leading minus but no plus, so one plus is removed. Before a minus it
  // stays, so that "+-5" is refused instead of being read as -5.
  if (bytes.front() == '+' && bytes.size() > 1 && bytes[1] != '-') bytes.remove_prefix(1);
  // Only what SQLite reads as a decimal figure: from_chars would take "inf", "nan" and hex too.
  for (const char c : bytes)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  double number = 0;
  const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), number);
  // The parse must use up every byte: "12-3" passes the character test, but parsing stops after 12
  // and the text is refused.
  return ec == std::errc() && end == bytes.data() + bytes.size() && std::isfinite(number);
}

// The storage class is looked at first, because the field type alone does not tell what a column
// holds. Integers and NULL are never reported, and a blob such as "12" in a number field counts as
// a number.
bool NotANumber(sqlite3_value* value, FieldType type) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_FLOAT:
      return !std::isfinite(sqlite3_value_double(value));
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return IsNumberFieldType(type) && !IsFigureText(ValueBytes(value));
    default:
      return false;
  }
}

bool ColumnNotANumber(sqlite3_stmt* stmt, int col, FieldType type) {
  return NotANumber(sqlite3_column_value(stmt, col), type);
}

std::string NotANumberText(std::string_view field_name, std::int64_t record) {
  std::string text = "“" + std::string(field_name) + "”不是有效的数字";
  if (record > 0) text += "（第" + std::to_string(record) + "条记录）";
  return text;
}

// Text goes through the engine's TextToNumber instead of SQLite's own conversion. Byte arrays
// count as 0, and a date gives its stored day number.
double ColumnNumber(sqlite3_stmt* stmt, int col, FieldType type) {
  switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
      return TextToNumber(ColumnBytes(stmt, col));
    case FieldType::Bytes:
      return 0;
    default:
      return sqlite3_column_double(stmt, col);
  }
}

Value ColumnValue(sqlite3_stmt* stmt, int col, FieldType type) {
  switch (type) {
    case FieldType::Float:
    case FieldType::Double:
      return Value(sqlite3_column_double(stmt, col));
    case FieldType::Logical:
      return Value(sqlite3_column_int64(stmt, col) != 0);
    case FieldType::DateTime:
      return Value(rt::DateTime(sqlite3_column_double(stmt, col)));
    case FieldType::Text:
    case FieldType::Memo:
      return Value(std::string(ColumnBytes(stmt, col)));
    case FieldType::Bytes:
      return Value::FromBytes(std::string(ColumnBytes(stmt, col)));
    default:
      return Value(static_cast<long long>(sqlite3_column_int64(stmt, col)));
  }
}

// The number travels as a double whatever the field type, so integers are exact only up to 2^53 in
// magnitude. Text and bytes leave it at 0 and carry a view of SQLite's memory.
ValueView ValueViewOf(sqlite3_value* value, FieldType type) {
  switch (type) {
    case FieldType::Float:
    case FieldType::Double:
      return {Value::Kind::Real, sqlite3_value_double(value), {}};
    case FieldType::Logical:
      return {Value::Kind::Logical, sqlite3_value_int64(value) != 0 ? 1.0 : 0.0, {}};
    case FieldType::DateTime:
      return {Value::Kind::DateTime, rt::DateTime(sqlite3_value_double(value)).Days(), {}};
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Bytes:
      return {type == FieldType::Bytes ? Value::Kind::Bytes : Value::Kind::Text, 0, ValueBytes(value)};
    default:
      return {Value::Kind::Integer, static_cast<double>(sqlite3_value_int64(value)), {}};
  }
}

ValueView ColumnView(sqlite3_stmt* stmt, int col, FieldType type) {
  // The column's value taken once and read through the value calls: each column call takes the
  // statement's checks and locks again, and a pass hands over several fields of every record.
  return ValueViewOf(sqlite3_column_value(stmt, col), type);
}

std::string ColumnName(int s) {
  if (s == 0) return "del";
  std::string name = "c";
  name += std::to_string(s);
  return name;
}

// Fixes the result positions: rid is column 0, del is column 1 and field s is column s + 1, so c2
// is read from column 3.
std::string FullSelectList(int field_count) {
  std::string sql = "rid, del";
  for (int s = 1; s <= field_count; ++s) sql += ", " + ColumnName(s);
  return sql;
}

std::string IndexDefinition(std::string_view schema, int s) {
  // The vector is spelled out because a bare {s} would select the int overload, and this function
  // would call itself without end.
  return IndexDefinition(schema, std::vector<int>{s});
}

// For schema "main" and columns 2 and 5 this gives "main.ix_c2_c5 ON records(c2, c5, rid)". Only
// the index name takes the schema, since SQLite looks for the table in the same database. The
// closing rid keeps records with equal keys in record order.
std::string IndexDefinition(std::string_view schema, const std::vector<int>& columns) {
  std::string name = (schema.empty() ? "" : std::string(schema) + ".") + "ix";
  std::string list;
  for (int s : columns) {
    name += "_" + ColumnName(s);
    list += ColumnName(s) + ", ";
  }
  return name + " ON records(" + list + "rid)";
}

// The column order is relied on elsewhere: ChangePassword copies records with SELECT *, which
// matches columns by position.
std::string RecordsTableSql(std::string_view table_name, int field_count) {
  // Columns without a declared type keep exactly what was stored (blobs stay blobs).
  std::string sql =
      "CREATE TABLE " + std::string(table_name) + " (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0";
  for (int s = 1; s <= field_count; ++s) sql += ", " + ColumnName(s);
  return sql + ")";
}

// Runs several statements separated by semicolons and stops at the first failure. No message is
// collected here; FailureText reads it from the connection.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The steps are ordered: the key must be set before anything reads the file, and the cipher page
// size after the key but before the first read. A wrong key is not noticed by sqlite3_key; it
// shows as SQLITE_NOTADB once a page is read. `*db` may be set even when the call fails, so the
// caller closes it in either case.
int OpenConnection(const std::string& os_path, int flags, const std::string& key, sqlite3** db,
                   int page_size) {
  *db = nullptr;
  // SQLite counts every allocation under a process-wide mutex for statistics nothing here reads: a
  // year's pass allocates for each record. Only settable before SQLite starts (else refused, kept).
  static const int no_statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)no_statistics;
  // NOMUTEX leaves the connection without a lock of its own, so only one thread may use it at a
  // time.
  int rc = sqlite3_open_v2(os_path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK && !key.empty()) rc = sqlite3_key(*db, key.data(), static_cast<int>(key.size()));
  if (rc == SQLITE_OK && !key.empty())
    rc = Exec(*db, ("PRAGMA cipher_page_size = " + std::to_string(page_size)).c_str());
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(*db, kBusyTimeoutMs);
  // Schema code of a file is never trusted to run (SQLite versions without the setting ignore it;
  // opening refuses every schema object that is not the engine's own anyway).
  if (rc == SQLITE_OK) rc = Exec(*db, "PRAGMA trusted_schema = OFF");
  if (rc == SQLITE_OK && IsStagedPath(os_path)) rc = Exec(*db, kStagedWritesSql);
  return rc;
}

int AttachFile(sqlite3* db, const std::string& os_path, const std::string& alias, const std::string& key,
               int page_size) {
  // SQLCipher reads an attached file with its default page size, which is process-wide.
  struct DefaultPageSize {
    DefaultPageSize(sqlite3* db, int size) : db_(db) { Set(size); }
    // Runs on every return, including a failed prepare, so connections opened later find the
    // default of 4096 again.
    ~DefaultPageSize() { Set(4096); }
    void Set(int size) { Exec(db_, ("PRAGMA cipher_default_page_size = " + std::to_string(size)).c_str()); }
    sqlite3* db_;
  } page(db, page_size);
  Stmt attach(db, "ATTACH DATABASE ? AS ? KEY ?");
  if (!attach) return sqlite3_errcode(db);
  sqlite3_bind_text(attach.get(), 1, os_path.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(attach.get(), 2, alias.c_str(), -1, SQLITE_TRANSIENT);
  // An empty key text (never NULL, which would mean "the main file's key") attaches a plain file.
  sqlite3_bind_text(attach.get(), 3, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(attach.get());
  // ATTACH returns no rows, so SQLITE_DONE is its success; it is mapped to SQLITE_OK so that
  // callers can chain it with the other steps.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Creates no indexes, even with `key_indexes` true; BuildTableFile adds them once the records are
// in. A failure can leave part of the layout behind, so the caller runs this inside a transaction
// and discards the file.
int CreateLayout(sqlite3* db, const std::vector<FieldDesc>& fields, bool key_indexes) {
  // The flag shares the number with the version: 1 with key indexes, 0x101 (257) without.
  const int version = kFormatVersion | (key_indexes ? 0 : kWithoutKeyIndexes);
  const std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(version) + "; " + kFieldsTableSql +
                             "; " + RecordsTableSql("records", static_cast<int>(fields.size()));
  int rc = Exec(db, header.c_str());
  if (rc != SQLITE_OK) return rc;
  Stmt insert(db, "INSERT INTO fields (pos, name, type, length) VALUES (?, ?, ?, ?)");
  if (!insert) return sqlite3_errcode(db);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Positions start at 1, so the field at index 0 gets pos 1 and its values are in column c1.
    sqlite3_bind_int(insert.get(), 1, static_cast<int>(i + 1));
    BindBlob(insert.get(), 2, fields[i].name);
    sqlite3_bind_int(insert.get(), 3, static_cast<int>(fields[i].type));
    sqlite3_bind_int(insert.get(), 4, fields[i].length);
    rc = sqlite3_step(insert.get());
    insert.Reset();
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

std::string FailureText(int rc, sqlite3* db) {
  // The low byte is the primary code, so extended codes get the same text: SQLITE_BUSY_SNAPSHOT,
  // 517, becomes 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "表文件正被其他程序使用";
    case SQLITE_NOTADB:
      return "打开表文件失败，密码错误或文件已损坏";
    case SQLITE_CORRUPT:
      return "表文件已损坏";
    case SQLITE_FULL:
      return "磁盘已满，不能写入表文件";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "表文件不能写入";
    case SQLITE_CANTOPEN:
      return "不能打开表文件";
    default:
      break;
  }
  // SQLite's own messages are ASCII and never hold bound values, so no password can show here.
  const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return std::string("表文件操作失败（") + detail + "）";
}

// Stops at the first problem and leaves `error` untouched when the list is usable. Names are
// compared byte by byte, so two that differ only in letter case are both accepted.
bool ValidFieldList(const std::vector<FieldDesc>& fields, std::string& error) {
  if (fields.empty()) {
    error = "字段表为空";
    return false;
  }
  std::set<std::string> names;
  for (const FieldDesc& f : fields) {
    if (f.name.empty()) {
      error = "字段名为空";
      return false;
    }
    if (!names.insert(f.name).second) {
      error = "字段名重复：" + f.name;
      return false;
    }
    if (!IsFieldType(static_cast<int>(f.type))) {
      error = "字段类型无效：" + f.name;
      return false;
    }
    // Only text fields need a length of at least 1; for the other types the length is not checked.
    if (f.type == FieldType::Text && f.length < 1) {
      error = "文本字段长度无效：" + f.name;
      return false;
    }
  }
  return true;
}

}  // namespace table_detail
}  // namespace rt
