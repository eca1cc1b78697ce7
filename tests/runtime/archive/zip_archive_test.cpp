/*
 * Packs folders with CompressFolder, unpacks them with ExtractTo and compares whole trees through
 * Snapshot, each test in temporary folders of its own. Archives with unsafe names, UTF-8 flags or
 * a wrong checksum are put together with MakeStoredZip instead. The failure tests check the
 * returned result and also that the older archive or the destination is unchanged and that no
 * extra file is left.
 */
#include "runtime/archive/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "runtime/files/files.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"
#include "zip_test_support.h"

namespace {

using testing_support::TempFolder;
using zip_test::MakeStoredZip;
using zip_test::RawEntry;
using zip_test::Snapshot;
using zip_test::Tree;

// A data folder as the backups stage it: Chinese names, a hidden file, empty folders, binary data
// and a name whose second GBK byte is "\".
void MakeDataTree(const TempFolder& tmp, const std::string& root) {
  std::string binary;
  // 7919 is odd, so each run of 256 bytes holds every byte value once, zero included. The 70000
  // bytes go past 64 KiB, and the largest product, about 554 million, still fits an int.
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  tmp.Write(root + "\\spk\\商品.edb", binary);
  tmp.Write(root + "\\spk\\商品.edt", "");
  tmp.Write(root + "\\spk\\.隐藏", "hidden");
  tmp.Write(root + "\\rsk\\员工\\档案.txt", "张三");
  tmp.Write(root + "\\tzrb.ini", "[自动备份]\r\n");
  tmp.Write(root + "\\x\x81\x5Cy\\z.txt", "trail byte");
  // These folders hold no files, so they come back only if the archive has entries for folders
  // themselves.
  rt::CreateFolder(tmp.File(root + "\\空文件夹\\更深"));
  rt::CreateFolder(tmp.File(root + "\\dzk"));
}

// Packs and unpacks the data tree and expects the same names, contents and empty folders.
TEST(ZipArchive, FolderTreeComesBackUnchanged) {
  TempFolder tmp;
  MakeDataTree(tmp, "bf");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg"))) << zip.LastError();
  ASSERT_TRUE(zip.ExtractTo(tmp.File("main.fg"), tmp.File("back"))) << zip.LastError();

  const Tree original = Snapshot(tmp.File("bf"));
  EXPECT_EQ(Snapshot(tmp.File("back")), original);
  // Two equal trees could both lack a name that Snapshot fails to list, so the unusual ones are
  // looked up in the original as well.
  EXPECT_EQ(original.count("空文件夹\\更深"), 1u);
  EXPECT_EQ(original.count("spk\\.隐藏"), 1u);
  EXPECT_EQ(original.count("x\x81\x5Cy\\z.txt"), 1u);
}

TEST(ZipArchive, EntryNamesAreStoredAsGbkRelativeToTheFolder) {
  TempFolder tmp;
  tmp.Write("bf\\spk\\商品.edb", "x");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg")));
  const std::string bytes = tmp.Read("main.fg");
  // Names stand uncompressed in a zip, so the bytes of the file can be searched directly. The
  // separator is "/" although the path on disk was given with "\".
  EXPECT_NE(bytes.find("spk/商品.edb"), std::string::npos);
  // The name of the packed folder itself must not be part of the entries, or unpacking would add a
  // level.
  EXPECT_EQ(bytes.find("bf/"), std::string::npos);
}

TEST(ZipArchive, ExtractOverwritesSameNamesAndKeepsOtherFiles) {
  TempFolder tmp;
  tmp.Write("bf\\spk\\a.edb", "new");
  // The archive says spk and the disk SPK. The entry must go into the existing folder, without a
  // second one beside it.
  tmp.Write("program\\SPK\\a.edb", "old");
  tmp.Write("program\\SPK\\b.edb", "kept");
  tmp.Write("program\\dzk\\c.edb", "kept too");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg")));
  ASSERT_TRUE(zip.ExtractTo(tmp.File("main.fg"), tmp.File("program"))) << zip.LastError();

  // The folder is matched ignoring case, as the shop's folders are spelled several ways.
  EXPECT_EQ(Snapshot(tmp.File("program")), (Tree{{"SPK", "<folder>"},
                                                 {"SPK\\a.edb", "new"},
                                                 {"SPK\\b.edb", "kept"},
                                                 {"dzk", "<folder>"},
                                                 {"dzk\\c.edb", "kept too"}}));
}

// Packs twice to the same name, then fails twice: first for a missing source folder, then for a
// missing target folder.
TEST(ZipArchive, NewArchiveReplacesOlderAndFailureKeepsIt) {
  TempFolder tmp;
  tmp.Write("bf\\a.txt", "first");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("out.fg")));
  tmp.Write("bf\\a.txt", "second");
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("out.fg")));
  ASSERT_TRUE(zip.ExtractTo(tmp.File("out.fg"), tmp.File("back")));
  EXPECT_EQ(tmp.Read("back\\a.txt"), "second");

  // Kept as raw bytes, so even a rewritten archive with the same content would have to match
  // exactly.
  const std::string before = tmp.Read("out.fg");
  EXPECT_FALSE(zip.CompressFolder(tmp.File("missing"), tmp.File("out.fg")));
  EXPECT_FALSE(zip.LastError().empty());
  EXPECT_EQ(tmp.Read("out.fg"), before);
  EXPECT_FALSE(zip.CompressFolder(tmp.File("bf"), tmp.File("nowhere\\out.fg")));
  // Neither the successful runs nor the failed ones may leave a temporary file beside the archive.
  EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{"out.fg"});
}

