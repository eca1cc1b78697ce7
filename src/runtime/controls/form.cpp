// Forms: their window procedure (the form's events), showing, closing, size and state.
#include "runtime/controls/form.h"

#include <QPainter>

#include "runtime/app/app.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/modal_internal.h"
#include "runtime/gdi/gdi_surface.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "runtime/win/window_internal.h"

namespace rt {

using controls::ControlCore;
using controls::CoreOf;
using controls::Fire;
using controls::FormState;

namespace {

// Turns window messages into form events and gives the Form class its operations on that window.
// Create makes the window, attaches a core with a FormState and raises kCreated; from then on
// FormProc looks up that core for each message, fires the matching event and lets the handler's
// answer decide whether default handling follows. Form methods and FormProc share the FormState:
// the menu pointer, the modal and key preview flags, the back colour and the waiting close. A
// handler may destroy the window, so code that goes on after an event checks the handle or looks
// the state up again.
constexpr char kFormClass[] = "RtForm";

void PaintBackColour(HWND hwnd, const QColor& colour) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(hwnd, &paint);
  // A DC without a surface is left unpainted, yet EndPaint still has to run to match BeginPaint.
  if (QImage* surface = SurfaceOfDC(dc)) {
    QPainter painter(surface);
    // The right and bottom of rcPaint lie outside the area, while QRect takes a width and a
    // height, so left 10 and right 50 give a width of 40.
    painter.fillRect(QRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                           paint.rcPaint.bottom - paint.rcPaint.top),
                     colour);
  }
  EndPaint(hwnd, &paint);
}

