/*
 * Checks a table file from creation to reopening: which field lists are accepted, how values are
 * converted and stored, and how wrong passwords, damage and foreign files are reported. Most tests
 * write through one handle, close it and read through another open, so the results come from the
 * file and not from the handle's memory. Failed opens are also checked for leaving the file's
 * bytes unchanged. The last tests cover the memo companion file during backup and restore, and a
 * handle with a larger page cache that must still see other handles' writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::Value;
using table_test::Day;

// Written and read values are kept apart because a type may not hold the input exactly: 1.1 in a
// Float field comes back as the nearest float, slightly off the double 1.1.
struct TypedCase {
  const char* name;
  FieldType type;
  Value written;
  Value read;
};

TEST(TableFile, TypedValuesRoundTripThroughAnEncryptedFile) {
  // Four characters of two GBK bytes each, 2000 times, make 16000 bytes, more than one page of the
  // file can hold.
  const std::string memo = rt::Repeat("备注文字", 2000);
  // The length 8 is given because the text begins with a zero byte and would otherwise be empty.
  // The literal is split because the letters abc are hex digits and would be read as part of \x80.
  const std::string bytes(
      "\0\x01\xFF\x80"
      "abc\0",
      8);
  const std::vector<TypedCase> cases = {
      {"字节", FieldType::Byte, 255, 255},
      {"短整数", FieldType::Short, -32768, -32768},
      {"整数", FieldType::Integer, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
      {"长整数", FieldType::Long, std::numeric_limits<long long>::max(),
       std::numeric_limits<long long>::max()},
      {"小数", FieldType::Float, 1.1, static_cast<double>(1.1f)},
      {"双精度", FieldType::Double, 0.1 + 0.2, 0.1 + 0.2},
      {"极大", FieldType::Double, -1.7976931348623157e308, -1.7976931348623157e308},
      {"逻辑", FieldType::Logical, true, true},
      {"日期", FieldType::DateTime, Day(2024, 5, 1, 12, 30, 5), Day(2024, 5, 1, 12, 30, 5)},
      {"子程序", FieldType::RoutinePointer, 123456, 123456},
      {"文本", FieldType::Text, "商品ABC", "商品ABC"},
      {"字节集", FieldType::Bytes, Value::FromBytes(bytes), Value::FromBytes(bytes)},
      {"备注", FieldType::Memo, memo, memo},
  };
  testing_support::TempFolder folder;
  const std::string path = folder.File("typed.edb");
  std::vector<rt::FieldDesc> fields;
  std::vector<Value> values;
  for (const TypedCase& c : cases) {
    // Every field is given the length 30, including types such as Integer that do not hold text.
    fields.push_back({c.name, c.type, 30});
    values.push_back(c.written);
  }
  ASSERT_TRUE(rt::CreateTable(path, fields));
  {
    rt::TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    // The password is set while the table is empty, so all values are written to an already
    // encrypted file.
    ASSERT_TRUE(t.ChangePassword("表密码"));
    ASSERT_TRUE(t.Append(values));
  }
  rt::TableFile t;
  ASSERT_TRUE(t.Open(path, "表密码")) << rt::GbkToUtf8(rt::TableLastError());
  ASSERT_EQ(t.RecordCount(), 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(rt::GbkToUtf8(cases[i].name));
    EXPECT_EQ(t.Read(cases[i].name), cases[i].read);
    // Fields are numbered from 1 while the cases count from 0, hence i + 1. Reading by name and by
    // number must agree.
    EXPECT_EQ(t.Read(static_cast<int>(i) + 1), cases[i].read);
  }
  EXPECT_EQ(std::signbit(t.ReadNumber("极大")), true);
  EXPECT_EQ(t.ReadDate("日期").Second(), 5);
  EXPECT_EQ(t.ReadText("备注").size(), memo.size());
}

TEST(TableFile, FieldListKeepsOrderNamesTypesAndLengths) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("f.edb");
  // A description without a length has length 20.
  const rt::FieldDesc plain{"名称", FieldType::Text};
  EXPECT_EQ(plain.length, 20);
  ASSERT_TRUE(
      rt::CreateTable(path, {{"总账科目", FieldType::Text, 18}, plain, {"属性", FieldType::Integer}}));
  rt::TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_EQ(t.FieldCount(), 3);
  EXPECT_EQ(t.FieldName(1), "总账科目");
  EXPECT_EQ(t.FieldName(2), "名称");
  EXPECT_EQ(t.Field(2).length, 20);
  EXPECT_EQ(t.Field(3).type, FieldType::Integer);
  // With three fields, 0 and 4 lie just outside the range 1 to 3 and give an empty name instead of
  // an error.
  EXPECT_EQ(t.FieldName(0), "");
  EXPECT_EQ(t.FieldName(4), "");
  ASSERT_TRUE(t.RenameField("名称", "明细科目"));
  // Reopening shows that the new name was stored in the file.
  t.Close();
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.FieldName(2), "明细科目");
  EXPECT_FALSE(t.RenameField(1, "明细科目"));  // names stay distinct
}

TEST(TableFile, UnusableFieldListsAreRefused) {
  testing_support::TempFolder folder;
  // In order: no fields, an empty name, a name used twice, a text length of 0, and a type number
  // outside the field types.
  const std::vector<std::vector<rt::FieldDesc>> lists = {
      {},
      {{"", FieldType::Text}},
      {{"名称", FieldType::Text}, {"名称", FieldType::Integer}},
      {{"名称", FieldType::Text, 0}},
      {{"名称", static_cast<FieldType>(13)}},
  };
  for (const auto& fields : lists) {
    EXPECT_FALSE(rt::CreateTable(folder.File("bad.edb"), fields));
    EXPECT_FALSE(rt::TableLastError().empty());
    // A refused list must not leave an empty or half-made file at the path.
    EXPECT_FALSE(rt::FileExists(folder.File("bad.edb")));
  }
}

TEST(TableFile, ATextFieldHoldsItsLengthInGbkBytesAndAMemoAnyLength) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("t.edb");
  ASSERT_TRUE(rt::CreateTable(path, {{"名称", FieldType::Text}, {"备注", FieldType::Memo}}));
  // Ten characters of two GBK bytes each fill the default length of 20 exactly; in UTF-8 they
  // would take 30 bytes and not fit.
  const std::string twenty = "一二三四五六七八九十";
  // 50 times 20 bytes is 1000, far beyond a text field's length.
  const std::string memo = rt::Repeat(twenty, 50);
  rt::TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Append({twenty, memo}));
  t.Close();
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.ReadText("名称"), twenty);
  EXPECT_EQ(t.ReadText("备注"), memo);
}

TEST(TableFile, ValuesAreConvertedToTheFieldType) {
  struct Case {
    const char* name;
    FieldType type;
    Value written;
    Value read;
  };
  // Text that is no number and empty values become 0. Fractions are cut towards zero, so 7.9 gives
  // 7 and -7.9 gives -7. A Byte stops at its limit: 300 gives 255, not the 44 that wrapping round
  // would give.
  const std::vector<Case> cases = {
      {"数", FieldType::Double, "12.5", 12.5},
      {"数", FieldType::Double, "abc", 0.0},
      {"数", FieldType::Double, Value(), 0.0},
      {"数", FieldType::Integer, 7.9, 7},
      {"数", FieldType::Integer, -7.9, -7},
      {"数", FieldType::Byte, 300, 255},
      {"文", FieldType::Text, 3.75, "3.75"},
      {"文", FieldType::Text, true, "真"},
      {"文", FieldType::Text, Value(), ""},
      {"逻", FieldType::Logical, "真", true},
      {"逻", FieldType::Logical, 0, false},
      {"日", FieldType::DateTime, "2024年5月1日", Day(2024, 5, 1)},
      {"日", FieldType::DateTime, Value(), rt::DateTime()},
  };
  testing_support::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(rt::GbkToUtf8(c.written.ToText()));
    const std::string path = folder.File("c.edb");
    // Every case makes a new one-field table at the same path, which works because the previous
    // round's handle is already closed.
    ASSERT_TRUE(rt::CreateTable(path, {{c.name, c.type}}));
    rt::TableFile t;
    ASSERT_TRUE(t.Open(path, ""));
    ASSERT_TRUE(t.AppendBlank());
    ASSERT_TRUE(t.Write(1, c.written));
    EXPECT_EQ(t.Read(1), c.read);
  }
}

TEST(TableFile, WrongPasswordFailsWithAClearTextAndChangesNothing) {
  testing_support::TempFolder folder;
  const std::string locked =
      table_test::MakeLineTable(folder, "locked.edb", {{Day(2024, 1, 2), "LS1", "衬衫", 1, 10}}, "secret-1");
  const std::string plain =
      table_test::MakeLineTable(folder, "plain.edb", {{Day(2024, 1, 2), "LS1", "衬衫", 1, 10}});
  const std::string before = folder.Read("locked.edb");
  struct Case {
    std::string path;
    std::string password;
  };
  // The three cases are a wrong password, a missing one, and a password given for a file that has
  // none.
  for (const Case& c : std::vector<Case>{{locked, "secret-2"}, {locked, ""}, {plain, "secret-2"}}) {
    rt::TableFile t;
    EXPECT_FALSE(t.Open(c.path, c.password));
    EXPECT_FALSE(t.IsOpen());
    const std::string error = rt::TableLastError();
    EXPECT_NE(error.find("密码"), std::string::npos) << rt::GbkToUtf8(error);
    // Both passwords in use contain the word secret, so one search covers the right one and the
    // wrong one.
    EXPECT_EQ(error.find("secret"), std::string::npos) << "a password must never show in an error";
  }
  EXPECT_EQ(folder.Read("locked.edb"), before);
  rt::TableFile t;
  ASSERT_TRUE(t.Open(locked, "secret-1"));
  EXPECT_EQ(t.ReadText("名称"), "衬衫");
}

TEST(TableFile, DamagedOrForeignFilesFailToOpenWithAnErrorText) {
  testing_support::TempFolder folder;
  const std::string table =
      table_test::MakeLineTable(folder, "good.edb", {{Day(2024, 1, 2), "LS1", "衬衫", 1, 10}});
  const std::string encrypted = table_test::MakeLineTable(
      folder, "enc.edb", std::vector<table_test::Line>(300, {Day(2024, 1, 2), "LS1", "衬衫", 1, 10}), "pw");
  // The plain table is used because its SQLite header is readable; in an encrypted file the same
  // change would be damage, not another application id.
  std::string foreign = folder.Read("good.edb");
  foreign[68] ^= 0x55;  // another application's SQLite file (application id)
  const std::string enc_bytes = folder.Read("enc.edb");
  struct Case {
    const char* name;
    std::string bytes;
    const char* password;
  };
  // The cases are an empty file, plain text, noise, a foreign SQLite file and an encrypted table
  // cut to 1024 bytes, less than its first page.
  const std::vector<Case> cases = {
      {"empty.edb", "", ""},
      {"text.edb", "商品编号,名称\n1,衬衫\n", ""},
      {"noise.edb", std::string(5000, '\x9c'), "pw"},
      {"foreign.edb", foreign, ""},
      {"half.edb", enc_bytes.substr(0, 1024), "pw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(c.name, c.bytes);
    rt::TableFile t;
    EXPECT_FALSE(t.Open(folder.File(c.name), c.password));
    EXPECT_FALSE(rt::TableLastError().empty());
    // The empty file matters most here: SQLite treats one as a new database, so a later write
    // would turn it into one.
    EXPECT_EQ(folder.Read(c.name), c.bytes);
  }
  rt::TableFile missing;
  // Opening a path with no file must fail, not create a table there.
  EXPECT_FALSE(missing.Open(folder.File("none.edb"), ""));
  EXPECT_NE(rt::TableLastError().find("不存在"), std::string::npos);
}

TEST(TableFile, DamageInsideAnEncryptedTableIsReportedWhenRead) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(
      folder, "enc.edb", std::vector<table_test::Line>(2000, {Day(2024, 1, 2), "LS1", "衬衫", 1, 10}), "pw");
  std::string bytes = folder.Read("enc.edb");
  // Damage in several places past the first pages, so some of it lands in the records' pages
  // (the file also holds the index on 单据号).
  for (std::size_t at = bytes.size() / 4; at + 64 < bytes.size(); at += bytes.size() / 8)
    for (std::size_t i = at; i < at + 64; ++i) bytes[i] ^= 0x5a;
  // The loop starts at a quarter of the file and steps by an eighth, so in a file of 800 KB it
  // damages 64 bytes at 200, 300 and so on up to 700 KB.
  folder.Write("enc.edb", bytes);
  rt::TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));  // the first pages are whole
  // -1 separates a failed count from a true count of 0, and Sum below returns no value for the
  // same reason.
  EXPECT_EQ(t.Count({[](const rt::TableFile& r) { return r.ReadNumber("数量") > 0; }}), -1);
  EXPECT_FALSE(t.Sum("金额").has_value());
  EXPECT_FALSE(rt::TableLastError().empty());
}

// Table and companion are copied while no handle is open, then the table is changed and both
// copies are put back.
TEST(TableFile, MemoCompanionIsKeptSoBothFilesBackUpAndRestoreTheTable) {
  testing_support::TempFolder folder;
  const std::string path =
      table_test::MakeLineTable(folder, "spkc.edb", {{Day(2024, 1, 2), "LS1", "衬衫", 1, 10}}, "pw");
  const std::string memo = rt::MemoCompanionPath(path);
  EXPECT_EQ(memo, folder.File("spkc.edt"));
  ASSERT_TRUE(rt::FileExists(memo));
  {
    rt::TableFile t;
    ASSERT_TRUE(t.Open(path, "pw"));
    ASSERT_TRUE(t.Write("备注", std::string("长备注")));
  }
  ASSERT_TRUE(rt::CopyFileReplace(path, folder.File("bak.edb")));
  ASSERT_TRUE(rt::CopyFileReplace(memo, folder.File("bak.edt")));
  {
    rt::TableFile t;
    ASSERT_TRUE(t.Open(path, "pw"));
    ASSERT_TRUE(t.Write("备注", std::string("改过")));
    ASSERT_TRUE(t.AppendBlank());
  }
  ASSERT_TRUE(rt::CopyFileReplace(folder.File("bak.edb"), path));
  ASSERT_TRUE(rt::CopyFileReplace(folder.File("bak.edt"), memo));
  rt::TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));
  // One record and the earlier memo text show that the later write and the appended record are
  // gone.
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.ReadText("备注"), "长备注");
  t.Close();
  // A table whose companion was not copied gets it back when opened.
  ASSERT_TRUE(rt::RemoveFile(memo));
  ASSERT_TRUE(t.Open(path, "pw"));
  EXPECT_TRUE(rt::FileExists(memo));
  // A journal left beside the file could be rolled back into it at a later open, so none may
  // remain after a plain open.
  EXPECT_FALSE(rt::FileExists(path + "-journal"));
}

TEST(TableFile, AHandleKeepingMorePagesStillSeesOtherHandlesWrites) {
  testing_support::TempFolder folder;
  const std::string path =
      table_test::MakeLineTable(folder, "lines.edb", {{Day(2024, 1, 2), "LS1", "衬衫", 1, 10}}, "pw");
  rt::TableFile reader;
  ASSERT_TRUE(reader.Open(path, "pw"));
  // A limit of 0 is refused, and so is any limit on a closed handle, as the last line of the test
  // shows.
  EXPECT_FALSE(reader.SetPageCacheLimit(0));
  ASSERT_TRUE(reader.SetPageCacheLimit(64 * 1024));
  // This count loads the table's pages into the reader's cache before the other handle writes.
  EXPECT_EQ(reader.Count(rt::TableFilter().Equals("名称", "衬衫")), 1);
  {
    rt::TableFile writer;
    ASSERT_TRUE(writer.Open(path, "pw"));
    ASSERT_TRUE(writer.Write("名称", "长裤"));
  }
  // The pages cached above are out of date now; a reader that trusted them would still count 1.
  EXPECT_EQ(reader.Count(rt::TableFilter().Equals("名称", "衬衫")), 0);
  reader.Close();
  EXPECT_FALSE(reader.SetPageCacheLimit(1024));
}

}  // namespace
