/*
 * Helpers for rectangles, GDI+ shapes and colours that keep no state between calls. Frames and
 * rounded shapes are put together from the pen, brush and path makers here, and every routine that
 * draws deletes what it made. CreatePen, CreateSolidBrush and the two path builders instead hand
 * the object to the caller, who must delete it. Drawing obeys whatever clip the graphics has at
 * the time. The float comparisons use kTolerance, so rounding noise does not decide an edge.
 */
#include "ui/core/drawing.h"

#include <cmath>

#include "runtime/gdi/gdi.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_model.h"

namespace tarvin::ui {

namespace {

constexpr rt::COLORREF kBlack = 0x000000;
constexpr rt::COLORREF kWhite = 0xFFFFFF;

void Line(rt::GpGraphics graphics, rt::GpPen pen, float x1, float y1, float x2, float y2) {
  rt::GdipDrawLine(graphics, pen, x1, y1, x2, y2);
}

void FrameRect(rt::GpGraphics graphics, const rt::RectF& r, rt::ARGB colour, float width,
               rt::DashStyle dash = rt::DashStyleSolid) {
  rt::GpPen pen = CreatePen(colour, width);
  if (dash != rt::DashStyleSolid) rt::GdipSetPenDashStyle(pen, dash);
  // GDI+ draws the far edges at x + width and y + height. Less one, a frame of width 10 at x = 0
  // runs from 0 to 9 and stays within its rectangle.
  rt::GdipDrawRectangle(graphics, pen, r.x, r.y, r.width - 1, r.height - 1);
  rt::GdipDeletePen(pen);
}

}  // namespace

// Touching is not overlapping: spans 0 to 10 and 10 to 20 give a difference of 0, which is not
// above the tolerance.
bool RectFOverlaps(const rt::RectF& a, const rt::RectF& b) {
  return b.x + b.width - a.x > kTolerance && a.x + a.width - b.x > kTolerance &&
         b.y + b.height - a.y > kTolerance && a.y + a.height - b.y > kTolerance;
}

// The left and top edges belong to the rectangle, the right and bottom do not, so a point on a
// shared edge hits one neighbour only.
bool PointInRectF(const rt::RectF& rect, float x, float y) {
  return x - rect.x > -kTolerance && y - rect.y > -kTolerance && rect.x + rect.width - x > kTolerance &&
         rect.y + rect.height - y > kTolerance;
}

// Works in place. Moving by 1, 1 with -2, -2 insets every side by a pixel; -1, -1 with 2, 2 widens
// every side.
void AdjustRectF(float dx, float dy, float dwidth, float dheight, rt::RectF& rect) {
  rect.x += dx;
  rect.y += dy;
  rect.width += dwidth;
  rect.height += dheight;
}

rt::RectF RectFFromInts(int x, int y, int width, int height) {
  return rt::RectF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                   static_cast<float>(height)};
}

// The edges are added before the cut: x 1.5 with width 1.5 gives left 1 and right 3, where cutting
// each part first would give 2.
rt::RECT RectFToRect(const rt::RectF& rect) {
  return rt::RECT{static_cast<std::int32_t>(rect.x), static_cast<std::int32_t>(rect.y),
                  static_cast<std::int32_t>(rect.x + rect.width),
                  static_cast<std::int32_t>(rect.y + rect.height)};
}

void SetClipRectF(rt::GpGraphics graphics, const rt::RectF& rect, rt::CombineMode mode) {
  rt::GdipSetClipRect(graphics, rect.x, rect.y, rect.width, rect.height, mode);
}

void SetClipPath(rt::GpGraphics graphics, rt::GpPath path, rt::CombineMode mode) {
  rt::GdipSetClipPath(graphics, path, mode);
}

void ResetClip(rt::GpGraphics graphics) { rt::GdipResetClip(graphics); }

// Gives 0 when GDI+ makes no pen.
rt::GpPen CreatePen(rt::ARGB colour, float width) {
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(colour, width, rt::UnitWorld, &pen);
  return pen;
}

rt::GpBrush CreateSolidBrush(rt::ARGB colour) {
  rt::GpSolidFill brush = 0;
  rt::GdipCreateSolidFill(colour, &brush);
  return brush;
}

