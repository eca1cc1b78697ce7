// The window host on real windows: attachment and frame, presentation, input routing to elements
// and event routines, sizing and dragging, caption buttons, keys and properties.
#include "ui/core/window_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"
#include "ui/core/close_effect.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_label.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;
using ui_test::RecordingElement;

// The three channels differ by at least 0x20, so a swap of red and blue is far outside the
// tolerance of Shows and fails the pixel checks.
constexpr rt::COLORREF kTheme = 0x804020;  // dark blue, as 0xBBGGRR

// Fixture for tests that each declare their own WindowHost objects and borrow windows from here.
// The hosts are locals of the test body, so they are gone before TearDown destroys the windows,
// while the logs below live in the fixture and outlast the routines that write to them.
class WindowHostTest : public ui_test::StartedUiTest {
 protected:
  void TearDown() override {
    for (rt::HWND hwnd : windows_) rt::DestroyWindow(hwnd);
  }

  // The style holds no WS_VISIBLE, so the window stays hidden until someone shows it. A test can
  // therefore attach a host first and have even the first paint go through it. The default title
  // is the text that the caption tests look for as ink.
  rt::HWND MakeWindow(int x, int y, int w, int h, rt::DWORD style = rt::WS_POPUP,
                      const char* title = "host") {
    const rt::HWND hwnd = rt::CreateWindowExA(0, "Zu_ZiraviDI", title, style, x, y, w, h, 0, 0, 0, nullptr);
    // Each window made here is noted for TearDown, so a test that stops at a failed ASSERT still
    // leaves no window behind.
    windows_.push_back(hwnd);
    return hwnd;
  }

  // Attached and shown, with the given theme colour and no skin.
  rt::HWND Hosted(WindowHost& host, int x, int y, int w, int h, WindowHostAttachOptions options = {},
                  rt::DWORD style = rt::WS_POPUP) {
    // The order matters: attach, then show, then drain the queue. Pixel reads right after this
    // call depend on the pending paint having been handled.
    const rt::HWND hwnd = MakeWindow(x, y, w, h, style);
    // A host without a theme colour takes one from its skin, so tests of that path call MakeWindow
    // and Attach themselves instead of coming through here.
    if (!options.theme_colour) options.theme_colour = kTheme;
    host.Attach(hwnd, options);
    rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
    rt::test::ProcessPendingEvents();
    return hwnd;
  }

  // A hosted 300 x 200 window without frame and two buttons side by side, A left of B.
  rt::HWND WindowWithTwoButtons(WindowHost& host, RecordingElement& a, RecordingElement& b) {
    // Without frame bits there are no caption buttons or icon, so A becomes element 1 and B
    // element 2. Tests compare hover_index, focus_index and timer ids with these numbers, so the
    // two Create calls must keep their order.
    const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
    // A covers x 50 to 109 and B x 150 to 209, both from y 50 to 79. The tests use (60, 60) for a
    // point on A and (160, 60) for one on B.
    a.Create(hwnd, {50, 50, 60, 30});
    b.Create(hwnd, {150, 50, 60, 30});
    return hwnd;
  }

  // Routines that note "<event>:<key>" for the element events.
  void LogElementEvents(WindowHost& host) {
    // Builds one routine per event name. The name is kept as a bare pointer, which works because
    // each caller passes a string literal; a temporary string would dangle by the time the event
    // fires.
    auto note = [this](const char* name) {
      return [this, name](std::int32_t, std::int32_t key, std::int32_t reference, std::int32_t kind) {
        events.push_back(std::string(name) + ":" + std::to_string(key));
        references.push_back(reference);
        kinds.push_back(kind);
      };
    };
    host.OnFocus(note("focus"));
    host.OnBlur(note("blur"));
    host.OnLeftDown(note("down"));
    host.OnLeftUp(note("up"));
    host.OnClick(note("click"));
    host.OnMouseEnter(note("enter"));
    host.OnMouseLeave(note("leave"));
    host.OnDoubleClick(note("double"));
    host.OnRightDown(note("rdown"));
    host.OnRightUp(note("rup"));
  }

  // The result is in screen coordinates, unlike the client points given to the Mouse helper.
  rt::RECT Rect(rt::HWND hwnd) {
    rt::RECT r;
    rt::GetWindowRect(hwnd, &r);
    return r;
  }

  // The three logs grow together, one entry per event. Tests that clear just this one leave the
  // other two longer, after which positions no longer match and only the last entries belong
  // together.
  std::vector<std::string> events;
  std::vector<std::int32_t> references;
  std::vector<std::int32_t> kinds;

 private:
  std::vector<rt::HWND> windows_;
};

// Unsigned, because WS_POPUP is the top bit and the style of a popup would be negative as a signed
// number.
std::uint32_t Style(rt::HWND hwnd) {
  return static_cast<std::uint32_t>(rt::GetWindowLongA(hwnd, rt::GWL_STYLE));
}
std::uint32_t ExStyle(rt::HWND hwnd) {
  return static_cast<std::uint32_t>(rt::GetWindowLongA(hwnd, rt::GWL_EXSTYLE));
}
using ui_test::Alpha;
// The library fills with alpha 254 (ColorToArgb), so a shown colour may be one step off.
bool Shows(rt::ARGB pixel, rt::COLORREF colour) {
  // The wanted colour goes from 0xBBGGRR to ARGB order here, so that both values have blue lowest
  // when the channels are compared.
  const rt::ARGB want = ColorToArgb(colour, 255);
  // Blue, green and red are compared one by one; the alpha at shift 24 is left out, and tests that
  // care about it use Alpha. A wanted 128 accepts 126 to 130 and rejects 131.
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
    if (a - b > 2 || b - a > 2) return false;
  }
  return true;
}

// PNG bytes of a skin: one colour, with a rectangle of another.
std::string TwoColourSkin(int w, int h, rt::ARGB ground, rt::RectF patch, rt::ARGB colour) {
  GdipImage image;
  image.CreateBlank(w, h);
  rt::GpGraphics g = 0;
  rt::GdipGetImageGraphicsContext(image.Handle(), &g);
  // Clearing sets the whole image to the ground colour, so the patch has to be filled afterwards.
  rt::GdipGraphicsClear(g, ground);
  rt::GpBrush brush = 0;
  rt::GdipCreateSolidFill(colour, &brush);
  rt::GdipFillRectangle(g, brush, patch.x, patch.y, patch.width, patch.height);
  rt::GdipDeleteBrush(brush);
  // The graphics object is released before the image is encoded, so no drawing on it is still open
  // when the pixels are saved.
  rt::GdipDeleteGraphics(g);
  // The image goes through a file because the helper saves to a path. The bytes are read back
  // before the folder goes out of scope at the return.
  testing_support::TempFolder folder;
  rt::SaveImageAsPng(image.Handle(), folder.File("skin.png"));
  std::string bytes;
  rt::ReadFileBytes(folder.File("skin.png"), bytes);
  return bytes;
}

// ---- Attachment and frame -----------------------------------------------------------------------

TEST_F(WindowHostTest, AllFrameBitsPutTheCaptionButtonsRightToLeftWithIconAndCaptionVisible) {
  WindowHost host(ui);
  // 0xFF switches on the icon and all six caption buttons, whose codes are the bits 4 to 128.
  const rt::HWND hwnd = Hosted(host, 40, 40, 400, 300, {.frame_bits = 0xFF});
  ASSERT_NE(host.saved_window_proc, 0u);
  EXPECT_TRUE(Style(hwnd) & rt::WS_SYSMENU);
  EXPECT_NE(host.system_menu, 0u);

  std::vector<std::pair<std::int32_t, int>> placed;
  for (const auto& button : host.caption_buttons) {
    placed.emplace_back(button->Code(), button->Left());
    EXPECT_EQ(button->Top(), 6);
  }
  // The close button ends 3 pixels inside the 5-pixel margin and is 39 wide: 400 - 5 - 3 - 39 =
  // 353. Each further button starts 28 pixels to the left of the one before: 325, 297, 269, 241,
  // 213.
  const std::vector<std::pair<std::int32_t, int>> expected{{4, 353},  {8, 325},  {16, 297},
                                                           {32, 269}, {64, 241}, {128, 213}};
  EXPECT_EQ(placed, expected);
  EXPECT_EQ(host.caption_buttons[0]->Width(), 39);
  EXPECT_EQ(host.icon_picture->Left(), 11);
  EXPECT_EQ(host.icon_picture->Top(), 11);

  // What the screen shows: the close glyph is white, the caption text left ink, the theme fills.
  testing_support::TempFolder folder;
  // Only the success of the save is tested; the checks below read their pixels from the window
  // itself.
  ASSERT_TRUE(rt::test::SaveWindowPng(hwnd, folder.File("host.png")));
  // Column 19 is the middle of the 39-pixel button, where the glyph is drawn.
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 353 + 19, 6 + 9) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 200, 200), kTheme));
  int ink = 0;
  const rt::test::WindowPixels shown(hwnd);
  // The box starts right of the icon, which covers x 11 to 26, and ends well before the leftmost
  // button at 213, so pixels unlike the theme here can only be caption text.
  for (int x = 33; x < 120; ++x) {
    for (int y = 11; y < 28; ++y) ink += !Shows(shown.At(x, y), kTheme);
  }
  EXPECT_GT(ink, 10) << "the caption text \"host\" is drawn";
  // The rounded region cuts the 5-pixel margin off an ordinary window.
  EXPECT_EQ(Alpha(rt::test::WindowPixel(hwnd, 1, 1)), 0);
}

