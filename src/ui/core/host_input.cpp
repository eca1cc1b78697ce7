// The window host's procedure: window messages become element messages and event routines
// (hover, press and capture, focus, keys, mnemonics, wheel), edges size the window, the background
// drags it, WM_PAINT is answered from the composition buffer and the fade-in runs on a timer.
#include <cctype>

#include "runtime/controls/control.h"
#include "runtime/gdi/gdi.h"
#include "runtime/win/menu.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/window_host.h"

namespace tarvin::ui {

namespace {

// Mouse coordinates are the signed low and high words of lParam.
int LowWord(rt::LPARAM lparam) { return static_cast<std::int16_t>(lparam & 0xFFFF); }
// The sign matters: with the mouse captured, or on a monitor left of or above the primary one,
// coordinates can be below zero.
int HighWordOf(rt::LPARAM lparam) { return static_cast<std::int16_t>((lparam >> 16) & 0xFFFF); }

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative.
bool ControlDown() { return rt::GetKeyState(rt::VK_CONTROL) < 0; }

void SetSystemCursor(std::uint32_t id) { rt::SetCursor(rt::LoadCursorA(0, id)); }

// The sizing edge under a point (SC_SIZE's low bits), with its cursor set; 0 for none.
int EdgeCode(rt::LPARAM lparam, int width, int height) {
  const int x = LowWord(lparam), y = HighWordOf(lparam);
  // For whole numbers this means x greater than width - 10. In a window 300 wide, 291 is on the
  // right edge and 290 is not.
  const bool right = width - x - 10 < -0.0000001;
  const bool bottom = height - y - 10 < -0.0000001;
  struct Edge {
    int code;
    std::uint32_t cursor;
  };
  // Corners are tested before the sides they share. At the top left they reach 10 pixels across
  // while the plain left edge reaches 8, so x = 9 sizes the corner at y = 5 but nothing at y =
  // 100.
  Edge edge{0, 0};
  if (y < 8 && x < 10) {
    edge = {4, rt::IDC_SIZENWSE};
  } else if (y < 8 && right) {
    edge = {5, rt::IDC_SIZENESW};
  } else if (y < 8) {
    edge = {3, rt::IDC_SIZENS};
  } else if (bottom && x < 10) {
    edge = {7, rt::IDC_SIZENESW};
  } else if (bottom && right) {
    edge = {8, rt::IDC_SIZENWSE};
  } else if (bottom) {
    edge = {6, rt::IDC_SIZENS};
  } else if (x < 8) {
    edge = {1, rt::IDC_SIZEWE};
  } else if (right) {
    edge = {2, rt::IDC_SIZEWE};
  }
  if (edge.code != 0) SetSystemCursor(edge.cursor);
  return edge.code;
}

// The work area as left, top, width + 1, height + 1.
rt::RECT GetWorkArea() {
  // Zeros stand in if the query fails, and the result is then 0, 0, 1, 1.
  rt::RECT area{0, 0, 0, 0};
  rt::SystemParametersInfoA(rt::SPI_GETWORKAREA, 0, &area, 0);
  return rt::RECT{area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1};
}

// An element takes no focus from a cell being typed into, so before its command the cell is taken
// as Enter takes it; a text the cell refuses stops the command. The caption buttons are the frame's.
bool EndsOpenEdits(rt::HWND window, const ElementPlace& element) {
  // The tests run left to right, so an empty place or a caption button passes without ending any
  // edit.
  return !element || element->kind == kKindCaptionButton || rt::EndOpenEdits(window);
}

}  // namespace

// Indexes count from 1 and 0 means no element. A place goes stale when a routine changes the list,
// so callers keep the index and ask again after each call out.
ElementPlace WindowHost::ElementAt(std::int32_t element_index) const {
  return PlaceOfElement(*ui_, window_index, element_index);
}

// Takes the window handle from the record, so once the record is gone the message is dropped
// quietly.
void WindowHost::SendElement(const ElementPlace& element, rt::UINT message, rt::WPARAM wparam,
                             rt::LPARAM lparam, std::int32_t present) {
  const UiWindowRecord* record = Record();
  if (record == nullptr) return;
  DispatchElementMessage(element, record->window, message, wparam, lparam, present);
}

// The routine receives the window, the element's key, its own handle value and its kind, in that
// order. Its result is ignored.
void WindowHost::FireElementEvent(const UiEventRoutine& routine, rt::HWND window,
                                  const ElementPlace& element) {
  if (!routine || !element) return;
  CallByPointer(routine,
                {static_cast<std::int32_t>(window), element->key, element->element->Self(), element->kind});
}

// A result of -1 means the key goes on to its normal handling, and a missing routine gives that
// too. Any other value consumes the key, including the 0 that a routine without a result yields.
std::int32_t WindowHost::FireKeyEvent(const UiEventRoutine& routine, rt::HWND window, std::int32_t vk,
                                      rt::LPARAM lparam) {
  if (!routine) return -1;
  const ElementPlace focused = ElementAt(focus_index);
  return CallByPointer(routine, {static_cast<std::int32_t>(window), focused ? focused->key : 0, vk, lparam});
}

// Last stop for messages that are not answered directly. The message routine comes first and can
// override even a fixed answer; unless it returns -1, its result is final. Then the fixed answer
// counts, and without one the earlier window procedure runs.
rt::LRESULT WindowHost::FinishMessage(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                                      std::optional<rt::LRESULT> fixed, rt::WNDPROC saved) {
  if (on_message) {
    const std::int32_t r =
        CallByPointer(on_message, {static_cast<std::int32_t>(window), static_cast<std::int32_t>(message),
                                   static_cast<std::int32_t>(wparam), lparam});
    if (r != -1) return r;
  }
  if (fixed) return *fixed;
  return rt::CallWindowProcA(saved != 0 ? saved : saved_window_proc, window, message, wparam, lparam);
}

// Walks from the last element to the first, so of two overlapping elements the one later in the
// list wins: 5 before 2. Inactive elements are passed over, and the key is left untouched when
// nothing is hit.
std::int32_t WindowHost::HitTestElements(rt::LPARAM lparam, std::int32_t* key) const {
  const UiWindowRecord* record = Record();
  if (record == nullptr) return 0;
  const auto x = static_cast<float>(LowWord(lparam));
  const auto y = static_cast<float>(HighWordOf(lparam));
  for (auto i = static_cast<std::int32_t>(record->elements.size()); i >= 1; --i) {
    const UiElementRecord& element = *record->elements[i - 1];
    if (element.active != 0 && PointInRectF(element.rect, x, y)) {
      if (key) *key = element.key;
      return i;
    }
  }
  return 0;
}

void WindowHost::ShowSystemMenu(rt::HWND window, rt::LPARAM lparam) {
  const UiWindowRecord* record = Record();
  if (record == nullptr) return;
  const rt::RECT r = record->window_rect;
  rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
  // The menu opens a little below and right of the click, in screen coordinates built from the
  // stored window rectangle. With no flags the choice comes back as WM_COMMAND, which WindowProc
  // turns into WM_SYSCOMMAND.
  rt::TrackPopupMenu(system_menu, 0, r.left + LowWord(lparam) + 5, r.top + HighWordOf(lparam) + 10, 0, window,
                     nullptr);
  rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
}

// Does nothing when no window has the focus or this one already does. Otherwise the other window
// is told of the loss first and the focus is moved afterwards.
void WindowHost::TakeFocusFromOtherWindow(rt::HWND window) {
  const rt::HWND focus = rt::GetFocus();
  if (focus != 0 && focus != window) {
    rt::SendMessageA(focus, rt::WM_KILLFOCUS, 0, 0);
    rt::SetFocus(window);
  }
}

// The click for keys and mnemonics: open edits end first, then the element handles the click, then
// the routine hears of it, then the element repaints. A refused edit stops it before anything has
// happened.
void WindowHost::ClickElement(rt::HWND window, std::int32_t element_index) {
  if (!EndsOpenEdits(window, ElementAt(element_index))) return;
  SendElement(ElementAt(element_index), kMsgClick, 0, 0);
  FireElementEvent(on_click, window, ElementAt(element_index));
  // The click routine may have changed the list; the element is looked up again.
  SendElement(ElementAt(element_index), rt::WM_PAINT, 0, kPaintNormal);
}

// A case that breaks ends in FinishMessage, where the message routine and the earlier procedure
// get their turn. Cases that return a plain value bypass both. Many calls here run routines or
// modal loops that can re-enter this procedure, so indexes are resolved again after them.
rt::LRESULT WindowHost::WindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) {
  UiWindowRecord* record = Record();
  auto refresh_rect = [&] {
    if (UiWindowRecord* r = Record()) rt::GetWindowRect(window, &r->window_rect);
  };
  std::int32_t idx = 0;
  switch (message) {
    case rt::WM_DESTROY: {
      *leave_tracking_place_ = 0;
      // The earlier procedure still hears of its window's end.
      const rt::WNDPROC saved = saved_window_proc;
      // The procedure saved above is passed on explicitly, since FinishMessage prefers it to the
      // member.
      Unregister(window);
      return FinishMessage(window, message, wparam, lparam, std::nullopt, saved);
    }
    case rt::WM_MOVE:
    case rt::WM_EXITSIZEMOVE:
      refresh_rect();
      break;
    case rt::WM_SIZE:
      refresh_rect();
      // The mask undoes LowWord's sign extension: a width of 40000 would otherwise arrive as
      // -25536.
      HandleSize(window, LowWord(lparam) & 0xFFFF, (lparam >> 16) & 0xFFFF);
      return FinishMessage(window, message, wparam, lparam, 0);
    case rt::WM_ACTIVATE:
      // A low word of 0 means the window is being deactivated. The focused element is shown
      // without focus but focus_index is kept, so it has its focus back on the next activation.
      if (variant_.activation_events && focus_index != 0) {
        SendElement(ElementAt(focus_index), rt::WM_PAINT, 0,
                    (wparam & 0xFFFF) == 0 ? kPaintFocusLost : kPaintNormal);
        FireElementEvent((wparam & 0xFFFF) == 0 ? on_blur : on_focus, window, ElementAt(focus_index));
      }
      break;
    case rt::WM_KILLFOCUS:
      // Applies when the keyboard focus goes elsewhere while this window is still the active one.
      // The index is cleared before the repaint, so the element is no longer the focused one when
      // it draws.
      if (focus_index != 0 && rt::GetActiveWindow() == window) {
        const ElementPlace focused = ElementAt(focus_index);
        if (focused && focused->element->Value() == 0) {
          focus_index = 0;
          SendElement(focused, rt::WM_PAINT, 0, kPaintFocusLost);
        }
      }
      break;
    case rt::WM_SETTEXT: {
      const char* text = rt::TextParam(lparam);
      // The caption is drawn here, and the break then lets the earlier procedure store the text.
      DrawCaptionText(text ? text : "", true, true);
      break;
    }
    case rt::WM_PAINT: {
      // Nothing is rendered here; the damaged part is copied from the finished composition.
      // BeginPaint and EndPaint run even without a record, because the area would otherwise stay
      // invalid and WM_PAINT would keep coming.
      rt::PAINTSTRUCT paint;
      const rt::HDC dc = rt::BeginPaint(window, &paint);
      if (record) {
        const rt::RECT& p = paint.rcPaint;
        rt::BitBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, record->composition_dc, p.left,
                   p.top, rt::SRCCOPY);
      }
      rt::EndPaint(window, &paint);
      return FinishMessage(window, message, wparam, lparam, 0);
    }
    case rt::WM_CLOSE:
      // Runs ahead of the earlier procedure, while the window still exists.
      if (close_effect != 0) RunCloseEffect(close_effect);
      break;
    case rt::WM_GETMINMAXINFO: {
      refresh_rect();
      const rt::RECT area = GetWorkArea();
      if (auto* info = rt::ParamAs<rt::MINMAXINFO>(lparam)) {
        // One pixel wider than the work area, exactly as high.
        info->ptMaxSize = rt::POINT{area.right, area.bottom - 1};
        info->ptMaxPosition = rt::POINT{area.left, area.top};
        // The caption buttons must fit: three of them with a close button need 84 + 11 + 40 = 135
        // pixels, without one 124.
        const int close_extra = (caption_button_bits & kFrameCloseButton) ? 11 : 0;
        info->ptMinTrackSize =
            rt::POINT{28 * static_cast<int>(caption_buttons.size()) + close_extra + 40, 40};
      }
      return FinishMessage(window, message, wparam, lparam, 0);
    }
    case rt::WM_WINDOWPOSCHANGING: {
      auto* pos = rt::ParamAs<rt::WINDOWPOS>(lparam);
      // The low word is negative when bit 15 of the flags is set. Such a window being shown and
      // moved is placed flush right just below the screen: 300 wide on 1920 by 1080, it goes to
      // 1620, 1080.
      if (pos && static_cast<std::int16_t>(pos->flags & 0xFFFF) < 0 && (pos->flags & rt::SWP_NOMOVE) == 0 &&
          (pos->flags & rt::SWP_SHOWWINDOW) != 0) {
        pos->x = rt::GetSystemMetrics(rt::SM_CXSCREEN) - pos->cx;
        pos->y = rt::GetSystemMetrics(rt::SM_CYSCREEN);
        return FinishMessage(window, message, wparam, lparam, 0);
      }
      break;
    }
    case rt::WM_NCCALCSIZE:
      // Leaving the proposed rectangles as they are makes the whole window client area, so no
      // standard frame is cut out and mouse coordinates count from the window's corner.
      if (wparam == 1) return 1;
      break;
    case rt::WM_NCACTIVATE:
      // Returning 1 allows the deactivation without the default procedure drawing a standard
      // caption over the window. Activation skips it too unless the window is minimised.
      if (wparam == 0) return 1;
      if (!rt::IsIconic(window)) return 0;
      break;
    case rt::WM_KEYDOWN:
      HandleKeyDown(window, wparam, lparam);
      break;
    case rt::WM_KEYUP:
      HandleKeyUp(window, wparam, lparam);
      break;
    case rt::WM_CHAR:
      HandleChar(window, wparam, lparam);
      break;
    case rt::WM_UNICHAR:
      // A character GBK cannot hold: the focused edit box may refuse it before it becomes "?".
      if (const ElementPlace focused = ElementAt(focus_index); focused && focused->kind == kKindEditBox) {
        // A nonzero answer ends the message here, before the routines and the earlier procedure
        // see it.
        if (DispatchElementMessage(focused, window, rt::WM_UNICHAR, wparam, lparam, 1) != 0) return 1;
      }
      break;
    case rt::WM_SYSKEYDOWN:
      HandleSysKeyDown(window, wparam, lparam);
      break;
    case rt::WM_COMMAND:
      // Choices of the popup opened by ShowSystemMenu arrive here and are passed on as system
      // commands.
      rt::SendMessageA(window, rt::WM_SYSCOMMAND, wparam, 0);
      break;
    case rt::WM_TIMER:
      HandleTimer(window, static_cast<std::uint32_t>(wparam), lparam);
      break;
    case rt::WM_MOUSEMOVE:
      // A tracking request is used up by one WM_MOUSELEAVE. That message clears the flag, and the
      // next move asks again.
      if ((*leave_tracking_place_ & 1) == 0) {
        rt::TRACKMOUSEEVENT track;
        track.dwFlags = rt::TME_LEAVE;
        track.hwndTrack = window;
        *leave_tracking_place_ = rt::TrackMouseEvent(&track);
      }
      RouteMouse(window, message, wparam, lparam, idx);
      break;
    case rt::WM_LBUTTONDOWN:
      RouteMouse(window, message, wparam, lparam, idx);
      // The index is still 0 when the press hit the background or RouteMouse stopped early. With
      // the marker this is a double click, and in the top 25 pixels it switches between maximised
      // and restored.
      if (idx == 0) {
        if (wparam == kResentInputMarker && HighWordOf(lparam) < 25 &&
            (caption_button_bits & kFrameMaximiseButton)) {
          rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
          rt::PostMessageA(window, rt::WM_SYSCOMMAND, rt::IsZoomed(window) ? rt::SC_RESTORE : rt::SC_MAXIMIZE,
                           0);
          rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
        }
      } else if (wparam == kResentInputMarker) {
        // The second press has already gone through RouteMouse as an ordinary one; the double
        // click follows, and its routine is called in place of on_left_down.
        SendElement(ElementAt(idx), rt::WM_LBUTTONDBLCLK, wparam, lparam);
        FireElementEvent(on_double_click, window, ElementAt(idx));
      } else {
        FireElementEvent(on_left_down, window, ElementAt(idx));
      }
      break;
    case rt::WM_LBUTTONUP:
      RouteMouse(window, message, wparam, lparam, idx);
      // RouteMouse has delivered the click by now, so on_click comes before on_left_up.
      if (idx != 0) FireElementEvent(on_left_up, window, ElementAt(idx));
      break;
    case rt::WM_LBUTTONDBLCLK:
      // The double click is sent again as a press with a marker in wparam, so it takes the same
      // way through hit test, focus and capture.
      rt::SendMessageA(window, rt::WM_LBUTTONDOWN, kResentInputMarker, lparam);
      return 0;
    case rt::WM_RBUTTONDOWN: {
      RouteMouse(window, message, wparam, lparam, idx);
      const ElementPlace element = ElementAt(idx);
      if (element) {
        // A key of 0 means there is no icon picture, so it must not match an element whose key is
        // 0.
        if (icon_picture->Key() != 0 && element->key == icon_picture->Key()) ShowSystemMenu(window, lparam);
        // The system menu's loop may have changed the list.
        FireElementEvent(on_right_down, window, ElementAt(idx));
      }
      break;
    }
    case rt::WM_RBUTTONUP:
      RouteMouse(window, message, wparam, lparam, idx);
      if (idx != 0) FireElementEvent(on_right_up, window, ElementAt(idx));
      break;
    case rt::WM_MOUSEWHEEL:
      HandleMouseWheel(window, message, wparam, lparam);
      break;
    case rt::WM_MOUSELEAVE:
      *leave_tracking_place_ = 0;
      if (hover_index != 0) {
        SendElement(ElementAt(hover_index), rt::WM_PAINT, 0, kPaintMouseLeft);
        hover_index = 0;
      }
      rt::ReleaseCapture();
      break;
    case kMsgRegisterMnemonic:
      // The private messages are answered directly and do not reach the message routine.
      return SetMnemonic(static_cast<std::int32_t>(wparam), lparam);
    case kMsgGetSkinImage:
      return static_cast<rt::LRESULT>(skin_image.Handle());
    case kMsgGetThemeColour:
      return static_cast<rt::LRESULT>(theme_colour);
    default:
      break;
  }
  return FinishMessage(window, message, wparam, lparam);
}

