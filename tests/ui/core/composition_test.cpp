/*
 * Checks how element drawing gets into a window's composition and from there to the screen. A test
 * element of one plain colour is placed on a white window, recoloured and redrawn, and single
 * pixels of both pictures are compared. Because its colour can change without a redraw, a pixel
 * tells whether an area was painted again or merely kept. The tests also set the window's host and
 * record fields directly to bring about focus, rebuilding and switched-off fades.
 */
#include "ui/core/composition.h"

#include <gtest/gtest.h>

#include "test_window.h"
#include "ui/core/drawing.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::RecordingElement;
using ui_test::TestWindow;

using ui_test::kWhite;

// An element that fills its rectangle with one colour by the paint protocol.
class Swatch : public UiElement {
 public:
  Swatch(UiLibraryInstance& ui, rt::ARGB colour) : UiElement(ui), colour_(colour) {}
  std::unique_ptr<UiElement> Copy() const override { return nullptr; }
  // Paints between the begin and finish calls, which get the same rectangle and fade level. The
  // fill goes to the composition; the finish call also gets no_fade and decides how the result is
  // shown.
  std::int32_t HandleMessage(rt::HWND, rt::UINT message, rt::WPARAM, rt::LPARAM, std::int32_t window_index,
                             std::int32_t element_index, std::int32_t present) override {
    if (message != rt::WM_PAINT) return 0;
    // Counted before drawing, so a test can tell a repaint even when the colour stays the same.
    ++paints;
    UiLibraryInstance& ui = *instance();
    BeginElementPaint(ui, window_index, element_index, GetRect(), fade, present);
    FillRectF(WindowRecord(ui, window_index)->composition_graphics, GetRect(), colour_);
    FinishElementPaint(ui, window_index, element_index, GetRect(), fade, present, no_fade);
    return 0;
  }
  // Registering comes first, since the redraw needs the element to be known to the window. After
  // this call the colour is on the screen.
  void Create(rt::HWND window, rt::RectF rect) {
    Register(window, rect, kKindButton, 1, 1);
    Redraw();
  }
  void SetColour(rt::ARGB colour) { colour_ = colour; }

  int paints = 0;
  std::int32_t fade = 0;
  // With 1 the finish call shows the element at once; a test sets 0 to let the fade level count.
  std::int32_t no_fade = 1;

 private:
  rt::ARGB colour_;
};

using CompositionTest = ui_test::StartedUiTest;

TEST_F(CompositionTest, PresentingWithoutShowingChangesOnlyTheComposition) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch swatch(ui, 0xFF0000FF);
  swatch.Create(window.hwnd(), {10, 10, 30, 30});
  ASSERT_EQ(window.Screen(20, 20), 0xFF0000FFu);

  swatch.SetColour(0xFF00FF00);
  // The last argument decides about the screen: 0 repaints the composition only, 1 shows the area
  // as well.
  PresentElementArea(ui, window.index(), {0, 0, 100, 60}, 0);
  EXPECT_EQ(window.Composition(20, 20), 0xFF00FF00u);
  EXPECT_EQ(window.Screen(20, 20), 0xFF0000FFu);
  PresentElementArea(ui, window.index(), {15, 15, 5, 5}, 1);
  EXPECT_EQ(window.Screen(17, 17), 0xFF00FF00u);
}

TEST_F(CompositionTest, AnAreaThatOnlyTouchesAnElementDoesNotRepaintIt) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch swatch(ui, 0xFF0000FF);
  swatch.Create(window.hwnd(), {10, 10, 30, 30});
  const int before = swatch.paints;
  // The swatch covers x from 10 to 40, so an area starting at 40 shares just its edge. The area
  // below starts at 39.5 and overlaps by half a pixel, which is enough for a repaint.
  PresentElementArea(ui, window.index(), {40, 10, 20, 20}, 1);
  EXPECT_EQ(swatch.paints, before);
  PresentElementArea(ui, window.index(), {39.5f, 10, 20, 20}, 1);
  EXPECT_EQ(swatch.paints, before + 1);
}

TEST_F(CompositionTest, AnElementRepaintsTheElementsAboveItInsideItsAreaOnly) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch below(ui, 0xFF0000FF), above(ui, 0xFFFF0000);
  below.Create(window.hwnd(), {10, 10, 30, 30});
  // The two overlap from x 30 to 40. The pixel at 35 lies in that strip, where redrawing the lower
  // element would cover the upper one if it were not painted again.
  above.Create(window.hwnd(), {30, 10, 30, 30});
  below.SetColour(0xFF00FF00);
  below.Redraw();
  EXPECT_EQ(window.Screen(20, 20), 0xFF00FF00u);
  EXPECT_EQ(window.Screen(35, 20), 0xFFFF0000u) << "the element above stays on top";
}

