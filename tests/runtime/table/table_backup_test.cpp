// Whole-file copies of tables: a copy opens with the same records, and a table with an unfinished
// write beside it is never copied.
#include <gtest/gtest.h>

#include <algorithm>

#include "child_process.h"
#include "line_table.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace {

using rt::TableFile;
using table_test::Day;
using table_test::Line;

TEST(TableBackup, ACopyOfAClosedTableReopensWithIdenticalRecords) {
  testing_support::TempFolder folder;
  ASSERT_TRUE(rt::CreateFolder(folder.File("spk")));
  ASSERT_TRUE(rt::CreateFolder(folder.File("bak\\spk")));
  const std::string path =
      table_test::MakeLineTable(folder, "spk\\spkc.edb", table_test::NumberedLines(500), "pw");
  // An older backup with a journal of its own crash beside it: the journal must not touch the copy.
  folder.Write("bak\\spk\\spck.edb", "an older backup");
  folder.Write("bak\\spk\\spck.edb-journal", std::string(512, '\xd9'));
  const std::string backup = folder.File("bak\\spk\\spck.edb");

  ASSERT_TRUE(rt::CopyTableFiles(path, backup)) << table_test::ErrorText();
  EXPECT_EQ(folder.Read("bak\\spk\\spck.edb"), folder.Read("spk\\spkc.edb"));
  EXPECT_EQ(folder.Read("bak\\spk\\spck.edt"), folder.Read("spk\\spkc.edt"));
  EXPECT_FALSE(rt::FileExists(backup + "-journal"));
  EXPECT_EQ(table_test::NumbersIn(backup, "pw"), table_test::NumbersIn(path, "pw"));

  // The copy replaces no table that is open here, and needs its folder.
  TableFile open_backup;
  ASSERT_TRUE(open_backup.Open(backup, "pw"));
  EXPECT_FALSE(rt::CopyTableFiles(path, backup));
  EXPECT_EQ(rt::TableLastError(), "表文件正在使用，不能替换");
  EXPECT_FALSE(rt::CopyTableFiles(path, folder.File("none\\spck.edb")));
  EXPECT_FALSE(rt::CopyTableFiles(folder.File("none.edb"), folder.File("bak\\none.edb")));
}

// The copy goes through a temporary whose name fits beside any name the folder takes (83 Chinese
// characters are 249 bytes on disk), and leaves nothing beside the target.
TEST(TableBackup, ACopyToTheLongestNameTheFolderTakesLeavesOnlyTheCopy) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "spkc.edb", table_test::NumberedLines(50), "pw");
  std::string name;
  for (int i = 0; i < 83; ++i) name += "货";
  ASSERT_TRUE(rt::CreateFolder(folder.File("bak")));
  const std::string backup = folder.File("bak\\" + name + ".edb");

  ASSERT_TRUE(rt::CopyTableFiles(path, backup)) << table_test::ErrorText();
  EXPECT_EQ(table_test::NumbersIn(backup, "pw"), table_test::NumbersIn(path, "pw"));
  EXPECT_EQ(rt::ListFiles(folder.File("bak")).size(), 2u);  // the table and its memo file
}

