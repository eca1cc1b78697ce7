#pragma once
// The year of executed documents the numbering benchmarks share: 110,000 documents over 2025, about
// 300 a day of three types, numbered with the day's serial after "t", and the indexes numbering makes
// at its first count built before any timing.
#include <functional>
#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "documents/doc_numbering.h"
#include "runtime/files/files.h"

namespace bench_documents {

inline constexpr int kYearDocuments = 110000;
inline const rt::DateTime kNumberedDay = rt::DateTime::FromParts(2025, 6, 15);

inline rt::DateTime DayOf(int i) { return rt::DateTime::FromParts(2025, 1, 1).AddDays(i % 365); }

inline std::string TwoDigits(int value) {
  const std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// Document i is the (i / 365 + 1)th of its day.
inline std::string DocNumber(int i) {
  static const char* codes[] = {"LS", "PF", "XT"};
  const rt::DateTime day = DayOf(i);
  return std::string(codes[i % 3]) + "25" + TwoDigits(day.Month()) + TwoDigits(day.Day()) + "t" +
         std::to_string(i / 365 + 1);
}

// The year's header table `name` in the benchmarks' folder, document i to the party `party(i)`.
inline std::string MakeYearTable(const std::string& name, const std::function<std::string(int)>& party) {
  using rt::FieldType;
  const std::vector<rt::FieldDesc> fields = {{"日期", FieldType::DateTime},
                                             {"月", FieldType::Integer},
                                             {"单据号", FieldType::Text, 30},
                                             {"单位名", FieldType::Text, 60},
                                             {"仓库名"},
                                             {"内容", FieldType::Memo}};
  const std::string table = bench_table::EncryptedTable(name, fields, kYearDocuments, [&](int i) {
    const rt::DateTime day = DayOf(i).AddDays((9 + i % 10) / 24.0);
    return std::vector<rt::Value>{day,      day.Month(), DocNumber(i),
                                  party(i), "总仓",      "SP001$纯棉衬衫$2$59$118"};
  });
  tarvin::NextDocSerial(
      {table, rt::JoinPath(bench_table::Folder(), "lsbh.edb"), bench_table::kPassword, true}, kNumberedDay);
  return table;
}

}  // namespace bench_documents