TEST_F(CompositionTest, TheFocusFrameShowsOnlyAfterTheKeyboardMovedTheFocus) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch swatch(ui, 0xFFFFFFFF);
  swatch.Create(window.hwnd(), {10, 10, 30, 30});
  // Index 1 is the swatch, the only element. It has the focus now, but the keyboard flag is not
  // yet set.
  window.host.focus_index = 1;
  swatch.Redraw();
  EXPECT_EQ(window.Screen(10, 20), 0xFFFFFFFFu) << "focus from a mouse press";
  window.host.keyboard_focus = 1;
  swatch.Redraw();
  bool dashes = false;
  // The frame is dashed, so one pixel could fall into a gap; the whole left edge is searched. On
  // the white swatch any other colour must be the frame.
  for (int y = 10; y < 40; ++y) dashes |= window.Screen(10, y) != 0xFFFFFFFFu;
  EXPECT_TRUE(dashes);
}

TEST_F(CompositionTest, AFadingElementIsShownByItsTimerUnlessTheWindowHasNoFades) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch swatch(ui, 0xFF0000FF);
  swatch.Create(window.hwnd(), {10, 10, 30, 30});
  // Both values are needed for a fade: no_fade at 0 and a level other than 1.
  swatch.no_fade = 0;
  swatch.fade = 51;
  swatch.SetColour(0xFF00FF00);
  swatch.Redraw();
  EXPECT_EQ(window.Composition(20, 20), 0xFF00FF00u);
  EXPECT_EQ(window.Screen(20, 20), 0xFF0000FFu) << "left to the element's fade";
  ASSERT_TRUE(window.PumpUntil([&] { return !window.timers.empty(); }));
  EXPECT_EQ(window.timers[0], ElementTimerId(window.index(), 1));

  // A fade level of 1 means no fade; so does a window whose element fades are off.
  swatch.fade = 1;
  swatch.SetColour(0xFFFF0000);
  swatch.Redraw();
  EXPECT_EQ(window.Screen(20, 20), 0xFFFF0000u);
  // The window's own switch wins over the element's level of 51, so the black shows at once.
  window.record().element_fades = 0;
  swatch.fade = 51;
  swatch.SetColour(0xFF000000);
  swatch.Redraw();
  EXPECT_EQ(window.Screen(20, 20), 0xFF000000u);
}

TEST_F(CompositionTest, AnElementAtTheEdgeOfALayeredWindowKeepsBorderAndShadow) {
  TestWindow window(ui, 120, 80, kWhite, {.alpha = 255, .background_mode = 5});
  const std::int32_t index = window.index();
  // As a rebuild leaves it: background, then border and shadow in the composition.
  RedrawFrameOverlay(ui, index, {0, 0, 120, 80}, true);
  // The overlay was drawn into the composition only; copying it over gives the presented picture
  // the same border and shadow to start from.
  rt::BitBlt(window.record().presented_dc, 0, 0, 120, 80, window.record().composition_dc, 0, 0, rt::SRCCOPY);
  const rt::ARGB border = window.Screen(5, 40);
  const rt::ARGB shadow = window.Screen(3, 40);
  ASSERT_NE(border, window.Screen(20, 40));
  ASSERT_GT(shadow >> 24, 0u);
  ASSERT_EQ(window.Screen(0, 0) >> 24, 0u) << "the margin outside the shadow is transparent";

  Swatch swatch(ui, 0xFFFFFFFF);
  // The swatch covers x 0 to 30 and y 20 to 50, so both sample points lie under it. They would
  // turn white if the frame were not drawn again on top.
  swatch.Create(window.hwnd(), {0, 20, 30, 30});
  EXPECT_EQ(window.Screen(5, 40), border);
  EXPECT_EQ(window.Screen(3, 40), shadow);
  swatch.Remove();
  EXPECT_EQ(window.Screen(5, 40), border) << "also when the area is recomposed without it";
  EXPECT_EQ(window.Screen(3, 40), shadow);
}

TEST_F(CompositionTest, ElementsDrawOnlyWhileTheWindowIsNotBeingRebuilt) {
  TestWindow window(ui, 100, 60, kWhite);
  Swatch swatch(ui, 0xFF0000FF);
  swatch.Create(window.hwnd(), {10, 10, 30, 30});
  window.host.rebuilding = 1;
  swatch.SetColour(0xFF00FF00);
  PresentElementArea(ui, window.index(), {0, 0, 100, 60}, 1);
  // Moving away would normally clear the old place, but during a rebuild only the rectangle
  // changes and the old blue stays on the screen.
  swatch.Move(50.0f);
  EXPECT_EQ(window.Screen(20, 20), 0xFF0000FFu);
  EXPECT_EQ(swatch.GetRect().x, 50.0f) << "the move itself happens";
}

}  // namespace
