// The menu-window host: where it differs from the window host, and the popup menus it skins.
#include "ui/core/menu_window_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/win/menu.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/module_routines.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;
using ui_test::RecordingElement;

// Creates windows, attaches hosts to them and destroys the windows after each test. Hosts are
// locals of the test bodies, so they are gone before TearDown runs, while the handles stay listed
// here even when a test destroyed its window itself.
class MenuWindowHostTest : public ui_test::StartedUiTest {
 protected:
  void TearDown() override {
    for (rt::HWND hwnd : windows_) rt::DestroyWindow(hwnd);
  }

  rt::HWND MakeWindow(int x, int y, int w, int h, rt::DWORD style = rt::WS_POPUP) {
    const rt::HWND hwnd =
        rt::CreateWindowExA(0, "Zu_ZiraviDI", "menu host", style, x, y, w, h, 0, 0, 0, nullptr);
    windows_.push_back(hwnd);
    return hwnd;
  }

  rt::HWND Hosted(WindowHost& host, int x, int y, int w, int h, WindowHostAttachOptions options = {},
                  rt::DWORD style = rt::WS_POPUP) {
    const rt::HWND hwnd = MakeWindow(x, y, w, h, style);
    // The options are a copy, so filling in a theme colour leaves the caller's untouched.
    if (!options.theme_colour) options.theme_colour = 0x808080;
    host.Attach(hwnd, options);
    rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
    // Showing the window queues messages; they are handled here so that they do not mix with what
    // the test sends later.
    rt::test::ProcessPendingEvents();
    return hwnd;
  }

  // The state that all menu hosts of one test share. Its hook, its list of open menu windows and
  // its fade value are what the tests read to see the hosts' work.
  MenuHostModule module{ui};

 private:
  std::vector<rt::HWND> windows_;
};

using ui_test::Alpha;

// Making a host does not install the hook; attaching the first window does, and it is removed when
// the last attached window is destroyed. Closing one window of two must leave it in place, or the
// other window's menus would lose their look.
TEST_F(MenuWindowHostTest, ThePopupMenuHookLastsWhileAnyWindowOfTheInstanceIsAttached) {
  auto document = std::make_unique<MenuWindowHost>(ui, module);
  MenuWindowHost box(ui, module);
  EXPECT_EQ(module.hook, 0u);
  const rt::HWND a = Hosted(*document, 0, 0, 300, 200, {.frame_bits = 0});
  EXPECT_NE(module.hook, 0u);
  const rt::HWND b = Hosted(box, 320, 0, 200, 100, {.frame_bits = 6});
  rt::DestroyWindow(b);
  EXPECT_NE(module.hook, 0u) << "two records were in the list when the box closed";
  rt::DestroyWindow(a);
  EXPECT_EQ(module.hook, 0u);
  // After the hook has dropped to 0, a new host has to be able to install it again.
  document = std::make_unique<MenuWindowHost>(ui, module);
  Hosted(*document, 0, 0, 300, 200, {.frame_bits = 0});
  EXPECT_NE(module.hook, 0u);
}

// Runs the same steps on a menu host and a plain host to show the difference. Both count into one
// variable, so it must stay 0 after the first window's message and reach 1 after the second's.
TEST_F(MenuWindowHostTest, ActivationNeitherRepaintsTheFocusNorFiresFocusEvents) {
  MenuWindowHost menu_host(ui, module);
  WindowHost plain_host(ui);
  const rt::HWND menu_window = Hosted(menu_host, 0, 0, 300, 200, {.frame_bits = 0});
  const rt::HWND plain_window = Hosted(plain_host, 320, 0, 300, 200, {.frame_bits = 0});
  RecordingElement in_menu(ui), in_plain(ui);
  in_menu.Create(menu_window, {10, 40, 20, 20});
  in_plain.Create(plain_window, {10, 40, 20, 20});
  int blurs = 0;
  menu_host.OnBlur([&] { ++blurs; });
  plain_host.OnBlur([&] { ++blurs; });
  menu_host.SetFocusElement(in_menu.Key());
  plain_host.SetFocusElement(in_plain.Key());
  // Setting the focus may itself send messages to the elements, so the records are emptied and
  // only those caused by the activation message count.
  in_menu.received.clear();
  in_plain.received.clear();

  // A first parameter of 0 says that the window is becoming inactive.
  rt::SendMessageA(menu_window, rt::WM_ACTIVATE, 0, 0);
  EXPECT_EQ(blurs, 0);
  EXPECT_TRUE(in_menu.Of(rt::WM_PAINT).empty());
  rt::SendMessageA(plain_window, rt::WM_ACTIVATE, 0, 0);
  EXPECT_EQ(blurs, 1);
  ASSERT_EQ(in_plain.Of(rt::WM_PAINT).size(), 1u);
  EXPECT_EQ(in_plain.Of(rt::WM_PAINT)[0].lparam, kPaintFocusLost);
}

