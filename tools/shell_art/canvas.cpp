#include "shell_art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

// A brush for the fill over the vertical span top..bottom; the caller deletes it.
rt::GpBrush MakeBrush(Fill fill, float top, float bottom) {
  if (fill.top == fill.bottom || bottom - top < 0.5f) {
    rt::GpSolidFill brush = 0;
    rt::GdipCreateSolidFill(fill.top, &brush);
    return brush;
  }
  // The brush's rectangle reaches a little past the shape so its last row gets the end colour.
  const rt::RectF span{0, top - 0.5f, 1, bottom - top + 1};
  rt::GpLineGradient brush = 0;
  rt::GdipCreateLineBrushFromRect(&span, fill.top, fill.bottom, rt::LinearGradientModeVertical,
                                  rt::WrapModeTileFlipXY, &brush);
  return brush;
}

}  // namespace

void StartDrawing() {
  static bool started = false;
  if (started) return;
  std::uint32_t token = 0;
  rt::GdiplusStartupInput input;
  rt::GdiplusStartup(&token, &input, nullptr);
  started = true;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  StartDrawing();
  if (rt::GdipCreateBitmapFromScan0(width, height, 0, rt::PixelFormat32bppARGB, nullptr, &bitmap_) != rt::Ok)
    return;
  if (rt::GdipGetImageGraphicsContext(bitmap_, &graphics_) != rt::Ok) {
    graphics_ = 0;
    return;
  }
  rt::GdipSetSmoothingMode(graphics_, rt::SmoothingModeAntiAlias);
  rt::GdipSetTextRenderingHint(graphics_, rt::TextRenderingHintAntiAlias);
  rt::GdipSetInterpolationMode(graphics_, rt::InterpolationModeHighQualityBicubic);
}

Canvas::~Canvas() {
  if (graphics_ != 0) rt::GdipDeleteGraphics(graphics_);
  if (bitmap_ != 0) rt::GdipDisposeImage(bitmap_);
}

void Canvas::SetSpace(float origin_x, float origin_y, float scale) {
  origin_x_ = origin_x;
  origin_y_ = origin_y;
  scale_ = scale;
}

void Canvas::FillDevicePolygon(const std::vector<Point>& device_points, Fill fill) {
  if (device_points.size() < 3) return;
  float top = device_points[0].y, bottom = top;
  std::vector<rt::PointF> points;
  points.reserve(device_points.size());
  for (const Point& p : device_points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    points.push_back({p.x, p.y});
  }
  const rt::GpBrush brush = MakeBrush(fill, top, bottom);
  rt::GdipFillPolygon(graphics_, brush, points.data(), static_cast<int>(points.size()), rt::FillModeWinding);
  rt::GdipDeleteBrush(brush);
}

void Canvas::FillRect(float x, float y, float w, float h, Fill fill) {
  FillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, fill);
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, Fill fill) {
  radius = std::min({radius, w / 2, h / 2});
  std::vector<Point> outline;
  Append(outline, ArcPoints(x + w - radius, y + radius, radius, radius, 270, 90, 12));
  Append(outline, ArcPoints(x + w - radius, y + h - radius, radius, radius, 0, 90, 12));
  Append(outline, ArcPoints(x + radius, y + h - radius, radius, radius, 90, 90, 12));
  Append(outline, ArcPoints(x + radius, y + radius, radius, radius, 180, 90, 12));
  FillPolygon(outline, fill);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Fill fill) {
  FillPolygon(ArcPoints(cx, cy, rx, ry, 0, 360, 72), fill);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Fill fill) {
  std::vector<Point> device;
  device.reserve(points.size());
  for (const Point& p : points) device.push_back(Map(p));
  FillDevicePolygon(device, fill);
}

void Canvas::Dot(Point centre, float width, ARGB colour) {
  FillDevicePolygon(ArcPoints(centre.x, centre.y, width / 2, width / 2, 0, 360, 24), colour);
}

void Canvas::Line(float x1, float y1, float x2, float y2, float width, ARGB colour) {
  Polyline({{x1, y1}, {x2, y2}}, width, colour);
}

void Canvas::Polyline(const std::vector<Point>& points, float width, ARGB colour, bool closed) {
  if (points.size() < 2) return;
  const float device_width = MapLength(width) * stroke_boost_;
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(colour, device_width, rt::UnitWorld, &pen);
  std::vector<Point> device;
  for (const Point& p : points) device.push_back(Map(p));
  // Each segment on its own with a round dot at every joint: round ends and joins without pen caps.
  const std::size_t segments = closed ? device.size() : device.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point a = device[i], b = device[(i + 1) % device.size()];
    rt::GdipDrawLine(graphics_, pen, a.x, a.y, b.x, b.y);
  }
  rt::GdipDeletePen(pen);
  for (const Point& p : device) Dot(p, device_width, colour);
}