// Edges come first, then a running press, then hover and new presses. The caller starts idx at 0,
// and it stays 0 when an edge or a rebuild takes the message, or when a captured message is not
// the button's release.
void WindowHost::RouteMouse(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam,
                            std::int32_t& idx) {
  if ((variant_.mouse_waits_for_rebuild && rebuilding) || EdgeSizing(window, message, lparam)) return;
  if (captured) {
    // While captured, messages go to the pressed element wherever the pointer is, so it can follow
    // a drag beyond its own rectangle.
    const std::int32_t pressed = pressed_index;
    SendElement(ElementAt(pressed), message, wparam, lparam);
    if (message != rt::WM_LBUTTONUP) return;
    // The capture ends before the click is delivered, so a routine that opens a menu or another
    // window does not run with the mouse still held.
    rt::ReleaseCapture();
    std::int32_t key = 0;
    idx = HitTestElements(lparam, &key);
    // A click needs press and release on the same element: pressing 4 and letting go over 5 clicks
    // neither. The element hears of it first, then the icon's menu opens, then the routine is
    // called.
    if (idx == pressed && idx != 0 && EndsOpenEdits(window, ElementAt(idx))) {
      SendElement(ElementAt(idx), kMsgClick, 0, 0);
      if (icon_picture->Key() != 0 && key == icon_picture->Key()) ShowSystemMenu(window, lparam);
      FireElementEvent(on_click, window, ElementAt(idx));
    }
    pressed_index = 0;
    captured = false;
    return;
  }
  idx = HitTestElements(lparam);
  // The old element is told the pointer has left before the new one is told it has entered. An
  // element that has become inactive or vanished gets neither notice.
  if (hover_index != idx && hover_index != 0) {
    const ElementPlace hovered = ElementAt(hover_index);
    if (hovered && hovered->active) {
      SendElement(hovered, rt::WM_PAINT, 0, kPaintMouseLeft);
      FireElementEvent(on_mouse_leave, window, ElementAt(hovered.index));
    }
  }
  if (idx > 0) {
    const ElementPlace element = ElementAt(idx);
    if (message == rt::WM_LBUTTONDOWN) {
      // A tab stop whose value is 0 takes the focus and the capture. Any other element acts as
      // background for dragging, though it still receives the press below.
      if (element->tab_stop && element->element->Value() == 0) {
        keyboard_focus = false;
        captured = true;
        pressed_index = idx;
        rt::SetCapture(window);
        const std::int32_t old = focus_index;
        // The index changes before the blur and focus routines run, so both already see the new
        // focus. Pressing the element that has the focus skips the blur but still calls on_focus.
        focus_index = idx;
        const ElementPlace previous = ElementAt(old);
        if (old != idx && previous && previous->active) {
          SendElement(previous, rt::WM_PAINT, 0, kPaintFocusLost);
          FireElementEvent(on_blur, window, ElementAt(old));
        }
        FireElementEvent(on_focus, window, ElementAt(idx));
        TakeFocusFromOtherWindow(window);
      } else if ((no_drag & 1) == 0) {
        // Pretending that the caption was pressed makes Windows run its own move loop. The call
        // returns when the drag is over.
        rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
      }
    }
    SendElement(ElementAt(idx), message, wparam, lparam);
    // The element's handler, and the routines above, may have removed it.
    const ElementPlace routed = ElementAt(idx);
    if (!routed) {
      hover_index = 0;
      return;
    }
    const std::int32_t cursor = routed->element->Cursor();
    // The arrow and 0 are left alone, so the cursor changes just for elements that ask for a
    // special one.
    if (cursor != static_cast<std::int32_t>(rt::IDC_ARROW) && cursor != 0) {
      SetSystemCursor(static_cast<std::uint32_t>(cursor));
    }
    // hover_index still holds the old value here and is updated at the end, so this runs once on
    // entry and not on each move. The enter routine may change the list, hence the fresh lookup
    // before the tooltip is set from the text.
    if (message == rt::WM_MOUSEMOVE && hover_index != idx) {
      FireElementEvent(on_mouse_enter, window, routed);
      if (const ElementPlace entered = ElementAt(idx)) {
        if (!entered->element->text().empty()) entered->element->SetTooltip(entered->element->text());
      }
    }
  } else if (message == rt::WM_LBUTTONDOWN) {
    // The background has no press to handle, but a click on it still brings the keyboard focus to
    // this window and can drag it.
    TakeFocusFromOtherWindow(window);
    if ((no_drag & 1) == 0) rt::SendMessageA(window, rt::WM_NCLBUTTONDOWN, rt::HTCAPTION, 0);
  }
  hover_index = idx;
}

