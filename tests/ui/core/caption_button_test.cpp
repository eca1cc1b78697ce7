/*
 * Drives caption buttons on a small white test window and reads back pixels, fade levels, timer
 * ticks and posted commands. Mouse, paint and click messages go straight to a button through the
 * element dispatcher, so what it drew can be checked as soon as the call returns. A button draws
 * into the window's composition first; the screen follows at once when element fades are off, and
 * over several timer ticks when they are on. Most tests therefore turn fades off, and the fade
 * tests pump messages until the level they wait for is reached.
 */
#include "ui/core/caption_button.h"

#include <gtest/gtest.h>

#include "test_window.h"
#include "ui/core/builtin_images.h"
#include "ui/core/drawing.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;
const rt::RectF kClose{150, 6, 39, 19};

// Only red and green are compared. Grey and white have equal channels and fail, however bright
// they are; a red ground passes once red leads green by more than 60.
bool Reddish(rt::ARGB pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF;
  return r > g + 60;
}

class CaptionButtonTest : public ui_test::StartedUiTest {
 protected:
  // A corner of the close button's cell, where its ground shows (the glyph is in the middle).
  rt::ARGB GroundOnScreen(TestWindow& window) { return window.Screen(152, 9); }
  // The same corner before it is shown: during a fade this already has the new look while the
  // screen still has the old one.
  rt::ARGB GroundComposed(TestWindow& window) { return window.Composition(152, 9); }
  // The element's index is looked up by its key on each call, because the dispatcher takes an
  // index. Both message parameters are 0, so no pointer position is passed on.
  void Send(TestWindow& window, CaptionButton& button, rt::UINT message) {
    DispatchElementMessage(ui, window.index(), FindElementIndexByKey(ui, window.index(), button.Key()),
                           window.hwnd(), message, 0, 0, 1);
  }
};

TEST_F(CaptionButtonTest, CellsSitWhereTheSpriteHasThem) {
  EXPECT_EQ(CaptionCell(kCaptionClose, CaptionLook::kHover, false), (rt::RectF{40, 2, 39, 19}));
  EXPECT_EQ(CaptionCell(kCaptionMaximise, CaptionLook::kPressed, false), (rt::RectF{178, 2, 28, 19}));
  // The maximised flag moves the normal look to x 207, which is 29 past the pressed cell at 178:
  // the cell's width of 28 and one pixel between.
  EXPECT_EQ(CaptionCell(kCaptionMaximise, CaptionLook::kNormal, true), (rt::RectF{207, 2, 28, 19}));
  EXPECT_EQ(CaptionCell(kCaptionGear, CaptionLook::kPressed, false), (rt::RectF{700, 2, 28, 19}));
  EXPECT_EQ(CaptionCell(12, CaptionLook::kNormal, false), rt::RectF{}) << "an unknown code draws nothing";
}

TEST_F(CaptionButtonTest, TheCloseButtonShowsItsNormalLookAtOnceWhenCreated) {
  TestWindow window(ui, 200, 60, kWhite, {.element_fades = false});
  CaptionButton close(ui);
  ASSERT_EQ(close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose), 1);
  // The normal ground is dark and translucent: grey over the white window, not red.
  const rt::ARGB ground = GroundOnScreen(window);
  EXPECT_LT((ground >> 16) & 0xFF, 0xE0);
  EXPECT_FALSE(Reddish(ground));
  // The glyph in the middle is white.
  EXPECT_EQ(window.Screen(169, 15) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CaptionButtonTest, HoverAndPressDrawOnlyWhenTheMessageChanges) {
  TestWindow window(ui, 200, 60, kWhite, {.element_fades = false});
  CaptionButton close(ui);
  close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose);
  // Puts the plain white background back over the button in the composition. If the corner is
  // still white after the next message, that message drew nothing; if it has a colour again, the
  // button was redrawn.
  auto wipe = [&] {
    rt::BitBlt(window.record().composition_dc, 150, 6, 39, 19, window.record().background_dc, 150, 6,
               rt::SRCCOPY);
  };

  Send(window, close, rt::WM_MOUSEMOVE);
  const rt::ARGB hover = GroundComposed(window);
  EXPECT_TRUE(Reddish(hover));
  wipe();
  Send(window, close, rt::WM_MOUSEMOVE);
  EXPECT_EQ(GroundComposed(window), 0xFFFFFFFFu) << "a repeated move draws nothing";

  Send(window, close, rt::WM_LBUTTONDOWN);
  const rt::ARGB pressed = GroundComposed(window);
  EXPECT_TRUE(Reddish(pressed));
  EXPECT_LT((pressed >> 16) & 0xFF, (hover >> 16) & 0xFF) << "the pressed red is darker";
  // While the button holds the press, moving over it keeps the pressed look.
  window.host.pressed_index = FindElementIndexByKey(ui, window.index(), close.Key());
  Send(window, close, rt::WM_MOUSEMOVE);
  EXPECT_EQ(GroundComposed(window), pressed);

  wipe();
  // The message before was a move, so the first press draws and the second is a repeat. After the
  // next wipe the third press is a repeat too and leaves the white in place.
  Send(window, close, rt::WM_LBUTTONDOWN);
  Send(window, close, rt::WM_LBUTTONDOWN);
  EXPECT_EQ(GroundComposed(window), pressed) << "a press after a move draws again";
  wipe();
  Send(window, close, rt::WM_LBUTTONDOWN);
  EXPECT_EQ(GroundComposed(window), 0xFFFFFFFFu) << "a second press draws nothing";
}

