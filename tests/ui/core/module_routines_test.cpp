/*
 * Checks colour conversion, calls through an event routine, text conversion and the gradient fill.
 * Most cases compare a returned value directly; the fill needs GDI+ started, and is judged by the
 * box of ink it leaves on a canvas.
 */
#include "ui/core/module_routines.h"

#include <gtest/gtest.h>

#include "ui/core/event_routine.h"
#include "ui_test_support.h"

namespace {

using tarvin::ui::CallByPointer;
using tarvin::ui::ColorToArgb;
using tarvin::ui::UiEventRoutine;

// Only an alpha of 255 or a missing one is changed, both to 254; the other alphas in the table, 0,
// 170 and 254, pass through.
TEST(ColorToArgb, SwapsRedAndBlueAndNeverYieldsFullAlpha) {
  struct Case {
    rt::COLORREF colour;
    std::optional<int> alpha;
    rt::ARGB expected;
  } cases[] = {
      {0xFF8800, 170, 0xAA0088FF},           // program colour 0xBBGGRR becomes 0xAARRGGBB
      {0xFFFFFF, 255, 0xFEFFFFFF},           // 255 becomes 254
      {0xFFFFFF, 0, 0x00FFFFFF},             //
      {0x000000, std::nullopt, 0xFE000000},  // no alpha: 254
      {0x0000FF, std::nullopt, 0xFEFF0000},  // red
      {0xAB123456, 254, 0xFE563412},         // the top byte of a program colour is ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToArgb(c.colour, c.alpha), c.expected) << std::hex << c.colour;
  }
}

TEST(CallByPointer, AnEmptyRoutineYieldsZeroAndCallsNothing) {
  EXPECT_EQ(CallByPointer(UiEventRoutine{}, {1, 2, 3}), 0);
  EXPECT_EQ(CallByPointer(nullptr), 0);
}

TEST(CallByPointer, ARoutineTakesTheLeadingValuesItDeclaresAndItsResultIsReturnedUnchanged) {
  std::vector<std::int32_t> got;
  UiEventRoutine four = [&](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    got = {a, b, c, d};
    return -1;
  };
  // Ten values are offered and the routine declares four, so the last six are dropped.
  EXPECT_EQ(CallByPointer(four, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), -1);
  EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2, 3, 4}));

  // Values the caller does not give arrive as 0; a routine without a result yields 0.
  std::int32_t tenth = -5;
  UiEventRoutine ten = [&](std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t, std::int32_t j) { tenth = j; };
  EXPECT_EQ(CallByPointer(ten, {1, 2}), 0);
  EXPECT_EQ(tenth, 0);

  UiEventRoutine none = [] { return 42; };
  EXPECT_EQ(CallByPointer(none, {1, 2, 3}), 42);
}

TEST(AnsiToWide, WidensGbkAndWideToAnsiStopsAtTheFirstZero) {
  EXPECT_EQ(tarvin::ui::AnsiToWide("宋体A"), u"宋体A");
  // The length of 7 counts the two characters, the zero and the four letters, so the zero is
  // really inside the string and the conversion has to stop there.
  EXPECT_EQ(tarvin::ui::WideToAnsi(std::u16string(u"黑体\0junk", 7)), "黑体");
}

TEST(FillGradientRect, FillsOnePixelLessToTheRightAndBottom) {
  rt::GdiplusStartupInput input;
  std::uint32_t token = 0;
  rt::GdiplusStartup(&token, &input, nullptr);
  ui_test::Canvas canvas(330, 60);
  // Both ends have the same colour, so differences in alpha come only from how far a pixel is
  // covered.
  tarvin::ui::FillGradientRect(canvas.graphics(), rt::RectF{5, 5, 310, 40.1f}, 0xFF0000FF, 0xFF0000FF);
  // Shapes have pixel centres on whole coordinates, so the edge pixels are half covered.
  const ui_test::InkBox ink = ui_test::FindInk(canvas, canvas.width(), canvas.height(), 200);
  // Half-covered pixels stay below the threshold of 200. The fill spans x 5 to 5 + 309 = 314, so
  // the solid columns are 6 to 313. Downwards it ends at 5 + 39.1 = 44.1, which covers row 44 by
  // about 0.6, or 153 of 255, so row 43 is the last solid one.
  EXPECT_EQ(ink.left, 6);
  EXPECT_EQ(ink.top, 6);
  EXPECT_EQ(ink.right, 313) << "309 wide from x 5, not 310";
  EXPECT_EQ(ink.bottom, 43) << "39.1 high from y 5, not 40.1";
}

}  // namespace
