// A table stays whole when the process writing it dies, and a table another process holds is
// reported, not waited for forever.
#include <gtest/gtest.h>

#include "child_process.h"
#include "line_table.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
using table_test::Day;
using table_test::RunAndKill;

TEST(TableCrash, KilledWhileAppendingLeavesEveryCommittedRecord) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spltw.edb", {}, "pw");
  // The child appends without end and reports each number; the parent kills it after 40 reports
  // and gets back the last number reported.
  const int committed = RunAndKill(
      [&](auto report) {
        TableFile t;
        if (!t.Open(path, "pw")) return;
        for (int i = 1;; ++i) {
          if (!t.Append({Day(2024, 1, 1), "LS" + std::to_string(i), "衬衫", i, i * 1.5, 1, true,
                         std::string(300, 'x')}))
            return;
          // Reported only after Append has returned, so every reported number stands for a
          // finished append.
          report(i);
        }
      },
      40);
  ASSERT_GE(committed, 40);
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw")) << rt::GbkToUtf8(rt::TableLastError());
  // The append under way when the child died is either whole or absent.
  EXPECT_GE(t.RecordCount(), committed);
  // The child may die after append 41 finished but before reporting it, hence one record more than
  // reported is allowed.
  EXPECT_LE(t.RecordCount(), committed + 1);
  for (t.First(); !t.AtEnd(); t.Next()) {
    // Record n was written with values derived from n, so record 7 must hold LS7 and 10.5; a mixed
    // or half-written record would show.
    const int n = t.RecordNumber();
    ASSERT_EQ(t.ReadText("单据号"), "LS" + std::to_string(n));
    ASSERT_EQ(t.ReadNumber("金额"), n * 1.5);
    ASSERT_EQ(t.ReadText("备注").size(), 300u);
  }
}

// Each round writes its number into two fields of all 3000 records, so records from two different
// rounds would reveal a partial write.
TEST(TableCrash, KilledDuringAWriteToEveryRecordLeavesAllOrNothing) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(
      folder, "spltw.edb", std::vector<table_test::Line>(3000, {Day(2024, 1, 1), "LS1", "衬衫", 1, 1}), "pw");
  const int rounds = RunAndKill(
      [&](auto report) {
        TableFile t;
        if (!t.Open(path, "pw")) return;
        for (int round = 1;; ++round) {
          if (!t.WriteAll({{"数量", round}, {"名称", "第" + std::to_string(round) + "次"}})) return;
          report(round);
        }
      },
      3);
  ASSERT_GE(rounds, 3);
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));
  ASSERT_EQ(t.RecordCount(), 3000);
  // The first record tells which round survived. That may be the one after the last reported, but
  // the count below must find all 3000 records in that same round.
  const double round = t.ReadNumber("数量");
  EXPECT_GE(round, rounds);
  EXPECT_EQ(
      t.Count(
          rt::TableFilter().Equals("数量", round).Equals("名称", "第" + std::to_string(int(round)) + "次")),
      3000);
}

TEST(TableCrash, TableHeldByAnotherProcessIsReportedAfterAWait) {
  testing_support::TempFolder folder;
  const std::string path =
      table_test::MakeLineTable(folder, "spltw.edb", {{Day(2024, 1, 1), "LS1", "衬衫", 1, 1}});
  table_test::HoldingChild child([&] {
    // Static keeps the handle, and with it the open transaction, alive after the lambda returns
    // until the child is stopped.
    static TableFile t;
    return t.Open(path, "") && t.Begin() && t.AppendBlank();
  });
  ASSERT_TRUE(child.held());
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.ReadText("单据号"), "LS1");  // reading goes on while the other process writes
  EXPECT_FALSE(t.Write("名称", "长裤"));
  EXPECT_NE(rt::TableLastError().find("其他程序"), std::string::npos) << rt::GbkToUtf8(rt::TableLastError());
  child.Stop();
  // Stopping the child releases its lock. Its blank record was never committed, so the count is
  // still 1.
  ASSERT_TRUE(t.Write("名称", "长裤"));
  EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
