// DefWindowProcA: what the system does with a message nobody handled, including the window
// system's own move and size (WM_NCLBUTTONDOWN with HTCAPTION, SC_SIZE + edge, SC_MOVE).
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include "runtime/gdi/gdi_surface.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {
namespace {

// Nominal native frame, only used to tell framed windows from frameless ones.
constexpr int kFrameSide = 8;
constexpr int kFrameTop = 31;

// State of a move or resize that the window layer carries out itself. Frame and cursor are those
// at the start and stay fixed until the button goes up.
struct SizeMove {
  HWND hwnd = 0;
  int edge = 0;  // 0 moves, 1..8 size from that edge
  QPoint start_cursor;
  QRect start_frame;
  QSize min_size;
};
// One session serves all windows, as there is one pointer; hwnd 0 means none is running.
SizeMove session;

QRgb SystemColour(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return qRgb(255, 255, 255);
    case COLOR_BTNFACE:
      return qRgb(240, 240, 240);
    default:
      return qRgb(255, 255, 255);
  }
}

// BeginPaint and EndPaint run even when there is nothing to fill, so each default WM_PAINT
// completes its paint cycle.
void PaintDefault(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  if (!window) return;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  if (window->window_class.name == "#32768") {
    PaintMenuWindowDefault(*window, dc);
  } else if (window->window_class.background != 0) {
    if (QImage* surface = SurfaceOfDC(dc)) {
      const QRect area(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                       paint.rcPaint.bottom - paint.rcPaint.top);
      // A class background holds the colour index plus one, which leaves 0 free for "no
      // background": COLOR_BTNFACE + 1 paints grey 240.
      const QRgb colour = SystemColour(static_cast<int>(window->window_class.background) - 1);
      // Pixels are written straight into the image as 32-bit values, so the area is clipped to the
      // surface first; a row or column outside would touch memory beyond it.
      for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), surface->height() - 1); ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface->scanLine(y));
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), surface->width() - 1); ++x)
          line[x] = colour;
      }
    }
  }
  EndPaint(hwnd, &paint);
}

Qt::Edges EdgesOf(int edge) {
  switch (edge) {
    case 1:
      return Qt::LeftEdge;
    case 2:
      return Qt::RightEdge;
    case 3:
      return Qt::TopEdge;
    case 4:
      return Qt::TopEdge | Qt::LeftEdge;
    case 5:
      return Qt::TopEdge | Qt::RightEdge;
    case 6:
      return Qt::BottomEdge;
    case 7:
      return Qt::BottomEdge | Qt::LeftEdge;
    case 8:
      return Qt::BottomEdge | Qt::RightEdge;
    default:
      return {};
  }
}

}  // namespace

void StartSizeMove(WindowObject& window, int edge) {
  // Only top-level windows that are not maximised can be moved or sized this way.
  if (!window.widget || (window.style & WS_CHILD) || window.maximized) return;
  if (edge < 0 || edge > 8) return;
  // The loop follows the left button; without it held there is nothing to follow.
  if (GetKeyState(VK_LBUTTON) >= 0) return;
  // The handle is copied because a handler of the message below may destroy the window, after
  // which `window` must not be read.
  const HWND hwnd = window.hwnd;
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  if (!IsWindow(hwnd)) return;
  QWindow* handle = window.widget->windowHandle();
  if (handle && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    const bool started = edge == 0 ? handle->startSystemMove() : handle->startSystemResize(EdgesOf(edge));
    if (started) {
      // Once the platform has accepted the drag no session is set up, so SizeMoveMouse will not
      // see its end and the exit message is sent here.
      SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
      return;
    }
  }
  // No window manager to do it: follow the pointer ourselves until the button goes up.
  MINMAXINFO info;
  // A default the procedure may raise in WM_GETMINMAXINFO; results below 1 are lifted to 1 when
  // the session is stored.
  info.ptMinTrackSize = POINT{1, 1};
  {
    ParamBlock block(&info);
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, block.param());
  }
  POINT cursor;
  GetCursorPos(&cursor);
  session = SizeMove{hwnd, edge, QPoint(cursor.x, cursor.y), FrameGeometry(window),
                     QSize(std::max(info.ptMinTrackSize.x, 1), std::max(info.ptMinTrackSize.y, 1))};
}

