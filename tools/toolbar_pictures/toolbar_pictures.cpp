// Draws the customer windows' toolbar pictures and writes them as PNG files and as one C++ source
// that embeds their bytes. The build runs it; change the drawing here to change the pictures.
//
//   toolbar_pictures <output folder>   writes <name>.png for every picture and
//                                      toolbar_pictures_bytes.cpp there
//
// Every picture is designed in a 100 x 100 box and drawn at 16 x 16 pixels, which leaves room for
// the caption under it on the 45-pixel toolbars: flat colours with a dark rim, so each reads on
// the light toolbar ground.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "embed/embedded_source.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "shell_art/canvas.h"

namespace {

using art::Canvas;
using art::Point;
using art::Rgb;

// Sets both the bitmap's sides and the scale main gives to the canvas, so changing it resizes the
// pictures without touching their coordinates. At 16, one design unit is 0.16 pixel and a 6-unit
// stroke comes out about one pixel wide.
constexpr int kSize = 16;

constexpr art::ARGB kRim = Rgb(0x343A40);
constexpr art::ARGB kPaper = Rgb(0xFFFFFF);
constexpr art::ARGB kPaperRim = Rgb(0x495057);
constexpr art::ARGB kGreen = Rgb(0x2F9E44);
constexpr art::ARGB kRed = Rgb(0xE03131);
constexpr art::ARGB kBlue = Rgb(0x1C7ED6);

// Callers list each corner once and don't repeat the first at the end; the final true asks for a
// closed line.
void Outline(Canvas& c, const std::vector<Point>& points, float width, art::ARGB colour) {
  c.Polyline(points, width, colour, true);
}

// A sheet with a folded corner, its left edge at x and its top at y.
void Sheet(Canvas& c, float x, float y, float w, float h) {
  // The fold takes 30% of the width on both axes. With x 14, y 6 and w 60 it is 18, so the corner
  // is cut from (56, 6) to (74, 24). The height must stay larger than the fold.
  const float fold = w * 0.3f;
  const std::vector<Point> outline = {
      {x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}};
  c.FillPolygon(outline, kPaper);
  Outline(c, outline, 6, kPaperRim);
  // Only the two inner edges of the fold are drawn, as an open line, because the outline already
  // has the diagonal.
  c.Polyline({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}, 5, kPaperRim);
}

// Eight thick strokes, 45 degrees apart, run from 0.6 of the radius to the full radius. The disc
// of 0.74 comes after them to hide their inner ends. The hole is painted in paper white on top, so
// it is opaque rather than a gap showing what lies behind.
void Gear(Canvas& c, float cx, float cy, float radius, art::ARGB colour) {
  constexpr float kPi = 3.14159265f;
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float angle = tooth * kPi / 4;
    c.Line(cx + radius * 0.6f * std::cos(angle), cy + radius * 0.6f * std::sin(angle),
           cx + radius * std::cos(angle), cy + radius * std::sin(angle), radius * 0.42f, colour);
  }
  c.FillEllipse(cx, cy, radius * 0.74f, radius * 0.74f, colour);
  c.FillEllipse(cx, cy, radius * 0.3f, radius * 0.3f, kPaper);
}

// Coordinates are in the printer's own 100-unit box, and the lambda moves and scales points only,
// so lengths and stroke widths need their own factor of scale. The order gives the depth: the
// body, from y 34, covers the foot of the feed sheet, which ends at 40, and the printed sheet,
// from y 58, then lies over the body.
void Printer(Canvas& c, float x, float y, float scale) {
  auto at = [&](float px, float py) { return Point{x + px * scale, y + py * scale}; };
  const Point sheet = at(26, 6);
  c.FillRect(sheet.x, sheet.y, 48 * scale, 34 * scale, kPaper);
  c.RoundRectOutline(sheet.x, sheet.y, 48 * scale, 34 * scale, 1, 5 * scale, kPaperRim);
  const Point body = at(6, 34);
  c.FillRoundRect(body.x, body.y, 88 * scale, 38 * scale, 8 * scale, art::Fill(Rgb(0xADB5BD), Rgb(0x6C757D)));
  c.RoundRectOutline(body.x, body.y, 88 * scale, 38 * scale, 8 * scale, 5 * scale, kRim);
  const Point out = at(22, 58);
  c.FillRect(out.x, out.y, 56 * scale, 36 * scale, kPaper);
  c.RoundRectOutline(out.x, out.y, 56 * scale, 36 * scale, 1, 5 * scale, kPaperRim);
  c.Line(out.x + 10 * scale, out.y + 14 * scale, out.x + 46 * scale, out.y + 14 * scale, 5 * scale,
         kPaperRim);
  c.Line(out.x + 10 * scale, out.y + 25 * scale, out.x + 36 * scale, out.y + 25 * scale, 5 * scale,
         kPaperRim);
  const Point light = at(80, 45);
  c.FillEllipse(light.x, light.y, 5 * scale, 5 * scale, Rgb(0x51CF66));
}

