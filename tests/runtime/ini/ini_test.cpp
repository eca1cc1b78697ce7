/*
 * Checks reading and writing of ini items against real files, with a temporary folder for each
 * test. The tests write a file, change or query it, and compare either its raw bytes or the values
 * read back, so layout and line ends count as much as values.
 */
#include "runtime/ini/ini.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(IniItems, MissingFileSectionOrKeyGivesTheFallback) {
  testing_support::TempFolder dir;
  EXPECT_EQ(rt::ReadIniItem(dir.File("none.ini"), "a", "b", "def"), "def");
  dir.Write("zovo.ini", "[皮肤]\r\n背景 = 1.jpg \r\n");
  EXPECT_EQ(rt::ReadIniItem(dir.File("zovo.ini"), "皮肤", "背景"), "1.jpg");
  EXPECT_EQ(rt::ReadIniItem(dir.File("zovo.ini"), "皮肤", "前景", "x"), "x");
  EXPECT_EQ(rt::ReadIniItem(dir.File("zovo.ini"), "其他", "背景", "y"), "y");
}

TEST(IniItems, WriteKeepsEveryOtherLineAndTheFileLineEnds) {
  testing_support::TempFolder dir;
  dir.Write("a.ini", "; note\n[A]\nk=1\n\n[B]\nx=2\n");
  // Names match whatever their case, and the replaced line takes the spelling given: section a
  // finds [A], and k=1 becomes K=9.
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), "a", "K", "9"));
  // A new key goes after the section's last item, ahead of the blank line before [B].
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), "A", "new", "3"));
  ASSERT_TRUE(rt::WriteIniItem(dir.File("a.ini"), "C", "y", "4"));
  EXPECT_EQ(dir.Read("a.ini"), "; note\n[A]\nK=9\nnew=3\n\n[B]\nx=2\n[C]\ny=4\n");
  EXPECT_EQ(rt::ReadIniItem(dir.File("a.ini"), "a", "k"), "9");
}

TEST(IniItems, WriteCreatesTheFileWithCrLf) {
  testing_support::TempFolder dir;
  ASSERT_TRUE(rt::WriteIniItem(dir.File("new.ini"), "打印", "左边距", "10"));
  EXPECT_EQ(dir.Read("new.ini"), "[打印]\r\n左边距=10\r\n");
  EXPECT_FALSE(rt::WriteIniItem(dir.File("new.ini"), "", "k", "v"));
  EXPECT_FALSE(rt::WriteIniItem(dir.File("new.ini"), "s", " ", "v"));
}

TEST(IniItems, BareNamesLiveInTheSystemFolder) {
  testing_support::TempFolder dir;
  rt::SetSystemFolder(dir.path());
  ASSERT_TRUE(rt::WriteIniItem("bare.ini", "s", "k", "v"));
  EXPECT_EQ(rt::ReadIniItem(dir.File("bare.ini"), "s", "k"), "v");
  EXPECT_EQ(rt::ReadIniSections("bare.ini"), std::vector<std::string>{"s"});
  EXPECT_EQ(rt::ReadIniKeys("bare.ini", "S"), std::vector<std::string>{"k"});
  // The folder setting outlives this test while dir does not.
  rt::SetSystemFolder("");
}

}  // namespace
