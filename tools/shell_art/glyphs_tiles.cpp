// The glyphs of the windows' command tiles (skin\rs): bold and plain, since the tiles show them at
// about twenty pixels.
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

void Arrow(Canvas& c, bool to_right) {
  const float tip = to_right ? 94 : 6, tail = to_right ? 8 : 92;
  c.Line(tail, 50, 50, 50, 22, kInk);
  c.FillPolygon({{50, 12}, {tip, 50}, {50, 88}}, kInk);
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

void FloppyDisk(Canvas& c) {
  c.FillPolygon({{6, 6}, {80, 6}, {94, 20}, {94, 94}, {6, 94}}, kInk);
  c.FillRect(24, 6, 46, 28, kCut);
  c.FillRect(54, 10, 10, 20, kInk);
  c.FillRoundRect(20, 52, 60, 42, 4, kCut);
  c.Line(30, 66, 70, 66, 5, SoftInk(200));
  c.Line(30, 80, 70, 80, 5, SoftInk(200));
}

void PrintedTable(Canvas& c) {
  c.FillRoundRect(8, 4, 84, 92, 8, kInk);
  c.FillRect(18, 16, 64, 14, kCut);
  for (const float y : {42.0f, 60.0f, 78.0f}) c.Line(18, y, 82, y, 5, kCut);
  c.Line(44, 34, 44, 86, 5, kCut);
}

void PreviousArrow(Canvas& c) { Arrow(c, false); }
void NextArrow(Canvas& c) { Arrow(c, true); }

}  // namespace art::glyphs