TEST_F(WindowHostTest, FrameBitsDecideButtonsIconAndSystemMenu) {
  // One row of the table: the bits passed to Attach, the style the window starts with, and what
  // must result. An empty bits value leaves the choice to the window style.
  struct Case {
    std::optional<std::int32_t> bits;
    rt::DWORD style;
    std::vector<std::int32_t> codes;
    bool icon;
    bool sysmenu;
  };
  const rt::DWORD boxes = rt::WS_POPUP | rt::WS_MAXIMIZEBOX | rt::WS_MINIMIZEBOX;
  // Without bits, the maximise and minimise boxes of the style add codes 8 and 16 to the close
  // button. Bits of 0 override those boxes and give nothing at all. Bits 6 give a close button and
  // system menu but no icon. With 0x400 the given 64 comes on top of the defaults, so the close
  // button and icon appear without being asked for.
  for (const Case& c :
       {Case{std::nullopt, boxes, {4, 8, 16}, true, true}, Case{std::nullopt, rt::WS_POPUP, {4}, true, true},
        Case{0, boxes, {}, false, false}, Case{6, boxes, {4}, false, true},
        Case{0x400 | 64, rt::WS_POPUP, {4, 64}, true, true}}) {
    WindowHost host(ui);
    const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = c.bits}, c.style);
    std::vector<std::int32_t> codes;
    for (const auto& button : host.caption_buttons) codes.push_back(button->Code());
    EXPECT_EQ(codes, c.codes);
    // The picture object exists in every host; a key of 0 tells that no element was made for it.
    EXPECT_EQ(host.icon_picture->Key() != 0, c.icon);
    EXPECT_EQ((Style(hwnd) & rt::WS_SYSMENU) != 0, c.sysmenu);
    // Destroying the window also detaches its host, so the next row starts with no registered
    // window.
    rt::DestroyWindow(hwnd);
  }
}

TEST_F(WindowHostTest, FixedSizeDecidesTheSizingBorderStyle) {
  // Each start style is the opposite of the expected one, so Attach must remove the border in the
  // first case and add it in the second; a host that left the style alone would fail both.
  for (const auto& [fixed, start, has_frame] :
       {std::tuple{1, rt::WS_POPUP | rt::WS_THICKFRAME, false}, std::tuple{0, rt::WS_POPUP, true}}) {
    WindowHost host(ui);
    const rt::HWND hwnd = Hosted(host, 0, 0, 200, 100, {.frame_bits = 0, .fixed_size = fixed}, start);
    EXPECT_EQ((Style(hwnd) & rt::WS_THICKFRAME) != 0, has_frame);
    rt::DestroyWindow(hwnd);
  }
}

TEST_F(WindowHostTest, WithoutAThemeColourTheSkinPixelAtEightyFivePercentGivesIt) {
  // Blue above, red below 85 % of the height.
  const std::string bytes = TwoColourSkin(100, 100, 0xFF0000FF, rt::RectF{0, 80, 100, 20}, 0xFFFF0000);

  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 300, 200);
  // Attached directly, because Hosted would supply kTheme and the skin would never be sampled.
  host.Attach(hwnd, {.skin = bytes, .frame_bits = 0});
  // As a COLORREF, 0x0000FF is red. The last check of this test compares an ARGB pixel with the
  // same digits, and there they mean blue.
  EXPECT_EQ(host.theme_colour, 0x0000FFu) << "red without its alpha";
  EXPECT_EQ(rt::SendMessageA(hwnd, kMsgGetThemeColour, 0, 0), 0x0000FF);
  // The message hands out the handle that the host itself holds, not that of a duplicate image.
  EXPECT_EQ(static_cast<rt::GpImage>(rt::SendMessageA(hwnd, kMsgGetSkinImage, 0, 0)),
            host.skin_image.Handle());
  rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
  rt::test::ProcessPendingEvents();
  // The skin shows at its own size from (5, 5).
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 20, 20) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(WindowHostTest, LayeredWindowsGetTheirPresentedImageAndStyleFromTheStart) {
  // One window without an alpha and one with alpha 170, placed side by side without overlap, so
  // that the two kinds can be compared pixel for pixel.
  WindowHost plain(ui), layered(ui);
  const rt::HWND a = Hosted(plain, 0, 0, 200, 100, {.frame_bits = 0});
  const rt::HWND b = Hosted(layered, 250, 0, 200, 100, {.frame_bits = 0, .alpha = 170});
  EXPECT_FALSE(ExStyle(a) & rt::WS_EX_LAYERED);
  EXPECT_EQ(WindowRecord(ui, plain.window_index)->presented_dc, 0u);
  EXPECT_TRUE(ExStyle(b) & rt::WS_EX_LAYERED);
  EXPECT_NE(WindowRecord(ui, layered.window_index)->presented_dc, 0u);
  // The layered window shows the theme at alpha 170 and its margin as a soft shadow, not opaque.
  EXPECT_NEAR(Alpha(rt::test::WindowPixel(b, 100, 50)), 170, 2);
  // x = 1 lies in the 5-pixel margin, which an ordinary window cuts away and a layered one fills
  // with the shadow.
  EXPECT_LT(Alpha(rt::test::WindowPixel(b, 1, 50)), 100);
  EXPECT_EQ(Alpha(rt::test::WindowPixel(a, 100, 50)), 255);
}

TEST_F(WindowHostTest, DetachingTheFirstWindowRenumbersTheOtherAndRestoresTheProcedure) {
  WindowHost first(ui), second(ui);
  const rt::HWND a = MakeWindow(0, 0, 200, 100);
  // Read before Attach, which replaces the procedure; afterwards the original value could no
  // longer be taken from the window.
  const auto original = rt::GetWindowLongA(a, rt::GWL_WNDPROC);
  first.Attach(a, {.frame_bits = 0});
  const rt::HWND b = Hosted(second, 250, 0, 200, 100, {.frame_bits = 6});
  ASSERT_EQ(first.window_index, 1);
  ASSERT_EQ(second.window_index, 2);
  EXPECT_NE(rt::GetPropA(a, "addr_wnd"), 0u);

  // The window itself stays alive, so its procedure and property can still be inspected after the
  // host has let go.
  first.UnregisterSelf();
  EXPECT_EQ(rt::GetWindowLongA(a, rt::GWL_WNDPROC), original);
  EXPECT_EQ(rt::GetPropA(a, "addr_wnd"), 0u);
  // Window indices have no gaps: with window 1 gone, window 2 becomes 1. The host, the lookup by
  // handle and the caption button each hold or derive that number, so all three must agree after
  // the change.
  EXPECT_EQ(second.window_index, 1);
  EXPECT_EQ(FindWindowIndex(ui, b), 1);
  EXPECT_EQ(second.caption_buttons[0]->WindowIndex(), 1);
  EXPECT_EQ(ui.windows().size(), 1u);

  // Destroying the window detaches its host as well.
  rt::DestroyWindow(b);
  // A saved procedure of 0 marks a host that is not attached.
  EXPECT_EQ(second.saved_window_proc, 0u);
  EXPECT_TRUE(ui.windows().empty());
}

// ---- Input routing --------------------------------------------------------------------------------

