// 数据备份与恢复: the manual archive and its contents, and restores that replace the data only when
// the whole archive is sound, re-keyed from another installation, and leave the data as it was on
// every failure.
#include "admin/backup_window.h"

#include <gtest/gtest.h>

#include "admin/auto_backup.h"
#include "admin/data_folders.h"
#include "admin/whole_data.h"
#include "core/settings_file.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "whole_data_fixture.h"

namespace {

using tarvin::BackupWindow;
using tarvin::ui::kAnswerConfirm;

class BackupWindowTest : public admin_test::WholeDataTest {
 protected:
  void SetUp() override {
    WholeDataTest::SetUp();
    admin.OpenBackupWindow();
    window = admin.OpenedBackupWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
  }
  void TearDown() override { rt::SetClockForTest(std::nullopt); }

  std::string Setting(std::string_view section, std::string_view key) {
    return tarvin::ReadIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(), section,
                                key);
  }
  // A manual backup into <temp>\备份, answered "备份完成".
  void Backup() {
    window->编辑框1.SetText(target.File("备份"));
    ExpectBox();
    window->BackupToFolder();
    ASSERT_EQ(texts.back(), "备份完成");
  }
  // Ticks the row and restores it, confirming.
  void Restore(int row, bool confirm_expected = true) {
    window->TickRestoreRow(row);
    if (confirm_expected) ExpectBox(kAnswerConfirm);
    ExpectBox();
    window->RestoreBackup();
  }

  BackupWindow* window = nullptr;
  testing_support::TempFolder target;
};

TEST_F(BackupWindowTest, TheManualArchiveHoldsTheDataFoldersOperatorTablesSettingsAndKeys) {
  // The chosen folder is the shop's: a folder bf of its own there is neither packed nor removed.
  target.Write("备份\\bf\\mine.txt", "the shop's own file");
  folder.Write("lsk\\bf\\stale.txt", "left by a killed run");
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 4, 2, 10, 30));
  Backup();
  rt::ZipArchive zip;
  std::vector<std::string> entries;
  ASSERT_TRUE(zip.ListEntries(target.File("备份\\main.fg"), entries));
  const std::set<std::string> names(entries.begin(), entries.end());
  for (const char* expected :
       {"dzk/", "dzk/dz.edb", "hsk/pz.edb", "tzrb/pswd.edb", "tzrb.ini", "keys.ini", "cwk/"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  EXPECT_EQ(names.count("stale.txt"), 0u) << "a stale staging folder is cleared first";
  EXPECT_EQ(names.count("mine.txt") + names.count("bf/mine.txt"), 0u);
  EXPECT_EQ(target.Read("备份\\bf\\mine.txt"), "the shop's own file");
  EXPECT_FALSE(rt::FileExists(folder.File("lsk\\bf")));
  const std::string time = rt::DateTime::FromParts(2025, 4, 2, 10, 30).ToText();
  EXPECT_EQ(Setting("备份目录", "备份时间"), time);
  EXPECT_EQ(rt::GridCellText(window->高级表格1.Grid(), 1, 1), time);
  EXPECT_EQ(Setting("备份目录", "路径"), target.File("备份"));
  EXPECT_EQ(window->标签3.Caption(), "备份完成");
}

// A folder the settings file cannot name keeps the last archive's folder and time as they were, and
// the window says the new archive cannot be restored from here instead of "备份完成".
TEST_F(BackupWindowTest, AnArchiveWhoseFolderCannotBeNotedIsNotReportedDone) {
  Backup();
  const std::string path = Setting("备份目录", "路径");
  const std::string time = Setting("备份目录", "备份时间");
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 5, 6, 9, 0));
  window->编辑框1.SetText(target.File("新\n备份"));
  ExpectBox();
  window->BackupToFolder();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts.back().find("未能保存"), std::string::npos) << texts.back();
  EXPECT_EQ(Setting("备份目录", "路径"), path);
  EXPECT_EQ(Setting("备份目录", "备份时间"), time);
  EXPECT_EQ(rt::GridCellText(window->高级表格1.Grid(), 1, 1), time);
  EXPECT_NE(window->标签3.Caption(), "备份完成");
}

TEST_F(BackupWindowTest, F1AsksForTheGeneralManualAndTheSwitchesShowAndWriteTheSettings) {
  rt::test::KeyPress(window->form.Handle(), rt::VK_F1);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(context.help.Recorded(), (std::vector<tarvin::HelpRequest>{{"综合说明", 4}}));
  // Missing keys read as "1": both backups off.
  EXPECT_EQ(window->组合框1.ListIndex(), 1);
  EXPECT_EQ(window->组合框2.ListIndex(), 1);
}

