// The data tools demo run headless: a fresh program folder's first run, a backup and an export
// through their windows, then the cleanup and rights windows: the four windows as PNGs.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(AdminDemo, BacksUpAndExportsAFreshFolderAndSavesTheFourWindows) {
  testing_support::TempFolder folder;
  const std::string os = rt::ToOsPath(folder.path());
  const demo_test::DemoRun run =
      demo_test::RunProgram(ADMIN_DEMO_PROGRAM, "--data '" + os + "/shop' --out '" + os + "/out'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("all done"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("unexpected"), std::string::npos) << run.output;
  EXPECT_TRUE(rt::FileExists(folder.File("out\\备份\\main.fg")));
  EXPECT_TRUE(rt::FileExists(folder.File("out\\转移\\out.fg")));
  for (const char* shot :
       {"out\\数据备份与恢复.png", "out\\数据转移.png", "out\\数据清理.png", "out\\操作员权限设置.png"}) {
    std::string png;
    ASSERT_TRUE(rt::ReadFileBytes(folder.File(shot), png)) << shot;
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
}

}  // namespace