TEST_F(WindowHostTest, PressAndReleaseOnAButtonFocusPressClickAndReleaseInOrder) {
  WindowHost host(ui);
  RecordingElement a(ui), b(ui);
  const rt::HWND hwnd = WindowWithTwoButtons(host, a, b);
  // The keys are read before the routines are installed and serve as the names in the log.
  const std::int32_t key_a = a.Key();
  const std::int32_t key_b = b.Key();
  LogElementEvents(host);

  rt::test::Mouse(hwnd, MouseAction::kPress, 60, 60);
  EXPECT_EQ(host.captured, 1);
  EXPECT_EQ(rt::GetCapture(), hwnd);
  rt::test::Mouse(hwnd, MouseAction::kRelease, 60, 60);
  const std::string k = std::to_string(key_a);
  // The click is reported before the release, although both come from the same button-up message.
  // Enter appears because the pointer was not over A before the press.
  EXPECT_EQ(events,
            (std::vector<std::string>{"enter:" + k, "focus:" + k, "down:" + k, "click:" + k, "up:" + k}));
  // The last logged event is the release, so reference and kind are checked for that one.
  EXPECT_EQ(references.back(), a.reference());
  EXPECT_EQ(kinds.back(), kKindButton);
  EXPECT_EQ(a.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(host.focus_index, 1);
  EXPECT_EQ(host.captured, 0);
  EXPECT_EQ(rt::GetCapture(), 0u);

  // Released over the other element: no click, and the release names the element under it.
  events.clear();
  rt::test::Mouse(hwnd, MouseAction::kPress, 60, 60);
  // The button is passed as held during the move, as it would be in a real drag.
  rt::test::Mouse(hwnd, MouseAction::kMove, 160, 60, rt::VK_LBUTTON);
  rt::test::Mouse(hwnd, MouseAction::kRelease, 160, 60);
  // Still the one click from the first press and release; letting go over B adds none.
  EXPECT_EQ(a.Of(kMsgClick).size(), 1u);
  // Focus is reported again although A already had it. B gets no enter while A holds the capture,
  // yet the release event carries B's key. The window message goes to A all the same, as the next
  // checks show.
  EXPECT_EQ(events, (std::vector<std::string>{"focus:" + k, "down:" + k, "up:" + std::to_string(key_b)}));
  EXPECT_TRUE(b.Of(rt::WM_LBUTTONUP).empty()) << "the captured release went to the pressed element";
  EXPECT_EQ(a.Of(rt::WM_LBUTTONUP).size(), 2u);
}

TEST_F(WindowHostTest, MovingBetweenElementsLeavesOneAndEntersTheOtherButLeavingTheWindowDoesNot) {
  WindowHost host(ui);
  RecordingElement a(ui), b(ui);
  const rt::HWND hwnd = WindowWithTwoButtons(host, a, b);
  const std::int32_t key_a = a.Key();
  const std::int32_t key_b = b.Key();
  // Only A has a text, so the single tool counted below must be A's.
  a.Text("tip of a");
  LogElementEvents(host);

  rt::test::Mouse(hwnd, MouseAction::kMove, 60, 60);
  EXPECT_EQ(host.hover_index, 1);
  EXPECT_EQ(rt::test::Tooltip(host.tooltip_window).tool_count, 1) << "the element's text became its tooltip";
  rt::test::Mouse(hwnd, MouseAction::kMove, 160, 60);
  // The leave of A comes before the enter of B, so a routine never sees two elements entered at
  // once.
  EXPECT_EQ(events,
            (std::vector<std::string>{"enter:" + std::to_string(key_a), "leave:" + std::to_string(key_a),
                                      "enter:" + std::to_string(key_b)}));
  ASSERT_FALSE(a.Of(rt::WM_PAINT).empty());
  // Apart from the event, the element is told by a paint message whose lparam gives the reason,
  // here that the mouse has left.
  EXPECT_EQ(a.Of(rt::WM_PAINT).back().lparam, kPaintMouseLeft);

  events.clear();
  // Both points are outside the 300 x 200 window, so the pointer is over none of its elements.
  rt::test::MouseAtScreen(MouseAction::kMove, 700, 500);
  rt::test::MouseAtScreen(MouseAction::kMove, 710, 500);
  rt::test::ProcessPendingEvents();
  // Leaving the window repaints B as no longer hovered and resets the hover index, but fires no
  // leave event. Code that needs to know cannot rely on OnMouseLeave alone.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(host.hover_index, 0);
  EXPECT_EQ(host.leave_tracking, 0);
  EXPECT_EQ(b.Of(rt::WM_PAINT).back().lparam, kPaintMouseLeft);
}

TEST_F(WindowHostTest, PressingALabelOrTheBackgroundDragsTheWindowAndKeepsTheFocus) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 100, 100, 300, 200, {.frame_bits = 0});
  RecordingElement button(ui), label(ui);
  button.Create(hwnd, {20, 20, 40, 20});
  const std::int32_t key_label = label.Create(hwnd, {100, 100, 60, 20}, kKindLabel, 1, 0);
  LogElementEvents(host);
  // The button gets the focus first, so the checks below can show that presses on the label and
  // the background do not take it away.
  host.SetFocusElement(button.Key());
  EXPECT_TRUE(events.empty()) << "SetFocusElement fires no events";
  EXPECT_EQ(host.focus_index, 1);

  // Client point (110, 110) is on the label and is (210, 210) on the screen. The move to (240,
  // 230) shifts it by 30 and 20, which takes the window from (100, 100) to (130, 120).
  rt::test::Mouse(hwnd, MouseAction::kPress, 110, 110);
  // SetFocusElement made the button the hover element, so the press leaves it first.
  EXPECT_EQ(events, (std::vector<std::string>{"leave:" + std::to_string(button.Key()),
                                              "enter:" + std::to_string(key_label),
                                              "down:" + std::to_string(key_label)}));
  EXPECT_EQ(label.Of(rt::WM_LBUTTONDOWN).size(), 1u);
  // A label takes no capture, as the press turns into a window drag instead.
  EXPECT_EQ(host.captured, 0);
  EXPECT_EQ(host.focus_index, 1);
  rt::test::MouseAtScreen(MouseAction::kMove, 240, 230);
  rt::test::MouseAtScreen(MouseAction::kRelease, 240, 230);
  EXPECT_EQ(Rect(hwnd).left, 130);
  EXPECT_EQ(Rect(hwnd).top, 120);
  EXPECT_EQ(WindowRecord(ui, host.window_index)->window_rect.left, 130) << "the record follows the move";

  // The background drags too, unless dragging is switched off.
  rt::test::Mouse(hwnd, MouseAction::kPress, 200, 150);
  rt::test::MouseAtScreen(MouseAction::kMove, 340, 280);
  rt::test::MouseAtScreen(MouseAction::kRelease, 340, 280);
  EXPECT_EQ(Rect(hwnd).left, 140);
  // The setter answers with the new value, and a call without an argument just reads it.
  EXPECT_EQ(host.Draggable(0), 0);
  EXPECT_EQ(host.Draggable(), 0);
  // The same press as before, now with a larger movement, must leave the window at 140.
  rt::test::Mouse(hwnd, MouseAction::kPress, 200, 150);
  rt::test::MouseAtScreen(MouseAction::kMove, 400, 300);
  rt::test::MouseAtScreen(MouseAction::kRelease, 400, 300);
  EXPECT_EQ(Rect(hwnd).left, 140);
  EXPECT_EQ(host.focus_index, 1);
}

TEST_F(WindowHostTest, EdgesSizeTheWindowWhichIsRebuiltAtItsNewSize) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 100, 100, 400, 300, {.frame_bits = 6});
  std::vector<std::pair<int, int>> sizes;
  // Sizing may report several sizes on the way, so only the last entry is compared.
  host.OnResized([&](std::int32_t, std::int32_t w, std::int32_t h) { sizes.emplace_back(w, h); });

  // x = 395 is in the right edge band of the 400-pixel window and is 495 on the screen. Dragging
  // to 545 adds 50: the right edge goes from 500 to 550 and the width to 450, while the height
  // stays 300.
  rt::test::Mouse(hwnd, MouseAction::kPress, 395, 150);
  rt::test::MouseAtScreen(MouseAction::kMove, 545, 250);
  rt::test::MouseAtScreen(MouseAction::kRelease, 545, 250);
  EXPECT_EQ(Rect(hwnd).right, 550);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), (std::pair<int, int>{450, 300}));
  EXPECT_EQ(host.window_size, (std::pair<std::int32_t, std::int32_t>{450, 300}));
  EXPECT_EQ(host.caption_buttons[0]->Left(), 450 - 5 - 3 - 39) << "the close button follows the right edge";
  // x = 420 was outside the old width, so the theme can show there only if the composition was
  // made again at the new size.
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 420, 200), kTheme));

  // A fixed window has no sizing edges: the press drags instead.
  host.Resizable(0);
  EXPECT_EQ(host.Resizable(), 0);
  // x = 445 would be the right edge band of the 450-pixel window if it could still be sized. The
  // pointer travels 55 pixels, and the width has to stay 450 because the window moves as a whole.
  rt::test::Mouse(hwnd, MouseAction::kPress, 445, 150);
  rt::test::MouseAtScreen(MouseAction::kMove, 600, 250);
  rt::test::MouseAtScreen(MouseAction::kRelease, 600, 250);
  EXPECT_EQ(Rect(hwnd).right - Rect(hwnd).left, 450);
}

