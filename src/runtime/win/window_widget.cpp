// Qt events to window messages: mouse (client coordinates and key state), wheel (screen
// coordinates and delta), keys (virtual-key codes, characters as GBK bytes), paint, size, move,
// activation, focus, close and mouse-leave tracking.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "runtime/text/gbk.h"
#include "runtime/win/window_internal.h"

namespace rt::win {
namespace {

// Set by TranslateMouse and never cleared when that window goes, so the handle can be stale;
// LastMouseWindow filters it. It is 0 until the first mouse event.
HWND last_mouse_window = 0;

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Relies on down, up and double-click being consecutive message numbers for each button: a right
// release gives 0x0204 + 1 = 0x0205, WM_RBUTTONUP. A double-click on a class without CS_DBLCLKS
// stays a plain down, and other buttons give 0, meaning no message.
UINT ButtonMessage(Qt::MouseButton button, QEvent::Type type, bool double_clicks) {
  const int kind = type == QEvent::MouseButtonRelease                       ? 1
                   : (type == QEvent::MouseButtonDblClick && double_clicks) ? 2
                                                                            : 0;
  switch (button) {
    case Qt::LeftButton:
      return WM_LBUTTONDOWN + kind;
    case Qt::RightButton:
      return WM_RBUTTONDOWN + kind;
    case Qt::MiddleButton:
      return WM_MBUTTONDOWN + kind;
    default:
      return 0;
  }
}

}  // namespace

HWND LastMouseWindow() { return IsWindow(last_mouse_window) ? last_mouse_window : 0; }

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
}

// Cursor, buttons and last window are recorded first, even when SizeMoveMouse, a menu window or an
// untranslated button then ends the call early. use_default may be null; it starts false, so each
// early return reports that nothing is left to the default.
void TranslateMouse(HWND hwnd, QMouseEvent* event, bool* use_default) {
  if (use_default) *use_default = false;
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window) return;
  const QPoint global = event->globalPosition().toPoint();
  NoteCursor(global);
  NoteMouseButtons(event->buttons(), event->modifiers());
  last_mouse_window = hwnd;
  if (SizeMoveMouse(*window, event)) return;
  // #32768 is the system's class name for menu windows; they take the Qt event itself instead of
  // messages.
  if (window->window_class.name == "#32768") {
    MenuWindowInput(*window, event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const LPARAM lparam = MakePointParam(pos.x(), pos.y());
  const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
  UINT message = WM_MOUSEMOVE;
  if (event->type() == QEvent::MouseMove) {
    // The class cursor comes back on every move, unless the procedure sets another one.
    DeliverFromEvent(hwnd, WM_SETCURSOR, hwnd, static_cast<LPARAM>(MakeLong(HTCLIENT, WM_MOUSEMOVE)));
    // The WM_SETCURSOR handler may have destroyed the window; the shared pointer keeps the object
    // alive, but not the handle.
    if (!IsWindow(hwnd)) return;
  } else {
    message = ButtonMessage(event->button(), event->type(), window->window_class.style & CS_DBLCLKS);
    if (message == 0) return;
  }
  TooltipWatchMouse(hwnd, message, lparam);
  DeliverFromEvent(hwnd, message, keys, lparam, use_default);
}

void TranslateWheel(HWND hwnd, QWheelEvent* event, bool* use_default) {
  if (use_default) *use_default = false;
  const QPoint global = event->globalPosition().toPoint();
  NoteCursor(global);
  const int delta = event->angleDelta().y();
  const WPARAM keys = MouseKeys(event->buttons(), event->modifiers());
  // Low word the key state, high word the signed delta: one notch towards the user with Ctrl held
  // is -120 and 0x0008, giving 0xFF880008.
  const WPARAM wparam = MakeLong(static_cast<std::uint16_t>(keys),
                                 static_cast<std::uint16_t>(static_cast<std::int16_t>(delta)));
  DeliverFromEvent(hwnd, WM_MOUSEWHEEL, wparam, MakePointParam(global.x(), global.y()), use_default);
}

// None of the text goes on as characters when the procedure refused one.
bool RefusedOutsideGbk(HWND hwnd, const QString& text, LPARAM lparam) {
  const std::u16string character = FirstCharacterOutsideGbk(text.toStdU16String());
  if (character.empty()) return false;
  // Outside the basic plane a character is two UTF-16 units: D83D DE00 becomes 0x1F600. A nonzero
  // answer to WM_UNICHAR counts as the refusal.
  const char32_t code =
      character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0];
  return DeliverFromEvent(hwnd, WM_UNICHAR, code, lparam) != 0;
}

