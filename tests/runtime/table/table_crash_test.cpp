// A table stays whole when the process writing it dies, and a table another process holds is
// reported, not waited for forever.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "line_table.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
using table_test::Day;

// Runs `work` in a child process that reports progress numbers through a pipe; the parent reads
// until `enough` reports, then kills the child without warning. Returns the last reported number.
template <typename Work>
int RunAndKill(Work work, int enough) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    work([&](int progress) { (void)!write(fds[1], &progress, sizeof progress); });
    _exit(0);
  }
  close(fds[1]);
  int last = 0;
  for (int i = 0; i < enough && read(fds[0], &last, sizeof last) == sizeof last; ++i) {
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  return last;
}

TEST(TableCrash, KilledWhileAppendingLeavesEveryCommittedRecord) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spltw.edb", {}, "pw");
  const int committed = RunAndKill(
      [&](auto report) {
        TableFile t;
        if (!t.Open(path, "pw")) return;
        for (int i = 1;; ++i) {
          if (!t.Append({Day(2024, 1, 1), "LS" + std::to_string(i), "衬衫", i, i * 1.5, 1, true,
                         std::string(300, 'x')}))
            return;
          report(i);
        }
      },
      40);
  ASSERT_GE(committed, 40);
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw")) << rt::GbkToUtf8(rt::TableLastError());
  // The append under way when the child died is either whole or absent.
  EXPECT_GE(t.RecordCount(), committed);
  EXPECT_LE(t.RecordCount(), committed + 1);
  for (t.First(); !t.AtEnd(); t.Next()) {
    const int n = t.RecordNumber();
    ASSERT_EQ(t.ReadText("单据号"), "LS" + std::to_string(n));
    ASSERT_EQ(t.ReadNumber("金额"), n * 1.5);
    ASSERT_EQ(t.ReadText("备注").size(), 300u);
  }
}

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
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    TableFile t;
    char ok = t.Open(path, "") && t.Begin() && t.AppendBlank() ? 1 : 0;
    (void)!write(fds[1], &ok, 1);
    std::this_thread::sleep_for(std::chrono::seconds(30));
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  EXPECT_EQ(t.ReadText("单据号"), "LS1");  // reading goes on while the other process writes
  EXPECT_FALSE(t.Write("名称", "长裤"));
  EXPECT_NE(rt::TableLastError().find("其他程序"), std::string::npos) << rt::GbkToUtf8(rt::TableLastError());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(t.Write("名称", "长裤"));
  EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
