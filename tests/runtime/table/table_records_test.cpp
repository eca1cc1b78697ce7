/*
 * Exercises one open table through its record cursor: walking, appending, writing, searching,
 * aggregating, deleting and grouping writes. The fixture hands the same six rows to a table before
 * each test and leaves the cursor on record 1, so the expected numbers, counts and sums trace back
 * to those rows. Most calls act on or move that one shared cursor, so the order of steps within a
 * test matters. Results that must reach the file are read back after reopening it or through a
 * second handle.
 */
#include <gtest/gtest.h>

#include "line_table.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
using rt::Value;
using table_test::Day;
using table_test::Line;
using table_test::Numbers;

// Built on first use: dates must not be made during static initialisation.
const std::vector<Line>& Lines() {
  // Each row gives date, 单据号, 名称, 数量 and 金额. The expectations below are worked out from these
  // values: 衬衫 is on records 1, 3 and 6, and LS begins the numbers of records 1, 3 and 5. Record 3
  // falls late on 31 March and record 4 at the start of 1 April, so they sit on either side of a
  // range's end day.
  static const std::vector<Line> lines = {
      {Day(2024, 3, 1, 9), "LS1", "衬衫", 2, 60},       {Day(2024, 3, 2, 10), "PF2", "长裤", 1, 80},
      {Day(2024, 3, 31, 23, 59), "LS3", "衬衫", 3, 90}, {Day(2024, 4, 1), "XT4", "帽子", -1, -25},
      {Day(2024, 4, 15), "LS5", "鞋", 1, 199.5},        {Day(2024, 5, 2), "PF6", "衬衫", 10, 300},
  };
  return lines;
}

class Records : public table_test::LineTableTest {
 protected:
  void SetUp() override { OpenLines(Lines()); }
};

TEST_F(Records, CursorWalksRecordsInInsertionOrder) {
  EXPECT_EQ(t_.RecordCount(), 6);
  EXPECT_EQ(t_.RecordNumber(), 1);
  // Numbers walks the whole table and leaves the cursor past the last record, which the next
  // assertions rely on: with six records that position is 6 + 1 = 7.
  EXPECT_EQ(Numbers(t_), (std::vector<std::string>{"LS1", "PF2", "LS3", "XT4", "LS5", "PF6"}));
  EXPECT_TRUE(t_.AtEnd());
  EXPECT_EQ(t_.RecordNumber(), 7);
  EXPECT_FALSE(t_.Next());
  EXPECT_EQ(t_.ReadText("单据号"), "");  // past the end reads blank
  ASSERT_TRUE(t_.Goto(4));
  // Field positions count from 1, so 2 is 单据号, after 日期.
  EXPECT_EQ(t_.ReadText(2), "XT4");
  // Valid record numbers run from 1 to RecordCount(). A refused Goto leaves the cursor where it
  // stood, on 4.
  EXPECT_FALSE(t_.Goto(0));
  EXPECT_FALSE(t_.Goto(7));
  EXPECT_EQ(t_.RecordNumber(), 4);
  // Reading another field after the cursor moved on still reads the current record.
  t_.Next();
  EXPECT_EQ(t_.ReadNumber("金额"), 199.5);
  EXPECT_EQ(t_.ReadText("名称"), "鞋");
  t_.Next();
  EXPECT_EQ(t_.ReadText("名称"), "衬衫");
}

TEST_F(Records, EmptyTableIsPastTheEndAtOnce) {
  ASSERT_TRUE(t_.RemoveAll());
  EXPECT_EQ(t_.RecordCount(), 0);
  EXPECT_FALSE(t_.First());
  EXPECT_TRUE(t_.AtEnd());
  // Past the end is count + 1, here 0 + 1. A record number of 1 therefore doesn't prove that there
  // is a record; AtEnd() does.
  EXPECT_EQ(t_.RecordNumber(), 1);
  EXPECT_FALSE(t_.Write("名称", "x"));
  EXPECT_FALSE(rt::TableLastError().empty());
}

TEST_F(Records, AppendedRecordsBecomeCurrent) {
  ASSERT_TRUE(t_.Append({Day(2024, 6, 1), "CG7", "袜子"}));
  EXPECT_EQ(t_.RecordNumber(), 7);
  EXPECT_EQ(t_.ReadText("单据号"), "CG7");
  EXPECT_EQ(t_.ReadNumber("金额"), 0);  // values not given are blank
  ASSERT_TRUE(t_.AppendBlank());
  EXPECT_EQ(t_.RecordNumber(), 8);
  EXPECT_EQ(t_.Read("名称"), Value(""));
  EXPECT_EQ(t_.Read("数量"), Value(0.0));
  EXPECT_EQ(t_.Read("已审"), Value(false));
  EXPECT_TRUE(t_.ReadDate("日期").IsEmpty());
  EXPECT_EQ(t_.Read("图片"), Value::FromBytes(""));
  // One value more than the table has fields. The append is refused as a whole, so the count stays
  // at 6 + 1 + 1 = 8.
  std::vector<Value> too_many(t_.FieldCount() + 1, Value(1));
  EXPECT_FALSE(t_.Append(too_many));
  EXPECT_EQ(t_.RecordCount(), 8);
}

