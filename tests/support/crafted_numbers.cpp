#include "support/crafted_numbers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace testing_support {

void StoreNumberAsAnotherProgram(const std::string& path, const std::string& password,
                                 const std::string& field, int record, double value) {
  int column = 0;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, password));
    for (int n = 1; n <= table.FieldCount(); ++n)
      if (table.FieldName(n) == field) column = n;
    ASSERT_NE(column, 0) << "no such field";
    if (!password.empty()) ASSERT_TRUE(table.ChangePassword(""));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(rt::ToOsPath(path).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  const std::string sql = "UPDATE records SET c" + std::to_string(column) + " = ? WHERE rid = ?";
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), SQLITE_OK);
  sqlite3_bind_double(update, 1, value);
  sqlite3_bind_int(update, 2, record);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_finalize(update);
  sqlite3_close(db);
  if (password.empty()) return;
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  ASSERT_TRUE(table.ChangePassword(password));
}

}  // namespace testing_support
