#pragma once
// Writes the engine must refuse whole (an over-long key or name): each is refused, its error names
// the field and its width, and the table reads as it did.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/gbk.h"

namespace table_test {

struct RefusedWrite {
  const char* name;
  std::function<bool()> write;
  const char* field;  // the field the refusal names
};

inline void ExpectWritesRefused(const std::vector<RefusedWrite>& writes, int width,
                                const std::function<std::vector<std::string>()>& contents) {
  const std::vector<std::string> before = contents();
  for (const RefusedWrite& w : writes) {
    SCOPED_TRACE(w.name);
    EXPECT_FALSE(w.write());
    const std::string error = rt::TableLastError();
    const std::string said = std::string("“") + w.field + "”最多" + std::to_string(width) + "个字节";
    EXPECT_NE(error.find(said), std::string::npos) << rt::GbkToUtf8(error);
    EXPECT_EQ(contents(), before);
  }
}

// A table of wider text fields holding `rows`, to append from.
inline void MakeWideSource(const std::string& path, const std::vector<rt::FieldDesc>& fields,
                           const std::vector<std::vector<rt::Value>>& rows) {
  ASSERT_TRUE(rt::CreateTable(path, fields));
  rt::TableFile source;
  ASSERT_TRUE(source.Open(path, ""));
  for (const std::vector<rt::Value>& row : rows) ASSERT_TRUE(source.Append(row));
}

}  // namespace table_test