// Offers a key in a fixed order: menu shortcut, kKeyDown handler, Alt mnemonic, default handling.
// A shortcut that takes the key ends the call at once, because its handler may have destroyed the
// window.
LRESULT FormKeyDown(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  int key = static_cast<int>(wparam);
  const int shift = controls::ShiftState();
  ControlCore* core = CoreOf(hwnd);
  if (core->form_state->menu && core->form_state->menu->RunShortcut(key, shift)) return 0;
  ControlEvent record;
  record.key = key;
  record.shift = shift;
  Fire(hwnd, Event::kKeyDown, record);
  // A handler swallows the key by setting record.key to 0. Another value does not replace the key,
  // since the default handling below gets the original wparam.
  if (!IsWindow(hwnd) || record.key == 0) return 0;
  if (message == WM_SYSKEYDOWN && (shift & kAltMask) && controls::ClickMnemonic(hwnd, key)) return 0;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Serves key up and character messages, which skip the menu and the mnemonics. As with key down, a
// key set to 0 by the handler stops the default handling.
LRESULT FormKeyEvent(HWND hwnd, Event event, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlEvent record;
  record.key = static_cast<int>(wparam);
  record.shift = controls::ShiftState();
  Fire(hwnd, event, record);
  if (!IsWindow(hwnd) || record.key == 0) return 0;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void FormMouseEvent(HWND hwnd, Event event, int button, LPARAM lparam) {
  ControlEvent record;
  record.key = button;
  record.shift = controls::ShiftState();
  // The cast to 16 bits keeps the sign, as a position left of or above the client area is
  // negative: 0xFFFB becomes -5, not 65531.
  record.x = static_cast<std::int16_t>(lparam & 0xFFFF);
  record.y = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
  Fire(hwnd, event, record);
}

LRESULT FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlCore* core = CoreOf(hwnd);
  // Until Create has set form_state, messages get default handling only, so those sent while the
  // window is being made raise no events.
  if (!core || !core->form_state) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_CLOSE: {
      // This test comes before kMayClose, so the handler is not asked while the form is busy.
      if (IsFormBusy(hwnd)) {
        core->form_state->close_waiting = true;  // repeated when the work ends
        return 0;
      }
      ControlEvent record;
      Fire(hwnd, Event::kMayClose, record);
      // A refusal stops here. Otherwise the message goes on to DefWindowProcA, which destroys the
      // window.
      if (record.cancel || !IsWindow(hwnd)) return 0;
      break;
    }
    case WM_SIZE: {
      ControlEvent record;
      record.x = static_cast<int>(lparam & 0xFFFF);
      record.y = static_cast<int>((lparam >> 16) & 0xFFFF);
      Fire(hwnd, Event::kResized, record);
      return 0;
    }
    case WM_DESTROY:
      // The event goes out before the core is forgotten, so its handlers can still reach the
      // form's state.
      Fire(hwnd, Event::kDestroyed);
      controls::ForgetCore(hwnd);
      break;
    case WM_LBUTTONDOWN:
      FormMouseEvent(hwnd, Event::kMouseDown, kLeftButton, lparam);
      return 0;
    case WM_RBUTTONDOWN:
      FormMouseEvent(hwnd, Event::kMouseDown, kRightButton, lparam);
      return 0;
    case WM_LBUTTONUP:
      FormMouseEvent(hwnd, Event::kMouseUp, kLeftButton, lparam);
      return 0;
    case WM_RBUTTONUP:
      FormMouseEvent(hwnd, Event::kMouseUp, kRightButton, lparam);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Windows sends this message in place of the second button down, so a double click raises
      // kMouseDown, kMouseUp, kDoubleClick, kMouseUp.
      FormMouseEvent(hwnd, Event::kDoubleClick, kLeftButton, lparam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return FormKeyDown(hwnd, message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return FormKeyEvent(hwnd, Event::kKeyUp, message, wparam, lparam);
    case WM_CHAR:
      return FormKeyEvent(hwnd, Event::kChar, message, wparam, lparam);
    case WM_PAINT:
      if (core->form_state->back_colour.isValid()) {
        PaintBackColour(hwnd, core->form_state->back_colour);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

void RegisterFormClass() {
  WNDCLASSEXA window_class;
  // Without CS_DBLCLKS a window gets no WM_LBUTTONDBLCLK, and kDoubleClick would not be raised.
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = WindowProcOf(&FormProc);
  window_class.lpszClassName = kFormClass;
  window_class.hCursor = LoadCursorA(0, IDC_ARROW);
  // A class background given as a system colour is the colour's index plus one. It serves forms
  // without a back colour of their own, whose WM_PAINT goes to the default handling.
  window_class.hbrBackground = COLOR_BTNFACE + 1;
  RegisterClassExA(&window_class);
}

// Works out both style words. Borderless and tool window forms return early, so the button options
// have no effect on them.
DWORD StyleOf(const FormOptions& options, DWORD* ex_style) {
  DWORD style = 0;
  *ex_style = options.topmost ? WS_EX_TOPMOST : 0;
  switch (options.border) {
    case FormBorder::kSizable:
      style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      break;
    case FormBorder::kFixed:
      style = WS_CAPTION | WS_SYSMENU;
      break;
    case FormBorder::kNone:
      return WS_POPUP;
    case FormBorder::kToolWindow:
      *ex_style |= WS_EX_TOOLWINDOW;
      return WS_CAPTION | WS_SYSMENU;
  }
  if (options.min_button) style |= WS_MINIMIZEBOX;
  if (options.max_button) style |= WS_MAXIMIZEBOX;
  // This comes last so that it overrides the button options: a sizable form with control_box off
  // keeps only WS_CAPTION and WS_THICKFRAME, even with min_button on.
  if (!options.control_box) style &= ~(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  return style;
}

// The core owns the state, so the pointer must not be kept across anything that can destroy the
// window.
FormState* StateOf(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  return core ? core->form_state.get() : nullptr;
}

}  // namespace

Form::Form() : menu_(std::make_unique<FormMenu>()) {}

Form::~Form() {
  Destroy();  // before the menu the window refers to goes
}

bool Form::Create(std::string_view name, std::string_view caption, const FormOptions& options) {
  Destroy();
  controls::EnsureControls();
  RegisterFormClass();
  DWORD ex_style = 0;
  const DWORD style = StyleOf(options, &ex_style);
  const RECT work = CurrentSystemSettings().work_area;
  // Any negative position centres the form, not only -1. On a work area from 0 to 1920, a width of
  // 400 gives x = (1920 - 400) / 2 = 760.
  const int x = options.x >= 0 ? options.x : work.left + (work.right - work.left - options.width) / 2;
  const int y = options.y >= 0 ? options.y : work.top + (work.bottom - work.top - options.height) / 2;
  // A string_view need not end in a zero byte, which the window call needs.
  const std::string text(caption);
  const HWND hwnd = CreateWindowExA(ex_style, kFormClass, text.c_str(), style, x, y, options.width,
                                    options.height, options.owner, 0, 0, nullptr);
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window) return false;
  ControlCore* core = controls::RegisterCore(hwnd, hwnd, controls::Kind::kForm, name, window->widget);
  core->form_state = std::make_unique<FormState>();
  // A plain pointer: the Form keeps owning the menu, so the window must go before the menu does.
  core->form_state->menu = menu_.get();
  if (options.back_colour != kNoColour)
    core->form_state->back_colour = controls::ToQColor(options.back_colour);
  // The form takes the window before kCreated is raised, so a handler can already call the form's
  // methods.
  TakeWindow(hwnd);
  Fire(hwnd, Event::kCreated);
  return IsWindow(hwnd) != FALSE;
}

void Form::Show() {
  if (Exists()) ShowWindow(hwnd_, SW_SHOWNORMAL);
}

void Form::Hide() {
  if (Exists()) ShowWindow(hwnd_, SW_HIDE);
}

int Form::ShowModal() {
  FormState* state = StateOf(hwnd_);
  // A form without a window, or one already running modally, gives 0 and starts no second loop.
  if (!state || state->modal) return 0;
  state->modal = true;
  // Clears the result of an earlier run. A result set before ShowModal is therefore lost; it has
  // to be set while the loop runs.
  modal_result_ = 0;
  ModalLoop details;
  details.kind = ModalKind::kMessageLoop;
  details.window = hwnd_;
  details.title = Caption();
  const HWND hwnd = hwnd_;
  const controls::ModalOutcome outcome = controls::RunModal(hwnd, details);
  // The form may have been destroyed during the loop, so the state is looked up again by the saved
  // handle. The Form object itself must outlive the loop, as modal_result_ is read next.
  if ((state = StateOf(hwnd)) != nullptr) state->modal = false;
  return outcome.answered ? outcome.answer : modal_result_;
}

// Only stores the number. The loop goes on until the form is closed or hidden.
void Form::SetModalResult(int result) { modal_result_ = result; }

bool Form::IsModal() const {
  FormState* state = StateOf(hwnd_);
  return state && state->modal;
}

bool Form::Close() {
  if (!Exists()) return true;
  // SendMessageA returns after FormProc has dealt with the message, so the handle test below shows
  // the outcome. A busy form gives false here although its close is still waiting.
  SendMessageA(hwnd_, WM_CLOSE, 0, 0);
  return !IsWindow(hwnd_);
}

std::string Form::Caption() const { return Exists() ? GetWindowTextString(hwnd_) : std::string(); }

void Form::SetCaption(std::string_view caption) {
  if (Exists()) SetWindowTextA(hwnd_, std::string(caption).c_str());
}

int Form::ClientWidth() const {
  RECT r{};
  return Exists() && GetClientRect(hwnd_, &r) ? r.right : 0;
}

int Form::ClientHeight() const {
  RECT r{};
  return Exists() && GetClientRect(hwnd_, &r) ? r.bottom : 0;
}

void Form::SetClientSize(int width, int height) {
  win::WindowObject* window = win::FindRaw(hwnd_);
  if (!window || !window->widget || !Exists()) return;
  // The frame's share is the outer size less the client size: with 416 outside and 400 inside it
  // is 16, so a client width of 500 needs 516 outside.
  const int extra_w = Width() - ClientWidth();
  const int extra_h = Height() - ClientHeight();
  SetWindowPos(hwnd_, 0, 0, 0, width + extra_w, height + extra_h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Maximise() {
  if (Exists()) SendMessageA(hwnd_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void Form::Restore() {
  if (Exists()) SendMessageA(hwnd_, WM_SYSCOMMAND, SC_RESTORE, 0);
}

bool Form::IsMaximised() const { return Exists() && IsZoomed(hwnd_); }

void Form::FitToWorkArea() {
  if (!Exists()) return;
  // Restoring first keeps the window from still counting as maximised after the move.
  if (IsZoomed(hwnd_)) Restore();
  const RECT work = CurrentSystemSettings().work_area;
  MoveWindow(hwnd_, work.left, work.top, work.right - work.left, work.bottom - work.top, TRUE);
}

bool Form::MakeChildOf(HWND parent, int x, int y, int width, int height) {
  if (!Exists() || !IsWindow(parent)) return false;
  // Read before the style is replaced, since the new style word would otherwise drop WS_VISIBLE.
  const bool visible = Visible();
  // A zero from SetParent counts as failure only when the window does not carry WS_CHILD either.
  if (rt::SetParent(hwnd_, parent) == 0 && !(GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD)) return false;
  // Replaces the whole style, which takes away the caption, frame and buttons.
  SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(WS_CHILD | (visible ? WS_VISIBLE : 0)));
  MoveWindow(hwnd_, x, y, width, height, TRUE);
  return true;
}

void Form::SetKeyPreview(bool preview) {
  if (FormState* state = StateOf(hwnd_)) state->key_preview = preview;
}

bool Form::KeyPreview() const {
  FormState* state = StateOf(hwnd_);
  return state && state->key_preview;
}

bool Form::IsBusy() const { return IsFormBusy(hwnd_); }

}  // namespace rt
