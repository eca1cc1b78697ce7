// The shop's statement designs (grf\<名称>.egd, which 报表编辑 saves) travel with its data: every
// archive carries them, a restore brings back the archived design over a spoilt one, an import
// brings them to another installation, and the program's own files in grf stay as installed.
#include <gtest/gtest.h>

#include "admin/auto_backup.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"

namespace {

using admin_test::Installation;

std::string Bytes(const std::string& path) {
  std::string bytes;
  return rt::ReadFileBytes(path, bytes) ? bytes : "<missing>";
}

class ShopDesignsTest : public admin_test::RealInstallTest {
 protected:
  std::string Design(const Installation& at, const std::string& name) const {
    return Bytes(at.File("grf\\" + name + ".egd"));
  }
  void SaveDesign(const Installation& at, const std::string& name, const std::string& text) const {
    ASSERT_TRUE(rt::WriteFileBytes(at.File("grf\\" + name + ".egd"), text));
  }
};

TEST_F(ShopDesignsTest, ADesignComesBackByRestoreAndArrivesByImport) {
  const std::string shipped = Bytes(shop.File("grf\\帐户目录.grf"));
  ASSERT_NE(shipped, "<missing>");
  SaveDesign(shop, "资产负债表", "1\t资产负债表的设计\n");
  Backup(shop, elsewhere.File("备份"));
  ASSERT_EQ(texts.back(), "备份完成");
  Export(shop, elsewhere.File("导出"));
  ASSERT_EQ(texts.back(), "数据导出到" + elsewhere.File("导出") + "成功");

  SaveDesign(shop, "资产负债表", "改坏了");
  SaveDesign(shop, "后来的表", "备份之后的设计");
  Restore(shop, tarvin::BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(Design(shop, "资产负债表"), "1\t资产负债表的设计\n");
  EXPECT_EQ(Design(shop, "后来的表"), "<missing>") << "the designs are those of the backup";
  EXPECT_EQ(Bytes(shop.File("grf\\帐户目录.grf")), shipped) << "the program's own template stays";

  Installation other{system};
  ASSERT_TRUE(other.SetUp());
  Import(other, elsewhere.File("导出"));
  EXPECT_EQ(texts.back(), "导入成功");
  EXPECT_EQ(Design(other, "资产负债表"), "1\t资产负债表的设计\n");
  EXPECT_EQ(Bytes(other.File("grf\\帐户目录.grf")), shipped);
}

TEST_F(ShopDesignsTest, TheAutomaticArchivesCarryTheDesignsToo) {
  SaveDesign(shop, "利润表", "利润表的设计");
  rt::ZipArchive zip;
  ASSERT_TRUE(shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kStartUp));
  SaveDesign(shop, "利润表", "改坏了");
  Restore(shop, tarvin::BackupWindow::kStartUpRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(Design(shop, "利润表"), "利润表的设计");
}

// An archive made before the designs travelled has no grf: it restores, and the shop's designs
// stay as they are. A grf holding anything but designs is refused.
TEST_F(ShopDesignsTest, AnArchiveWithoutDesignsKeepsTheShopsAndOneWithOtherFilesIsRefused) {
  SaveDesign(shop, "资产负债表", "现在的设计");
  const std::string archive = SoundArchive(Through::kRestore);
  Craft(archive, [](Unpacked u) { ASSERT_TRUE(rt::RemoveFolderTree(u.File("grf"))); });
  Restore(shop, tarvin::BackupWindow::kManualRow);
  EXPECT_EQ(texts.back(), "恢复成功");
  EXPECT_EQ(Design(shop, "资产负债表"), "现在的设计");

  ExpectEachRefused(
      {{"a report scratch file in grf",
        [](Unpacked u) { ASSERT_TRUE(rt::WriteFileBytes(u.File("grf\\bb.grf"), "x")); },
        "压缩文件中的 grf 含有其他文件：bb.grf"},
       {"a folder in grf", [](Unpacked u) { ASSERT_TRUE(rt::CreateFolder(u.File("grf\\sub"))); },
        "压缩文件中的 grf 含有文件夹：sub"}});
}

}  // namespace
