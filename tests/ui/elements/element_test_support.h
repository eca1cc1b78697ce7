#pragma once
// Helpers for the element tests: a started library instance, a real window attached the way a
// window host attaches one, and messages sent to an element through the dispatcher with the
// pointer put where the message says.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/win/system.h"
#include "ui/core/module_routines.h"
#include "ui/core/test_window.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_test_support.h"

namespace ui_test {

class ElementTest : public StartedUiTest {
 protected:
  std::int32_t IndexOf(TestWindow& window, const tarvin::ui::UiElement& element) {
    return tarvin::ui::FindElementIndexByKey(ui, window.index(), element.Key());
  }
  // Puts the pointer at a point of the window (the test windows sit at the screen's origin).
  void PointAt(TestWindow& window, int x, int y) {
    rt::RECT rect{};
    rt::GetWindowRect(window.hwnd(), &rect);
    rt::SetCursorPosForTest(rt::POINT{rect.left + x, rect.top + y});
    window.record().window_rect = rect;
  }
  std::int32_t Send(TestWindow& window, const tarvin::ui::UiElement& element, rt::UINT message,
                    rt::WPARAM wparam = 0, rt::LPARAM lparam = 0, std::int32_t present = 1) {
    return tarvin::ui::DispatchElementMessage(ui, window.index(), IndexOf(window, element), window.hwnd(),
                                              message, wparam, lparam, present);
  }
  // A pointer message with the pointer at (x, y).
  std::int32_t Pointer(TestWindow& window, const tarvin::ui::UiElement& element, rt::UINT message, int x,
                       int y) {
    PointAt(window, x, y);
    return Send(window, element, message, 0, (y << 16) | (x & 0xFFFF));
  }
};

}  // namespace ui_test
