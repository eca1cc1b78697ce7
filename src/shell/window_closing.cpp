/*
 * Sends WM_CLOSE to the visible top-level windows one by one and stops at the first that stays on
 * screen.
 */
#include "shell/window_closing.h"

#include <string_view>

#include "runtime/win/window.h"

namespace tarvin {
namespace {

// Windows that are left alone: hidden windows, tooltips and menus.
bool Closes(rt::HWND window) {
  if (!rt::IsWindowVisible(window)) return false;
  char name[64] = {};
  rt::GetClassNameA(window, name, sizeof name);
  const std::string_view class_name(name);
  return class_name != "tooltips_class32" && class_name != "#32768";
}

}  // namespace

bool CloseOtherWindows(rt::HWND main, rt::HWND keep) {
  for (const rt::HWND window : rt::TopLevelWindows()) {
    if (window == main || window == keep || !Closes(window)) continue;
    rt::SendMessageA(window, rt::WM_CLOSE, 0, 0);
    // SendMessageA returns after the window has handled the message, so its answer shows here; a
    // window that merely hides counts as closed.
    if (rt::IsWindow(window) && rt::IsWindowVisible(window)) return false;
  }
  return true;
}

}  // namespace tarvin