// The sizing style and the ability to size are separate: the style bit stays on the window while
// the host answers that it cannot be resized and does not take a press on the edge.
TEST_F(MenuWindowHostTest, AFixedWindowKeepsItsSizingBorderButItsEdgesDoNotSize) {
  MenuWindowHost host(ui, module);
  const rt::HWND hwnd =
      Hosted(host, 100, 100, 300, 200, {.frame_bits = 0, .fixed_size = 1}, rt::WS_POPUP | rt::WS_THICKFRAME);
  EXPECT_TRUE(rt::GetWindowLongA(hwnd, rt::GWL_STYLE) & rt::WS_THICKFRAME);
  EXPECT_EQ(host.Resizable(), 0);
  // The point lies 5 pixels from the right side of the 300-pixel window and half way down, away
  // from the corners.
  EXPECT_FALSE(host.EdgeSizing(hwnd, rt::WM_LBUTTONDOWN, rt::MakePointParam(295, 100)));
}

TEST_F(MenuWindowHostTest, TheMouseReachesElementsDuringAFadeIn) {
  MenuWindowHost host(ui, module);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  RecordingElement button(ui);
  button.Create(hwnd, {50, 50, 40, 20});
  int clicks = 0;
  host.OnClick([&] { ++clicks; });
  host.SetBackground({.colour = 0x00FF00, .fade_in = true});
  // The fade must still be running when the click arrives, otherwise the click would prove nothing
  // about it.
  ASSERT_EQ(host.rebuilding, 1);
  // The point is inside the element, which covers x 50 to 89 and y 50 to 69. The click reaches
  // both the element and the host's own click event.
  rt::test::Mouse(hwnd, MouseAction::kClick, 60, 60);
  EXPECT_EQ(button.Of(kMsgClick).size(), 1u);
  EXPECT_EQ(clicks, 1);
  // The fade counts with the value the instance's menu hosts share.
  rt::SendMessageA(hwnd, rt::WM_TIMER, kFadeInTimer, 0);
  // One timer message takes the shared value to 51, a fifth of 255, while the host's own field
  // stays at 0. Code that follows the fade of a menu host has to read the module's value.
  EXPECT_EQ(module.fade_alpha, 51);
  EXPECT_EQ(host.fade_alpha, 0);
}

TEST_F(MenuWindowHostTest, ATimerOfAnElementThatIsGoneIsStopped) {
  MenuWindowHost host(ui, module);
  const rt::HWND hwnd = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  // A timer id holds the window's index in its low 16 bits and the element's number above them.
  // With window index 1, for example, this is 0x00070001. No element was created here, so number 7
  // belongs to nothing.
  const std::uint32_t id = static_cast<std::uint32_t>(host.window_index) | (7u << 16);
  int ticks = 0;
  host.OnMessage([&](std::int32_t, std::int32_t message, std::int32_t wparam) {
    if (message == static_cast<std::int32_t>(rt::WM_TIMER) && static_cast<std::uint32_t>(wparam) == id)
      ++ticks;
    // With this result the host still goes on to its own handling, which stops the timer.
    return -1;
  });
  rt::SetTimer(hwnd, id, 10, 0);
  rt::test::RunEventsUntil([&] { return ticks >= 1; }, 2000);
  // The condition is never met, so this waits the full 100 ms. A timer left running every 10 ms
  // would tick several more times and push the count past 1.
  rt::test::RunEventsUntil([] { return false; }, 100);
  EXPECT_EQ(ticks, 1);
}