TEST_F(Records, WritesByNameByPositionAndWithRoutines) {
  ASSERT_TRUE(t_.Goto(2));
  ASSERT_TRUE(t_.Write("数量", 4));
  // Position 5 is 金额. The 7.5 is replaced by the routine in the next write, so the value checked
  // after reopening is 400.
  ASSERT_TRUE(t_.Write(5, 7.5));
  // The routine reads the 数量 of 4 written above, not the 1 the record began with: 4 * 100 = 400.
  ASSERT_TRUE(
      t_.Write({{"名称", "西装"}, {"金额", [](const TableFile& r) { return r.ReadNumber("数量") * 100; }}}));
  ASSERT_TRUE(t_.Write("备注", [](const TableFile& r) { return Value(r.ReadText("名称") + "!"); }));
  // Reopening drops what the handle held, so the reads below show what was stored. The cursor
  // starts again at record 1, hence the second Goto.
  t_.Close();
  ASSERT_TRUE(t_.Open(path_, "pw"));
  ASSERT_TRUE(t_.Goto(2));
  EXPECT_EQ(t_.ReadNumber("数量"), 4);
  EXPECT_EQ(t_.ReadNumber("金额"), 400);
  EXPECT_EQ(t_.ReadText("名称"), "西装");
  EXPECT_EQ(t_.ReadText("备注"), "西装!");
  EXPECT_FALSE(t_.Write("没有的字段", 1));
  EXPECT_NE(rt::TableLastError().find("没有的字段"), std::string::npos);
}

TEST_F(Records, WriteAllChangesEveryRecordInOneStep) {
  ASSERT_TRUE(t_.Goto(3));
  ASSERT_TRUE(
      t_.WriteAll({{"月", 12}, {"数量", [](const TableFile& r) { return Value(-r.ReadNumber("数量")); }}}));
  // The pass over all records puts the cursor back on 3.
  EXPECT_EQ(t_.RecordNumber(), 3);
  std::vector<double> quantities;
  for (t_.First(); !t_.AtEnd(); t_.Next()) {
    EXPECT_EQ(t_.ReadInt("月"), 12);
    quantities.push_back(t_.ReadNumber("数量"));
  }
  // Each routine call sees its own record's old quantity: 2 becomes -2, and the -1 of record 4
  // becomes 1.
  EXPECT_EQ(quantities, (std::vector<double>{-2, -1, -3, 1, -1, -10}));
}

TEST_F(Records, FindSearchesForwardFromTheCurrentRecord) {
  const auto shirt = [](const TableFile& r) { return r.ReadText("名称") == "衬衫"; };
  ASSERT_TRUE(t_.Goto(2));
  // Record 2 is 长裤, so the search goes on to 3.
  ASSERT_TRUE(t_.Find(shirt));
  EXPECT_EQ(t_.RecordNumber(), 3);
  ASSERT_TRUE(t_.Find(shirt));  // the current record itself is tested first
  EXPECT_EQ(t_.RecordNumber(), 3);
  t_.Next();
  // A filter searches from the cursor just as a routine does: from 4 it passes 帽子 and 鞋 and stops
  // at 6.
  ASSERT_TRUE(t_.Find(rt::TableFilter().Equals("名称", "衬衫")));
  EXPECT_EQ(t_.RecordNumber(), 6);
  t_.Next();
  // Next has moved past record 6, the last match. A failed search leaves the cursor past the end,
  // so First() is needed before searching again.
  EXPECT_FALSE(t_.Find(shirt));
  EXPECT_TRUE(t_.AtEnd());
  t_.First();
  EXPECT_FALSE(t_.Find([](const TableFile& r) { return r.ReadText("名称") == "领带"; }));
  EXPECT_TRUE(t_.AtEnd());
}

