// Pixel operations on DCs: BitBlt, AlphaBlend, GetPixel and the current-position line. They work
// on the premultiplied 32-bit pixels directly so results are exact and match Windows' formulas.
#include <cstdlib>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_objects.h"

namespace rt {

using gdi::DCTarget;
using gdi::ResolveDC;

namespace {

inline int Div255(int v) { return (v + 127) / 255; }

// The destination rectangle of a copy or blend in surface coordinates, cut to the writable area;
// `shift` receives how far its top-left moved, so the source can follow.
QRect CutDestination(const DCTarget& target, int x, int y, int cx, int cy, QPoint* shift) {
  const QRect wanted(target.origin.x() + x, target.origin.y() + y, cx, cy);
  const QRect cut = wanted & target.area;
  *shift = cut.topLeft() - wanted.topLeft();
  return cut;
}

// Where to read a source block of `size` pixels: in place, or from a copy when the block must be
// stretched or shares its image with the destination (an overlapping copy would read its own
// output).
struct SourceBlock {
  QImage copy;
  const QImage* image = nullptr;
  QPoint at;
  SourceBlock(const DCTarget& from, const DCTarget& to, const QRect& source, const QSize& size) {
    if (source.size() != size) {
      copy = from.image->copy(source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (from.image == to.image) {
      copy = from.image->copy(source);
    }
    image = copy.isNull() ? from.image : &copy;
    at = copy.isNull() ? source.topLeft() : QPoint(0, 0);
  }
  SourceBlock(const SourceBlock&) = delete;
  SourceBlock& operator=(const SourceBlock&) = delete;
  const QRgb* Row(int y, int x) const {
    return reinterpret_cast<const QRgb*>(image->constScanLine(at.y() + y)) + at.x() + x;
  }
};

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, std::uint32_t rop) {
  DCTarget to;
  DCTarget from;
  if (rop != SRCCOPY || !ResolveDC(dst, &to) || !ResolveDC(src, &from)) return FALSE;
  if (cx <= 0 || cy <= 0) return TRUE;
  // Cut against the source first, then against the destination.
  QRect source(from.origin.x() + x1, from.origin.y() + y1, cx, cy);
  const QRect source_cut = source & from.image->rect();
  if (source_cut.isEmpty()) return TRUE;
  x += source_cut.left() - source.left();
  y += source_cut.top() - source.top();
  QPoint shift;
  const QRect dest = CutDestination(to, x, y, source_cut.width(), source_cut.height(), &shift);
  if (dest.isEmpty()) return TRUE;
  source = QRect(source_cut.topLeft() + shift, dest.size());
  const SourceBlock read(from, to, source, source.size());
  for (int row = 0; row < dest.height(); ++row) {
    const QRgb* in = read.Row(row, 0);
    QRgb* out = reinterpret_cast<QRgb*>(to.image->scanLine(dest.top() + row)) + dest.left();
    std::copy(in, in + dest.width(), out);
  }
  return TRUE;
}

BOOL AlphaBlend(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend) {
  DCTarget to;
  DCTarget from;
  if (blend.BlendOp != AC_SRC_OVER || !ResolveDC(dst, &to) || !ResolveDC(src, &from)) return FALSE;
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0) return FALSE;
  const QRect source(from.origin.x() + xs, from.origin.y() + ys, ws, hs);
  if (!from.image->rect().contains(source) && !source.isEmpty()) return FALSE;
  if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return TRUE;
  const SourceBlock read(from, to, source, QSize(wd, hd));
  QPoint shift;
  const QRect dest = CutDestination(to, xd, yd, wd, hd, &shift);
  const int constant = blend.SourceConstantAlpha;
  const bool per_pixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  for (int row = 0; row < dest.height(); ++row) {
    const QRgb* in = read.Row(shift.y() + row, shift.x());
    QRgb* out = reinterpret_cast<QRgb*>(to.image->scanLine(dest.top() + row)) + dest.left();
    for (int i = 0; i < dest.width(); ++i) {
      const QRgb s = in[i];
      const QRgb d = out[i];
      if (per_pixel) {
        // Premultiplied source over destination: s * k + d * (1 - sa * k).
        const int keep = 255 - Div255(qAlpha(s) * constant);
        out[i] = qRgba(Div255(qRed(s) * constant) + Div255(qRed(d) * keep),
                       Div255(qGreen(s) * constant) + Div255(qGreen(d) * keep),
                       Div255(qBlue(s) * constant) + Div255(qBlue(d) * keep),
                       Div255(qAlpha(s) * constant) + Div255(qAlpha(d) * keep));
      } else {
        // Every channel, alpha included, mixes by the constant alpha alone.
        const int keep = 255 - constant;
        out[i] = qRgba(
            Div255(qRed(s) * constant + qRed(d) * keep), Div255(qGreen(s) * constant + qGreen(d) * keep),
            Div255(qBlue(s) * constant + qBlue(d) * keep), Div255(qAlpha(s) * constant + qAlpha(d) * keep));
      }
    }
  }
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DCTarget target;
  if (!ResolveDC(dc, &target)) return CLR_INVALID;
  const QPoint at = target.origin + QPoint(x, y);
  if (!target.area.contains(at)) return CLR_INVALID;
  const QRgb pixel = reinterpret_cast<const QRgb*>(target.image->constScanLine(at.y()))[at.x()];
  return Rgb(static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
             static_cast<std::uint8_t>(qBlue(pixel)));
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  gdi::DeviceContext* context = gdi::DCs().Get(dc);
  if (!context) return FALSE;
  if (previous) *previous = POINT{context->position.x(), context->position.y()};
  context->position = QPoint(x, y);
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  gdi::DeviceContext* context = gdi::DCs().Get(dc);
  DCTarget target;
  if (!context || !ResolveDC(dc, &target)) return FALSE;
  // Bresenham from the current position; the end point is left out, as GDI does.
  int px = context->position.x();
  int py = context->position.y();
  const int dx = std::abs(x - px);
  const int dy = -std::abs(y - py);
  const int sx = px < x ? 1 : -1;
  const int sy = py < y ? 1 : -1;
  int error = dx + dy;
  while (px != x || py != y) {
    const QPoint at = target.origin + QPoint(px, py);
    if (target.area.contains(at)) {
      reinterpret_cast<QRgb*>(target.image->scanLine(at.y()))[at.x()] = 0xFF000000u;
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      px += sx;
    }
    if (twice <= dx) {
      error += dx;
      py += sy;
    }
  }
  context->position = QPoint(x, y);
  return TRUE;
}

}  // namespace rt