TEST_F(WindowHostTest, EdgeBandsGiveTheSizingCodes) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 400, 300, {.frame_bits = 0});
  std::vector<rt::WPARAM> commands;
  // Answering WM_SYSCOMMAND with 0 ends it here, so the command can be recorded without Windows
  // entering its modal loop. Every other message gets -1, which lets the host go on with it.
  host.OnMessage([&](std::int32_t, std::int32_t message, std::int32_t wparam, std::int32_t) {
    if (message != static_cast<std::int32_t>(rt::WM_SYSCOMMAND)) return -1;
    commands.push_back(static_cast<rt::WPARAM>(wparam));
    return 0;  // no sizing loop
  });
  struct Case {
    int x, y;
    int code;  // 0: not an edge
  };
  // The rows sit on the limits of the bands in a 400 x 300 window: x = 8 is just past the left
  // band, x = 390 just before the right one, and 391 is inside. A corner reaches further than an
  // edge: (9, 2) is past the left band but still counts as top left. The codes are the directions
  // Win32 adds to SC_SIZE: 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom
  // left, 8 bottom right.
  for (const Case& c :
       {Case{5, 100, 1}, Case{392, 295, 8}, Case{9, 2, 4}, Case{8, 100, 0}, Case{391, 100, 2},
        Case{390, 100, 0}, Case{200, 7, 3}, Case{395, 3, 5}, Case{3, 295, 7}, Case{200, 291, 6}}) {
    // Emptied for each row, so the comparison below also proves that exactly one command was sent.
    commands.clear();
    EXPECT_EQ(host.EdgeSizing(hwnd, rt::WM_LBUTTONDOWN, rt::MakePointParam(c.x, c.y)), c.code != 0)
        << c.x << "," << c.y;
    if (c.code != 0) {
      EXPECT_EQ(commands, (std::vector<rt::WPARAM>{rt::SC_SIZE + c.code}));
    }
  }
}

TEST_F(WindowHostTest, TheMaximiseButtonAndACaptionDoubleClickMaximiseAndRestore) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 100, 100, 400, 300, {.frame_bits = 1 | 2 | 4 | 8});
  // This reference is used again after the window has been maximised, so the rebuild has to move
  // the existing button objects rather than make new ones.
  CaptionButton& maximise = *host.caption_buttons[1];
  ASSERT_EQ(maximise.Code(), kCaptionMaximise);
  rt::test::Mouse(hwnd, MouseAction::kClick, maximise.Left() + 5, maximise.Top() + 5);
  // The click only starts the change; the loop runs events until the window reports it, and the
  // drain after it lets the rebuild finish before positions are read.
  EXPECT_TRUE(rt::test::RunEventsUntil([&] { return rt::IsZoomed(hwnd) != 0; }));
  rt::test::ProcessPendingEvents();
  // Maximised, the inset is 0: the close button ends 3 pixels from the right edge.
  const rt::RECT work = rt::CurrentSystemSettings().work_area;
  EXPECT_EQ(host.window_size.first, Rect(hwnd).right - Rect(hwnd).left);
  EXPECT_EQ(host.caption_buttons[0]->Left(), host.window_size.first - 3 - 39);
  // Without the inset of 5 the top goes from 6 to 1.
  EXPECT_EQ(host.caption_buttons[0]->Top(), 1);
  EXPECT_EQ(Rect(hwnd).left, work.left);

  // The same button, now at its maximised place, restores.
  rt::test::Mouse(hwnd, MouseAction::kClick, maximise.Left() + 5, maximise.Top() + 5);
  // The click used the button's current Left and Top, so it also proves that the hit area moved
  // along with the drawing.
  EXPECT_TRUE(rt::test::RunEventsUntil([&] { return rt::IsZoomed(hwnd) == 0; }));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Rect(hwnd).right - Rect(hwnd).left, 400);
  EXPECT_EQ(host.caption_buttons[0]->Left(), 400 - 5 - 3 - 39);

  // A double click on the caption band maximises and restores; below the band it does nothing.
  rt::test::Mouse(hwnd, MouseAction::kDoubleClick, 200, 24);
  EXPECT_TRUE(rt::test::RunEventsUntil([&] { return rt::IsZoomed(hwnd) != 0; }));
  rt::test::Mouse(hwnd, MouseAction::kDoubleClick, 200, 24);
  EXPECT_TRUE(rt::test::RunEventsUntil([&] { return rt::IsZoomed(hwnd) == 0; }));
  rt::test::ProcessPendingEvents();
  rt::test::Mouse(hwnd, MouseAction::kDoubleClick, 200, 25);
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(rt::IsZoomed(hwnd));
}

TEST_F(WindowHostTest, AWindowOpenedAgainGetsItsCaptionButtonsInTheSamePlaces) {
  WindowHost host(ui);
  const rt::DWORD style = rt::WS_POPUP | rt::WS_MINIMIZEBOX;
  // The same host is attached twice in turn. Buttons or fade state left over from the first window
  // would show up in the second pass.
  for (int opening = 1; opening <= 2; ++opening) {
    // Without frame bits the style decides: the close button at 300 - 5 - 3 - 39 = 253 and the
    // minimise button 28 to the left of it, at 225.
    const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {}, style);
    std::vector<std::pair<std::int32_t, int>> placed;
    for (const auto& button : host.caption_buttons) placed.emplace_back(button->Code(), button->Left());
    EXPECT_EQ(placed, (std::vector<std::pair<std::int32_t, int>>{{4, 253}, {16, 225}}))
        << "opening " << opening;
    rt::MINMAXINFO info{};
    rt::ParamBlock block(&info);
    rt::SendMessageA(hwnd, rt::WM_GETMINMAXINFO, 0, block.param());
    // Two buttons give 2 x 28 + 11 + 40 = 107. If the first window's buttons were still counted,
    // the second pass would ask for more.
    EXPECT_EQ(info.ptMinTrackSize.x, 28 * 2 + 11 + 40) << "only the live buttons count";
    // A fade-in still running when the window goes ends with it.
    host.SetBackground({.fade_in = true});
    // The alpha rises by 51 a tick, so 102 means that the fade is under way but not finished when
    // the window is destroyed.
    ASSERT_TRUE(rt::test::RunEventsUntil([&] { return host.fade_alpha >= 102; }));
    rt::DestroyWindow(hwnd);
    EXPECT_EQ(host.fade_alpha, 0);
    EXPECT_EQ(host.rebuilding, 0);
    EXPECT_TRUE(host.caption_buttons.empty());
  }
}

TEST_F(WindowHostTest, AWindowWithTheIconBitShowsTheProgramIcon) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = kFrameIcon | kFrameCloseButton});
  // Without a class icon there would be nothing to draw, and the pixel count below would fail for
  // the wrong reason.
  ASSERT_NE(rt::GetClassLongA(hwnd, rt::GCL_HICON), 0u) << "the library's window class carries the icon";
  int drawn = 0;
  const rt::test::WindowPixels shown(hwnd);
  for (int y = 11; y < 27; ++y) {
    for (int x = 11; x < 27; ++x) drawn += !Shows(shown.At(x, y), kTheme);
  }
  EXPECT_GT(drawn, 100) << "the 16 x 16 icon square is drawn, not left empty";
}

