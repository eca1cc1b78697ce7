// Backups, exports and their restores on installations made by the real first run: every record
// comes back, on this computer and on a new one with other keys; archives that are not whole
// data sets, or that would unpack beyond reason, are refused before anything changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "admin/auto_backup.h"
#include "admin/data_folders.h"
#include "admin/whole_data.h"
#include "core/key_settings.h"
#include "core/settings_file.h"
#include "core/year_letters.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"

namespace {

using admin_test::Installation;
using tarvin::BackupWindow;

class InstallRestoreTest : public admin_test::RealInstallTest {
 protected:
  std::string Setting(const Installation& at, std::string_view section, std::string_view key) {
    return tarvin::ReadIniValue(at.File("tzrb.ini"), tarvin::SettingsPassword(at.context).View(), section,
                                key);
  }
  static std::vector<std::string> Names(tarvin::FolderList list) { return {list.begin(), list.end()}; }
  static std::string Bytes(const std::string& path) {
    std::string bytes;
    rt::ReadFileBytes(path, bytes);
    return bytes;
  }
};

// The data-set marker tzrb\tzrb.edb that first run writes is no table: it travels as it is.
TEST_F(InstallRestoreTest, ABackupAndAnExportOfANewInstallationBringBackEveryRecord) {
  Backup(shop, elsewhere.File("备份"));
  ASSERT_EQ(texts.back(), "备份完成");
  Export(shop, elsewhere.File("导出"));
  ASSERT_EQ(texts.back(), "数据导出到" + elsewhere.File("导出") + "成功");
  const Installation::DataState backed_up = shop.State();

  Work(shop, "9001");
  Restore(shop, BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(shop.State(), backed_up);
  EXPECT_EQ(rt::FileSize(shop.File(tarvin::kDataSetMarker)), 0);
  // The list still names the archive just restored, so it can be restored again.
  EXPECT_EQ(Setting(shop, "备份目录", "路径"), elsewhere.File("备份"));

  Work(shop, "9002");
  Import(shop, elsewhere.File("导出"));
  EXPECT_EQ(texts.back(), "导入成功");
  EXPECT_EQ(shop.State(), backed_up);
}

// A shop moves: its export goes into a new program folder of another installation, which keeps
// its own keys; an automatic archive copied into the new zdbf restores from its row.
TEST_F(InstallRestoreTest, AShopMovesToANewComputerByItsExportOrByAnAutomaticArchive) {
  Work(shop, "9001");
  rt::ZipArchive zip;
  ASSERT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
  const Installation::DataState archived = shop.State(Names(tarvin::kBackedUpFolders));
  Work(shop, "9002");
  Export(shop, elsewhere.File("导出"));
  const Installation::DataState exported = shop.State(Names(tarvin::kTransferredFolders));

  Installation fresh{system};
  ASSERT_TRUE(fresh.SetUp());
  const std::string fresh_keys = Bytes(fresh.File("keys.ini"));
  ASSERT_NE(fresh_keys, Bytes(shop.File("keys.ini")));
  Import(fresh, elsewhere.File("导出"));
  EXPECT_EQ(texts.back(), "导入成功");
  EXPECT_EQ(fresh.State(Names(tarvin::kTransferredFolders)), exported);
  EXPECT_EQ(Bytes(fresh.File("keys.ini")), fresh_keys);

  Work(fresh, "9003");
  Backups(fresh);  // open while the archive is copied in
  ASSERT_TRUE(rt::CreateFolder(fresh.File("zdbf")));
  ASSERT_TRUE(rt::CopyFileReplace(shop.File("zdbf\\main1.fg"), fresh.File("zdbf\\main1.fg")));
  EXPECT_FALSE(rt::GridCellText(Backups(fresh).高级表格1.Grid(), BackupWindow::kStartUpRow, 1).empty())
      << "shown again, the row shows the archive although this installation never recorded it";
  Restore(fresh, BackupWindow::kStartUpRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(fresh.State(Names(tarvin::kBackedUpFolders)), archived);
}

// The folder and time of 上次手动备份 name the archive last made, never a folder a backup failed in.
TEST_F(InstallRestoreTest, AFailedManualBackupLeavesTheRowOnTheLastArchiveMade) {
  Backup(shop, elsewhere.File("好的"));
  ASSERT_EQ(texts.back(), "备份完成");
  const std::string time = Setting(shop, "备份目录", "备份时间");
  const Installation::DataState backed_up = shop.State();
  // The archive cannot be written where a folder has its name.
  ASSERT_TRUE(rt::CreateFolder(elsewhere.File("坏的\\main.fg")));
  Backup(shop, elsewhere.File("坏的"));
  EXPECT_NE(texts.back(), "备份完成");
  EXPECT_EQ(Setting(shop, "备份目录", "路径"), elsewhere.File("好的"));
  EXPECT_EQ(Setting(shop, "备份目录", "备份时间"), time);

  Work(shop, "9001");
  Restore(shop, BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(shop.State(), backed_up);
}

// An out.fg kept in a folder the import replaces would be replaced by its own contents.
TEST_F(InstallRestoreTest, AnExportKeptInsideAFolderTheImportReplacesIsRefused) {
  Export(shop, elsewhere.File("导出"));
  ASSERT_TRUE(rt::CreateFolder(shop.File("hsk\\转移")));
  ASSERT_TRUE(rt::CopyFileReplace(elsewhere.File("导出\\out.fg"), shop.File("hsk\\转移\\out.fg")));
  Work(shop, "9001");
  const Installation::DataState now = shop.State();
  tarvin::TransferWindow& window = Transfers(shop);
  window.SwitchPage(tarvin::TransferWindow::kImportPage);
  window.编辑框2.SetText(shop.File("hsk\\转移"));
  ExpectBox();
  window.ImportData();
  EXPECT_NE(texts.back().find("导入位置不能位于要替换的数据文件夹之中"), std::string::npos) << texts.back();
  EXPECT_TRUE(rt::FileExists(shop.File("hsk\\转移\\out.fg")));
  EXPECT_EQ(shop.State(), now);
}

// An archive is restored only as a whole data set of its kind: every folder the operation lists
// there as a folder, tzrb.ini as a file. Anything else is refused, says why, and changes nothing.
TEST_F(InstallRestoreTest, ArchivesThatAreNoWholeDataSetAreRefusedAndSayWhy) {
  ExpectEachRefused({
      {"only an empty spk",
       [](Unpacked u) {
         for (const std::string& name : rt::ListFolders(u.path())) rt::RemoveFolderTree(u.File(name));
         for (const std::string& name : rt::ListFiles(u.path())) rt::RemoveFile(u.File(name));
         rt::CreateFolder(u.File("spk"));
       },
       "缺少数据文件夹"},
      {"a folder missing", [](Unpacked u) { rt::RemoveFolderTree(u.File("cwk")); }, "缺少数据文件夹 cwk"},
      {"spk as a file",
       [](Unpacked u) {
         rt::RemoveFolderTree(u.File("spk"));
         u.Put("spk", "not a folder");
       },
       "spk 不是文件夹"},
      {"tzrb.ini as a folder",
       [](Unpacked u) {
         rt::RemoveFile(u.File("tzrb.ini"));
         u.Put("tzrb.ini\\x", "");
       },
       "tzrb.ini 不是文件"},
      {"tzrb.ini missing", [](Unpacked u) { rt::RemoveFile(u.File("tzrb.ini")); }, "缺少 tzrb.ini"},
  });
}

// Each data folder must bring the tables first run makes there: an archive whose spk (or any
// other folder) is there but empty would otherwise restore and take every goods table away.
TEST_F(InstallRestoreTest, AnArchiveWithoutTheTablesFirstRunMakesInAFolderIsRefused) {
  std::vector<CraftedArchive> cases;
  for (const std::string_view folder : tarvin::kManualBackupFolders) {
    const std::string name(folder);
    cases.push_back({folder.data(),
                     [name](Unpacked u) {
                       for (const std::string& file : rt::ListFiles(u.File(name)))
                         if (rt::EndsWith(file, ".edb"))
                           ASSERT_TRUE(rt::RemoveFile(u.File(name + "\\" + file)));
                     },
                     "缺少数据表"});
  }
  // The goods file alone missing is enough.
  cases.push_back({"spkc", [](Unpacked u) { ASSERT_TRUE(rt::RemoveFile(u.File("spk\\spkc.edb"))); },
                   "spk 缺少数据表 spkc.edb"});
  ExpectEachRefused(cases);
}

// A shop's archive of another year holds that year's tables, not this year's: it restores.
TEST_F(InstallRestoreTest, AnArchiveWhoseYearTablesAreOfAnotherYearIsRestored) {
  Backup(shop, elsewhere.File("备份"));
  const std::string archive = elsewhere.File("备份\\main.fg");
  {
    testing_support::TempFolder unpacked;
    rt::ZipArchive zip;
    ASSERT_TRUE(zip.ExtractTo(archive, unpacked.path())) << zip.LastError();
    const std::string year = tarvin::YearLetters(rt::Today().Year());
    const std::string last_year = tarvin::YearLetters(rt::Today().Year() - 1);
    int renamed = 0;
    for (const char* folder : {"xsk", "cgk", "cwk", "spk"}) {
      for (const std::string& file : rt::ListFiles(unpacked.File(folder))) {
        if (!rt::StartsWith(file, year)) continue;
        const std::string at = std::string(folder) + "\\";
        ASSERT_TRUE(rt::RenamePath(unpacked.File(at + file), unpacked.File(at + last_year + file.substr(4))));
        ++renamed;
      }
    }
    ASSERT_GE(renamed, 4);
    ASSERT_TRUE(zip.CompressFolder(unpacked.path(), archive)) << zip.LastError();
  }
  Restore(shop, BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_FALSE(rt::FileExists(shop.File("cwk\\" + tarvin::YearLetters(rt::Today().Year()) + "cwltt.edb")));
}

// Unpacking is bounded before anything is written: by the number of entries and by the bytes
// they unpack to, each a generous multiple of the data set and the archive.
TEST_F(InstallRestoreTest, AnArchiveThatWouldUnpackBeyondReasonIsRefusedBeforeAnyWrite) {
  ExpectEachRefused({
      {"20,000 entries",
       [](Unpacked u) {
         ASSERT_TRUE(rt::CreateFolder(u.File("xsk\\many")));
         const std::string many = rt::ToOsPath(u.File("xsk\\many"));
         for (int i = 0; i < 20000; ++i) std::ofstream(many + "/" + std::to_string(i)).put('x');
       },
       "条目过多"},
      // Zeros pack to about a megabyte.
      {"one entry of 256 MB",
       [](Unpacked u) {
         u.Put("spk\\大.dat", "");
         std::filesystem::resize_file(rt::ToOsPath(u.File("spk\\大.dat")), 256ull << 20);
       },
       "过大"},
  });
}

}  // namespace
