#pragma once
// Headless driving of the login windows through the real input path (Qt-free): the lists are
// chosen with the mouse and keys, the password typed into the window's own password box, the
// buttons clicked where they are drawn.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin::testing {

enum class LoginButton { kLogin, kChangePassword, kLeave };

// The login form shown now (the operator or the unit window), 0 when none shows.
rt::HWND OpenLoginWindow();
// Picks an item of the group list, the name list or the unit list; false when it is not there.
bool ChooseLoginGroup(rt::HWND login, int index);
bool ChooseLoginName(rt::HWND login, int index);
bool ChooseLoginUnit(rt::HWND login, int index);
// Clicks into the password box and types the text (GBK) after what is there.
void TypeLoginPassword(rt::HWND login, const std::string& text);
// The same after emptying the box.
void ReplaceLoginPassword(rt::HWND login, const std::string& text);
void ClickLoginButton(rt::HWND login, LoginButton button);
// Ticks or unticks the check box under the buttons.
void ClickHidePasswordBox(rt::HWND login);
// Group, name and password, then 登录.
void LogIn(rt::HWND login, int group, int name, const std::string& password);

}  // namespace tarvin::testing
