#pragma once
// Changes made to plain table files by another program, for tests of crafted and damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "runtime/files/files.h"

namespace table_test {

// Runs SQL on a plain table file through SQLite directly.
inline void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(rt::ToOsPath(path).c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace table_test
