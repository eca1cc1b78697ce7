// Paint surfaces and presentation: window DCs, WM_PAINT's BeginPaint/EndPaint, layered windows
// (per-pixel alpha from UpdateLayeredWindow, constant alpha), window regions. Every buffer uses
// the one pixel convention of gdi_surface.h (premultiplied 32-bit).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "runtime/gdi/gdi_surface.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {

// Gives each window a drawing buffer and composes from it the picture that is shown. Window DCs
// draw into the surface, Invalidate gathers the dirty area, and PaintNow hands that area to the
// window procedure as WM_PAINT. ShownImage then combines the surface or the layered image with the
// constant alpha and the window region. The surface is made on first use, clear and at least 1 by
// 1 pixel, because a QImage without size cannot be painted on.
QImage& SurfaceOf(WindowObject& window) {
  if (!window.surface) {
    const QSize size = window.widget ? window.widget->size() : QSize(0, 0);
    window.surface = std::make_unique<QImage>(size.expandedTo(QSize(1, 1)), kSurfaceFormat);
    window.surface->fill(0);
  }
  return *window.surface;
}

// Keeps the surface at the client size, its old content in place; the new area is clear.
void ResizeSurface(WindowObject& window) {
  // Without a surface there is nothing to keep: SurfaceOf makes one at the size the widget has by
  // then.
  if (!window.surface || !window.widget) return;
  const QSize size = window.widget->size().expandedTo(QSize(1, 1));
  if (window.surface->size() == size) return;
  // The result is assigned into the existing QImage object instead of replacing the object,
  // because window DCs were created with a pointer to it.
  QImage resized(size, kSurfaceFormat);
  resized.fill(0);
  {
    // The inner scope ends the painter before the finished image is assigned to the surface.
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, *window.surface);
  }
  *window.surface = resized;
}

// Drawing through a window DC that is kept (as the window host does) changes the surface outside
// WM_PAINT; before the event loop sleeps, every window whose surface changed is repainted.
namespace {

// Follows the pointer over every window of the process (also those of no window of this layer),
// so GetCursorPos and the button states stay current.
class PointerWatch : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // Qt passes a mouse event to the native window object as well as to the widget; only the
        // widget's event is noted.
        if (object->isWidgetType()) {
          auto* mouse = static_cast<QMouseEvent*>(event);
          NoteCursor(mouse->globalPosition().toPoint());
          NoteMouseButtons(mouse->buttons(), mouse->modifiers());
        }
        break;
      default:
        break;
    }
    // False lets the event go on to its receiver, so watching changes nothing for the widgets.
    return false;
  }
};

}  // namespace

// Installs the pointer filter and the repaint check once per process. If the application or its
// dispatcher does not exist yet, the flag stays false and a later call tries again.
void WatchSurfaces() {
  static bool watching = false;
  if (watching || !QCoreApplication::instance()) return;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  watching = true;
  QCoreApplication::instance()->installEventFilter(new PointerWatch);
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
    for (HWND hwnd : AllWindows()) {
      WindowObject* window = FindRaw(hwnd);
      // A hidden window is skipped without storing its key, so the change is still found once the
      // window is visible.
      if (!window || !window->surface || !window->widget || !window->widget->isVisible()) continue;
      if (window->surface->cacheKey() != window->surface_key) {
        // Stored before the update so that an unchanged surface does not ask for a repaint again
        // each time the loop is about to block. This path leaves `invalid` alone, so it only shows
        // what was drawn and does not make PaintNow send WM_PAINT.
        window->surface_key = window->surface->cacheKey();
        window->widget->update();
      }
    }
  });
}

// Marks an area dirty twice: in `invalid`, which decides whether WM_PAINT is sent, and in the
// widget, so that Qt schedules a paint. A null area means the whole client area. A given one is
// clipped: in a window 100 wide, an area from x 80 with width 50 becomes 20 wide.
void Invalidate(WindowObject& window, const QRect* area) {
  if (!window.widget) return;
  const QRect all(QPoint(0, 0), window.widget->size());
  const QRect rect = area ? area->intersected(all) : all;
  window.invalid += rect;
  window.widget->update(rect);
}

