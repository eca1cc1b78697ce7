// Show, enable, move and size, minimise/maximise/restore, focus, activation, capture, cursors and
// mouse-leave tracking.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include "runtime/win/system.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

// Keeps the record of which window has the focus, is active and holds the mouse capture, and turns
// changes in widget state into window messages. Positions arrive as outer frame rectangles and are
// converted to the client geometry Qt sets; ReportGeometry then sends WM_SIZE and WM_MOVE for what
// differs from the last report. Showing, maximising, restoring and reparenting all end in that
// report. Handlers may destroy a window or move the focus again, so the tracked values are stored
// before messages go out and checked afterwards.
HWND tracked_focus = 0;
HWND tracked_active = 0;
HWND capture = 0;

}  // namespace

// Screen coordinates in both cases. A child has no native frame, so its widget rectangle is the
// frame; a top-level window includes its decorations. Without a widget the result is an empty
// rectangle.
QRect FrameGeometry(const WindowObject& window) {
  if (!window.widget) return QRect();
  if (window.style & WS_CHILD) {
    const QPoint origin = window.widget->mapToGlobal(QPoint(0, 0));
    return QRect(origin, window.widget->size());
  }
  return window.widget->frameGeometry();
}

// Sends WM_SIZE and WM_MOVE for what changed since they were last sent.
void ReportGeometry(WindowObject& window) {
  if (!window.widget || window.destroyed) return;
  const HWND hwnd = window.hwnd;
  const bool minimized = !(window.style & WS_CHILD) && window.widget->isMinimized();
  // Minimised outranks maximised. A maximised window that is minimised reports SIZE_MINIMIZED with
  // size 0 by 0, and SIZE_MAXIMIZED again on its return, because the flag is left set.
  const WPARAM kind = minimized ? SIZE_MINIMIZED : window.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  const QSize size = minimized ? QSize(0, 0) : window.widget->size();
  // A child reports its position within its parent, a top-level window the screen position of its
  // client area.
  const QPoint pos = (window.style & WS_CHILD) ? window.widget->pos() : window.widget->geometry().topLeft();
  if (size != window.reported_size || kind != window.reported_size_kind) {
    // Stored before sending, so a nested call from the WM_SIZE handler does not report the same
    // size twice.
    window.reported_size = size;
    window.reported_size_kind = kind;
    // The surface gets its new size before the handler runs, so that drawing done there fits. A
    // minimised window keeps its surface instead of shrinking it to nothing.
    if (!minimized) ResizeSurface(window);
    SendMessageA(hwnd, WM_SIZE, kind, MakePointParam(size.width(), size.height()));
  }
  // The WM_SIZE handler may have destroyed the window, and a minimised one has no position worth
  // reporting.
  if (!IsWindow(hwnd) || minimized) return;
  if (pos != window.reported_pos) {
    window.reported_pos = pos;
    SendMessageA(hwnd, WM_MOVE, 0, MakePointParam(pos.x(), pos.y()));
  }
}

namespace {

MINMAXINFO AskMinMaxInfo(WindowObject& window) {
  const SystemSettings& settings = CurrentSystemSettings();
  MINMAXINFO info;
  const RECT& work = settings.work_area;
  // These defaults hold unless the procedure overwrites them. A work area from (0, 40) to (1920,
  // 1080) offers 1920 by 1040 at (0, 40).
  info.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
  info.ptMaxPosition = POINT{work.left, work.top};
  info.ptMinTrackSize = POINT{1, 1};
  info.ptMaxTrackSize = POINT{settings.max_track_width, settings.max_track_height};
  ParamBlock block(&info);
  SendMessageA(window.hwnd, WM_GETMINMAXINFO, 0, block.param());
  return info;
}

void SetFrameGeometry(WindowObject& window, const QRect& frame) {
  if (!window.widget) return;
  if (window.style & WS_CHILD) {
    window.widget->setGeometry(frame);
    return;
  }
  const QRect inner = window.widget->geometry();
  const QRect outer = window.widget->frameGeometry();
  // setGeometry expects the area inside the frame, so the present frame widths are measured and
  // taken off. With 8 pixels at the left, right and bottom and 30 at the top, a 400 by 300 frame
  // at (0, 0) becomes a 384 by 262 client area at (8, 30).
  const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
  window.widget->setGeometry(frame.marginsRemoved(margins));
}

}  // namespace