// A backup that cannot be written says which file and why (the files layer's reason), and the
// older backup stays as it was with nothing beside it.
TEST(TableBackup, ACopyThatDoesNotFitNamesTheFileAndTheCause) {
  testing_support::TempFolder folder;
  const std::string path =
      table_test::MakeLineTable(folder, "spkc.edb", table_test::NumberedLines(500), "pw");
  ASSERT_GT(rt::FileSize(path), 16 << 10);
  folder.Write("bak\\spkc.edb", "an older backup");
  bool copied;
  {
    const testing_support::FileSizeLimit limit(16 << 10);
    copied = rt::CopyTableFiles(path, folder.File("bak\\spkc.edb"));
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(rt::TableLastError(),
            "无法写入文件：" + folder.File("bak\\spkc.edb") + "（文件超过了允许的大小）");
  EXPECT_EQ(folder.Read("bak\\spkc.edb"), "an older backup");
  EXPECT_EQ(rt::ListFiles(folder.File("bak")), std::vector<std::string>{"spkc.edb"});
}

// New tables built under one name at once by several processes (a copy made while another is made)
// each build under a temporary of their own: every build succeeds, and the table is one of them
// whole, with nothing left beside it.
TEST(TableBackup, CopiesMadeToOneNameAtOnceLeaveOneOfThemWhole) {
  testing_support::TempFolder folder;
  constexpr int kCopies = 4;
  std::vector<std::vector<std::string>> sources;
  for (int n = 0; n < kCopies; ++n) {
    const std::string name = "source" + std::to_string(n) + ".edb";
    sources.push_back(table_test::NumbersIn(
        table_test::MakeLineTable(folder, name, table_test::NumberedLines(2000 + 500 * n), "pw"), "pw"));
  }
  ASSERT_TRUE(rt::CreateFolder(folder.File("copy")));
  const std::string target = folder.File("copy\\spkc.edb");
  const std::vector<int> results = testing_support::RunChildrenTogether(kCopies, [&](int n) {
    TableFile source;
    if (!source.Open(folder.File("source" + std::to_string(n) + ".edb"), "pw")) return 2;
    return source.CopyTo(target, {}, {}, "pw") ? 0 : 1;
  });
  EXPECT_EQ(results, std::vector<int>(kCopies, 0));
  const std::vector<std::string> copied = table_test::NumbersIn(target, "pw");
  EXPECT_NE(std::find(sources.begin(), sources.end(), copied), sources.end()) << copied.size() << " records";
  EXPECT_EQ(rt::ListFiles(folder.File("copy")), (std::vector<std::string>{"spkc.edb", "spkc.edt"}));
}

TEST(TableBackup, ACopyBesideAJournalOfAKilledWriteIsRefusedUntilTheTableIsOpened) {
  testing_support::TempFolder folder;
  const std::string path =
      table_test::MakeLineTable(folder, "spltw.edb", table_test::NumberedLines(300), "pw");
  const std::vector<std::string> before = table_test::NumbersIn(path, "pw");
  // A write group larger than SQLite's page cache, so the killed process has already written
  // part of it into the table file itself.
  table_test::RunAndKill(
      [&](const auto& report) {
        TableFile t;
        if (!t.Open(path, "pw") || !t.Begin()) return;
        for (int i = 0; i < 20000; ++i) {
          if (!t.Append(
                  {Day(2024, 2, 1), "PF" + std::to_string(i), "长裤", 1, 1, 2, false, std::string(300, 'x')}))
            return;
        }
        if (!t.WriteAll({{"名称", "改过"}})) return;
        report(1);
        pause();
      },
      1);
  ASSERT_TRUE(table_test::LiveJournalBeside(path));
  const std::string backup = folder.File("spltw-bak.edb");
  EXPECT_FALSE(rt::CopyTableFiles(path, backup));
  EXPECT_EQ(rt::TableLastError(), "表文件有没有完成的写入，须先打开一次才能复制");
  EXPECT_FALSE(rt::FileExists(backup));

  {
    TableFile t;  // opening rolls the killed write back
    ASSERT_TRUE(t.Open(path, "pw")) << table_test::ErrorText();
  }
  ASSERT_TRUE(rt::CopyTableFiles(path, backup)) << table_test::ErrorText();
  EXPECT_EQ(table_test::NumbersIn(backup, "pw"), before);
}

TEST(TableBackup, ATableWithAnUnfinishedWriteOfThisProcessIsNotCopied) {
  testing_support::TempFolder folder;
  const std::string path = table_test::MakeLineTable(folder, "khsz.edb", table_test::NumberedLines(3));
  const std::string backup = folder.File("khsz-bak.edb");
  TableFile t;
  ASSERT_TRUE(t.Open(path, ""));
  ASSERT_TRUE(t.Begin());
  ASSERT_TRUE(t.AppendBlank());
  EXPECT_FALSE(rt::CopyTableFiles(path, backup));
  ASSERT_TRUE(t.Commit());

  // Inside a change the table is copied as it was until the change writes it.
  rt::TableChange change;
  ASSERT_TRUE(change.Open({{path, ""}}));
  EXPECT_TRUE(rt::CopyTableFiles(path, backup)) << table_test::ErrorText();
  ASSERT_TRUE(change.Table(path).AppendBlank());
  EXPECT_FALSE(rt::CopyTableFiles(path, backup));
  ASSERT_TRUE(change.Commit());
  ASSERT_TRUE(rt::CopyTableFiles(path, backup)) << table_test::ErrorText();
  EXPECT_EQ(table_test::NumbersIn(backup).size(), 5u);
}

}  // namespace
