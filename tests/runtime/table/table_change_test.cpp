// A change across table files commits all its tables at once or leaves all as they were; other
// handles see the old content until then; a change that cannot start names the file.
#include "runtime/table/table_change.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "account_table.h"
#include "child_process.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

using rt::TableChange;
using rt::TableFile;
using table_test::Account;
using table_test::AccountsIn;

constexpr char kCustomerPassword[] = "客户密码";
constexpr char kLedgerPassword[] = "账本密码";

bool ErrorNames(const std::string& text) { return rt::TableLastError().find(text) != std::string::npos; }

// A customer table and a ledger under two passwords, and a plain stock table, in three folders.
class Change : public testing::Test {
 protected:
  void SetUp() override {
    customers_ = table_test::MakeAccounts(folder_, "khk\\khsz.edb", {{"K1", 100, 0}, {"K2", 50, 0}},
                                          kCustomerPassword);
    ledger_ = table_test::MakeAccounts(folder_, "dzk\\spdzd.edb", {{"D1", 5, 0}}, kLedgerPassword);
    stock_ = table_test::MakeAccounts(folder_, "spk\\spkc.edb", {{"S1", 7, 0}, {"S2", 8, 0}});
  }

  std::vector<TableChange::File> Files() const {
    return {{customers_, kCustomerPassword}, {ledger_, kLedgerPassword}, {stock_, ""}};
  }

  // The bytes of every table file and whether a journal lies beside it.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (const std::string& path : {customers_, ledger_, stock_}) {
      std::string bytes;
      rt::ReadFileBytes(path, bytes);
      out[path] = bytes;
      out[path + "-journal"] = rt::FileExists(path + "-journal") ? "journal" : "";
    }
    return out;
  }

  // Writes through the change's tables: a sale of 10 moved from the customer to the ledger and 2
  // items taken from stock.
  static bool PostSale(TableChange& change, const std::string& customers, const std::string& ledger,
                       const std::string& stock) {
    TableFile& k = change.Table(customers);
    TableFile& d = change.Table(ledger);
    TableFile& s = change.Table(stock);
    return k.Goto(1) && k.Write("余额", k.ReadNumber("余额") - 10) && d.Append({"D2", 10, 1}) &&
           s.Find(rt::TableFilter().Equals("编号", "S2")) && s.Write("余额", s.ReadNumber("余额") - 2);
  }

  testing_support::TempFolder folder_;
  std::string customers_;
  std::string ledger_;
  std::string stock_;
};

TEST_F(Change, CommitMakesTheWritesOfEveryTableVisibleAtOnce) {
  TableFile reader;  // a handle of this process outside the change
  ASSERT_TRUE(reader.Open(ledger_, kLedgerPassword));
  ASSERT_EQ(reader.RecordCount(), 1);
  {
    TableChange change;
    ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
    ASSERT_TRUE(PostSale(change, customers_, ledger_, stock_)) << table_test::ErrorText();
    EXPECT_EQ(change.Table(ledger_).RecordCount(), 2);
    // Until the commit every other handle reads the old content, even one opened now.
    EXPECT_EQ(reader.RecordCount(), 1);
    EXPECT_EQ(reader.Sum("余额"), 5);
    EXPECT_EQ(AccountsIn(customers_, kCustomerPassword)[0].balance, 100);
    EXPECT_EQ(AccountsIn(stock_)[1].balance, 8);
    ASSERT_TRUE(change.Commit()) << table_test::ErrorText();
    EXPECT_FALSE(change.IsOpen());
    EXPECT_FALSE(change.Table(ledger_).IsOpen());
  }
  EXPECT_EQ(reader.RecordCount(), 2);
  EXPECT_EQ(reader.Sum("余额"), 15);
  EXPECT_EQ(AccountsIn(customers_, kCustomerPassword), (std::vector<Account>{{"K1", 90, 0}, {"K2", 50, 0}}));
  EXPECT_EQ(AccountsIn(stock_), (std::vector<Account>{{"S1", 7, 0}, {"S2", 6, 0}}));
  for (const std::string& path : {customers_, ledger_, stock_})
    EXPECT_FALSE(rt::FileExists(path + "-journal"));
}

