// The automatic backups: the eleven data folders packed into zdbf\main1.fg or main2.fg, their time
// recorded only when the archive is made, the older archive kept when a copy fails.
#include "admin/auto_backup.h"

#include <gtest/gtest.h>

#include <set>

#include "admin_fixture.h"
#include "core/settings_file.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "support/write_limits.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using tarvin::AutoBackupKind;

// Gives each test a program folder with real accounting tables and a few plain marker files, so
// that what an archive holds can be compared by name. The tests share one zip object and one modal
// script.
class AutoBackupTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    system.Start();
    admin.UseUi(system);
    MakeTemplates();
    // MakeTemplates fills only ys, so the tables are copied to hsk, where the tests look for them
    // and where the journal test puts its journal.
    ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk"), folder.File("hsk")));
    folder.Write("spk\\spfl.dat", "tree");
    folder.Write("tzrb\\pswd.edb", "operators");
    folder.Write("xsk\\2025\\note.txt", "sales");
  }
  // The test clock is global; left set, it would give later tests a frozen time.
  void TearDown() override { rt::SetClockForTest(std::nullopt); }

  std::string Setting(std::string_view key) {
    return tarvin::ReadIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(context).View(), "自动备份",
                                key);
  }
  // The archive's files and folders, below a fresh folder it is unpacked into.
  std::set<std::string> Unpacked(const std::string& archive) {
    // Each call replaces the folder of the call before, so names from two archives cannot mix. As
    // a member it also outlives the call.
    unpacked = std::make_unique<testing_support::TempFolder>();
    rt::ZipArchive zip;
    EXPECT_TRUE(zip.ExtractTo(folder.File(archive), unpacked->path())) << zip.LastError();
    std::set<std::string> names;
    Walk(unpacked->path(), "", names);
    return names;
  }
  static void Walk(const std::string& base, const std::string& below, std::set<std::string>& names) {
    const std::string here = below.empty() ? base : base + "\\" + below;
    for (const std::string& file : rt::ListFiles(here))
      names.insert(below.empty() ? file : below + "\\" + file);
    for (const std::string& sub : rt::ListFolders(here)) {
      const std::string name = below.empty() ? sub : below + "\\" + sub;
      // A folder is entered with a trailing backslash, which lets an empty one show up and keeps
      // it apart from a file of the same name: "xsk\2025\" beside "xsk\2025\note.txt".
      names.insert(name + "\\");
      Walk(base, name, names);
    }
  }

  rt::ZipArchive zip;
  std::unique_ptr<testing_support::TempFolder> unpacked;
  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
};

TEST_F(AutoBackupTest, TheArchiveHoldsTheElevenDataFoldersEvenEmptyOnesAndTheKeysButNotTheOperatorTables) {
  // Something left in the staging folder beforehand must neither survive the backup nor get into
  // the archive.
  folder.Write("zdbf\\bf\\stale\\left.txt", "a killed run's staging");
  const rt::DateTime when = rt::DateTime::FromParts(2025, 3, 9, 18, 5, 42);
  rt::SetClockForTest(when);
  ASSERT_TRUE(admin.AutoBackup(zip, "tzrb", AutoBackupKind::kStartUp));
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\bf"))) << "the staging folder goes";
  const std::set<std::string> names = Unpacked("zdbf\\main1.fg");
  // The trailing backslash asks for the folder's own entry, so a folder holding no files has to be
  // in the archive too.
  for (const char* data :
       {"dzk\\", "gzk\\", "rsk\\", "hsk\\", "tck\\", "spk\\", "khk\\", "gyk\\", "xsk\\", "cgk\\", "cwk\\"})
    EXPECT_EQ(names.count(data), 1u) << data;
  EXPECT_EQ(names.count("hsk\\pz.edb"), 1u);
  EXPECT_EQ(names.count("hsk\\pz.edt"), 1u);
  EXPECT_EQ(names.count("spk\\spfl.dat"), 1u);
  EXPECT_EQ(names.count("xsk\\2025\\note.txt"), 1u);
  EXPECT_EQ(names.count("keys.ini"), 1u) << "the keys travel with the data";
  // SetUp wrote tzrb\pswd.edb, so its absence here means it was left out. Had the staging
  // leftovers been packed, they would appear at the archive's root as "stale\left.txt", which is
  // why a prefix check is enough.
  for (const std::string& name : names) {
    EXPECT_FALSE(rt::StartsWith(name, "tzrb")) << name;
    EXPECT_FALSE(rt::StartsWith(name, "stale")) << name;
  }
  EXPECT_EQ(Setting("备份时间1"), when.ToText());
  // The 42 seconds in `when` make this comparison fail if the stored text is cut to minutes.
  rt::DateTime read;
  ASSERT_TRUE(rt::ParseDateTime(Setting("备份时间1"), read));
  EXPECT_EQ(read, when) << "the time reads back with its seconds";

  // The shut-down kind has its own archive and its own time key. The clock still stands at `when`,
  // so the same text is expected.
  ASSERT_TRUE(admin.AutoBackup(zip, "tzrb", AutoBackupKind::kShutDown));
  EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main2.fg")));
  EXPECT_EQ(Setting("备份时间2"), when.ToText());
}

