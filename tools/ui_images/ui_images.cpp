// Draws the UI library's built-in images and writes them as PNG files and as one C++ source that
// embeds their bytes. The build runs it; change the drawing here to change the images.
//
//   ui_images <output folder>   writes caption_sprite.png, message_box_icons.png and
//                               builtin_images.cpp there
//
// The caption-button sprite is 729 x 20 pixels. Each button has three cells side by side (normal,
// hover, pressed), drawn in rows 2 to 19: the close button's cells are 39 wide at steps of 40
// from x 0; every other button's are 28 wide at steps of 29 from x 120, in the order maximise,
// restore, minimise, menu, shirt, speech bubble, gear.
//
// The message-box icon strip is 200 x 40 pixels: five 40 x 40 cells, each a white glyph on a
// coloured disc: error (x on red), warning (! on orange), question (? on blue), information
// (i on blue), success (check mark on green).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "embed/embedded_source.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"

namespace {

using rt::ARGB;
using rt::GpGraphics;

constexpr int kWidth = 729;
constexpr int kHeight = 20;
constexpr float kTop = 2;      // first row of a cell
constexpr float kRows = 18;    // rows a cell has in the image
constexpr float kMiddle = 11;  // vertical centre of the glyphs

constexpr ARGB kGlyph = 0xFFFFFFFF;
// Grounds of the normal, hover and pressed looks.
constexpr ARGB kCloseGrounds[3] = {0x50000000, 0xF0E0301E, 0xF0A01C14};
constexpr ARGB kButtonGrounds[3] = {0x50000000, 0xE070B8FF, 0xF02A70C8};

void Fill(GpGraphics g, ARGB colour, float x, float y, float w, float h) {
  rt::GpSolidFill brush = 0;
  rt::GdipCreateSolidFill(colour, &brush);
  rt::GdipFillRectangle(g, brush, x, y, w, h);
  rt::GdipDeleteBrush(brush);
}

void FillPolygon(GpGraphics g, ARGB colour, const std::vector<rt::PointF>& points) {
  rt::GpSolidFill brush = 0;
  rt::GdipCreateSolidFill(colour, &brush);
  rt::GdipFillPolygon(g, brush, points.data(), static_cast<int>(points.size()), rt::FillModeAlternate);
  rt::GdipDeleteBrush(brush);
}

rt::GpPen Pen(float width) {
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(kGlyph, width, rt::UnitWorld, &pen);
  return pen;
}

void Line(GpGraphics g, float width, float x1, float y1, float x2, float y2) {
  rt::GpPen pen = Pen(width);
  rt::GdipDrawLine(g, pen, x1, y1, x2, y2);
  rt::GdipDeletePen(pen);
}

void Frame(GpGraphics g, float x, float y, float w, float h) {
  rt::GpPen pen = Pen(1);
  rt::GdipDrawRectangle(g, pen, x, y, w, h);
  rt::GdipDeletePen(pen);
}

// Each glyph is drawn around the horizontal centre c of its cell.
void Close(GpGraphics g, float c) {
  Line(g, 1.6f, c - 4.5f, kMiddle - 4.5f, c + 4.5f, kMiddle + 4.5f);
  Line(g, 1.6f, c - 4.5f, kMiddle + 4.5f, c + 4.5f, kMiddle - 4.5f);
}

void Maximise(GpGraphics g, float c) {
  Frame(g, c - 5, kMiddle - 4, 10, 8);
  Line(g, 1, c - 5, kMiddle - 3, c + 5, kMiddle - 3);
}

void Restore(GpGraphics g, float c) {
  Frame(g, c - 6, kMiddle - 2, 8, 6);
  Line(g, 1, c - 6, kMiddle - 1, c + 2, kMiddle - 1);
  // The window behind shows only where the front one leaves it.
  Line(g, 1, c - 3, kMiddle - 5, c + 5, kMiddle - 5);
  Line(g, 1, c + 5, kMiddle - 5, c + 5, kMiddle + 1);
  Line(g, 1, c - 3, kMiddle - 5, c - 3, kMiddle - 2);
  Line(g, 1, c + 2, kMiddle + 1, c + 5, kMiddle + 1);
}

void Minimise(GpGraphics g, float c) { Fill(g, kGlyph, c - 5, kMiddle + 2, 10, 2); }

void Menu(GpGraphics g, float c) {
  Frame(g, c - 6, kMiddle - 5, 12, 10);
  FillPolygon(g, kGlyph, {{c - 3.5f, kMiddle - 1.5f}, {c + 3.5f, kMiddle - 1.5f}, {c, kMiddle + 2.5f}});
}

void Shirt(GpGraphics g, float c) {
  FillPolygon(g, kGlyph,
              {{c - 2.5f, kMiddle - 6},
               {c, kMiddle - 4},
               {c + 2.5f, kMiddle - 6},
               {c + 7, kMiddle - 4},
               {c + 8.5f, kMiddle},
               {c + 5.5f, kMiddle + 0.5f},
               {c + 5.5f, kMiddle + 6},
               {c - 5.5f, kMiddle + 6},
               {c - 5.5f, kMiddle + 0.5f},
               {c - 8.5f, kMiddle},
               {c - 7, kMiddle - 4}});
}

void SpeechBubble(GpGraphics g, float c) {
  rt::GpPath path = 0;
  rt::GdipCreatePath(rt::FillModeAlternate, &path);
  const float left = c - 7, top = kMiddle - 6, right = c + 7, bottom = kMiddle + 2, d = 5;
  rt::GdipAddPathArc(path, left, top, d, d, 180, 90);
  rt::GdipAddPathArc(path, right - d, top, d, d, 270, 90);
  rt::GdipAddPathArc(path, right - d, bottom - d, d, d, 0, 90);
  rt::GdipAddPathArc(path, left, bottom - d, d, d, 90, 90);
  rt::GdipClosePathFigure(path);
  rt::GpSolidFill brush = 0;
  rt::GdipCreateSolidFill(kGlyph, &brush);
  rt::GdipFillPath(g, brush, path);
  rt::GdipDeleteBrush(brush);
  rt::GdipDeletePath(path);
  FillPolygon(g, kGlyph, {{c - 4, bottom - 0.5f}, {c, bottom - 0.5f}, {c - 5, bottom + 4.5f}});
}

void Gear(GpGraphics g, float c) {
  rt::GpPen ring = Pen(2.2f);
  rt::GdipDrawArc(g, ring, c - 3.5f, kMiddle - 3.5f, 7, 7, 0, 360);
  rt::GdipDeletePen(ring);
  for (int tooth = 0; tooth < 8; ++tooth) {
    const double angle = tooth * 3.14159265358979 / 4;
    const float dx = static_cast<float>(std::cos(angle)), dy = static_cast<float>(std::sin(angle));
    Line(g, 2.2f, c + 4.2f * dx, kMiddle + 4.2f * dy, c + 6.8f * dx, kMiddle + 6.8f * dy);
  }
}

void Cells(GpGraphics g, int first_x, int width, int step, const ARGB (&grounds)[3],
           const std::function<void(GpGraphics, float)>& glyph) {
  for (int look = 0; look < 3; ++look) {
    const int x = first_x + step * look;
    rt::GdipSetSmoothingMode(g, rt::SmoothingModeNone);
    Fill(g, grounds[look], static_cast<float>(x), kTop, static_cast<float>(width), kRows);
    rt::GdipSetSmoothingMode(g, rt::SmoothingModeAntiAlias);
    glyph(g, x + width / 2.0f - 0.5f);
  }
}

// ---- Message-box icons, each drawn around the centre (c, 20) of its cell ----

constexpr float kIconMiddle = 20;

// A filled circle, as a closed path of one full arc.
void FillCircle(GpGraphics g, ARGB colour, float x, float y, float radius) {
  rt::GpPath path = 0;
  rt::GdipCreatePath(rt::FillModeAlternate, &path);
  rt::GdipAddPathArc(path, x - radius, y - radius, 2 * radius, 2 * radius, 0, 360);
  rt::GdipClosePathFigure(path);
  rt::GpSolidFill brush = 0;
  rt::GdipCreateSolidFill(colour, &brush);
  rt::GdipFillPath(g, brush, path);
  rt::GdipDeleteBrush(brush);
  rt::GdipDeletePath(path);
}

void Disc(GpGraphics g, float c, ARGB colour) { FillCircle(g, colour, c, kIconMiddle, 17); }

void Dot(GpGraphics g, float x, float y) { FillCircle(g, kGlyph, x, y, 2.2f); }

void ErrorIcon(GpGraphics g, float c) {
  Disc(g, c, 0xFFD8332A);
  Line(g, 4, c - 7, kIconMiddle - 7, c + 7, kIconMiddle + 7);
  Line(g, 4, c - 7, kIconMiddle + 7, c + 7, kIconMiddle - 7);
}

void WarningIcon(GpGraphics g, float c) {
  Disc(g, c, 0xFFF08A12);
  Line(g, 4, c, kIconMiddle - 11, c, kIconMiddle + 3);
  Dot(g, c, kIconMiddle + 9);
}

void QuestionIcon(GpGraphics g, float c) {
  Disc(g, c, 0xFF2C78D8);
  rt::GpPen pen = Pen(3.6f);
  rt::GdipDrawArc(g, pen, c - 6, kIconMiddle - 12, 12, 11, 180, 250);
  rt::GdipDeletePen(pen);
  Line(g, 3.6f, c + 1.5f, kIconMiddle - 2.5f, c, kIconMiddle + 1);
  Line(g, 3.6f, c, kIconMiddle + 1, c, kIconMiddle + 4);
  Dot(g, c, kIconMiddle + 9.5f);
}

void InformationIcon(GpGraphics g, float c) {
  Disc(g, c, 0xFF2C78D8);
  Dot(g, c, kIconMiddle - 9);
  Line(g, 4, c, kIconMiddle - 3, c, kIconMiddle + 11);
}

void SuccessIcon(GpGraphics g, float c) {
  Disc(g, c, 0xFF2EA043);
  Line(g, 4, c - 9, kIconMiddle, c - 3, kIconMiddle + 7);
  Line(g, 4, c - 3, kIconMiddle + 7, c + 9, kIconMiddle - 7);
}

// A new transparent bitmap with a graphics on it; false when GDI+ cannot make it.
bool NewImage(int width, int height, rt::GpBitmap& image, GpGraphics& g) {
  return rt::GdipCreateBitmapFromScan0(width, height, 0, rt::PixelFormat32bppARGB, nullptr, &image) ==
             rt::Ok &&
         rt::GdipGetImageGraphicsContext(image, &g) == rt::Ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_images <output folder>\n");
    return 2;
  }
  const std::string folder = rt::FromOsPath(argv[1]);
  std::uint32_t token = 0;
  rt::GdiplusStartupInput input;
  rt::GdiplusStartup(&token, &input, nullptr);