void New(Canvas& c) {
  Sheet(c, 14, 6, 60, 84);
  // The badge comes after the sheet so that it covers the lower right corner. The plus reaches 16
  // units from the centre, well inside the radius of 27.
  c.FillEllipse(70, 70, 27, 27, kGreen);
  c.Line(70, 54, 70, 86, 11, kPaper);
  c.Line(54, 70, 86, 70, 11, kPaper);
}

void Modify(Canvas& c) {
  Sheet(c, 8, 6, 56, 80);
  // The pencil lies on a 45-degree diagonal, and its parts meet because they repeat the same
  // corners. Moving one corner means changing it in the neighbouring part and in the outline too.
  const std::vector<Point> body = {{34.2f, 66.2f}, {49.8f, 81.8f}, {91.8f, 39.8f}, {76.2f, 24.2f}};
  c.FillPolygon(body, Rgb(0xFAB005));
  c.FillPolygon({{76.2f, 24.2f}, {91.8f, 39.8f}, {98.8f, 32.8f}, {83.2f, 17.2f}}, Rgb(0xF783AC));
  c.FillPolygon({{34.2f, 66.2f}, {49.8f, 81.8f}, {24, 92}}, Rgb(0xFFE8CC));
  c.FillPolygon({{27.5f, 81}, {35, 88.5f}, {24, 92}}, kRim);
  // The outline runs round the whole pencil and leaves out the joint at (91.8, 39.8) and (76.2,
  // 24.2), since both points lie on its straight sides.
  Outline(c, {{34.2f, 66.2f}, {24, 92}, {49.8f, 81.8f}, {98.8f, 32.8f}, {83.2f, 17.2f}}, 5, kRim);
}

void Delete(Canvas& c) {
  // Both dark strokes come before both red ones; otherwise the second dark stroke would cut across
  // the first red one. Widths of 28 and 18 leave a rim of 5 units on either side.
  c.Line(20, 20, 80, 80, 28, Rgb(0xA51D1D));
  c.Line(80, 20, 20, 80, 28, Rgb(0xA51D1D));
  c.Line(20, 20, 80, 80, 18, kRed);
  c.Line(80, 20, 20, 80, 18, kRed);
}

void Save(Canvas& c) {
  c.FillRoundRect(8, 8, 84, 84, 10, art::Fill(Rgb(0x4DABF7), kBlue));
  c.FillRect(28, 8, 44, 30, Rgb(0xDEE2E6));
  c.FillRect(56, 13, 10, 20, Rgb(0x495057));
  c.FillRect(20, 54, 60, 38, kPaper);
  c.Line(28, 66, 72, 66, 5, Rgb(0xADB5BD));
  c.Line(28, 78, 72, 78, 5, Rgb(0xADB5BD));
  // Drawn last, over the edges of the shutter and the label, which touch the body's top at 8 and
  // its bottom at 92.
  c.RoundRectOutline(8, 8, 84, 84, 10, 5, Rgb(0x1864AB));
}

void Print(Canvas& c) { Printer(c, 0, 0, 1); }

void PrintSettings(Canvas& c) {
  Printer(c, 0, 0, 0.82f);
  // The gear overlaps the shrunken printer's lower right corner, so it has to be drawn second.
  Gear(c, 74, 74, 25, Rgb(0x495057));
}