// True means the message belongs to an edge and RouteMouse stops. A fixed size, a running press
// and a maximised window rule sizing out, as do messages other than moves and the two button
// presses.
bool WindowHost::EdgeSizing(rt::HWND window, rt::UINT message, rt::LPARAM lparam) {
  if (fixed_size != 0 || captured) return false;
  if (message != rt::WM_MOUSEMOVE && message != rt::WM_LBUTTONDOWN && message != rt::WM_RBUTTONDOWN)
    return false;
  if (rt::IsZoomed(window)) return false;
  const int code = EdgeCode(lparam, window_size.first, window_size.second);
  if (code == 0) return false;
  // The hovered element lies under or near the edge, so it is repainted as left before sizing
  // starts.
  if (hover_index != 0) SendElement(ElementAt(hover_index), rt::WM_PAINT, 0, kPaintLeftForEdge);
  // The edge code is added to the command: 2 sizes the right side, 8 the bottom right corner.
  // Windows then runs its sizing loop inside this call.
  if (message == rt::WM_LBUTTONDOWN) rt::SendMessageA(window, rt::WM_SYSCOMMAND, rt::SC_SIZE + code, 0);
  return true;
}

void WindowHost::HandleSize(rt::HWND window, int width, int height) {
  // Minimising reports 0 by 0; the old buffers and size are kept for the return.
  if (width == 0 && height == 0) return;
  UiWindowRecord* record = Record();
  if (record == nullptr) return;
  // The new size and buffers must be in place before the routine runs, and the routine comes
  // before SetBackground so that changes it makes to the elements are already there by then.
  window_size = {width, height};
  CreateBackBuffer(width, height, record->background_dc, background_bitmap, background_old_bitmap,
                   record->background_graphics);
  if (record->Layered()) {
    CreateBackBuffer(width, height, record->presented_dc, layered_bitmap, layered_old_bitmap,
                     record->presented_graphics);
  }
  CallByPointer(on_resized, {static_cast<std::int32_t>(window), width, height});
  SetBackground({.colour = theme_colour});
}

