// The main window: its start-up on an existing data set, the panel's layout and groups, the skin
// button, closing with its question and backup, and the start-up backup's date test.
#include <gtest/gtest.h>

#include <set>

#include "accounting/chart/accounting_tables.h"
#include "admin/auto_backup.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "main_window_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "shell/testing/shell_testing.h"
#include "support/kill_vfs.h"
#include "ui/core/caption_button.h"
#include "ui/core/ui_message_box.h"

namespace {

using shell_test::MainWindowTest;
using Rect = std::vector<int>;
using tarvin::MainPanel;

TEST_F(MainWindowTest, StartUpShowsTheMaximisedPanelWithTheOperatorAndEveryElementInItsPlace) {
  ASSERT_TRUE(StartLoggedIn());
  EXPECT_EQ(main.form.Caption(), "Tarvin服装鞋帽全面管理5.13.0.0");
  EXPECT_EQ(main.panel.status.SetText(), "分 组：管理员    姓 名：yyy");
  EXPECT_TRUE(rt::IsZoomed(main.Handle()));
  EXPECT_TRUE(main.form.Visible());
  EXPECT_EQ(main.form.ClientWidth(), 1024);
  EXPECT_EQ(main.form.ClientHeight(), 600);
  // At 1024 × 600 the layout's formulas give these rectangles.
  MainPanel& panel = main.panel;
  for (int g = 1; g <= 7; ++g)
    EXPECT_EQ(RectOf(panel.group_tiles[g - 1]), (Rect{232 + (g - 1) * 80, 90, 80, 92})) << g;
  for (int j = 1; j <= 4; ++j)
    EXPECT_EQ(RectOf(panel.centre_tiles[j - 1]), (Rect{332 + (j - 1) * 90, 260, 90, 80})) << j;
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(RectOf(panel.extra_tiles[k - 1]), (Rect{362 + (k - 1) * 100, 370, 100, 30})) << k;
  for (int k = 4; k <= 7; ++k)
    EXPECT_EQ(RectOf(panel.extra_tiles[k - 1]), (Rect{292 + (k - 4) * 110, 370, 110, 30})) << k;
  for (int m = 1; m <= 4; ++m)
    EXPECT_EQ(RectOf(panel.link_buttons[m - 1]), (Rect{372 + (m - 1) * 70, 490, 70, 32})) << m;
  EXPECT_EQ(RectOf(panel.group_title), (Rect{452, 216, 120, 30}));
  EXPECT_EQ(RectOf(panel.slogan), (Rect{0, 561, 1024, 39}));
  EXPECT_EQ(RectOf(panel.status), (Rect{0, 561, 200, 39}));
  EXPECT_EQ(RectOf(panel.message), (Rect{312, 461, 399, 28}));
  // Group 1 is chosen, so the settings set of the extra tiles shows.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(panel.extra_tiles[k - 1].Enabled(), k <= 3 ? 1 : 0) << k;

  // A larger window keeps everything centred and the bottom labels at the bottom.
  rt::MoveWindow(main.Handle(), 0, 0, 1366, 728, rt::TRUE);
  EXPECT_EQ(RectOf(panel.group_tiles[0]), (Rect{403, 90, 80, 92}));
  EXPECT_EQ(RectOf(panel.centre_tiles[0]), (Rect{503, 324, 90, 80}));
  EXPECT_EQ(RectOf(panel.slogan), (Rect{0, 689, 1366, 39}));
  EXPECT_EQ(RectOf(panel.link_buttons[0]), (Rect{543, 618, 70, 32}));
}

TEST_F(MainWindowTest, GroupTilesChooseTheCentreCommandsAndTheExtraTileSet) {
  ASSERT_TRUE(StartLoggedIn());
  MainPanel& panel = main.panel;
  const struct {
    int group;
    const char* title;
    std::vector<std::string> captions;  // "" for a disabled tile
    bool statistics_set;
  } cases[] = {
      {4, "往来管理", {"", "客户", "供应", "个人 "}, false},
      {5, "人事工资", {"", "人事", "工资", ""}, false},
      {3, "统计查询", {"销售统计", "采购统计", "提成统计", "附加统计"}, true},
      {7, "数据管理", {"备份", "修复", "清理", "转移"}, false},
  };
  for (const auto& c : cases) {
    ClickElement(panel.group_tiles[c.group - 1]);
    EXPECT_EQ(panel.SelectedGroup(), c.group);
    EXPECT_EQ(panel.group_title.SetText(), c.title);
    for (int j = 1; j <= 4; ++j) {
      const bool shown = !c.captions[j - 1].empty();
      EXPECT_EQ(panel.centre_tiles[j - 1].Enabled(), shown ? 1 : 0) << c.title << j;
      if (shown) {
        EXPECT_EQ(panel.CentreCaption(j), c.captions[j - 1]) << c.title << j;
      }
    }
    for (int k = 1; k <= 7; ++k)
      EXPECT_EQ(panel.extra_tiles[k - 1].Enabled(), (k > 3) == c.statistics_set ? 1 : 0);
  }
  // 提成设置 turns the centre tiles into the commission-settings commands; their icons stay.
  ClickElement(panel.group_tiles[0]);
  const rt::GpImage icon = panel.centre_tiles[1].image().Handle();
  ClickElement(panel.extra_tiles[2]);
  EXPECT_EQ(panel.SelectedGroup(), tarvin::kCommissionSettingsGroup);
  EXPECT_EQ(panel.group_title.SetText(), "提成设置");
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(panel.centre_tiles[j - 1].Enabled(), 1);
  EXPECT_EQ(panel.CentreCaption(2), "提成人");
  EXPECT_EQ(panel.centre_tiles[1].image().Handle(), icon);
  EXPECT_EQ(panel.extra_tiles[0].Enabled(), 1);
}

TEST_F(MainWindowTest, TheSkinButtonPicksOneOfTheFirstFiveSkinsAndTheChoiceIsKept) {
  ASSERT_TRUE(StartLoggedIn());
  const std::int32_t key = CaptionButtonKey(tarvin::ui::kCaptionSkin);
  ASSERT_NE(key, 0);
  std::set<std::string> picked;
  for (int i = 0; i < 40; ++i) {
    main.OnPanelEvent(key, tarvin::ui::kKindCaptionButton);
    const std::string number = rt::ReadIniItem(folder.File("skin\\bl.ini"), "底图路径", "记录");
    ASSERT_TRUE(number >= "1" && number <= "5" && number.size() == 1) << number;
    picked.insert(number);
  }
  EXPECT_GE(picked.size(), 3u) << "a random choice";
}

// A restore killed half way (hsk already swapped, its old folder aside) is undone before anything
// reads the data.
TEST_F(MainWindowTest, AWholeDataSwapThatAKilledRunLeftOpenIsUndoneAtStart) {
  folder.Write(".data-swap", "1 hsk\r\n");
  folder.Write(".data-old\\hsk\\note.txt", "the data before the restore");
  folder.Write("hsk\\note.txt", "half of a restore");
  ASSERT_TRUE(StartLoggedIn());
  EXPECT_EQ(folder.Read("hsk\\note.txt"), "the data before the restore");
  EXPECT_FALSE(rt::FileExists(folder.File(".data-swap")));
  EXPECT_FALSE(rt::FileExists(folder.File(".data-old")));
}

// A change of hsk\\zzkm.edb (a record appended, with `append`) that set the account's allocation
// table aside, killed before its commit.
void LeaveAKilledChange(auto& folder, bool append) {
  const std::string chart = folder.File("hsk\\zzkm.edb");
  ASSERT_TRUE(rt::CreateFolder(folder.File("hsk")));
  ASSERT_TRUE(rt::CreateTable(chart, tarvin::GeneralAccountFields()));
  folder.Write("hsk\\营业费用fzpz.edb", "the account's allocation lines");
  const testing_support::KilledChild killed = testing_support::RunInKilledChild(0, [&] {
    rt::TableChange change;
    if (!change.Open({{chart, ""}}, folder.path()) || (append && !change.Table(chart).Append({"营业费用"})) ||
        !change.SetAside(folder.File("hsk\\营业费用fzpz.edb")))
      return false;
    ::_exit(testing_support::kKilledExitCode);
    return true;
  });
  ASSERT_EQ(killed.exit_code, testing_support::kKilledExitCode);
}

// A change that moved a file beside its table and was killed before its commit is undone, its
// table's journal played back, before the start-up backup copies the data: the file is back, the
// table as it was, and the archive is made.
TEST_F(MainWindowTest, AChangeWithMovesThatAKilledRunLeftIsUndoneBeforeTheStartUpBackup) {
  const auto password = tarvin::SettingsPassword(Context());
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), password.View(), "是否开机备份", "1", "0"));
  const std::string chart = folder.File("hsk\\zzkm.edb");
  ASSERT_NO_FATAL_FAILURE(LeaveAKilledChange(folder, true));
  ASSERT_FALSE(rt::FileExists(folder.File("hsk\\营业费用fzpz.edb")));
  ASSERT_TRUE(rt::FileExists(chart + "-journal"));

  ASSERT_TRUE(StartLoggedIn());
  EXPECT_EQ(folder.Read("hsk\\营业费用fzpz.edb"), "the account's allocation lines");
  std::string journal;
  rt::ReadFileBytes(chart + "-journal", journal);
  EXPECT_TRUE(journal.empty() || journal[0] == 0) << "the killed write is played back";
  EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main1.fg")))
      << "the start-up backup copies the settled table";
  rt::TableFile table;
  ASSERT_TRUE(table.Open(chart, ""));
  EXPECT_EQ(table.RecordCount(), 0);
  for (const std::string& name : rt::ListFiles(folder.path()))
    EXPECT_FALSE(name.starts_with(".moves~")) << name;
}

