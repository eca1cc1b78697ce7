// What an archive brings is data and nothing that acts: a journal of a killed write beside one of
// its tables (which SQLite would play back when the staged table opens, deleting the file it names
// as its super-journal) refuses the archive before any staged table opens, by restore and import.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/key_settings.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "support/kill_vfs.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kJournalMagic = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

// Whether the journal ends with a super-journal's name, as SQLite writes it when a change across
// files commits.
bool NamesASuperJournal(const std::string& journal) {
  if (journal.size() < 20 || journal[0] == 0 || journal.substr(journal.size() - 8) != kJournalMagic)
    return false;
  const std::uint32_t length = BigEndianAt(journal, journal.size() - 16);
  return length > 0 && length < journal.size() - 20;
}

// The journal with the super-journal's name replaced by `os_path`: its length and checksum after
// it, then the magic, as SQLite reads them from the journal's end.
std::string NamingInstead(const std::string& journal, const std::string& os_path) {
  const std::uint32_t length = BigEndianAt(journal, journal.size() - 16);
  std::string bytes = journal.substr(0, journal.size() - 16 - length) + os_path;
  std::uint32_t checksum = 0;
  for (const char c : os_path) checksum += static_cast<unsigned char>(c);
  for (const std::uint32_t word : {static_cast<std::uint32_t>(os_path.size()), checksum})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((word >> shift) & 0xFF);
  return bytes + std::string(kJournalMagic);
}

struct HotTable {
  std::string table;    // the table's bytes as the killed change left them
  std::string journal;  // its live journal, naming the change's super-journal
};

// A real hot journal of `table`: copies of it and of a second table are changed together by a
// child killed inside the commit, after the journals named their super-journal and before it went.
HotTable KilledInsideACommit(const std::string& table, const std::string& other,
                             const std::string& password) {
  testing_support::TempFolder work;
  const std::string a = work.File("a.edb");
  const std::string b = work.File("b.edb");
  const auto change = [&](int kill_at) {
    rt::Tables().CloseAll();
    for (const std::string& path : {a, b}) {
      rt::RemoveFile(path + "-journal");
      rt::RemoveFile(rt::MemoCompanionPath(path));
    }
    for (const std::string& name : rt::ListFiles(work.path())) rt::RemoveFile(work.File(name));
    EXPECT_TRUE(rt::CopyTableFiles(table, a));
    EXPECT_TRUE(rt::CopyTableFiles(other, b));
    return testing_support::RunInKilledChild(kill_at, [&] {
      rt::TableChange c;
      return c.Open({{a, password}, {b, password}}) && c.Table(a).AppendBlank() && c.Table(b).AppendBlank() &&
             c.Commit();
    });
  };
  const int counted = change(0).counted;
  EXPECT_GT(counted, 4);
  HotTable hot;
  for (int n = 1; n <= counted; ++n) {
    if (change(n).exit_code != testing_support::kKilledExitCode) continue;
    std::string journal;
    if (!rt::ReadFileBytes(a + "-journal", journal) || !NamesASuperJournal(journal)) continue;
    EXPECT_TRUE(rt::ReadFileBytes(a, hot.table));
    hot.journal = journal;
    return hot;
  }
  ADD_FAILURE() << "no kill left a journal naming its super-journal";
  return hot;
}

class ArchiveSafetyTest : public admin_test::RealInstallTest {};

// The journal names the shop's cspz.ini or keys.ini as its super-journal: opening the staged table
// would roll it back and delete that file, with "恢复成功" said. The archive is refused instead,
// naming the journal, and both files stay as they were.
TEST_F(ArchiveSafetyTest, AnArchiveWithAJournalNamingAShopFileIsRefusedAndTheFileStays) {
  const rt::ScopedSecret password = tarvin::TablePassword(shop.context);
  const HotTable hot =
      KilledInsideACommit(shop.File("hsk\\pz.edb"), shop.File("hsk\\zzkm.edb"), std::string(password.View()));
  ASSERT_FALSE(hot.journal.empty());
  std::string chart, keys;
  ASSERT_TRUE(rt::ReadFileBytes(shop.File("cspz.ini"), chart));
  ASSERT_TRUE(rt::ReadFileBytes(shop.File("keys.ini"), keys));
  const auto naming = [&](const char* file) {
    return [&, file](Unpacked u) {
      ASSERT_TRUE(rt::WriteFileBytes(u.File("hsk\\pz.edb"), hot.table));
      ASSERT_TRUE(rt::WriteFileBytes(u.File("hsk\\pz.edb-journal"),
                                     NamingInstead(hot.journal, rt::ToOsPath(shop.File(file)))));
    };
  };
  const std::vector<CraftedArchive> cases = {
      {"a journal naming cspz.ini", naming("cspz.ini"), "压缩文件含有数据表的日志文件 hsk\\pz.edb-journal"},
      {"a journal naming keys.ini", naming("keys.ini"), "压缩文件含有数据表的日志文件 hsk\\pz.edb-journal"},
      {"a super-journal beside the tables",
       [](Unpacked u) { ASSERT_TRUE(rt::WriteFileBytes(u.File("khk\\.tarvin-change-mj0A1B2C3D"), "khk")); },
       "khk\\.tarvin-change-mj0A1B2C3D"},
      {"a write-ahead log",
       [](Unpacked u) { ASSERT_TRUE(rt::WriteFileBytes(u.File("spk\\spkc.edb-wal"), "x")); },
       "spk\\spkc.edb-wal"},
  };
  for (const Through through : {Through::kRestore, Through::kImport}) {
    SCOPED_TRACE(through == Through::kRestore ? "restore" : "import");
    ExpectEachRefused(cases, through);
    std::string now;
    EXPECT_TRUE(rt::ReadFileBytes(shop.File("cspz.ini"), now) && now == chart) << "cspz.ini changed or gone";
    EXPECT_TRUE(rt::ReadFileBytes(shop.File("keys.ini"), now) && now == keys) << "keys.ini changed or gone";
  }
}

}  // namespace
