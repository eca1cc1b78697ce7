// What a table file may hold: the schema check of every open, and the full check of a table.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

#include "runtime/table/table_fields_check.h"
#include "runtime/table/table_impl.h"

namespace rt {

using table_detail::ColumnName;
using table_detail::Stmt;

namespace {

std::string Text(sqlite3_stmt* row, int col) { return std::string(table_detail::ColumnBytes(row, col)); }

// The number of field columns of a records table made by the engine, or -1 for any other SQL.
int RecordsColumns(const std::string& sql) {
  int columns = 0;
  for (std::size_t at = sql.find(", c"); at != std::string::npos; at = sql.find(", c", at + 1)) ++columns;
  return sql == table_detail::RecordsTableSql("records", columns) ? columns : -1;
}

// An index the engine makes: "ix" and "_c<s>" per field column, over those columns and rid.
bool IsEngineIndex(const std::string& name, const std::string& sql, int columns) {
  if (name.rfind("ix_c", 0) != 0) return false;
  std::vector<int> list;
  for (std::size_t at = 2; at < name.size();) {
    if (name.compare(at, 2, "_c") != 0) return false;
    std::size_t end = at + 2;
    int s = 0;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9' && s <= columns)
      s = s * 10 + (name[end++] - '0');
    if (s < 1 || s > columns || end == at + 2 || name[at + 2] == '0') return false;
    for (int earlier : list) {
      if (earlier == s) return false;
    }
    list.push_back(s);
    at = end;
  }
  return sql == "CREATE INDEX " + table_detail::IndexDefinition("", list);
}

// The pieces of field column s the engine keeps: "px_c<s>", made exactly as the engine makes it.
bool IsPieceTable(const std::string& name, const std::string& sql, int columns) {
  const int s = std::atoi(name.c_str() + 4);
  return s >= 1 && s <= columns && name == table_detail::PieceTableName(s) &&
         sql == table_detail::PieceTableSql(name);
}

// SQL that is true for a stored value the engine never writes into a field of this type.
std::string BadValue(const FieldDesc& field, const std::string& c) {
  const auto integer_outside = [&](const char* low, const char* high) {
    return "typeof(" + c + ") <> 'integer' OR " + c + " NOT BETWEEN " + low + " AND " + high;
  };
  switch (field.type) {
    case FieldType::Byte:
      return integer_outside("0", "255");
    case FieldType::Short:
      return integer_outside("-32768", "32767");
    case FieldType::Integer:
      return integer_outside("-2147483648", "2147483647");
    case FieldType::Logical:
      return integer_outside("0", "1");
    case FieldType::Long:
    case FieldType::RoutinePointer:
      return "typeof(" + c + ") <> 'integer'";
    case FieldType::Float:
    case FieldType::Double:
    case FieldType::DateTime:
      // An infinity is no figure the engine writes (SQLite keeps no NaN).
      return "typeof(" + c + ") <> 'real' OR abs(" + c + ") > 1.7976931348623157e308";
    case FieldType::Text:
      return "typeof(" + c + ") <> 'blob' OR length(" + c + ") > " + std::to_string(field.length);
    case FieldType::Memo:
    case FieldType::Bytes:
      break;
  }
  return "typeof(" + c + ") <> 'blob'";
}

// What the open of a file found, by file identity.
struct VerifiedLayout {
  table_detail::FileStamp stamp;
  std::string head;
  int columns = 0;
  std::vector<std::string> indexes;
  std::vector<FieldDesc> fields;
  std::int64_t count = 0;
  // The installed fields check (by its number) that accepted this layout at the path
  // `fields_accepted_at`; 0: none yet.
  std::uint64_t fields_accepted_by = 0;
  std::string fields_accepted_at;
};

// Never destroyed, like the table of open handles: static tables may open after it would be.
std::map<std::pair<dev_t, ino_t>, VerifiedLayout>& VerifiedLayouts() {
  static auto* layouts = new std::map<std::pair<dev_t, ino_t>, VerifiedLayout>();
  return *layouts;
}

// The file still has the identity, times and first page it had, and is not in WAL mode.
bool StillAsLocated(const std::string& os_path, const table_detail::FileStamp& stamp,
                    const std::string& head) {
  table_detail::FileStamp now;
  std::string page;
  struct stat wal;
  return table_detail::StampOf(os_path, now) && now == stamp && table_detail::ReadFirstPage(os_path, page) &&
         page == head && stat((os_path + "-wal").c_str(), &wal) != 0;
}

struct InstalledFieldsCheck {
  TableFieldsCheck check;
  // Counts the checks installed, so an answer of an earlier one is never taken for this one's.
  std::uint64_t number = 0;
};

InstalledFieldsCheck& FieldsCheck() {
  static auto* installed = new InstalledFieldsCheck();
  return *installed;
}

}  // namespace

TableFieldsCheck SetTableFieldsCheck(TableFieldsCheck check) {
  InstalledFieldsCheck& installed = FieldsCheck();
  TableFieldsCheck earlier = std::move(installed.check);
  installed.check = std::move(check);
  ++installed.number;
  return earlier;
}

std::string AskTableFieldsCheck(std::string_view path, std::string_view file,
                                const std::vector<FieldDesc>& fields) {
  const InstalledFieldsCheck& installed = FieldsCheck();
  return installed.check ? installed.check(path, file, fields) : std::string();
}

namespace table_detail {

bool StampOf(const std::string& os_path, FileStamp& out) {
  struct stat st;
  if (stat(os_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
  out = {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
  return true;
}

}  // namespace table_detail

// Every committed write of SQLite rewrites the first page (its change counter), and SQLCipher
// encrypts it again under a fresh random IV; a file renamed into place shows a new identity. So a
// file whose identity, size, times and first page all match what an earlier full open of this
// process saw holds what that open checked. A file in WAL mode, whose writes skip the first page,
// and a file of a change, whose connection may see its own uncommitted writes, are always checked.
bool TableFile::Impl::ReuseVerified(int& columns) {
  if (change != nullptr) return false;
  const auto& layouts = VerifiedLayouts();
  const auto at = layouts.find({located.dev, located.ino});
  if (at == layouts.end() || !(at->second.stamp == located) || at->second.head != located_head) return false;
  // Read again after the connection read the file: it saw the state Locate found.
  if (!StillAsLocated(os_path, located, located_head)) return false;
  columns = at->second.columns;
  key_indexes = at->second.indexes;
  fields = at->second.fields;
  ReleaseScan();
  count = at->second.count;
  count_stale = false;
  return true;
}

void TableFile::Impl::RememberVerified(int columns) {
  if (change != nullptr || !StillAsLocated(os_path, located, located_head)) return;
  VerifiedLayouts()[{located.dev, located.ino}] = {located,     located_head, columns,
                                                   key_indexes, fields,       count};
}

bool TableFile::Impl::FieldsAccepted() {
  const InstalledFieldsCheck& installed = FieldsCheck();
  if (!installed.check) return true;
  // The layout this open verified or took over, while the file is as Locate found it.
  VerifiedLayout* verified = nullptr;
  if (change == nullptr) {
    const auto at = VerifiedLayouts().find({located.dev, located.ino});
    if (at != VerifiedLayouts().end() && at->second.stamp == located && at->second.head == located_head)
      verified = &at->second;
  }
  // The answer holds where it was given: the same file renamed into another folder is asked again.
  if (verified != nullptr && verified->fields_accepted_by == installed.number &&
      verified->fields_accepted_at == path)
    return true;
  std::string why = installed.check(path, path, fields);
  if (!why.empty()) return Fail(std::move(why));
  if (verified != nullptr) {
    verified->fields_accepted_by = installed.number;
    verified->fields_accepted_at = path;
  }
  return true;
}

bool TableFile::Impl::CheckSchema(int& columns, std::vector<std::string>* indexes) {
  columns = -1;
  Stmt list(db, "SELECT type, name, sql FROM " + Qualified("sqlite_master"));
  if (!list) return FailRc(sqlite3_errcode(db));
  bool fields_table = false;
  bool foreign = false;
  std::vector<std::string> index_names;
  std::vector<std::string> index_sql;
  std::vector<std::string> piece_tables;
  std::vector<std::string> piece_sql;
  int rc;
  while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
    const std::string type = Text(list.get(), 0);
    const std::string name = Text(list.get(), 1);
    const std::string sql = Text(list.get(), 2);
    if (type == "table" && name == "fields") {
      fields_table = sql == table_detail::kFieldsTableSql;
    } else if (type == "table" && name == "records") {
      columns = RecordsColumns(sql);
    } else if (type == "index") {
      index_names.push_back(name);
      index_sql.push_back(sql);
    } else if (type == "table" && name.rfind("px_c", 0) == 0) {
      piece_tables.push_back(name);
      piece_sql.push_back(sql);
    } else {
      foreign = true;
    }
  }
  if (rc != SQLITE_DONE) return FailRc(rc);
  for (std::size_t i = 0; i < index_names.size(); ++i) {
    foreign = foreign || !IsEngineIndex(index_names[i], index_sql[i], columns);
  }
  for (std::size_t i = 0; i < piece_tables.size(); ++i) {
    foreign = foreign || !IsPieceTable(piece_tables[i], piece_sql[i], columns);
    index_names.push_back(piece_tables[i]);
  }
  if (foreign || !fields_table || columns < 1) return Fail("表文件含有不属于表的结构，不能打开");
  if (indexes != nullptr) *indexes = std::move(index_names);
  return true;
}

bool TableFile::Impl::Check() {
  if (!RequireOpen()) return false;
  ReleaseScan();
  const auto damaged = [&](const std::string& why) { return Fail("表文件已损坏（" + why + "）"); };
  {
    Stmt integrity(db, "PRAGMA " + Qualified("integrity_check") + "(1)");
    const int rc = integrity ? sqlite3_step(integrity.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return FailRc(rc);
    const std::string answer = Text(integrity.get(), 0);
    if (answer != "ok") return damaged(answer);
  }
  int columns = 0;
  if (!CheckSchema(columns)) return false;
  std::vector<FieldDesc> stored;
  int rc = ReadFields(stored);
  if (rc == SQLITE_CORRUPT || (rc == SQLITE_OK && static_cast<int>(stored.size()) != columns))
    return damaged("字段表");
  if (rc != SQLITE_OK) return FailRc(rc);

  const std::string records = Qualified("records");
  {
    Stmt numbering(db, "SELECT count(*), coalesce(min(rid), 1), coalesce(max(rid), 0) FROM " + records);
    rc = numbering ? sqlite3_step(numbering.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return FailRc(rc);
    const std::int64_t n = sqlite3_column_int64(numbering.get(), 0);
    if (sqlite3_column_int64(numbering.get(), 1) != 1 || sqlite3_column_int64(numbering.get(), 2) != n ||
        n > table_detail::kMaxRecords)
      return damaged("记录号不连续");
  }
  std::string bad = "typeof(del) <> 'integer' OR del NOT IN (0, 1)";
  for (std::size_t i = 0; i < stored.size(); ++i) {
    bad += " OR " + BadValue(stored[i], ColumnName(static_cast<int>(i) + 1));
  }
  Stmt values(db, "SELECT rid FROM " + records + " WHERE " + bad + " ORDER BY rid LIMIT 1");
  rc = values ? sqlite3_step(values.get()) : sqlite3_errcode(db);
  if (rc == SQLITE_ROW)
    return damaged("第" + std::to_string(sqlite3_column_int64(values.get(), 0)) + "条记录");
  if (rc != SQLITE_DONE) return FailRc(rc);
  return CheckPieces();
}

// ---- TableFile ----

bool TableFile::Check() {
  const table_detail::EarlierReason earlier;
  return impl_->Check();
}

}  // namespace rt
