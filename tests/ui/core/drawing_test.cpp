/*
 * Checks the rectangle and colour helpers, then the routines that draw a glow, element text and
 * frames. The helper tests compare returned values. The DrawingTest cases run on a started UI,
 * draw on small canvases of their own, and then read pixels or ask FindInk for the box around the
 * inked ones. Text tests compare two drawings or allow a few pixels of tolerance, so that they do
 * not rest on exact glyph shapes.
 */
#include "ui/core/drawing.h"

#include <gtest/gtest.h>

#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_support.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::Canvas;
using ui_test::FindInk;
using ui_test::InkBox;

// A rectangle covers its left and top edges but not its right and bottom ones. The first box ends
// at x 10, so one that starts at 10 only touches it, while one that starts at 9.5 overlaps by half
// a pixel.
TEST(RectGeometry, TouchingRectanglesDoNotOverlapAndRightEdgesAreOutside) {
  EXPECT_FALSE(RectFOverlaps({0, 0, 10, 10}, {10, 0, 10, 10}));
  EXPECT_FALSE(RectFOverlaps({0, 0, 10, 10}, {0, 10, 10, 10}));
  EXPECT_TRUE(RectFOverlaps({0, 0, 10, 10}, {9.5f, 0, 10, 10}));
  EXPECT_TRUE(RectFOverlaps({0, 0, 10, 10}, {-5, -5, 30, 30}));

  EXPECT_TRUE(PointInRectF({0, 0, 10, 10}, 0, 0));
  EXPECT_TRUE(PointInRectF({0, 0, 10, 10}, 9.9f, 9.9f));
  EXPECT_FALSE(PointInRectF({0, 0, 10, 10}, 10, 5));
  EXPECT_FALSE(PointInRectF({0, 0, 10, 10}, 5, 10));

  rt::RectF r{10, 10, 20, 20};
  // The four amounts are added to x, y, width and height, not to the edges: 10 + 1 gives 11 and 20
  // - 2 gives 18, which shrinks the rectangle by one pixel on every side.
  AdjustRectF(1, 1, -2, -2, r);
  EXPECT_EQ(r, (rt::RectF{11, 11, 18, 18}));
  // The right and bottom edges are summed before the fraction is cut off: 1.9 + 10.4 = 12.3 gives
  // 12, where cutting first would give 1 + 10 = 11. Likewise 2.5 + 3.3 = 5.8 gives 5.
  EXPECT_EQ(RectFToRect({1.9f, 2.5f, 10.4f, 3.3f}), (rt::RECT{1, 2, 12, 5}));
}

// A channel counts as bright from 126 on, as greys 126 and 125 show, and two bright channels make
// the colour light. Yellow has two, so it is not dark even with an alpha of 0.
TEST(Colours, DarknessNeedsTwoBrightChannelsToFailAndArgbSplitsBack) {
  EXPECT_TRUE(IsDarkColor(0xFFFF0000)) << "pure red has one bright channel";
  EXPECT_FALSE(IsDarkColor(0xFF7E7E7E)) << "grey 126";
  EXPECT_TRUE(IsDarkColor(0xFF7D7D7D));
  EXPECT_FALSE(IsDarkColor(0x00FFFF00)) << "alpha does not count";

  int alpha = 0;
  // Red and blue change places on the way to a program colour, and the alpha leaves through the
  // pointer because the result has no room for it.
  EXPECT_EQ(ArgbToColor(0x80112233, &alpha), 0x332211u);
  EXPECT_EQ(alpha, 0x80);
  // The high word is read as a signed 16-bit number, so 0xFFFE is -2 and not 65534.
  EXPECT_EQ(HighWord(static_cast<std::int32_t>(0xFFFE0001)), -2);
}

using DrawingTest = ui_test::StartedUiTest;

TEST_F(DrawingTest, TheSoftGlowLiesOneToFourPixelsOutsideTheRectangle) {
  Canvas canvas(60, 60);
  DrawSoftGlow(canvas.graphics(), {20, 20, 20, 20}, false, 0x000000);
  // Along the middle of the left side: nothing inside, fading ink in the four columns outside.
  EXPECT_EQ(canvas.Pixel(25, 30) >> 24, 0u);
  EXPECT_EQ(canvas.Pixel(20, 30) >> 24, 0u);
  // The alpha byte tells how much ink a pixel got. Column 19 touches the rectangle's left edge at
  // 20 and column 16 is the fourth one out; column 14 is already beyond the glow.
  EXPECT_GT(canvas.Pixel(19, 30) >> 24, canvas.Pixel(17, 30) >> 24);
  EXPECT_GT(canvas.Pixel(16, 30) >> 24, 0u);
  EXPECT_EQ(canvas.Pixel(14, 30) >> 24, 0u);
}