void Maximize(WindowObject& window) {
  if (!window.widget || (window.style & WS_CHILD)) return;
  // Leaving the minimised state first means the frame saved next is a normal one.
  if (window.widget->isMinimized()) window.widget->showNormal();
  // Saved only when not yet maximised; a second call would otherwise overwrite the rectangle
  // Restore needs with the maximised one.
  if (!window.maximized) window.normal_geometry = FrameGeometry(window);
  const MINMAXINFO info = AskMinMaxInfo(window);
  if (!IsWindow(window.hwnd)) return;
  // Maximising is this flag plus a geometry set by hand, not Qt's own maximised state. It is set
  // ahead of the report below, which reads it to choose SIZE_MAXIMIZED.
  window.maximized = true;
  SetFrameGeometry(window,
                   QRect(info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y));
  if (!window.widget->isVisible()) ShowWindow(window.hwnd, SW_SHOW);
  ReportGeometry(window);
}

void Restore(WindowObject& window) {
  if (!window.widget) return;
  // One step at a time: a window minimised while maximised comes back maximised, and a second call
  // is needed to return it to normal_geometry.
  if (window.widget->isMinimized()) {
    window.widget->showNormal();
  } else if (window.maximized) {
    window.maximized = false;
    SetFrameGeometry(window, window.normal_geometry);
  }
  ReportGeometry(window);
}

void TrackFocus(HWND hwnd) {
  if (hwnd == tracked_focus) return;
  const HWND old = tracked_focus;
  tracked_focus = hwnd;
  if (IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere, in which case a nested call has
  // already informed the new window and this message would be out of date.
  if (IsWindow(hwnd) && tracked_focus == hwnd) SendMessageA(hwnd, WM_SETFOCUS, old, 0);
}

namespace {

// Whether `inner` is `outer` or one of its child windows.
bool IsWithin(HWND inner, HWND outer) {
  // Climbs through parents only while the window is a child, so an owned dialog does not count as
  // within its owner. A handle of 0 gives false.
  for (HWND h = inner; h != 0;) {
    if (h == outer) return true;
    WindowObject* window = FindRaw(h);
    if (!window || !(window->style & WS_CHILD)) return false;
    h = window->parent;
  }
  return false;
}

}  // namespace

void TrackActive(HWND hwnd) {
  if (hwnd == tracked_active) return;
  const HWND old = tracked_active;
  // Set first, so handlers that ask for the active window see the new one, and a nested call for
  // the same window returns at once.
  tracked_active = hwnd;
  if (IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, 0, 0);
    SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(hwnd));
  }
  if (IsWindow(hwnd) && tracked_active == hwnd) {
    BringToFront(hwnd);
    SendMessageA(hwnd, WM_NCACTIVATE, 1, 0);
    SendMessageA(hwnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
    // The focus moves to the window itself only if it is not already inside, which preserves a
    // choice the WM_ACTIVATE handler made, such as focusing a child control.
    if (IsWindow(hwnd) && tracked_active == hwnd && !IsWithin(tracked_focus, hwnd)) TrackFocus(hwnd);
  } else if (hwnd == 0) {
    // With no window active, none keeps the focus either.
    TrackFocus(0);
  }
}

// Called while a window is being destroyed. The records are cleared silently, without focus or
// activation messages.
void ForgetWindow(HWND hwnd) {
  if (tracked_focus == hwnd) tracked_focus = 0;
  if (tracked_active == hwnd) tracked_active = 0;
  if (capture == hwnd) capture = 0;
}

void ApplyCursor(WindowObject& window, HCURSOR cursor) {
  static const std::map<HCURSOR, Qt::CursorShape> shapes = {
      {IDC_ARROW, Qt::ArrowCursor},        {IDC_IBEAM, Qt::IBeamCursor},
      {IDC_WAIT, Qt::WaitCursor},          {IDC_CROSS, Qt::CrossCursor},
      {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
      {IDC_SIZEWE, Qt::SizeHorCursor},     {IDC_SIZENS, Qt::SizeVerCursor},
      {IDC_SIZEALL, Qt::SizeAllCursor},    {IDC_HAND, Qt::PointingHandCursor}};
  // The given handle is remembered even if it has no shape in the table, so SetCursor can hand it
  // back later; the screen then shows an arrow.
  window.cursor = cursor;
  if (!window.widget) return;
  auto it = shapes.find(cursor);
  const Qt::CursorShape shape = it == shapes.end() ? Qt::ArrowCursor : it->second;
  if (window.widget->cursor().shape() != shape) window.widget->setCursor(shape);
}

}  // namespace win

