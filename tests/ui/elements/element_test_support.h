#pragma once
// Helpers for the element tests: a started library instance, a real window attached to a window
// host (whose own routing takes the input), and messages sent to an element through the
// dispatcher with the pointer put where the message says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/module_routines.h"
#include "ui/core/test_window.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_test_support.h"
#include "ui/core/window_host.h"

namespace ui_test {

inline int Brightness(rt::ARGB pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }

// A real window attached to a WindowHost, so element tests drive input through the host's own
// routing: no caption buttons, a square frame, a background of one opaque colour, no sizing or
// dragging, element looks shown without fades. A "focus taker" button can stand beside the element
// under test, so that a click moves the focus away as a user's would.
class HostedWindow {
 public:
  HostedWindow(tarvin::ui::UiLibraryInstance& ui, int width, int height, rt::COLORREF background,
               int alpha = -1)
      : ui_(ui), host(ui) {
    hwnd_ =
        rt::CreateWindowExA(0, "Zu_ZiraviDI", "test", rt::WS_POPUP, 0, 0, width, height, 0, 0, 0, nullptr);
    const rt::ARGB opaque = tarvin::ui::ColorToArgb(background, 255) | 0xFF000000;
    host.OnPaintBackground([opaque](std::int32_t, std::int32_t graphics) {
      rt::GdipGraphicsClear(static_cast<rt::GpGraphics>(graphics), opaque);
    });
    host.OnMessage([this](std::int32_t, std::int32_t message, std::int32_t wparam) {
      if (message == static_cast<std::int32_t>(rt::WM_TIMER) &&
          static_cast<rt::WPARAM>(wparam) != kWakeTimer && after_timer) {
        after_timer();
      }
      return -1;
    });
    host.Attach(hwnd_, {.theme_colour = background,
                        .frame_bits = 0,
                        .alpha = alpha,
                        .background_mode = 0,
                        .element_fades = 0,
                        .fixed_size = 1,
                        .no_drag = 1});
    // Active from the start, as the window a user works in is.
    rt::ShowWindow(hwnd_, rt::SW_SHOWNORMAL);
    rt::test::ProcessPendingEvents();
    // The offscreen platform moves the activation once, at a process's first click: that click
    // goes to the empty window, which is then made active again.
    rt::test::Mouse(hwnd_, rt::test::MouseAction::kClick, width / 2, height / 2);
    rt::test::ProcessPendingEvents();
    rt::SetActiveWindow(hwnd_);
    rt::SetFocus(hwnd_);
    rt::test::ProcessPendingEvents();
  }
  ~HostedWindow() { rt::DestroyWindow(hwnd_); }
  HostedWindow(const HostedWindow&) = delete;
  HostedWindow& operator=(const HostedWindow&) = delete;

  rt::HWND hwnd() const { return hwnd_; }
  std::int32_t index() const { return host.window_index; }
  tarvin::ui::UiWindowRecord& record() { return *tarvin::ui::WindowRecord(ui_, host.window_index); }

  // Pixels as 0xAARRGGBB (premultiplied as stored): what the window shows, the composition.
  rt::ARGB Screen(int x, int y) {
    const tarvin::ui::UiWindowRecord& r = record();
    return rt::ReadDCPixel(r.Layered() ? r.presented_dc : r.window_dc, x, y);
  }
  rt::ARGB Composition(int x, int y) { return rt::ReadDCPixel(record().composition_dc, x, y); }

  // Runs the message loop until `done` holds or the deadline passes; false on the deadline.
  bool PumpUntil(const std::function<bool()>& done, int deadline_ms = 30000) {
    return PumpMessagesUntil(hwnd_, done, deadline_ms);
  }

  std::function<void()> after_timer;  // after each element timer the host handled

 private:
  tarvin::ui::UiLibraryInstance& ui_;
  rt::HWND hwnd_ = 0;

 public:
  tarvin::ui::WindowHost host;
};

class ElementTest : public StartedUiTest {
 protected:
  template <typename Window>
  std::int32_t IndexOf(Window& window, const tarvin::ui::UiElement& element) {
    return tarvin::ui::FindElementIndexByKey(ui, window.index(), element.Key());
  }
  // Puts the pointer at a point of the window (the test windows sit at the screen's origin).
  template <typename Window>
  void PointAt(Window& window, int x, int y) {
    rt::RECT rect{};
    rt::GetWindowRect(window.hwnd(), &rect);
    rt::SetCursorPosForTest(rt::POINT{rect.left + x, rect.top + y});
    window.record().window_rect = rect;
  }
  template <typename Window>
  std::int32_t Send(Window& window, const tarvin::ui::UiElement& element, rt::UINT message,
                    rt::WPARAM wparam = 0, rt::LPARAM lparam = 0, std::int32_t present = 1) {
    return tarvin::ui::DispatchElementMessage(ui, window.index(), IndexOf(window, element), window.hwnd(),
                                              message, wparam, lparam, present);
  }
  // A pointer message with the pointer at (x, y).
  template <typename Window>
  std::int32_t Pointer(Window& window, const tarvin::ui::UiElement& element, rt::UINT message, int x, int y) {
    PointAt(window, x, y);
    return Send(window, element, message, 0, (y << 16) | (x & 0xFFFF));
  }
};

}  // namespace ui_test