// A journal as SQLite leaves it when it commits a change: its pages, then the super-journal's name
// at its end with the name's length and checksum and the journal's magic bytes.
std::string JournalNaming(const std::string& os_super_journal) {
  std::string bytes = "journal pages";
  std::uint32_t checksum = 0;
  for (const char c : os_super_journal) checksum += static_cast<unsigned char>(c);
  bytes += os_super_journal;
  for (const std::uint32_t word : {static_cast<std::uint32_t>(os_super_journal.size()), checksum})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((word >> shift) & 0xFF);
  bytes += "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
  return bytes;
}

TEST_F(Change, AStartingChangeRemovesTheSuperJournalsOfKilledChangesThatNoJournalNeeds) {
  const std::string folder = rt::FolderPart(customers_);
  const std::string os_folder = rt::ToOsPath(folder);
  // One killed before any journal named it (its journals are gone), one whose journal still names
  // it, one whose journal is there but names another (as the copy a folder copy made of a
  // super-journal), one whose journal is blank, and a file that only looks like one.
  const std::string orphan = rt::JoinPath(folder, ".tarvin-change-mj00A1B29C3");
  const std::string needed = rt::JoinPath(folder, ".tarvin-change-mj00D4E59F6");
  const std::string copied = rt::JoinPath(folder, ".tarvin-change-mj0012345AB");
  const std::string settled = rt::JoinPath(folder, ".tarvin-change-mj00CAFE123");
  const std::string other = rt::JoinPath(folder, "tarvin-change-mj00D4E59F6");
  const std::string live_journal = rt::JoinPath(folder, "other.edb-journal");
  const std::string blank_journal = rt::JoinPath(folder, "blank.edb-journal");
  ASSERT_TRUE(rt::WriteFileBytes(live_journal, JournalNaming(rt::ToOsPath(needed))));
  ASSERT_TRUE(rt::WriteFileBytes(blank_journal, std::string(1, '\0') + JournalNaming(rt::ToOsPath(settled))));
  ASSERT_TRUE(rt::WriteFileBytes(
      orphan, os_folder + "/khsz.edb-journal" + '\0' + os_folder + "/gone.edb-journal" + '\0'));
  ASSERT_TRUE(
      rt::WriteFileBytes(needed, os_folder + "/gone.edb-journal" + '\0' + rt::ToOsPath(live_journal) + '\0'));
  ASSERT_TRUE(rt::WriteFileBytes(copied, rt::ToOsPath(live_journal) + '\0'));
  ASSERT_TRUE(rt::WriteFileBytes(settled, rt::ToOsPath(blank_journal) + '\0'));
  ASSERT_TRUE(rt::WriteFileBytes(other, std::string(1, '\0')));
  TableChange change;
  ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
  EXPECT_FALSE(rt::FileExists(orphan));
  EXPECT_TRUE(rt::FileExists(needed));
  EXPECT_FALSE(rt::FileExists(copied));
  EXPECT_FALSE(rt::FileExists(settled));
  EXPECT_TRUE(rt::FileExists(other));
  ASSERT_TRUE(PostSale(change, customers_, ledger_, stock_)) << table_test::ErrorText();
  ASSERT_TRUE(change.Commit()) << table_test::ErrorText();
  EXPECT_EQ(AccountsIn(stock_), (std::vector<Account>{{"S1", 7, 0}, {"S2", 6, 0}}));
}

