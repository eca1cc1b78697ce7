#pragma once
// What the table benchmarks share: the run's folder, document lines, encrypted tables made once
// per run, and raw SQLCipher access with the engine's key and layout.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_key.h"

namespace bench_table {

using rt::FieldType;
using rt::Value;

inline constexpr char kPassword[] = "表密码";

inline const std::vector<rt::FieldDesc>& LineFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime},   {"月", FieldType::Integer},        {"单据号", FieldType::Text},
      {"编号", FieldType::Text},       {"实际编号", FieldType::Text, 30}, {"名称", FieldType::Text, 40},
      {"颜色", FieldType::Text, 10},   {"尺码", FieldType::Text, 10},     {"单位", FieldType::Text, 4},
      {"单位名", FieldType::Text, 40}, {"数量", FieldType::Double},       {"单价", FieldType::Double},
      {"金额", FieldType::Double},     {"成本", FieldType::Double},       {"利润", FieldType::Double},
      {"提成比例", FieldType::Double}, {"提成金额", FieldType::Double},   {"提成人", FieldType::Text, 10},
      {"提成关联", FieldType::Text},   {"备注", FieldType::Memo},
  };
  return fields;
}

inline std::vector<Value> LineRow(int i) {
  static const char* prefixes[] = {"LS", "PF", "XT"};
  const rt::DateTime date = rt::DateTime::FromParts(2024, 1, 1 + i % 366, 9 + i % 10);
  const double quantity = 1 + i % 7;
  const double price = 19.5 + i % 50;
  return {date,
          date.Month(),
          std::string(prefixes[i % 3]) + "2401t" + std::to_string(i),
          "SP" + std::to_string(i % 900),
          "SP" + std::to_string(i % 900) + "红色XL",
          "纯棉短袖衬衫",
          "红色",
          "XL",
          "件",
          "顾客" + std::to_string(i % 40),
          quantity,
          price,
          quantity * price,
          quantity * 12,
          quantity * (price - 12),
          0.05,
          quantity * price * 0.05,
          "店员" + std::to_string(i % 5),
          "",
          ""};
}

// A folder of this run, removed when the program ends (by its OS path: the text converters may
// be gone by then).
struct RunFolder {
  RunFolder() {
    os_path = std::filesystem::temp_directory_path() / ("tarvin-bench-table-" + std::to_string(getpid()));
    std::filesystem::create_directories(os_path);
    path = rt::FromOsPath(os_path.string());
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(os_path, ec);
  }
  std::filesystem::path os_path;
  std::string path;
};

inline const std::string& Folder() {
  static const RunFolder folder;
  return folder.path;
}

// An encrypted table of `rows` records made by `row`, made once per run.
inline std::string EncryptedTable(const std::string& name, const std::vector<rt::FieldDesc>& fields, int rows,
                                  const std::function<std::vector<Value>(int)>& row) {
  static std::map<std::string, std::string> made;
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  const std::string path = rt::JoinPath(Folder(), name);
  rt::CreateTable(path, fields);
  rt::TableFile t;
  t.Open(path, "");
  t.ChangePassword(kPassword);
  t.Begin();
  for (int i = 0; i < rows; ++i) t.Append(row(i));
  t.Commit();
  return made.emplace(name, path).first->second;
}

// ---- raw SQLite ----

// A connection to a file of the run's key with `page_size` cipher pages; with `create` it may
// make files (its own or attached ones).
inline sqlite3* RawOpen(const std::string& gbk_path, int page_size = 4096, bool create = false) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(rt::ToOsPath(gbk_path).c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  sqlite3_exec(db, ("PRAGMA cipher_page_size = " + std::to_string(page_size)).c_str(), nullptr, nullptr,
               nullptr);
  return db;
}

// Attaches another file of the run's key under `alias`. SQLCipher reads an attached file with its
// default page size, which is process-wide, so it is set for the attach and put back.
inline void RawAttach(sqlite3* db, const std::filesystem::path& source, const char* alias,
                      int page_size = 4096) {
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  sqlite3_exec(db, ("PRAGMA cipher_default_page_size = " + std::to_string(page_size)).c_str(), nullptr,
               nullptr, nullptr);
  sqlite3_stmt* attach = nullptr;
  sqlite3_prepare_v2(db, (std::string("ATTACH DATABASE ? AS ") + alias + " KEY ?").c_str(), -1, &attach,
                     nullptr);
  sqlite3_bind_text(attach, 1, source.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(attach, 2, key.c_str(), -1, SQLITE_STATIC);
  sqlite3_step(attach);
  sqlite3_finalize(attach);
  sqlite3_exec(db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
}

// A new encrypted file (any old one removed) with `source` attached under `alias`: where the raw
// side of a copy into a new table file starts.
inline sqlite3* RawCreateAttached(const std::filesystem::path& path, const std::filesystem::path& source,
                                  const char* alias) {
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  const std::string& key = rt::table_detail::KeyForPassword(kPassword);
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
  RawAttach(db, source, alias);
  return db;
}

inline void RawBind(sqlite3_stmt* s, int index, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Logical:
      sqlite3_bind_int64(s, index, v.ToInt());
      break;
    case Value::Kind::Real:
    case Value::Kind::DateTime:
      sqlite3_bind_double(s, index, v.ToNumber());
      break;
    default: {
      const std::string text = v.ToText();
      if (text.empty()) {
        sqlite3_bind_zeroblob(s, index, 0);
      } else {
        sqlite3_bind_blob(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
    }
  }
}

// Runs SQL on a raw connection; benchmarks check their results by what the files hold.
inline void RawExec(sqlite3* db, const std::string& sql) {
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Runs a query to its end with its parameters bound; the rows it gave.
inline std::size_t RawRows(sqlite3* db, const std::string& sql, const std::vector<Value>& params = {}) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  for (std::size_t i = 0; i < params.size(); ++i) RawBind(s, static_cast<int>(i) + 1, params[i]);
  std::size_t rows = 0;
  while (sqlite3_step(s) == SQLITE_ROW) ++rows;
  sqlite3_finalize(s);
  return rows;
}

// Bytes as an SQL blob literal's hex digits (X'…'), for texts stored as GBK blobs.
inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

inline std::string Columns(int from, int to) {
  std::string list;
  for (int c = from; c <= to; ++c) list += (c > from ? ", c" : "c") + std::to_string(c);
  return list;
}

}  // namespace bench_table
