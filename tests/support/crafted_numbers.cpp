/*
 * Writes a value into a table's file with plain SQLite, past the table engine. Both public
 * functions hand one helper a binder for the value; the helper finds the column through the
 * engine, takes the password off, runs the UPDATE and puts the password back.
 */
#include "support/crafted_numbers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace testing_support {

namespace {

// Stores what `bind` binds in the field of the record, the table re-keyed plain meanwhile.
void StoreAsAnotherProgram(const std::string& path, const std::string& password, const std::string& field,
                           int record, const std::function<void(sqlite3_stmt*)>& bind) {
  // Fields count from 1, so 0 means not found; field 3 is the SQL column c3.
  int column = 0;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, password));
    for (int n = 1; n <= table.FieldCount(); ++n)
      if (table.FieldName(n) == field) column = n;
    ASSERT_NE(column, 0) << "no such field";
    // sqlite3_open below passes no key, so the file must be plain by then.
    if (!password.empty()) ASSERT_TRUE(table.ChangePassword(""));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(rt::ToOsPath(path).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  const std::string sql = "UPDATE records SET c" + std::to_string(column) + " = ? WHERE rid = ?";
  ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), SQLITE_OK);
  // The binder fills parameter 1, the value; parameter 2 picks the record.
  bind(update);
  sqlite3_bind_int(update, 2, record);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
  // An UPDATE that matches no row also ends in SQLITE_DONE; only the count shows that the record
  // was there.
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_finalize(update);
  sqlite3_close(db);
  if (password.empty()) return;
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  ASSERT_TRUE(table.ChangePassword(password));
}

}  // namespace

void StoreNumberAsAnotherProgram(const std::string& path, const std::string& password,
                                 const std::string& field, int record, double value) {
  StoreAsAnotherProgram(path, password, field, record,
                        [value](sqlite3_stmt* update) { sqlite3_bind_double(update, 1, value); });
}

void StoreTextAsAnotherProgram(const std::string& path, const std::string& password, const std::string& field,
                               int record, const std::string& text, bool blob) {
  StoreAsAnotherProgram(path, password, field, record, [&text, blob](sqlite3_stmt* update) {
    // SQLite may turn number-like text into a number to suit the column's type, but keeps a blob's
    // bytes as they are.
    if (blob)
      sqlite3_bind_blob(update, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_text(update, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  });
}

}  // namespace testing_support