// The outline closes the shape from the last point to the first. With a translucent colour it
// overlaps the fill, so the rim looks denser.
void FillAndOutlinePolygon(rt::GpGraphics graphics, const std::vector<rt::PointF>& points, rt::ARGB colour) {
  rt::GpBrush brush = CreateSolidBrush(colour);
  rt::GdipFillPolygon(graphics, brush, points.data(), static_cast<int>(points.size()), rt::FillModeAlternate);
  rt::GdipDeleteBrush(brush);
  rt::GpPen pen = CreatePen(colour, 1.0f);
  rt::GdipDrawPolygon(graphics, pen, points.data(), static_cast<int>(points.size()));
  rt::GdipDeletePen(pen);
}

void FillRectF(rt::GpGraphics graphics, const rt::RectF& rect, rt::ARGB colour) {
  rt::GpBrush brush = CreateSolidBrush(colour);
  // Stops one pixel short on the right and bottom, to the same far edges as FrameRect.
  rt::GdipFillRectangle(graphics, brush, rect.x, rect.y, rect.width - 1, rect.height - 1);
  rt::GdipDeleteBrush(brush);
}

// `colour` counts only for the plain and focus styles; sunken and raised have fixed colours.
void DrawElementFrame(rt::GpGraphics graphics, const rt::RectF& rect, std::uint32_t style,
                      std::optional<rt::ARGB> colour, float pen_width) {
  const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  switch (style) {
    case kFrameSunken: {
      rt::GpPen dark = CreatePen(ColorToArgb(kBlack, 160), pen_width);
      Line(graphics, dark, x, y, x + w - 1, y);
      Line(graphics, dark, x, y, x, y + h - 1);
      rt::GdipDeletePen(dark);
      // The light pen comes second and runs the full length, so it covers the top right and bottom
      // left corners.
      rt::GpPen light = CreatePen(ColorToArgb(kWhite, 245), pen_width / 2);
      Line(graphics, light, x, y + h - 1, x + w - 1, y + h - 1);
      Line(graphics, light, x + w - 1, y, x + w - 1, y + h - 1);
      rt::GdipDeletePen(light);
      break;
    }
    case kFrameRaised: {
      rt::GpPen light = CreatePen(ColorToArgb(kWhite, 245), pen_width / 2);
      // These lines stop a pixel early and leave the corners to the dark pen.
      Line(graphics, light, x, y, x + w - 2, y);
      Line(graphics, light, x, y, x, y + h - 2);
      rt::GdipDeletePen(light);
      rt::GpPen dark = CreatePen(ColorToArgb(kBlack, 168), pen_width);
      Line(graphics, dark, x, y + h - 1, x + w - 1, y + h - 1);
      Line(graphics, dark, x + w - 1, y, x + w - 1, y + h - 2);
      rt::GdipDeletePen(dark);
      break;
    }
    case kFramePlain:
      FrameRect(graphics, rect, colour.value_or(ColorToArgb(0x646464, 255)), pen_width);
      break;
    case kFrameFocus:
      FrameRect(graphics, rect, colour.value_or(ColorToArgb(kBlack, 90)), pen_width, rt::DashStyleDash);
      break;
    default:
      FrameRect(graphics, rect, style, pen_width);
      break;
  }
}

// `d` is the corner diameter. The arcs run clockwise from the top left and GDI+ joins them with
// straight sides. With width 20 and d 6, the right arcs span x + 13 to x + 19, which is the last
// pixel column.
rt::GpPath BuildRoundedPath(const rt::RectF& rect, float d) {
  const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  rt::GpPath path = 0;
  rt::GdipCreatePath(rt::FillModeAlternate, &path);
  rt::GdipAddPathArc(path, x, y, d, d, 180, 90);
  rt::GdipAddPathArc(path, x + w - d - 1, y, d, d, 270, 90);
  rt::GdipAddPathArc(path, x + w - d - 1, y + h - d - 1, d, d, 0, 90);
  rt::GdipAddPathArc(path, x, y + h - d - 1, d, d, 90, 90);
  rt::GdipClosePathFigure(path);
  return path;
}