void PaintNow(WindowObject& window) {
  // A layered window without a constant alpha gets its picture from UpdateLayeredWindow, so no
  // WM_PAINT is sent to it.
  if ((window.ex_style & WS_EX_LAYERED) && window.constant_alpha < 0) return;
  if (window.invalid.isEmpty()) return;
  window.in_paint = true;
  // The dirty area moves to `paint_region`, where BeginPaint reads it, and `invalid` is emptied
  // before the message goes out. Whatever the procedure invalidates while it paints then collects
  // for the next WM_PAINT; clearing afterwards would lose it.
  window.paint_region = window.invalid;
  window.invalid = QRegion();
  DeliverFromEvent(window.hwnd, WM_PAINT, 0, 0);
  window.in_paint = false;
}

// Builds the picture on a clear image from one of two sources. A layered window with an image from
// UpdateLayeredWindow shows that image; a normal window, or a layered one with a constant alpha,
// shows its surface. A layered window that has neither yet stays fully transparent.
QImage ShownImage(WindowObject& window) {
  const QSize size = window.widget ? window.widget->size() : QSize();
  QImage shown(size.expandedTo(QSize(1, 1)), kSurfaceFormat);
  shown.fill(0);
  const bool layered = window.ex_style & WS_EX_LAYERED;
  if (layered && window.has_layered_image) {
    QPainter painter(&shown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, window.layered_image);
  }
  if (!layered || (!window.has_layered_image && window.constant_alpha >= 0)) {
    // A window DC has no alpha: what was drawn shows opaque, then the constant alpha applies.
    const QImage& surface = SurfaceOf(window);
    const int alpha = layered ? window.constant_alpha : 255;
    // The surface can differ in size from the widget until ResizeSurface runs, so only the common
    // part is copied.
    const int w = std::min(surface.width(), shown.width()), h = std::min(surface.height(), shown.height());
    for (int y = 0; y < h; ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (int x = 0; x < w; ++x) {
        const QRgb opaque = from[x] | 0xFF000000u;
        // The colours are scaled along with the alpha because the format is premultiplied; adding
        // 127 rounds to the nearest value. With alpha 128, red 200 becomes (25600 + 127) / 255 =
        // 100.
        to[x] = alpha == 255 ? opaque
                             : qRgba((qRed(opaque) * alpha + 127) / 255, (qGreen(opaque) * alpha + 127) / 255,
                                     (qBlue(opaque) * alpha + 127) / 255, alpha);
      }
    }
  }
  if (window.has_region) {
    // Outside the window's shape nothing shows.
    QImage mask(shown.size(), kSurfaceFormat);
    mask.fill(0);
    QPainter masker(&mask);
    masker.setClipRegion(window.region);
    // Only the mask's alpha counts: it is 255 inside the region and 0 outside.
    masker.fillRect(mask.rect(), Qt::black);
    masker.end();
    QPainter apply(&shown);
    // DestinationIn multiplies the picture by the mask's alpha, which keeps the pixels inside the
    // region and clears the others.
    apply.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    apply.drawImage(0, 0, mask);
  }
  return shown;
}

}  // namespace win

using win::Find;
using win::FindRaw;
using win::WindowObject;

HDC GetDC(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || window->destroyed) return 0;
  // Drawing through this DC can happen outside WM_PAINT, so the check that finds changed surfaces
  // has to be running.
  win::WatchSurfaces();
  const HDC dc = CreateSurfaceDC(&win::SurfaceOf(*window), hwnd);
  // Recorded so that ReleaseDC can tell which DCs belong to this window.
  if (dc) window->dcs.push_back(dc);
  return dc;
}

// Releases only a DC that GetDC recorded for this same window. One from BeginPaint is not in the
// list, so it gets 0 here and has to go through EndPaint.
int ReleaseDC(HWND hwnd, HDC dc) {
  WindowObject* window = FindRaw(hwnd);
  if (!window) return 0;
  auto it = std::find(window->dcs.begin(), window->dcs.end(), dc);
  if (it == window->dcs.end()) return 0;
  window->dcs.erase(it);
  ReleaseSurfaceDC(dc);
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !paint || window->destroyed) return 0;
  QImage& surface = win::SurfaceOf(*window);
  // During PaintNow the update rectangle is the box around the dirty region; at other times it is
  // the whole surface.
  const QRect area = window->in_paint ? window->paint_region.boundingRect() : surface.rect();
  paint->hdc = CreateSurfaceDC(&surface, hwnd);
  paint->fErase = FALSE;
  // RECT excludes its right and bottom edges, while QRect::right() names the last pixel inside. An
  // area at x 10 with width 5 therefore ends at 15, not 14.
  paint->rcPaint = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(hwnd)) return FALSE;
  ReleaseSurfaceDC(paint->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL /*erase*/) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget) return FALSE;
  if (rect) {
    const QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    win::Invalidate(*window, &area);
  } else {
    win::Invalidate(*window);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget) return FALSE;
  // repaint() paints before it returns, where update() would only schedule it. A hidden window
  // keeps its dirty area for later.
  if (window->widget->isVisible() && !window->invalid.isEmpty()) window->widget->repaint();
  return TRUE;
}