void Query(Canvas& c) {
  // The handle starts about 28 units from the lens centre, inside the glass radius of 30, so the
  // glass and ring drawn next hide its end.
  c.Line(60, 60, 88, 88, 18, Rgb(0x5C3D2E));
  c.FillEllipse(40, 40, 30, 30, Rgb(0xD0EBFF));
  c.Arc(40, 40, 28, 28, 0, 360, 11, Rgb(0x1971C2));
  c.Arc(40, 40, 16, 16, 200, 70, 6, kPaper);
}

void Columns(Canvas& c) {
  c.FillRect(6, 14, 88, 72, kPaper);
  c.FillRect(36, 14, 28, 72, Rgb(0xFFE066));
  // The header band goes over the highlighted middle column and hides its top 18 units.
  c.FillRect(6, 14, 88, 18, kBlue);
  c.Line(36, 14, 36, 86, 5, kPaperRim);
  c.Line(64, 14, 64, 86, 5, kPaperRim);
  c.RoundRectOutline(6, 14, 88, 72, 3, 6, kRim);
}

void Region(Canvas& c) {
  c.FillEllipse(50, 38, 32, 32, kRed);
  // At y 50 the circle is about 29.7 units wide on either side of the centre and the triangle 29,
  // so the two join into one pin without a visible step.
  c.FillPolygon({{21, 50}, {79, 50}, {50, 96}}, kRed);
  // Starts at 160 degrees and sweeps 220 over the top to 20 degrees, ending near (20, 49) and (80,
  // 49), where the two straight sides take over.
  c.Polyline(art::ArcPoints(50, 38, 32, 32, 160, 220), 5, Rgb(0xA51D1D));
  c.Line(21, 52, 50, 96, 5, Rgb(0xA51D1D));
  c.Line(79, 52, 50, 96, 5, Rgb(0xA51D1D));
  c.FillEllipse(50, 38, 13, 13, kPaper);
}

void Levels(Canvas& c) {
  const art::Fill fill(Rgb(0x38D9A9), Rgb(0x087F5B));
  // The bars stand on one base line: y plus height is 94 for all three, so a change to one value
  // needs the opposite change to the other.
  c.FillRect(6, 62, 26, 32, fill);
  c.FillRect(37, 40, 26, 54, fill);
  c.FillRect(68, 16, 26, 78, fill);
  c.RoundRectOutline(6, 62, 26, 32, 1, 5, kRim);
  c.RoundRectOutline(37, 40, 26, 54, 1, 5, kRim);
  c.RoundRectOutline(68, 16, 26, 78, 1, 5, kRim);
}

void Points(Canvas& c) {
  constexpr float kPi = 3.14159265f;
  std::vector<Point> star;
  // Ten corners, 36 degrees apart, alternate between the outer radius 47 and the inner 20. The
  // first, at -90 degrees, is the top tip (50, 7). The lower tips reach only about y 92, which is
  // why the centre is at 54 and not 50.
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? 47.0f : 20.0f;
    const float angle = -kPi / 2 + i * kPi / 5;
    star.push_back({50 + radius * std::cos(angle), 54 + radius * std::sin(angle)});
  }
  c.FillPolygon(star, art::Fill(Rgb(0xFFE066), Rgb(0xF59F00)));
  Outline(c, star, 5, Rgb(0xD9480F));
}

void Card(Canvas& c) {
  c.FillRoundRect(4, 18, 92, 64, 10, art::Fill(Rgb(0xB197FC), Rgb(0x6741D9)));
  c.FillRect(4, 30, 92, 14, Rgb(0x343A40));
  c.FillRoundRect(14, 54, 22, 16, 3, Rgb(0xFCC419));
  c.Line(46, 64, 84, 64, 5, kPaper);
  c.RoundRectOutline(4, 18, 92, 64, 10, 5, Rgb(0x5F3DC4));
}

std::vector<Point> Arrow(bool left) {
  std::vector<Point> points = {{8, 50}, {48, 12}, {48, 33}, {92, 33}, {92, 67}, {48, 67}, {48, 88}};
  if (!left) {
    // Mirrors about x 50, so the tip at (8, 50) moves to (92, 50) and both arrows keep the same
    // shape.
    for (Point& p : points) p.x = 100 - p.x;
  }
  return points;
}