// The lists show 打开 only for the "0" that start-up and closing act on; a choice the settings
// file does not take is said and shown back as what still applies.
TEST_F(BackupWindowTest, TheSwitchesShowWhatAppliesAndAChoiceNotSavedIsTakenBack) {
  const struct {
    const char* stored;
    int shown;
  } cases[] = {{"0", 0}, {"1", 1}, {" 0", 1}, {"00", 1}};
  for (const auto& c : cases) {
    for (const char* section : {"是否开机备份", "是否关机备份"})
      ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                        section, "1", c.stored));
    rt::SendMessageA(window->form.Handle(), rt::WM_CLOSE, 0, 0);
    rt::test::ProcessPendingEvents();
    admin.OpenBackupWindow();
    window = admin.OpenedBackupWindow();
    ASSERT_TRUE(window != nullptr && window->IsOpen());
    EXPECT_EQ(window->组合框1.ListIndex(), c.shown) << c.stored;
    EXPECT_EQ(window->组合框2.ListIndex(), c.shown) << c.stored;
  }
  ASSERT_TRUE(rt::test::ChooseComboItem(window->组合框2.Handle(), 0));
  EXPECT_EQ(Setting("是否关机备份", "1"), "0");
  EXPECT_TRUE(texts.empty());

  ASSERT_TRUE(rt::RemoveFile(folder.File("tzrb.ini")));
  ASSERT_TRUE(rt::CreateFolder(folder.File("tzrb.ini")));
  ExpectBox();
  ASSERT_TRUE(rt::test::ChooseComboItem(window->组合框1.Handle(), 0));
  EXPECT_EQ(window->组合框1.ListIndex(), 1) << "start-up reads no \"0\" and makes no backup";
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].starts_with("开机自动备份的设置未能保存：")) << texts[0];
}

TEST_F(BackupWindowTest, NoFolderACancelledDialogAndAFolderInsideTheDataAreRefused) {
  rt::test::ExpectDialogCancel(script);
  window->ChooseFolder();
  EXPECT_EQ(window->编辑框1.Text(), "");
  ExpectBox();
  window->BackupToFolder();
  window->编辑框1.SetText(folder.File("hsk\\备份"));
  ExpectBox();
  window->BackupToFolder();
  // The statement designs' folder is replaced with the data too.
  window->编辑框1.SetText(folder.File("grf\\备份"));
  ExpectBox();
  window->BackupToFolder();
  // The cleanup's copy qlk and the backups' staging go whole with the next load or backup, and an
  // archive kept there with them.
  for (const char* work : {"qlk\\备份", "lsk\\bf"}) {
    window->编辑框1.SetText(folder.File(work));
    ExpectBox();
    window->BackupToFolder();
  }
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "没有备份路径，请选择路径");
  EXPECT_NE(texts[1].find("数据文件夹"), std::string::npos) << texts[1];
  EXPECT_EQ(texts[2], texts[1]);
  EXPECT_EQ(texts[3], "备份路径不能位于程序的工作文件夹之中，请另选路径");
  EXPECT_EQ(texts[4], texts[3]);
  for (const char* refused : {"hsk\\备份", "grf\\备份", "qlk\\备份", "lsk\\bf"})
    EXPECT_FALSE(rt::FileExists(folder.File(refused))) << refused;
}

TEST_F(BackupWindowTest, RestoringTheManualArchiveBringsBackTheDataOfThatMoment) {
  Backup();
  const auto before = DataState();
  WriteTable("hsk\\pz.edb", "后来的凭证");
  folder.Write("spk\\后来的.txt", "added later");
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                    "备份目录", "备注", "后来的设置"));
  Restore(BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  auto after = DataState();
  EXPECT_EQ(after, before);
  EXPECT_TRUE(rt::FileExists(target.File("备份\\main.fg")));
  EXPECT_FALSE(rt::FileExists(target.File("备份\\main.zip")));
}

// A restore shows the running label and the moving bar while it works, as a backup does; when it
// ends both are hidden. A backup that fails hides them too and says why.
TEST_F(BackupWindowTest, ARestoreShowsItsProgressAndAFailedBackupHidesItsBarAndSaysWhy) {
  Backup();
  bool shown = false;
  admin.WatchDataSwapForTest([&](int) {
    shown = shown || (window->进度条1.Visible() && window->标签3.Visible() &&
                      window->标签3.Caption() == "恢复正在运行");
    return true;
  });
  Restore(BackupWindow::kManualRow);
  admin.WatchDataSwapForTest(nullptr);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_TRUE(shown) << "the bar moves while the restore works";
  EXPECT_FALSE(window->进度条1.Visible());
  EXPECT_FALSE(window->标签3.Visible());

  // The backup's folder is a file: the archive cannot be made there.
  target.Write("不是文件夹", "a file");
  window->编辑框1.SetText(target.File("不是文件夹"));
  ExpectBox();
  window->BackupToFolder();
  EXPECT_NE(texts.back(), "备份完成");
  EXPECT_FALSE(texts.back().empty());
  EXPECT_FALSE(window->进度条1.Visible()) << "a failed backup leaves no bar at its last value";
  EXPECT_FALSE(window->标签3.Visible());
}

// The backups switched on after the archive was made stay on: the restore brings back data, not
// the archive's choice of backups.
TEST_F(BackupWindowTest, RestoringAManualArchiveKeepsTheAutomaticBackupsSwitchedAsTheyAre) {
  Backup();
  ASSERT_TRUE(rt::test::ChooseComboItem(window->组合框1.Handle(), 0));
  ASSERT_TRUE(rt::test::ChooseComboItem(window->组合框2.Handle(), 0));
  Restore(BackupWindow::kManualRow);
  ASSERT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(Setting("是否开机备份", "1"), "0");
  EXPECT_EQ(Setting("是否关机备份", "1"), "0");
}