// Serves two kinds of timer: the fade-in, known by its fixed identifier, and element timers, whose
// identifier names the element.
void WindowHost::HandleTimer(rt::HWND window, std::uint32_t id, rt::LPARAM lparam) {
  UiWindowRecord* record = Record();
  if (record == nullptr) return;
  if (id == kFadeInTimer) {
    rt::HDC target = record->window_dc;
    if (record->Layered()) {
      target = record->presented_dc;
      PresentLayeredWindow(window, target, record->Width(), record->Height());
    }
    std::int32_t& alpha = *fade_alpha_place_;
    // Starting from 0, the steps of 51 give 51, 102, 153, 204 and 255, so five ticks blend and the
    // sixth stops the timer. The last blend is fully opaque. Alpha returns to 0 for the next fade,
    // and clearing rebuilding lets element timers through again.
    if (alpha > 254) {
      rebuilding = false;
      rt::KillTimer(window, kFadeInTimer);
      alpha = 0;
    } else {
      alpha += 51;
      rt::BLENDFUNCTION blend;
      blend.SourceConstantAlpha = static_cast<std::uint8_t>(alpha);
      rt::AlphaBlend(target, 0, 0, window_size.first, window_size.second, record->composition_dc, 0, 0,
                     window_size.first, window_size.second, blend);
    }
    return;
  }
  // Element timers are passed over while the window is rebuilt, but they are not stopped.
  if (rebuilding) return;
  // An element timer names its element by indexes (ElementTimerId); one naming another window is
  // stale and never reaches that window's element.
  const ElementPlace element = static_cast<std::int32_t>(id & 0xFFFF) == window_index
                                   ? Place().Element(static_cast<std::int32_t>(id >> 16))
                                   : ElementPlace{};
  // The low half of the identifier is the window and the high half the element: 0x00030002 means
  // element 3 of window 2.
  if (element) {
    DispatchElementMessage(element, window, rt::WM_TIMER, id, lparam, 1);
  } else if (!variant_.keeps_stale_element_timers) {
    rt::KillTimer(window, id);
  }
}