using win::Find;
using win::FindRaw;
using win::WindowObject;

// Returns whether the window was visible before the call, not whether the call worked; FALSE also
// covers a missing window.
BOOL ShowWindow(HWND hwnd, int command) {
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window || !window->widget) return FALSE;
  QWidget* widget = window->widget;
  const BOOL was_visible = widget->isVisible() ? TRUE : FALSE;
  if (command == SW_HIDE) {
    widget->hide();
    // Hiding the active window leaves none active, and TrackActive(0) drops the focus as well. No
    // successor is chosen.
    if (win::tracked_active == hwnd) win::TrackActive(0);
    return was_visible;
  }
  // A frame question put off by SetWindowLongA is settled before the window appears, so it does
  // not first show with the wrong decorations.
  if (window->frame_pending) win::UpdateFrame(*window);
  if (!IsWindow(hwnd)) return FALSE;
  if (!was_visible) {
    WINDOWPOS pos{hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW};
    ParamBlock block(&pos);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, block.param());
    if (!IsWindow(hwnd)) return FALSE;
    // The message offers no move or size, but the procedure may clear either bit to choose a place
    // as the window appears.
    if (!(pos.flags & SWP_NOMOVE) || !(pos.flags & SWP_NOSIZE)) {
      const QRect frame = win::FrameGeometry(*window);
      // Only the move and size bits are carried over. SWP_SHOWWINDOW is left behind, since
      // SetWindowPos would act on it by calling ShowWindow again.
      SetWindowPos(hwnd, 0, pos.x, pos.y, (pos.flags & SWP_NOSIZE) ? frame.width() : pos.cx,
                   (pos.flags & SWP_NOSIZE) ? frame.height() : pos.cy,
                   (pos.flags & (SWP_NOMOVE | SWP_NOSIZE)) | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      widget->show();
      win::Maximize(*window);
      break;
    case SW_RESTORE:
      widget->show();
      win::Restore(*window);
      break;
    default:
      widget->show();
      // show() by itself leaves a minimised window minimised.
      if (widget->isMinimized()) widget->showNormal();
      break;
  }
  if (!IsWindow(hwnd)) return was_visible;
  if (!(window->style & WS_CHILD)) {
    win::BringToFront(hwnd);
    // Tooltips and disabled windows must not take the activation, nor must a window shown with
    // SW_SHOWNOACTIVATE.
    const bool activate = command != SW_SHOWNOACTIVATE && window->window_class.name != "tooltips_class32" &&
                          widget->isEnabled();
    if (activate) {
      widget->activateWindow();
      win::TrackActive(hwnd);
    }
  }
  win::ReportGeometry(*window);
  return was_visible;
}

HWND SetParent(HWND hwnd, HWND parent) {
  std::shared_ptr<WindowObject> window = Find(hwnd);
  WindowObject* parent_window = parent != 0 ? FindRaw(parent) : nullptr;
  if (!window || !window->widget || (parent != 0 && (!parent_window || !parent_window->widget))) return 0;
  // A window that was top-level so far gives 0, the same value as a failed call.
  const HWND previous = (window->style & WS_CHILD) ? window->parent : 0;
  QWidget* widget = window->widget;
  const bool visible = widget->isVisible();
  // Qt hides a widget when its parent changes, so position and visibility are noted first and put
  // back at the end. The same numbers are then read relative to the new parent, or to the screen
  // if there is none.
  const QPoint position = widget->pos();
  if (window->maximized) window->maximized = false;
  if (parent != 0) {
    window->style |= WS_CHILD;
    window->parent = parent;
    window->owner = 0;
    // A child has no frame and no place in the top-level list, so both are given up here.
    window->framed = false;
    win::ForgetTopLevel(hwnd);
    widget->setParent(parent_window->widget, Qt::Widget);
  } else {
    window->style &= ~WS_CHILD;
    window->parent = 0;
    widget->setParent(nullptr);
    win::AddTopLevel(hwnd);
    // Must follow the clearing of WS_CHILD, because UpdateFrame returns at once for a child.
    win::UpdateFrame(*window);
  }
  widget->move(position);
  if (visible) widget->show();
  win::ReportGeometry(*window);
  return previous;
}

