// After a restore or an import the unit list tzrb\hsdw.edb and the unit folders hsk\<code> agree:
// an archive whose list names a unit without its books (or books no unit is listed for) is
// refused, and an automatic archive, which carries no list, keeps the books of a unit made since.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_units.h"
#include "admin/auto_backup.h"
#include "core/settings_file.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"

namespace {

// A shop with accounting units (mode 21): 1001 made by first run, 1002 made by 新建.
class ArchiveUnitsTest : public admin_test::RealInstallTest {
 protected:
  ArchiveUnitsTest() { operating_mode = 21; }
  void SetUp() override {
    RealInstallTest::SetUp();
    ASSERT_TRUE(NewUnit("1002", "分店").done);
  }
  tarvin::UnitOutcome NewUnit(const std::string& code, const std::string& name) {
    return tarvin::CreateUnit(shop.admin, {code, name, "", "", ""});
  }
  std::vector<std::string> ListedCodes() {
    std::vector<tarvin::AccountingUnit> units;
    EXPECT_TRUE(tarvin::LoadAccountingUnits(shop.admin, units));
    std::vector<std::string> codes;
    for (const tarvin::AccountingUnit& unit : units) codes.push_back(unit.code);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  std::vector<std::string> UnitFolders() {
    std::vector<std::string> folders = rt::ListFolders(shop.File("hsk"));
    std::sort(folders.begin(), folders.end());
    return folders;
  }
};

TEST_F(ArchiveUnitsTest, AnArchiveWhoseListAndUnitFoldersDisagreeIsRefusedByRestoreAndImport) {
  const std::vector<CraftedArchive> cases = {
      {"the list names 1002, its folder is missing",
       [](Unpacked u) { ASSERT_TRUE(rt::RemoveFolderTree(u.File("hsk\\1002"))); },
       "压缩文件的单位表列有核算单位 1002，但缺少它的账簿 hsk\\1002"},
      {"books in a folder no unit is listed for",
       [](Unpacked u) { ASSERT_TRUE(rt::RenamePath(u.File("hsk\\1002"), u.File("hsk\\1005"))); },
       "缺少它的账簿 hsk\\1002"},
      {"a unit folder the list does not name",
       [](Unpacked u) { ASSERT_TRUE(tarvin::CopyFolderTree(u.File("hsk\\1002"), u.File("hsk\\1007"))); },
       "压缩文件中的账簿 hsk\\1007 不属于单位表中的核算单位"},
  };
  for (const Through through : {Through::kRestore, Through::kImport}) {
    SCOPED_TRACE(through == Through::kRestore ? "restore" : "import");
    ExpectEachRefused(cases, through);
  }
}

// The start-up archive holds the books, not the list: restored after 新建 1003, 1003 stays listed
// and keeps its books as they are, and the message says so. The manual archive brings its own list:
// restored, 1003 is neither listed nor has a folder.
TEST_F(ArchiveUnitsTest, ARestoreOfABackupTakenBefore1003LeavesListAndFoldersAgreeing) {
  rt::ZipArchive zip;
  ASSERT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
  Backup(shop, elsewhere.File("备份"));
  ASSERT_EQ(texts.back(), "备份完成");
  ASSERT_TRUE(NewUnit("1003", "三店").done);
  shop.AddRecord("hsk\\1003\\pz.edb", {{"摘要", "三店的凭证"}});
  const std::vector<std::string> books_of_1003 = shop.Records("hsk\\1003\\pz.edb");
  ASSERT_EQ(books_of_1003.size(), 1u);

  Restore(shop, tarvin::BackupWindow::kStartUpRow);
  EXPECT_EQ(texts.back(), "恢复成功（核算单位 1003 建于备份之后，其账簿保持现状）");
  EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(UnitFolders(), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(shop.Records("hsk\\1003\\pz.edb"), books_of_1003);

  Restore(shop, tarvin::BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"1001", "1002"}));
  EXPECT_EQ(UnitFolders(), (std::vector<std::string>{"1001", "1002"}));
  EXPECT_TRUE(NewUnit("1003", "三店").done) << "a later 新建 1003 finds its code free";
}

// A unit deleted after the start-up archive: its books in the archive would lie where no unit is
// listed, and stop a later 新建 of its code. The restore leaves them out and says so.
TEST_F(ArchiveUnitsTest, ARestoreLeavesOutTheBooksOfAUnitDeletedSince) {
  rt::ZipArchive zip;
  ASSERT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
  ASSERT_TRUE(tarvin::DeleteUnit(shop.admin, "1002").done);
  Restore(shop, tarvin::BackupWindow::kStartUpRow);
  EXPECT_EQ(texts.back(), "恢复成功（核算单位 1002 已不在单位表中，备份中的账簿 hsk\\1002 未恢复）");
  EXPECT_EQ(ListedCodes(), (std::vector<std::string>{"1001"}));
  EXPECT_EQ(UnitFolders(), (std::vector<std::string>{"1001"}));
  EXPECT_TRUE(NewUnit("1002", "分店").done);
}

}  // namespace