// Returns true when the event belonged to the running session and is used up, false when the
// window has none.
bool SizeMoveMouse(WindowObject& window, QEvent* event) {
  if (session.hwnd != window.hwnd || session.hwnd == 0) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
    // Cleared before the message goes out, so a handler that starts another move or looks at mouse
    // input does not meet the finished session.
    session.hwnd = 0;
    SendMessageA(window.hwnd, WM_EXITSIZEMOVE, 0, 0);
    return true;
  }
  if (event->type() != QEvent::MouseMove) return true;
  // Measured from the start rather than from the last event, so clamping and rounding never add up
  // over a drag.
  const QPoint delta = mouse->globalPosition().toPoint() - session.start_cursor;
  QRect frame = session.start_frame;
  const Qt::Edges edges = EdgesOf(session.edge);
  if (session.edge == 0) {
    frame.translate(delta);
  } else {
    // The opposite edge stays put and the minimum size stops the moving one. With left 100, right
    // 299 and minimum width 150, dragging by 80 asks for 180 but stops at 299 - 150 + 1 = 150. A
    // corner runs two of these branches.
    if (edges & Qt::LeftEdge)
      frame.setLeft(std::min(frame.left() + delta.x(), frame.right() - session.min_size.width() + 1));
    if (edges & Qt::RightEdge)
      frame.setRight(std::max(frame.right() + delta.x(), frame.left() + session.min_size.width() - 1));
    if (edges & Qt::TopEdge)
      frame.setTop(std::min(frame.top() + delta.y(), frame.bottom() - session.min_size.height() + 1));
    if (edges & Qt::BottomEdge)
      frame.setBottom(std::max(frame.bottom() + delta.y(), frame.top() + session.min_size.height() - 1));
  }
  SetWindowPos(window.hwnd, 0, frame.left(), frame.top(), frame.width(), frame.height(),
               SWP_NOZORDER | SWP_NOACTIVATE | (session.edge == 0 ? SWP_NOSIZE : 0));
  return true;
}

}  // namespace win

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The shared pointer keeps the object alive through this call even if a nested message destroys
  // the window.
  std::shared_ptr<win::WindowObject> window = win::Find(hwnd);
  if (!window) return 0;
  // Records that the procedure passed the message on; this comes before the switch so that it
  // holds for messages without a case too.
  win::MarkEventDefault(hwnd, message);
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      win::PaintDefault(hwnd);
      return 0;
    case WM_SETTEXT: {
      const char* text = TextParam(lparam);
      // A null text clears the title.
      window->text = text ? text : "";
      if (window->widget) window->widget->setWindowTitle(QString::fromStdU16String(GbkToUtf16(window->text)));
      return TRUE;
    }
    case WM_GETICON:
      return static_cast<LRESULT>(wparam == ICON_SMALL ? window->small_icon : window->big_icon);
    case WM_SETICON: {
      // A reference, so the store below changes the window's own slot while the old icon is kept
      // for the return value.
      HICON& slot = wparam == ICON_SMALL ? window->small_icon : window->big_icon;
      const HICON previous = slot;
      slot = static_cast<HICON>(lparam);
      if (window->widget)
        if (const QImage* image = ImageOfIcon(slot))
          window->widget->setWindowIcon(QIcon(QPixmap::fromImage(*image)));
      return static_cast<LRESULT>(previous);
    }
    case WM_NCCALCSIZE:
      if (wparam && !(window->style & WS_CHILD) &&
          ((window->style & WS_CAPTION) == WS_CAPTION || (window->style & WS_THICKFRAME))) {
        // Takes the nominal frame off the proposed rectangle: 0, 0, 800, 600 becomes 8, 31, 792,
        // 592. A procedure that answers the message itself keeps its client area at full size.
        if (auto* params = ParamAs<NCCALCSIZE_PARAMS>(lparam)) {
          RECT& r = params->rgrc[0];
          r = RECT{r.left + win::kFrameSide, r.top + win::kFrameTop, r.right - win::kFrameSide,
                   r.bottom - win::kFrameSide};
        }
      }
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_SETCURSOR:
      // wParam names the window under the pointer; the cursor is left alone when that is another
      // window.
      if (static_cast<HWND>(wparam) == hwnd) win::ApplyCursor(*window, window->window_class.cursor);
      return TRUE;
    case WM_NCLBUTTONDOWN:
      if (static_cast<LRESULT>(wparam) == HTCAPTION) win::StartSizeMove(*window, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits carry the sizing edge, so they are masked off to compare the command:
      // SC_SIZE + 8 arrives in StartSizeMove as edge 8, bottom right.
      switch (wparam & 0xFFF0) {
        case SC_SIZE:
          win::StartSizeMove(*window, static_cast<int>(wparam & 0x0F));
          break;
        case SC_MOVE:
          win::StartSizeMove(*window, 0);
          break;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          break;
        case SC_MAXIMIZE:
          win::Maximize(*window);
          break;
        case SC_RESTORE:
          win::Restore(*window);
          break;
        case SC_CLOSE:
          SendMessageA(hwnd, WM_CLOSE, 0, 0);
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4: VK_F1 + 3 is F4 and bit 29 says Alt is down. Posting lets the key handling finish
      // before the window closes.
      if (wparam == VK_F1 + 3 && (lparam & (1 << 29))) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_MOUSEWHEEL:
      // An unhandled wheel turn climbs from child to parent until a procedure keeps it or a
      // top-level window is reached.
      if ((window->style & WS_CHILD) && window->parent)
        return SendMessageA(window->parent, message, wparam, lparam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace rt
