#include <gtest/gtest.h>

#include "core/data_directory.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(ProgramFolder, FirstStartCopiesWhatShipsAndNeverOverwritesTheShopsFiles) {
  testing_support::TempFolder dir;
  dir.Write("share\\cspz.ini", "[打印]\r\n");
  dir.Write("share\\ys\\spkc.edb", "template");
  dir.Write("share\\skin\\bl.ini", "shipped");
  dir.Write("shop\\skin\\bl.ini", "the shop's own");
  ASSERT_TRUE(tarvin::PrepareProgramFolder(dir.File("shop"), dir.File("share")));
  EXPECT_EQ(dir.Read("shop\\cspz.ini"), "[打印]\r\n");
  EXPECT_EQ(dir.Read("shop\\ys\\spkc.edb"), "template");
  EXPECT_EQ(dir.Read("shop\\skin\\bl.ini"), "the shop's own");
}

TEST(ProgramFolder, ANewFolderIsMadeEvenWithNothingShipped) {
  testing_support::TempFolder dir;
  ASSERT_TRUE(tarvin::PrepareProgramFolder(dir.File("a\\b"), dir.File("missing")));
  EXPECT_TRUE(rt::IsDirectoryPath(dir.File("a\\b")));
  dir.Write("file", "x");
  EXPECT_FALSE(tarvin::PrepareProgramFolder(dir.File("file\\sub"), ""));
}

}  // namespace