TEST_F(Change, AFailedOrAbandonedChangeLeavesEveryTableAsItWas) {
  struct Case {
    const char* name;
    std::function<void(TableChange&)> end;  // after the sale's writes
  };
  const std::vector<Case> cases = {
      {"a write the engine refuses, then a rollback",
       [&](TableChange& change) {
         EXPECT_FALSE(change.Table(stock_).Append({"S3", 1, 1, "one value too many"}));
         EXPECT_TRUE(change.Rollback());
       }},
      {"the caller giving up after two tables",
       [&](TableChange& change) {
         ASSERT_TRUE(change.Table(customers_).AppendBlank());
         EXPECT_TRUE(change.Rollback());
       }},
      {"a change dropped without commit", [](TableChange&) {}},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TableChange change;
      ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
      ASSERT_TRUE(PostSale(change, customers_, ledger_, stock_));
      c.end(change);
    }
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(AccountsIn(ledger_, kLedgerPassword), (std::vector<Account>{{"D1", 5, 0}}));
  }
}

TEST_F(Change, CommitRefusedBecauseAnotherProcessReadsLeavesEveryTableAsItWas) {
  const auto before = Snapshot();
  // The other process keeps a read of the stock table open, so the commit cannot take its lock.
  table_test::HoldingChild reader([&] {
    static TableFile t;
    return t.Open(stock_, "") && t.ReadText("编号") == "S1";
  });
  ASSERT_TRUE(reader.held());
  TableChange change;
  ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
  ASSERT_TRUE(PostSale(change, customers_, ledger_, stock_)) << table_test::ErrorText();
  EXPECT_FALSE(change.Commit());
  EXPECT_TRUE(ErrorNames("其他程序")) << table_test::ErrorText();
  EXPECT_FALSE(change.IsOpen());
  reader.Stop();
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(Change, AChangeThatCannotStartSaysWhyWithoutAPathAndTouchesNothing) {
  std::vector<TableChange::File> eleven;
  std::vector<std::string> paths;
  for (int i = 1; i <= 11; ++i) {
    paths.push_back(table_test::MakeAccounts(folder_, "many\\t" + std::to_string(i) + ".edb", {{"A", 1, 0}}));
  }
  for (const std::string& path : paths) eleven.push_back({path, ""});
  folder_.Write("khk\\broken.edb", std::string(4096, '\x5a'));
  const std::string broken = folder_.File("khk\\broken.edb");
  TableFile writing;
  ASSERT_TRUE(writing.Open(folder_.File("many\\t1.edb"), ""));
  ASSERT_TRUE(writing.Begin());
  TableChange holder;
  ASSERT_TRUE(holder.Open({{folder_.File("many\\t2.edb"), ""}}));

  struct Case {
    const char* name;
    std::vector<TableChange::File> files;
    std::string named;  // the file the error must not name
    std::string said;   // the reason it gives
  };
  const std::vector<Case> cases = {
      {"eleven tables", eleven, "t11.edb", "最多包含10个表文件"},
      {"a wrong password", {{customers_, kCustomerPassword}, {ledger_, "猜的密码"}}, ledger_, "密码错误"},
      {"a damaged file", {{customers_, kCustomerPassword}, {broken, ""}}, broken, "已损坏"},
      {"a missing file",
       {{customers_, kCustomerPassword}, {folder_.File("khk\\none.edb"), ""}},
       "none.edb",
       "不存在"},
      {"a missing first file in a missing folder",
       {{folder_.File("none\\none.edb"), ""}, {stock_, ""}},
       "none.edb",
       "不存在"},
      {"one file twice",
       {{stock_, ""}, {ledger_, kLedgerPassword}, {folder_.File("SPK\\SPKC.EDB"), ""}},
       "SPKC.EDB",
       "出现两次"},
      {"a file another change holds",
       {{stock_, ""}, {folder_.File("many\\t2.edb"), ""}},
       "t2.edb",
       "另一个修改"},
      {"a file in an unfinished write group",
       {{stock_, ""}, {folder_.File("many\\t1.edb"), ""}},
       "t1.edb",
       "写入组"},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableChange change;
    EXPECT_FALSE(change.Open(c.files));
    EXPECT_FALSE(change.IsOpen());
    EXPECT_TRUE(ErrorNames(c.said)) << table_test::ErrorText();
    EXPECT_FALSE(ErrorNames(c.named)) << "the messages reach the user: no file's path";
    EXPECT_FALSE(ErrorNames("猜的密码")) << "a password must never show in an error";
    // Nothing stays held: each table can still start a write group of its own.
    for (const auto& [path, password] : Files()) {
      TableFile t;
      ASSERT_TRUE(t.Open(path, password));
      EXPECT_TRUE(t.Begin() && t.Rollback()) << table_test::ErrorText();
    }
  }
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(Change, TheFilesOfAnOpenChangeAreNeitherWrittenElsewhereNorReplaced) {
  TableChange change;
  ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
  TableFile& member = change.Table(stock_);
  TableFile other;
  ASSERT_TRUE(other.Open(stock_, ""));
  const std::string spare = table_test::MakeAccounts(folder_, "spare.edb", {{"X", 1, 0}});

  EXPECT_FALSE(other.Write("余额", 1));
  EXPECT_TRUE(ErrorNames("修改")) << table_test::ErrorText();
  EXPECT_FALSE(other.Begin());
  EXPECT_FALSE(other.ChangePassword("新密码"));
  EXPECT_FALSE(other.RenameField("余额", "结余"));
  EXPECT_FALSE(rt::CreateTable(customers_, table_test::AccountFields()));
  EXPECT_FALSE(rt::CopyTableFiles(spare, ledger_));
  // The change is its tables' only write group; they stay open until it ends.
  EXPECT_FALSE(member.Begin());
  EXPECT_FALSE(member.ChangePassword("新密码"));
  EXPECT_FALSE(member.Open(spare, ""));
  member.Close();
  EXPECT_TRUE(member.IsOpen());
  EXPECT_FALSE(change.Table(spare).IsOpen());

  ASSERT_TRUE(change.Commit());
  EXPECT_TRUE(other.Write("余额", 1)) << table_test::ErrorText();
  EXPECT_TRUE(rt::CopyTableFiles(spare, ledger_)) << table_test::ErrorText();
}

TEST_F(Change, TheTablesOfAChangeReadTheirOwnWrites) {
  TableChange change;
  ASSERT_TRUE(change.Open(Files())) << table_test::ErrorText();
  TableFile& ledger = change.Table(ledger_);
  TableFile& customers = change.Table(customers_);
  ASSERT_TRUE(ledger.Append({"D2", 10, 1}));
  ASSERT_TRUE(ledger.OpenIndex(folder_.File("dzk\\spdzd.enx"), "编号"));
  EXPECT_TRUE(ledger.SeekIndex(folder_.File("dzk\\spdzd.enx"), "D2"));
  EXPECT_EQ(ledger.Count(rt::TableFilter().Equals("轮次", 1)), 1);
  // Appending from another table of the change takes that table's new record too; a copy of a
  // table of the change holds what the change wrote.
  ASSERT_TRUE(customers.AppendFrom(ledger_, kLedgerPassword)) << table_test::ErrorText();
  EXPECT_EQ(customers.RecordCount(), 4);
  ASSERT_TRUE(customers.CopyTo(folder_.File("copy.edb")));
  EXPECT_EQ(AccountsIn(folder_.File("copy.edb")).size(), 4u);
  ASSERT_TRUE(customers.MarkDeleted(rt::TableFilter().Equals("编号", "K2")));
  ASSERT_TRUE(customers.Purge());
  ASSERT_TRUE(customers.WriteAll({{"轮次", 2}}));
  ASSERT_TRUE(change.Commit()) << table_test::ErrorText();

  EXPECT_EQ(AccountsIn(customers_, kCustomerPassword),
            (std::vector<Account>{{"K1", 100, 2}, {"D1", 5, 2}, {"D2", 10, 2}}));
  TableFile reopened;
  ASSERT_TRUE(reopened.Open(ledger_, kLedgerPassword)) << table_test::ErrorText();
  ASSERT_TRUE(reopened.OpenIndex(folder_.File("dzk\\spdzd.enx"), "编号"));
  EXPECT_TRUE(reopened.SeekIndex(folder_.File("dzk\\spdzd.enx"), "D2"));
  EXPECT_TRUE(reopened.Check()) << table_test::ErrorText();
}

}  // namespace
