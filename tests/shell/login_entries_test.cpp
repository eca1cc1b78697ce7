// A walk over both login windows: the group, name and unit lists are chosen, never typed into, and
// the password box is drawn by the window host; no run-time box on either form is left undeclared.
#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "shell/login_window.h"
#include "shell/program_tables.h"
#include "shell_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"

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
