// Crafted table files: record numbers that are not 1 … N are reported as damage, never overflow,
// and schema objects the engine does not make keep a file from opening.
#include <gtest/gtest.h>

#include <limits>

#include "account_table.h"
#include "raw_sql.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;

// The search compares bytes, so the text must be in the encoding of the error text.
bool ErrorSays(const std::string& text) { return rt::TableLastError().find(text) != std::string::npos; }

// Builds damaged tables by running SQL straight on the file, past the engine, which would not
// write such contents itself.
class Crafted : public testing::Test {
 protected:
  // Three accounts numbered 1, 2, 3, then renumbered by `sql`.
  std::string Accounts(const std::string& sql) {
    // The same file name is used on each call, so every case starts again from records 1, 2 and 3.
    const std::string path =
        table_test::MakeAccounts(folder_, "khsz.edb", {{"K1", 1, 0}, {"K2", 2, 0}, {"K3", 3, 0}});
    table_test::RunSql(path, sql);
    return path;
  }
  testing_support::TempFolder folder_;
};

// The first case gives 3 + 4294967296 = 4294967299, which would look like 3 again if cut to 32
// bits. The others give 0, a negative number, and a lone record whose numbering does not start at
// 1.
TEST_F(Crafted, RecordNumbersOutsideOneToNKeepTheFileFromOpening) {
  for (const char* sql :
       {"UPDATE records SET rid = rid + 4294967296 WHERE rid = 3", "UPDATE records SET rid = 0 WHERE rid = 1",
        "UPDATE records SET rid = -5 WHERE rid = 1",
        "DELETE FROM records WHERE rid < 3; UPDATE records SET rid = 2147483647"}) {
    SCOPED_TRACE(sql);
    const std::string path = Accounts(sql);
    TableFile t;
    EXPECT_FALSE(t.Open(path, ""));
    EXPECT_TRUE(ErrorSays("损坏")) << table_test::ErrorText();
  }
}

// Here numbering starts at 1 and ends within range, so the file opens; the damage shows only when
// a read reaches the missing number 3.
TEST_F(Crafted, AGapInTheNumberingIsReportedWhereItIsMet) {
  struct Case {
    const char* sql;
    std::int64_t claimed;  // what the last number makes the table look like
  };
  for (const Case& c : {Case{"UPDATE records SET rid = 5 WHERE rid = 3", 5},
                        Case{"UPDATE records SET rid = 2147483647 WHERE rid = 3", 2147483647}}) {
    SCOPED_TRACE(c.sql);
    const std::string path = Accounts(c.sql);
    TableFile t;
    ASSERT_TRUE(t.Open(path, "")) << table_test::ErrorText();
    // The count comes from the last number, not from counting rows: three rows with the last
    // renumbered to 5 count as 5.
    EXPECT_EQ(t.RecordCount(), c.claimed);
    ASSERT_TRUE(t.First());
    ASSERT_TRUE(t.Next());
    EXPECT_EQ(t.ReadText("编号"), "K2");
    // Record 3 is missing, so Next fails, reports damage and leaves the table at its end. A loop
    // running until AtEnd therefore stops.
    EXPECT_FALSE(t.Next());
    EXPECT_TRUE(ErrorSays("损坏")) << table_test::ErrorText();
    EXPECT_TRUE(t.AtEnd());
    // Goto(3) may either fail or land on a record that reads empty; it must not show another
    // record's data as number 3.
    EXPECT_FALSE(t.Goto(3) && !t.ReadText("编号").empty());
    // A total over an incomplete table has no value, so a caller cannot take a partial sum for the
    // real one.
    EXPECT_FALSE(t.Sum("余额").has_value());
    EXPECT_FALSE(t.Check());
    // The numbering cannot grow past the largest number a caller can hold.
    if (c.claimed == std::numeric_limits<int>::max()) {
      // The next number would be 2147483647 + 1, which does not fit an int. The case ending at 5
      // skips this branch.
      EXPECT_FALSE(t.AppendBlank());
      EXPECT_TRUE(ErrorSays("上限")) << table_test::ErrorText();
    }
  }
}

// Triggers could change data on ordinary writes, and the other objects are simply not part of a
// table's structure. Even a harmless-looking index or empty table is enough for refusal.
TEST_F(Crafted, SchemaObjectsTheEngineDoesNotMakeKeepTheFileFromOpening) {
  const std::vector<const char*> objects = {
      "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END",
      "CREATE TRIGGER mark BEFORE UPDATE ON records BEGIN UPDATE fields SET name = 'x'; END",
      "CREATE VIEW records_view AS SELECT * FROM records",
      "CREATE TABLE extra (a)",
      "CREATE INDEX ix_c2 ON records(c2 * 2)",
      "CREATE INDEX other ON records(c1)",
      "CREATE VIRTUAL TABLE words USING fts3(text)",
  };
  for (const char* sql : objects) {
    SCOPED_TRACE(sql);
    const std::string path =
        table_test::MakeAccounts(folder_, "crafted.edb", {{"K1", 1, 0}, {"K2", 2, 0}, {"K3", 3, 0}});
    table_test::RunSql(path, sql);
    // The bytes are kept so that the refused open can be shown to leave the file untouched.
    std::string before;
    ASSERT_TRUE(rt::ReadFileBytes(path, before));
    TableFile t;
    EXPECT_FALSE(t.Open(path, ""));
    EXPECT_TRUE(ErrorSays("不属于表的结构")) << table_test::ErrorText();
    EXPECT_FALSE(ErrorSays("crafted.edb")) << "no file's path in a message";
    std::string after;
    ASSERT_TRUE(rt::ReadFileBytes(path, after));
    EXPECT_TRUE(after == before);
  }
}

