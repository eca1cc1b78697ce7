/*
 * Puts a check box into a white test window, drives it with mouse, key and direct messages, and
 * judges it mostly by single pixels read back from the composed picture. The fixture owns the
 * window and the sampling helpers, whose points are fixed offsets into the glyph. A "nothing was
 * painted" check first wipes the box's area back to plain background, then acts, then looks
 * whether the area is still white. Input that may queue further messages is followed by
 * ProcessPendingEvents, so that these have run before the next check.
 */
#include "ui/elements/ui_check_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "element_test_support.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;
using ui_test::TestWindow;

using ui_test::kWhite;
constexpr int kX = 20, kY = 10, kW = 160, kH = 22;

class CheckBoxTest : public ui_test::ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    window = std::make_unique<ui_test::HostedWindow>(ui, 240, 80, kWhite);
  }
  // Is the check mark's corner (7, 11 in the glyph) drawn, for a glyph at y + 2?
  bool MarkShows(int y = kY + 2) {
    // With the default y this reads the point (29, 23). The shift by 8 takes the green byte, which
    // is 255 on the white window, so a value below 0xA0 means that something dark lies there.
    const rt::ARGB p = window->Composition(kX + 2 + 7, y + 11);
    return ((p >> 8) & 0xFF) < 0xA0;
  }
  // Is the hot look's glow round the glyph drawn?
  bool GlowShows(int y = kY + 2) {
    // Reads (23, 20) by default. Reduced red with almost full blue is a blue tint: white fails the
    // test on red, and a dark stroke fails it on blue.
    const rt::ARGB p = window->Composition(kX + 2 + 1, y + 8);
    return ((p >> 16) & 0xFF) < 0xE0 && (p & 0xFF) > 0xF0;
  }
  void Wipe() {
    // Copies the background over the box in the composition without telling the element. The box
    // keeps its state, and a later paint shows up against the white.
    rt::BitBlt(window->record().composition_dc, kX, kY, kW, kH, window->record().background_dc, kX, kY,
               rt::SRCCOPY);
  }
  // Samples the glyph at (7, 7). Tests that expect a repaint rely on the painted glyph being
  // something other than pure opaque white at this point, even when it is unchecked.
  bool Wiped() { return window->Composition(kX + 2 + 7, kY + 2 + 7) == 0xFFFFFFFFu; }
  void Click(int x, int y = kY + kH / 2) {
    rt::test::Mouse(window->hwnd(), MouseAction::kClick, x, y);
    rt::test::ProcessPendingEvents();
  }

  std::unique_ptr<ui_test::HostedWindow> window;
};

TEST_F(CheckBoxTest, TheGlyphShowsTheStateAndClicksOrSpaceFlipIt) {
  UiCheckBox box(ui);
  ASSERT_EQ(box.Create(window->hwnd(), "记住密码", kX, kY, kW, kH, 0), 1);
  EXPECT_FALSE(MarkShows());
  EXPECT_FALSE(GlowShows()) << "a paint request draws the normal look";
  // The new state shows at once in the hot look (a later leave of the pointer may calm it).
  rt::test::Mouse(window->hwnd(), MouseAction::kClick, kX + 8, kY + kH / 2);
  EXPECT_EQ(box.Checked(), 1);
  EXPECT_TRUE(MarkShows());
  EXPECT_TRUE(GlowShows()) << "the new state shows in the hot look";
  rt::test::ProcessPendingEvents();
  Click(kX + 60);
  EXPECT_EQ(box.Checked(), 0);
  EXPECT_FALSE(MarkShows());

  rt::test::KeyPress(window->hwnd(), rt::VK_SPACE);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Checked(), 1);
  rt::test::KeyPress(window->hwnd(), rt::VK_SPACE);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(box.Checked(), 0);
}