TEST_F(WindowHostTest, TheMinimumTrackingSizeMakesRoomForTheCaptionButtons) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 400, 300, {.frame_bits = 0xFF});
  rt::MINMAXINFO info{};
  rt::ParamBlock block(&info);
  EXPECT_EQ(rt::SendMessageA(hwnd, rt::WM_GETMINMAXINFO, 0, block.param()), 0);
  // Six buttons of 28 pixels, plus 11 and 40: 168 + 51 = 219. The height is a fixed 40.
  EXPECT_EQ(info.ptMinTrackSize, (rt::POINT{219, 40}));
  const rt::RECT work = rt::CurrentSystemSettings().work_area;
  // The maximised width is one pixel more than the work area, while the height matches it exactly.
  EXPECT_EQ(info.ptMaxSize, (rt::POINT{work.right - work.left + 1, work.bottom - work.top}));
  EXPECT_EQ(info.ptMaxPosition, (rt::POINT{work.left, work.top}));
}

// ---- Keys -------------------------------------------------------------------------------------------

TEST_F(WindowHostTest, TabMovesTheFocusToTheNextElementThatQualifiesAndWraps) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 6});  // the close button is element 1
  RecordingElement e2(ui), e3(ui), e4(ui), e5(ui);
  e2.Create(hwnd, {10, 40, 20, 20});
  e3.Create(hwnd, {40, 40, 20, 20});
  e4.Create(hwnd, {70, 40, 20, 20}, kKindLabel, 1, 0);
  e5.Create(hwnd, {100, 40, 20, 20}, kKindButton, 0, 1);  // inactive
  LogElementEvents(host);
  // Key messages go to the window with the system focus, whereas SetFocusElement chooses the
  // element inside it. The key tests need both.
  rt::SetFocus(hwnd);
  host.SetFocusElement(e3.Key());

  rt::test::KeyPress(hwnd, rt::VK_TAB);
  // The search from element 3 goes past the label 4 and the inactive 5, wraps to the caption
  // button 1, which does not qualify either, and stops at 2.
  EXPECT_EQ(host.focus_index, 2) << "past the label, the inactive element and the caption button";
  EXPECT_EQ(host.keyboard_focus, 1);
  // SetFocusElement fires no events, so the log holds just what Tab caused, with the blur before
  // the focus.
  EXPECT_EQ(events, (std::vector<std::string>{"blur:" + std::to_string(e3.Key()),
                                              "focus:" + std::to_string(e2.Key())}));
  EXPECT_EQ(e3.Of(rt::WM_PAINT).back().lparam, kPaintFocusLost);
  EXPECT_EQ(e2.Of(rt::WM_PAINT).back().lparam, kPaintNormal);
  // From 2 the next qualifying element is 3. Going backwards would also end at 3, by way of 1, 5
  // and 4.
  rt::test::KeyPress(hwnd, rt::VK_TAB, rt::MK_SHIFT);
  EXPECT_EQ(host.focus_index, 3) << "Shift+Tab moves forward as well";
  rt::test::KeyPress(hwnd, rt::VK_TAB, rt::MK_CONTROL);
  EXPECT_EQ(host.focus_index, 3) << "Ctrl+Tab does not move the focus";
}

TEST_F(WindowHostTest, EnterClicksTheFocusedElementUnlessTheKeyRoutineEndsIt) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  RecordingElement button(ui);
  button.Create(hwnd, {10, 40, 20, 20});
  LogElementEvents(host);
  rt::SetFocus(hwnd);
  host.SetFocusElement(button.Key());

  // The routine captures this by reference, so the test can change its answer between key presses
  // without installing it again.
  std::int32_t answer = -1;
  std::vector<std::int32_t> keys;
  host.OnKeyDown([&](std::int32_t, std::int32_t key, std::int32_t vk, std::int32_t) {
    keys.push_back(key);
    keys.push_back(vk);
    return answer;
  });
  rt::test::KeyPress(hwnd, rt::VK_RETURN);
  EXPECT_EQ(button.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"click:" + std::to_string(button.Key())}));
  EXPECT_EQ(button.Of(rt::WM_KEYDOWN).size(), 1u);
  // The routine is given the key of the focused element together with the virtual key, not the
  // window's handle in its place.
  EXPECT_EQ(keys, (std::vector<std::int32_t>{button.Key(), static_cast<std::int32_t>(rt::VK_RETURN)}));

  // An answer of 0 ends the key press before either the click or the key-down reaches the element;
  // -1 lets both go ahead. Space would otherwise have a button to act on, so the unchanged counts
  // come from the routine.
  answer = 0;
  rt::test::KeyPress(hwnd, rt::VK_SPACE);
  EXPECT_EQ(button.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(button.Of(rt::WM_KEYDOWN).size(), 1u) << "the element does not get the key either";

  // A blocked button is not clicked but still gets the key.
  answer = -1;
  // A value of 1 blocks the button. The click count stays at 1, while the key-down count goes to
  // 2: the first Enter and this one.
  button.Value(1);
  rt::test::KeyPress(hwnd, rt::VK_RETURN);
  EXPECT_EQ(button.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(button.Of(rt::WM_KEYDOWN).size(), 2u);
}

TEST_F(WindowHostTest, EditBoxesGetEditingKeysAgainAsMarkedCharacters) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  RecordingElement edit(ui);
  edit.Create(hwnd, {10, 40, 100, 20}, kKindEditBox);
  rt::SetFocus(hwnd);
  host.SetFocusElement(edit.Key());
  rt::test::KeyPress(hwnd, 'C', rt::MK_CONTROL);
  rt::test::KeyPress(hwnd, rt::VK_LEFT);
  std::vector<std::pair<rt::WPARAM, rt::LPARAM>> marked;
  for (const auto& r : edit.Of(rt::WM_CHAR)) {
    // The filter is needed because a key press can also produce an ordinary WM_CHAR, which does
    // not carry the marker in its lparam.
    if (r.lparam == kResentInputMarker) marked.emplace_back(r.wparam, r.lparam);
  }
  EXPECT_EQ(marked, (std::vector<std::pair<rt::WPARAM, rt::LPARAM>>{{'C', kResentInputMarker},
                                                                    {rt::VK_LEFT, kResentInputMarker}}));
  // Each marked character comes before the element's own key-down.
  ASSERT_GE(edit.received.size(), 2u);
  EXPECT_EQ(edit.Of(rt::WM_KEYDOWN).size(), 3u);  // Ctrl, C, Left
}

TEST_F(WindowHostTest, AltWithAMnemonicLetterClicksItsElementWhateverTheCase) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  RecordingElement save(ui);
  save.Create(hwnd, {10, 40, 60, 20});
  LogElementEvents(host);
  // The letter is registered in lower case and pressed as the virtual key S, which has no case of
  // its own.
  EXPECT_EQ(rt::SendMessageA(hwnd, kMsgRegisterMnemonic, save.Key(), 's'), 1);
  rt::SetFocus(hwnd);
  rt::test::KeyPress(hwnd, 'S', rt::test::kAltKey);
  EXPECT_EQ(save.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"click:" + std::to_string(save.Key())}));
  // Removing the letter ends it; removing it again finds nothing.
  EXPECT_EQ(host.SetMnemonic(save.Key(), 0), 1);
  EXPECT_EQ(host.SetMnemonic(save.Key(), 0), 0);
  rt::test::KeyPress(hwnd, 'S', rt::test::kAltKey);
  EXPECT_EQ(save.Of(kMsgClick).size(), 1u);
}

// ---- Raw messages, timers, painting events -------------------------------------------------------

TEST_F(WindowHostTest, TheRawMessageRoutineCanAnswerAMessageAndCanBeCleared) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  std::vector<std::int32_t> seen;
  host.OnMessage([&](std::int32_t w, std::int32_t message, std::int32_t wparam, std::int32_t lparam) {
    // -1 means not answered, so the message goes on its normal way. Any other value, here 42,
    // becomes the result of SendMessage.
    if (message != 0x7777) return -1;
    seen = {w, message, wparam, lparam};
    return 42;
  });
  EXPECT_EQ(rt::SendMessageA(hwnd, 0x7777, 3, 4), 42);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{static_cast<std::int32_t>(hwnd), 0x7777, 3, 4}));
  EXPECT_TRUE(host.on_message);
  // Called without an argument, OnMessage clears the routine, after which the same message gets
  // the default result 0.
  host.OnMessage();
  EXPECT_FALSE(host.on_message);
  EXPECT_EQ(rt::SendMessageA(hwnd, 0x7777, 3, 4), 0);
  // Answered by the host itself, never shown to the routine.
  EXPECT_EQ(rt::SendMessageA(hwnd, rt::WM_NCCALCSIZE, 1, 0), 1);
}