// The alignment packs two choices into one number: the remainder by 3 picks near, centre or far,
// and values from 3 up centre the text vertically. For example 5 leaves remainder 2 and is not
// below 3, so it means far and centred.
TEST_F(DrawingTest, ElementTextAlignsAcrossAndCentresDownByMeasuring) {
  const rt::RectF box{10, 10, 200, 40};
  struct Case {
    int alignment;
    const char* where;
  } cases[] = {{0, "near, top"},     {1, "centre, top"},     {2, "far, top"},
               {3, "near, centred"}, {4, "centre, centred"}, {5, "far, centred"}};
  for (const Case& c : cases) {
    Canvas canvas(220, 60);
    DrawElementText(box, canvas.graphics(), "商品", ui.ui_font, 0xFF000000, c.alignment);
    const InkBox ink = FindInk(canvas, canvas.width(), canvas.height());
    // Without ink the limits below would be compared with a meaningless box, so the test stops
    // here.
    ASSERT_FALSE(ink.empty()) << c.where;
    const int across = c.alignment % 3;
    if (across == 0) {
      // The limits follow from the box: it starts at 10, its middle is 10 + 200 / 2 = 110 across
      // and 10 + 40 / 2 = 30 down, and its right edge is 210. The slack covers the blank space
      // around the glyphs.
      EXPECT_LT(ink.left, 16) << c.where;
    } else if (across == 1) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 110, 3) << c.where;
    } else {
      EXPECT_GT(ink.right, 203) << c.where;
    }
    if (c.alignment < 3) {
      EXPECT_LT(ink.top, 16) << c.where;
    } else {
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3) << c.where;
    }
  }
}

TEST_F(DrawingTest, CentringDownUsesTheMeasuredHeightAsAWholeNumber) {
  Canvas canvas(100, 60);
  rt::RectF bounds;
  ASSERT_TRUE(MeasureText(canvas.graphics(), "Ag", ui.ui_font, 0, rt::RectF{}, bounds));
  // The fraction is dropped before centring. A measured 17.6, say, becomes 17 and the band starts
  // at (40 - 17) / 2.0 = 11.5; the float division below keeps that half pixel.
  const int m = static_cast<int>(bounds.height);
  ASSERT_GT(m, 0);
  // Alignment 4 in a 40-pixel box lays the text out in an m-pixel band (40 - m) / 2 down, so it
  // draws exactly where alignment 1 draws it in that band.
  Canvas centred(100, 60), banded(100, 60);
  DrawElementText({0, 0, 100, 40}, centred.graphics(), "Ag", ui.ui_font, 0xFF000000, 4);
  DrawElementText({0, (40 - m) / 2.0f, 100, static_cast<float>(m)}, banded.graphics(), "Ag", ui.ui_font,
                  0xFF000000, 1);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(centred.Pixel(x, y), banded.Pixel(x, y)) << x << "," << y;
  }
}

