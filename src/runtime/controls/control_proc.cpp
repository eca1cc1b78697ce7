// The window procedure of every control: input messages become the control's events (after the
// form's shortcut keys and key preview), and what the handlers leave goes on to DefWindowProcA,
// which lets the Qt widget do its own handling.
#include <QTimer>

#include "runtime/controls/control_core.h"
#include "runtime/controls/form_menu.h"
#include "runtime/controls/open_edits.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace rt::controls {
namespace {

// Turns window messages into control events. ControlProc looks up the core and hands keys to
// KeyDown, KeyUp and Character, which ask the form first, then the control's handler, and last
// DefWindowProcA; a key set to 0 or a destroyed window ends that path. Handlers may destroy the
// control, so what is needed later is copied from the core before an event is raised, and the
// window is checked after it. NoteInput and FocusArrived share the form's focus_held, which keeps
// a focus handler that opened a box from running again too early.
int SignedLow(LPARAM lparam) { return static_cast<std::int16_t>(lparam & 0xFFFF); }
// The sign is kept because a captured pointer can lie above or left of the control: 0xFFFB is -5,
// not 65531.
int SignedHigh(LPARAM lparam) { return static_cast<std::int16_t>((lparam >> 16) & 0xFFFF); }

// Input marks the cause of the changes it brings about until the message loop turns again.
FormState* FormStateOf(HWND form) {
  ControlCore* core = CoreOf(form);
  // Null when the form is gone and also for a control that is no form, so callers must test it.
  return core ? core->form_state.get() : nullptr;
}

void NoteInput(ControlCore& core, int cause) {
  core.input_cause = cause;
  // Input on another control than the held one: the press that gave the held one the focus (it
  // arrives after the focus) releases nothing.
  if (FormState* state = FormStateOf(core.form); state && state->focus_held != core.hwnd)
    state->focus_held = 0;
  // Only the handle is captured: the control may be gone when the timer fires, and CoreOf then
  // finds nothing.
  const HWND hwnd = core.hwnd;
  // A zero timer fires when the loop next turns, so ChangeCause reports mouse or keyboard for
  // changes made while this message is handled, not for later ones.
  QTimer::singleShot(0, [hwnd] {
    if (ControlCore* later = CoreOf(hwnd)) later->input_cause = 0;
  });
}

// A focus handler that opened a box (or any modal window) does not run again for its control until
// the user gives the form other input, and never inside itself: the focus that the closing box
// gives back, or that a command the handler started moves there again, would bring the box back
// for ever (each answer the next box, unanswered a stack without end).
void FocusArrived(ControlCore& core) {
  const HWND hwnd = core.hwnd;
  const FormState* state = FormStateOf(core.form);
  if (core.focus_running || (state && state->focus_held == hwnd)) return;
  core.focus_running = true;
  // The count is compared after the handler: 4 before and 5 after means it opened a modal loop,
  // even though that loop has ended by now.
  const unsigned long loops = ModalLoopsOpened();
  Fire(hwnd, Event::kGotFocus);
  ControlCore* after = CoreOf(hwnd);  // the handler may have destroyed the control
  if (!after) return;
  after->focus_running = false;
  if (ModalLoopsOpened() == loops) return;
  // Held until NoteInput sees a key or button press on another control of this form; input on the
  // held control itself does not release it.
  if (FormState* held = FormStateOf(after->form)) held->focus_held = hwnd;
}

// For these kinds ControlProc raises kClick itself, when the left button is released inside the
// control. Clicks of other kinds are not raised in this procedure.
bool ClicksOnRelease(Kind kind) {
  return kind == Kind::kLabel || kind == Kind::kPicture || kind == Kind::kPanel || kind == Kind::kGroupBox;
}

bool RaisesEnter(Kind kind) {
  return kind == Kind::kEdit || kind == Kind::kList || kind == Kind::kTickList || kind == Kind::kCombo ||
         kind == Kind::kTree;
}

HWND TopLevelOf(HWND hwnd) {
  HWND top = hwnd;
  while (top != 0 && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  return top;
}

int CurrentItem(const ControlCore& core) { return core.current_item ? core.current_item() : -1; }

LRESULT KeyDown(ControlCore& core, UINT message, WPARAM wparam, LPARAM lparam) {
  // Copied out now, because `core` may dangle once a shortcut or handler has run.
  const HWND hwnd = core.hwnd;
  const HWND form = core.form;
  const Kind kind = core.kind;
  // Noted before any handler runs, so changes those handlers bring about already count as caused
  // by the keyboard.
  NoteInput(core, kCauseKeyboard);
  int key = static_cast<int>(wparam);
  const int shift = ShiftState();
  // VK_F1 + 3 is F4. The close is posted, not sent, so the form is not torn down while this key is
  // still being handled. Neither preview nor the control's handler sees the key.
  if (message == WM_SYSKEYDOWN && key == static_cast<int>(VK_F1 + 3) && (shift & kAltMask)) {
    PostMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4 closes the form, not the control
    return 0;
  }
  // The preview handler may put another key in place; the control's handler, the mnemonic and the
  // Enter test below then work with that one.
  if (!FormSeesKeyDown(form, &key, shift) || !IsWindow(hwnd)) return 0;
  ControlEvent record;
  record.key = key;
  record.shift = shift;
  Fire(hwnd, Event::kKeyDown, record);
  if (!IsWindow(hwnd) || record.key == 0) return 0;
  // Comes after both handlers, so either can keep an Alt key from clicking a button. A click uses
  // the key up.
  if (message == WM_SYSKEYDOWN && (shift & kAltMask) && ClickMnemonic(form, key)) return 0;
  // The message goes on with its original wparam; of the control handler's answer only zero
  // counts.
  const LRESULT result = DefWindowProcA(hwnd, message, wparam, lparam);
  if (key == static_cast<int>(VK_RETURN) && RaisesEnter(kind)) {
    // Enter is raised after the widget has handled the key, so the item reported is the one
    // current by then. The core is looked up again because that handling may have destroyed the
    // control.
    if (ControlCore* still = CoreOf(hwnd)) {
      ControlEvent enter;
      enter.item = CurrentItem(*still);
      Fire(hwnd, Event::kEnter, enter);
    }
  }
  return result;
}

LRESULT KeyUp(ControlCore& core, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND hwnd = core.hwnd;
  int key = static_cast<int>(wparam);
  const int shift = ShiftState();
  // A release is not noted as input, so it neither sets a change cause nor frees a held focus
  // handler.
  if (!FormSeesKeyUp(core.form, &key, shift) || !IsWindow(hwnd)) return 0;
  ControlEvent record;
  record.key = key;
  record.shift = shift;
  Fire(hwnd, Event::kKeyUp, record);
  if (!IsWindow(hwnd) || record.key == 0) return 0;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT Character(ControlCore& core, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND hwnd = core.hwnd;
  int key = static_cast<int>(wparam);
  if (!FormSeesChar(core.form, &key) || !IsWindow(hwnd)) return 0;
  // No shift state is filled in for characters; `shift` stays 0.
  ControlEvent record;
  record.key = key;
  Fire(hwnd, Event::kChar, record);
  if (!IsWindow(hwnd) || record.key == 0) return 0;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

int MouseButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return kRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return kMiddleButton;
    default:
      // Only button messages are passed in, so what is neither right nor middle is the left one.
      return kLeftButton;
  }
}

void MouseEvent(HWND hwnd, Event event, UINT message, LPARAM lparam, int item = -1) {
  ControlEvent record;
  record.key = MouseButtonOf(message);
  record.shift = ShiftState();
  record.x = SignedLow(lparam);
  record.y = SignedHigh(lparam);
  record.item = item;
  Fire(hwnd, event, record);
}

}  // namespace

int ShiftState() {
  int shift = 0;
  // GetKeyState is negative while the key is down. The lowest bit only tells the toggle state, so
  // testing for non-zero would be wrong.
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

bool FormSeesKeyDown(HWND form, int* key, int shift) {
  ControlCore* core = CoreOf(form);
  if (!core || !core->form_state) return true;
  // Shortcuts come before preview, so a key that ran a menu command never reaches the preview
  // handler.
  if (core->form_state->menu && core->form_state->menu->RunShortcut(*key, shift)) return false;
  core = CoreOf(form);
  // The menu may have run code, hence the second lookup. Without preview the answer only tells
  // whether the form still exists.
  if (!core || !core->form_state->key_preview) return core != nullptr;
  ControlEvent record;
  record.key = *key;
  record.shift = shift;
  Fire(form, Event::kKeyDown, record);
  *key = record.key;
  return IsWindow(form) && *key != 0;
}

bool FormSeesKeyUp(HWND form, int* key, int shift) {
  ControlCore* core = CoreOf(form);
  // Releases skip the menu, as shortcuts act on the press; without preview the control gets them
  // directly.
  if (!core || !core->form_state || !core->form_state->key_preview) return true;
  ControlEvent record;
  record.key = *key;
  record.shift = shift;
  Fire(form, Event::kKeyUp, record);
  *key = record.key;
  return IsWindow(form) && *key != 0;
}

bool FormSeesChar(HWND form, int* key) {
  ControlCore* core = CoreOf(form);
  if (!core || !core->form_state || !core->form_state->key_preview) return true;
  ControlEvent record;
  record.key = *key;
  Fire(form, Event::kChar, record);
  *key = record.key;
  // The form's handler may have closed the form, so a vanished form uses the character up just as
  // a zero key does.
  return IsWindow(form) && *key != 0;
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlCore* core = CoreOf(hwnd);
  // Also covers messages that arrive while a widget is being adopted, before RegisterCore has
  // filed its core.
  if (!core) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_DESTROY:
      // This frees the core, so `core` must not be used from here on; the default procedure below
      // needs only the message's own values.
      ForgetCore(hwnd);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return KeyDown(*core, message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return KeyUp(*core, message, wparam, lparam);
    case WM_CHAR:
      return Character(*core, message, wparam, lparam);
    case WM_SETFOCUS:
      FocusArrived(*core);
      break;
    case WM_KILLFOCUS:
      Fire(hwnd, Event::kLostFocus);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      NoteInput(*core, kCauseMouse);
      MouseEvent(hwnd, Event::kMouseDown, message, lparam);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // Kind, item and area are read before kMouseUp is raised, since its handler may destroy the
      // control or change its items. The right click thus reports the item that was under the
      // pointer at the release.
      const Kind kind = core->kind;
      const int item = core->item_at ? core->item_at(SignedLow(lparam), SignedHigh(lparam)) : -1;
      const QRect area = core->widget ? core->widget->rect() : QRect();
      MouseEvent(hwnd, Event::kMouseUp, message, lparam);
      if (!IsWindow(hwnd)) return 0;
      // A release outside makes no click, so the user can drag off to take a press back. In a
      // control 100 wide, x = 99 is inside and x = 100 is not.
      const bool inside = area.contains(SignedLow(lparam), SignedHigh(lparam));
      if (message == WM_RBUTTONUP && inside) MouseEvent(hwnd, Event::kRightClick, message, lparam, item);
      if (message == WM_LBUTTONUP && inside && ClicksOnRelease(kind)) Fire(hwnd, Event::kClick);
      if (!IsWindow(hwnd)) return 0;
      break;
    }
    case WM_LBUTTONDBLCLK: {
      NoteInput(*core, kCauseMouse);
      ControlEvent record;
      // Reports the current item, not the one under the pointer; x and y tell where the double
      // click fell.
      record.item = CurrentItem(*core);
      record.x = SignedLow(lparam);
      record.y = SignedHigh(lparam);
      Fire(hwnd, Event::kDoubleClick, record);
      if (!IsWindow(hwnd)) return 0;
      break;
    }
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF);
      ControlEvent record;
      record.value = delta / WHEEL_DELTA;
      // The division drops parts of a step: 240 gives 2 and 60 gives 0. Fine-grained wheels send
      // such small deltas, so any movement counts as at least one step in its direction.
      if (record.value == 0 && delta != 0) record.value = delta > 0 ? 1 : -1;
      record.shift = ShiftState();
      Fire(hwnd, Event::kWheel, record);
      if (!IsWindow(hwnd)) return 0;
      break;
    }
    case WM_HOTKEY: {
      ControlEvent record;
      record.value = static_cast<int>(wparam);
      // The high word of lparam holds the virtual key and the low word the MOD_ flags, whose bits
      // differ from the event's shift masks and are translated one by one.
      record.key = static_cast<int>((lparam >> 16) & 0xFFFF);
      const UINT modifiers = lparam & 0xFFFF;
      record.shift = ((modifiers & MOD_SHIFT) ? kShiftMask : 0) |
                     ((modifiers & MOD_CONTROL) ? kCtrlMask : 0) | ((modifiers & MOD_ALT) ? kAltMask : 0);
      // Open cells are taken first, so the command works with what was typed. When a cell refuses
      // its text, the hot key is used up without an event.
      if (!EndOpenEdits(hwnd)) return 0;
      Fire(hwnd, Event::kHotKey, record);
      return 0;
    }
    case WM_TIMER:
      // Only timer controls turn this into a tick; timers set on other windows go to the default
      // procedure.
      if (core->kind == Kind::kTimer) {
        Fire(hwnd, Event::kTick);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

WNDPROC ControlProcHandle() {
  // Made once and kept, so every control class and window shares the same procedure handle.
  static const WNDPROC handle = WindowProcOf(&ControlProc);
  return handle;
}

}  // namespace rt::controls
