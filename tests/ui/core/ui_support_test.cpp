/*
 * Tests what the UI support sets up for an instance: its module state, window classes, font choice
 * and fallback, font sharing, and the window procedure of message boxes. Window classes belong to
 * the whole process and the first registration of a name wins, so tests that use the box class
 * must all register it with the same options. The message box tests also share the thread's
 * message queue and read it through Queued, which empties it up to a marker.
 */
#include "ui/core/ui_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/shared_font.h"
#include "ui/core/ui_instance.h"

namespace {

using namespace tarvin::ui;

// Starts from the current settings and replaces two fields, so the rest of the system settings
// stay as they were.
void SetCaptionFont(const std::string& name, bool available = true) {
  rt::SystemSettings settings = rt::CurrentSystemSettings();
  settings.caption_font = name;
  settings.nonclient_metrics_available = available;
  rt::SetSystemSettingsForTest(settings);
}

TEST(UiSupport, StartingAnInstanceSetsUpItsModuleState) {
  UiLibraryInstance ui;
  EXPECT_EQ(InitUiSupportModule(ui), 0);
  EXPECT_EQ(ui.timer_interval, 80u);
  EXPECT_EQ(ui.os_major_version, 6);
  EXPECT_EQ(ui.caption_sprite.Width(), 729u);
  EXPECT_EQ(ui.caption_sprite.Height(), 20u);
  ASSERT_NE(ui.ui_font, 0u);
  EXPECT_EQ(GetFontFamilyName(ui.ui_font), "宋体") << "宋体 wins whatever the system fonts are";
}

TEST(UiSupport, TheFirstRegistrationOfTheWindowClassStaysInForce) {
  // The box class as the finance instance registers it: a class registered once per process must
  // not take another procedure for the box tests that run after this one.
  UiLibraryInstance main_window,
      finance({.window_class = "Zu_ZiraviDI_MsgBox", .message_box_class_procedure = true});
  // Both classes have to be registered by their instances first; otherwise the attempts below
  // would succeed and put the other procedure in force.
  StartUiSupport(main_window);
  StartUiSupport(finance);
  // Answers 7 to everything, so a window of a class that had taken this procedure would give
  // itself away.
  const rt::WNDPROC other =
      rt::RegisterWindowProc([](rt::HWND, rt::UINT, rt::WPARAM, rt::LPARAM) { return 7; });
  EXPECT_FALSE(RegisterUiWindowClass(other)) << "Zu_ZiraviDI exists already";
  EXPECT_FALSE(RegisterUiWindowClass(other, "Zu_ZiraviDI_MsgBox"));
  // A new name is accepted with the same procedure, so the refusals above depend on the class name
  // alone.
  EXPECT_TRUE(RegisterUiWindowClass(other, "Zu_Other"));

  const rt::HWND window =
      rt::CreateWindowExA(0, "Zu_ZiraviDI", "", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0u);
  // 0x8001 lies in the range for application messages, which the default handling answers with 0.
  EXPECT_EQ(rt::SendMessageA(window, 0x8001, 0, 0), 0)
      << "the library's default procedure, not the other one";
  rt::DestroyWindow(window);
}

TEST(UiSupport, TheSystemFontNameFallsBackToSimSun) {
  // Two instances on purpose: this one has its UI font, while the one below is never started and
  // so has none.
  UiLibraryInstance started;
  StartUiSupport(started);
  // As while the UI font is being picked: no UI font yet to fall back on.
  UiLibraryInstance ui;
  // Only an available caption font with an accepted name is used; an unknown name, or metrics that
  // can't be read, ends at 宋体.
  struct Case {
    std::string caption;
    bool available;
    std::string expected;
  } cases[] = {
      {"黑体", true, "黑体"},
      {"Tahoma", true, "宋体"},
      {"No Such Font Anywhere", true, "宋体"},
      {"黑体", false, "宋体"},
  };
  for (const Case& c : cases) {
    // Set before each call because the name is worked out from the settings in force at that
    // moment.
    SetCaptionFont(c.caption, c.available);
    EXPECT_EQ(GetSystemFontName(ui), c.expected) << c.caption;
  }
  SetCaptionFont("黑体");
  EXPECT_EQ(GetSystemFontName(ui, 4), "宋体") << "only menu, caption and message fonts exist";
  // Once an instance has its UI font, an unknown name makes a font of that family.
  SetCaptionFont("No Such Font Anywhere");
  // The same unknown name gave 宋体 for the instance without a UI font; here it is returned as it
  // stands.
  EXPECT_EQ(GetSystemFontName(started), "No Such Font Anywhere");
}

TEST(UiSupport, AnUnknownFamilyFallsBackToTheUiFontsFamily) {
  UiLibraryInstance ui;
  StartUiSupport(ui);
  // The result is a font made for the caller even when the family is replaced, which is why the
  // test deletes it.
  const rt::GpFont font = CreateGdipFont(ui, "No Such Font Anywhere", 20, rt::FontStyleBold);
  ASSERT_NE(font, 0u);
  EXPECT_EQ(GetFontFamilyName(font), "宋体");
  rt::GdipDeleteFont(font);

  UiLibraryInstance without_font;
  // An instance that was not started has no UI font, so the fallback has no family to take and the
  // result is 0.
  EXPECT_EQ(CreateGdipFont(without_font, "No Such Font Anywhere", 20, 0), 0u) << "no UI font to fall back on";
  EXPECT_EQ(GetFontFamilyName(0), "");
}

TEST(UiSupport, ElementsShareTheUiFontUnlessTheyAskForTheirOwn) {
  UiLibraryInstance ui;
  StartUiSupport(ui);
  // Asks GDI+ for the font's family, which fails once the font has been deleted; this makes
  // deletion visible without any access to the wrapper.
  const auto alive = [](rt::GpFont font) {
    rt::GpFontFamily family = 0;
    const bool ok = rt::GdipGetFamily(font, &family) == rt::Ok;
    rt::GdipDeleteFontFamily(family);
    return ok;
  };
  // With no family, size or style asked for, the instance's own font is handed out, not a copy of
  // it.
  const rt::GpFont shared = ElementFont(ui, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(shared, ui.ui_font);
  // The second argument lets the wrapper see that it was given the UI font itself, so it doesn't
  // count as owner and reset leaves the font alone.
  SharedElementFont borrowed(shared, ui.ui_font);
  EXPECT_FALSE(borrowed.owned());
  borrowed.reset();
  EXPECT_TRUE(alive(ui.ui_font)) << "the UI font is never deleted by an element";

  // Asking for a size alone is enough to get a separate font; what was left open is filled in from
  // the defaults.
  const rt::GpFont own = ElementFont(ui, std::nullopt, 18.0f, std::nullopt);
  ASSERT_NE(own, ui.ui_font);
  EXPECT_EQ(GetFontFamilyName(own), "宋体") << "the UI font's family by default";
  SharedElementFont first(own, ui.ui_font);
  // Both wrappers now hold one font. Resetting the first must not delete it, and resetting the
  // second, as the last holder, must.
  SharedElementFont copy = first;
  first.reset();
  EXPECT_TRUE(alive(copy.get())) << "a copy keeps the font the original let go of";
  copy.reset();
  EXPECT_FALSE(alive(own)) << "the last one deletes it";
}

}  // namespace

namespace {

constexpr rt::UINT kMarker = 0x8123;

// The messages queued before a marker posted now, each dispatched; the quit message reads as
// WM_QUIT.
std::vector<rt::UINT> Queued() {
  // Posted to the thread, not to a window, and behind whatever is waiting, so reaching it means
  // the earlier messages have been handled.
  rt::PostMessageA(0, kMarker, 0, 0);
  std::vector<rt::UINT> seen;
  rt::MSG msg;
  while (true) {
    if (!rt::GetMessageA(&msg, 0, 0, 0)) {
      EXPECT_EQ(msg.wParam, 0u) << "quit code";
      seen.push_back(rt::WM_QUIT);
      // Goes on after a quit message, because the marker still has to be taken out or it would end
      // the next call too early.
      continue;
    }
    if (msg.message == kMarker) return seen;
    // Empty messages are passed over, so they don't appear in the lists the tests compare.
    if (msg.message == 0) continue;
    seen.push_back(msg.message);
    // Dispatching is part of the test: a queued WM_CLOSE reaches its window here and destroys it.
    rt::DispatchMessageA(&msg);
  }
}

}  // namespace

TEST(UiSupport, AMessageBoxClassClosesOnEscAndEndsTheModalLoopWhenDestroyed) {
  UiLibraryInstance box_class({.window_class = "Zu_ZiraviDI_MsgBox", .message_box_class_procedure = true});
  UiLibraryInstance plain;
  StartUiSupport(box_class);
  StartUiSupport(plain);
  auto make_window = [](const char* class_name) {
    const rt::HWND window =
        rt::CreateWindowExA(0, class_name, "", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Both windows get the property, so the difference in their behaviour comes from the class
    // alone.
    rt::SetPropA(window, "msg_wnd", 16);
    return window;
  };

  const rt::HWND box = make_window("Zu_ZiraviDI_MsgBox");
  ASSERT_NE(box, 0u);
  // Any other key gets the default answer; only Esc is treated specially.
  EXPECT_EQ(rt::SendMessageA(box, rt::WM_KEYDOWN, 'A', 0), rt::DefWindowProcA(box, rt::WM_KEYDOWN, 'A', 0));
  EXPECT_EQ(rt::SendMessageA(box, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0), 0);
  // Esc only posts WM_CLOSE. Dispatching it destroys the box, and the quit message posted by that
  // lands behind the marker, so it turns up in the second call and not in this one.
  EXPECT_EQ(Queued(), std::vector<rt::UINT>{rt::WM_CLOSE}) << "Esc closes the box";
  EXPECT_FALSE(rt::IsWindow(box)) << "the default answer to WM_CLOSE destroys it";
  EXPECT_EQ(Queued(), std::vector<rt::UINT>{rt::WM_QUIT}) << "its destruction ends the modal loop, once";

  const rt::HWND window = make_window("Zu_ZiraviDI");
  ASSERT_NE(window, 0u);
  rt::SendMessageA(window, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0);
  // Also shows that the box left nothing in the queue.
  EXPECT_TRUE(Queued().empty()) << "Esc means nothing to the library's default class";
  rt::DestroyWindow(window);
  EXPECT_TRUE(Queued().empty()) << "nor does its destruction end a loop";
}

TEST(UiSupport, DestroyingAMessageBoxClassWindowDropsItsIconPropertyAndPostsOneQuit) {
  UiLibraryInstance box_class({.window_class = "Zu_ZiraviDI_MsgBox", .message_box_class_procedure = true});
  StartUiSupport(box_class);
  const rt::HWND window =
      rt::CreateWindowExA(0, "Zu_ZiraviDI_MsgBox", "", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0u);
  rt::SetPropA(window, "msg_wnd", 48);
  // WM_DESTROY sent on its own, so the window is still there to be looked at afterwards.
  rt::SendMessageA(window, rt::WM_DESTROY, 0, 0);
  EXPECT_EQ(rt::GetPropA(window, "msg_wnd"), 0u);
  // Read before the real destruction below, which sends WM_DESTROY again; the list thus holds the
  // result of the single message sent above.
  EXPECT_EQ(Queued(), std::vector<rt::UINT>{rt::WM_QUIT});
  rt::DestroyWindow(window);
}
