#include "core/settings_file.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

using tarvin::ReadIniValue;
using tarvin::WriteIniValue;

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.File("tzrb.ini"); }
  void Given(std::string_view bytes) const { dir.Write("tzrb.ini", bytes); }
  std::string Content() const { return dir.Read("tzrb.ini"); }
  testing_support::TempFolder dir;
};

TEST_F(SettingsFileTest, MissingFileGivesEmptyTextButMissingSectionGivesTheDefault) {
  EXPECT_EQ(ReadIniValue(Path(), "", "是否开机备份", "1", "1"), "");
  Given("[其他]\r\na=1\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "是否开机备份", "1", "1"), "1");
  EXPECT_EQ(ReadIniValue(Path(), "", "其他", "b", "默认"), "默认");
}

TEST_F(SettingsFileTest, WritingToAMissingFileCreatesHeaderAndEntry) {
  ASSERT_TRUE(WriteIniValue(Path(), "", "标题控制", "纵向", "颜色"));
  EXPECT_EQ(Content(), "[标题控制]\r\n纵向=颜色\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "标题控制", "纵向"), "颜色");
}

TEST_F(SettingsFileTest, HeadersMatchIgnoringCaseButNotWithBlanksAroundThem) {
  Given("[A]\r\nk=upper\r\n [a]\r\nk=blank\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "a", "k"), "upper");
  Given(" [b]\r\nk=1\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "b", "k", "none"), "none");
  // The blank-led header is never found, but it still ends the section above it.
  Given("[a]\r\nx=1\r\n [b]\r\nk=2\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "a", "k", "none"), "none");
  ASSERT_TRUE(WriteIniValue(Path(), "", "a", "k", "3"));
  EXPECT_EQ(Content(), "[a]\r\nx=1\r\nk=3\r\n [b]\r\nk=2\r\n");
}

TEST_F(SettingsFileTest, KeyWithBlanksIsFoundAndRewrittenKeepingItsKeyPart) {
  Given("[s]\r\n  路径  = C:\\bak\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "路径"), " C:\\bak");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "路径", "D:\\x"));
  EXPECT_EQ(Content(), "[s]\r\n  路径  =D:\\x\r\n");
}

TEST_F(SettingsFileTest, ValuesHoldingEqualsSignsReadBackAsWritten) {
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "a=b"));
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "k"), "a=b");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "c"));
  EXPECT_EQ(Content(), "[s]\r\nk=c\r\n");
}

TEST_F(SettingsFileTest, EmptyOrBlankArgumentsAreRefusedAndTheFileIsUntouched) {
  Given("[s]\r\nk=1\r\n");
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", "k", ""));
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", "k", "   "));
  EXPECT_FALSE(WriteIniValue(Path(), "", "", "k", "1"));
  EXPECT_FALSE(WriteIniValue(Path(), "", "s", " ", "1"));
  EXPECT_FALSE(WriteIniValue("", "", "s", "k", "1"));
  EXPECT_EQ(Content(), "[s]\r\nk=1\r\n");
}

TEST_F(SettingsFileTest, NewKeysBecomeTheLastLineOfTheirSection) {
  Given("[a]\r\nx=1\r\n[b]\r\n");
  ASSERT_TRUE(WriteIniValue(Path(), "", "a", "y", "2"));
  ASSERT_TRUE(WriteIniValue(Path(), "", "b", "z", "3"));
  EXPECT_EQ(Content(), "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "b", "z"), "3");
}

TEST_F(SettingsFileTest, OnlyTheFirstOfTwoEqualSectionsCounts) {
  Given("[s]\r\nk=1\r\n[s]\r\nk=2\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "k"), "1");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "9"));
  EXPECT_EQ(Content(), "[s]\r\nk=9\r\n[s]\r\nk=2\r\n");
}

TEST_F(SettingsFileTest, LfFilesAndUnterminatedLastLinesLoseNothing) {
  Given("[s]\nk=1\nnext=2\n[t]\nlast=3");
  ASSERT_TRUE(WriteIniValue(Path(), "", "s", "k", "10"));
  EXPECT_EQ(Content(), "[s]\nk=10\r\nnext=2\n[t]\nlast=3");
  ASSERT_TRUE(WriteIniValue(Path(), "", "t", "new", "4"));
  EXPECT_EQ(Content(), "[s]\nk=10\r\nnext=2\n[t]\nlast=3\r\nnew=4\r\n");
  EXPECT_EQ(ReadIniValue(Path(), "", "t", "last"), "3");
  EXPECT_EQ(ReadIniValue(Path(), "", "s", "next"), "2");
}

TEST_F(SettingsFileTest, EncipheredFileIsReadableOnlyWithThePassword) {
  ASSERT_TRUE(WriteIniValue(Path(), "口令", "备份目录", "路径", "D:\\备份"));
  EXPECT_EQ(Content().find("备份目录"), std::string::npos);
  EXPECT_EQ(ReadIniValue(Path(), "口令", "备份目录", "路径"), "D:\\备份");
  EXPECT_EQ(ReadIniValue(Path(), "", "备份目录", "路径", "x"), "");
  EXPECT_FALSE(WriteIniValue(Path(), "", "备份目录", "路径", "E:\\"));
  EXPECT_EQ(ReadIniValue(Path(), "口令", "备份目录", "路径"), "D:\\备份");
}

TEST_F(SettingsFileTest, BareFileNamesLiveInTheSystemFolder) {
  rt::SetSystemFolder(dir.path());
  ASSERT_TRUE(WriteIniValue("bare.ini", "", "s", "k", "v"));
  EXPECT_EQ(ReadIniValue(dir.File("bare.ini"), "", "s", "k"), "v");
  rt::SetSystemFolder("");
}

TEST(CopyFolderTree, CopiesEverythingIncludingHiddenEntries) {
  testing_support::TempFolder dir;
  dir.Write("src\\a.edb", "A");
  dir.Write("src\\sub\\b.edt", "B");
  dir.Write("src\\.hidden\\c", "C");
  dir.Write("src\\.dot", "D");
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  EXPECT_EQ(dir.Read("dst\\a.edb"), "A");
  EXPECT_EQ(dir.Read("dst\\sub\\b.edt"), "B");
  EXPECT_EQ(dir.Read("dst\\.hidden\\c"), "C");
  EXPECT_EQ(dir.Read("dst\\.dot"), "D");
  // An empty source still makes the destination.
  ASSERT_TRUE(rt::CreateFolder(dir.File("empty")));
  ASSERT_TRUE(tarvin::CopyFolderTree(dir.File("empty"), dir.File("empty2")));
  EXPECT_TRUE(tarvin::IsDirectory(dir.File("empty2")));
  EXPECT_FALSE(tarvin::IsDirectory(dir.File("dst\\a.edb")));
}

TEST(CopyFolderTree, ReportsFailureWhenSomethingCannotBeCopied) {
  testing_support::TempFolder dir;
  dir.Write("src\\a", "A");
  dir.Write("dst", "a file where the folder should go");
  EXPECT_FALSE(tarvin::CopyFolderTree(dir.File("src"), dir.File("dst")));
  EXPECT_FALSE(tarvin::CopyFolderTree(dir.File("missing"), dir.File("dst2")));
}

}  // namespace
