/*
 * Checks the operations that write a table's records into another file or rewrite its own: copy,
 * sort, empty copy, append from a file and change of password. Each test gets a fresh six-record
 * table, open in t_, and usually reads the result back through a second handle or by the list of
 * its document numbers. Besides the contents, the tests check that the source handle keeps its
 * current record and that a file open elsewhere is not replaced. Handles are closed before a file
 * is reopened under another password, since an open handle blocks the change.
 */
#include <gtest/gtest.h>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::FieldType;
using rt::TableFile;
using table_test::Day;
using table_test::Line;
using table_test::Numbers;

// Built on first use: dates must not be made during static initialisation.
const std::vector<Line>& CopyLines() {
  // The rows are chosen for the sorts: records 1, 3 and 6 share the amount 60, records 1 and 4
  // share the name 中, and record 4 has a negative amount.
  static const std::vector<Line> lines = {
      {Day(2024, 3, 1), "LS1", "中", 2, 60},   {Day(2024, 3, 2), "PF2", "A", 1, 80},
      {Day(2024, 3, 3), "LS3", "啊", 3, 60},   {Day(2024, 4, 1), "XT4", "中", -1, -25},
      {Day(2024, 4, 2), "LS5", "B", 1, 199.5}, {Day(2024, 4, 3), "PF6", "中文", 10, 60},
  };
  return lines;
}

class Copies : public table_test::LineTableTest {
 protected:
  void SetUp() override { OpenLines(CopyLines()); }
};