void WindowHost::HandleKeyDown(rt::HWND window, rt::WPARAM vk, rt::LPARAM lparam) {
  // Without a focused element the routine hears of the key just when the window asks for that, and
  // its answer changes nothing.
  if (!ElementAt(focus_index)) {
    if (keys_without_focus) FireKeyEvent(on_key_down, window, static_cast<std::int32_t>(vk), lparam);
    return;
  }
  // The routine goes first; any answer but -1 keeps the key from the element.
  if (FireKeyEvent(on_key_down, window, static_cast<std::int32_t>(vk), lparam) != -1) return;
  // The key routine may have moved the focus or changed the list.
  const ElementPlace focused = ElementAt(focus_index);
  if (!focused) return;
  if (focused->kind == kKindEditBox) {
    // These keys are sent as WM_CHAR with a marker in lparam. The marker is needed because key
    // codes and characters overlap: VK_DELETE is 0x2E, the code of a full stop, and VK_LEFT is
    // 0x25, a percent sign.
    const bool command = (ControlDown() && (vk == 'A' || vk == 'C' || vk == 'V' || vk == 'X')) ||
                         vk == rt::VK_DELETE || vk == rt::VK_HOME || vk == rt::VK_END || vk == rt::VK_LEFT ||
                         vk == rt::VK_RIGHT;
    if (command) SendElement(focused, rt::WM_CHAR, vk, kResentInputMarker);
  } else if (vk == rt::VK_TAB) {
    // Ctrl+Tab concerns tab strips alone. Plain Tab does nothing here and moves the focus when the
    // key is released, in HandleKeyUp.
    if (ControlDown() && focused->kind == kKindTabStrip) SendElement(focused, kMsgCtrlTab, 0, 0);
  } else if (vk == rt::VK_SPACE || vk == rt::VK_RETURN) {
    if (focused->active && focused->element->Value() == 0) ClickElement(window, focus_index);
  }
  // The click above may have moved the focus or removed the element, so the key goes to whatever
  // has the focus now.
  if (const ElementPlace now = ElementAt(focus_index)) SendElement(now, rt::WM_KEYDOWN, vk, lparam);
}

