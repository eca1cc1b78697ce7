#pragma once
// A window whose procedure records every message it gets, for the window-layer tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace win_test {

struct Logged {
  rt::UINT message;
  rt::WPARAM wparam;
  rt::LPARAM lparam;
};

// Records messages, hands selected ones to a handler, and passes the rest to DefWindowProcA.
class MessageLog {
 public:
  using Handler = std::function<bool(rt::HWND, rt::UINT, rt::WPARAM, rt::LPARAM, rt::LRESULT*)>;

  MessageLog() {
    procedure_ = rt::RegisterWindowProc([this](rt::HWND hwnd, rt::UINT m, rt::WPARAM w, rt::LPARAM l) {
      log.push_back({m, w, l});
      rt::LRESULT result = 0;
      if (handler && handler(hwnd, m, w, l, &result)) return result;
      return rt::DefWindowProcA(hwnd, m, w, l);
    });
  }

  ~MessageLog() {
    handler = nullptr;
    for (rt::HWND hwnd : windows_) rt::DestroyWindow(hwnd);
  }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // A top-level frameless popup window of a fresh class, at (x, y) with the given size, shown.
  rt::HWND Create(int x, int y, int width, int height, rt::DWORD ex_style = 0, rt::UINT class_style = 0) {
    static int serial = 0;
    const std::string name = "test_class_" + std::to_string(++serial);
    rt::WNDCLASSEXA window_class;
    window_class.style = class_style;
    window_class.lpfnWndProc = procedure_;
    window_class.lpszClassName = name.c_str();
    window_class.hCursor = rt::IDC_ARROW;
    EXPECT_NE(rt::RegisterClassExA(&window_class), 0);
    const rt::HWND hwnd = rt::CreateWindowExA(ex_style, name.c_str(), "test", rt::WS_POPUP | rt::WS_VISIBLE,
                                              x, y, width, height, 0, 0, 0, nullptr);
    EXPECT_NE(hwnd, 0u);
    windows_.push_back(hwnd);
    return hwnd;
  }

  std::vector<Logged> Of(rt::UINT message) const {
    std::vector<Logged> found;
    for (const Logged& entry : log)
      if (entry.message == message) found.push_back(entry);
    return found;
  }
  std::size_t Count(rt::UINT message) const { return Of(message).size(); }
  void Clear() { log.clear(); }

  std::vector<Logged> log;
  Handler handler;

 private:
  rt::WNDPROC procedure_ = 0;
  std::vector<rt::HWND> windows_;
};

inline void ReportFailure(const std::string& what) { ADD_FAILURE() << what; }

}  // namespace win_test