TEST_F(Records, CountAndSumVisitEveryRecordAndLeaveTheCursorWhereItWas) {
  ASSERT_TRUE(t_.Goto(4));
  EXPECT_EQ(t_.ReadText("单据号"), "XT4");  // the cursor stands on its record before the visits
  std::vector<int> seen;
  const auto shirt = [&](const TableFile& r) {
    // Notes which record is under test. The list is compared after a single Count, because each
    // later call that uses this routine adds to it.
    seen.push_back(r.RecordNumber());
    return r.ReadText("名称") == "衬衫";
  };
  EXPECT_EQ(t_.Count(shirt), 3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t_.Count(), 6);
  EXPECT_EQ(t_.Sum("金额", shirt), 450);
  // Both the value and the condition are routines here: (2 + 3 + 10) * 2 = 30.
  EXPECT_EQ(t_.Sum([](const TableFile& r) { return r.ReadNumber("数量") * 2; }, shirt), 30);
  EXPECT_EQ(t_.Max("金额"), 300);
  EXPECT_EQ(t_.Min("金额", shirt), 60);
  // With no record accepted the result is 0, the same as for a true maximum of 0.
  EXPECT_EQ(t_.Max("金额", [](const TableFile&) { return false; }), 0);
  EXPECT_EQ(t_.RecordNumber(), 4);
  EXPECT_EQ(t_.ReadText("单据号"), "XT4");
  // A field not read since the visits must still come from record 4, not from the last record
  // visited.
  EXPECT_EQ(t_.ReadNumber("数量"), -1);
  t_.Next();
  EXPECT_EQ(t_.ReadText("单据号"), "LS5");
}

TEST_F(Records, PurgeRemovesMarkedRecordsAndRenumbersTheRest) {
  ASSERT_TRUE(t_.MarkDeleted([](const TableFile& r) { return r.ReadText("单据号") == "PF2"; }));
  ASSERT_TRUE(t_.Goto(5));
  // Without a condition only the current record is marked, so records 2 and 5 are now marked.
  ASSERT_TRUE(t_.MarkDeleted());
  EXPECT_TRUE(t_.IsDeleted());
  // Marked records are still records until the purge.
  EXPECT_EQ(t_.RecordCount(), 6);
  // Numbers leaves the cursor past the end, so the Goto below is what puts it on XT4 before the
  // purge.
  EXPECT_EQ(Numbers(t_).size(), 6u);
  ASSERT_TRUE(t_.Goto(4));
  EXPECT_FALSE(t_.IsDeleted());
  ASSERT_TRUE(t_.Purge());
  EXPECT_EQ(t_.RecordCount(), 4);
  EXPECT_EQ(t_.RecordNumber(), 3);  // still on XT4, which moved from 4 to 3
  EXPECT_EQ(t_.ReadText("单据号"), "XT4");
  EXPECT_EQ(Numbers(t_), (std::vector<std::string>{"LS1", "LS3", "XT4", "PF6"}));
  ASSERT_TRUE(t_.Goto(4));
  EXPECT_EQ(t_.ReadText("单据号"), "PF6");
  // Numbers stay dense after a purge: four records are left, so the new one is 5, not 7.
  ASSERT_TRUE(t_.Append({Day(2024, 7, 1), "LS7"}));
  EXPECT_EQ(t_.RecordNumber(), 5);
  t_.Close();
  ASSERT_TRUE(t_.Open(path_, "pw"));
  EXPECT_EQ(Numbers(t_), (std::vector<std::string>{"LS1", "LS3", "XT4", "PF6", "LS7"}));
}

TEST_F(Records, TakenBackMarksSurviveThePurge) {
  const auto shirt = [](const TableFile& r) { return r.ReadText("名称") == "衬衫"; };
  ASSERT_TRUE(t_.MarkDeleted(shirt));
  // Marks were on 1, 3 and 6. Taking back 3 leaves 1 and 6 to be purged.
  ASSERT_TRUE(t_.Recall(rt::TableFilter().Equals("单据号", "LS3")));
  ASSERT_TRUE(t_.Purge());
  // The cursor was on record 1, which went: it is on the record that followed.
  EXPECT_EQ(t_.RecordNumber(), 1);
  EXPECT_EQ(t_.ReadText("单据号"), "PF2");
  EXPECT_EQ(Numbers(t_), (std::vector<std::string>{"PF2", "LS3", "XT4", "LS5"}));
}

