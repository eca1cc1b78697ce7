// A walk over both login windows: the group, name and unit lists are chosen, never typed into, and
// the password box is drawn by the window host; no run-time box on either form is left undeclared.
#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "shell/login_window.h"
#include "shell/program_tables.h"
#include "shell_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"
#include "ui/core/module_routines.h"

namespace {

class LoginEntriesTest : public shell_test::ShellTest {
 protected:
  LoginEntriesTest() { tarvin::RegisterProgramTables(registry); }
  void WalkLoginWindows();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(LoginEntriesTest, NeitherLoginWindowHasAnUndeclaredBox) { WalkLoginWindows(); }

TEST_F(LoginEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles(
      {folder.path(), std::string(tarvin::TablePassword(Context()).View()), &registry},
      [this] { WalkLoginWindows(); });
}

TEST_F(LoginEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "登录"}, [this] { WalkLoginWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(LoginEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::SweepWalk({folder.path(), std::string(tarvin::TablePassword(Context()).View())},
                         [this] { WalkLoginWindows(); });
}

// Both windows' password box: 128 × 22, password mode, bold 18-pixel text in dark red at alpha 200
// on opaque white, and a one-pixel frame in orange at alpha 80 rather than the library's sunken one.
TEST_F(LoginEntriesTest, BothPasswordBoxesHaveTheirFrameColoursAndFont) {
  for (const tarvin::LoginWindowKind kind :
       {tarvin::LoginWindowKind::kOperator, tarvin::LoginWindowKind::kUnit}) {
    tarvin::LoginWindow window(globals->UiInstance(tarvin::ui::SubApplication::kSystem));
    ASSERT_TRUE(window.Create({.kind = kind}));
    const tarvin::ui::UiEditBoxOptions& look = window.密码编辑框.Look();
    EXPECT_EQ(look.input_mode, tarvin::ui::kEditPassword);
    EXPECT_EQ(look.text_colour, tarvin::ui::ColorToArgb(0x000080, 200));
    EXPECT_EQ(look.background, tarvin::ui::ColorToArgb(0xFFFFFF, 255));
    EXPECT_EQ(look.frame, tarvin::ui::ColorToArgb(0xFF8800, 80));
    EXPECT_EQ(look.font_size, 18.0f);
    EXPECT_EQ(look.font_style, 1);
    EXPECT_EQ(window.密码编辑框.GetRect().width, 128.0f);
    EXPECT_EQ(window.密码编辑框.GetRect().height, 22.0f);
  }
}

void LoginEntriesTest::WalkLoginWindows() {
  for (const tarvin::LoginWindowKind kind :
       {tarvin::LoginWindowKind::kOperator, tarvin::LoginWindowKind::kUnit}) {
    tarvin::LoginWindow window(globals->UiInstance(tarvin::ui::SubApplication::kSystem));
    ASSERT_TRUE(window.Create({.kind = kind}));
    entry_walk::ExpectEntriesDeclared(
        window.Handle(),
        kind == tarvin::LoginWindowKind::kUnit ? "操作员登录(UnitLoginWindow)" : "操作员登录", registry);
  }
}

}  // namespace
