#pragma once
// Helpers for the element tests: a started library instance, a real window attached the way a
// window host attaches one, and messages sent to an element through the dispatcher with the
// pointer put where the message says.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/win/system.h"
#include "ui/core/module_routines.h"
#include "ui/core/test_window.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_test_support.h"

namespace ui_test {

// Routes a test window's input to its elements the way the window host does, reduced to what the
// element tests need: pointer messages to the element under the pointer or to the one holding
// the press, the focus moving to a pressed element (the old one repainted with lParam 2), the
// click message on a release over the pressed element and on Enter or Space, a double click
// re-sent as a press marked 10086 followed by WM_LBUTTONDBLCLK, typed characters to the focused
// element and the editing keys re-sent to a focused edit box.
class InputRouting {
 public:
  InputRouting(tarvin::ui::UiLibraryInstance& ui, TestWindow& window) : ui_(ui), window_(window) {
    previous_ = static_cast<rt::WNDPROC>(rt::SetWindowLongA(
        window.hwnd(), rt::GWL_WNDPROC,
        static_cast<rt::LONG>(
            rt::RegisterWindowProc([this](rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) {
              return Procedure(w, m, wp, lp);
            }))));
  }
  ~InputRouting() { rt::SetWindowLongA(window_.hwnd(), rt::GWL_WNDPROC, static_cast<rt::LONG>(previous_)); }
  InputRouting(const InputRouting&) = delete;
  InputRouting& operator=(const InputRouting&) = delete;

  // (element key, letter) of each mnemonic registered with the window; the window accepts them.
  std::vector<std::pair<std::int32_t, std::int32_t>> mnemonics;

 private:
  std::int32_t Under(rt::LPARAM lparam) const {
    const float x = static_cast<std::int16_t>(lparam & 0xFFFF);
    const float y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
    const auto& elements = window_.record().elements;
    for (std::size_t i = elements.size(); i > 0; --i) {
      const tarvin::ui::UiElementRecord& r = *elements[i - 1];
      if ((r.active & 1) != 0 && x >= r.rect.x && y >= r.rect.y && x < r.rect.x + r.rect.width &&
          y < r.rect.y + r.rect.height) {
        return static_cast<std::int32_t>(i);
      }
    }
    return 0;
  }
  void Dispatch(std::int32_t element_index, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) {
    if (element_index <= 0) return;
    tarvin::ui::DispatchElementMessage(ui_, window_.index(), element_index, window_.hwnd(), message, wparam,
                                       lparam, 1);
  }
  bool IsEditingKey(rt::WPARAM vk) const {
    const bool ctrl = rt::GetKeyState(rt::VK_CONTROL) < 0;
    if (ctrl && (vk == 0x41 || vk == 0x43 || vk == 0x56 || vk == 0x58)) return true;
    return vk == rt::VK_END || vk == rt::VK_HOME || vk == rt::VK_LEFT || vk == rt::VK_RIGHT ||
           vk == rt::VK_DELETE;
  }

  rt::LRESULT Procedure(rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) {
    tarvin::ui::UiHost& host = window_.host;
    switch (m) {
      case rt::WM_MOUSEMOVE: {
        const std::int32_t target = host.pressed_index != 0 ? host.pressed_index : Under(lp);
        if (host.hover_index != 0 && host.hover_index != target) {
          Dispatch(host.hover_index, rt::WM_PAINT, 0, tarvin::ui::kPaintMouseLeft);
        }
        host.hover_index = target;
        Dispatch(target, m, wp, lp);
        return 0;
      }
      case rt::WM_LBUTTONDOWN: {
        const std::int32_t target = Under(lp);
        if (host.focus_index != 0 && host.focus_index != target) {
          Dispatch(host.focus_index, rt::WM_PAINT, 0, tarvin::ui::kPaintFocusLost);
        }
        host.focus_index = target;
        host.pressed_index = target;
        Dispatch(target, m, wp, lp);
        return 0;
      }
      case rt::WM_LBUTTONUP: {
        const std::int32_t target = host.pressed_index != 0 ? host.pressed_index : Under(lp);
        host.pressed_index = 0;
        Dispatch(target, m, wp, lp);
        if (target != 0 && target == Under(lp)) Dispatch(target, tarvin::ui::kMsgClick, 0, 0);
        return 0;
      }
      case rt::WM_LBUTTONDBLCLK:
        Procedure(w, rt::WM_LBUTTONDOWN, tarvin::ui::kResentInputMarker, lp);
        Dispatch(Under(lp), m, wp, lp);
        return 0;
      case rt::WM_KEYDOWN: {
        const tarvin::ui::UiElementRecord* focused =
            tarvin::ui::ElementRecord(ui_, window_.index(), host.focus_index);
        if (focused == nullptr) return 0;
        if ((wp == rt::VK_SPACE || wp == rt::VK_RETURN) && focused->element->Value() == 0) {
          Dispatch(host.focus_index, tarvin::ui::kMsgClick, 0, 0);
        }
        if (focused->kind == tarvin::ui::kKindEditBox && IsEditingKey(wp)) {
          Dispatch(host.focus_index, rt::WM_CHAR, wp, tarvin::ui::kResentInputMarker);
          Dispatch(host.focus_index, rt::WM_KEYDOWN, wp, tarvin::ui::kResentInputMarker);
        }
        return 0;
      }
      case rt::WM_CHAR:
        Dispatch(host.focus_index, m, wp, lp);
        return 0;
      case tarvin::ui::kMsgRegisterMnemonic:
        mnemonics.push_back({static_cast<std::int32_t>(wp), static_cast<std::int32_t>(lp)});
        return 1;
      default:
        return rt::CallWindowProcA(previous_, w, m, wp, lp);
    }
  }

  tarvin::ui::UiLibraryInstance& ui_;
  TestWindow& window_;
  rt::WNDPROC previous_ = 0;
};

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