// A journal the start cannot finish stops the program before the backup and the login, naming why.
TEST_F(MainWindowTest, AChangeThatCannotBeFinishedEndsTheStartWithItsReason) {
  folder.Write(".moves~999999-abcdef", "damaged");
  ASSERT_TRUE(main.CreateForm());
  ExpectBox(MainUi());
  EXPECT_FALSE(main.Start());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].starts_with("上次未完成的修改无法完成：")) << rt::GbkToUtf8(texts[0]);
  EXPECT_TRUE(texts[0].ends_with("请从备份恢复数据。")) << rt::GbkToUtf8(texts[0]);
  EXPECT_EQ(main.ExitCode(), 1);
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\main1.fg")));
  EXPECT_TRUE(rt::FileExists(folder.File(".moves~999999-abcdef"))) << "kept for the next start";
}

// The table that decides a killed change, found damaged, stops the start naming it with the engine's
// reason, in the one box; nothing of the change is done and the journal stays for the next start.
TEST_F(MainWindowTest, AKilledChangesDamagedOutcomeTableIsNamedWithItsReason) {
  ASSERT_NO_FATAL_FAILURE(LeaveAKilledChange(folder, false));
  std::string outcome;
  for (const std::string& name : rt::ListFiles(folder.path()))
    if (name.starts_with(".moves~") && name.ends_with(".edb")) outcome = folder.File(name);
  ASSERT_FALSE(outcome.empty());
  std::string intact;
  ASSERT_TRUE(rt::ReadFileBytes(outcome, intact));
  ASSERT_TRUE(rt::WriteFileBytes(outcome, intact.substr(0, intact.size() / 2)));
  const std::vector<std::string> before = rt::ListFiles(folder.File("hsk"));

  ASSERT_TRUE(main.CreateForm());
  ExpectBox(MainUi());
  EXPECT_FALSE(main.Start());
  ASSERT_EQ(texts.size(), 1u);
  const std::string named =
      "上次未完成的修改无法完成：无法读取 " + rt::FromOsPath(rt::ToOsPath(outcome)) + "（";
  EXPECT_TRUE(texts[0].starts_with(named)) << rt::GbkToUtf8(texts[0]);
  EXPECT_TRUE(texts[0].ends_with("）。\r\n请从备份恢复数据。")) << rt::GbkToUtf8(texts[0]);
  EXPECT_EQ(main.ExitCode(), 1);
  EXPECT_EQ(rt::ListFiles(folder.File("hsk")), before) << "nothing of the change was done";
  EXPECT_TRUE(rt::FileExists(outcome)) << "kept for the next start";
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\main1.fg")));
}

