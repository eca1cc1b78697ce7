#pragma once
// A small drawing surface on the GDI+ layer for the shell's art: filled shapes with solid or
// vertical-gradient fills, lines with round ends, text, and whole-image pixel passes. Shapes are
// given in a drawing space (origin and scale) so one design serves several icon sizes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gdiplus/gdiplus.h"

namespace art {

using rt::ARGB;

constexpr ARGB Rgb(std::uint32_t rgb, int alpha = 255) {
  return static_cast<ARGB>(alpha) << 24 | (rgb & 0xFFFFFFu);
}

struct Point {
  float x = 0;
  float y = 0;
};

// One colour, or a vertical gradient from `top` to `bottom` over the shape's height.
struct Fill {
  Fill(ARGB colour) : top(colour), bottom(colour) {}  // NOLINT: a colour is a fill
  Fill(ARGB top_colour, ARGB bottom_colour) : top(top_colour), bottom(bottom_colour) {}
  ARGB top;
  ARGB bottom;
};

struct TextStyle {
  std::u16string family = u"WenQuanYi Micro Hei";
  float size = 12;  // pixels
  bool bold = false;
  ARGB colour = 0xFFFFFFFF;
  rt::StringAlignment align = rt::StringAlignmentNear;
};

class Canvas {
 public:
  Canvas(int width, int height);  // transparent
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ok() const { return graphics_ != 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  rt::GpBitmap Bitmap() const { return bitmap_; }

  // Later coordinates and widths map as x -> origin_x + scale * x.
  void SetSpace(float origin_x, float origin_y, float scale);
  // Stroke widths are multiplied by this, on top of the space's scale (bolder art at small sizes).
  void SetStrokeBoost(float boost) { stroke_boost_ = boost; }

  void FillRect(float x, float y, float w, float h, Fill fill);
  void FillRoundRect(float x, float y, float w, float h, float radius, Fill fill);
  void FillEllipse(float cx, float cy, float rx, float ry, Fill fill);
  void FillPolygon(const std::vector<Point>& points, Fill fill);
  // Lines with round ends and joins.
  void Line(float x1, float y1, float x2, float y2, float width, ARGB colour);
  void Polyline(const std::vector<Point>& points, float width, ARGB colour, bool closed = false);
  void Arc(float cx, float cy, float rx, float ry, float start, float sweep, float width, ARGB colour);
  void RoundRectOutline(float x, float y, float w, float h, float radius, float width, ARGB colour);
  void Text(std::u16string_view text, float x, float y, float w, float h, const TextStyle& style);

  // Non-premultiplied ARGB, row by row.
  std::vector<ARGB> Pixels() const;
  void SetPixels(const std::vector<ARGB>& pixels);
  // Draws another canvas at (x, y), pixel for pixel, in device coordinates.
  void Draw(const Canvas& other, float x, float y);

 private:
  Point Map(Point p) const { return {origin_x_ + scale_ * p.x, origin_y_ + scale_ * p.y}; }
  float MapLength(float length) const { return scale_ * length; }
  void FillDevicePolygon(const std::vector<Point>& device_points, Fill fill);
  void Dot(Point device_centre, float device_width, ARGB colour);

  int width_ = 0;
  int height_ = 0;
  rt::GpBitmap bitmap_ = 0;
  rt::GpGraphics graphics_ = 0;
  float origin_x_ = 0;
  float origin_y_ = 0;
  float scale_ = 1;
  float stroke_boost_ = 1;
};

// Points along curves, for shapes that the path API has no figure for.
std::vector<Point> ArcPoints(float cx, float cy, float rx, float ry, float start_degrees, float sweep_degrees,
                             int steps = 32);
std::vector<Point> Bezier(Point p0, Point p1, Point p2, Point p3, int steps = 24);
// Appends `more` to `points`.
void Append(std::vector<Point>& points, const std::vector<Point>& more);

// Makes sure GDI+ is started before the first canvas.
void StartDrawing();

}  // namespace art