TEST_F(MenuWindowHostTest, TheEarlierProcedureStillHearsOfTheWindowsEnd) {
  MenuWindowHost host(ui, module);
  const rt::HWND hwnd = MakeWindow(0, 0, 300, 200);
  std::vector<rt::UINT> earlier;
  // Read before the replacement below, because the recording procedure has to pass messages on to
  // the one it replaces.
  const rt::WNDPROC class_procedure = static_cast<rt::WNDPROC>(rt::GetWindowLongA(hwnd, rt::GWL_WNDPROC));
  rt::SetWindowLongA(
      hwnd, rt::GWL_WNDPROC,
      static_cast<rt::LONG>(rt::RegisterWindowProc([&](rt::HWND h, rt::UINT m, rt::WPARAM w, rt::LPARAM l) {
        earlier.push_back(m);
        return rt::CallWindowProcA(class_procedure, h, m, w, l);
      })));
  // Attaching comes after the recorder is in place, so the recorder is the earlier procedure that
  // the host must keep calling.
  host.Attach(hwnd, {.theme_colour = 0x808080, .frame_bits = 0});
  bool raw_saw_destroy = false;
  host.OnMessage([&](std::int32_t, std::int32_t message) {
    if (message == static_cast<std::int32_t>(rt::WM_DESTROY)) raw_saw_destroy = true;
    return -1;
  });
  // Drops what attaching caused, leaving only the messages of the destruction.
  earlier.clear();
  rt::DestroyWindow(hwnd);
  EXPECT_TRUE(raw_saw_destroy);
  EXPECT_NE(std::find(earlier.begin(), earlier.end(), rt::WM_DESTROY), earlier.end());
  // The instance must hold no record of a window that no longer exists.
  EXPECT_TRUE(ui.windows().empty());
}

// ---- Skinned popup menus ------------------------------------------------------------------------

rt::HMENU SampleMenu() {
  // Items are asked for by position, counted from 0 with the separator included: the plain item is
  // 0, the separator 1, the grayed item 2 and the checked one 3. The caller has to destroy the
  // menu.
  const rt::HMENU menu = rt::CreatePopupMenu();
  rt::AppendMenuA(menu, rt::MF_STRING, 101, "打开\tCtrl+O");
  rt::AppendMenuA(menu, rt::MF_SEPARATOR, 0, nullptr);
  rt::AppendMenuA(menu, rt::MF_STRING | rt::MF_GRAYED, 102, "删除");
  rt::AppendMenuA(menu, rt::MF_STRING | rt::MF_CHECKED, 103, "显示");
  return menu;
}

bool Bluish(rt::ARGB pixel) {
  // White and the greys have as much red as blue, so the limit on red is what tells the selection
  // bar from the light ground.
  const int r = (pixel >> 16) & 0xFF, b = pixel & 0xFF;
  return b > 120 && r < 60;
}