TEST_F(DrawingTest, TextIsClippedAtItsBoxAndEllipsisTrimmingEndsItWithDots) {
  const std::string long_text = "这是一段很长很长的商品名称文字";
  Canvas clipped(300, 30), trimmed(300, 30);
  const rt::RectF narrow{0, 0, 80, 20};
  // NoWrap keeps the text on one line, so it must run into the right edge at 80. The canvas is 300
  // wide, so ink past the box would show up.
  DrawElementText(narrow, clipped.graphics(), long_text, ui.ui_font, 0xFF000000, 0, rt::StringTrimmingNone, 0,
                  rt::StringFormatFlagsNoWrap);
  DrawElementText(narrow, trimmed.graphics(), long_text, ui.ui_font, 0xFF000000, 0,
                  rt::StringTrimmingEllipsisCharacter, 0, rt::StringFormatFlagsNoWrap);
  const InkBox cut = FindInk(clipped, 300, 30);
  const InkBox dots = FindInk(trimmed, 300, 30);
  EXPECT_LE(cut.right, 80);
  EXPECT_LE(dots.right, 80);
  // The last few columns hold a cut-off character from top to bottom, but only the dots of the
  // ellipsis when trimmed.
  auto ink_height_of_last_columns = [](const Canvas& canvas, int right) {
    // Both limits start outside the 30 rows, so the first inked pixel sets them. Pixels with an
    // alpha below 64 are skipped as the faint fringe of smoothed glyphs.
    int top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y) {
      for (int x = right - 4; x <= right; ++x) {
        if ((canvas.Pixel(x, y) >> 24) < 64) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    return bottom - top + 1;
  };
  EXPECT_GT(ink_height_of_last_columns(clipped, cut.right), 6);
  EXPECT_LT(ink_height_of_last_columns(trimmed, dots.right), 4);
}

TEST_F(DrawingTest, HotkeyPrefixShowHidesTheAmpersandAndUnderlinesTheLetter) {
  Canvas shown(120, 30), plain(120, 30);
  // Both drawings use the same box and font, so their ink boxes can be compared directly.
  DrawElementText({0, 0, 120, 30}, shown.graphics(), "&S", ui.ui_font, 0xFF000000, 0, 0,
                  rt::HotkeyPrefixShow);
  DrawElementText({0, 0, 120, 30}, plain.graphics(), "S", ui.ui_font, 0xFF000000);
  const InkBox with_prefix = FindInk(shown, 120, 30);
  const InkBox letter = FindInk(plain, 120, 30);
  EXPECT_EQ(with_prefix.left, letter.left) << "no & drawn before the letter";
  EXPECT_GT(with_prefix.bottom, letter.bottom) << "the underline lies below the letter";
}

TEST_F(DrawingTest, TheAutomaticShadowIsLightUnderDarkTextAndDarkUnderLightText) {
  // Shadow down-right: the pixel right of the glyph's rightmost column carries the shadow.
  for (rt::ARGB text : {0xFF000000u, 0xFFFFFFFFu}) {
    Canvas canvas(60, 30);
    DrawElementText({5, 5, 50, 20}, canvas.graphics(), "I", ui.ui_font, text, 0, 0, 0, 0,
                    kEffectShadowDownRight);
    Canvas bare(60, 30);
    DrawElementText({5, 5, 50, 20}, bare.graphics(), "I", ui.ui_font, text);
    // The high threshold keeps to the solid part of the glyph, so that the pixel diagonally beyond
    // its lower right corner belongs to the shadow.
    const InkBox glyph = FindInk(bare, 60, 30, 200);
    ASSERT_FALSE(glyph.empty());
    const rt::ARGB shadow = canvas.Pixel(glyph.right + 1, glyph.bottom + 1);
    // An untouched pixel is 0 and would pass as a black shadow below, so the ink has to be proved
    // first.
    ASSERT_GT(shadow >> 24, 0u);
    if (text == 0xFF000000u) {
      EXPECT_EQ(shadow & 0xFFFFFF, 0xFFFFFFu) << "white under black text";
    } else {
      EXPECT_EQ(shadow & 0xFFFFFF, 0u) << "black under white text";
    }
  }
}

TEST_F(DrawingTest, TheHaloSpreadsAroundTheText) {
  Canvas halo(80, 40), bare(80, 40);
  DrawElementText({20, 10, 40, 20}, halo.graphics(), "I", ui.ui_font, 0xFF000000, 0, 0, 0, 0, kEffectHalo,
                  0xFFFF0000);
  DrawElementText({20, 10, 40, 20}, bare.graphics(), "I", ui.ui_font, 0xFF000000);
  // A low threshold of 8 lets the faint outer part of the halo count as ink.
  const InkBox with = FindInk(halo, 80, 40, 8);
  const InkBox without = FindInk(bare, 80, 40, 8);
  EXPECT_LT(with.left, without.left);
  EXPECT_GT(with.right, without.right);
}

TEST_F(DrawingTest, FramesDrawTheirStyleOnOnePixelLessThanTheRectangle) {
  Canvas canvas(40, 40);
  DrawElementFrame(canvas.graphics(), {10, 10, 10, 10}, kFramePlain);
  const InkBox plain = FindInk(canvas, 40, 40, 128);
  // The lines run from x 10 to 10 + (10 - 1) = 19, so the frame stays inside the ten columns of
  // its rectangle.
  EXPECT_EQ(plain.left, 10);
  EXPECT_EQ(plain.right, 19);
  // ColorToArgb lowers an alpha of 255 to 254, so the expected pixel is 0xFE646464.
  EXPECT_EQ(canvas.Pixel(10, 15), ColorToArgb(0x646464, 255));

  Canvas coloured(40, 40);
  DrawElementFrame(coloured.graphics(), {10, 10, 10, 10}, 0xFF00FF00);
  EXPECT_EQ(coloured.Pixel(10, 15), 0xFF00FF00u) << "any other style value is the pen colour";
}

}  // namespace
