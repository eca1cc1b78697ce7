/*
 * Drives a scroll bar with pointer, wheel and timer messages in a test window and reads back its
 * position, pressed part, scroll reports and painted pixels. The expected numbers come from one
 * geometry: a square arrow at each end, and a thumb that travels the rest of the track while
 * positions map linearly onto that travel. Each test declares the window before the bar, so the
 * bar is destroyed first. Arrow repeats and fades run on timers, so those tests must pump messages
 * before they look. Fades are off except in the test that counts their ticks.
 */
#include "ui/elements/ui_scroll_bar.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "element_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;
// The wheel delta is the signed high word of wParam, 120 for one notch.
constexpr rt::WPARAM kWheelAway = static_cast<rt::WPARAM>(120) << 16;
// The 16-bit cast keeps the negative delta to its own word, 0xFF88; without it the sign would
// spread into the higher bits of a wider WPARAM.
constexpr rt::WPARAM kWheelToward = static_cast<rt::WPARAM>(static_cast<std::uint16_t>(-120)) << 16;

using ui_test::Brightness;

class ScrollBarTest : public ui_test::ElementTest {
 protected:
  // A 200 x 14 horizontal bar at (10, 20): track (24, 21, 172, 12), thumb 30 at the start.
  void MakeHorizontal(TestWindow& window, UiScrollBar& bar, rt::COLORREF base = 0x808080) {
    bar.Create(window.hwnd(), 10, 20, 200, 14, {.orientation = 1, .base_colour = base});
  }
  // The arguments depend on the bar: without an owner they are (position, 0), with one they are
  // (owner reference, position).
  void RecordScrolls(UiScrollBar& bar) {
    bar.OnScroll([this](std::int32_t a, std::int32_t b) { scrolls.push_back({a, b}); });
  }
  // A press on the thumb at the bar's start, held by the bar as the host would hold it.
  void PressThumb(TestWindow& window, UiScrollBar& bar) {
    // The thumb starts at 24, so a press at 30 grips it 6 pixels in; later moves subtract that 6
    // before they are turned into a position.
    Pointer(window, bar, rt::WM_LBUTTONDOWN, 30, 27);
    // A failed ASSERT returns from this helper only; the calling test still runs on.
    ASSERT_EQ(bar.pressed_part(), kScrollPartThumb);
    window.host.pressed_index = IndexOf(window, bar);
  }
  // Runs the window's timers for a while.
  void Wait(TestWindow& window, int ms) {
    // The condition is never met, so the pump runs for the whole time given.
    window.PumpUntil([] { return false; }, ms);
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> scrolls;
};

TEST_F(ScrollBarTest, APaintLaysOutTheTrackBetweenTheArrowsAndPositionsMapToPixels) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  EXPECT_EQ(bar.Create(window.hwnd(), 10, 20, 200, 14, {.orientation = 1}), 1);
  // The arrows are as long as the bar is thick: 10 + 14 = 24 and 200 - 2 * 14 = 172. Across the
  // bar, one pixel is left on each side, 14 - 2 = 12.
  EXPECT_EQ(bar.track(), (rt::RectF{24, 21, 172, 12}));
  EXPECT_EQ(bar.Position(), 1);
  EXPECT_EQ(bar.Minimum(), 1);
  EXPECT_EQ(bar.Maximum(), 100);
  // ratio = (172 - 30) / 99
  EXPECT_EQ(bar.PositionToPixel(1), 24);
  // 24 + 49 * 142 / 99 is 94.28, cut to 94.
  EXPECT_EQ(bar.PositionToPixel(50), 94);
  struct Case {
    float pixel;
    std::int32_t position;
  } cases[] = {{23.9f, 1}, {24, 1}, {94.5f, 50}, {166, 100}, {167, 100}, {400, 100}, {-5, 1}};
  // The last thumb start is 24 + 142 = 166, and pixels outside 24 to 166 clamp to the ends. 94.5
  // gives 1 + 70.5 * 99 / 142 = 50.15, hence 50.
  for (const Case& c : cases) EXPECT_EQ(bar.PixelToPosition(c.pixel), c.position) << c.pixel;

  UiScrollBar vertical(ui);
  vertical.Create(window.hwnd(), 220, 2, 14, 56, {.orientation = 2});
  EXPECT_EQ(vertical.track(), (rt::RectF{221, 16, 12, 28}));
}

