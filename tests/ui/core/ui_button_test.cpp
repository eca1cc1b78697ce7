/*
 * Drives buttons on a live TestWindow and judges them by the pixels they leave and the mnemonic
 * messages they send. Mouse messages go straight to the element through DispatchElementMessage, so
 * the tests set the host's focus and press fields themselves. Drawing is read from the
 * composition, where a new look appears at once, while Screen shows how far a fade has brought it.
 * Wiping the composition between two steps tells a redraw from no redraw.
 */
#include "ui/core/ui_button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "runtime/win/window.h"
#include "test_window.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::Canvas;
using ui_test::TestWindow;

using ui_test::kWhite;

int Red(rt::ARGB p) { return static_cast<int>((p >> 16) & 0xFF); }
int Blue(rt::ARGB p) { return static_cast<int>(p & 0xFF); }
bool ButtonBluish(rt::ARGB p) { return Blue(p) > Red(p) + 40; }
// The upper limit on red keeps the white background out: white has equal channels too, but its red
// of 255 fails, so a wiped pixel does not pass as a grey face.
bool Grey(rt::ARGB p) { return std::abs(Blue(p) - Red(p)) < 8 && Red(p) < 0xF0; }

// Answers the window's mnemonic registrations and keeps them as (key, letter).
class MnemonicCatcher {
 public:
  // Puts its own procedure in front of the window's present one and answers registrations with
  // `answer`. The registered lambda holds `this`, so the catcher must stay at its address while
  // messages can reach it.
  MnemonicCatcher(rt::HWND window, rt::LRESULT answer) : window_(window) {
    previous_ = static_cast<rt::WNDPROC>(rt::SetWindowLongA(
        window, rt::GWL_WNDPROC,
        static_cast<rt::LONG>(rt::RegisterWindowProc(
            [this, answer](rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) -> rt::LRESULT {
              if (m != kMsgRegisterMnemonic) return rt::CallWindowProcA(previous_, w, m, wp, lp);
              seen.push_back({static_cast<std::int32_t>(wp), static_cast<std::int32_t>(lp)});
              return answer;
            }))));
  }
  // Locals die in reverse order, so a catcher declared after its window gives the procedure back
  // before the window restores the one it saved itself.
  ~MnemonicCatcher() { rt::SetWindowLongA(window_, rt::GWL_WNDPROC, static_cast<rt::LONG>(previous_)); }
  std::vector<std::pair<std::int32_t, std::int32_t>> seen;

 private:
  rt::HWND window_;
  rt::WNDPROC previous_ = 0;
};

class UiButtonTest : public ui_test::StartedUiTest {
 protected:
  // The button sits at (20, 10, 100, 30): near its bottom edge the gradient's lower colour shows,
  // near its top the upper one, away from the centred caption.
  static constexpr int kX = 26, kBottomY = 37, kTopY = 12;

  // Dispatch wants the element's position in the window, which changes with the z-order, so it is
  // looked up from the key for each message. Both message parameters are 0.
  void Send(TestWindow& window, UiButton& button, rt::UINT message, std::int32_t present = 1) {
    DispatchElementMessage(ui, window.index(), FindElementIndexByKey(ui, window.index(), button.Key()),
                           window.hwnd(), message, 0, 0, present);
  }
  // Resets only the composition; the screen keeps its picture. On a white window the sampled face
  // pixel then stays white until the button draws again.
  void Wipe(TestWindow& window) {
    rt::BitBlt(window.record().composition_dc, 20, 10, 100, 30, window.record().background_dc, 20, 10,
               rt::SRCCOPY);
  }
  rt::ARGB Bottom(TestWindow& window) { return window.Composition(kX, kBottomY); }
};

TEST_F(UiButtonTest, TheMnemonicIsTheLetterAfterTheFirstAmpersand) {
  TestWindow window(ui, 160, 60, kWhite);
  MnemonicCatcher catcher(window.hwnd(), 1);
  UiButton save(ui);
  ASSERT_EQ(save.Create(window.hwnd(), "保存(&S)", 20, 10, 100, 30), 1);
  EXPECT_EQ(catcher.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 'S'}}));

  struct Case {
    rt::HWND window;
    std::int32_t key;
    const char* text;
    bool accepted;
    std::int32_t letter;  // -1: nothing sent
  };
  // A second ampersand is ignored, and one at the very end still registers, with letter 0. A text
  // without an ampersand, a zero key or a zero window is refused and nothing is sent.
  const Case cases[] = {
      {window.hwnd(), 4, "a&b&c", true, 'b'},
      {window.hwnd(), 4, "退出&", true, 0},
      {window.hwnd(), 4, "退出", false, -1},
      {window.hwnd(), 0, "&x", false, -1},
      {0, 4, "&x", false, -1},
  };
  for (const Case& c : cases) {
    catcher.seen.clear();
    EXPECT_EQ(RegisterTextMnemonic(c.window, c.key, c.text), c.accepted) << c.text;
    if (c.letter < 0) {
      EXPECT_TRUE(catcher.seen.empty()) << c.text;
    } else {
      EXPECT_EQ(catcher.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{c.key, c.letter}}))
          << c.text;
    }
  }
}

