/*
 * Builds the composite shapes of the glyphs from the canvas's ellipses, lines and polygons.
 * Nothing is kept between calls, so the result depends on drawing order: a shape in kCut removes
 * only what is already on the layer. CornerBadge therefore comes after the picture it covers and
 * before the mark cut into it.
 */
#include "shell_art/glyph_parts.h"

#include <cmath>

namespace art::parts {

// Starts at the left end and sweeps 180 degrees over the top; the polygon's closing edge is the
// flat base.
void HalfDisc(Canvas& c, float cx, float baseline, float rx, float ry, ARGB ink) {
  c.FillPolygon(ArcPoints(cx, baseline, rx, ry, 180, 180, 36), ink);
}

// For r = 14 and head_y = 38 the chin is at 52, the shoulders' top at 59 and the baseline at 85.6.
void Person(Canvas& c, float cx, float head_y, float r, ARGB ink, float margin) {
  c.FillEllipse(cx, head_y, r + margin, r + margin, ink);
  // Shoulders start a little below the chin and are about twice the head wide.
  const float baseline = head_y + r * 3.4f;
  HalfDisc(c, cx, baseline, r * 1.9f + margin, r * 1.9f + margin, ink);
}

void CornerBadge(Canvas& c, float cx, float cy, float radius) {
  // The larger cut goes first and leaves a clear ring 6 wide round the badge.
  c.FillEllipse(cx, cy, radius + 6, radius + 6, kCut);
  c.FillEllipse(cx, cy, radius, radius, kInk);
}

void PlusMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink) {
  c.Line(cx - half, cy, cx + half, cy, width, ink);
  c.Line(cx, cy - half, cx, cy + half, width, ink);
}

void YenMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink) {
  const float top = cy - half, middle = cy - half * 0.05f;
  c.Polyline({{cx - half * 0.62f, top}, {cx, middle}, {cx + half * 0.62f, top}}, width, ink);
  c.Line(cx, middle, cx, cy + half, width, ink);
  c.Line(cx - half * 0.5f, cy + half * 0.12f, cx + half * 0.5f, cy + half * 0.12f, width * 0.8f, ink);
  c.Line(cx - half * 0.5f, cy + half * 0.5f, cx + half * 0.5f, cy + half * 0.5f, width * 0.8f, ink);
}

void Star(Canvas& c, float cx, float cy, float radius, ARGB ink) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Even points lie on the tips and odd ones in the notches; starting at -90 degrees turns a tip
    // upwards.
    const float r = i % 2 == 0 ? radius : radius * 0.45f;
    const float angle = (-90.0f + 36.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  c.FillPolygon(points, ink);
}

void CheckMark(Canvas& c, float cx, float cy, float half, float width, ARGB ink) {
  c.Polyline({{cx - half, cy}, {cx - half * 0.3f, cy + half * 0.7f}, {cx + half, cy - half * 0.7f}}, width,
             ink);
}

void Bars(Canvas& c, float baseline, float width, const std::vector<Point>& left_tops, ARGB ink) {
  // Each height is measured down to the baseline, so a top must lie above it.
  for (const Point& top : left_tops) c.FillRoundRect(top.x, top.y, width, baseline - top.y, 3, ink);
}

}  // namespace art::parts