TEST_F(CheckBoxTest, ABlockedOrDisabledBoxIgnoresClicksButStillAnswersPaintRequests) {
  UiCheckBox box(ui);
  // The last argument is the starting state, so a click that got through would turn Checked() to
  // 0. Value(1) on the next line then blocks the box.
  box.Create(window->hwnd(), "x", kX, kY, kW, kH, 1);
  box.Value(1);
  Wipe();
  // Send addresses the element directly, so the refusal tested here is the box's own and does not
  // depend on where the pointer is.
  Send(*window, box, kMsgClick);
  Send(*window, box, rt::WM_MOUSEMOVE);
  EXPECT_EQ(box.Checked(), 1);
  EXPECT_TRUE(Wiped()) << "nothing painted";
  Send(*window, box, rt::WM_PAINT, 0, kPaintNormal);
  EXPECT_TRUE(MarkShows());
  EXPECT_FALSE(GlowShows());

  // Lifts the block first, so that the click below meets a box that is disabled and nothing else.
  box.Value(0);
  box.Enabled(0);
  Send(*window, box, kMsgClick);
  EXPECT_EQ(box.Checked(), 1);
}

TEST_F(CheckBoxTest, RepeatedMovesPaintOnceAndLeavingRestoresTheNormalLook) {
  UiCheckBox box(ui), other(ui);
  box.Create(window->hwnd(), "x", kX, kY, kW, kH, 0);
  // This box covers y 50 to 72. The last move, to y 60, lands on it, and that is how the first box
  // comes to lose the pointer.
  other.Create(window->hwnd(), "y", kX, 50, kW, kH, 0);
  rt::test::Mouse(window->hwnd(), MouseAction::kMove, kX + 60, kY + 5);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(GlowShows());
  Wipe();
  rt::test::Mouse(window->hwnd(), MouseAction::kMove, kX + 70, kY + 6);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(Wiped()) << "a second move paints nothing";
  rt::test::Mouse(window->hwnd(), MouseAction::kMove, kX + 60, 60);
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(Wiped());
  EXPECT_FALSE(GlowShows());
}

TEST_F(CheckBoxTest, SettingTheSameStateDoesNotRedrawButATextColourAlwaysDoes) {
  UiCheckBox box(ui);
  box.Create(window->hwnd(), "x", kX, kY, kW, kH, 0);
  Wipe();
  EXPECT_EQ(box.Checked(0), 0);
  EXPECT_TRUE(Wiped());
  // The wipe above is still in place, as setting the same state drew nothing. The sample point
  // lies in the glyph, so a colour change must repaint the glyph along with the text.
  box.SetTextColour(0xD2000000);
  EXPECT_FALSE(Wiped());
  EXPECT_EQ(box.Checked(1), 1);
  EXPECT_TRUE(MarkShows());
}

TEST_F(CheckBoxTest, TheGlyphSitsAtTheTopOrCentredDownByTheTextFormat) {
  struct Case {
    int height, format, glyph_y;
  } cases[] = {{22, 3, kY + 2}, {22, 0, kY + 2}, {40, 3, kY + 11}, {40, 2, kY + 2}};
  // The expected offsets fit a glyph 18 high: (40 - 18) / 2 = 11 and (22 - 18) / 2 = 2. At height
  // 22 the centred and the top position coincide, so the two cases of height 40 are what tells the
  // formats apart.
  for (const Case& c : cases) {
    UiCheckBox box(ui);
    box.Create(window->hwnd(), "x", kX, kY, kW, c.height, 1, {.text_format = c.format});
    // The box's top border is the first row of the glyph's middle column that is not white.
    int top = -1;
    for (int y = kY; y < kY + c.height && top < 0; ++y) {
      if (((window->Composition(kX + 2 + 8, y) >> 16) & 0xFF) < 0xC0) top = y;
    }
    EXPECT_EQ(top, c.glyph_y + 2) << c.height << "/" << c.format;
    EXPECT_TRUE(MarkShows(c.glyph_y)) << c.height << "/" << c.format;
    box.Remove();
  }
}