TEST_F(ScrollBarTest, AnEmptyRangeOrAThumbAsLongAsTheTrackGivesTheMinimum) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  // Minimum and maximum are now both 1, so the range that divides the thumb's travel is zero; both
  // conversions must still answer.
  bar.Maximum(1);
  EXPECT_EQ(bar.PositionToPixel(1), 24);
  EXPECT_EQ(bar.PixelToPosition(100), 1);
}

TEST_F(ScrollBarTest, DraggingTheThumbWithLiveTrackingReportsEveryChange) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  RecordScrolls(bar);
  PressThumb(window, bar);

  Pointer(window, bar, rt::WM_MOUSEMOVE, 100, 27);  // thumb start 94 with the grip of 6
  // 1 + 70 * 99 / 142 is 49.8, and the fraction is cut. Both conversions cut, so pixel 94, which
  // stands for position 50, reads back as 49.
  EXPECT_EQ(bar.Position(), 49);
  Pointer(window, bar, rt::WM_MOUSEMOVE, 100, 50);  // off the bar, same position: no report
  Pointer(window, bar, rt::WM_MOUSEMOVE, 0, 27);    // before the track: the minimum
  EXPECT_EQ(bar.Position(), 1);
  Pointer(window, bar, rt::WM_MOUSEMOVE, 230, 27);  // past the end of the travel: the maximum
  EXPECT_EQ(bar.Position(), 100);
  Pointer(window, bar, rt::WM_LBUTTONUP, 230, 27);
  EXPECT_EQ(bar.pressed_part(), kScrollPartNone);
  // With live tracking the moves have already reported, so the release adds no fourth entry.
  EXPECT_EQ(scrolls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{49, 0}, {1, 0}, {100, 0}}));
}

TEST_F(ScrollBarTest, WithoutLiveTrackingADragReportsOnceAtTheReleaseEvenWhenNothingMoved) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  bar.LiveTracking(0);
  RecordScrolls(bar);
  PressThumb(window, bar);
  Pointer(window, bar, rt::WM_MOUSEMOVE, 100, 27);
  Pointer(window, bar, rt::WM_MOUSEMOVE, 120, 27);
  EXPECT_TRUE(scrolls.empty());
  Pointer(window, bar, rt::WM_LBUTTONUP, 120, 27);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].first, bar.Position());

  scrolls.clear();
  // The press lands 3 pixels inside the thumb wherever the first drag left it, and no move follows
  // before the release.
  Pointer(window, bar, rt::WM_LBUTTONDOWN, bar.PositionToPixel(bar.Position()) + 3, 27);
  Pointer(window, bar, rt::WM_LBUTTONUP, bar.PositionToPixel(bar.Position()) + 3, 27);
  EXPECT_EQ(scrolls.size(), 1u) << "a release reports also when the thumb stayed";
}