TEST_F(WindowHostTest, ElementTimersReachTheirElementUnlessTheWindowIsRebuilding) {
  WindowHost host(ui);
  RecordingElement a(ui), b(ui);
  const rt::HWND hwnd = WindowWithTwoButtons(host, a, b);
  // An element timer's id holds the window index in its low 16 bits and the element index above
  // them. Here 1 | 2 << 16 = 131073 addresses element 2, which is B.
  const rt::WPARAM id = host.window_index | (2 << 16);
  rt::SendMessageA(hwnd, rt::WM_TIMER, id, 0);
  ASSERT_EQ(b.Of(rt::WM_TIMER).size(), 1u);
  EXPECT_EQ(b.Of(rt::WM_TIMER)[0].wparam, id);
  // Set by hand to stand in a rebuild without running one; the timer message is dropped, not kept
  // for later, so the count stays at 1.
  host.rebuilding = 1;
  rt::SendMessageA(hwnd, rt::WM_TIMER, id, 0);
  EXPECT_EQ(b.Of(rt::WM_TIMER).size(), 1u);
  EXPECT_TRUE(a.Of(rt::WM_TIMER).empty());
}

TEST_F(WindowHostTest, AFadedRebuildIgnoresTheMouseUntilTheSixthTick) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  RecordingElement a(ui);
  a.Create(hwnd, {10, 40, 20, 20});
  // With fade_in the call returns before the new background is fully shown, and the host counts as
  // rebuilding until the last tick.
  host.SetBackground({.colour = 0x00FF00, .fade_in = true});
  EXPECT_EQ(host.rebuilding, 1);
  rt::test::Mouse(hwnd, MouseAction::kMove, 15, 45);
  EXPECT_TRUE(a.Of(rt::WM_MOUSEMOVE).empty());
  std::vector<int> alphas;
  for (int tick = 0; tick < 6; ++tick) {
    // The ticks are sent directly, so the test does not have to wait for the real timer. Five
    // steps of 51 reach 255, and the sixth finds the fade complete and resets it to 0.
    rt::SendMessageA(hwnd, rt::WM_TIMER, kFadeInTimer, 0);
    alphas.push_back(host.fade_alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{51, 102, 153, 204, 255, 0}));
  EXPECT_EQ(host.rebuilding, 0);
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 200, 150), 0x00FF00));
  rt::test::Mouse(hwnd, MouseAction::kMove, 16, 45);
  EXPECT_FALSE(a.Of(rt::WM_MOUSEMOVE).empty());
}

TEST_F(WindowHostTest, PaintRoutinesDrawBeneathTheElementsWithTheBufferArguments) {
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 300, 200);
  // A paint routine that keeps its arguments and fills a square at x with a colour.
  auto painter = [](std::vector<std::int32_t>& args, float x, rt::ARGB colour) {
    return [&args, x, colour](std::int32_t w, std::int32_t graphics, std::int32_t dc, std::int32_t width,
                              std::int32_t height) {
      // The graphics handle is used for drawing but not kept, as the test compares only the
      // window, the device context and the size.
      args = {w, dc, width, height};
      rt::GpBrush brush = 0;
      rt::GdipCreateSolidFill(colour, &brush);
      rt::GdipFillRectangle(static_cast<rt::GpGraphics>(graphics), brush, x, 100, 50, 50);
      rt::GdipDeleteBrush(brush);
    };
  };
  std::vector<std::int32_t> background_args, underlay_args;
  // Set before Attach, so the very first composition already calls them.
  host.OnPaintBackground(painter(background_args, 100, 0xFFFF0000));
  host.OnPaintUnderlay(painter(underlay_args, 200, 0xFF00FF00));
  host.Attach(hwnd, {.theme_colour = kTheme, .frame_bits = 0});
  rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
  rt::test::ProcessPendingEvents();
  const UiWindowRecord* record = WindowRecord(ui, host.window_index);
  const std::vector<std::int32_t> expected{static_cast<std::int32_t>(hwnd),
                                           static_cast<std::int32_t>(record->background_dc), 300, 200};
  EXPECT_EQ(background_args, expected);
  EXPECT_EQ(underlay_args, expected);
  // (120, 120) lies in the background routine's square, which covers 100 to 149 both ways. The
  // value is ARGB, so this is red.
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 120, 120) & 0xFFFFFF, 0xFF0000u);
  // The underlay shows only where an element restores its ground.
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 220, 120), kTheme));
  UiLabel label(ui);
  // The label covers x 210 to 229 and y 110 to 129, inside the green square that starts at (200,
  // 100). Within the label the underlay comes through; at (205, 105), in the square but outside
  // the label, the theme remains.
  label.Create(hwnd, "", 210, 110, 20, 20);
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 220, 120) & 0xFFFFFF, 0x00FF00u);
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 205, 105), kTheme));
}

// ---- Properties ---------------------------------------------------------------------------------

TEST_F(WindowHostTest, CaptionButtonsAreConfiguredByCode) {
  WindowHost host(ui);
  Hosted(host, 0, 0, 400, 300, {.frame_bits = 4 | 64});
  CaptionButton& skin = *host.caption_buttons[1];
  EXPECT_EQ(host.CaptionButtonCode(skin.Key()), 64);
  // No element has this key, and an unknown key gives code 0 rather than an error.
  EXPECT_EQ(host.CaptionButtonCode(99), 0);
  // The second argument picks the property: 1 the value, 2 the text, 3 the rectangle. The button
  // is addressed by its frame bit, not by its key.
  host.ConfigureCaptionButton(64, 2, 0, "换肤");
  EXPECT_EQ(skin.text(), "换肤");
  host.ConfigureCaptionButton(64, 1, 5);
  // The value is a flag: the 5 passed in is stored as 1.
  EXPECT_EQ(skin.Value(), 1);
  host.ConfigureCaptionButton(64, 3, 0, {}, rt::RectF{10.7f, 20.2f, 30.9f, 19.5f});
  // Fractions are cut off, not rounded: 10.7 becomes 10 and 30.9 becomes 30.
  EXPECT_EQ(skin.GetRect(), (rt::RectF{10, 20, 30, 19}));
  // No button has code 512, so nothing is set and the answer is 0.
  EXPECT_EQ(host.ConfigureCaptionButton(512, 1, 1), 0);
}

TEST_F(WindowHostTest, ACaptionButtonsTipFollowsItWhenTheWindowIsResized) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 400, 300, {.frame_bits = 2 | 4 | 64});
  CaptionButton& skin = *host.caption_buttons[1];
  host.ConfigureCaptionButton(64, 2, 0, "换肤");
  // Takes the pointer to the middle of the window first and closes any tip still open, so a tip
  // seen afterwards was raised by the point under test. Two moves one pixel apart then rest the
  // pointer there, and the wait ends when a tip shows or the limit runs out.
  auto tip_over = [&](int x, int y) {
    rt::test::Mouse(hwnd, MouseAction::kMove, 200, 150);
    rt::test::ProcessPendingEvents();
    rt::SendMessageA(host.tooltip_window, rt::TTM_POP, 0, 0);
    rt::test::Mouse(hwnd, MouseAction::kMove, x, y);
    rt::test::Mouse(hwnd, MouseAction::kMove, x + 1, y);
    return rt::test::RunEventsUntil([&] { return rt::test::Tooltip(host.tooltip_window).showing; }, 1500);
  };
  // The button starts at 400 - 5 - 3 - 39 - 28 = 325, so the old point is x = 330. Only the width
  // changes later, so y stays valid for both places.
  const int old_x = skin.Left() + 5, y = skin.Top() + 5;
  ASSERT_TRUE(tip_over(old_x, y));

  rt::MoveWindow(hwnd, 0, 0, 600, 300, rt::TRUE);
  rt::test::ProcessPendingEvents();
  // The new place is 525, far enough from 330 that the old point no longer touches the button.
  ASSERT_EQ(skin.Left(), 600 - 5 - 3 - 39 - 28);
  EXPECT_TRUE(tip_over(skin.Left() + 5, y)) << "the tip shows where the button is now";
  EXPECT_EQ(rt::test::Tooltip(host.tooltip_window).text, "换肤");
  EXPECT_FALSE(tip_over(old_x, y)) << "nor where it was";
}