// A table with the journal of a killed write beside it is never copied half-written: the journal is
// played back first. A copy that still fails keeps the older archive and its time, and says which
// folder and file and why.
TEST_F(AutoBackupTest, AJournalIsSettledFirstAndAFailedCopyKeepsTheOlderArchiveAndSaysWhy) {
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 9, 9, 0));
  // The content is plain text rather than a real journal; the test asks only that the file is gone
  // after a successful backup.
  folder.Write("hsk\\pz.edb-journal", "the journal of a write that did not finish");
  ASSERT_TRUE(admin.AutoBackup(zip, "tzrb", AutoBackupKind::kStartUp));
  EXPECT_FALSE(rt::FileExists(folder.File("hsk\\pz.edb-journal")));
  const std::string archive = folder.Read("zdbf\\main1.fg");
  const std::string time = Setting("备份时间1");
  // A day later, a time written by the failing backup would differ from the one saved above; with
  // the clock unmoved, the last comparison of times would prove nothing.
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 10, 9, 0));
  std::string said;
  // The handler is queued before the backup because the message box runs its loop inside that
  // call. The text is taken while the box is still open.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    said = system.Ui().message_boxes.back()->label.SetText();
    return 0;
  });
  {
    // The braces confine the size limit to the failing backup, so the checks after it run without
    // the limit.
    const testing_support::FileSizeLimit full(64);
    EXPECT_FALSE(admin.AutoBackup(zip, "tzrb", AutoBackupKind::kStartUp));
  }
  // rfind with position 0 matches only at the start, so the message must begin with these words
  // and name hsk; the reason is looked for separately, anywhere in the text.
  EXPECT_EQ(said.rfind("自动备份失败：无法复制数据文件夹 hsk（", 0), 0u) << said;
  EXPECT_NE(said.find("文件超过了允许的大小"), std::string::npos) << said;
  EXPECT_EQ(folder.Read("zdbf\\main1.fg"), archive);
  EXPECT_EQ(Setting("备份时间1"), time);
  // The staging folder has to go after a failed backup as well as after a good one.
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\bf")));
}

// What counts is the calendar date, not the hours passed: against 5 March 9:30, a backup of 4
// March 23:59:59 is due after less than ten hours, while 5 March 10:00, half an hour ahead of the
// clock, is not. The case of 10 March 2024 has a later month and day than today but an earlier
// year, so comparing without the year would misjudge it.
TEST(StartUpBackupDue, IsDueOnAnotherCalendarDayAndForAnUnreadableTime) {
  const rt::DateTime today = rt::DateTime::FromParts(2025, 3, 5, 9, 30);
  const struct {
    std::string recorded;
    bool due;
  } cases[] = {
      {"", true},
      {"不是日期", true},
      {rt::DateTime::FromParts(2025, 2, 28, 20, 0).ToText(),
       true},  // the 28th, then the 5th of the next month
      {rt::DateTime::FromParts(2025, 3, 4, 23, 59, 59).ToText(), true},
      {rt::DateTime::FromParts(2025, 3, 5, 8, 0).ToText(), false},
      {rt::DateTime::FromParts(2025, 3, 5, 10, 0).ToText(), false},
      // A time ahead of the clock (a clock set back) does not stop the backups for good.
      {rt::DateTime::FromParts(2025, 3, 6).ToText(), true},
      {rt::DateTime::FromParts(2026, 1, 1).ToText(), true},
      {rt::DateTime::FromParts(2024, 3, 10).ToText(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::StartUpBackupDue(c.recorded, today), c.due) << c.recorded;
}

}  // namespace