TEST_F(CaptionButtonTest, ANewLookFadesInOverTheTicksOfTheElementTimer) {
  TestWindow window(ui, 200, 60, kWhite);
  CaptionButton close(ui);
  close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose);
  // The close button is the window's only element, so its index is 1.
  const std::uint32_t timer = ElementTimerId(window.index(), 1);
  // Creating showed the normal look by a fade from 102: three blends, then the timer stops.
  EXPECT_EQ(close.fade_level(), 102);
  ASSERT_TRUE(window.PumpUntil([&] { return close.fade_level() == 0; }));
  // Four ticks for three blends: the level goes 102, 153, 204, 255, and the last tick sets it back
  // to 0.
  EXPECT_EQ(window.timers, std::vector<rt::WPARAM>(4, timer));
  const rt::ARGB before = GroundOnScreen(window);

  std::vector<int> levels, reds;
  // Runs after each timer tick. It is set only now, so the ticks of the fade at creation are not
  // recorded.
  window.after_timer = [&] {
    levels.push_back(close.fade_level());
    const rt::ARGB shown = GroundOnScreen(window);
    // Red minus green is near 0 on the grey ground and grows as the red look is blended in, so
    // rising values show the fade's progress.
    reds.push_back(static_cast<int>((shown >> 16) & 0xFF) - static_cast<int>((shown >> 8) & 0xFF));
  };
  Send(window, close, rt::WM_MOUSEMOVE);
  EXPECT_EQ(close.fade_level(), 102);
  EXPECT_TRUE(Reddish(GroundComposed(window)));
  EXPECT_EQ(GroundOnScreen(window), before) << "the screen waits for the timer";
  ASSERT_TRUE(window.PumpUntil([&] { return levels.size() == 4; }));
  // Each tick adds 51 to the starting level of 102 until 255; the fourth ends the fade with 0.
  EXPECT_EQ(levels, (std::vector<int>{153, 204, 255, 0}));
  EXPECT_LT(reds[0], reds[1]);
  EXPECT_LT(reds[1], reds[2]);
  EXPECT_EQ(GroundOnScreen(window), GroundComposed(window)) << "fully shown after the third tick";
}

TEST_F(CaptionButtonTest, APressedLookFadesFromAHigherLevel) {
  TestWindow window(ui, 200, 60, kWhite);
  CaptionButton close(ui);
  close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose);
  // The creation fade has to end first, or its ticks would mix with those of the press.
  ASSERT_TRUE(window.PumpUntil([&] { return close.fade_level() == 0; }));
  std::vector<int> levels;
  window.after_timer = [&] { levels.push_back(close.fade_level()); };
  Send(window, close, rt::WM_LBUTTONDOWN);
  EXPECT_EQ(close.fade_level(), 153);
  ASSERT_TRUE(window.PumpUntil([&] { return levels.size() == 3; }));
  // Starting at 153 instead of 102 saves one step of 51, so a press is fully shown after two
  // blends and the third tick ends the fade.
  EXPECT_EQ(levels, (std::vector<int>{204, 255, 0}));
}