  rt::GpBitmap sprite = 0, icons = 0;
  rt::GpGraphics g = 0;
  if (!NewImage(kWidth, kHeight, sprite, g)) {
    std::fprintf(stderr, "ui_images: cannot make the sprite bitmap\n");
    return 1;
  }
  Cells(g, 0, 39, 40, kCloseGrounds, Close);
  Cells(g, 120, 28, 29, kButtonGrounds, Maximise);
  Cells(g, 207, 28, 29, kButtonGrounds, Restore);
  Cells(g, 294, 28, 29, kButtonGrounds, Minimise);
  Cells(g, 381, 28, 29, kButtonGrounds, Menu);
  Cells(g, 468, 28, 29, kButtonGrounds, Shirt);
  Cells(g, 555, 28, 29, kButtonGrounds, SpeechBubble);
  Cells(g, 642, 28, 29, kButtonGrounds, Gear);
  rt::GdipDeleteGraphics(g);

  if (!NewImage(200, 40, icons, g)) {
    std::fprintf(stderr, "ui_images: cannot make the icon strip bitmap\n");
    return 1;
  }
  rt::GdipSetSmoothingMode(g, rt::SmoothingModeAntiAlias);
  const std::function<void(GpGraphics, float)> glyphs[] = {ErrorIcon, WarningIcon, QuestionIcon,
                                                           InformationIcon, SuccessIcon};
  for (int cell = 0; cell < 5; ++cell) glyphs[cell](g, cell * 40 + 20.0f);
  rt::GdipDeleteGraphics(g);

  const std::string sprite_png = rt::JoinPath(folder, "caption_sprite.png");
  const std::string icons_png = rt::JoinPath(folder, "message_box_icons.png");
  std::vector<tools::EmbeddedBytes> embedded = {{"CaptionSpritePng", ""}, {"MessageBoxIconStripPng", ""}};
  if (!rt::SaveImageAsPng(sprite, sprite_png) || !rt::SaveImageAsPng(icons, icons_png) ||
      !rt::ReadFileBytes(sprite_png, embedded[0].bytes) || !rt::ReadFileBytes(icons_png, embedded[1].bytes) ||
      !rt::WriteFileBytes(rt::JoinPath(folder, "builtin_images.cpp"),
                          tools::EmbeddedSource("ui/core/builtin_images.h", "tarvin::ui", embedded))) {
    std::fprintf(stderr, "ui_images: cannot write to %s\n", argv[1]);
    return 1;
  }
  rt::GdipDisposeImage(sprite);
  rt::GdipDisposeImage(icons);
  return 0;
}