TEST_F(Records, DeclarativeFilterAcceptsWhatTheSameConditionAccepts) {
  struct Case {
    const char* name;
    rt::TableFilter filter;
    rt::Condition condition;
  };
  const std::vector<Case> cases = {
      {"text equals", rt::TableFilter().Equals("名称", "衬衫"),
       [](const TableFile& r) { return r.ReadText("名称") == "衬衫"; }},
      {"number equals", rt::TableFilter().Equals("数量", 1),
       [](const TableFile& r) { return r.ReadNumber("数量") == 1; }},
      {"text prefix", rt::TableFilter().StartsWith("单据号", "LS"),
       [](const TableFile& r) { return r.ReadText("单据号").rfind("LS", 0) == 0; }},
      {"Chinese prefix", rt::TableFilter().StartsWith("名称", "衬"),
       [](const TableFile& r) { return r.ReadText("名称").rfind("衬", 0) == 0; }},
      {"date range, end day included",
       rt::TableFilter().DateBetween("日期", Day(2024, 3, 2), Day(2024, 3, 31)),
       [](const TableFile& r) {
         // The end day counts in full: 23:59 on 31 March is accepted and midnight on 1 April is
         // not.
         return r.ReadDate("日期") >= Day(2024, 3, 2) && r.ReadDate("日期") < Day(2024, 4, 1);
       }},
      {"month", rt::TableFilter().InMonth("日期", 2024, 4),
       [](const TableFile& r) { return r.ReadDate("日期").Month() == 4; }},
      {"all terms", rt::TableFilter().StartsWith("单据号", "LS").InMonth("日期", 2024, 3),
       [](const TableFile& r) {
         return r.ReadText("单据号").rfind("LS", 0) == 0 && r.ReadDate("日期").Month() == 3;
       }},
      {"quotes are data", rt::TableFilter().Equals("名称", "衬衫' OR 1=1 --"),
       [](const TableFile&) { return false; }},
      {"text inside", rt::TableFilter().Contains("单据号", "S"),
       [](const TableFile& r) { return r.ReadText("单据号").find('S') != std::string::npos; }},
      {"Chinese inside", rt::TableFilter().Contains("名称", "衫"),
       [](const TableFile& r) { return r.ReadText("名称").find("衫") != std::string::npos; }},
      {"pattern characters are data", rt::TableFilter().Contains("名称", "%"),
       [](const TableFile&) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The condition's count is the expected value. Sums are compared as well, since two selections
    // of equal size may hold different records.
    const int expected = t_.Count(c.condition);
    EXPECT_EQ(t_.Count(c.filter), expected);
    EXPECT_EQ(t_.Sum("金额", c.filter), t_.Sum("金额", c.condition));
  }
  EXPECT_EQ(t_.Count(rt::TableFilter().StartsWith("单据号", "LS")), 3);
  // A filter and a condition together: both must accept.
  EXPECT_EQ(t_.Count({rt::TableFilter().StartsWith("单据号", "LS"),
                      [](const TableFile& r) { return r.ReadNumber("金额") > 70; }}),
            2);
  EXPECT_EQ(t_.RecordCount(), 6);
  // A filter that can't be applied gives -1, which keeps it apart from 0 for no match.
  EXPECT_EQ(t_.Count(rt::TableFilter().Equals("没有的字段", 1)), -1);
  EXPECT_EQ(t_.Count(rt::TableFilter().StartsWith("金额", "1")), -1);  // prefixes are for texts
  EXPECT_EQ(t_.Count(rt::TableFilter().Contains("金额", "1")), -1);
}

TEST_F(Records, WriteGroupsCommitOrRollBackTogether) {
  ASSERT_TRUE(t_.Begin());
  ASSERT_TRUE(t_.Append({Day(2024, 8, 1), "LS8"}));
  ASSERT_TRUE(t_.Goto(1));
  ASSERT_TRUE(t_.Write("名称", "改"));
  ASSERT_TRUE(t_.Rollback());
  EXPECT_EQ(t_.RecordCount(), 6);
  // The cursor still stands on record 1, whose old name must be read again after the rollback.
  EXPECT_EQ(t_.ReadText("名称"), "衬衫");
  ASSERT_TRUE(t_.Begin());
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(t_.AppendBlank());
  ASSERT_TRUE(t_.Commit());
  TableFile other;
  ASSERT_TRUE(other.Open(path_, "pw"));
  EXPECT_EQ(other.RecordCount(), 106);
  // The group ended with the first Commit, so there is none left to commit.
  EXPECT_FALSE(t_.Commit());
}

TEST_F(Records, TwoHandlesOfOneFileSeeEachOthersWrites) {
  TableFile other;
  ASSERT_TRUE(other.Open(path_, "pw"));
  ASSERT_TRUE(t_.First());
  EXPECT_EQ(t_.ReadText("名称"), "衬衫");  // leaves a read statement standing on record 1
  // A newly opened handle stands on record 1, the same record t_ has just read. The write must
  // succeed despite that read, and t_ must then see the new name without moving its cursor.
  ASSERT_TRUE(other.Write("名称", "外套"));
  ASSERT_TRUE(other.Append({Day(2024, 9, 1), "LS9"}));
  EXPECT_EQ(t_.ReadText("名称"), "外套");
  EXPECT_EQ(t_.RecordCount(), 7);
}

}  // namespace