// An archive that does not fit (no file may grow past a limit) keeps the older one and says which
// file and why.
TEST(ZipArchive, AnArchiveThatDoesNotFitKeepsTheOlderOneAndSaysWhy) {
  TempFolder tmp;
  std::string data;  // bytes that do not compress
  // A simple generator whose unsigned arithmetic wraps at 32 bits. The top byte is taken because
  // the low bits repeat after short periods and would compress.
  std::uint32_t state = 1;
  for (int i = 0; i < 200000; ++i)
    data.push_back(static_cast<char>((state = state * 1664525u + 1013904223u) >> 24));
  tmp.Write("bf\\data.bin", data);
  tmp.Write("out\\main.fg", "older");
  rt::ZipArchive zip;
  bool packed;
  {
    // 65536 bytes, well under the 200000 that have to be written. The inner block ends the limit
    // before the checks, which is why the result is declared outside it.
    const testing_support::FileSizeLimit limit(64 << 10);
    packed = zip.CompressFolder(tmp.File("bf"), tmp.File("out\\main.fg"));
  }
  EXPECT_FALSE(packed);
  // The message names the archive the caller asked for, not a temporary file, and gives the
  // reason.
  EXPECT_EQ(zip.LastError(), "无法写入文件：" + tmp.File("out\\main.fg") + "（文件超过了允许的大小）");
  EXPECT_EQ(tmp.Read("out\\main.fg"), "older");
  EXPECT_EQ(rt::ListFiles(tmp.File("out")), std::vector<std::string>{"main.fg"});
}

TEST(ZipArchive, UnreadableFileFailsTheArchiveAndLeavesNoTemporaryFile) {
  TempFolder tmp;
  tmp.Write("bf\\a.txt", "a");
  tmp.Write("bf\\locked.txt", "b");
  // Mode 0 takes away read permission from the owner too, but root can read the file regardless,
  // hence the check and the skip below.
  ASSERT_EQ(::chmod(rt::ToOsPath(tmp.File("bf\\locked.txt")).c_str(), 0), 0);
  if (::access(rt::ToOsPath(tmp.File("bf\\locked.txt")).c_str(), R_OK) == 0)
    GTEST_SKIP() << "running as root";
  rt::ZipArchive zip;
  EXPECT_FALSE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg")));
  // An empty list means that neither the archive nor a partly written temporary file remains,
  // although a.txt could be read.
  EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{});
}

// An archive without entries is valid: both calls succeed and the result holds nothing.
TEST(ZipArchive, EmptyFolderMakesAnArchiveThatExtractsToNothing) {
  TempFolder tmp;
  rt::CreateFolder(tmp.File("bf"));
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg"))) << zip.LastError();
  ASSERT_TRUE(zip.ExtractTo(tmp.File("main.fg"), tmp.File("back"))) << zip.LastError();
  EXPECT_TRUE(Snapshot(tmp.File("back")).empty());
}

TEST(ZipArchive, EntriesLeavingTheDestinationRefuseTheWholeArchive) {
  // Covers parent steps with both separators, absolute paths and drive letters. "ok/.." leads only
  // back to the destination itself and is refused all the same.
  const std::string unsafe_names[] = {
      "../evil.txt", "a/../../evil.txt", "a\\..\\..\\evil.txt", "/tmp/evil.txt",
      "\\evil.txt",  "C:/evil.txt",      "c:evil.txt",          "ok/..",
  };
  for (const std::string& name : unsafe_names) {
    SCOPED_TRACE(name);
    TempFolder tmp;
    tmp.Write("program\\spk\\a.edb", "old");
    // A harmless entry first: it must not be written either.
    tmp.Write("bad.zip", MakeStoredZip({{"spk/a.edb", "new"}, {name, "evil"}}));
    rt::ZipArchive zip;
    EXPECT_FALSE(zip.ExtractTo(tmp.File("bad.zip"), tmp.File("program")));
    EXPECT_FALSE(zip.LastError().empty());
    EXPECT_EQ(Snapshot(tmp.File("program")), (Tree{{"spk", "<folder>"}, {"spk\\a.edb", "old"}}));
    // "../evil.txt" would land here, next to the program folder, where the snapshot of that folder
    // does not look.
    EXPECT_EQ(rt::ListFiles(tmp.path()), std::vector<std::string>{"bad.zip"});
  }
}