// A journal that reads well but names a path its change never made (the goods folder as built by
// it, the way a hand-placed or damaged journal names it) is no change of the program's: the start
// removes nothing, keeps the journal, and says which journal and which path, and whom to ask.
TEST_F(MainWindowTest, AJournalNamingTheGoodsFolderEndsTheStartAndRemovesNothing) {
  folder.Write("spk\\spkc.edb", "the goods table");
  const std::string journal = "M1\nc 3:spk\nend\n";
  folder.Write(".moves~999999-abcdef", journal);
  ASSERT_TRUE(main.CreateForm());
  ExpectBox(MainUi());
  EXPECT_FALSE(main.Start());
  ASSERT_EQ(texts.size(), 1u);
  const auto shown = [this](const char* path) { return rt::FromOsPath(rt::ToOsPath(folder.File(path))); };
  EXPECT_NE(texts[0].find(shown(".moves~999999-abcdef")), std::string::npos) << rt::GbkToUtf8(texts[0]);
  EXPECT_NE(texts[0].find(shown("spk") + " 不是该修改建立的"), std::string::npos) << rt::GbkToUtf8(texts[0]);
  EXPECT_TRUE(texts[0].ends_with("请与技术支持联系。")) << rt::GbkToUtf8(texts[0]);
  EXPECT_EQ(main.ExitCode(), 1);
  EXPECT_EQ(folder.Read("spk\\spkc.edb"), "the goods table");
  EXPECT_EQ(folder.Read(".moves~999999-abcdef"), journal) << "kept as it was";
}

