// The glyphs of the business areas, of trading and of goods.
#include "shell_art/glyph_parts.h"
#include "shell_art/glyphs.h"

namespace art::glyphs {

using namespace parts;

namespace {
constexpr float kStroke = 9;
}  // namespace

void Storefront(Canvas& c) {
  // Striped awning with a scalloped edge over a shop with a door and a window.
  c.FillPolygon({{14, 10}, {86, 10}, {96, 36}, {4, 36}}, SoftInk(170));
  // Only stripes 0, 2 and 4 are painted; the soft awning shows through as the other two. Each is a
  // fifth of the awning's width, 72 / 5 = 14.4 at the top and 92 / 5 = 18.4 at the bottom, so
  // stripe 2 runs from 42.8..57.2 to 40.8..59.2.
  for (int stripe = 0; stripe < 5; stripe += 2) {
    const float top_left = 14 + 14.4f * static_cast<float>(stripe), bottom_left = 4 + 18.4f * stripe;
    c.FillPolygon({{top_left, 10}, {top_left + 14.4f, 10}, {bottom_left + 18.4f, 36}, {bottom_left, 36}},
                  kInk);
  }
  for (int scallop = 0; scallop < 5; ++scallop) {
    // Each scallop is as wide as its stripe's lower end and takes the same tone. It starts at 35,
    // one unit inside the awning, so no seam shows between them.
    c.FillPolygon(ArcPoints(13.2f + 18.4f * static_cast<float>(scallop), 35, 9.2f, 8, 0, 180, 16),
                  scallop % 2 == 0 ? kInk : SoftInk(170));
  }
  c.FillRect(12, 46, 76, 46, kInk);
  c.FillRect(19, 52, 26, 20, kCut);
  // The opening is cut first and the soft door set inside it, leaving a clear frame 4 wide at the
  // sides and top.
  c.FillRect(54, 54, 26, 38, kCut);
  c.FillRect(58, 58, 18, 34, SoftInk(140));
}

void PlainShirt(Canvas& c) {
  c.FillPolygon({{34, 12},
                 {50, 20},
                 {66, 12},
                 {92, 26},
                 {100, 48},
                 {80, 54},
                 {80, 92},
                 {20, 92},
                 {20, 54},
                 {0, 48},
                 {8, 26}},
                kInk);
  // The neckline is cut out of the finished body, so it has to follow the polygon.
  c.FillEllipse(50, 10, 13, 12, kCut);
}

void Shirt(Canvas& c) {
  PlainShirt(c);
  // Sleeve seams and a breast pocket.
  c.Line(22, 34, 26, 50, 3.5f, kCut);
  c.Line(78, 34, 74, 50, 3.5f, kCut);
  c.RoundRectOutline(56, 56, 14, 14, 2, 3.5f, kCut);
}

void BarChart(Canvas& c) {
  c.Polyline({{8, 6}, {8, 92}, {96, 92}}, kStroke, kInk);
  // The bars end at 82, clear of the axis, whose stroke of 9 centred on 92 reaches up to 87.5.
  Bars(c, 82, 16, {{20, 52}, {44, 30}, {68, 12}}, kInk);
}

void ContactCard(Canvas& c) {
  c.FillRoundRect(4, 16, 92, 68, 10, kInk);
  // Squares off the card's left corners; the right ones stay rounded.
  c.FillRect(4, 16, 24, 68, kInk);
  Person(c, 30, 38, 9, kCut);
  c.Line(56, 36, 84, 36, 6, kCut);
  c.Line(56, 50, 84, 50, 6, kCut);
  c.Line(56, 64, 74, 64, 6, kCut);
}

void People(Canvas& c) {
  Person(c, 66, 28, 13, SoftInk(170));
  // The front person is cut free from the one behind.
  Person(c, 38, 38, 14, kCut, 5);
  // Same centre without the margin: the head was cut at radius 19 and is inked at 14, which leaves
  // a clear outline 5 wide.
  Person(c, 38, 38, 14, kInk);
}

void YuanCoin(Canvas& c) {
  c.FillEllipse(50, 50, 44, 44, kInk);
  c.Arc(50, 50, 35, 35, 0, 360, 3.5f, kCut);
  YenMark(c, 50, 52, 22, 7, kCut);
}

void Database(Canvas& c) {
  c.FillRect(12, 18, 76, 64, kInk);
  c.FillEllipse(50, 18, 38, 12, kInk);
  c.FillEllipse(50, 82, 38, 12, kInk);
  // The lower half of the top ellipse becomes the lid's front edge. The two arcs below sweep only
  // 160 degrees, so they stop short of the sides.
  c.Arc(50, 18, 38, 12, 0, 180, 4.5f, kCut);
  c.Arc(50, 40, 38, 12, 10, 160, 4.5f, kCut);
  c.Arc(50, 62, 38, 12, 10, 160, 4.5f, kCut);
  c.FillEllipse(76, 30, 3.5f, 3.5f, kCut);
}

void Cart(Canvas& c) {
  c.Polyline({{2, 12}, {16, 12}, {30, 72}, {84, 72}}, kStroke, kInk);
  c.FillPolygon({{20, 24}, {96, 24}, {86, 60}, {28, 60}}, kInk);
  c.Line(44, 30, 46, 56, 4, kCut);
  c.Line(62, 30, 62, 56, 4, kCut);
  c.Line(78, 30, 76, 56, 4, kCut);
  c.Line(26, 42, 90, 42, 4, kCut);
  c.FillEllipse(36, 86, 8, 8, kInk);
  c.FillEllipse(78, 86, 8, 8, kInk);
}

void Truck(Canvas& c) {
  c.FillRoundRect(2, 20, 60, 50, 4, kInk);
  c.FillPolygon({{66, 34}, {84, 34}, {98, 54}, {98, 70}, {66, 70}}, kInk);
  c.FillPolygon({{72, 40}, {81, 40}, {90, 53}, {72, 53}}, kCut);
  for (const float x : {22.0f, 80.0f}) {
    // Each wheel first cuts a circle of 14 into the body, then inks a tyre of 10, so a gap of 4
    // forms the wheel arch.
    c.FillEllipse(x, 74, 14, 14, kCut);
    c.FillEllipse(x, 74, 10, 10, kInk);
    c.FillEllipse(x, 74, 3.5f, 3.5f, kCut);
  }
}

void Parcel(Canvas& c) {
  c.FillPolygon({{50, 8}, {92, 27}, {50, 46}, {8, 27}}, SoftInk(165));
  c.FillPolygon({{8, 27}, {50, 46}, {50, 94}, {8, 75}}, kInk);
  c.FillPolygon({{50, 46}, {92, 27}, {92, 75}, {50, 94}}, SoftInk(220));
  // The seams are cut after the three faces but before the tape, which would otherwise be cut
  // through at the lid's front edge.
  c.Polyline({{8, 27}, {50, 46}, {92, 27}}, 3, kCut);
  c.Line(50, 46, 50, 94, 3, kCut);
  // Packing tape across the lid.
  c.FillPolygon({{29, 17.5f}, {39, 13}, {81, 32}, {71, 36.5f}}, kInk);
}

void CashRegister(Canvas& c) {
  c.FillRoundRect(52, 8, 40, 24, 4, kInk);
  c.FillRect(57, 13, 30, 14, kCut);
  // The post overlaps both the display, which ends at 32, and the body, which starts at 40, and so
  // joins them.
  c.FillRect(66, 30, 12, 12, kInk);
  c.FillPolygon({{14, 40}, {86, 40}, {94, 68}, {6, 68}}, kInk);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The lower row is shifted 2 to the left: its keys start at 24, those above at 26.
      c.FillEllipse(26.0f + 16.0f * column - 2.0f * row, 49.0f + 11.0f * row, 3.5f, 3.5f, kCut);
    }
  }
  c.FillRoundRect(6, 72, 88, 20, 4, kInk);
  c.Line(40, 82, 60, 82, 5, kCut);
}