// Takes a copy of the source DC's pixels as the window's whole picture, then moves or resizes the
// window to match. A null size or position keeps the current one, and a null source point means
// the top left corner. Later drawing in the source DC does not show until the next call.
BOOL UpdateLayeredWindow(HWND hwnd, HDC /*dst_dc*/, const POINT* position, const SIZE* size, HDC src_dc,
                         const POINT* source, COLORREF /*key*/, const BLENDFUNCTION* blend, DWORD flags) {
  // The shared pointer keeps the object alive across SetWindowPos, even if the window is gone when
  // that returns; IsWindow is asked before the widget is used again.
  std::shared_ptr<WindowObject> window = Find(hwnd);
  if (!window || !window->widget || !(window->ex_style & WS_EX_LAYERED)) return FALSE;
  const QImage* image = SurfaceOfDC(src_dc);
  if (!image) return FALSE;
  const QRect frame = win::FrameGeometry(*window);
  const QSize shown_size = size ? QSize(size->cx, size->cy) : frame.size();
  if (shown_size.width() <= 0 || shown_size.height() <= 0) return FALSE;
  const QPoint from = source ? QPoint(source->x, source->y) : QPoint(0, 0);
  QImage shown(shown_size, kSurfaceFormat);
  shown.fill(0);
  {
    QPainter painter(&shown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), *image, QRect(from, shown_size));
  }
  // Without ULW_ALPHA the source's own alpha is ignored and every pixel counts as opaque.
  if (!(flags & ULW_ALPHA)) {
    for (int y = 0; y < shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (int x = 0; x < shown.width(); ++x) line[x] |= 0xFF000000u;
    }
  }
  const int alpha = blend ? blend->SourceConstantAlpha : 255;
  if (alpha < 255) {
    // Premultiplied pixels: every channel scales with the constant alpha.
    for (int y = 0; y < shown.height(); ++y) {
      // Scaling all four bytes alike keeps the pixel premultiplied: at constant alpha 128, alpha
      // 200 with red 100 becomes alpha 100 with red 50.
      auto* bytes = shown.scanLine(y);
      for (int i = 0; i < shown.width() * 4; ++i)
        bytes[i] = static_cast<uchar>((bytes[i] * alpha + 127) / 255);
    }
  }
  // Stored before the window moves, so a paint caused by the move already shows the new picture.
  window->layered_image = shown;
  window->has_layered_image = true;
  const QPoint place = position ? QPoint(position->x, position->y) : frame.topLeft();
  if (place != frame.topLeft() || shown_size != frame.size())
    SetWindowPos(hwnd, 0, place.x(), place.y(), shown_size.width(), shown_size.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (IsWindow(hwnd)) window->widget->update();
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF /*key*/, std::uint8_t alpha, DWORD flags) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget || !(window->ex_style & WS_EX_LAYERED)) return FALSE;
  if (flags & LWA_ALPHA) {
    window->constant_alpha = alpha;
    // Dropping the per-pixel image makes ShownImage use the surface with the constant alpha, since
    // a layered image would take precedence. The alpha is now 0 or more, so PaintNow sends
    // WM_PAINT to this window again.
    window->has_layered_image = false;
    window->layered_image = QImage();
  }
  win::Invalidate(*window);
  return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  WindowObject* window = FindRaw(hwnd);
  if (!window || !window->widget) return 0;
  // A zero region gives the window back its full rectangle.
  if (region == 0) {
    window->has_region = false;
    window->region = QRegion();
    window->widget->clearMask();
  } else {
    // Converted to a QRegion first, because the handle is deleted below.
    window->region = RegionToQRegion(region);
    window->has_region = true;
    // The window owns the region from now on.
    DeleteObject(region);
    window->widget->setMask(window->region);
  }
  if (redraw) win::Invalidate(*window);
  return 1;
}

}  // namespace rt