// The one message seen shows that the request did reach the window, so the false comes from its
// answer of 0 and not from an early refusal.
TEST_F(UiButtonTest, AWindowThatRefusesTheMnemonicMakesTheRegistrationFalse) {
  TestWindow window(ui, 160, 60, kWhite);
  MnemonicCatcher catcher(window.hwnd(), 0);
  EXPECT_FALSE(RegisterTextMnemonic(window.hwnd(), 1, "&O"));
  EXPECT_EQ(catcher.seen.size(), 1u);
}

TEST_F(UiButtonTest, SettingTheTextRegistersItsMnemonicAgainAndRedraws) {
  TestWindow window(ui, 160, 60, kWhite, {.element_fades = false});
  MnemonicCatcher catcher(window.hwnd(), 1);
  UiButton button(ui);
  button.Create(window.hwnd(), "确认", 20, 10, 100, 30);
  EXPECT_TRUE(catcher.seen.empty());
  // Creation has already drawn a grey face. Without the wipe the check for grey below would pass
  // even if setting the text drew nothing.
  Wipe(window);
  EXPECT_EQ(button.Text(std::string("取消(&C)")), "取消(&C)");
  EXPECT_EQ(catcher.seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 'C'}}));
  EXPECT_TRUE(Grey(Bottom(window))) << "redrawn";
  catcher.seen.clear();
  button.Text(std::string("取消"));
  EXPECT_TRUE(catcher.seen.empty());
  EXPECT_EQ(button.Text(), "取消");
}

TEST_F(UiButtonTest, TheAmpersandIsHiddenAndItsLetterUnderlined) {
  // The caption with "&S" draws as the one with a plain "S" plus a line under the S.
  Canvas with(100, 30), without(100, 30);
  const rt::RectF rect{0, 0, 100, 30};
  DrawButtonFace(with.graphics(), rect, "保存(&S)", 0xFF000000, ui.ui_font, 0, false, kButtonNormal);
  DrawButtonFace(without.graphics(), rect, "保存(S)", 0xFF000000, ui.ui_font, 0, false, kButtonNormal);
  // Inverted start values let the first differing pixel set all four bounds. If the two drawings
  // are equal, bottom stays at -1 and the assertion after the loops stops the test.
  int top = 100, bottom = -1, left = 100, right = -1;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (with.Pixel(x, y) == without.Pixel(x, y)) continue;
      top = std::min(top, y), bottom = std::max(bottom, y);
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  ASSERT_GE(bottom, 0) << "the underline shows";
  EXPECT_LE(bottom - top, 2) << "only a line differs";
  EXPECT_GT(left, 50) << "under the S, right of the middle";
  EXPECT_LT(right - left, 10);
}

TEST_F(UiButtonTest, MovesDrawTheHoverLookOnceAndThePressedLookStaysAfterTheRelease) {
  TestWindow window(ui, 160, 60, kWhite, {.element_fades = false});
  UiButton button(ui);
  button.Create(window.hwnd(), "确认", 20, 10, 100, 30);
  const rt::ARGB normal = Bottom(window);
  EXPECT_TRUE(Grey(normal));

  Send(window, button, rt::WM_MOUSEMOVE);
  EXPECT_TRUE(ButtonBluish(Bottom(window)));
  Wipe(window);
  Send(window, button, rt::WM_MOUSEMOVE);
  EXPECT_EQ(Bottom(window), 0xFFFFFFFFu) << "a repeated move draws nothing";

  Send(window, button, rt::WM_LBUTTONDOWN);
  const rt::ARGB pressed_top = window.Composition(kX, kTopY);
  EXPECT_LT(Red(pressed_top), Red(window.Composition(kX, kBottomY))) << "the pressed face is dark at the top";
  // While the button holds the press a move does not take the pressed look away.
  window.host.pressed_index = FindElementIndexByKey(ui, window.index(), button.Key());
  Send(window, button, rt::WM_MOUSEMOVE);
  EXPECT_EQ(window.Composition(kX, kTopY), pressed_top);
  // The host's press decides what a move does: while it is set the pressed face stays, and once it
  // is cleared the last move of the test can bring back the hover face.
  window.host.pressed_index = 0;
  Send(window, button, rt::WM_LBUTTONUP);
  EXPECT_EQ(window.Composition(kX, kTopY), pressed_top) << "the release keeps the pressed look";
  Send(window, button, rt::WM_MOUSEMOVE);
  EXPECT_TRUE(ButtonBluish(Bottom(window))) << "the next move shows the hover look";
}