void Previous(Canvas& c) {
  c.FillPolygon(Arrow(true), art::Fill(Rgb(0x69DB7C), kGreen));
  Outline(c, Arrow(true), 5, Rgb(0x2B8A3E));
}

void Next(Canvas& c) {
  c.FillPolygon(Arrow(false), art::Fill(Rgb(0x69DB7C), kGreen));
  Outline(c, Arrow(false), 5, Rgb(0x2B8A3E));
}

void Settings(Canvas& c) { Gear(c, 50, 50, 44, Rgb(0x495057)); }

void Category(Canvas& c) {
  const std::vector<Point> back = {{6, 20}, {38, 20}, {46, 30}, {94, 30}, {94, 86}, {6, 86}};
  c.FillPolygon(back, Rgb(0xF08C00));
  Outline(c, back, 5, Rgb(0xD9480F));
  const std::vector<Point> front = {{6, 86}, {16, 42}, {100, 42}, {94, 86}};
  c.FillPolygon(front, art::Fill(Rgb(0xFFD43B), Rgb(0xFAB005)));
  Outline(c, front, 5, Rgb(0xD9480F));
}

struct Picture {
  // Serves as the PNG file name, the start of the generated function's name and the look-up key,
  // so it must be unique and fit in a C++ identifier.
  const char* name;
  std::function<void(Canvas&)> draw;
};

// Both loops in main walk this list, so a new row yields a PNG, its embedded bytes and a look-up
// line together.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"New", New},           {"Modify", Modify},   {"Delete", Delete},
      {"Save", Save},         {"Print", Print},     {"PrintSettings", PrintSettings},
      {"Query", Query},       {"Columns", Columns}, {"Region", Region},
      {"Levels", Levels},     {"Points", Points},   {"Card", Card},
      {"Previous", Previous}, {"Next", Next},       {"Settings", Settings},
      {"Category", Category},
  };
  return pictures;
}

}  // namespace

// Returns 2 for wrong usage and 1 for a failure. It stops at the first failure, which can leave
// some PNG files behind, but the C++ source is written only after all pictures have succeeded.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toolbar_pictures <output folder>\n");
    return 2;
  }
  const std::string folder = rt::FromOsPath(argv[1]);
  art::StartDrawing();
  std::vector<tools::EmbeddedBytes> embedded;
  for (const Picture& picture : Pictures()) {
    Canvas canvas(kSize, kSize);
    if (!canvas.Ok()) {
      std::fprintf(stderr, "toolbar_pictures: cannot make a bitmap\n");
      return 1;
    }
    // The divisor is a float on purpose: in whole numbers 16 / 100 would be 0.
    canvas.SetSpace(0, 0, kSize / 100.0f);
    picture.draw(canvas);
    const std::string png = rt::JoinPath(folder, std::string(picture.name) + ".png");
    tools::EmbeddedBytes item{std::string(picture.name) + "Png", ""};
    // The bytes to embed are read back from the file just saved, so the two match; a failed save
    // skips the read.
    if (!rt::SaveImageAsPng(canvas.Bitmap(), png) || !rt::ReadFileBytes(png, item.bytes)) {
      std::fprintf(stderr, "toolbar_pictures: cannot write %s\n", png.c_str());
      return 1;
    }
    embedded.push_back(std::move(item));
  }
  // One look-up by name over the embedded routines.
  std::string source =
      tools::EmbeddedSource("parties/toolbar_pictures.h", "tarvin::toolbar_pictures", embedded);
  source += "\nnamespace tarvin {\n\nstd::string_view ToolbarPicturePng(std::string_view name) {\n";
  for (const Picture& picture : Pictures()) {
    // For the first picture this adds: if (name == "New") return toolbar_pictures::NewPng(); the
    // function name must match the one given to the embedded item above.
    source += "  if (name == \"" + std::string(picture.name) +
              "\") return toolbar_pictures::" + picture.name + "Png();\n";
  }
  // A name that matches no picture, including one in different letter case, gets an empty view.
  source += "  return {};\n}\n\n}  // namespace tarvin\n";
  if (!rt::WriteFileBytes(rt::JoinPath(folder, "toolbar_pictures_bytes.cpp"), source)) {
    std::fprintf(stderr, "toolbar_pictures: cannot write to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
