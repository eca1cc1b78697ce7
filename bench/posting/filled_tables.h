#pragma once
// Encrypted tables of a shop's year for the posting and finance benchmarks: every field filled
// with values that vary by record, the named fields set by the caller.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"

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

}  // namespace bench_shop