TEST_F(UiButtonTest, TheFocusedButtonPaintsWithABlueLowerEdge) {
  TestWindow window(ui, 160, 60, kWhite, {.element_fades = false});
  UiButton other(ui), button(ui);
  other.Create(window.hwnd(), "取消", 20, 45, 100, 10);
  button.Create(window.hwnd(), "确认", 20, 10, 100, 30);
  // Writing the host's field sends nothing to the button, so each change of focus needs its own
  // Redraw before the pixels follow it.
  window.host.focus_index = FindElementIndexByKey(ui, window.index(), button.Key());
  button.Redraw();
  EXPECT_TRUE(ButtonBluish(Bottom(window)));
  window.host.focus_index = FindElementIndexByKey(ui, window.index(), other.Key());
  button.Redraw();
  EXPECT_TRUE(Grey(Bottom(window)));
}

TEST_F(UiButtonTest, AnInactiveButtonShowsTheGreyLookWithAFaintBlackCaptionWhateverItsColour) {
  TestWindow window(ui, 160, 60, kWhite, {.element_fades = false});
  UiButton red(ui), black(ui);
  red.Create(window.hwnd(), "确认", 20, 10, 100, 30, {.text_colour = 0xFFFF0000});
  // Value(1) makes the button inactive. The red asked for at creation must not show, which is why
  // the hand-drawn copy uses opaque black.
  red.Value(1);
  // The same look drawn by hand for a black caption must give the same pixels.
  Canvas expected(160, 60);
  rt::GdipGraphicsClear(expected.graphics(), 0xFFFFFFFF);
  DrawButtonFace(expected.graphics(), red.GetRect(), "确认", 0xFF000000, ui.ui_font, 0, true,
                 kButtonInactive);
  for (int y = 10; y < 40; ++y) {
    for (int x = 20; x < 120; ++x) ASSERT_EQ(window.Composition(x, y), expected.Pixel(x, y)) << x << "," << y;
  }
  // Mouse messages that the button shows itself change nothing while it is inactive.
  Wipe(window);
  Send(window, red, rt::WM_MOUSEMOVE);
  Send(window, red, rt::WM_LBUTTONDOWN);
  EXPECT_EQ(Bottom(window), 0xFFFFFFFFu);
}

TEST_F(UiButtonTest, FramesAreSquareOnlyInSquareModeWindowsUnlessTheCallerSays) {
  struct Case {
    std::int32_t mode;
    std::optional<bool> rounded;
    bool expected;
  };
  // Background mode 0 gives a square frame by default, modes 1 and 5 a rounded one. An explicit
  // option wins in both directions.
  for (const Case& c : {Case{0, std::nullopt, false}, Case{5, std::nullopt, true},
                        Case{1, std::nullopt, true}, Case{0, true, true}, Case{5, false, false}}) {
    TestWindow window(ui, 160, 60, kWhite, {.background_mode = c.mode, .element_fades = false});
    UiButton button(ui);
    button.Create(window.hwnd(), "确认", 20, 10, 100, 30, {.rounded = c.rounded});
    EXPECT_EQ(button.rounded(), c.expected) << c.mode;
    // A square frame takes the corner pixel; a rounded one leaves it.
    EXPECT_EQ(window.Composition(20, 10) == 0xFFFFFFFFu, c.expected) << c.mode;
  }
}

TEST_F(UiButtonTest, NewLooksFadeInFromTheirOwnLevels) {
  TestWindow window(ui, 160, 60, kWhite);
  UiButton button(ui);
  button.Create(window.hwnd(), "确认", 20, 10, 100, 30);
  // A new button starts at 204, one step of 51 below full; level 0 means that no fade is running.
  EXPECT_EQ(button.fade_level(), 204);
  ASSERT_TRUE(window.PumpUntil([&] { return button.fade_level() == 0; }));
  EXPECT_EQ(window.Screen(kX, kBottomY), window.Composition(kX, kBottomY)) << "fully shown after the fade";

  std::vector<int> levels;
  // Hooked up only after the first fade has ended, so the list holds the hover fade alone. The
  // hook runs after the element has handled its timer and records the level already raised.
  window.after_timer = [&] { levels.push_back(button.fade_level()); };
  Send(window, button, rt::WM_MOUSEMOVE);
  EXPECT_EQ(button.fade_level(), 153);
  EXPECT_FALSE(ButtonBluish(window.Screen(kX, kBottomY))) << "the screen waits for the timer";
  ASSERT_TRUE(window.PumpUntil([&] { return levels.size() == 3; }));
  // From 153 each timer adds 51, giving 204 and then 255, and the third one ends the fade by
  // setting 0.
  EXPECT_EQ(levels, (std::vector<int>{204, 255, 0}));
  EXPECT_TRUE(ButtonBluish(window.Screen(kX, kBottomY)));
}

// The window exists but has no record in the instance, so Create answers key 0.
TEST_F(UiButtonTest, AButtonOnAWindowThatIsNotAttachedGetsNoKey) {
  const rt::HWND plain =
      rt::CreateWindowExA(0, "Zu_ZiraviDI", "plain", rt::WS_POPUP, 0, 0, 100, 40, 0, 0, 0, nullptr);
  UiButton button(ui);
  EXPECT_EQ(button.Create(plain, "确认", 0, 0, 70, 24), 0);
  EXPECT_FALSE(button.IsRegistered());
  rt::DestroyWindow(plain);
}

}  // namespace