void Canvas::Arc(float cx, float cy, float rx, float ry, float start, float sweep, float width, ARGB colour) {
  const int steps = std::max(8, static_cast<int>(std::fabs(sweep) / 6));
  Polyline(ArcPoints(cx, cy, rx, ry, start, sweep, steps), width, colour);
}

void Canvas::RoundRectOutline(float x, float y, float w, float h, float radius, float width, ARGB colour) {
  // One closed path, so a translucent outline is even all round.
  const Point at = Map({x, y});
  const float dw = MapLength(w), dh = MapLength(h), d = 2 * MapLength(radius);
  rt::GpPath path = 0;
  rt::GdipCreatePath(rt::FillModeAlternate, &path);
  rt::GdipAddPathArc(path, at.x, at.y, d, d, 180, 90);
  rt::GdipAddPathArc(path, at.x + dw - d, at.y, d, d, 270, 90);
  rt::GdipAddPathArc(path, at.x + dw - d, at.y + dh - d, d, d, 0, 90);
  rt::GdipAddPathArc(path, at.x, at.y + dh - d, d, d, 90, 90);
  rt::GdipClosePathFigure(path);
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(colour, MapLength(width) * stroke_boost_, rt::UnitWorld, &pen);
  rt::GdipDrawPath(graphics_, pen, path);
  rt::GdipDeletePen(pen);
  rt::GdipDeletePath(path);
}

void Canvas::Text(std::u16string_view text, float x, float y, float w, float h, const TextStyle& style) {
  const std::u16string family_name(style.family);
  rt::GpFontFamily family = 0;
  rt::GpFont font = 0;
  rt::GpStringFormat format = 0;
  rt::GpSolidFill brush = 0;
  rt::GdipCreateFontFamilyFromName(family_name.c_str(), 0, &family);
  rt::GdipCreateFont(family, MapLength(style.size), style.bold ? rt::FontStyleBold : rt::FontStyleRegular,
                     rt::UnitPixel, &font);
  rt::GdipStringFormatGetGenericTypographic(&format);
  rt::GdipSetStringFormatAlign(format, style.align);
  rt::GdipCreateSolidFill(style.colour, &brush);
  const Point at = Map({x, y});
  const rt::RectF box{at.x, at.y, MapLength(w), MapLength(h)};
  rt::GdipDrawString(graphics_, text.data(), static_cast<int>(text.size()), font, &box, format, brush);
  rt::GdipDeleteBrush(brush);
  rt::GdipDeleteStringFormat(format);
  rt::GdipDeleteFont(font);
  rt::GdipDeleteFontFamily(family);
}

std::vector<ARGB> Canvas::Pixels() const {
  std::vector<ARGB> pixels(static_cast<std::size_t>(width_) * height_);
  const rt::Rect all{0, 0, width_, height_};
  rt::BitmapData data;
  if (rt::GdipBitmapLockBits(bitmap_, &all, rt::ImageLockModeRead, rt::PixelFormat32bppARGB, &data) != rt::Ok)
    return pixels;
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * width_],
                static_cast<const char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                sizeof(ARGB) * width_);
  }
  rt::GdipBitmapUnlockBits(bitmap_, &data);
  return pixels;
}

void Canvas::SetPixels(const std::vector<ARGB>& pixels) {
  if (pixels.size() != static_cast<std::size_t>(width_) * height_) return;
  const rt::Rect all{0, 0, width_, height_};
  rt::BitmapData data;
  if (rt::GdipBitmapLockBits(bitmap_, &all, rt::ImageLockModeWrite, rt::PixelFormat32bppARGB, &data) !=
      rt::Ok)
    return;
  for (int y = 0; y < height_; ++y) {
    std::memcpy(static_cast<char*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                &pixels[static_cast<std::size_t>(y) * width_], sizeof(ARGB) * width_);
  }
  rt::GdipBitmapUnlockBits(bitmap_, &data);
}

void Canvas::Draw(const Canvas& other, float x, float y) {
  rt::GdipDrawImageRect(graphics_, other.bitmap_, x, y, static_cast<float>(other.width_),
                        static_cast<float>(other.height_));
}

std::vector<Point> ArcPoints(float cx, float cy, float rx, float ry, float start, float sweep, int steps) {
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const float angle = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

std::vector<Point> Bezier(Point p0, Point p1, Point p2, Point p3, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  return points;
}

void Append(std::vector<Point>& points, const std::vector<Point>& more) {
  points.insert(points.end(), more.begin(), more.end());
}

}  // namespace art
