// A process killed anywhere inside a change across three tables leaves all of them as before the
// change or all as after it.
#include <gtest/gtest.h>

#include <random>

#include "account_table.h"
#include "child_process.h"
#include "runtime/table/table_change.h"
#include "support/temp_folder.h"

namespace {

using rt::TableChange;
using rt::TableFile;

constexpr double kTotal = 1000;
constexpr int kStepsPerChange = 5;

struct Tables {
  std::string from;    // one account the amounts leave, encrypted
  std::string to;      // one account that takes 1 of every 3, under another password
  std::string ledger;  // a plain table that takes a row of 2 in each change
  std::vector<TableChange::File> Files() const { return {{from, "甲密码"}, {to, "乙密码"}, {ledger, ""}}; }
};

// Moves 3 from `from` to the others in one change after another, reporting after every step.
void MoveAmounts(const Tables& tables, const std::function<void(int)>& report) {
  for (int step = 0;;) {
    TableChange change;
    if (!change.Open(tables.Files())) return;
    report(++step);
    TableFile& from = change.Table(tables.from);
    const std::int64_t round = from.ReadInt("轮次") + 1;
    if (!from.Write({{"余额", from.ReadNumber("余额") - 3}, {"轮次", round}})) return;
    report(++step);
    TableFile& to = change.Table(tables.to);
    if (!to.Write({{"余额", to.ReadNumber("余额") + 1}, {"轮次", round}})) return;
    report(++step);
    if (!change.Table(tables.ledger).Append({std::to_string(round), 2, round})) return;
    report(++step);
    if (!change.Commit()) return;
    report(++step);
  }
}

// Opens the three tables (which rolls back what a killed change left) and checks that they agree;
// returns the number of changes committed so far.
int CommittedChanges(const Tables& tables) {
  TableFile from, to, ledger;
  EXPECT_TRUE(from.Open(tables.from, "甲密码")) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_TRUE(to.Open(tables.to, "乙密码")) << rt::GbkToUtf8(rt::TableLastError());
  EXPECT_TRUE(ledger.Open(tables.ledger, "")) << rt::GbkToUtf8(rt::TableLastError());
  const int rounds = static_cast<int>(from.ReadInt("轮次"));
  EXPECT_EQ(to.ReadInt("轮次"), rounds);
  EXPECT_EQ(ledger.RecordCount(), rounds);
  EXPECT_EQ(from.ReadNumber("余额") + to.ReadNumber("余额") + ledger.Sum("余额").value_or(-1), kTotal);
  EXPECT_EQ(from.ReadNumber("余额"), kTotal - 3 * rounds);
  for (const std::string& path : {tables.from, tables.to, tables.ledger})
    EXPECT_FALSE(table_test::LiveJournalBeside(path));
  return rounds;
}

TEST(TableChangeCrash, KilledAnywhereInsideAChangeLeavesAllTablesBeforeOrAllAfter) {
  testing_support::TempFolder folder;
  const Tables tables{table_test::MakeAccounts(folder, "甲\\from.edb", {{"F", kTotal, 0}}, "甲密码"),
                      table_test::MakeAccounts(folder, "乙\\to.edb", {{"T", 0, 0}}, "乙密码"),
                      table_test::MakeAccounts(folder, "ledger.edb", {})};
  // First a kill right after each step of three changes, then kills at random moments after the
  // first step, most of which fall inside a commit's writes and flushes.
  std::mt19937 random(20240501);
  int committed = 0;
  for (int kill = 1; kill <= 3 * kStepsPerChange + 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const bool after_step = kill <= 3 * kStepsPerChange;
    const std::chrono::microseconds delay(after_step ? 0
                                                     : std::uniform_int_distribution<int>(0, 30000)(random));
    // Under load the child may run past `kill` steps before the signal lands: judge by what it
    // reported last.
    const int reached = table_test::RunAndKill([&](const auto& report) { MoveAmounts(tables, report); },
                                               after_step ? kill : 1, delay);
    const int now = CommittedChanges(tables);
    if (after_step) {
      // Changes whose commit was reported are kept; the one under way may or may not have been.
      EXPECT_GE(now - committed, reached / kStepsPerChange);
      EXPECT_LE(now - committed, reached / kStepsPerChange + 1);
    }
    committed = now;
  }
  EXPECT_GT(committed, 3);
}

}  // namespace
