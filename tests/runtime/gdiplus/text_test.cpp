/*
 * Checks text layout by setting what measuring reports against the ink that drawing leaves on a
 * canvas, so the two must agree on position, width, trimming and hot-key prefixes. Measure and
 * Draw take the same text, font, layout and format, and several tests measure first, draw, then
 * compare the ink box. Expected values are mostly bounds with small tolerances, because glyph
 * shapes and antialiasing vary with the font. A layout width or height of 0 means no limit in that
 * direction. The last tests cover looking up font families by name and drawing Chinese characters
 * in them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas.h"

namespace rt {
namespace {

using testing_gdiplus::Box;
using testing_gdiplus::Canvas;
using testing_gdiplus::MakeFont;
using testing_gdiplus::MakeFormat;

constexpr ARGB kBlack = 0xFF000000;

// `fitted` and `lines` are optional outputs: how many characters fitted and how many lines were
// laid out. The length is passed explicitly because a string view need not end in a zero.
RectF Measure(const Canvas& canvas, std::u16string_view text, GpFont font, RectF layout,
              GpStringFormat format, int* fitted = nullptr, int* lines = nullptr) {
  RectF bounds;
  EXPECT_EQ(GdipMeasureString(canvas.graphics(), text.data(), static_cast<int>(text.size()), font, &layout,
                              format, &bounds, fitted, lines),
            Ok);
  return bounds;
}

// The brush lives only for this call. The canvas is not cleared first, so a test that draws twice
// clears it in between or the ink adds up.
void Draw(Canvas& canvas, std::u16string_view text, GpFont font, RectF layout, GpStringFormat format,
          ARGB color = kBlack) {
  GpSolidFill brush = 0;
  GdipCreateSolidFill(color, &brush);
  EXPECT_EQ(GdipDrawString(canvas.graphics(), text.data(), static_cast<int>(text.size()), font, &layout,
                           format, brush),
            Ok);
  GdipDeleteBrush(brush);
}

// Ink lies within the measured box (one pixel of antialiasing allowed on each side).
void ExpectInkInside(const Box& ink, const RectF& box) {
  // This leaves only the helper, not the calling test; it keeps the edge checks from running on a
  // box without ink.
  ASSERT_FALSE(ink.empty());
  // Edges are rounded outwards before the extra pixel is added: a box from 10.4 to 50.2 accepts
  // ink from 9 to 52.
  EXPECT_GE(ink.left, std::floor(box.x) - 1);
  EXPECT_LE(ink.right, std::ceil(box.x + box.width) + 1);
  EXPECT_GE(ink.top, std::floor(box.y) - 1);
  EXPECT_LE(ink.bottom, std::ceil(box.y + box.height) + 1);
}

TEST(GdiplusText, DrawnTextLandsWhereMeasuredForEachAlignment) {
  Canvas canvas(240, 40);
  const auto font = MakeFont(u"宋体", 16);
  const RectF layout{10, 5, 220, 30};
  const std::u16string text = u"商品 ABC";
  for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
    SCOPED_TRACE(align);
    const auto format = MakeFormat(align, StringTrimmingNone, StringFormatFlagsNoWrap);
    const RectF box = Measure(canvas, text, font, layout, format);
    ASSERT_GT(box.width, 40);
    EXPECT_FLOAT_EQ(box.y, layout.y);
    float height = 0;
    GdipGetFontHeight(font, canvas.graphics(), &height);
    // A single line is as tall as the font's line height, whatever glyphs it holds and although
    // the layout is 30 high.
    EXPECT_FLOAT_EQ(box.height, height);
    // With a text 80 wide in the layout at 10 that is 220 wide, near gives 10, centre 10 + 140 / 2
    // = 80 and far 10 + 140 = 150.
    const float expected = align == StringAlignmentNear     ? layout.x
                           : align == StringAlignmentCenter ? layout.x + (layout.width - box.width) / 2
                                                            : layout.x + layout.width - box.width;
    EXPECT_NEAR(box.x, expected, 0.01);
    canvas.Clear();
    Draw(canvas, text, font, layout, format);
    const Box ink = canvas.Ink();
    ExpectInkInside(ink, box);
    // The ink fills most of the measured width: the text is really where the box says.
    EXPECT_GT(ink.right - ink.left, box.width - 6);
  }
}

TEST(GdiplusText, EllipsisTrimmingCutsTheTextInsideTheRectangle) {
  Canvas canvas(200, 30);
  const auto font = MakeFont(u"宋体", 12);
  const std::u16string text = u"销售提成表 and a long tail of text";
  const RectF wide{0, 0, 0, 0};
  const RectF narrow{4, 4, 80, 20};

  const auto none = MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap);
  const RectF full = Measure(canvas, text, font, wide, none);
  // The later checks need a text much wider than the 80 pixels of `narrow`, or nothing would be
  // trimmed or clipped.
  ASSERT_GT(full.width, 150) << "unlimited layout measures the whole line";

  const auto ellipsis =
      MakeFormat(StringAlignmentNear, StringTrimmingEllipsisCharacter, StringFormatFlagsNoWrap);
  int fitted = 0;
  const RectF cut = Measure(canvas, text, font, narrow, ellipsis, &fitted);
  EXPECT_LE(cut.width, narrow.width + 0.01);
  // Some of the text must survive next to the ellipsis, but not all of it.
  EXPECT_GT(fitted, 2);
  EXPECT_LT(fitted, static_cast<int>(text.size()));
  Draw(canvas, text, font, narrow, ellipsis);
  const Box ink = canvas.Ink();
  ExpectInkInside(ink, cut);
  // Stricter than the helper, which allows an extra pixel: trimmed text may not pass the
  // rectangle's right edge at 84.
  EXPECT_LE(ink.right, 4 + 80);

  // Without trimming the text runs on but is clipped at the rectangle, unless NoClip.
  canvas.Clear();
  Draw(canvas, text, font, narrow, none);
  EXPECT_LE(canvas.Ink().right, 4 + 80);
  const auto unclipped =
      MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  canvas.Clear();
  Draw(canvas, text, font, narrow, unclipped);
  // The line starts at 4 and measures over 150, so without clipping its ink must pass 154.
  EXPECT_GT(canvas.Ink().right, 4 + 150);
}

TEST(GdiplusText, CharacterRangesTileTheMeasuredLine) {
  Canvas canvas(200, 30);
  const auto font = MakeFont(u"宋体", 12);
  const std::u16string text = u"库存ab 12";
  const auto format = MakeFormat(StringAlignmentNear, StringTrimmingNone,
                                 StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
  const RectF whole = Measure(canvas, text, font, RectF{}, format);
  const RectF layout{7, 3, whole.width, whole.height};  // as the edit box draws and hit-tests
  // Starts at the left edge of the line and then carries the right edge of the previous character.
  // Requiring each box to begin there rules out gaps and overlaps, which would put a caret in the
  // wrong place.
  float previous_right = layout.x;
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    const CharacterRange range{k, 1};
    // Setting a range replaces the one before, so a single format can serve the whole loop; the
    // region is made and deleted per character.
    ASSERT_EQ(GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range), Ok);
    GpRegion region = 0;
    GdipCreateRegion(&region);
    ASSERT_EQ(GdipMeasureCharacterRanges(canvas.graphics(), text.data(), static_cast<int>(text.size()), font,
                                         layout, format, 1, &region),
              Ok);
    RectF box;
    GdipGetRegionBounds(region, canvas.graphics(), &box);
    EXPECT_NEAR(box.x, previous_right, 0.01) << "character " << k;
    // The text contains a space, which must also take up width or it could not be clicked.
    EXPECT_GT(box.width, 1) << "character " << k;
    EXPECT_FLOAT_EQ(box.y, layout.y);
    EXPECT_FLOAT_EQ(box.height, whole.height);
    previous_right = box.x + box.width;
    GdipDeleteRegion(region);
  }
  EXPECT_NEAR(previous_right, layout.x + whole.width, 0.01) << "the last character ends where the line does";

  // A range past the text is refused, as the caret code relies on.
  const CharacterRange past{static_cast<int>(text.size()), 1};
  // The format knows no text, so it cannot tell that start 7 is past the seven characters, 0 to 6.
  // The refusal comes from the measuring call, which sees both.
  GdipSetStringFormatMeasurableCharacterRanges(format, 1, &past);
  GpRegion region = 0;
  GdipCreateRegion(&region);
  EXPECT_EQ(GdipMeasureCharacterRanges(canvas.graphics(), text.data(), static_cast<int>(text.size()), font,
                                       layout, format, 1, &region),
            InvalidParameter);
  GdipDeleteRegion(region);
}

TEST(GdiplusText, TrailingSpacesCountOnlyWhenMeasured) {
  Canvas canvas(100, 20);
  const auto font = MakeFont(u"宋体", 12);
  const auto plain = MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap);
  const auto trailing = MakeFormat(StringAlignmentNear, StringTrimmingNone,
                                   StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
  const float bare = Measure(canvas, u"ab", font, RectF{}, plain).width;
  // Without the flag the three spaces at the end add nothing to the width; with it, they must add
  // more than 5 pixels together.
  EXPECT_NEAR(Measure(canvas, u"ab   ", font, RectF{}, plain).width, bare, 0.01);
  EXPECT_GT(Measure(canvas, u"ab   ", font, RectF{}, trailing).width, bare + 5);
}

TEST(GdiplusText, WrappedLinesStackByTheFontHeight) {
  Canvas canvas(120, 200);
  const auto font = MakeFont(u"宋体", 12);
  float line = 0;
  GdipGetFontHeight(font, canvas.graphics(), &line);
  ASSERT_GT(line, 12);
  const auto wrap =
      MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsMeasureTrailingSpaces);
  const std::u16string text = u"一个很长的提示文字会在方框的宽度处折行显示出来";
  int lines = 0;
  // Width 100 forces wrapping while height 0 lets the lines run on. The text has 23 characters of
  // about 12 pixels, some 276 in all, and no spaces, so lines must break between Chinese
  // characters.
  const RectF box = Measure(canvas, text, font, RectF{0, 0, 100, 0}, wrap, nullptr, &lines);
  EXPECT_GE(lines, 2);
  EXPECT_LE(box.width, 100.01);
  // Height is lines times line height with no extra spacing: three lines of 15 would measure 45.
  EXPECT_FLOAT_EQ(box.height, line * static_cast<float>(lines));
  // An explicit line break starts a new line even without wrapping.
  const auto nowrap = MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap);
  // Only the line count matters here. The carriage return and line feed must act as one break,
  // giving 2 lines and not 3.
  Measure(canvas, u"第一行\r\n第二行", font, RectF{}, nowrap, nullptr, &lines);
  EXPECT_EQ(lines, 2);
}

TEST(GdiplusText, HotkeyPrefixHidesTheAmpersandAndShowUnderlinesTheLetter) {
  Canvas canvas(120, 30);
  const auto font = MakeFont(u"Tahoma", 16);
  const RectF layout{2, 2, 0, 0};
  auto format_for = [](int prefix) {
    return MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap, prefix);
  };
  const auto none = format_for(HotkeyPrefixNone);
  const auto show = format_for(HotkeyPrefixShow);
  const auto hide = format_for(HotkeyPrefixHide);
  const float with_ampersand = Measure(canvas, u"&Tools", font, layout, none).width;
  const float shown = Measure(canvas, u"&Tools", font, layout, show).width;
  // The prefix character itself must take no room: the text gets narrower and, below, matches the
  // width of plain "Tools".
  EXPECT_LT(shown, with_ampersand - 3);
  EXPECT_NEAR(shown, Measure(canvas, u"Tools", font, layout, none).width, 0.01);
  // A doubled ampersand stands for one literal ampersand, so it measures like "a&b" drawn without
  // prefix handling.
  EXPECT_NEAR(Measure(canvas, u"a&&b", font, layout, show).width,
              Measure(canvas, u"a&b", font, layout, none).width, 0.01);

  // The underline shows as ink below the letters' baseline, under the first letter only.
  Draw(canvas, u"&Tools", font, layout, hide);
  const Box plain = canvas.Ink();
  canvas.Clear();
  Draw(canvas, u"&Tools", font, layout, show);
  const Box underlined = canvas.Ink();
  EXPECT_GT(underlined.bottom, plain.bottom);
  int underline_right = -1;
  // Scans the lowest inked row, which belongs to the underline alone, for its rightmost column. An
  // underline below the whole word would reach well past the 14 pixels allowed for the T.
  for (int x = 0; x < 120; ++x) {
    if (canvas.Alpha(x, underlined.bottom) > 0) underline_right = x;
  }
  EXPECT_LT(underline_right, plain.left + 14) << "only the T is underlined";
}

TEST(GdiplusText, VerticalCentringByMeasuringPlacesTheTextInItsBand) {
  // As labels and buttons centre text: measure, then draw in a band of the measured height
  // truncated to whole pixels; the line still shows when only whole lines may.
  const auto font = MakeFont(u"微软雅黑", 12);
  // The second pass adds LineLimit, which drops lines that do not fit completely. The band can be
  // a fraction lower than the line, and the text must still appear.
  for (int flags : {0 | StringFormatFlagsNoWrap, StringFormatFlagsNoWrap | StringFormatFlagsLineLimit}) {
    SCOPED_TRACE(flags);
    Canvas canvas(100, 40);
    const auto format = MakeFormat(StringAlignmentCenter, StringTrimmingEllipsisCharacter, flags);
    const RectF rect{0, 0, 100, 40};
    const RectF box = Measure(canvas, u"确定", font, rect, format);
    // A measured height of 15.8 becomes 15, and the band then starts at (40 - 15) / 2 = 12.5.
    const float m = std::trunc(box.height);
    const RectF band{rect.x, rect.y + (rect.height - m) / 2, rect.width, m};
    Draw(canvas, u"确定", font, band, format);
    const Box ink = canvas.Ink();
    // Horizontally the measured box counts, but vertically the band does, since the text was
    // measured in the full rectangle and drawn in the band.
    ExpectInkInside(ink, RectF{box.x, band.y, box.width, band.height});
    // The canvas centre is (50, 20). The vertical tolerance is wider because glyphs need not sit
    // in the middle of their line height.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 3);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
  }
}

TEST(GdiplusFonts, KnownNamesResolveAndUnknownNamesFail) {
  Canvas canvas(1, 1);
  for (const char16_t* name : {u"宋体", u"黑体", u"微软雅黑", u"Tahoma"}) {
    GpFontFamily family = 0;
    ASSERT_EQ(GdipCreateFontFamilyFromName(name, 0, &family), Ok);
    // The name call is given no buffer size, so the buffer must have the full LF_FACESIZE
    // characters.
    char16_t back[LF_FACESIZE];
    ASSERT_EQ(GdipGetFamilyName(family, back, 0), Ok);
    EXPECT_EQ(std::u16string(back), std::u16string(name)) << "the family keeps the name it was asked by";
    GpFont font = 0;
    ASSERT_EQ(GdipCreateFont(family, 12, FontStyleBold | FontStyleUnderline, UnitPixel, &font), Ok);
    GpFontFamily of_font = 0;
    // The font hands out a family handle of its own, which is deleted separately from the one the
    // font was made from.
    ASSERT_EQ(GdipGetFamily(font, &of_font), Ok);
    GdipGetFamilyName(of_font, back, 0);
    EXPECT_EQ(std::u16string(back), std::u16string(name));
    GdipDeleteFontFamily(of_font);
    GdipDeleteFontFamily(family);
  }
  // A nonzero start value shows that the failed lookup sets the handle to 0. An empty name fails
  // as well instead of picking a default family.
  GpFontFamily family = 0x12345;
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Face", 0, &family), FontFamilyNotFound);
  EXPECT_EQ(family, 0u);
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"", 0, &family), FontFamilyNotFound);
}

// Tahoma has no Chinese glyphs of its own, so this also needs glyphs from another font to be used
// in its place.
TEST(GdiplusFonts, ChineseTextRendersInEveryAliasedFamily) {
  for (const char16_t* name : {u"宋体", u"黑体", u"Tahoma"}) {
    Canvas canvas(60, 24);
    const auto font = MakeFont(name, 12);
    const auto format = MakeFormat(StringAlignmentNear, StringTrimmingNone, StringFormatFlagsNoWrap);
    Draw(canvas, u"商品", font, RectF{2, 2, 0, 0}, format);
    const Box ink = canvas.Ink();
    ASSERT_FALSE(ink.empty());
    // Two glyphs span about 24 pixels, less the blank margin at their sides. A single one could
    // not reach 18, so this notices a missing character.
    EXPECT_GE(ink.right - ink.left, 18) << "two CJK glyphs of about 12 pixels each";
  }
}

}  // namespace
}  // namespace rt
