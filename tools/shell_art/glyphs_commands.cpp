// The glyphs of statistics, parties, people and pay, the books and the data tools.
#include <cmath>

#include "shell_art/glyph_parts.h"
#include "shell_art/glyphs.h"

namespace art::glyphs {

using namespace parts;

namespace {
constexpr float kStroke = 9;
constexpr float kPi = 3.14159265f;
}  // namespace

void RisingBars(Canvas& c) {
  // The bars are soft and drawn first, so the trend line in full ink stands out where it crosses
  // them.
  Bars(c, 94, 16, {{8, 66}, {32, 54}, {56, 40}, {80, 26}}, SoftInk(150));
  c.Polyline({{8, 52}, {32, 34}, {52, 44}, {82, 14}}, kStroke, kInk);
  c.FillPolygon({{66, 8}, {94, 2}, {88, 30}}, kInk);
}

void PieChart(Canvas& c) {
  // The outline starts at the pie's centre and follows three quarters of the circle. The remaining
  // quarter is drawn round (54, 46), which pulls it out towards the upper right. Both arcs use
  // steps of 5 degrees: 270 / 54 and 90 / 18.
  std::vector<Point> rest{{46, 54}};
  Append(rest, ArcPoints(46, 54, 42, 42, 0, 270, 54));
  c.FillPolygon(rest, kInk);
  std::vector<Point> slice{{54, 46}};
  Append(slice, ArcPoints(54, 46, 42, 42, 270, 90, 18));
  c.FillPolygon(slice, SoftInk(190));
  // Trims the straight edges of the large piece, widening the gap to the slice.
  c.Line(46, 54, 46, 12, 3, kCut);
  c.Line(46, 54, 88, 54, 3, kCut);
}

void Percent(Canvas& c) {
  c.Arc(26, 26, 14, 14, 0, 360, kStroke, kInk);
  c.Arc(74, 74, 14, 14, 0, 360, kStroke, kInk);
  c.Line(80, 10, 20, 90, kStroke + 1, kInk);
}

void LineChart(Canvas& c) {
  c.Polyline({{6, 6}, {6, 94}, {96, 94}}, kStroke, kInk);
  const std::vector<Point> points{{20, 72}, {40, 46}, {60, 60}, {86, 20}};
  c.Polyline(points, 7, kInk);
  for (const Point& p : points) {
    // The markers follow the line, so their holes also cut the stroke running through each point.
    c.FillEllipse(p.x, p.y, 9, 9, kInk);
    c.FillEllipse(p.x, p.y, 4, 4, kCut);
  }
}

void Customer(Canvas& c) {
  Person(c, 42, 30, 17, kInk);
  CornerBadge(c, 78, 76, 18);
  Star(c, 78, 77, 12, kCut);
}

void Factory(Canvas& c) {
  // Roof, walls and chimney are one outline: three saw teeth, each 22 wide, then the chimney from
  // 72 to 90 at the top.
  c.FillPolygon(
      {{4, 94}, {4, 44}, {26, 58}, {26, 44}, {48, 58}, {48, 44}, {70, 58}, {72, 10}, {90, 10}, {94, 94}},
      kInk);
  // The windows repeat at the roof's step of 22, one beneath each tooth.
  for (const float x : {12.0f, 34.0f, 56.0f}) c.FillRect(x, 70, 10, 10, kCut);
  c.FillRect(78, 24, 8, 4, kCut);
}

void Wallet(Canvas& c) {
  c.FillPolygon({{16, 28}, {72, 8}, {80, 28}}, SoftInk(170));
  c.FillRoundRect(6, 26, 88, 64, 10, kInk);
  // The cut runs past the body's right edge at 94, so the clasp inked inside it stands free on
  // that side too.
  c.FillRoundRect(58, 44, 42, 28, 8, kCut);
  c.FillRoundRect(63, 49, 34, 18, 5, kInk);
  c.FillEllipse(74, 58, 4.5f, 4.5f, kCut);
}

void IdBadge(Canvas& c) {
  c.FillRoundRect(10, 20, 80, 72, 9, kInk);
  c.FillRoundRect(40, 26, 20, 6, 3, kCut);
  c.FillRoundRect(40, 4, 20, 20, 4, kInk);
  Person(c, 32, 52, 8, kCut);
  // Squares off the card's lower corners, which the rounded rectangle left round.
  c.FillRect(10, 84, 80, 8, kInk);
  c.Line(52, 52, 80, 52, 6, kCut);
  c.Line(52, 66, 72, 66, 6, kCut);
}

void Banknotes(Canvas& c) {
  c.FillRoundRect(14, 16, 84, 52, 6, SoftInk(165));
  // Two units larger than the front note on every side, this cut leaves a clear edge against the
  // soft note behind.
  c.FillRoundRect(2, 30, 88, 56, 6, kCut);
  c.FillRoundRect(4, 32, 84, 52, 6, kInk);
  c.FillEllipse(46, 58, 17, 17, kCut);
  YenMark(c, 46, 59, 11, 4.5f, kInk);
  c.FillEllipse(16, 44, 4, 4, kCut);
  c.FillEllipse(76, 72, 4, 4, kCut);
}

void Voucher(Canvas& c) {
  c.FillPolygon({{10, 4}, {60, 4}, {80, 24}, {80, 96}, {10, 96}}, kInk);
  // The corner is cut away whole, then a slightly smaller soft triangle is set in as the fold,
  // leaving a thin gap along the crease.
  c.FillPolygon({{60, 4}, {60, 24}, {80, 24}}, kCut);
  c.FillPolygon({{62, 6}, {62, 22}, {78, 22}}, SoftInk(170));
  c.Line(22, 36, 66, 36, 6, kCut);
  c.Line(22, 50, 66, 50, 6, kCut);
  // Shorter than the lines above, so it ends well before the badge's cut.
  c.Line(22, 64, 44, 64, 6, kCut);
  CornerBadge(c, 78, 78, 18);
  CheckMark(c, 78, 79, 9, 6, kCut);
}

void OpenBook(Canvas& c) {
  // The curve is the page's top edge, from the outer corner to the spine; the appended points run
  // down the spine and back along the bottom. The pages end at 47 and 53, so the spine is a gap of
  // 6.
  std::vector<Point> left = Bezier({4, 20}, {18, 14}, {36, 16}, {47, 26});
  Append(left, {{47, 92}, {30, 84}, {4, 86}});
  c.FillPolygon(left, kInk);
  std::vector<Point> right = Bezier({53, 26}, {64, 16}, {82, 14}, {96, 20});
  Append(right, {{96, 86}, {70, 84}, {53, 92}});
  c.FillPolygon(right, kInk);
  c.Line(14, 38, 38, 40, 5, kCut);
  c.Line(14, 52, 38, 54, 5, kCut);
  c.Line(14, 66, 30, 67, 5, kCut);
  c.Line(62, 40, 86, 38, 5, kCut);
  c.Line(62, 54, 86, 52, 5, kCut);
  c.Line(62, 68, 86, 66, 5, kCut);
}

void ReportSheet(Canvas& c) {
  c.FillRoundRect(10, 4, 80, 92, 8, kInk);
  c.Line(24, 20, 66, 20, 6, kCut);
  c.Line(24, 32, 52, 32, 6, kCut);
  // Here the bars are cut out of the inked sheet instead of being drawn in ink.
  Bars(c, 84, 12, {{24, 62}, {44, 48}, {64, 40}}, kCut);
}

void Gear(Canvas& c) {
  std::vector<Point> outline;
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float centre = 45.0f * static_cast<float>(tooth);
    // Each tooth adds root, tip, tip and root around its centre angle. Tooth 1 is centred on 45
    // degrees, so its points lie at 30, 36, 54 and 60 degrees with radii 34, 46, 46 and 34.
    for (const auto& [angle, radius] : {std::pair{-15.0f, 34.0f}, std::pair{-9.0f, 46.0f},
                                        std::pair{9.0f, 46.0f}, std::pair{15.0f, 34.0f}}) {
      const float a = (centre + angle) * kPi / 180;
      outline.push_back({50 + radius * std::cos(a), 50 + radius * std::sin(a)});
    }
  }
  c.FillPolygon(outline, kInk);
  // The straight edges between teeth dip inside radius 34; this disc covers them and gives the
  // gear a round body.
  c.FillEllipse(50, 50, 34.5f, 34.5f, kInk);
  c.FillEllipse(50, 50, 14, 14, kCut);
}