TEST_F(WindowHostTest, FramePropertiesRebuildTheWindowWhenTheyChange) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0, .alpha = 200});
  int rebuilds = 0;
  // The background routine runs once per composition, so counting its calls counts the rebuilds.
  host.OnPaintBackground([&] { ++rebuilds; });
  // A changed alpha rebuilds at once; the pixel check below needs no event loop in between.
  EXPECT_EQ(host.WindowAlpha(120), 120);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_NEAR(Alpha(rt::test::WindowPixel(hwnd, 150, 100)), 120, 2);
  EXPECT_EQ(host.SkinStretch(0), 0);
  EXPECT_EQ(rebuilds, 1) << "an unchanged stretch flag does not rebuild";
  EXPECT_EQ(host.BackgroundMode(0, false), 0);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(host.BackgroundMode(), 0);
  EXPECT_EQ(host.ElementFades(0), 0);
  EXPECT_EQ(host.CloseEffect(3), 3);

  WindowHost plain(ui);
  // A second host without an alpha, since the first one is layered and would accept the new value.
  Hosted(plain, 320, 0, 200, 100, {.frame_bits = 0});
  EXPECT_EQ(plain.WindowAlpha(100), -1) << "an ordinary window keeps alpha -1";
}

TEST_F(WindowHostTest, TheFadeCloseEffectTurnsAnOrdinaryWindowLayeredAndEndsTransparent) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 200, 100, {.frame_bits = 0});
  host.CloseEffect(1);
  bool layered_when_closing = false;
  // The style is noted at the moment the routine is asked, because the window starts out ordinary
  // and must have become layered by then.
  host.OnMessage([&](std::int32_t, std::int32_t message) {
    if (message != static_cast<std::int32_t>(rt::WM_CLOSE)) return -1;
    layered_when_closing = (ExStyle(hwnd) & rt::WS_EX_LAYERED) != 0;
    return 0;  // keep the window to look at it
  });
  rt::SendMessageA(hwnd, rt::WM_CLOSE, 0, 0);
  EXPECT_TRUE(layered_when_closing);
  EXPECT_EQ(WindowRecord(ui, host.window_index)->alpha, 255);
  EXPECT_EQ(host.rebuilding, 0);
  // The screen shows nothing any more, although the presented image checked below is still full.
  // The effect fades the window as a whole and does not wipe its image.
  EXPECT_EQ(Alpha(rt::test::WindowPixel(hwnd, 100, 50)), 0);
  // The presented image kept the composition inside the 5-pixel margin.
  EXPECT_EQ(Alpha(rt::ReadDCPixel(WindowRecord(ui, host.window_index)->presented_dc, 100, 50)), 254);
  EXPECT_EQ(Alpha(rt::ReadDCPixel(WindowRecord(ui, host.window_index)->presented_dc, 2, 50)), 0);
}

// ---- More painting and input ------------------------------------------------------------------

TEST_F(WindowHostTest, ASkinAtItsOwnSizeBlendsIntoTheThemeColourAlongItsRightEdge) {
  // 80 pixels wide: a 40-pixel band. The theme colour (red) comes from the skin at 85 %.
  const std::string skin = TwoColourSkin(80, 60, 0xFF0000FF, rt::RectF{60, 45, 20, 15}, 0xFFFF0000);
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 300, 200);
  host.Attach(hwnd, {.skin = skin, .frame_bits = 0});
  rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(host.theme_colour, 0x0000FFu);
  // The skin starts at x = 5, so this is its column 40, where the 40-pixel band begins and the
  // theme has no visible share yet.
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 5 + 40, 20), 0xFF0000)) << "blue before the band";
  // Column 78 in row 15 of the skin, well above the patch. The skin itself is blue there, so the
  // red can only come from the blend.
  const rt::ARGB late = rt::test::WindowPixel(hwnd, 5 + 78, 20);
  EXPECT_GT((late >> 16) & 0xFF, late & 0xFF) << "red near the skin's right edge";
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 200, 150), 0x0000FF)) << "the theme colour beyond the skin";
}

TEST_F(WindowHostTest, ASkinWindowStretchesItsSkinByTheNineGridOnATransparentGround) {
  // A 30 x 30 skin: a red 10-pixel frame around a green centre.
  const std::string skin = TwoColourSkin(30, 30, 0xFFFF0000, rt::RectF{10, 10, 10, 10}, 0xFF00FF00);
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 200, 120);
  // The alpha makes the window layered, which the transparent ground needs. In this mode the skin
  // starts at (0, 0) and not inside a 5-pixel margin.
  host.Attach(hwnd, {.skin = skin,
                     .frame_bits = 6,
                     .alpha = 255,
                     .background_mode = 1,
                     .centre_rect = rt::RECT{10, 10, 20, 20}});
  rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(host.skin_centre_rect.right, 20);
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 3, 3) & 0xFFFFFF, 0xFF0000u) << "corner kept";
  // The 10-pixel borders keep their thickness, so the green centre is stretched over x 10 to 189
  // and y 10 to 109.
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 100, 60) & 0xFFFFFF, 0x00FF00u) << "centre stretched";
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 195, 115) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 100, 5) & 0xFFFFFF, 0xFF0000u) << "top edge stretched across";

  // Without a centre rectangle the skin shows at its own size, the rest transparent.
  host.skin_centre_rect = rt::RECT{0, 0, 0, 0};
  host.SetBackground();
  EXPECT_EQ(rt::test::WindowPixel(hwnd, 15, 15) & 0xFFFFFF, 0x00FF00u);
  // This point was green while the skin was stretched. At its own size the skin ends at 30 x 30,
  // so nothing is drawn here.
  EXPECT_EQ(Alpha(rt::test::WindowPixel(hwnd, 100, 60)), 0);
}

TEST_F(WindowHostTest, ANewTitleRedrawsTheCaption) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 400, 200, {.frame_bits = 6});
  // Counts the pixels in the caption strip that differ from the theme. Without the icon the text
  // starts further left, so the strip begins at 13, and it ends before the close button.
  auto ink = [&] {
    int n = 0;
    const rt::test::WindowPixels shown(hwnd);
    for (int x = 13; x < 200; ++x) {
      for (int y = 11; y < 28; ++y) n += !Shows(shown.At(x, y), kTheme);
    }
    return n;
  };
  // Measured with the title "host"; the longer title must leave more ink in the same strip.
  const int short_title = ink();
  rt::SetWindowTextA(hwnd, "商品资料 - 进货单据管理");
  rt::test::ProcessPendingEvents();
  EXPECT_GT(ink(), short_title);
  EXPECT_EQ(rt::GetWindowTextString(hwnd), "商品资料 - 进货单据管理") << "the earlier procedure stored it";
}

TEST_F(WindowHostTest, DoubleClicksAndWheelsReachTheElementUnderThePointer) {
  WindowHost host(ui);
  RecordingElement a(ui), b(ui);
  const rt::HWND hwnd = WindowWithTwoButtons(host, a, b);
  LogElementEvents(host);
  rt::test::Mouse(hwnd, MouseAction::kDoubleClick, 60, 60);
  ASSERT_EQ(a.Of(rt::WM_LBUTTONDBLCLK).size(), 1u);
  // The element can tell a double click passed on by the host from the wparam, which carries the
  // marker instead of the key state.
  EXPECT_EQ(a.Of(rt::WM_LBUTTONDBLCLK)[0].wparam, static_cast<rt::WPARAM>(kResentInputMarker));
  EXPECT_EQ(std::count(events.begin(), events.end(), "double:" + std::to_string(a.Key())), 1);

  rt::SetFocus(hwnd);
  // A has the focus while the wheel turns over B, so the test can tell routing by pointer from
  // routing by focus.
  host.SetFocusElement(a.Key());
  rt::test::Wheel(hwnd, 160, 60, 120);
  ASSERT_EQ(b.Of(rt::WM_MOUSEWHEEL).size(), 1u);
  EXPECT_EQ(b.Of(rt::WM_MOUSEWHEEL)[0].present, 0);
  EXPECT_TRUE(a.Of(rt::WM_MOUSEWHEEL).empty()) << "not the focused element";
}

TEST_F(WindowHostTest, ARightPressOnTheIconOpensTheSystemMenuBeforeTheRoutine) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0xFF});
  std::vector<std::string> order;
  host.OnRightDown([&] { order.push_back("routine"); });
  // Any modal loop the script does not expect is reported as a test failure.
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  // The expectation must be in place before the press, as the menu runs its own loop inside that
  // call and would not return without an answer. The 0 closes it with no command chosen.
  script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(static_cast<rt::HMENU>(rt::SendMessageA(loop.window, rt::MN_GETHMENU, 0, 0)), host.system_menu);
    order.push_back("menu");
    return 0;
  });
  // (15, 15) is inside the icon, which covers 11 to 26 in both directions.
  rt::test::Mouse(hwnd, MouseAction::kPress, 15, 15, rt::VK_RBUTTON);
  rt::test::Mouse(hwnd, MouseAction::kRelease, 15, 15, rt::VK_RBUTTON);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"menu", "routine"}));
}