HWND GetParent(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  // The owner of a top-level window is reported as its parent, so 0 can mean either no owner or no
  // such window.
  return (window->style & WS_CHILD) ? window->parent : window->owner;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  // Qt counts a widget as visible only if its ancestors are shown too, so a child of a hidden
  // window yields FALSE.
  return window && window->widget && window->widget->isVisible() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget) return FALSE;
  const BOOL was_disabled = window->widget->isEnabled() ? FALSE : TRUE;
  // WM_ENABLE is sent on a real change alone; enabling an enabled window just returns FALSE,
  // meaning it was not disabled.
  if (was_disabled != (enable ? FALSE : TRUE)) {
    window->widget->setEnabled(enable != FALSE);
    SendMessageA(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  return window && window->widget && window->widget->isEnabled() ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) return FALSE;
  if (repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window || !window->widget) return FALSE;
  const QRect frame = win::FrameGeometry(*window);
  QPoint origin = frame.topLeft();
  // A child is positioned relative to its parent, while FrameGeometry gives screen coordinates.
  if (window->style & WS_CHILD) origin = window->widget->pos();
  WINDOWPOS pos{hwnd, insert_after, x, y, cx, cy, flags};
  // Values the caller asked to ignore are replaced with the current ones, so the procedure sees
  // the true rectangle in WM_WINDOWPOSCHANGING.
  if (flags & SWP_NOMOVE) {
    pos.x = origin.x();
    pos.y = origin.y();
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = frame.width();
    pos.cy = frame.height();
  }
  {
    // The procedure may rewrite the position and size in `pos`, and the numbers it leaves are the
    // ones applied below.
    ParamBlock block(&pos);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, block.param());
  }
  if (!IsWindow(hwnd)) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
      const DWORD ex = window->ex_style;
      window->ex_style = insert_after == HWND_TOPMOST ? (ex | WS_EX_TOPMOST) : (ex & ~WS_EX_TOPMOST);
      if (ex != window->ex_style) win::ApplyWindowFlags(*window);
    }
    win::BringToFront(hwnd);
    if (window->widget->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen"))
      window->widget->raise();
  }
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    if (window->style & WS_CHILD) {
      window->widget->setGeometry(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
    } else {
      // The outer rectangle asked for is turned into a client one. With an 8 pixel border on the
      // left and right, x 100 and cx 400 become 108 and 384; a size smaller than the frame is held
      // at 0.
      const QRect inner = window->widget->geometry();
      const QRect outer = window->widget->frameGeometry();
      window->widget->setGeometry(pos.x + inner.left() - outer.left(), pos.y + inner.top() - outer.top(),
                                  std::max(pos.cx - (outer.width() - inner.width()), 0),
                                  std::max(pos.cy - (outer.height() - inner.height()), 0));
    }
  }
  // The frame is asked about after the move and before showing, so the procedure judges the new
  // rectangle.
  if (flags & SWP_FRAMECHANGED) win::UpdateFrame(*window);
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // The steps above can run procedures that destroy the window, hence the check before the final
  // report.
  if (IsWindow(hwnd)) win::ReportGeometry(*window);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !rect) return FALSE;
  // Right and bottom are exclusive, so right minus left equals the width.
  const QRect frame = win::FrameGeometry(*window);
  *rect = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
  return TRUE;
}

// The client area is the whole widget, since the native frame lies outside it; the origin is
// therefore (0, 0).
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !rect || !window->widget) return FALSE;
  *rect = RECT{0, 0, window->widget->width(), window->widget->height()};
  return TRUE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  // The maximised flag outlasts minimising, so a minimised window has to be ruled out separately.
  return window && window->maximized && !IsIconic(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  return window && window->widget && !(window->style & WS_CHILD) && window->widget->isMinimized() ? TRUE
                                                                                                  : FALSE;
}

