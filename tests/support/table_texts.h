#pragma once
// Whole-table reads for "the table stayed as it was" checks in the sub-applications' tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/table/table.h"

namespace testing_support {

// The field names, then every record's texts.
using TableTexts = std::vector<std::vector<std::string>>;

inline TableTexts ReadTableTexts(const std::string& path, const std::string& password) {
  TableTexts texts;
  rt::TableFile table;
  EXPECT_TRUE(table.Open(path, password)) << rt::TableLastError();
  std::vector<std::string>& names = texts.emplace_back();
  for (int f = 1; f <= table.FieldCount(); ++f) names.push_back(table.FieldName(f));
  for (bool more = table.First(); more; more = table.Next()) {
    std::vector<std::string>& row = texts.emplace_back();
    for (int f = 1; f <= table.FieldCount(); ++f) row.push_back(table.ReadText(f));
  }
  return texts;
}

// One field of one record, "<missing>" when the table or record cannot be read.
inline std::string ReadFieldText(const std::string& path, const std::string& password, int record,
                                 const std::string& field) {
  rt::TableFile table;
  if (!table.Open(path, password) || !table.Goto(record)) return "<missing>";
  return table.ReadText(field);
}

}  // namespace testing_support
