#pragma once
// A table written again through the table writer without one of its fields, as another version or
// a hand could leave it: its other fields and its records as they were, keyed as before. Made
// while no fields check is installed (the check would refuse the table it writes).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/gbk.h"

namespace testing_support {

inline void WriteWithoutField(const std::string& path, std::string_view password, const std::string& field) {
  std::vector<rt::FieldDesc> fields;
  std::vector<std::vector<rt::Value>> records;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, password));
    for (const rt::FieldDesc& kept : table.Fields())
      if (kept.name != field) fields.push_back(kept);
    ASSERT_EQ(fields.size() + 1, table.Fields().size()) << rt::GbkToUtf8(field);
    for (bool more = table.First(); more; more = table.Next()) {
      if (table.IsDeleted()) continue;
      std::vector<rt::Value> values;
      for (const rt::FieldDesc& kept : fields) values.push_back(table.Read(kept.name));
      records.push_back(std::move(values));
    }
  }
  ASSERT_TRUE(rt::CreateTable(path, fields));
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  for (const std::vector<rt::Value>& values : records) ASSERT_TRUE(table.Append(values));
  ASSERT_TRUE(table.ChangePassword(password));
}

}  // namespace testing_support