// An unknown handle leaves the present capture alone. The return value is the previous holder as
// recorded.
HWND SetCapture(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  const HWND previous = win::capture;
  if (!window || !window->widget) return previous;
  if (previous != hwnd) {
    if (WindowObject* old = FindRaw(previous); old && old->widget) old->widget->releaseMouse();
    win::capture = hwnd;
    // Qt can grab the mouse only for a visible widget; the capture is recorded either way.
    if (window->widget->isVisible()) window->widget->grabMouse();
  }
  return previous;
}

// Succeeds even when nothing is captured.
BOOL ReleaseCapture() {
  if (WindowObject* window = FindRaw(win::capture); window && window->widget) window->widget->releaseMouse();
  win::capture = 0;
  return TRUE;
}

HWND GetCapture() { return IsWindow(win::capture) ? win::capture : 0; }

HWND SetFocus(HWND hwnd) {
  const HWND previous = GetFocus();
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget) return hwnd == 0 ? previous : 0;
  // Focusing a window of another top-level window activates that one first.
  HWND top = hwnd;
  // Climbs from a child to the first window that is not one, which is the window that can be
  // activated.
  while (WindowObject* w = FindRaw(top)) {
    if (!(w->style & WS_CHILD)) break;
    top = w->parent;
  }
  // This has to come before the focus is set: activation gives the focus to the top-level window
  // when it lies outside, and the lines below then move it to the requested child.
  if (top != GetActiveWindow()) SetActiveWindow(top);
  window->widget->setFocus(Qt::OtherFocusReason);
  win::TrackFocus(hwnd);
  return previous;
}

HWND GetFocus() { return IsWindow(win::tracked_focus) ? win::tracked_focus : 0; }
HWND GetActiveWindow() { return IsWindow(win::tracked_active) ? win::tracked_active : 0; }

HWND SetActiveWindow(HWND hwnd) {
  const HWND previous = GetActiveWindow();
  WindowObject* window = FindRaw(hwnd);
  // Children cannot be activated. The 0 returned for them looks the same as having had no active
  // window before.
  if (!window || !window->widget || (window->style & WS_CHILD)) return 0;
  window->widget->activateWindow();
  win::TrackActive(hwnd);
  return previous;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  std::shared_ptr<WindowObject> window = Find(track->hwndTrack);
  if (!window || !window->widget) return FALSE;
  // Cancelling affects leave tracking only if TME_LEAVE is given too; other requests are accepted
  // without effect.
  if (track->dwFlags & TME_CANCEL) {
    if (track->dwFlags & TME_LEAVE) window->track_leave = false;
    return TRUE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  POINT cursor;
  GetCursorPos(&cursor);
  const QRect frame = win::FrameGeometry(*window);
  // A window holding the capture counts as entered wherever the pointer is, because mouse input
  // still goes to it. The message is posted, so it arrives after the caller has finished.
  if (!frame.contains(cursor.x, cursor.y) && GetCapture() != window->hwnd) {
    // Already outside: the leave is reported at once.
    window->track_leave = false;
    PostMessageA(window->hwnd, WM_MOUSELEAVE, 0, 0);
  } else {
    window->track_leave = true;
  }
  return TRUE;
}

// The handle of a system cursor is its id, which ApplyCursor looks up directly. The two lists must
// match: an id accepted here but absent there would show as an arrow.
HCURSOR LoadCursorA(HINSTANCE instance, std::uint32_t cursor_id) {
  if (instance != 0) return 0;
  switch (cursor_id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_HAND:
      return cursor_id;
    default:
      return 0;
  }
}

HCURSOR SetCursor(HCURSOR cursor) {
  // The cursor belongs to a window here, not to the whole screen: the capturing window gets it,
  // otherwise the one last under the mouse. With neither, nothing changes and 0 is returned.
  HWND target = GetCapture();
  if (!target) target = win::LastMouseWindow();
  WindowObject* window = win::FindRaw(target);
  if (!window) return 0;
  const HCURSOR previous = window->cursor;
  win::ApplyCursor(*window, cursor);
  return previous;
}

}  // namespace rt
