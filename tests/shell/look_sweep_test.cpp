// The system instance's windows' looks from their table: each window below is opened as the
// program opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/login_window.h"
#include "shell_fixture.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class SystemLookSweep : public shell_test::ShellTest {};

// Both login windows: the three buttons' captions and the welcome line black at alpha 200, the
// field captions 14 pixels bold and underlined, the password box as its own test gives it.
std::vector<LookRow> LoginLooks(bool unit) {
  std::vector<LookRow> rows;
  for (const char* button : {"登录", "修改密码", "退出"})
    rows.push_back({Part::kButton, button, Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, "欢迎使用Tarvin服装行业管理软件", Look::kTextColour, At(0, 200)});
  const std::vector<std::string> captions =
      unit ? std::vector<std::string>{"分    组：", "姓    名：", "密    码：", "核算单位："}
           : std::vector<std::string>{"分  组：", "姓  名：", "密  码："};
  for (const std::string& caption : captions) {
    rows.push_back({Part::kLabel, caption, Look::kFontSize, 14});
    rows.push_back({Part::kLabel, caption, Look::kFontStyle, 5});
  }
  rows.push_back({Part::kEditBox, "1", Look::kTextColour, At(0x000080, 200)});
  rows.push_back({Part::kEditBox, "1", Look::kBackground, At(0xFFFFFF, 255)});
  rows.push_back({Part::kEditBox, "1", Look::kFrame, At(0xFF8800, 80)});
  return rows;
}

TEST_F(SystemLookSweep, EveryElementLooksAsItsTableRowSays) {
  struct WindowLooks {
    const char* window;
    tarvin::LoginWindowKind kind;
    std::vector<LookRow> rows;
  };
  const WindowLooks windows[] = {
      {"OperatorLoginWindow", tarvin::LoginWindowKind::kOperator, LoginLooks(false)},
      {"UnitLoginWindow", tarvin::LoginWindowKind::kUnit, LoginLooks(true)},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    tarvin::LoginWindow login(globals->UiInstance(tarvin::ui::SubApplication::kSystem));
    ASSERT_TRUE(login.Create({.kind = window.kind}));
    for (const std::string& difference : look_table::LookDifferences(login.form.Handle(), window.rows))
      ADD_FAILURE() << difference;
  }
}

}  // namespace
