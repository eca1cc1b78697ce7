// Changes that build tables or folders beside the books (新建 of an accounting unit, an account's
// first multi-column structure) on a disk that fills while they build: each says it failed, leaves
// nothing it built (no ~new file or folder, no journal), and once the shop has made room, closing
// the program makes a shut-down archive that restores to the data as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/chart/multi_column_structure.h"
#include "admin/auto_backup.h"
#include "admin/data_folders.h"
#include "admin/whole_data.h"
#include "core/settings_file.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "support/write_limits.h"

namespace {

using testing_support::DataSetState;

// A shop with accounting units (mode 21), working in 1001 made by first run, whose chart has
// 销售费用 as a plain account of its own.
class FullDiskTest : public admin_test::RealInstallTest {
 protected:
  FullDiskTest() { operating_mode = 21; }
  void SetUp() override {
    RealInstallTest::SetUp();
    shop.context.accounting_folder = shop.File("hsk\\1001");
    const tarvin::AccountingModule accounting(shop.context);
    ASSERT_TRUE(tarvin::AddFirstLevelAccount(accounting, {"销售费用", "真", "xsfy", "6601"}).done);
    rt::Tables().CloseAll();
  }

  struct Outcome {
    bool done = false;
    std::string said;  // the message, then the reason when the window shows one
  };
  struct Command {
    const char* what;
    std::function<Outcome()> run;
    std::string failure;  // what the message says on a failure
  };

  // What a failed change may leave behind: its ~new tables or folders, its journals.
  std::vector<std::string> Leftovers(const std::string& folder, const std::string& below = "") const {
    std::vector<std::string> left;
    const auto built = [](const std::string& name) {
      return name.find("~new") != std::string::npos || name.starts_with(".moves~") ||
             name.ends_with("-journal");
    };
    for (const std::string& file : rt::ListFiles(folder))
      if (built(file)) left.push_back(below + file);
    for (const std::string& sub : rt::ListFolders(folder)) {
      if (built(sub)) left.push_back(below + sub + "\\");
      for (std::string& entry : Leftovers(rt::JoinPath(folder, sub), below + sub + "\\"))
        left.push_back(std::move(entry));
    }
    return left;
  }

  DataSetState BackedUp() const {
    const DataSetState state = shop.State(
        std::vector<std::string>(std::begin(tarvin::kBackedUpFolders), std::end(tarvin::kBackedUpFolders)));
    rt::Tables().CloseAll();
    return state;
  }

  // In a child with a small disk over the program folder, holding the shop's data and then filled
  // to `room` free bytes: the command, what it left, then the disk freed, the shut-down backup and
  // its restore through the routine the backup window's 恢复 calls. 0 when all held, 3 when the
  // command had the room it needed, 1 otherwise (what went wrong written to stderr).
  int OnFillingDisk(const Command& command, const std::string& saved, std::size_t room) {
    const std::string os_program = rt::ToOsPath(shop.Folder());
    return testing_support::RunOnSmallDisk(os_program, 64u << 20, [&] {
      if (!tarvin::CopyFolderTree(saved, shop.Folder())) return 2;
      const DataSetState before = BackedUp();
      if (!testing_support::FillSmallDisk(os_program, room)) return 2;
      const Outcome outcome = command.run();
      rt::Tables().CloseAll();
      if (outcome.done) return 3;
      bool held = true;
      const auto fault = [&](const std::string& what) {
        std::fprintf(stderr, "%s\n", rt::GbkToUtf8(what).c_str());
        held = false;
      };
      if (!outcome.said.starts_with(command.failure)) fault("said: " + outcome.said);
      for (const std::string& path : Leftovers(shop.Folder())) fault("left: " + path);
      if (BackedUp() != before) fault("the data changed");
      // The shop makes room and closes the program.
      if (!testing_support::FreeSmallDisk(os_program)) return 2;
      rt::ZipArchive zip;
      if (!shop.admin.AutoBackup(zip, "tzrb", tarvin::AutoBackupKind::kShutDown)) {
        fault("no shut-down backup");
        return 1;
      }
      shop.AddRecord("hsk\\1001\\pz.edb", {{"摘要", "关机以后的凭证"}});
      std::string error;
      const tarvin::ArchiveUnderZipName name(shop.Folder(), shop.File("zdbf"), "main2");
      const bool restored = name.Renamed() && tarvin::ReplaceFromArchive(
                                                  shop.context, zip, name.Zip(),
                                                  {tarvin::kBackedUpFolders, {}, {}, {}, nullptr}, &error);
      if (!restored) fault("restore refused: " + error + name.Problem());
      if (restored)
        for (const std::string& line : testing_support::DataSetDifferences(before, BackedUp()))
          fault("restored: " + line);
      return held ? 0 : 1;
    });
  }
};

// Each command at a growing room left on the disk, until the room lets it through.
TEST_F(FullDiskTest, AChangeThatFailsForAFullDiskLeavesNothingAndTheShutDownBackupRestores) {
  testing_support::TempFolder saved;
  ASSERT_TRUE(tarvin::CopyFolderTree(shop.Folder(), saved.path()));
  const Command commands[] = {
      {"新建 of a unit",
       [this] {
         const tarvin::UnitOutcome outcome = tarvin::CreateUnit(shop.admin, {"1003", "新店", "", "", ""});
         std::string said;
         for (const tarvin::UnitMessage& message : outcome.messages) said += message.text;
         // The disk's reason comes first; the window's words close it.
         if (said.ends_with("添加失败")) said = "添加失败";
         return Outcome{outcome.done, said};
       },
       "添加失败"},
      {"the first multi-column structure of 销售费用",
       [this] {
         const tarvin::AccountingModule accounting(shop.context);
         const tarvin::ChartOutcome outcome =
             tarvin::BuildMultiColumnStructure(accounting, "销售费用", {"广告", "运费"});
         std::string said = outcome.message;
         if (said.ends_with("销售费用创建失败")) said = "销售费用创建失败";
         return Outcome{outcome.done, said};
       },
       "销售费用创建失败"},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.what);
    bool done = false;
    int failed_rooms = 0;
    for (std::size_t room = 4096; room <= (8u << 20) && !done; room += room / 2) {
      SCOPED_TRACE(room);
      const int result = OnFillingDisk(command, saved.path(), room);
      if (result == testing_support::kNoSmallDisk) GTEST_SKIP() << "no file system can be mounted here";
      done = result == 3;
      if (!done) {
        EXPECT_EQ(result, 0);
        ++failed_rooms;
      }
    }
    EXPECT_TRUE(done) << "no room let it through";
    EXPECT_GT(failed_rooms, 0) << "it never met a full disk";
  }
}

}  // namespace
