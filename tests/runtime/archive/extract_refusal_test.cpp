// An archive that cannot be unpacked whole is refused before the destination changes at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "runtime/archive/extract_plan.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"
#include "zip_test_support.h"

namespace {

using testing_support::TempFolder;
using zip_test::MakeStoredZip;
using zip_test::RawEntry;
using zip_test::Snapshot;
using zip_test::Tree;

// The snapshot of what MakeProgram puts on disk, so the two must change together. The empty folder
// x and the file y are there for the cases where an entry collides with something of the other
// kind.
const Tree kProgram = {{"spk", "<folder>"}, {"spk\\a.edb", "old"}, {"x", "<folder>"}, {"y", "file"}};

void MakeProgram(const TempFolder& tmp) {
  tmp.Write("program\\spk\\a.edb", "old");
  tmp.Write("program\\y", "file");
  rt::CreateFolder(tmp.File("program\\x"));
}

// Each case adds its entries behind two harmless ones and expects a refusal that leaves the tree
// equal to kProgram. Some cases collide inside the archive, some with the disk, and some have
// names the file system cannot hold.
TEST(ZipExtractRefusal, NamesThatCannotAllBePlacedRefuseTheArchiveBeforeAnythingIsWritten) {
  // One byte more than the 255 a single name may have.
  const std::string long_part(256, 'n');
  // Measured in GBK this name would pass; only its length after conversion is too long.
  const std::string long_chinese = [] {
    std::string s;
    for (int i = 0; i < 90; ++i) s += "表";  // 180 GBK bytes, 270 once the file system's UTF-8
    return s;
  }();
  // Each part has 250 bytes and is allowed by itself. Twenty of them with their separators give 20
  // * 251 = 5020 bytes, over the 4096 Linux takes for a path.
  std::string long_path;
  for (int i = 0; i < 20; ++i) long_path += std::string(250, 'p') + "/";
  const struct {
    const char* what;
    std::vector<RawEntry> entries;
  } cases[] = {
      {"file, then a folder of that name", {{"a", "1"}, {"a/b", "2"}}},
      {"folder, then a file of that name", {{"a/b", "2"}, {"a", "1"}}},
      {"folder entry and file entry", {{"f/", ""}, {"f", "1"}}},
      {"names differing in case", {{"A", "1"}, {"a/b", "2"}}},
      {"file on disk where a folder goes", {{"y/z", "1"}}},
      {"folder on disk where a file goes", {{"X", "1"}}},
      {"file on disk where a folder entry goes", {{"y/", ""}}},
      {"name part over 255 bytes", {{long_part, "1"}}},
      {"name part over 255 bytes in UTF-8", {{"spk/" + long_chinese, "1"}}},
      {"path over the system's limit", {{long_path + "f", "1"}}},
      {"broken text hiding a separator", {{"\x81/../../evil", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    // Built anew for each case, so what one case leaves behind cannot hide or cause a failure in
    // the next.
    MakeProgram(tmp);
    // A harmless entry first: it must not be written either.
    std::vector<RawEntry> entries = {{"spk/a.edb", "new"}, {"spk/b.edb", "new"}};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    tmp.Write("bad.zip", MakeStoredZip(entries));
    rt::ZipArchive zip;
    EXPECT_FALSE(zip.ExtractTo(tmp.File("bad.zip"), tmp.File("program")));
    EXPECT_FALSE(zip.LastError().empty());
    // The whole tree is compared, which catches an overwritten a.edb, an added b.edb and a
    // leftover staging folder alike.
    EXPECT_EQ(Snapshot(tmp.File("program")), kProgram);
  }
}

// Neither "new" nor "deeper" exists before the calls, so a failed unpacking has to take away both
// levels, not just the last one.
TEST(ZipExtractRefusal, ADestinationTheCallMadeIsRemovedAgain) {
  TempFolder tmp;
  tmp.Write("bad.zip", MakeStoredZip({{"a", "1"}, {"a/b", "2"}}));
  // The local header, name and data take 30 + 1 + 1 = 32 bytes. Cutting at 40 keeps the entry
  // whole but leaves only 8 bytes of the central directory and no end record.
  tmp.Write("damaged.zip", MakeStoredZip({{"a", "1"}}).substr(0, 40));
  rt::ZipArchive zip;
  EXPECT_FALSE(zip.ExtractTo(tmp.File("bad.zip"), tmp.File("new\\deeper")));
  EXPECT_FALSE(zip.ExtractTo(tmp.File("damaged.zip"), tmp.File("new\\deeper")));
  EXPECT_EQ(rt::ListFolders(tmp.path()), std::vector<std::string>{});
  // A destination that was there stays.
  rt::CreateFolder(tmp.File("kept"));
  EXPECT_FALSE(zip.ExtractTo(tmp.File("bad.zip"), tmp.File("kept")));
  EXPECT_TRUE(rt::IsDirectoryPath(tmp.File("kept")));
}

// Calls the planning step directly with made-up sizes, so no huge archive has to be built.
TEST(ZipExtractRefusal, EntriesLargerThanTheFreeSpaceAreRefused) {
  TempFolder tmp;
  rt::FolderIndex index;
  rt::ExtractPlan plan;
  std::string error;
  const std::string dest_os = rt::ToOsPath(tmp.path());
  // The folder entry adds nothing to the sum, which leaves the 1000 bytes of the file.
  const std::vector<rt::ArchiveEntry> fits = {{{"a"}, false, 1000}, {{"b"}, true, 0}};
  EXPECT_TRUE(rt::PlanExtraction(fits, tmp.path(), dest_os, index, plan, error)) << error;
  EXPECT_EQ(plan.total_bytes, 1000u);
  // Together 2^62 bytes, more than a disk holds yet still within 64 bits, so the refusal comes
  // from the space check and not from a sum that wrapped to a small number.
  const std::vector<rt::ArchiveEntry> too_big = {{{"a"}, false, 1ull << 61}, {{"b"}, false, 1ull << 61}};
  EXPECT_FALSE(rt::PlanExtraction(too_big, tmp.path(), dest_os, index, plan, error));
  EXPECT_NE(error.find("磁盘空间不足"), std::string::npos);
}

// Links and special files never come out of an archive (a link named like a data folder would
// stand in its place), and the caller's bounds on entries and unpacked bytes hold before any write.
TEST(ZipExtractRefusal, LinksSpecialFilesAndEntriesBeyondTheLimitsAreRefusedBeforeAnyWrite) {
  // Three entries of 3 bytes each, 9 bytes in all. The limits below sit one under these totals to
  // be refused, and exactly on them to be accepted.
  const std::vector<RawEntry> three = {{"spk/a.edb", "new"}, {"spk/b.edb", "new"}, {"spk/c.edb", "new"}};
  const struct {
    const char* what;
    std::vector<RawEntry> entries;
    rt::ExtractLimits limits;
    // Text the error must contain, so a case cannot pass by being refused for another reason.
    const char* said;
  } cases[] = {
      {"a link in place of a folder", {{"spk/a.edb", "new"}, {"hsk", "/etc", 0, 0120777}}, {}, "链接"},
      {"a link to a file", {{"spk/a.edb", "/etc/passwd", 0, 0120777}}, {}, "链接"},
      {"a named pipe", {{"spk/a.edb", "", 0, 0010644}}, {}, "特殊文件"},
      {"more entries than allowed", three, {.max_entries = 2}, "条目过多"},
      {"more bytes than allowed", three, {.max_bytes = 8}, "过大"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    MakeProgram(tmp);
    tmp.Write("bad.zip", MakeStoredZip(c.entries));
    rt::ZipArchive zip;
    EXPECT_FALSE(zip.ExtractTo(tmp.File("bad.zip"), tmp.File("program"), c.limits));
    EXPECT_NE(zip.LastError().find(c.said), std::string::npos) << zip.LastError();
    EXPECT_EQ(Snapshot(tmp.File("program")), kProgram);
  }
  // Within the bounds, and regular files marked as such, all goes in.
  TempFolder tmp;
  std::vector<RawEntry> regular = three;
  // 0100644 marks a regular file. The other two entries keep mode 0 and carry no Unix mode at all,
  // so both forms must be accepted.
  regular[0].unix_mode = 0100644;
  tmp.Write("good.zip", MakeStoredZip(regular));
  rt::ZipArchive zip;
  // Both limits are met exactly, which shows that they are inclusive.
  EXPECT_TRUE(zip.ExtractTo(tmp.File("good.zip"), tmp.File("program"), {.max_bytes = 9, .max_entries = 3}))
      << zip.LastError();
}

// The names differ only in letter case and so mean one file. It keeps the spelling of the first
// entry and gets the content of the second.
TEST(ZipExtractRefusal, ALaterEntryOfTheSameNameWins) {
  TempFolder tmp;
  tmp.Write("twice.zip", MakeStoredZip({{"spk/a.edb", "first"}, {"SPK/A.EDB", "second"}}));
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.ExtractTo(tmp.File("twice.zip"), tmp.File("program"))) << zip.LastError();
  EXPECT_EQ(Snapshot(tmp.File("program")), (Tree{{"spk", "<folder>"}, {"spk\\a.edb", "second"}}));
}

// A folder "b" of `program` holding 2.edb whose entries cannot be moved: without write permission
// for a user; for root, who may write anyway, a link to a folder on another file system, so a
// rename to or from it fails. Empty when neither can be arranged here.
class UnmovableFolder {
 public:
  // Ends early with made_ false whenever a step fails, and the test then skips instead of failing.
  explicit UnmovableFolder(const TempFolder& tmp) : tmp_(tmp) {
    if (geteuid() != 0) {
      tmp.Write("program\\b\\2.edb", "old 2");
      // Renaming into or out of a folder needs write permission on the folder itself, so 0555
      // blocks the move while its files can still be read.
      made_ = chmod(rt::ToOsPath(tmp.File("program\\b")).c_str(), 0555) == 0;
      return;
    }
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
    // characters.
    char pattern[] = "/dev/shm/tarvin-test-XXXXXX";
    struct stat here {
    }, there{};
    if (mkdtemp(pattern) == nullptr) return;
    elsewhere_ = pattern;
    // Equal device numbers mean one file system, where a rename would succeed and the test would
    // prove nothing.
    if (stat(elsewhere_.c_str(), &there) != 0 || stat(rt::ToOsPath(tmp.path()).c_str(), &here) != 0 ||
        here.st_dev == there.st_dev)
      return;
    rt::WriteFileBytes(rt::FromOsPath(elsewhere_ + "/2.edb"), "old 2");
    made_ = symlink(elsewhere_.c_str(), rt::ToOsPath(tmp.File("program\\b")).c_str()) == 0;
  }
  // Write permission is given back so that the temporary folder can be emptied afterwards. The
  // folder outside it is removed here, and the error code keeps a failed removal from throwing in
  // a destructor.
  ~UnmovableFolder() {
    if (geteuid() != 0) chmod(rt::ToOsPath(tmp_.File("program\\b")).c_str(), 0755);
    std::error_code ec;
    if (!elsewhere_.empty()) std::filesystem::remove_all(elsewhere_, ec);
  }
  bool made() const { return made_; }

 private:
  // Only a reference, so the TempFolder must be declared before this object and outlive it.
  const TempFolder& tmp_;
  std::string elsewhere_;
  bool made_ = false;
};

// The entries under a can be moved and the one under b cannot. The old 1.edb must be back and the
// folder a/new gone, whatever had been moved by then.
TEST(ZipExtractRefusal, AFailureWhileMovingPutsBackWhatWasMoved) {
  TempFolder tmp;
  tmp.Write("program\\a\\1.edb", "old 1");
  UnmovableFolder b(tmp);
  if (!b.made()) GTEST_SKIP() << "cannot make a folder whose files do not move here";
  tmp.Write("new.zip", MakeStoredZip({{"a/1.edb", "new 1"}, {"a/new/3.edb", "3"}, {"b/2.edb", "new 2"}}));
  rt::ZipArchive zip;
  EXPECT_FALSE(zip.ExtractTo(tmp.File("new.zip"), tmp.File("program")));
  EXPECT_EQ(Snapshot(tmp.File("program")),
            (Tree{{"a", "<folder>"}, {"a\\1.edb", "old 1"}, {"b", "<folder>"}, {"b\\2.edb", "old 2"}}));
}

TEST(ZipExtractRefusal, StagingFoldersOfKilledUnpackingsAreRemovedByTheNext) {
  TempFolder tmp;
  // Gives a process number that belonged to a real process which has ended. The wait matters,
  // because a child not yet waited for still counts as existing; _exit keeps the child from
  // running the cleanup of the test program.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string stale = ".unzip-" + std::to_string(child) + "-a1b2c3";
  // Same form as the stale name but with the number of this live process, so only the process
  // number tells the two apart.
  const std::string running = ".unzip-" + std::to_string(getpid()) + "-d4e5f6";
  tmp.Write("program\\" + stale + "\\0", "half");
  tmp.Write("program\\" + running + "\\0", "in use");
  tmp.Write("good.zip", MakeStoredZip({{"a.txt", "a"}}));
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.ExtractTo(tmp.File("good.zip"), tmp.File("program"))) << zip.LastError();
  // The stale folder is gone, and so is the one this unpacking may have used itself; the folder of
  // the live process is left alone.
  EXPECT_EQ(rt::ListFolders(tmp.File("program")), std::vector<std::string>{running});
  EXPECT_EQ(rt::ListFiles(tmp.File("program")), std::vector<std::string>{"a.txt"});
}

}  // namespace