// The same selection is given once as a condition and once as a filter, and both must produce an
// identical copy.
TEST_F(Copies, CopyKeepsRecordOrderAndTheListedFieldsInTheirOrder) {
  struct Case {
    const char* name;
    rt::Selection selection;
  };
  const std::vector<Case> cases = {
      {"condition", [](const TableFile& r) { return r.ReadText("单据号").rfind("LS", 0) == 0; }},
      {"filter", rt::TableFilter().StartsWith("单据号", "LS")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target already exists and is not a table, so a copy has to replace it; the second round
    // puts the junk back.
    folder_.Write("lsk\\anyt.edb", "an old file of that name");
    const std::string target = folder_.File("lsk\\anyt.edb");
    // The copy has to visit other records to select them, so the current record is set first and
    // compared afterwards.
    ASSERT_TRUE(t_.Goto(5));
    ASSERT_TRUE(t_.CopyTo(target, c.selection, {"金额", "单据号"}, "pw2"))
        << rt::GbkToUtf8(rt::TableLastError());
    EXPECT_EQ(t_.RecordNumber(), 5);
    TableFile copy;
    EXPECT_FALSE(copy.Open(target, ""));
    ASSERT_TRUE(copy.Open(target, "pw2"));
    // The fields follow the order of the list, not of the source: 金额 is field 1 and 单据号 field 2,
    // still with its length of 12.
    ASSERT_EQ(copy.FieldCount(), 2);
    EXPECT_EQ(copy.FieldName(1), "金额");
    EXPECT_EQ(copy.Field(2).type, FieldType::Text);
    EXPECT_EQ(copy.Field(2).length, 12);
    EXPECT_EQ(Numbers(copy), (std::vector<std::string>{"LS1", "LS3", "LS5"}));
    // The third copied record is LS5, source record 5, with the amount 199.5.
    ASSERT_TRUE(copy.Goto(3));
    EXPECT_EQ(copy.ReadNumber(1), 199.5);
    EXPECT_TRUE(rt::FileExists(rt::MemoCompanionPath(target)));
  }
}

TEST_F(Copies, CopyWithoutSelectionOrFieldsIsTheWholeTable) {
  const std::string target = folder_.File("whole.edb");
  ASSERT_TRUE(t_.CopyTo(target));
  // No password given: a plain file.
  EXPECT_EQ(table_test::NumbersIn(target), Numbers(t_));
}

TEST_F(Copies, SortIsStableAndComparesTextsAsGbkBytes) {
  const std::string target = folder_.File("sorted.edb");
  // GBK puts 啊 (B0A1) before 中 (D6D0); UTF-8 would put 中 (E4B8AD) first.
  ASSERT_TRUE(t_.SortTo(target, "名称"));
  // The names by record are 中, A, 啊, 中, B, 中文. A and B sort first as single bytes, then 啊; the two
  // 中 keep record order (LS1, XT4), and 中文 follows as the longer text with the same start.
  EXPECT_EQ(table_test::NumbersIn(target),
            (std::vector<std::string>{"PF2", "LS5", "LS3", "LS1", "XT4", "PF6"}));
  // Equal amounts keep record order; a condition narrows the sort like a copy.
  ASSERT_TRUE(t_.SortTo(target, 5, [](const TableFile& r) { return r.ReadNumber("金额") > 0; }, {"单据号"}));
  // The condition drops XT4 with -25. The three amounts of 60 come in record order, then 80 (PF2)
  // and 199.5 (LS5).
  EXPECT_EQ(table_test::NumbersIn(target), (std::vector<std::string>{"LS1", "LS3", "PF6", "PF2", "LS5"}));
  // The filter leaves the March records with 60, 80 and 60, so PF2 moves behind LS3. Each sort
  // replaces the previous target.
  ASSERT_TRUE(t_.SortTo(target, "金额", rt::TableFilter().InMonth("日期", 2024, 3)));
  EXPECT_EQ(table_test::NumbersIn(target), (std::vector<std::string>{"LS1", "LS3", "PF2"}));
}

TEST_F(Copies, EmptyCopyHasTheSameFieldsAndNoRecords) {
  const std::string target = folder_.File("lsk\\sjk.edb");
  rt::CreateFolder(folder_.File("lsk"));
  ASSERT_TRUE(t_.CreateEmptyCopy(target, "pw"));
  TableFile empty;
  ASSERT_TRUE(empty.Open(target, "pw"));
  EXPECT_EQ(empty.RecordCount(), 0);
  ASSERT_EQ(empty.FieldCount(), t_.FieldCount());
  for (int i = 1; i <= t_.FieldCount(); ++i) {
    EXPECT_EQ(empty.Field(i).name, t_.Field(i).name);
    EXPECT_EQ(empty.Field(i).type, t_.Field(i).type);
    EXPECT_EQ(empty.Field(i).length, t_.Field(i).length);
  }
}

TEST_F(Copies, AppendFromCarriesEachFieldIntoTheFieldOfTheSameName) {
  const std::string other = folder_.File("other.edb");
  // The other table differs on purpose: another field order, the amount as text, a wider 名称, and a
  // field 多余 that has no counterpart here.
  ASSERT_TRUE(rt::CreateTable(other, {{"金额", FieldType::Text},
                                      {"名称", FieldType::Text, 40},
                                      {"多余", FieldType::Integer},
                                      {"单据号", FieldType::Text}}));
  {
    TableFile o;
    ASSERT_TRUE(o.Open(other, "")) << rt::GbkToUtf8(rt::TableLastError());
    ASSERT_TRUE(o.Append({"12.5", "一二三四五六七八九十", 7, "CG7"}));
    ASSERT_TRUE(o.Append({"3", "袜子", 8, "CG8"}));
    ASSERT_TRUE(o.Append({"4", "帽子", 9, "XD9"}));
  }
  ASSERT_TRUE(t_.Goto(2));
  ASSERT_TRUE(
      t_.AppendFrom(other, "", [](const TableFile& r) { return r.ReadText("单据号").rfind("CG", 0) == 0; }));
  EXPECT_EQ(t_.RecordNumber(), 2);
  // Six records plus CG7 and CG8; XD9 fails the condition.
  EXPECT_EQ(t_.RecordCount(), 8);
  ASSERT_TRUE(t_.Goto(7));
  EXPECT_EQ(t_.ReadText("单据号"), "CG7");
  EXPECT_EQ(t_.ReadNumber("金额"), 12.5);                  // text into a real field
  EXPECT_EQ(t_.ReadText("名称"), "一二三四五六七八九十");  // from a wider field, fitting this one
  EXPECT_TRUE(t_.ReadDate("日期").IsEmpty());              // not in the other table
  // A number field with no source field reads 0, as the date above reads empty.
  EXPECT_EQ(t_.ReadNumber("数量"), 0);
  ASSERT_TRUE(t_.AppendFrom(other, "", rt::TableFilter().Equals("单据号", "XD9")));
  EXPECT_EQ(Numbers(t_).back(), "XD9");
  // A table cannot be appended from its own file, and a wrong password adds nothing either: the
  // count stays at 8 + 1 = 9.
  EXPECT_FALSE(t_.AppendFrom(path_, "pw"));
  EXPECT_FALSE(t_.AppendFrom(other, "wrong"));
  EXPECT_EQ(t_.RecordCount(), 9);
}

// Record 2 is marked deleted and record 4 made current first, so both the mark and the position
// must survive the re-keying.
TEST_F(Copies, ChangePasswordReKeysTheFileAndKeepsEverything) {
  ASSERT_TRUE(t_.Goto(2));
  ASSERT_TRUE(t_.MarkDeleted());
  ASSERT_TRUE(t_.Goto(4));
  ASSERT_TRUE(t_.ChangePassword("新密码"));
  EXPECT_EQ(t_.RecordNumber(), 4);
  EXPECT_EQ(t_.ReadText("单据号"), "XT4");
  t_.Close();
  EXPECT_FALSE(t_.Open(path_, "pw"));
  ASSERT_TRUE(t_.Open(path_, "新密码"));
  ASSERT_TRUE(t_.Goto(2));
  EXPECT_TRUE(t_.IsDeleted());
  // An empty password turns the file into a plain one, which NumbersIn then opens without a
  // password. The record marked deleted still counts among the six.
  ASSERT_TRUE(t_.ChangePassword(""));
  t_.Close();
  EXPECT_EQ(table_test::NumbersIn(path_).size(), 6u);
}

TEST_F(Copies, ChineseFileNamesWorkForEveryNewFile) {
  const std::string named = table_test::MakeLineTable(folder_, "管理费用fzpz.edb", CopyLines(), "密码");
  TableFile t;
  ASSERT_TRUE(t.Open(named, "密码"));
  const std::string copy = folder_.File("临时\\管理费用副本.edb");
  rt::CreateFolder(folder_.File("临时"));
  ASSERT_TRUE(t.CopyTo(copy, rt::TableFilter().StartsWith("名称", "中"), {}, "密码"));
  ASSERT_TRUE(t.ChangePassword("新密码"));
  // The prefix 中 matches both 中 and 中文, so records 1, 4 and 6 are copied. The copy keeps its own
  // password when the source's is changed after it.
  EXPECT_EQ(table_test::NumbersIn(copy, "密码"), (std::vector<std::string>{"LS1", "XT4", "PF6"}));
  EXPECT_TRUE(rt::FileExists(folder_.File("临时\\管理费用副本.edt")));
}

TEST_F(Copies, TablesOpenElsewhereAreNeverReplaced) {
  TableFile other;
  ASSERT_TRUE(other.Open(path_, "pw"));
  // A second handle on the same file is enough to block re-keying, and the table cannot be copied
  // onto itself.
  EXPECT_FALSE(t_.ChangePassword("x"));
  EXPECT_FALSE(t_.CopyTo(path_));
  const std::string target = folder_.File("busy.edb");
  ASSERT_TRUE(t_.CopyTo(target));
  TableFile busy;
  ASSERT_TRUE(busy.Open(target, ""));
  // With busy open on the target, neither a copy nor a new table may take its place, and busy
  // still sees all six records.
  EXPECT_FALSE(t_.CopyTo(target));
  EXPECT_FALSE(rt::CreateTable(target, {{"名称", FieldType::Text}}));
  EXPECT_NE(rt::TableLastError().find("正在使用"), std::string::npos);
  EXPECT_EQ(busy.RecordCount(), 6);
  other.Close();
  // Once the other handle is closed, the change refused above succeeds.
  ASSERT_TRUE(t_.ChangePassword("x"));
}

}  // namespace
