// The glyphs of the windows' command tiles (skin\rs): bold and plain, since the tiles show them at
// about twenty pixels.
#include <cmath>
#include <utility>
#include <vector>

#include "shell_art/glyph_parts.h"
#include "shell_art/glyphs.h"

namespace art::glyphs {

using namespace parts;

namespace {

// A sheet with a folded corner, cut free from what lies under it.
void Sheet(Canvas& c, ARGB ink) {
  c.FillPolygon({{12, 4}, {62, 4}, {84, 26}, {84, 96}, {12, 96}}, ink);
  c.FillPolygon({{62, 4}, {62, 26}, {84, 26}}, kCut);
  c.FillPolygon({{66, 10}, {66, 22}, {78, 22}}, SoftInk(170));
}

void SheetLines(Canvas& c) {
  for (const float y : {40.0f, 56.0f, 72.0f}) c.Line(26, y, y == 72.0f ? 50.0f : 68.0f, y, 7, kCut);
}

// A printer with the sheet it printed coming out of its slot, drawn at (x, y) at `scale`.
void PrinterShape(Canvas& c, float x, float y, float scale) {
  const auto px = [&](float v) { return x + v * scale; };
  const auto py = [&](float v) { return y + v * scale; };
  c.FillRect(px(26), py(6), 48 * scale, 30 * scale, SoftInk(190));
  c.FillRoundRect(px(4), py(32), 92 * scale, 44 * scale, 10 * scale, kInk);
  c.FillEllipse(px(80), py(46), 5 * scale, 5 * scale, kCut);
  c.FillRect(px(20), py(60), 60 * scale, 38 * scale, kCut);
  c.FillRect(px(26), py(62), 48 * scale, 34 * scale, kInk);
  c.Line(px(34), py(74), px(66), py(74), 5 * scale, kCut);
  c.Line(px(34), py(86), px(56), py(86), 5 * scale, kCut);
}

// An eight-toothed gear whose tips reach `radius`, with a hole.
void SmallGear(Canvas& c, float cx, float cy, float radius, ARGB ink, ARGB hole) {
  std::vector<Point> outline;
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float centre = 45.0f * static_cast<float>(tooth);
    for (const auto& [angle, r] :
         {std::pair{-16.0f, 0.74f}, std::pair{-9.0f, 1.0f}, std::pair{9.0f, 1.0f}, std::pair{16.0f, 0.74f}}) {
      const float a = (centre + angle) * 3.14159265f / 180;
      outline.push_back({cx + radius * r * std::cos(a), cy + radius * r * std::sin(a)});
    }
  }
  c.FillPolygon(outline, ink);
  c.FillEllipse(cx, cy, radius * 0.75f, radius * 0.75f, ink);
  c.FillEllipse(cx, cy, radius * 0.32f, radius * 0.32f, hole);
}

}  // namespace

void NewSheet(Canvas& c) {
  Sheet(c, kInk);
  SheetLines(c);
  CornerBadge(c, 72, 72, 27);
  PlusMark(c, 72, 72, 15, 10, kCut);
}

void EditSheet(Canvas& c) {
  Sheet(c, SoftInk(170));
  // The pencil lies across the sheet, cut free from it, its point at the lower left.
  c.Line(36, 66, 84, 18, 32, kCut);
  c.Line(40, 62, 82, 20, 20, kInk);
  c.FillPolygon({{22, 80}, {28, 54}, {48, 74}}, kInk);
  c.Line(78, 26, 70, 18, 4, kCut);
}

void DeleteSheet(Canvas& c) {
  Sheet(c, kInk);
  SheetLines(c);
  CornerBadge(c, 72, 72, 27);
  c.Line(62, 62, 82, 82, 10, kCut);
  c.Line(82, 62, 62, 82, 10, kCut);
}

void Printer(Canvas& c) { PrinterShape(c, 0, 0, 1); }

void PrinterSettings(Canvas& c) {
  PrinterShape(c, -3, -4, 0.84f);
  CornerBadge(c, 74, 74, 25);
  SmallGear(c, 74, 74, 19, kCut, kInk);
}

void Magnifier(Canvas& c) {
  c.Line(60, 60, 92, 92, 18, kInk);
  c.FillEllipse(40, 40, 36, 36, kInk);
  c.FillEllipse(40, 40, 24, 24, kCut);
  c.FillEllipse(40, 40, 24, 24, SoftInk(90));
  c.Arc(40, 40, 15, 15, 200, 70, 6, kInk);
}

void Columns(Canvas& c) {
  for (const float x : {6.0f, 38.0f, 70.0f})
    c.FillRoundRect(x, 4, 24, 58, 4, x == 38.0f ? kInk : SoftInk(190));
  c.Line(14, 82, 86, 82, 9, kInk);
  c.FillPolygon({{2, 82}, {22, 68}, {22, 96}}, kInk);
  c.FillPolygon({{98, 82}, {78, 68}, {78, 96}}, kInk);
}

void PrintedTable(Canvas& c) {
  c.FillRoundRect(8, 4, 84, 92, 8, kInk);
  c.FillRect(18, 16, 64, 14, kCut);
  for (const float y : {42.0f, 60.0f, 78.0f}) c.Line(18, y, 82, y, 5, kCut);
  c.Line(44, 34, 44, 86, 5, kCut);
}

void NextArrow(Canvas& c) {
  c.Line(8, 50, 50, 50, 22, kInk);
  c.FillPolygon({{50, 12}, {94, 50}, {50, 88}}, kInk);
}

}  // namespace art::glyphs
