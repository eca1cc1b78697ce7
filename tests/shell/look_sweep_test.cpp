// The system instance's windows' looks from their table: each window below is opened as the
// program opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "main_window_fixture.h"
#include "shell/login_window.h"
#include "shell/vendor_texts.h"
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

// The main panel as the logged-in operator sees it: white captions over the skin, the slogan on
// its grey-to-white diagonal gradient, black status and message lines.
std::vector<LookRow> MainPanelLooks() {
  const std::int64_t white = At(0xFFFFFF, 200);
  std::vector<LookRow> rows;
  auto tile = [&rows](const char* caption, std::int64_t colour, std::int64_t style) {
    rows.push_back({Part::kTile, caption, Look::kTextColour, colour});
    rows.push_back({Part::kTile, caption, Look::kFontSize, 16});
    rows.push_back({Part::kTile, caption, Look::kFontStyle, style});
  };
  for (const char* group : {"营业", "商品管理", "统计查询", "往来管理", "人事工资", "财务管理", "数据管理"})
    tile(group, white, -1);
  for (const char* centre : {"销售", "采购", "仓储", "结算"}) tile(centre, white, -1);
  // The extra tiles: bold and underlined, nearly opaque.
  for (const char* extra :
       {"基本设置", "权限设置", "提成设置", "对账提示汇总", "历史收银查询", "结算单据查询", "收银交班"})
    tile(extra, At(0xFFFFFF, 250), 5);
  for (const char* link : {"电话", "QQ", "帮助", "锁定"}) {
    rows.push_back({Part::kButton, link, Look::kTextColour, At(0xFFFFFF, 255)});
    rows.push_back({Part::kButton, link, Look::kFontSize, 14});
    rows.push_back({Part::kButton, link, Look::kFontStyle, -1});
  }
  rows.push_back({Part::kLabel, "营业", Look::kTextColour, white});
  rows.push_back({Part::kLabel, "营业", Look::kFontSize, 26});
  rows.push_back({Part::kLabel, "营业", Look::kFontStyle, 1});
  const std::string slogan = std::string(tarvin::kSloganLine) + "\r\n" + std::string(tarvin::kVendorLine);
  rows.push_back({Part::kLabel, slogan, Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, slogan, Look::kGradientMode, 2});
  rows.push_back({Part::kLabel, slogan, Look::kBackground1, At(0x808080, 100)});
  rows.push_back({Part::kLabel, slogan, Look::kBackground2, At(0xFFFFFF, 100)});
  rows.push_back({Part::kLabel, slogan, Look::kFontSize, 12});
  rows.push_back({Part::kLabel, "分 组：管理员    姓 名：yyy", Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, "", Look::kTextColour, At(0, 255)});
  rows.push_back({Part::kLabel, "", Look::kFontSize, 16});
  return rows;
}

class MainWindowLookSweep : public shell_test::MainWindowTest {};

TEST_F(MainWindowLookSweep, EveryPanelElementLooksAsItsTableRowSays) {
  ASSERT_TRUE(StartLoggedIn());
  for (const std::string& difference : look_table::LookDifferences(main.Handle(), MainPanelLooks()))
    ADD_FAILURE() << difference;
}

}  // namespace