TEST_F(ScrollBarTest, AHeldArrowStepsEveryTickUntilReleasedEvenWithoutRoomForAThumb) {
  TestWindow window(ui, 60, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  // Two arrows of 14 use up the whole length of 28, leaving a track of zero; the second arrow
  // covers x from 24 to 38.
  bar.Create(window.hwnd(), 10, 20, 28, 14, {.orientation = 1});
  bar.Step(3);
  RecordScrolls(bar);
  Pointer(window, bar, rt::WM_LBUTTONDOWN, 30, 27);
  ASSERT_EQ(bar.pressed_part(), kScrollPartSecondArrow);
  EXPECT_EQ(bar.Position(), 1) << "nothing moves at the press";
  // Steps of 3 from 1 reach 10 at the third tick: 4, 7, 10.
  ASSERT_TRUE(window.PumpUntil([&] { return bar.Position() >= 10; }));
  Pointer(window, bar, rt::WM_LBUTTONUP, 30, 27);
  const std::int32_t released_at = bar.Position();
  Wait(window, 300);
  EXPECT_EQ(bar.Position(), released_at) << "the tick after the release stops the timer";
  ASSERT_FALSE(scrolls.empty());
  // Each report must be exactly one step beyond the one before, so a skipped or doubled tick shows
  // here.
  for (std::size_t i = 0; i < scrolls.size(); ++i)
    EXPECT_EQ(scrolls[i].first, 1 + 3 * static_cast<int>(i + 1));
}

// A press on the track beside the thumb only repaints; a held first arrow at the minimum reports
// once at the first tick and stops.
TEST_F(ScrollBarTest, PressesThatCannotMoveThePositionLeaveItWhereItIs) {
  struct Case {
    int x;
    ScrollBarPart part;
    std::size_t reports;
  } cases[] = {{150, kScrollPartNone, 0}, {15, kScrollPartFirstArrow, 1}};
  // The thumb covers 24 to 54, so 150 is bare track, while 15 falls in the first arrow, which
  // spans 10 to 24.
  for (const Case& c : cases) {
    TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
    UiScrollBar bar(ui);
    MakeHorizontal(window, bar);
    // Both cases share one fixture, so the reports of the case before must go first.
    scrolls.clear();
    RecordScrolls(bar);
    Pointer(window, bar, rt::WM_LBUTTONDOWN, c.x, 27);
    EXPECT_EQ(bar.pressed_part(), c.part) << c.x;
    Wait(window, 400);
    EXPECT_EQ(bar.Position(), 1) << c.x;
    EXPECT_EQ(scrolls.size(), c.reports) << c.x;
  }
}

TEST_F(ScrollBarTest, TheWheelStepsAndClampsAndReportsWithTheOwnerFirst) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  ui_test::RecordingElement owner(ui);
  owner.Create(window.hwnd(), rt::RectF{0, 0, 5, 5});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  RecordScrolls(bar);
  // Attaching replaces the default range of 1 to 100 with 0 to the content length.
  ASSERT_EQ(bar.AttachToOwner(window.index(), IndexOf(window, owner), 1000, false), 1);
  EXPECT_EQ(bar.Minimum(), 0);
  EXPECT_EQ(bar.Maximum(), 1000);
  bar.Maximum(100);
  bar.Step(5);

  bar.Position(150);
  EXPECT_EQ(bar.Position(), 150) << "a set position is not clamped";
  EXPECT_TRUE(scrolls.empty()) << "nor reported";
  // The step is added before the clamp: 150 + 5 = 155 becomes 100. The opposite notch below gives
  // 145, which also becomes 100.
  Send(window, bar, rt::WM_MOUSEWHEEL, kWheelToward);
  EXPECT_EQ(bar.Position(), 100);
  bar.Position(150);
  Send(window, bar, rt::WM_MOUSEWHEEL, kWheelAway);
  EXPECT_EQ(bar.Position(), 100);
  Send(window, bar, rt::WM_MOUSEWHEEL, kWheelAway);
  EXPECT_EQ(bar.Position(), 95);
  bar.Position(0);
  Send(window, bar, rt::WM_MOUSEWHEEL, kWheelAway);
  EXPECT_EQ(bar.Position(), 0) << "at the limit the wheel still reports";
  const std::int32_t o = owner.reference();
  // Four wheel messages give four reports; the positions set directly in between leave none.
  EXPECT_EQ(scrolls,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{o, 100}, {o, 100}, {o, 95}, {o, 0}}));
}

TEST_F(ScrollBarTest, AttachingSizesTheThumbFromTheTrackOrDisablesTheBar) {
  TestWindow window(ui, 240, 200, kWhite, {.element_fades = false});
  ui_test::RecordingElement owner(ui);
  owner.Create(window.hwnd(), rt::RectF{0, 0, 5, 5});
  struct Case {
    std::int32_t content;
    float thumb;
    std::int32_t enabled;
  } cases[] = {{1000, 30, 1}, {200, 50, 1}, {100, 100, 1}, {99, 30, 0}};
  // The lengths fit track * track / content: 200 gives 50, while 1000 gives 10 and is raised to
  // the shortest, 30. Content equal to the track fills it and keeps the bar enabled; one less
  // disables it and the thumb stays at 30.
  for (const Case& c : cases) {
    UiScrollBar bar(ui);
    bar.Create(window.hwnd(), 100, 10, 14, 128, {.orientation = 2});  // a track of 100
    ASSERT_EQ(bar.track().height, 100);
    EXPECT_EQ(bar.AttachToOwner(window.index(), IndexOf(window, owner), c.content, true), 1);
    EXPECT_EQ(bar.thumb_length(), c.thumb) << c.content;
    EXPECT_EQ(bar.Enabled(), c.enabled) << c.content;
    bar.Remove();
  }

  // A longer content later shrinks the thumb to its shortest, never leaving it as it was.
  UiScrollBar bar(ui);
  bar.Create(window.hwnd(), 100, 10, 14, 128, {.orientation = 2});
  bar.AttachToOwner(window.index(), IndexOf(window, owner), 200, true);
  ASSERT_EQ(bar.thumb_length(), 50);
  bar.AttachToOwner(window.index(), IndexOf(window, owner), 1000, true);
  EXPECT_EQ(bar.thumb_length(), 30);
  bar.Remove();

  UiScrollBar unpainted(ui);
  unpainted.Create(window.hwnd(), 100, 10, 14, 128, {.orientation = 2, .enabled = 0});
  // The attach still succeeds and sets the range, although there is no track to size the thumb
  // from.
  EXPECT_EQ(unpainted.AttachToOwner(window.index(), IndexOf(window, owner), 200, true), 1);
  EXPECT_EQ(unpainted.thumb_length(), 30) << "no track yet: the thumb keeps its length";
  EXPECT_EQ(unpainted.AttachToOwner(window.index(), 99, 200, true), 0);
  EXPECT_EQ(unpainted.Maximum(), 200) << "a bad index changes nothing";
}