// The same ZipArchive object goes through all the cases, so an earlier success or failure must not
// affect the next call.
TEST(ZipArchive, DamagedOrForeignArchiveWritesNothing) {
  TempFolder tmp;
  tmp.Write("bf\\spk\\a.edb", std::string(5000, 'n'));
  tmp.Write("bf\\spk\\b.edb", "second entry");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("good.fg")));
  const std::string good = tmp.Read("good.fg");
  const std::string stored = MakeStoredZip({{"spk/a.edb", "new"}, {"spk/b.edb", "second"}});
  std::string bad_crc = stored;
  // The first "second" in the bytes is the data of the second entry, as no name contains it. The
  // headers stay intact and the first entry is good, so only a check of the data finds the damage,
  // and a.edb must still not be replaced.
  bad_crc[stored.find("second")] = 'S';  // the data no longer matches its CRC

  // Half an archive has lost its end record altogether, while the fourth case cuts 4 bytes out of
  // it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"not an archive", "just some text that is no zip"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"cut end record", good.substr(0, good.size() - 4)},
      {"damaged data", bad_crc},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TempFolder dest;
    dest.Write("spk\\a.edb", "old");
    tmp.Write("case.zip", bytes);
    EXPECT_FALSE(zip.ExtractTo(tmp.File("case.zip"), dest.path()));
    EXPECT_EQ(Snapshot(dest.path()), (Tree{{"spk", "<folder>"}, {"spk\\a.edb", "old"}}));
  }
  TempFolder dest;
  EXPECT_FALSE(zip.ExtractTo(tmp.File("missing.zip"), dest.path()));
  EXPECT_TRUE(Snapshot(dest.path()).empty());
}

// Opening a pipe for reading normally waits until something opens it for writing, and nothing here
// does. Both packing a folder with a pipe in it and unpacking a pipe must fail instead of waiting.
TEST(ZipArchive, AFifoInPlaceOfAnArchiveOrInAPackedFolderFailsAtOnce) {
  TempFolder tmp;
  tmp.Write("bf\\a.txt", "a");
  ASSERT_EQ(mkfifo(rt::ToOsPath(tmp.File("bf\\pipe")).c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(rt::ToOsPath(tmp.File("pipe.fg")).c_str(), 0600), 0);
  // In a child, so a routine that waits for a writer fails the test instead of hanging it.
  const int result = testing_support::RunInChild(
      [&] {
        rt::ZipArchive zip;
        const bool packed = zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg"));
        const bool unpacked = zip.ExtractTo(tmp.File("pipe.fg"), tmp.File("back"));
        // The child reports through its exit code: 0 only when both calls failed and left an error
        // text.
        return !packed && !unpacked && !zip.LastError().empty() ? 0 : 1;
      },
      10);
  EXPECT_EQ(result, 0);
  // The failed calls leave neither an archive nor a destination folder.
  EXPECT_FALSE(rt::FileExists(tmp.File("main.fg")));
  EXPECT_FALSE(rt::FileExists(tmp.File("back")));
}

TEST(ZipArchive, NamesFlaggedUtf8AreReadAsGbk) {
  TempFolder tmp;
  // The u8 prefix fixes these bytes as UTF-8, while the plain literals in this test are GBK. Its
  // characters have their own type, so they are copied one by one into a std::string below.
  const std::u8string utf8 = u8"软件说明/说明书.chm";
  // 0x0800 is the zip flag for UTF-8 names. The second entry has no flag and names the same folder
  // in GBK, so both files must end up in one folder.
  tmp.Write("sms.zip", MakeStoredZip({{std::string(utf8.begin(), utf8.end()), "manual", 0x0800},
                                      {"软件说明/gbk.txt", "gbk"}}));
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.ExtractTo(tmp.File("sms.zip"), tmp.File("program"))) << zip.LastError();
  EXPECT_EQ(tmp.Read("program\\软件说明\\说明书.chm"), "manual");
  EXPECT_EQ(tmp.Read("program\\软件说明\\gbk.txt"), "gbk");
}

TEST(ZipArchive, FileInPlaceOfAFolderRefusesTheArchive) {
  TempFolder tmp;
  tmp.Write("bf\\spk\\a.edb", "new");
  // A plain file already has the name that the entry spk/a.edb needs for its folder. It must be
  // neither replaced nor removed.
  tmp.Write("program\\spk", "a file where the folder goes");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(tmp.File("bf"), tmp.File("main.fg")));
  EXPECT_FALSE(zip.ExtractTo(tmp.File("main.fg"), tmp.File("program")));
  EXPECT_EQ(Snapshot(tmp.File("program")), (Tree{{"spk", "a file where the folder goes"}}));
}

}  // namespace
