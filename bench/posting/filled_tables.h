#pragma once
// Encrypted tables of a shop's year for the posting and finance benchmarks (every field filled
// with values that vary by record, the named fields set by the caller), and the raw connection
// their bare sides write through.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "runtime/text/gbk.h"

namespace bench_shop {

inline const rt::DateTime kDay = rt::DateTime::FromParts(2025, 6, 15);

inline std::string Code(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%06d", prefix, i);
  return text;
}

// A value of the field's type that varies with i.
inline rt::Value Filler(const rt::FieldDesc& field, int i) {
  switch (field.type) {
    case rt::FieldType::Double:
      return i % 1000 * 1.5;
    case rt::FieldType::Integer:
      return i % 100;
    case rt::FieldType::DateTime:
      return kDay.AddDays(-(i % 160));
    case rt::FieldType::Logical:
      return false;
    case rt::FieldType::Text:
      // As much as the field holds: the engine refuses a longer text.
      return rt::CutGbk(Code("值", i % 5000), static_cast<std::size_t>(field.length));
    default:
      return Code("值", i % 5000);
  }
}

// A table of `rows` records keyed with the benchmarks' password, every field filled, with the
// named fields set by `named`.
inline void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields, int rows,
                      const std::function<std::map<std::string, rt::Value>(int)>& named = {}) {
  rt::CreateTable(path, fields);
  rt::TableFile t;
  t.Open(path, "");
  t.ChangePassword(bench_table::kPassword);
  t.Begin();
  for (int i = 0; i < rows; ++i) {
    const std::map<std::string, rt::Value> values = named ? named(i) : std::map<std::string, rt::Value>{};
    std::vector<rt::Value> row;
    for (const rt::FieldDesc& field : fields) {
      const auto it = values.find(field.name);
      row.push_back(it != values.end() ? it->second : Filler(field, i));
    }
    t.Append(row);
  }
  t.Commit();
}

// One raw SQLCipher connection of the bare side: statements, texts and appends by record number.
struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    return s;
  }
  std::string Text(sqlite3_stmt* s, int column) {
    return {static_cast<const char*>(sqlite3_column_blob(s, column)),
            static_cast<std::size_t>(sqlite3_column_bytes(s, column))};
  }
  void Append(const std::string& table, const std::vector<rt::Value>& row) {
    sqlite3_stmt* last = Prepare("SELECT coalesce(max(rid), 0) FROM " + table + ".records");
    sqlite3_step(last);
    const std::int64_t rid = sqlite3_column_int64(last, 0) + 1;
    sqlite3_finalize(last);
    const int n = static_cast<int>(row.size());
    std::string marks = "?";
    for (int c = 1; c <= n; ++c) marks += ", ?";
    sqlite3_stmt* s = Prepare("INSERT INTO " + table + ".records (rid, " + bench_table::Columns(1, n) +
                              ") VALUES (" + marks + ")");
    sqlite3_bind_int64(s, 1, rid);
    for (int c = 0; c < n; ++c) bench_table::RawBind(s, c + 2, row[c]);
    sqlite3_step(s);
    sqlite3_finalize(s);
  }
};

}  // namespace bench_shop