TEST_F(BackupWindowTest, RowsWithoutAnArchiveOrATickAreRefused) {
  window->TickRestoreRow(0);
  ExpectBox();
  window->RestoreBackup();
  Restore(BackupWindow::kStartUpRow, false);
  // A recorded time whose archive is gone: asked, then it fails.
  rt::GridSetCellText(window->高级表格1.Grid(), BackupWindow::kShutDownRow, 1, "2025-01-01");
  Restore(BackupWindow::kShutDownRow);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "恢复不能进行,请在表中选择一个恢复选项");
  EXPECT_EQ(texts[1], "备份数据不存在");
  EXPECT_TRUE(rt::StartsWith(texts[3], "恢复失败")) << texts[3];
}

TEST_F(BackupWindowTest, ADamagedForeignOrUnswappableArchiveLeavesTheDataAsItWas) {
  Backup();
  WriteTable("hsk\\pz.edb", "后来的凭证");
  const auto before = DataState();
  const std::string archive = target.File("备份\\main.fg");
  const std::string sound = target.Read("备份\\main.fg");

  // A failure in the middle of the swap.
  admin.FailDataSwapMoveForTest(5);
  Restore(BackupWindow::kManualRow);
  admin.FailDataSwapMoveForTest(0);
  EXPECT_EQ(DataState(), before);

  // An archive with an entry outside the data.
  testing_support::TempFolder foreign;
  foreign.Write("hsk\\pz.edb", "x");
  foreign.Write("autorun.sh", "not data");
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.CompressFolder(foreign.path(), archive));
  Restore(BackupWindow::kManualRow);
  EXPECT_EQ(DataState(), before);

  // A cut archive.
  target.Write("备份\\main.fg", sound.substr(0, sound.size() / 2));
  Restore(BackupWindow::kManualRow);
  EXPECT_EQ(DataState(), before);

  // A window that will not close.
  target.Write("备份\\main.fg", sound);
  admin.UseWindowCloser([](rt::HWND) { return false; });
  window->TickRestoreRow(BackupWindow::kManualRow);
  ExpectBox(kAnswerConfirm);
  ExpectBox();
  window->RestoreBackup();
  EXPECT_EQ(DataState(), before);

  ASSERT_EQ(texts.size(), 1u + 2 * 4);
  // Each failure says why, and that the data stayed.
  for (int k : {2, 4, 6}) {
    EXPECT_TRUE(rt::StartsWith(texts[k], "恢复失败（")) << texts[k];
    EXPECT_TRUE(rt::EndsWith(texts[k], "数据保持原样。")) << texts[k];
  }
  EXPECT_NE(texts[8].find("关闭"), std::string::npos) << texts[8];
  EXPECT_TRUE(rt::FileExists(archive));
  EXPECT_FALSE(rt::FileExists(target.File("备份\\main.zip")));
}

TEST_F(BackupWindowTest, AnArchiveFromAnotherInstallationIsReKeyedAndReadable) {
  admin_test::DataFolder other;
  for (const char* table : {"hsk\\pz.edb", "tzrb\\pswd.edb"}) {
    ASSERT_TRUE(rt::CreateFolder(rt::FolderPart(other.folder.File(table))));
    ASSERT_TRUE(rt::CreateTable(other.folder.File(table), {{"值", rt::FieldType::Text, 40}}));
    rt::TableFile t;
    ASSERT_TRUE(t.Open(other.folder.File(table), ""));
    ASSERT_TRUE(t.Append({std::string("别处的") + table}));
    ASSERT_TRUE(t.ChangePassword(tarvin::TablePassword(other.context).View()));
  }
  ASSERT_TRUE(tarvin::WriteIniValue(other.folder.File("tzrb.ini"),
                                    tarvin::SettingsPassword(other.context).View(), "备份目录", "备注",
                                    "别处的设置"));
  rt::ZipArchive zip;
  std::string error;
  ASSERT_TRUE(tarvin::PackDataSet(other.context, zip, tarvin::kManualBackupFolders,
                                  {&tarvin::kArchiveSettingsFile, 1}, target.File("别处\\bf"),
                                  target.File("别处\\main.fg"), &error))
      << error;
  const std::string our_keys = folder.Read("keys.ini");
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                    "备份目录", "路径", target.File("别处")));
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(),
                                    "备份目录", "备份时间", "2025-01-01"));
  Restore(BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(TableValue("hsk\\pz.edb"), "别处的hsk\\pz.edb");
  EXPECT_EQ(TableValue("tzrb\\pswd.edb"), "别处的tzrb\\pswd.edb");
  EXPECT_EQ(Setting("备份目录", "备注"), "别处的设置");
  EXPECT_EQ(folder.Read("keys.ini"), our_keys) << "this installation keeps its keys";
  EXPECT_FALSE(rt::FileExists(folder.File("spk\\spkc.edb"))) << "the folders are the archive's, not a merge";
}

}  // namespace
