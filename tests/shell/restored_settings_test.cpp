// What the shell keeps of the main settings file follows a manual backup restored through the data
// tools, so the next window shows, and saves, the restored values.
#include <gtest/gtest.h>

#include <string>

#include "admin/backup_window.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "shop_day_fixture.h"
#include "support/temp_folder.h"

namespace {

using RestoredSettingsTest = shell_test::ShopDayTest;

TEST_F(RestoredSettingsTest, TheMatrixCaptionsOfARestoredBackupReachTheSettingsWindow) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  const testing_support::TempFolder stick;
  BackUpInto(stick.path());
  // The caption changed after the backup, and read by the shell as the settings window closes.
  ASSERT_TRUE(tarvin::WriteIniValue(tarvin::MainSettingsPath(Context().program_folder),
                                    tarvin::SettingsPassword(Context()).View(), "标题控制", "纵向", "颜色"));
  ExpectModal("综合设置", [](rt::HWND) {});
  ClickExtra(1);
  ASSERT_EQ(Context().axis_captions.vertical, "颜色");

  ASSERT_EQ(RestoreRow(tarvin::BackupWindow::kManualRow).outcome, "恢复成功");
  ASSERT_EQ(Setting("标题控制", "纵向"), "一级参数");
  std::string shown;
  ExpectModal("综合设置", [&shown](rt::HWND window) {
    shown = rt::test::ControlText(rt::test::FindControl(window, "纵向编辑框"));
  });
  ClickExtra(1);
  EXPECT_EQ(shown, "一级参数") << "a save would write the caption from before the restore back";
  EXPECT_EQ(Context().axis_captions.vertical, "一级参数");
}

}  // namespace
