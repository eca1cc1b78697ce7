// Operating mode 21, set by the test as the program's starter does: the first run makes the
// accounting-unit list and the template unit, and the unit login opens the chosen unit's books.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_units.h"
#include "core/key_settings.h"
#include "core/operator_table.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "shell/main_window.h"
#include "shell/testing/shell_testing.h"
#include "shell_fixture.h"

namespace {

using shell_test::ShellTest;
namespace drive = tarvin::testing;

// Gives each test a fixed screen and mode 21. The member main is constructed before the
// constructor body runs, so these settings are in place only from the test's own CreateForm call
// onwards.
class UnitModeTest : public ShellTest {
 protected:
  UnitModeTest() {
    rt::SystemSettings settings = rt::CurrentSystemSettings();
    settings.screen = settings.work_area = {0, 0, 1024, 600};
    // Both track limits exceed the screen by 12: 1024 + 12 and 600 + 12.
    settings.max_track_width = 1036;
    settings.max_track_height = 612;
    rt::SetSystemSettingsForTest(settings);
    globals->SetOperatingMode(21);
  }

  // Reads a table of the program folder as text, one row per record in stored order. A failed open
  // is recorded with its path but does not stop the test.
  std::vector<std::vector<std::string>> Records(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(folder.File(path), tarvin::TablePassword(Context()).View())) << path;
    for (bool more = table.First(); more; more = table.Next()) {
      rows.emplace_back();
      // Fields count from 1, so the loop includes FieldCount() itself.
      for (int field = 1; field <= table.FieldCount(); ++field) rows.back().push_back(table.ReadText(field));
    }
    return rows;
  }

  tarvin::MainWindow main{*globals};
};