TEST_F(MenuWindowHostTest, PopupMenusShowThePaintedPictureAndTheSelectedItemInBlue) {
  MenuWindowHost host(ui, module);
  const rt::HWND owner = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  const rt::HMENU menu = SampleMenu();
  // Kept to check that showing a skinned menu leaves the system's fade setting as it was.
  const rt::BOOL fade_before = rt::CurrentSystemSettings().menu_fade;
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  // TrackPopupMenu does not return until the menu closes, so the checks are registered beforehand
  // and run while it is open. Pending() being 0 afterwards proves that they ran.
  script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND window = loop.window;
    EXPECT_TRUE(rt::GetWindowLongA(window, rt::GWL_EXSTYLE) & rt::WS_EX_LAYERED);
    EXPECT_EQ(module.menu_windows.size(), 1u);
    rt::RECT w, first, separator, grayed;
    rt::GetWindowRect(window, &w);
    rt::GetMenuItemRect(owner, menu, 0, &first);
    rt::GetMenuItemRect(owner, menu, 1, &separator);
    rt::GetMenuItemRect(owner, menu, 2, &grayed);
    // Item rectangles are in screen coordinates while pixels are read relative to the menu window,
    // so the window's top is subtracted.
    const int first_y = (first.top + first.bottom) / 2 - w.top;
    // Normal look: translucent white, the grey column on the left, the separator's silver line.
    const rt::ARGB ground = rt::test::WindowPixel(window, (first.right - first.left) - 10, first_y);
    EXPECT_NEAR(Alpha(ground), 240, 3);
    EXPECT_GT(ground & 0xFF, 200u);
    const rt::ARGB column = rt::test::WindowPixel(window, 10, first_y);
    EXPECT_LT(column & 0xFF, ground & 0xFF);
    // The line lies 3 pixels below the separator's top, and the pixel 1 below the top is still
    // ground. At x 60 both are clear of the grey column on the left.
    const rt::ARGB line = rt::test::WindowPixel(window, 60, separator.top - w.top + 3);
    const rt::ARGB beside = rt::test::WindowPixel(window, 60, separator.top - w.top + 1);
    EXPECT_LT(line & 0xFF, beside & 0xFF);
    EXPECT_FALSE(Bluish(rt::test::WindowPixel(window, 40, first_y)));

    // Selecting the first item copies its blue look; the grayed item shows no bar.
    rt::test::MouseAtScreen(MouseAction::kMove, (first.left + first.right) / 2,
                            (first.top + first.bottom) / 2);
    EXPECT_EQ(module.menu_windows[0].selected_item, 0);
    EXPECT_TRUE(Bluish(rt::test::WindowPixel(window, (first.right - first.left) - 10, first_y)));
    rt::test::MouseAtScreen(MouseAction::kMove, (grayed.left + grayed.right) / 2,
                            (grayed.top + grayed.bottom) / 2);
    // A grayed item does become the selected one, but gets no blue bar, and the first item has to
    // lose its bar in the same step.
    EXPECT_EQ(module.menu_windows[0].selected_item, 2);
    EXPECT_FALSE(Bluish(rt::test::WindowPixel(window, (first.right - first.left) - 10, first_y)));
    EXPECT_FALSE(Bluish(rt::test::WindowPixel(window, 40, (grayed.top + grayed.bottom) / 2 - w.top)));
    return 0;
  });
  rt::TrackPopupMenu(menu, rt::TPM_RETURNCMD, 40, 40, 0, owner, nullptr);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(module.menu_windows.empty()) << "the closed menu's record and buffers are released";
  // The setting is compared after the menu has closed, since only then must any change for its
  // display have been undone.
  EXPECT_EQ(rt::CurrentSystemSettings().menu_fade, fade_before);
  rt::DestroyMenu(menu);
}

// The pointer leaving every menu window takes the hovered item back to its normal look.
TEST_F(MenuWindowHostTest, AHoveredItemLooksNormalAgainOnceThePointerLeavesEveryMenu) {
  MenuWindowHost host(ui, module);
  const rt::HWND owner = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  const rt::HMENU menu = SampleMenu();
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND window = loop.window;
    rt::RECT w, first;
    rt::GetWindowRect(window, &w);
    rt::GetMenuItemRect(owner, menu, 0, &first);
    const int first_y = (first.top + first.bottom) / 2 - w.top;
    rt::test::MouseAtScreen(MouseAction::kMove, (first.left + first.right) / 2,
                            (first.top + first.bottom) / 2);
    // The item has to be selected and blue first, or its normal look afterwards would prove
    // nothing.
    EXPECT_EQ(module.menu_windows[0].selected_item, 0);
    EXPECT_TRUE(Bluish(rt::test::WindowPixel(window, (first.right - first.left) - 10, first_y)));
    // The window's rectangle is in screen coordinates, so this point is 40 pixels beyond its lower
    // right corner. A selected item of -1 stands for none.
    rt::test::MouseAtScreen(MouseAction::kMove, w.right + 40, w.bottom + 40);
    EXPECT_EQ(module.menu_windows[0].selected_item, -1);
    EXPECT_FALSE(Bluish(rt::test::WindowPixel(window, (first.right - first.left) - 10, first_y)));
    return 0;
  });
  rt::TrackPopupMenu(menu, rt::TPM_RETURNCMD, 40, 40, 0, owner, nullptr);
  EXPECT_EQ(script.Pending(), 0);
  rt::DestroyMenu(menu);
}

