// Draws the check box sprite and writes it as a PNG and as a C++ source that embeds its bytes.
// The build runs it; change the drawing here to change the sprite.
//
//   check_box_sprite <output folder>   writes check_box_sprite.png and check_box_sprite_png.cpp
//
// The sprite is 68 x 17 pixels: four 17 x 17 cells side by side, unchecked, unchecked and hot,
// checked, checked and hot. Each holds a 13 x 13 box at (2, 2) of its cell.
#include <cstdio>
#include <string>
#include <vector>

#include "embed/embedded_source.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"

namespace {

using rt::ARGB;
using rt::GpGraphics;

constexpr int kCell = 17;

constexpr ARGB Argb(int a, int r, int g, int b) {
  return static_cast<ARGB>(a) << 24 | static_cast<ARGB>(r) << 16 | static_cast<ARGB>(g) << 8 |
         static_cast<ARGB>(b);
}

// A vertical gradient over exactly the rectangle (the library's gradient fill leaves out the last
// row and column).
void Gradient(GpGraphics g, float x, float y, float w, float h, ARGB top, ARGB bottom) {
  tarvin::ui::FillGradientRect(g, rt::RectF{x, y, w + 1, h + 1}, top, bottom, 1);
}

void Cell(GpGraphics g, float x, bool hot, bool checked) {
  if (hot) {
    // A soft light-blue glow that fills the cell, and an opaque ring round the box.
    const ARGB glow = Argb(255, 96, 200, 253);
    Gradient(g, x, 0, kCell, kCell, Argb(60, 96, 200, 253), Argb(60, 96, 200, 253));
    Gradient(g, x + 1, 1, kCell - 2, kCell - 2, Argb(127, 96, 200, 253), Argb(127, 96, 200, 253));
    Gradient(g, x + 1, 1, 15, 1, glow, glow);
    Gradient(g, x + 1, 15, 15, 1, glow, glow);
    Gradient(g, x + 1, 2, 1, 13, glow, glow);
    Gradient(g, x + 15, 2, 1, 13, glow, glow);
  }
  const ARGB border_top = hot ? Argb(242, 42, 106, 144) : Argb(242, 56, 100, 126);
  const ARGB border_bottom = hot ? Argb(231, 45, 119, 163) : Argb(231, 56, 120, 159);
  // The one-pixel border: solid top and bottom rows, gradient sides.
  Gradient(g, x + 2, 2, 13, 1, border_top, border_top);
  Gradient(g, x + 2, 14, 13, 1, border_bottom, border_bottom);
  Gradient(g, x + 2, 3, 1, 11, border_top, border_bottom);
  Gradient(g, x + 14, 3, 1, 11, border_top, border_bottom);
  // The white ring inside it.
  const ARGB white = Argb(255, 255, 255, 255);
  Gradient(g, x + 3, 3, 11, 1, white, white);
  Gradient(g, x + 3, 13, 11, 1, white, white);
  Gradient(g, x + 3, 4, 1, 9, white, white);
  Gradient(g, x + 13, 4, 1, 9, white, white);
  if (hot) {
    Gradient(g, x + 4, 4, 9, 9, Argb(204, 236, 237, 237), Argb(204, 251, 251, 251));
  } else {
    Gradient(g, x + 4, 4, 9, 9, Argb(156, 250, 250, 250), Argb(174, 250, 250, 250));
  }
  if (checked) {
    const ARGB navy = Argb(255, 0, 54, 99);
    tarvin::ui::DrawLineWithPen(g, navy, x + 5, 8.5f, x + 7.5f, 11.5f, 2.0f);
    tarvin::ui::DrawLineWithPen(g, navy, x + 7.5f, 11.5f, x + 12.5f, 4.5f, 2.0f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_box_sprite <output folder>\n");
    return 2;
  }
  const std::string folder = rt::FromOsPath(argv[1]);
  std::uint32_t token = 0;
  rt::GdiplusStartupInput input;
  rt::GdiplusStartup(&token, &input, nullptr);
  rt::GpBitmap sprite = 0;
  rt::GpGraphics g = 0;
  if (rt::GdipCreateBitmapFromScan0(4 * kCell, kCell, 0, rt::PixelFormat32bppARGB, nullptr, &sprite) !=
          rt::Ok ||
      rt::GdipGetImageGraphicsContext(sprite, &g) != rt::Ok) {
    std::fprintf(stderr, "check_box_sprite: cannot make the bitmap\n");
    return 1;
  }
  rt::GdipSetSmoothingMode(g, rt::SmoothingModeAntiAlias);
  for (int cell = 0; cell < 4; ++cell) Cell(g, static_cast<float>(cell * kCell), cell % 2 == 1, cell >= 2);
  rt::GdipDeleteGraphics(g);
  const std::string png_path = rt::JoinPath(folder, "check_box_sprite.png");
  std::vector<tools::EmbeddedBytes> embedded = {{"CheckBoxSpritePng", ""}};
  if (!rt::SaveImageAsPng(sprite, png_path) || !rt::ReadFileBytes(png_path, embedded[0].bytes) ||
      !rt::WriteFileBytes(rt::JoinPath(folder, "check_box_sprite_png.cpp"),
                          tools::EmbeddedSource("ui/elements/ui_check_box.h", "tarvin::ui", embedded))) {
    std::fprintf(stderr, "check_box_sprite: cannot write to %s\n", argv[1]);
    return 1;
  }
  rt::GdipDisposeImage(sprite);
  return 0;
}