void Warehouse(Canvas& c) {
  c.FillPolygon({{4, 38}, {50, 8}, {96, 38}, {88, 38}, {88, 92}, {12, 92}, {12, 38}}, kInk);
  c.FillRect(30, 50, 40, 42, kCut);
  // Slats 5 high at a step of 10 leave equal gaps, so the opening reads as a roller shutter.
  for (const float y : {56.0f, 66.0f, 76.0f, 86.0f}) c.FillRect(33, y, 34, 5, kInk);
}

void PriceTagEntry(Canvas& c) {
  c.FillPolygon({{2, 46}, {26, 16}, {84, 16}, {84, 76}, {26, 76}}, kInk);
  c.FillEllipse(24, 46, 7, 7, kCut);
  c.Line(42, 36, 70, 36, 6, kCut);
  c.Line(42, 54, 62, 54, 6, kCut);
  // The badge's cut reaches 24 from its centre and bites into the tag, so it follows the tag's own
  // drawing.
  CornerBadge(c, 78, 78, 18);
  PlusMark(c, 78, 78, 9, 6, kCut);
}

void ClipboardEntry(Canvas& c) {
  c.FillRoundRect(10, 12, 70, 84, 8, kInk);
  c.FillRect(20, 24, 50, 62, kCut);
  // The cut is larger than the clip inked next, which separates the clip from the board.
  c.FillRoundRect(30, 4, 30, 16, 5, kCut);
  c.FillRoundRect(34, 6, 22, 12, 4, kInk);
  for (const float y : {38.0f, 54.0f, 70.0f}) {
    c.FillRect(27, y - 4, 8, 8, kInk);
    // The last line stops at 54 instead of 62 to stay clear of the badge's cut, which reaches left
    // to x = 54.
    c.Line(42, y, y < 60 ? 62.0f : 54.0f, y, 5, kInk);
  }
  CornerBadge(c, 78, 78, 18);
  PlusMark(c, 78, 78, 9, 6, kCut);
}

void GiftBox(Canvas& c) {
  c.FillRect(12, 46, 76, 48, kInk);
  c.FillRoundRect(4, 30, 92, 18, 3, kInk);
  // Lid and box overlap between 46 and 48; this cut parts them again.
  c.FillRect(4, 47, 92, 4, kCut);
  // Two narrow cuts leave the ink from 44.5 to 56 standing between them as the ribbon.
  c.FillRect(41, 30, 3.5f, 64, kCut);
  c.FillRect(56, 30, 3.5f, 64, kCut);
  // The bow.
  c.Arc(38, 20, 12, 9, 0, 360, 6, kInk);
  c.Arc(62, 20, 12, 9, 0, 360, 6, kInk);
}

}  // namespace art::glyphs