// These tables keep their expected names, so a check of object names alone would accept them. The
// definitions themselves must be compared: a CHECK or DEFAULT expression is evaluated by SQLite
// during writes, and a virtual table hands its reads to a module.
TEST_F(Crafted, TablesWhoseOwnDefinitionsWereRewrittenAreRefused) {
  // The engine's two tables with code hidden in their definitions.
  const std::vector<std::string> definitions = {
      "CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, c1, c2 CHECK (c2 > 0), "
      "c3)",
      "CREATE TABLE records (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT (random()), c1, c2, c3)",
      "CREATE VIRTUAL TABLE fields USING fts3(pos, name, type, length)",
  };
  for (const std::string& definition : definitions) {
    SCOPED_TRACE(definition);
    const std::string path = table_test::MakeAccounts(folder_, "crafted.edb", {{"K1", 1, 0}});
    // The spaces matter: only the last definition contains fields as a separate word, and it tells
    // which table to drop.
    const bool fields = definition.find(" fields ") != std::string::npos;
    // The original is dropped first because SQLite refuses a second table of the same name.
    table_test::RunSql(path,
                       std::string(fields ? "DROP TABLE fields; " : "DROP TABLE records; ") + definition);
    TableFile t;
    EXPECT_FALSE(t.Open(path, ""));
    // The refusal may come from different checks, so only the presence of an error text is
    // required.
    EXPECT_FALSE(rt::TableLastError().empty());
  }
}

// A repeat open of a file already checked in this process must still see every change since: a
// write by another program, another handle's write to an encrypted file, and a file renamed into
// place with another layout (a restore).
TEST_F(Crafted, ARepeatOpenSeesEveryChangeSinceTheLastOpen) {
  // The handle is destroyed at the end of the call, so the file has been checked once and is
  // closed again before it is changed.
  const auto open_and_close = [](const std::string& path, const std::string& password = "") {
    TableFile t;
    EXPECT_TRUE(t.Open(path, password)) << table_test::ErrorText();
  };
  {
    SCOPED_TRACE("another program's writes");
    for (const char* sql : {"CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records; END",
                            "UPDATE records SET rid = 0 WHERE rid = 1", "UPDATE fields SET type = 99"}) {
      SCOPED_TRACE(sql);
      // SELECT 1 changes nothing and leaves the accounts table as it was made.
      const std::string path = Accounts("SELECT 1");
      open_and_close(path);
      table_test::RunSql(path, sql);
      TableFile t;
      EXPECT_FALSE(t.Open(path, ""));
    }
    const std::string path = Accounts("SELECT 1");
    open_and_close(path);
    // This change is valid: record 4 continues the numbering and field 2 gets a new name. The open
    // must succeed and show both, not a remembered field list.
    table_test::RunSql(path,
                       "INSERT INTO records (rid, c1) VALUES (4, x'4B34'); UPDATE fields SET name = 'Z' "
                       "WHERE pos = 2");
    TableFile t;
    ASSERT_TRUE(t.Open(path, "")) << table_test::ErrorText();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.FieldName(2), "Z");
  }
  {
    SCOPED_TRACE("another handle's write to an encrypted file");
    const std::string path = table_test::MakeAccounts(folder_, "secret.edb", {{"K1", 1, 0}}, "pw");
    open_and_close(path, "pw");
    {
      TableFile writer;
      ASSERT_TRUE(writer.Open(path, "pw"));
      ASSERT_TRUE(writer.Append({std::string("K2"), 2.0, 0}));
      // A new record and a renamed field cover both the contents and the field list.
      ASSERT_TRUE(writer.RenameField(3, "次数"));
    }
    TableFile t;
    ASSERT_TRUE(t.Open(path, "pw")) << table_test::ErrorText();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldName(3), "次数");
  }
  {
    SCOPED_TRACE("files renamed into place");
    const std::string path = Accounts("SELECT 1");
    open_and_close(path);
    const std::string other = folder_.File("other.edb");
    ASSERT_TRUE(rt::CreateTable(other, {{"名称", rt::FieldType::Text, 20}}));
    // The path stays the same but the file behind it is another one, with one field instead of
    // three and no records. An answer remembered by path alone would be wrong.
    ASSERT_TRUE(rt::RenamePath(other, path));
    {
      TableFile t;
      ASSERT_TRUE(t.Open(path, "")) << table_test::ErrorText();
      EXPECT_EQ(t.FieldCount(), 1);
      EXPECT_EQ(t.FieldName(1), "名称");
      EXPECT_EQ(t.RecordCount(), 0);
    }
    const std::string crafted =
        table_test::MakeAccounts(folder_, "crafted2.edb", {{"K1", 1, 0}, {"K2", 2, 0}, {"K3", 3, 0}});
    // The second replacement has the usual accounts layout plus a view, so it must be refused
    // although this path was accepted twice before.
    table_test::RunSql(crafted, "CREATE VIEW records_view AS SELECT * FROM records");
    ASSERT_TRUE(rt::RenamePath(crafted, path));
    TableFile t;
    EXPECT_FALSE(t.Open(path, ""));
    EXPECT_TRUE(ErrorSays("不属于表的结构")) << table_test::ErrorText();
  }
}

}  // namespace