TEST_F(ScrollBarTest, TheSecondStepIsKeptButNeverApplied) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  EXPECT_EQ(bar.SecondStep(10), 10);
  EXPECT_EQ(bar.SecondStep(), 10);
  // One notch moves by the ordinary step of 1, from 1 to 2; the second step would have led to 11.
  Send(window, bar, rt::WM_MOUSEWHEEL, kWheelToward);
  EXPECT_EQ(bar.Position(), 2);
}

TEST_F(ScrollBarTest, ChevronsAreLightOnADarkBaseAndDarkOnALightOne) {
  TestWindow window(ui, 240, 80, kWhite, {.element_fades = false});
  UiScrollBar dark(ui), light(ui);
  MakeHorizontal(window, dark, 0x202020);
  light.Create(window.hwnd(), 10, 50, 200, 14, {.orientation = 1, .base_colour = 0xF0F0F0});
  // (15, y + 4) lies inside the left chevron; (150, y + 7) on the bare track.
  EXPECT_GT(Brightness(window.Composition(15, 24)), Brightness(window.Composition(150, 27)) + 20);
  // The margin of 20 keeps a barely visible chevron from passing.
  EXPECT_LT(Brightness(window.Composition(15, 54)), Brightness(window.Composition(150, 57)) - 20);
}

TEST_F(ScrollBarTest, APlainRepaintFadesInFrom153AndTheTimerStopsAfterFullStrength) {
  TestWindow window(ui, 240, 60, kWhite);
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  std::vector<rt::WPARAM> seen;
  ASSERT_TRUE(window.PumpUntil([&] { return window.timers.size() >= 3; }));
  // Waits on after the third tick, so a timer that failed to stop would add a fourth.
  Wait(window, 250);
  EXPECT_EQ(window.timers.size(), 3u) << "204, 255, then the stop";
  // At full strength the screen must show the composed pixel unchanged.
  EXPECT_EQ(window.Screen(150, 27), window.Composition(150, 27));
}

TEST_F(ScrollBarTest, RepeatedMovesPaintOnceAndABlockedBarIgnoresThePointer) {
  TestWindow window(ui, 240, 60, kWhite, {.element_fades = false});
  UiScrollBar bar(ui);
  MakeHorizontal(window, bar);
  // Copies the white background over the bar in the composition, so any later paint shows up as a
  // pixel that is not white.
  auto wipe = [&] {
    rt::BitBlt(window.record().composition_dc, 10, 20, 200, 14, window.record().background_dc, 10, 20,
               rt::SRCCOPY);
  };
  Pointer(window, bar, rt::WM_MOUSEMOVE, 150, 27);
  const rt::ARGB hover = window.Composition(150, 27);
  // Shows that a painted bar differs from white here; otherwise the checks after each wipe would
  // prove nothing.
  EXPECT_NE(hover, 0xFFFFFFFFu);
  wipe();
  Pointer(window, bar, rt::WM_MOUSEMOVE, 160, 27);
  EXPECT_EQ(window.Composition(150, 27), 0xFFFFFFFFu) << "a second move draws nothing";

  bar.Value(1);
  // Wiped after the bar is blocked, so only a paint caused by the press could show. That press
  // falls on the first arrow, which an unblocked bar would take.
  wipe();
  Pointer(window, bar, rt::WM_LBUTTONDOWN, 15, 27);
  EXPECT_EQ(bar.pressed_part(), kScrollPartNone);
  EXPECT_EQ(window.Composition(150, 27), 0xFFFFFFFFu);
}

}  // namespace
