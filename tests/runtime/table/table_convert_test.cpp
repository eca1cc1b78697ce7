// Tables made with the old key derivation and 1 KB cipher pages open, are converted once to the
// current key and 4 KB pages, and a conversion cut short by a kill leaves a whole table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_db.h"
#include "runtime/table/table_key.h"
#include "runtime/text/gbk.h"
#include "support/kill_vfs.h"
#include "support/temp_folder.h"

namespace {

using rt::TableFile;
namespace td = rt::table_detail;

// True when the file opens with this key and page size.
bool OpensWith(const std::string& path, const std::string& key, int page_size) {
  // sqlite3_close accepts a null handle, so one close at the end serves both a failed and a
  // successful open.
  sqlite3* db = nullptr;
  int rc = td::OpenConnection(rt::ToOsPath(path), SQLITE_OPEN_READONLY, key, &db, page_size);
  // SQLCipher takes a key without testing it; only reading a page shows whether key and page size
  // fit. The count over sqlite_master forces that read.
  if (rc == SQLITE_OK) rc = td::Exec(db, "SELECT count(*) FROM sqlite_master");
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

// Rewrites a table of the engine as a table of the old kind: the old key, 1 KB pages.
void MakeOldKind(const std::string& path, const std::string& password) {
  // The old file is built beside the table and then renamed over it, so the source stays readable
  // during the export.
  const std::string os_path = rt::ToOsPath(path);
  const std::string old_path = os_path + "-old";
  // A leftover from an earlier call would be attached as an existing database, and the export
  // would collide with its tables.
  std::remove(old_path.c_str());
  sqlite3* db = nullptr;
  // ASSERT macros return from the function they stand in, which is why this helper returns void.
  ASSERT_EQ(td::OpenConnection(os_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               td::KeyForPassword(password), &db, td::kPageSize),
            SQLITE_OK);
  // The attached file has its own key and page size, so a single connection reads the current
  // format and writes the old one.
  ASSERT_EQ(td::AttachFile(db, old_path, "old", td::LegacyKeyForPassword(password), td::kLegacyPageSize),
            SQLITE_OK);
  ASSERT_EQ(td::Exec(db, "SELECT sqlcipher_export('old')"), SQLITE_OK);
  // sqlcipher_export copies schema and rows but not these header numbers, so they are set by hand.
  ASSERT_EQ(td::Exec(db, ("PRAGMA old.application_id = " + std::to_string(td::kApplicationId) +
                          "; PRAGMA old.user_version = 1")
                             .c_str()),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(std::rename(old_path.c_str(), os_path.c_str()), 0);
  // Both directions are checked: a file that still opened with the current key would make the
  // conversion tests pass without converting anything.
  ASSERT_TRUE(OpensWith(path, td::LegacyKeyForPassword(password), td::kLegacyPageSize));
  ASSERT_FALSE(OpensWith(path, td::KeyForPassword(password), td::kPageSize));
}

// Line i becomes record i with number LSi, which lets tests compare names with positions. The
// month is 1 + i % 12, so i = 11 gives December and i = 12 gives January.
std::vector<table_test::Line> ConvertLines(int n) {
  std::vector<table_test::Line> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back(
        {table_test::Day(2024, 1 + i % 12, 1), "LS" + std::to_string(i), "衬衫", 1.0 * i, 2.5 * i});
  return lines;
}

TEST(TableConvert, AnOldTableOpensWithItsRecordsAndIsConvertedOnce) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spltw.edb", ConvertLines(300), "pw");
  MakeOldKind(path, "pw");
  {
    TableFile t;
    ASSERT_TRUE(t.Open(path, "pw")) << rt::GbkToUtf8(rt::TableLastError());
    EXPECT_EQ(table_test::Numbers(t).size(), 300u);
    // LS150 found at record 150 shows that conversion kept the order as well as the count.
    EXPECT_TRUE(t.First() && t.Find(rt::TableFilter().Equals("单据号", "LS150")));
    EXPECT_EQ(t.RecordNumber(), 150);
    ASSERT_TRUE(t.Append({table_test::Day(2024, 2, 1), "LS301"}));
  }
  // The block above has closed its handle, so this looks at the file as conversion left it on
  // disk.
  EXPECT_TRUE(OpensWith(path, td::KeyForPassword("pw"), td::kPageSize));
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));
  EXPECT_EQ(t.RecordCount(), 301);
  EXPECT_TRUE(t.Check()) << rt::GbkToUtf8(rt::TableLastError());
}