void ArchiveBox(Canvas& c) {
  c.FillRoundRect(4, 10, 92, 20, 4, kInk);
  // Starts 4 below the lid, so the gap separates the two without a cut.
  c.FillRect(10, 34, 80, 60, kInk);
  // The shaft runs on to 66, inside the arrowhead that starts at 60, so no seam is left between
  // them.
  c.Line(50, 42, 50, 66, 9, kCut);
  c.FillPolygon({{32, 60}, {68, 60}, {50, 84}}, kCut);
}

void Wrench(Canvas& c) {
  c.Line(18, 82, 56, 44, 16, kInk);
  c.FillEllipse(66, 34, 26, 26, kInk);
  // The open jaw, turned towards the upper right.
  c.FillPolygon({{70, 30}, {86, 4}, {100, 18}, {74, 34}}, kCut);
  // Rounds the bottom of the jaw, and the next cut makes the hole at the handle's end.
  c.FillEllipse(72, 28, 9, 9, kCut);
  c.FillEllipse(18, 82, 4, 4, kCut);
}

void TrashCan(Canvas& c) {
  c.Line(8, 22, 92, 22, kStroke, kInk);
  // The handle's lower edge falls on the lid's line, so the two merge.
  c.RoundRectOutline(36, 8, 28, 14, 4, 6, kInk);
  c.FillPolygon({{16, 32}, {84, 32}, {78, 94}, {22, 94}}, kInk);
  // The outer grooves lean inwards with the can's tapering sides.
  c.Line(36, 44, 38, 82, 5, kCut);
  c.Line(50, 44, 50, 82, 5, kCut);
  c.Line(64, 44, 62, 82, 5, kCut);
}

void Exchange(Canvas& c) {
  // Each shaft ends inside its arrowhead, 74 against a base at 66, so they join. The lower arrow
  // is the upper one turned half round about (50, 51).
  c.Line(8, 32, 74, 32, kStroke + 1, kInk);
  c.FillPolygon({{66, 12}, {96, 32}, {66, 52}}, kInk);
  c.Line(92, 70, 26, 70, kStroke + 1, kInk);
  c.FillPolygon({{34, 50}, {4, 70}, {34, 90}}, kInk);
}

void Blank(Canvas& c) {
  // PanelIcons puts these soft dots on a tile whose entry in the glyph table is null.
  for (const float x : {26.0f, 50.0f, 74.0f}) c.FillEllipse(x, 50, 7, 7, SoftInk(150));
}

}  // namespace art::glyphs
