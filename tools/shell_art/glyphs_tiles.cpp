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

void Printer(Canvas& c) {
  c.FillRect(26, 6, 48, 30, SoftInk(190));
  c.FillRoundRect(4, 32, 92, 44, 10, kInk);
  c.FillEllipse(80, 46, 5, 5, kCut);
  // The printed sheet comes out of the slot.
  c.FillRect(20, 60, 60, 38, kCut);
  c.FillRect(26, 62, 48, 34, kInk);
  c.Line(34, 74, 66, 74, 5, kCut);
  c.Line(34, 86, 56, 86, 5, kCut);
}

void PrinterSettings(Canvas& c) {
  c.FillRect(18, 4, 44, 24, SoftInk(190));
  c.FillRoundRect(0, 24, 80, 40, 9, kInk);
  c.FillRect(14, 50, 52, 34, kCut);
  c.FillRect(19, 52, 42, 30, kInk);
  c.Line(26, 64, 54, 64, 5, kCut);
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