TEST_F(UnitModeTest, TheFirstRunListsTheTemplateUnitAndTheUnitLoginOpensItsBooks) {
  ASSERT_TRUE(main.CreateForm());
  std::vector<std::string> offered;
  // Queued now, run inside main.Start() when the login's message loop begins. The unit box is read
  // after the group and name are chosen and before the login click, while the window still exists.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    drive::ChooseLoginGroup(loop.window, 0);
    drive::ChooseLoginName(loop.window, 0);
    const tarvin::LoginWindow& window = *main.login.Window();
    for (int i = 0; i < window.单位组合框.Count(); ++i) offered.push_back(window.单位组合框.ItemText(i));
    drive::ChooseLoginUnit(loop.window, 0);
    drive::TypeLoginPassword(loop.window, tarvin::DefaultOperatorPassword(folder.path()));
    drive::ClickLoginButton(loop.window, drive::LoginButton::kLogin);
    return std::nullopt;
  });
  ExpectStandardBox();  // the default password must be replaced first
  rt::test::ExpectInputBox(script, "分店的密码");
  ASSERT_TRUE(main.Start());
  // Nothing may be left in the queue: a password box that never appeared would otherwise go
  // unnoticed.
  EXPECT_EQ(script.Pending(), 0);

  EXPECT_EQ(offered, std::vector<std::string>{"xdcllddtp"});
  EXPECT_EQ(Context().accounting_folder, folder.File("hsk\\1001"));
  // The chosen unit's name goes with its books, for the reports' "核算单位：".
  EXPECT_EQ(Context().shop_name, "xdcllddtp");
  // The main window's account list is the unit's chart, which the template carries from cspz.ini.
  const std::vector<std::vector<rt::Value>> chart =
      tarvin::ConfigGeneralAccounts(folder.File(std::string(tarvin::kChartSettingsFile)));
  // These two are assertions because the next line indexes the first row of both lists.
  ASSERT_GT(chart.size(), 1u);
  ASSERT_EQ(Context().general_accounts.size(), chart.size());
  EXPECT_EQ(Context().general_accounts[0][0], chart[0][0].ToText());

  EXPECT_EQ(Records("tzrb\\hsdw.edb"),
            (std::vector<std::vector<std::string>>{{"1001", "xdcllddtp", "", "", ""}}));
  // An operator's unit is kept as name!code, and the code 1001 is also the folder name under hsk.
  EXPECT_EQ(ReadOperators().at(0).units, "xdcllddtp!1001");
  EXPECT_FALSE(rt::FileExists(folder.File("cgk"))) << "only the shop modes have purchase documents";
  // Each table must exist twice: in the template below ys and in the unit's own books below hsk.
  for (const char* table : {"bb", "mxbb", "zzkm", "slkm", "dlkm", "dwxx", "fpfa", "fpfamb", "pz", "wl",
                            "管理费用fzpz", "管理费用fzpzmb", "zzk"}) {
    EXPECT_TRUE(rt::FileExists(folder.File("ys\\hsk\\1001\\" + std::string(table) + ".edb"))) << table;
    EXPECT_TRUE(rt::FileExists(folder.File("hsk\\1001\\" + std::string(table) + ".edb"))) << table;
  }
  // The expected counts are read from the settings file, so the test follows its contents instead
  // of fixed numbers.
  EXPECT_EQ(Records("ys\\hsk\\1001\\zzkm.edb").size(), chart.size());
  EXPECT_EQ(Records("ys\\hsk\\1001\\slkm.edb").size(),
            tarvin::ConfigDetailAccounts(folder.File(std::string(tarvin::kChartSettingsFile))).size());
  EXPECT_TRUE(Records("ys\\hsk\\1001\\zzk.edb").empty());

  // 核算单位设置 renames the unit logged in to: the books print its new name from now on, not only
  // after the next login; another unit's rename leaves it.
  const tarvin::SubApplicationModule& units = globals->Admin();
  // The first row is the unit as it stands, the second its replacement; the code 1001 stays and
  // only the name changes.
  ASSERT_TRUE(
      tarvin::ChangeUnit(units, {"1001", "xdcllddtp", "", "", ""}, {"1001", "总店", "", "", ""}).done);
  EXPECT_EQ(Context().shop_name, "总店");
  ASSERT_TRUE(tarvin::CreateUnit(units, {"1002", "分店", "", "", ""}).done);
  ASSERT_TRUE(tarvin::ChangeUnit(units, {"1002", "分店", "", "", ""}, {"1002", "二店", "", "", ""}).done);
  EXPECT_EQ(Context().shop_name, "总店");
}

TEST_F(UnitModeTest, AUnitCodeThatIsNoUnitFolderIsRefusedAtTheLogin) {
  tarvin::OperatorGroupRecord group = Group("管理员", {{"yyy", "abc"}}, {"管理员权"});
  // Below hsk this code would give hsk\..\gzk, which is the folder gzk outside the units' books.
  group.units = "总店!..\\gzk";
  WriteOperators({group});
  folder.Write("tzrb\\tzrb.edb", "");
  tarvin::LoginModule& login = main.login;
  ASSERT_TRUE(main.CreateForm());
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    drive::ChooseLoginGroup(loop.window, 0);
    drive::ChooseLoginName(loop.window, 0);
    drive::ChooseLoginUnit(loop.window, 0);
    drive::TypeLoginPassword(loop.window, "abc");
    drive::ClickLoginButton(loop.window, drive::LoginButton::kLogin);
    // Posted, not sent, so it waits in the queue until this handler has returned. The refusal
    // leaves the login open, and this message ends it.
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  ExpectStandardBox();
  // A copy taken before the login, to show that the refused unit left the folder setting
  // untouched.
  const std::string before = Context().accounting_folder;
  // The outcome is kClosed because of the posted close; the refusal itself shows in the single
  // message checked next.
  EXPECT_EQ(login.LoginModuleEntry(21), tarvin::LoginOutcome::kClosed);
  EXPECT_EQ(texts, std::vector<std::string>{"请选择核算单位"});
  EXPECT_EQ(Context().accounting_folder, before);
  EXPECT_EQ(Context().shop_name, "");
}

}  // namespace
