/*
 * Opens files in a temporary folder through EncipheredFile, reads and edits them by line and byte
 * position, and compares the result with the bytes on disk. An empty password means plain text,
 * any other one enciphers the content. Edits are checked on disk only after Close has reported
 * success.
 */
#include "runtime/cipher/enciphered_file.h"

#include <gtest/gtest.h>

#include "runtime/cipher/cipher.h"
#include "support/temp_folder.h"

namespace {

using Mode = rt::EncipheredFile::Mode;

TEST(EncipheredFile, ReadOnlyFailsOnMissingFileReadWriteCreatesIt) {
  testing_support::TempFolder dir;
  rt::EncipheredFile f;
  EXPECT_FALSE(f.Open(dir.File("a.ini"), "", Mode::kReadOnly));
  ASSERT_TRUE(f.Open(dir.File("a.ini"), "", Mode::kReadWrite));
  EXPECT_TRUE(f.AtEnd());
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(dir.Read("a.ini"), "");
}

TEST(EncipheredFile, ReadsLinesOfBothLineEndsAndEditsInPlace) {
  testing_support::TempFolder dir;
  dir.Write("a.ini", "one\r\ntwo\nthree");
  rt::EncipheredFile f;
  ASSERT_TRUE(f.Open(dir.File("a.ini"), "", Mode::kReadWrite));
  EXPECT_EQ(f.ReadLine(), "one");
  const std::size_t two = f.Position();
  // "one" and its two line-end bytes make 5, so the position counts the line end that ReadLine
  // leaves out of its result.
  EXPECT_EQ(two, 5u);
  EXPECT_EQ(f.ReadLine(), "two");
  EXPECT_EQ(f.ReadLine(), "three");
  EXPECT_TRUE(f.AtEnd());
  f.Seek(two);
  // The 4 bytes are "two" and its single "\n". InsertLine then puts "2\r\n" in the gap, while
  // "three" keeps its missing line end.
  ASSERT_TRUE(f.DeleteBytes(4));
  ASSERT_TRUE(f.InsertLine("2"));
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(dir.Read("a.ini"), "one\r\n2\r\nthree");
}

TEST(EncipheredFile, WithPasswordTheDiskBytesAreUnreadableWithoutIt) {
  testing_support::TempFolder dir;
  const std::string path = dir.File("tzrb.ini");
  {
    rt::EncipheredFile f;
    ASSERT_TRUE(f.Open(path, "secret", Mode::kReadWrite));
    ASSERT_TRUE(f.InsertLine("[标题控制]"));
    ASSERT_TRUE(f.Close());
  }
  EXPECT_EQ(dir.Read("tzrb.ini").find("标题控制"), std::string::npos);
  rt::EncipheredFile f;
  // An enciphered file opened with no password is refused, not shown as raw bytes.
  EXPECT_FALSE(f.Open(path, "", Mode::kReadOnly));
  EXPECT_FALSE(f.Open(path, "wrong", Mode::kReadWrite));
  ASSERT_TRUE(f.Open(path, "secret", Mode::kReadOnly));
  EXPECT_EQ(f.ReadLine(), "[标题控制]");
  // A read-only view cannot be changed.
  EXPECT_FALSE(f.InsertLine("x"));
}

TEST(EncipheredFile, APlainFileBeginningLikeTheTagOpensWithoutAPassword) {
  testing_support::TempFolder dir;
  const std::string tag = rt::EncipherData("", "x").substr(0, 4);
  const std::string text = tag + " 备注=这是一个普通的设置文件，碰巧以标记开头\r\n[s]\r\nk=1\r\n";
  dir.Write("a.ini", text);
  rt::EncipheredFile f;
  ASSERT_TRUE(f.Open(dir.File("a.ini"), "", Mode::kReadOnly));
  EXPECT_EQ(f.View(), text);
}

}  // namespace
