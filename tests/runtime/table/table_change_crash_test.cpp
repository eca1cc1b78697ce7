// A process killed anywhere inside a change across three tables leaves all of them as before the
// change or all as after it.
#include <gtest/gtest.h>

#include <random>

#include "account_table.h"
#include "child_process.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "support/kill_vfs.h"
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

// The super-journals below a folder of the test.
std::vector<std::string> SuperJournalsIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const std::string& name : rt::ListFiles(folder))
    if (name.find("-mj") != std::string::npos) found.push_back(name);
  return found;
}

// A folder backed up as the system copies folders: its tables through the engine's copy, every
// other file as it is (the way folder copies worked before they left the engine's work files out).
void CopyEveryFile(const std::string& from, const std::string& to) {
  ASSERT_TRUE(rt::CreateFolder(to));
  for (const std::string& name : rt::ListFiles(from)) {
    if (name.ends_with(".edt")) continue;
    const std::string source = rt::JoinPath(from, name);
    const std::string target = rt::JoinPath(to, name);
    ASSERT_TRUE(name.ends_with(".edb") ? rt::CopyTableFiles(source, target)
                                       : rt::CopyFileReplace(source, target))
        << name;
  }
}

// A change killed while it commits leaves its super-journal beside its first table, needed by the
// hot journal of another folder's table. A backup of the first folder made then copies it along;
// the copy is needed by nothing, and the next backup into that folder removes it. The original goes
// once the last journal naming it has rolled back.
TEST(TableChangeCrash, ASuperJournalCopiedIntoABackupGoesWithTheNextBackup) {
  testing_support::TempFolder folder;
  const std::string customers = folder.File("khk\\khsz.edb");
  const std::string cards = folder.File("spk\\cards.edb");
  const std::string backup = folder.File("bak\\khk");
  const auto make_tables = [&] {
    for (const char* name : {"khk", "spk", "bak"}) rt::RemoveFolderTree(folder.File(name));
    table_test::MakeAccounts(folder, "khk\\khsz.edb", {{"K1", 100, 0}});
    table_test::MakeAccounts(folder, "spk\\cards.edb", {{"C1", 0, 0}});
  };
  // A top-up: the customer's balance and a card record, in one change, ended at operation n.
  const auto top_up = [&](int kill_at) {
    return testing_support::RunInKilledChild(kill_at, [&] {
      TableChange change;
      return change.Open({{customers, ""}, {cards, ""}}) && change.Table(customers).Write("余额", 150.0) &&
             change.Table(cards).Append({"C2", 50, 1}) && change.Commit();
    });
  };
  make_tables();
  const auto [code, counted] = top_up(0);
  ASSERT_EQ(code, 0);
  ASSERT_GT(counted, 5);
  int left = 0;
  for (int n = 1; n <= counted; ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    make_tables();
    ASSERT_EQ(top_up(n).exit_code, testing_support::kKilledExitCode);
    if (SuperJournalsIn(folder.File("khk")).empty()) continue;
    // The backup settles the folder's own tables first.
    table_test::AccountsIn(customers);
    CopyEveryFile(folder.File("khk"), backup);
    if (!SuperJournalsIn(folder.File("khk")).empty()) ++left;
    table_test::AccountsIn(customers);
    CopyEveryFile(folder.File("khk"), backup);
    EXPECT_EQ(SuperJournalsIn(backup), std::vector<std::string>{});
    // The next change over the folder's table clears the original once no journal needs it.
    table_test::AccountsIn(cards);
    {
      TableChange later;
      ASSERT_TRUE(later.Open({{customers, ""}, {cards, ""}}));
      ASSERT_TRUE(later.Commit());
    }
    EXPECT_EQ(SuperJournalsIn(folder.File("khk")), std::vector<std::string>{});
    EXPECT_EQ(table_test::AccountsIn(customers)[0].balance,
              table_test::AccountsIn(cards).size() == 2 ? 150 : 100);
  }
  EXPECT_GT(left, 0) << "no kill left the super-journal needed by the other folder's journal";
}

}  // namespace