void TranslateKey(HWND hwnd, QKeyEvent* event, bool* use_default) {
  if (use_default) *use_default = false;
  const bool down = event->type() == QEvent::KeyPress;
  const UINT vk = VirtualKeyOf(event->key(), event->modifiers());
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (vk != 0) NoteKey(vk, down);
  // Bits as in Windows key messages: repeat count 1, scan code from bit 16, Alt at 29, already
  // down at 30, going up at 31. Scan code 0x1E gives 0x001E0001 on a press and 0xC01E0001 on its
  // release.
  LPARAM lparam = 1 | (static_cast<LPARAM>(event->nativeScanCode() & 0xFF) << 16);
  if (alt) lparam |= 1 << 29;
  if (down && event->isAutoRepeat()) lparam |= 1 << 30;
  if (!down) lparam |= static_cast<LPARAM>(0xC0000000u);
  bool key_default = true;
  if (vk != 0) {
    // VK_MENU is tested by itself because the modifiers may not include Alt on Alt's own press or
    // release.
    const UINT message =
        alt || vk == VK_MENU ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    DeliverFromEvent(hwnd, message, vk, lparam, &key_default);
    if (use_default) *use_default = key_default;
  }
  // A release ends here, as does a key without text or a window destroyed by its key-down;
  // use_default then keeps the key message's answer.
  if (!down || event->text().isEmpty() || !IsWindow(hwnd)) return;
  if (RefusedOutsideGbk(hwnd, event->text(), lparam)) return;
  // Characters follow their key, one message per GBK byte. A Qt key event that types text is
  // left to Qt only when its characters went to the default: typing is the character's part.
  const std::string bytes = Utf16ToGbk(event->text().toStdU16String());
  bool chars_default = true;
  for (unsigned char byte : bytes) {
    // The procedure can destroy the window between the two bytes of one character, such as D6 D0
    // for 中.
    if (!IsWindow(hwnd)) break;
    bool char_default = false;
    DeliverFromEvent(hwnd, alt ? WM_SYSCHAR : WM_CHAR, byte, lparam, &char_default);
    chars_default = chars_default && char_default;
  }
  // A key whose key-down the procedure kept gets no Qt handling, whatever its characters did.
  if (use_default) *use_default = key_default && chars_default;
}

// Input events are translated and end here, while geometry, activation and focus events are
// reported and then also handed to QWidget. The window pointer is used without a null test below,
// relying on the IsWindow check.
bool WindowWidget::event(QEvent* event) {
  if (!IsWindow(hwnd_)) return QWidget::event(event);
  std::shared_ptr<WindowObject> window = Find(hwnd_);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      TranslateMouse(hwnd_, static_cast<QMouseEvent*>(event), nullptr);
      return true;
    case QEvent::Wheel:
      TranslateWheel(hwnd_, static_cast<QWheelEvent*>(event), nullptr);
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Keys a child window's widget left travel up in Qt; a window never gets its child's keys.
      if (QWidget* focus = QApplication::focusWidget();
          focus && focus != this && isAncestorOf(focus) && HandleOfWidget(focus, true) != hwnd_) {
        event->accept();
        return true;
      }
      if (window->window_class.name == "#32768")
        MenuWindowInput(*window, event);
      else
        TranslateKey(hwnd_, static_cast<QKeyEvent*>(event), nullptr);
      return true;
    case QEvent::InputMethod: {
      // Text composed by an input method (Chinese input) arrives as characters, GBK byte by byte.
      const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
      // Just the committed text is used; text still being composed is not sent. The 1 is a repeat
      // count without a scan code, as no single key stands behind it.
      if (RefusedOutsideGbk(hwnd_, text, 1)) return true;
      const std::string bytes = Utf16ToGbk(text.toStdU16String());
      for (unsigned char byte : bytes) {
        if (!IsWindow(hwnd_)) break;
        DeliverFromEvent(hwnd_, WM_CHAR, byte, 1);
      }
      return true;
    }
    case QEvent::ShortcutOverride:
      event->accept();  // every key reaches the window procedure
      return true;
    case QEvent::Show:
    case QEvent::Resize:
      Invalidate(*window);
      ReportGeometry(*window);
      return QWidget::event(event);
    case QEvent::Move:
      ReportGeometry(*window);
      return QWidget::event(event);
    case QEvent::WindowStateChange:
      ReportGeometry(*window);
      return QWidget::event(event);
    case QEvent::Close:
      // Ignored first, so Qt does not close the widget by itself; what follows from WM_CLOSE is
      // the procedure's decision.
      event->ignore();
      if (window->window_class.name == "#32768")
        MenuWindowInput(*window, event);
      else
        DeliverFromEvent(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case QEvent::WindowActivate:
      if (!(window->style & WS_CHILD)) TrackActive(hwnd_);
      return QWidget::event(event);
    case QEvent::WindowDeactivate:
      // If another window has already become the active one, its entry must not be cleared by this
      // late deactivation.
      if (!(window->style & WS_CHILD) && GetActiveWindow() == hwnd_) TrackActive(0);
      return QWidget::event(event);
    case QEvent::FocusIn:
      TrackFocus(hwnd_);
      return QWidget::event(event);
    case QEvent::Leave:
      // One request gives one WM_MOUSELEAVE: the flag drops before posting, and a program wanting
      // the next one must ask again.
      if (window->track_leave) {
        window->track_leave = false;
        PostMessageA(hwnd_, WM_MOUSELEAVE, 0, 0);
      }
      TooltipWatchMouse(hwnd_, WM_MOUSELEAVE, 0);
      return QWidget::event(event);
    default:
      return QWidget::event(event);
  }
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  std::shared_ptr<WindowObject> window = Find(hwnd_);
  if (!window) return;
  const bool layered = window->ex_style & WS_EX_LAYERED;
  // A layered window with a negative constant_alpha gets no WM_PAINT; the image it already has is
  // drawn as it stands.
  if ((!layered || window->constant_alpha >= 0) && !window->invalid.isEmpty()) {
    // The procedure paints the invalid area of the surface; the screen then shows it.
    window->in_paint = true;
    // Taken over and emptied before WM_PAINT, so areas invalidated while painting gather for the
    // next paint instead of being lost.
    window->paint_region = window->invalid;
    window->invalid = QRegion();
    DeliverFromEvent(hwnd_, WM_PAINT, 0, 0);
    window->in_paint = false;
    if (!IsWindow(hwnd_)) return;
  }
  QPainter painter(this);
  // Source replaces pixels together with their alpha rather than blending over what was there.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setClipRegion(event->region());
  painter.drawImage(0, 0, ShownImage(*window));
  window->surface_key = window->surface ? window->surface->cacheKey() : 0;
}

}  // namespace rt::win