// Unlike BuildRoundedPath, the right side lies at x + w, and the left arcs sit half a pixel off.
// The path starts at the top right, so closing it draws the top side.
rt::GpPath BuildAlignedRoundedPath(const rt::RectF& rect, float d) {
  const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  rt::GpPath path = 0;
  rt::GdipCreatePath(rt::FillModeAlternate, &path);
  rt::GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
  rt::GdipAddPathArc(path, x + w - d, y + h - d - 1, d, d, 0, 90);
  rt::GdipAddPathArc(path, x, y + h - d - 0.5f, d, d, 90, 90);
  rt::GdipAddPathArc(path, x, y - 0.5f, d, d, 180, 90);
  rt::GdipClosePathFigure(path);
  return path;
}

// The fill comes first so that the outline stays on top; an absent colour skips its part.
void DrawRoundedShape(rt::GpGraphics graphics, const rt::RectF& rect, float diameter,
                      std::optional<rt::ARGB> fill, std::optional<rt::ARGB> outline, float outline_width) {
  rt::GpPath path = BuildRoundedPath(rect, diameter);
  if (fill) {
    rt::GpBrush brush = CreateSolidBrush(*fill);
    rt::GdipFillPath(graphics, brush, path);
    rt::GdipDeleteBrush(brush);
  }
  if (outline) {
    rt::GpPen pen = CreatePen(*outline, outline_width);
    rt::GdipDrawPath(graphics, pen, path);
    rt::GdipDeletePen(pen);
  }
  rt::GdipDeletePath(path);
}

void DrawSoftGlow(rt::GpGraphics graphics, const rt::RectF& rect, bool larger_radii, rt::COLORREF colour) {
  static constexpr int kAlphas[4] = {75, 55, 25, 15};
  static constexpr float kSmall[4] = {4, 7, 11, 14};
  static constexpr float kLarge[4] = {11, 14, 17, 20};
  rt::RectF r = rect;
  for (int i = 0; i < 4; ++i) {
    // Each ring lies one pixel further out and is fainter. Around 5, 5, 521 x 357 the fourth is 1,
    // 1, 529 x 365, which still fits the 5-pixel margin RedrawFrameOverlay clears.
    AdjustRectF(-1, -1, 2, 2, r);
    DrawRoundedShape(graphics, r, larger_radii ? kLarge[i] : kSmall[i], std::nullopt,
                     ColorToArgb(colour, kAlphas[i]), 1.0f);
  }
}

// A COLORREF has no alpha, so it is lost unless `alpha` is given.
rt::COLORREF ArgbToColor(rt::ARGB argb, int* alpha) {
  int a, r, g, b;
  SplitArgb(argb, &a, &r, &g, &b);
  if (alpha) *alpha = a;
  return rt::Rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// All four pointers are written without a check, so none may be null. 0x80102030 gives 128, 16, 32
// and 48.
void SplitArgb(rt::ARGB argb, int* alpha, int* red, int* green, int* blue) {
  *alpha = static_cast<int>((argb >> 24) & 0xFF);
  *red = static_cast<int>((argb >> 16) & 0xFF);
  *green = static_cast<int>((argb >> 8) & 0xFF);
  *blue = static_cast<int>(argb & 0xFF);
}

// The shift keeps the sign: -65536 gives -1, not 65535.
std::int32_t HighWord(std::int32_t value) { return value >> 16; }

// Dark means that fewer than two channels reach 126: pure red counts as dark, yellow does not.
// Alpha plays no part.
bool IsDarkColor(rt::ARGB argb) {
  int a, r, g, b;
  SplitArgb(argb, &a, &r, &g, &b);
  return (r >= 126) + (g >= 126) + (b >= 126) < 2;
}

// Looks at three pixels on the middle row, for a width of 100 at 20, 50 and 80, and one light
// pixel is enough for false. It reads the background buffer, so elements drawn over the area do
// not matter.
bool IsBackgroundDark(const UiWindowRecord& window, const rt::RectF& rect) {
  const int y = static_cast<int>(rect.y + rect.height / 2);
  for (float share : {0.2f, 0.5f, 0.8f}) {
    const rt::COLORREF pixel =
        rt::GetPixel(window.background_dc, static_cast<int>(rect.x + share * rect.width), y);
    if (!IsDarkColor(ColorToArgb(pixel, 255))) return false;
  }
  return true;
}

}  // namespace tarvin::ui
