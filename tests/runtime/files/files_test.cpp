/*
 * Exercises the file layer on real files in a fresh temporary folder for each test that needs one.
 * Paths are built with backslashes, mixed case and two-byte characters, passed to the rt
 * functions, and the outcome is read back through the folder helper or a directory listing. Write
 * tests check the whole folder as well as the file, since a leftover temporary would show up as a
 * second entry. Failed writes are also followed into the error text that FileLastError keeps.
 */
#include "runtime/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace {

TEST(Files, BackslashPathsResolveIgnoringCaseAndNewNamesKeepTheirSpelling) {
  testing_support::TempFolder dir;
  dir.Write("spk\\spkc.edt", "memo");
  EXPECT_TRUE(rt::FileExists(dir.path() + "\\SPK\\spkc.EDT"));
  EXPECT_TRUE(rt::IsDirectoryPath(dir.path() + "/Spk"));
  std::string bytes;
  // The file on disk is spk\spkc.edt, so both the separator and the case of the name have to be
  // resolved before the open.
  ASSERT_TRUE(rt::ReadFileBytes(dir.path() + "\\spk\\SPKC.edt", bytes));
  EXPECT_EQ(bytes, "memo");
  ASSERT_TRUE(rt::WriteFileBytes(dir.path() + "\\spk\\New.Ini", "x"));
  // The vectors are compared whole, so the order of the listing counts too: New.Ini comes before
  // spkc.edt.
  EXPECT_EQ(rt::ListFiles(dir.path() + "\\spk"), (std::vector<std::string>{"New.Ini", "spkc.edt"}));
}

TEST(Files, ChineseNamesAndTrailBytesThatLookLikeSeparators) {
  testing_support::TempFolder dir;
  const std::string name = "数据修复错误记录\x95\x5C.txt";  // one character's trail byte is 0x5C
  dir.Write(name, "log");
  EXPECT_EQ(rt::ListFiles(dir.path()), std::vector<std::string>{name});
  // Splitting at the last 0x5C byte would return ".txt" here. The search for a separator has to
  // step over two-byte characters as units.
  EXPECT_EQ(rt::FileNamePart(dir.File(name)), name);
  EXPECT_EQ(rt::FolderPart(dir.File(name)), dir.path());
  EXPECT_EQ(rt::FileSize(dir.File(name)), 3);
}

TEST(Files, WriteReplacesAtomicallyAndKeepsPermissions) {
  testing_support::TempFolder dir;
  dir.Write("key.ini", "old");
  ::chmod(rt::ToOsPath(dir.File("key.ini")).c_str(), 0600);
  // A replacement made as a new file would get default permission bits, so the old file's 0600 has
  // to be carried over to it.
  ASSERT_TRUE(rt::WriteFileBytes(dir.File("key.ini"), "new"));
  EXPECT_EQ(dir.Read("key.ini"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(rt::ToOsPath(dir.File("key.ini")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(rt::ListFiles(dir.path()).size(), 1u);  // no temporary left behind
  EXPECT_FALSE(rt::WriteFileBytes(dir.path() + "\\no\\such\\folder\\f", "x"));
}

TEST(Files, AReadOnlyFileIsNotReplacedAndTheReasonIsKept) {
  testing_support::TempFolder dir;
  dir.Write("zovo.ini", "old");
  ::chmod(rt::ToOsPath(dir.File("zovo.ini")).c_str(), 0444);
  // On POSIX a rename needs write permission on the folder, not on the file it replaces, so the
  // 0444 mode stops nothing by itself and has to be checked before the replacement.
  EXPECT_FALSE(rt::WriteFileBytes(dir.File("zovo.ini"), "new"));
  EXPECT_EQ(dir.Read("zovo.ini"), "old");
  EXPECT_EQ(rt::FileLastError(), "无法写入文件：" + dir.File("zovo.ini") + "（文件是只读的）");
  EXPECT_EQ(rt::ListFiles(dir.path()).size(), 1u);
  EXPECT_FALSE(rt::WriteFileBytes(dir.path() + "\\no\\such\\folder\\f", "x"));
  // The second failure must overwrite the read-only reason kept from the first.
  EXPECT_NE(rt::FileLastError().find("文件夹不存在"), std::string::npos) << rt::FileLastError();
}

TEST(Files, AScratchWriteReplacesLikeAnyWriteAndKeepsReadOnlyFiles) {
  testing_support::TempFolder dir;
  dir.Write("bb.grf", "old");
  ASSERT_TRUE(rt::WriteScratchFile(dir.File("bb.grf"), "new"));
  EXPECT_EQ(dir.Read("bb.grf"), "new");
  EXPECT_EQ(rt::ListFiles(dir.path()).size(), 1u);  // no temporary left behind
  ::chmod(rt::ToOsPath(dir.File("bb.grf")).c_str(), 0444);
  EXPECT_FALSE(rt::WriteScratchFile(dir.File("bb.grf"), "newer"));
  EXPECT_EQ(dir.Read("bb.grf"), "new");
}

TEST(Files, FolderRoutinesIncludeHiddenEntries) {
  testing_support::TempFolder dir;
  // Neither a nor a\b exists yet, so the missing parents are created along with c.
  ASSERT_TRUE(rt::CreateFolder(dir.path() + "\\a\\b\\c"));
  dir.Write("a\\.hidden", "h");
  dir.Write("a\\.cfg\\x", "x");
  // Listings hold direct children of one kind: .cfg is left to ListFolders, and the x inside it
  // appears in neither.
  EXPECT_EQ(rt::ListFiles(dir.path() + "\\a"), std::vector<std::string>{".hidden"});
  EXPECT_EQ(rt::ListFolders(dir.path() + "\\a"), (std::vector<std::string>{".cfg", "b"}));
  ASSERT_TRUE(rt::CopyFileReplace(dir.File("a\\.hidden"), dir.File("copy")));
  // The target now exists with "h" in it, so this second copy shows the replacing.
  ASSERT_TRUE(rt::CopyFileReplace(dir.File("a\\.cfg\\x"), dir.File("copy")));
  EXPECT_EQ(dir.Read("copy"), "x");
  EXPECT_FALSE(rt::CopyFileReplace(dir.File("missing"), dir.File("copy")));
  EXPECT_TRUE(rt::RemoveFolderTree(dir.path() + "\\A"));
  EXPECT_FALSE(rt::FileExists(dir.path() + "\\a"));
  EXPECT_TRUE(rt::RemoveFile(dir.File("copy")));
  EXPECT_FALSE(rt::RemoveFile(dir.File("copy")));
  // A missing file gives -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(rt::FileSize(dir.File("copy")), -1);
}

TEST(Files, JoinPathAddsOneSeparator) {
  EXPECT_EQ(rt::JoinPath("C:\\prog", "hsk\\pz.edb"), "C:\\prog\\hsk\\pz.edb");
  EXPECT_EQ(rt::JoinPath("C:\\prog\\", "\\hsk"), "C:\\prog\\hsk");
  // The folder ends in a character whose trail byte is 0x5C. That is no separator, so one is still
  // added.
  EXPECT_EQ(rt::JoinPath("表\x95\x5C", "x"), "表\x95\x5C\\x");
  EXPECT_EQ(rt::JoinPath("", "x"), "x");
}

}  // namespace