// A refused open must not start a conversion: the last check finds the old file still under its
// old key and page size.
TEST(TableConvert, WrongPasswordsAreRefusedForOldAndNewTables) {
  testing_support::TempFolder folder;
  const std::string current = table_test::MakeLineTable(folder, "a.edb", ConvertLines(5), "pw");
  const std::string old = table_test::MakeLineTable(folder, "b.edb", ConvertLines(5), "pw");
  MakeOldKind(old, "pw");
  for (const std::string& path : {current, old}) {
    TableFile t;
    EXPECT_FALSE(t.Open(path, "wrong"));
    EXPECT_FALSE(t.Open(path, ""));
  }
  EXPECT_TRUE(OpensWith(old, td::LegacyKeyForPassword("pw"), td::kLegacyPageSize));
}

// The old table is listed second, after a current one, so it is converted while the change is
// being opened and then takes part in the same commit.
TEST(TableConvert, AnOldTableJoinsAChangeAcrossFilesConverted) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spltw.edb", ConvertLines(20), "pw");
  const std::string other = table_test::MakeLineTable(folder, "spmx.edb", ConvertLines(3), "pw");
  MakeOldKind(path, "pw");
  {
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{other, "pw"}, {path, "pw"}})) << rt::GbkToUtf8(rt::TableLastError());
    ASSERT_TRUE(change.Table(path).Append({table_test::Day(2024, 2, 1), "LS21"}));
    ASSERT_TRUE(change.Table(other).Append({table_test::Day(2024, 2, 1), "LS4"}));
    ASSERT_TRUE(change.Commit());
  }
  EXPECT_TRUE(OpensWith(path, td::KeyForPassword("pw"), td::kPageSize));
  TableFile t;
  ASSERT_TRUE(t.Open(path, "pw"));
  // 20 lines plus LS21 make 21 here, and 3 lines plus LS4 make 4 in the other table.
  EXPECT_EQ(t.RecordCount(), 21);
  EXPECT_EQ(table_test::NumbersIn(other, "pw").size(), 4u);
}

// Runs the first open of an old table in a child whose file layer ends it at its kill_at-th
// operation; returns the operations counted when it was not ended.
int ConvertInChild(const std::string& path, int kill_at) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // Installed after the fork, the killing file layer exists only in the child and the parent
    // keeps its normal one.
    testing_support::InstallKillVfs(kill_at);
    TableFile t;
    const bool ok = t.Open(path, "pw");
    // The table is closed before the count is taken, so file operations done while closing are
    // counted too.
    t.Close();
    const int counted = testing_support::KillPointsCounted();
    (void)!write(fds[1], &counted, sizeof counted);
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(ok ? 0 : 1);
  }
  // While the parent held the write end, read would never see end of file after a killed child and
  // would block for good.
  close(fds[1]);
  int counted = 0;
  if (read(fds[0], &counted, sizeof counted) != sizeof counted) counted = 0;
  close(fds[0]);
  int status = 0;
  // Waiting also ensures the child is gone, with its file locks, before the caller opens the
  // table.
  waitpid(child, &status, 0);
  return counted;
}

TEST(TableConvert, AConversionKilledAtAnyWriteLeavesTheTableReadableAndWhole) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spltw.edb", ConvertLines(120), "pw");
  MakeOldKind(path, "pw");
  std::string old_bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, old_bytes));
  std::vector<std::string> expected;
  for (int i = 1; i <= 120; ++i) expected.push_back("LS" + std::to_string(i));
  // Operations are numbered from 1, so 0 ends nothing and this run only counts them.
  const int operations = ConvertInChild(path, 0);
  // A count of 0, as a failed child gives, would let the loop below pass without a single round.
  ASSERT_GT(operations, 3);
  for (int kill_at = 1; kill_at <= operations; ++kill_at) {
    SCOPED_TRACE("killed at " + std::to_string(kill_at));
    // Each round starts from the same old bytes, so the kill point moves through the same
    // conversion.
    ASSERT_TRUE(rt::WriteFileBytes(path, old_bytes));
    ConvertInChild(path, kill_at);
    TableFile t;
    ASSERT_TRUE(t.Open(path, "pw")) << rt::GbkToUtf8(rt::TableLastError());
    EXPECT_EQ(table_test::Numbers(t), expected);
    EXPECT_TRUE(t.Check()) << rt::GbkToUtf8(rt::TableLastError());
    t.Close();
    // Whatever the kill left behind, the open after it ends with the table in the current format.
    EXPECT_TRUE(OpensWith(path, td::KeyForPassword("pw"), td::kPageSize));
  }
}

}  // namespace