TEST_F(MainWindowTest, ClosingAsksFirstAndNoKeepsTheProgram) {
  const struct {
    int answer;
    bool closes;
  } cases[] = {{tarvin::ui::kAnswerNo, false}, {tarvin::ui::kAnswerCancel, true}};  // Esc answers 1
  ASSERT_TRUE(StartLoggedIn());
  for (const auto& c : cases) {
    ExpectBox(MainUi(), c.answer);
    EXPECT_EQ(main.form.Close(), c.closes);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"是否关闭程序?", "是否关闭程序?"}));
  EXPECT_TRUE(main.Ended());
  EXPECT_EQ(main.ExitCode(), 0);
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\main2.fg"))) << "the shut-down backup is off";
}

TEST_F(MainWindowTest, WithTheShutDownBackupOnEveryCloseMakesTheShutDownArchive) {
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(Context()).View(),
                                    "是否关机备份", "1", "0"));
  ASSERT_TRUE(StartLoggedIn());
  ExpectBox(MainUi(), tarvin::ui::kAnswerYes);
  EXPECT_TRUE(main.form.Close());
  EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main2.fg")));
  EXPECT_FALSE(tarvin::ReadIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(Context()).View(),
                                    "自动备份", "备份时间2")
                   .empty());
}

// 退出 in the lock's login window ends a day's work as closing does: the shut-down backup runs.
TEST_F(MainWindowTest, LeavingFromTheReloginWindowMakesTheShutDownArchive) {
  const auto password = tarvin::SettingsPassword(Context());
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), password.View(), "是否关机备份", "1", "0"));
  ASSERT_TRUE(StartLoggedIn());
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::ClickLoginButton(loop.window, tarvin::testing::LoginButton::kLeave);
    return std::nullopt;
  });
  EXPECT_TRUE(main.Relogin());
  EXPECT_TRUE(main.Ended());
  EXPECT_FALSE(rt::IsWindow(main.Handle()));
  EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main2.fg")));
  EXPECT_FALSE(
      tarvin::ReadIniValue(folder.File("tzrb.ini"), password.View(), "自动备份", "备份时间2").empty());
}

