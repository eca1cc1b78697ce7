/*
 * Drives a login form for tests: combo boxes are found by their control names, while the password
 * box, the buttons and the check box are clicked at fixed points of the form. Those points must
 * follow the layout of both login forms, which IsUnitWindow tells apart.
 */
#include "shell/testing/shell_testing.h"

#include "runtime/controls/control.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/win/testing/win_testing.h"

namespace tarvin::testing {
namespace {

// The unit window has one row more, so its password box and buttons sit lower.
bool IsUnitWindow(rt::HWND login) { return rt::FindControl(login, "单位组合框") != 0; }

}  // namespace

rt::HWND OpenLoginWindow() {
  if (const rt::HWND unit = rt::test::FindForm("UnitLoginWindow")) return unit;
  return rt::test::FindForm("OperatorLoginWindow");
}

bool ChooseLoginGroup(rt::HWND login, int index) {
  return rt::test::ChooseComboItem(rt::FindControl(login, "用户组框"), index);
}

bool ChooseLoginName(rt::HWND login, int index) {
  return rt::test::ChooseComboItem(rt::FindControl(login, "姓名框"), index);
}

bool ChooseLoginUnit(rt::HWND login, int index) {
  return rt::test::ChooseComboItem(rt::FindControl(login, "单位组合框"), index);
}

void TypeLoginPassword(rt::HWND login, const std::string& text) {
  // The text is sent to the form, not to a box, so the click has to come first to put the caret in
  // the password box.
  rt::test::Mouse(login, rt::test::MouseAction::kClick, 430, IsUnitWindow(login) ? 194 : 174);
  rt::test::TypeText(login, text);
}

void ReplaceLoginPassword(rt::HWND login, const std::string& text) {
  // The empty text is typed for the sake of the click alone. End then puts the caret behind the
  // last character, so that 40 backspaces empty a box of up to 40 characters.
  TypeLoginPassword(login, "");
  rt::test::KeyPress(login, rt::VK_END);
  for (int i = 0; i < 40; ++i) rt::test::KeyPress(login, rt::VK_BACK);
  rt::test::TypeText(login, text);
}

void ClickLoginButton(rt::HWND login, LoginButton button) {
  const int x = button == LoginButton::kLogin ? 266 : button == LoginButton::kChangePassword ? 344 : 422;
  rt::test::Mouse(login, rt::test::MouseAction::kClick, x, IsUnitWindow(login) ? 234 : 220);
}

void ClickHidePasswordBox(rt::HWND login) { rt::test::Mouse(login, rt::test::MouseAction::kClick, 28, 269); }

void LogIn(rt::HWND login, int group, int name, const std::string& password) {
  ChooseLoginGroup(login, group);
  ChooseLoginName(login, name);
  TypeLoginPassword(login, password);
  ClickLoginButton(login, LoginButton::kLogin);
}

}  // namespace tarvin::testing
