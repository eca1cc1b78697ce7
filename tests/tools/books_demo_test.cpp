// The books demo run headless: a fresh program folder's first run, a voucher entered and saved
// through the voucher window's commands, that window and 科目设置 as PNGs.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(BooksDemo, EntersAVoucherOnAFreshFolderAndSavesTheWindow) {
  testing_support::TempFolder folder;
  const std::string os = rt::ToOsPath(folder.path());
  const demo_test::DemoRun run =
      demo_test::RunProgram(BOOKS_DEMO_PROGRAM, "--data '" + os + "/shop' --screenshot '" + os + "/shots'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("stored numbers of the month: 1"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("unexpected"), std::string::npos) << run.output;
  std::string png;
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("shots\\voucher.png"), png));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  ASSERT_TRUE(rt::ReadFileBytes(folder.File("shots\\chart.png"), png));
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