void WindowHost::HandleKeyUp(rt::HWND window, rt::WPARAM vk, rt::LPARAM lparam) {
  if (vk != rt::VK_TAB) {
    if (!ElementAt(focus_index)) return;
    if (FireKeyEvent(on_key_up, window, static_cast<std::int32_t>(vk), lparam) != -1) return;
    SendElement(ElementAt(focus_index), rt::WM_KEYUP, vk, lparam);
    return;
  }
  // Ctrl+Tab was already dealt with on the way down and must not move the focus as well.
  if (ControlDown()) return;
  const WindowPlace here = PlaceOfWindow(*ui_, window_index);
  if (!here || Record() == nullptr) return;
  const std::int32_t count = here.ElementCount();
  const std::int32_t start = focus_index;
  // The focus can land on an active tab stop with value 0. Caption buttons and the icon picture
  // are left out, so Tab stays within the window's content.
  auto qualifies = [&](std::int32_t i) {
    const ElementPlace e = here.Element(i);
    return e && e->active && e->element->Value() == 0 && e->tab_stop && e->kind != kKindCaptionButton &&
           !(icon_picture->Key() != 0 && e->key == icon_picture->Key());
  };
  // One round through the list at most: with no element that qualifies the focus ends at 0.
  std::int32_t next = 0;
  // The search starts behind the current element and wraps: with 5 elements and focus on 4 it
  // tries 5, 1, 2, 3 and 4. The start comes last, so a sole candidate keeps the focus. A start of
  // 0 begins at 1, and one beyond the end wraps to 1.
  for (std::int32_t step = 1, i = start; step <= count; ++step) {
    i = i >= count ? 1 : i + 1;
    if (qualifies(i)) {
      next = i;
      break;
    }
  }
  // The blur routine runs while focus_index still names the old element, unlike the mouse path,
  // where the index has changed by then.
  const ElementPlace old = here.Element(start);
  if (old && old->active) {
    SendElement(old, rt::WM_PAINT, 0, kPaintFocusLost);
    FireElementEvent(on_blur, window, ElementAt(start));
  }
  focus_index = next;
  // The blur routine may have shortened the list, so the chosen index is checked again and the
  // focus drops to 0 if nothing is there.
  if (const ElementPlace focused = ElementAt(next)) {
    keyboard_focus = true;
    SendElement(focused, rt::WM_PAINT, 0, kPaintNormal);
    FireElementEvent(on_focus, window, ElementAt(next));
    TakeFocusFromOtherWindow(window);
  } else {
    focus_index = 0;
  }
}

