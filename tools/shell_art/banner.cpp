#include "shell_art/banner.h"

#include "shell_art/glyphs.h"
#include "shell_art/icons.h"

namespace art {

namespace {

constexpr BadgeColours kMarkColours = {Rgb(0xFF8A65), Rgb(0xD84315)};

}  // namespace

void DrawProgramIcon(Canvas& canvas) { DrawBadgeIcon(canvas, kMarkColours, glyphs::PlainShirt, 0.7f); }

void DrawLoginBanner(Canvas& canvas) {
  const float w = kBannerWidth, h = kBannerHeight;
  canvas.FillRect(0, 0, w, h, Fill(Rgb(0x1D5796), Rgb(0x123B6B)));
  // Soft rings and a light sweep on the right, a fine highlight along the top.
  canvas.FillEllipse(430, 10, 120, 120, Rgb(0xFFFFFF, 14));
  canvas.FillEllipse(470, 96, 90, 90, Rgb(0xFFFFFF, 12));
  canvas.Arc(400, 150, 190, 190, 200, 70, 1.2f, Rgb(0xFFFFFF, 60));
  canvas.Arc(400, 150, 170, 170, 205, 60, 1.0f, Rgb(0xFFFFFF, 40));
  canvas.FillRect(0, 0, w, 1, Rgb(0xFFFFFF, 70));
  canvas.FillRect(0, h - 3, w, 3, Fill(Rgb(0xFF8A65), Rgb(0xD84315)));

  Canvas mark(64, 64);
  DrawBadgeIcon(mark, kMarkColours, glyphs::PlainShirt, 0.66f);
  canvas.Draw(mark, 14, 11);

  TextStyle name{.family = u"DejaVu Sans", .size = 30, .bold = true, .colour = Rgb(0xFFFFFF)};
  canvas.Text(u"Tarvin", 90, 8, 200, 40, name);
  TextStyle title{.size = 21, .bold = true, .colour = Rgb(0xFFFFFF, 235)};
  canvas.Text(u"服装鞋帽全面管理", 91, 46, 240, 30, title);
  canvas.FillRect(300, 30, 1, 34, Rgb(0xFFFFFF, 80));
  TextStyle line{.size = 13, .colour = Rgb(0xFFFFFF, 200)};
  canvas.Text(u"进销存 · 收银", 314, 28, 150, 18, line);
  canvas.Text(u"财务 · 人事 · 统计", 314, 48, 150, 18, line);
}

}  // namespace art