TEST_F(CaptionButtonTest, WithoutElementFadesANewLookShowsAtOnce) {
  TestWindow window(ui, 200, 60, kWhite, {.element_fades = false});
  CaptionButton close(ui);
  close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose);
  Send(window, close, rt::WM_MOUSEMOVE);
  EXPECT_TRUE(Reddish(GroundOnScreen(window)));
}

TEST_F(CaptionButtonTest, ClicksPostTheButtonsActionUnlessBlocked) {
  TestWindow window(ui, 300, 60, kWhite, {.element_fades = false});
  CaptionButton close(ui), maximise(ui), minimise(ui), shirt(ui);
  close.Create(window.hwnd(), 250, 6, 39, 19, kCaptionClose);
  maximise.Create(window.hwnd(), 222, 6, 28, 19, kCaptionMaximise);
  minimise.Create(window.hwnd(), 194, 6, 28, 19, kCaptionMinimise);
  shirt.Create(window.hwnd(), 166, 6, 28, 19, kCaptionSkin);

  // The clicks go out in the order in which the commands are expected below; the skin button is
  // last and adds none.
  for (CaptionButton* b : {&close, &maximise, &minimise, &shirt}) Send(window, *b, kMsgClick);
  close.Value(2);
  Send(window, close, kMsgClick);
  // The actions are posted, not run during the click, so they arrive only while messages are
  // pumped.
  ASSERT_TRUE(window.PumpUntil([&] { return window.commands.size() >= 3; }));
  using C = TestWindow::Command;
  EXPECT_EQ(window.commands, (std::vector<C>{{rt::WM_CLOSE, 0},
                                             {rt::WM_SYSCOMMAND, rt::SC_MAXIMIZE},
                                             {rt::WM_SYSCOMMAND, rt::SC_MINIMIZE}}))
      << "the shirt button and the blocked close button post nothing";
}

TEST_F(CaptionButtonTest, AButtonBlockedWithValueOneShowsOnlyItsNormalLook) {
  TestWindow window(ui, 200, 60, kWhite, {.element_fades = false});
  CaptionButton close(ui);
  close.Create(window.hwnd(), 150, 6, 39, 19, kCaptionClose);
  close.Value(1);
  const rt::ARGB normal = GroundComposed(window);
  Send(window, close, rt::WM_MOUSEMOVE);
  // No wait is needed between these messages: with fades off, any look they drew would already be
  // in the composition.
  Send(window, close, rt::WM_LBUTTONDOWN);
  EXPECT_EQ(GroundComposed(window), normal);
  Send(window, close, rt::WM_PAINT);
  EXPECT_EQ(GroundComposed(window), normal);
}

TEST_F(CaptionButtonTest, TheMaximiseButtonShowsTheRestoreGlyphOnceTheWindowIsMaximised) {
  TestWindow window(ui, 200, 60, kWhite, {.element_fades = false});
  CaptionButton maximise(ui);
  maximise.Create(window.hwnd(), 150, 6, 28, 19, kCaptionMaximise);
  // Collects all 28 × 19 pixels of the button, so two looks can be compared whole without knowing
  // where the glyphs differ.
  auto glyph = [&] {
    std::vector<rt::ARGB> pixels;
    for (int y = 6; y < 25; ++y) {
      for (int x = 150; x < 178; ++x) pixels.push_back(window.Composition(x, y));
    }
    return pixels;
  };
  const auto restored_look = glyph();
  rt::ShowWindow(window.hwnd(), rt::SW_SHOWMAXIMIZED);
  ASSERT_TRUE(rt::IsZoomed(window.hwnd()));
  // The glyph follows the window's state at the time of drawing, so a paint is sent after each
  // change of state.
  Send(window, maximise, rt::WM_PAINT);
  EXPECT_NE(glyph(), restored_look);
  rt::ShowWindow(window.hwnd(), rt::SW_RESTORE);
  Send(window, maximise, rt::WM_PAINT);
  EXPECT_EQ(glyph(), restored_look);
}

}  // namespace