TEST_F(MainWindowTest, TheStartUpBackupRunsOnAStartOnALaterDayThanTheLastOne) {
  const rt::DateTime now = rt::DateTime::FromParts(2025, 6, 5, 9, 0);
  rt::SetClockForTest(now);
  const std::string settings = folder.File("tzrb.ini");
  const auto password = tarvin::SettingsPassword(Context());
  ASSERT_TRUE(tarvin::WriteIniValue(settings, password.View(), "是否开机备份", "1", "0"));
  ASSERT_TRUE(tarvin::WriteIniValue(settings, password.View(), "自动备份", "备份时间1",
                                    rt::DateTime::FromParts(2025, 6, 5, 7, 30).ToText()));
  main.StartBackupCheck();
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\main1.fg"))) << "made today already";
  ASSERT_TRUE(tarvin::WriteIniValue(settings, password.View(), "自动备份", "备份时间1",
                                    rt::DateTime::FromParts(2025, 5, 28, 20, 0).ToText()));
  ASSERT_TRUE(StartLoggedIn());
  EXPECT_TRUE(rt::FileExists(folder.File("zdbf\\main1.fg")));
  EXPECT_EQ(tarvin::ReadIniValue(settings, password.View(), "自动备份", "备份时间1"), now.ToText());
  EXPECT_TRUE(rt::IsDirectoryPath(folder.File("bfk")));
  rt::SetClockForTest(std::nullopt);
}

// What a killed change left beside a table is played back at the start, before anything copies or
// reads it, whether or not the start-up backup runs.
TEST_F(MainWindowTest, TheStartPlaysBackTheJournalsAKilledChangeLeft) {
  const std::string table = folder.File("khk\\journal_check.edb");
  if (!rt::FileExists(table)) {
    ASSERT_TRUE(rt::CreateFolder(folder.File("khk")));
    ASSERT_TRUE(rt::CreateTable(table, {{"数量", rt::FieldType::Double}}));
    rt::TableFile file;
    ASSERT_TRUE(file.Open(table, ""));
    ASSERT_TRUE(file.ChangePassword(tarvin::TablePassword(Context()).View()));
  }
  const std::string settings = folder.File("tzrb.ini");
  const auto password = tarvin::SettingsPassword(Context());
  ASSERT_TRUE(tarvin::WriteIniValue(settings, password.View(), "是否开机备份", "1", "1"));
  ASSERT_TRUE(rt::WriteFileBytes(table + "-journal", "the journal of a write that did not finish"));
  main.StartBackupCheck();
  EXPECT_FALSE(rt::FileExists(table + "-journal"));
  EXPECT_FALSE(rt::FileExists(folder.File("zdbf\\main1.fg"))) << "the start-up backup is switched off";
}

TEST_F(MainWindowTest, ClosingTheFirstLoginWindowEndsTheProgramWithoutShowingTheMainWindow) {
  ASSERT_TRUE(main.CreateForm());
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  EXPECT_FALSE(main.Start());
  EXPECT_TRUE(main.Ended());
  EXPECT_EQ(main.ExitCode(), 0);
  EXPECT_FALSE(rt::IsWindow(main.Handle()));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ASecondCopySaysItIsRunningAlreadyAndItsWindowGoes) {
  ASSERT_TRUE(main.CreateForm());
  ExpectBox(MainUi());
  main.ShowAlreadyRunning();
  EXPECT_EQ(texts, std::vector<std::string>{"系统正在运行！不能重复启动"});
  EXPECT_FALSE(rt::IsWindow(main.Handle()));
  EXPECT_TRUE(main.Ended());
}

}  // namespace