TEST_F(MenuWindowHostTest, TheSystemMenuOfAnAttachedWindowIsLeftToTheSystem) {
  MenuWindowHost host(ui, module);
  const rt::HWND owner = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0xFF});
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    // A menu that is skinned becomes a layered window with a record in the module. The system menu
    // must show neither, even though the attached window has the hook installed.
    EXPECT_FALSE(rt::GetWindowLongA(loop.window, rt::GWL_EXSTYLE) & rt::WS_EX_LAYERED);
    EXPECT_EQ(rt::GetPropA(loop.window, "menu_pro"), 0u);
    EXPECT_TRUE(module.menu_windows.empty());
    return 0;
  });
  // FALSE asks for the window's own system menu instead of resetting it. That menu belongs to the
  // window, so the test does not destroy it.
  rt::TrackPopupMenu(rt::GetSystemMenu(owner, rt::FALSE), rt::TPM_RETURNCMD, 40, 40, 0, owner, nullptr);
  EXPECT_EQ(script.Pending(), 0);
}

TEST_F(MenuWindowHostTest, ACopyIsAMenuWindowHostOfTheSameModule) {
  MenuWindowHost host(ui, module);
  Hosted(host, 0, 0, 300, 200, {.frame_bits = 6});
  const std::unique_ptr<WindowHost> copy = host.Copy();
  // Copy returns a pointer to the base type; the cast gives null if the copy were only a plain
  // window host. The value 6 checked below comes from the frame bits that the original was
  // attached with.
  auto* menu_copy = dynamic_cast<MenuWindowHost*>(copy.get());
  ASSERT_NE(menu_copy, nullptr);
  EXPECT_EQ(menu_copy->caption_button_bits, 6);
}

TEST_F(MenuWindowHostTest, CheckedItemsShowACheckMarkAndSubMenuItemsAnArrow) {
  MenuWindowHost host(ui, module);
  const rt::HWND owner = Hosted(host, 0, 0, 300, 200, {.frame_bits = 0});
  const rt::HMENU sub = rt::CreatePopupMenu();
  rt::AppendMenuA(sub, rt::MF_STRING, 201, "子项");
  const rt::HMENU menu = rt::CreatePopupMenu();
  // For an item that opens a sub-menu, the id parameter carries the sub-menu's handle. Destroying
  // the parent menu then destroys the sub-menu as well.
  rt::AppendMenuA(menu, rt::MF_POPUP, static_cast<std::uint32_t>(sub), "更多");
  rt::AppendMenuA(menu, rt::MF_STRING | rt::MF_CHECKED, 102, "显示");
  rt::AppendMenuA(menu, rt::MF_STRING, 103, "隐藏");
  rt::test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND window = loop.window;
    rt::RECT w;
    rt::GetWindowRect(window, &w);
    // Dark pixels (well below the translucent white ground) in a box of the window.
    auto dark = [&](int left, int top, int right, int bottom) {
      int n = 0;
      const rt::test::WindowPixels shown(window);
      for (int x = left; x < right; ++x) {
        // The comparison counts as 1 or 0, so the sum is the number of dark pixels.
        for (int y = top; y < bottom; ++y) n += (shown.At(x, y) & 0xFF) < 150;
      }
      return n;
    };
    std::vector<rt::RECT> items(3);
    for (rt::UINT p = 0; p < 3; ++p) rt::GetMenuItemRect(owner, menu, p, &items[p]);
    // The offsets count from the item's left edge and cover its full height, turned from screen
    // into window coordinates.
    auto box = [&](int p, int from, int to) {
      const rt::RECT& i = items[p];
      return dark(i.left - w.left + from, i.top - w.top, i.left - w.left + to, i.bottom - w.top);
    };
    const int iw = items[0].right - items[0].left;
    // The mark is looked for in columns 3 to 16 and the arrow in the columns from 8 to 3 pixels
    // before the right edge. Item 2 has neither, so a count of 0 there shows that the ground and
    // the text add no dark pixels to those strips.
    EXPECT_GT(box(1, 3, 17), 5) << "the check mark of the checked item";
    EXPECT_EQ(box(2, 3, 17), 0) << "no mark on an unchecked item";
    EXPECT_GT(box(0, iw - 8, iw - 2), 3) << "the sub-menu arrow";
    EXPECT_EQ(box(2, iw - 8, iw - 2), 0);
    return 0;
  });
  rt::TrackPopupMenu(menu, rt::TPM_RETURNCMD, 40, 40, 0, owner, nullptr);
  EXPECT_EQ(script.Pending(), 0);
  rt::DestroyMenu(menu);
}

}  // namespace