void WindowHost::HandleChar(rt::HWND window, rt::WPARAM ch, rt::LPARAM lparam) {
  if (!ElementAt(focus_index)) return;
  // The character reaches the focused element just when the routine is absent or answers -1; the
  // element is looked up again because the routine may have moved the focus.
  if (FireKeyEvent(on_char, window, static_cast<std::int32_t>(ch), lparam) != -1) return;
  SendElement(ElementAt(focus_index), rt::WM_CHAR, ch, lparam);
}

// An element key has at most one letter here, while several keys may share a letter. The result is
// 1 when the list was changed or confirmed and 0 when there was no entry to remove.
std::int32_t WindowHost::SetMnemonic(std::int32_t key, std::int32_t letter) {
  for (auto it = mnemonics.begin(); it != mnemonics.end(); ++it) {
    if (it->second != key) continue;
    if (letter == 0) {
      // Erasing invalidates the iterator, which is harmless because the function returns before
      // the loop would advance it.
      mnemonics.erase(it);
    } else {
      it->first = letter;
    }
    return 1;
  }
  if (letter == 0) return 0;
  mnemonics.emplace_back(letter, key);
  return 1;
}

void WindowHost::HandleSysKeyDown(rt::HWND window, rt::WPARAM vk, rt::LPARAM) {
  // Both sides are lowered, so S and s match. The cast to unsigned char keeps the argument in the
  // range tolower accepts.
  const auto wanted = std::tolower(static_cast<unsigned char>(vk & 0xFF));
  // A click may change the list; walk a copy.
  const auto entries = mnemonics;
  for (const auto& [letter, key] : entries) {
    if (std::tolower(static_cast<unsigned char>(letter & 0xFF)) != wanted) continue;
    // Mnemonics store keys and not indexes, because indexes shift when the list changes. An entry
    // that is missing, inactive or has a nonzero value is passed over, so a later element with the
    // same letter can still answer.
    const ElementPlace element = PlaceOfWindow(*ui_, window_index).ElementWithKey(key);
    if (element && element->active && element->element->Value() == 0) {
      ClickElement(window, element.index);
      return;
    }
  }
}

void WindowHost::HandleMouseWheel(rt::HWND, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) {
  const UiWindowRecord* record = Record();
  if (record == nullptr) return;
  // Wheel messages carry screen coordinates, unlike the other mouse messages, so the window's
  // corner is subtracted before the hit test.
  const int x = LowWord(lparam) - record->window_rect.left;
  const int y = HighWordOf(lparam) - record->window_rect.top;
  // Packs the point as HitTestElements expects it: 100, 50 becomes 0x00320064. The mask keeps the
  // sign bits of a negative x out of the upper half, where y is.
  const std::int32_t idx = HitTestElements((x & 0xFFFF) | (y << 16));
  // The element receives the original lparam, still in screen coordinates. The wheel goes to the
  // element under the pointer, whichever has the focus.
  if (idx > 0) SendElement(ElementAt(idx), message, wparam, lparam, 0);
}

}  // namespace tarvin::ui