TEST_F(CheckBoxTest, AnOwnFontIsMadeOnlyFromFontArgumentsAndReleasedWithTheElement) {
  UiCheckBox shared(ui), own(ui);
  shared.Create(window->hwnd(), "x", kX, kY, kW, kH, 0);
  own.Create(window->hwnd(), "y", kX, 50, kW, kH, 0, {.font_size = 14});
  EXPECT_EQ(shared.font(), ui.ui_font);
  ASSERT_NE(own.font(), 0u);
  EXPECT_NE(own.font(), ui.ui_font);
  float own_height = 0, shared_height = 0;
  rt::GdipGetFontHeight(own.font(), window->record().composition_graphics, &own_height);
  rt::GdipGetFontHeight(shared.font(), window->record().composition_graphics, &shared_height);
  EXPECT_GT(own_height, shared_height) << "14 pixels against the shared 12";
  // The box with the shared font goes first. Measuring with ui.ui_font afterwards succeeds only if
  // that removal left the font alive.
  shared.Remove();
  own.Remove();
  float height = 0;
  EXPECT_EQ(rt::GdipGetFontHeight(ui.ui_font, window->record().composition_graphics, &height), rt::Ok)
      << "the shared font stays";
  EXPECT_EQ(own.font(), 0u) << "the own font is released";
}

TEST_F(CheckBoxTest, ACaptionMnemonicIsRegisteredWithTheWindow) {
  UiCheckBox box(ui);
  const std::int32_t key = box.Create(window->hwnd(), "&Remember", kX, kY, kW, kH, 0);
  using Mnemonics = std::vector<std::pair<std::int32_t, std::int32_t>>;  // (letter, key)
  EXPECT_EQ(window->host.mnemonics, (Mnemonics{{'R', key}}));
  EXPECT_EQ(box.Caption("记住(&M)"), "记住(&M)");
  EXPECT_EQ(window->host.mnemonics, (Mnemonics{{'M', key}})) << "the new letter replaces the old";
  box.Caption("plain");
  EXPECT_EQ(window->host.mnemonics, (Mnemonics{{'M', key}})) << "a caption without & registers nothing";
}

TEST_F(CheckBoxTest, APaintFadesInFrom204AndTheSecondTickStopsTheTimer) {
  TestWindow fading(ui, 240, 60, kWhite);
  UiCheckBox box(ui);
  box.Create(fading.hwnd(), "x", kX, kY, kW, kH, 1);
  EXPECT_EQ(box.fade_level(), 204);
  std::vector<int> levels;
  fading.after_timer = [&] { levels.push_back(box.fade_level()); };
  // The condition is never true, so the pump runs for its full 400 ms and a third tick would add a
  // third entry. The expected list is the level after each tick: 204 from the paint rises to 255,
  // then drops to 0.
  fading.PumpUntil([] { return false; }, 400);
  EXPECT_EQ(levels, (std::vector<int>{255, 0}));
}

TEST_F(CheckBoxTest, AMnemonicCaptionHidesTheAmpersandAndUnderlinesItsLetter) {
  UiCheckBox marked(ui), plain(ui);
  marked.Create(window->hwnd(), "&Remember", kX, kY, kW, kH, 0);
  plain.Create(window->hwnd(), "Remember", kX, 50, kW, kH, 0);
  // The captions differ only below the text's middle, where the underline is.
  int differing = 0;
  for (int y = 0; y < kH; ++y) {
    // Starts at x 20 to skip the glyph. Both boxes have the same layout at different heights, so
    // equal offsets from their corners can be compared directly.
    for (int x = 20; x < kW; ++x) {
      if (window->Composition(kX + x, kY + y) == window->Composition(kX + x, 50 + y)) continue;
      ++differing;
      EXPECT_GT(y, kH / 2) << x << "," << y;
    }
  }
  EXPECT_GT(differing, 2);
}

}  // namespace