TEST(CloseEffectFrames, FadeZoomAndWipeStepAsTheEffectsSay) {
  // Fade (and the wipes' frame alpha): a 25th of the alpha less each frame.
  EXPECT_EQ(FadeFrameAlpha(255, 1), 255);
  // The step is a whole number, 255 / 25 = 10, so frame 2 has 245 and frame 25 has 255 - 24 x 10 =
  // 15, not 0.
  EXPECT_EQ(FadeFrameAlpha(255, 2), 245);
  EXPECT_EQ(FadeFrameAlpha(255, 25), 15);
  // Zooming loses 12 a frame, which leaves 255 - 228 = 27 at frame 20.
  EXPECT_EQ(ZoomFrameAlpha(255, 20), 255 - 12 * 19);
  // Zoom: three growing frames around the centre, then two pixels less a frame.
  const struct {
    int frame;
    // Between frames 4 and 20 the width falls from 108 to 76, two pixels in each of 16 frames, and
    // the left edge moves in by one each time, from -4 to 12.
    rt::RECT rect;  // left, top, width, height
  } zoom[] = {{1, {0, 0, 101, 61}}, {3, {-2, -2, 104, 64}}, {4, {-4, -4, 108, 68}}, {20, {12, 12, 76, 36}}};
  for (const auto& z : zoom) EXPECT_EQ(ZoomFrameRect(100, 60, z.frame), z.rect) << "frame " << z.frame;
  // Wipes: the window loses a 25th of its lines a frame; the 100 lines nearest the vanishing edge
  // fade in proportion, even at a low frame alpha, so no band goes blank before its time.
  EXPECT_EQ(WipeFrameOffset(300, 1), 0);
  // 300 / 25 = 12 lines a frame, and after 24 steps 288 are gone.
  EXPECT_EQ(WipeFrameOffset(300, 25), 288);
  const struct {
    int alpha, span, line, expected;
  } lines[] = {{255, 300, 150, 255}, {255, 300, 250, 127}, {255, 300, 299, 2},
               {60, 300, 250, 30},   {255, 300, 300, 0},   {255, 12, 1, 28}};
  for (const auto& l : lines) {
    EXPECT_EQ(WipeLineAlpha(l.alpha, l.span, l.line), l.expected)
        << l.alpha << " " << l.span << " " << l.line;
  }
}

TEST_F(WindowHostTest, EveryCloseEffectEndsWithTheWindowFullyTransparent) {
  for (std::int32_t effect : {1, 2, 3, 4, 5, 6}) {
    WindowHost host(ui);
    // Effect 2 runs on a window that is already layered at alpha 170, the others on ordinary ones,
    // so the effects are tried from both kinds of start.
    const rt::HWND hwnd = Hosted(host, 0, 0, 120, 80, {.frame_bits = 0, .alpha = effect == 2 ? 170 : -1});
    host.CloseEffect(effect);
    // Answering WM_CLOSE with 0 keeps the window alive after the effect, which is what allows its
    // last state to be read.
    host.OnMessage([&](std::int32_t, std::int32_t message) {
      return message == static_cast<std::int32_t>(rt::WM_CLOSE) ? 0 : -1;
    });
    rt::SendMessageA(hwnd, rt::WM_CLOSE, 0, 0);
    EXPECT_TRUE(rt::IsWindow(hwnd));
    EXPECT_EQ(Alpha(rt::test::WindowPixel(hwnd, 60, 40)), 0) << "effect " << effect;
    EXPECT_EQ(host.rebuilding, 0);
    rt::DestroyWindow(hwnd);
  }
}

TEST_F(WindowHostTest, AnimatedShowingFadesAnOrdinaryWindowInAndDropsTheLayeredStyle) {
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 200, 100);
  host.Attach(hwnd, {.theme_colour = kTheme, .frame_bits = 0});
  // The layered style is put on by hand before the first showing. The host was attached without an
  // alpha, so ShowAnimated has to take it off again at the end.
  rt::SetWindowLongA(hwnd, rt::GWL_EXSTYLE, rt::GetWindowLongA(hwnd, rt::GWL_EXSTYLE) | rt::WS_EX_LAYERED);
  host.ShowAnimated(1);
  EXPECT_TRUE(rt::IsWindowVisible(hwnd));
  EXPECT_FALSE(ExStyle(hwnd) & rt::WS_EX_LAYERED);
  EXPECT_EQ(host.rebuilding, 0);
  // Once it is no longer layered, the window depends on WM_PAINT for its content. Invalidating it
  // forces such a paint, so the pixel below does not merely show what the animation left.
  rt::InvalidateRect(hwnd, nullptr, rt::FALSE);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(Shows(rt::test::WindowPixel(hwnd, 100, 50), kTheme)) << "painted from the composition";
}

TEST_F(WindowHostTest, ACopyHasTheFieldsAndItsOwnCaptionButtonsAndSkin) {
  // The patch has the ground's colour, so the skin is plain green; only its size matters here.
  const std::string skin = TwoColourSkin(40, 40, 0xFF00FF00, rt::RectF{0, 0, 1, 1}, 0xFF00FF00);
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 300, 200);
  host.Attach(hwnd, {.skin = skin, .frame_bits = 4 | 8, .no_drag = 1});
  host.CloseEffect(2);
  int clicks = 0;
  host.OnClick([&] { ++clicks; });
  {
    std::unique_ptr<WindowHost> copy = host.Copy();
    EXPECT_EQ(copy->no_drag, 1);
    EXPECT_EQ(copy->close_effect, 2);
    EXPECT_EQ(copy->caption_button_bits, 4 | 8);
    ASSERT_EQ(copy->caption_buttons.size(), 2u);
    EXPECT_NE(copy->caption_buttons[0].get(), host.caption_buttons[0].get());
    EXPECT_EQ(copy->caption_buttons[1]->Code(), kCaptionMaximise);
    EXPECT_EQ(copy->caption_buttons[1]->GetRect(), host.caption_buttons[1]->GetRect());
    EXPECT_EQ(copy->skin_image.Width(), 40u);
    // The copied routine still points at the same counter, so calling it through the copy counts
    // here.
    CallByPointer(copy->on_click);
    EXPECT_EQ(clicks, 1);
  }
  // The copy is gone; the original still has its window, elements and skin.
  EXPECT_EQ(FindWindowIndex(ui, hwnd), host.window_index);
  // The two elements are the original's close and maximise buttons. The copy's own buttons neither
  // stay in the record nor take these out when they are destroyed.
  EXPECT_EQ(WindowRecord(ui, host.window_index)->elements.size(), 2u);
  EXPECT_EQ(host.skin_image.Width(), 40u);
}

TEST_F(WindowHostTest, ALayeredWindowShowsItsSkinAtTheWindowAlpha) {
  const std::string skin = TwoColourSkin(40, 40, 0xFFFF0000, rt::RectF{0, 0, 1, 1}, 0xFFFF0000);
  WindowHost host(ui);
  const rt::HWND hwnd = MakeWindow(0, 0, 200, 100);
  // Blending at the skin's edge is off, because on a skin 40 pixels wide it could tint the point
  // that is measured.
  host.Attach(hwnd, {.skin = skin, .frame_bits = 0, .alpha = 128, .edge_blend = 0});
  rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
  rt::test::ProcessPendingEvents();
  // The skin at alpha 128 over the theme fill at alpha 128: 128 + 128 x (1 - 128 / 255).
  const rt::ARGB on_skin = rt::test::WindowPixel(hwnd, 20, 20);
  EXPECT_NEAR(Alpha(on_skin), 192, 3);
  // No theme colour is given, so it comes from the skin and is red as well. Both layers therefore
  // add the same red, and the premultiplied channel equals the alpha: 128 + 63.7, about 192.
  EXPECT_NEAR(static_cast<int>((on_skin >> 16) & 0xFF), 192, 3) << "premultiplied red";
  EXPECT_LT(on_skin & 0xFF, 8u);
  EXPECT_NEAR(Alpha(rt::test::WindowPixel(hwnd, 150, 50)), 128, 3) << "the theme fill beside the skin";
}

}  // namespace
