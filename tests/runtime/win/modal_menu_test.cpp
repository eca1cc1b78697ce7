// Modal loops driven by a script, popup menus with their queries, the thread hook on menu
// windows, and the About box.
#include <gtest/gtest.h>

#include "runtime/gdi/gdi.h"
#include "runtime/win/menu.h"
#include "runtime/win/message_log.h"
#include "runtime/win/system.h"

namespace {

using namespace rt;
using test::ModalScript;
using win_test::MessageLog;

// A box as the message box runs it: its own window and a GetMessageA loop until the window is
// gone. Enter closes it with 5, Esc with 1.
int RunBox(MessageLog& log, int* loops) {
  // Runs until the window is destroyed or GetMessageA answers 0. A result of 0 means that neither
  // Enter nor Esc reached the box, and loops counts the messages taken from the queue.
  const HWND box = log.Create(200, 200, 120, 60);
  int result = 0;
  log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_KEYDOWN) return false;
    if (w == VK_RETURN) result = 5;
    if (w == VK_ESCAPE) result = 1;
    // Posting lets the key handler finish first. WM_CLOSE then comes through the loop below and,
    // as the handler declines it, the default procedure destroys the window and IsWindow ends the
    // loop. Any other key closes the box as well, with result 0.
    PostMessageA(h, WM_CLOSE, 0, 0);
    *r = 0;
    return true;
  };
  MSG msg;
  *loops = 0;
  while (IsWindow(box)) {
    // A script that answers the loop makes this call return 0 while the box is still open.
    if (!GetMessageA(&msg, 0, 0, 0)) break;
    ++*loops;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return result;
}

TEST(ModalLoops, AScriptedAnswerDrivesAMessageLoopWithoutWaiting) {
  std::vector<std::string> failures;
  // Failures are collected instead of reported, so the test can check that there were none.
  ModalScript script([&](const std::string& what) { failures.push_back(what); });
  // Expectations are used up in the order they were added, one for each loop. Returning nullopt
  // lets the loop run on and handle the key just pressed; returning a value would end it.
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) {
    EXPECT_EQ(GetWindowTextString(loop.window), "test");
    test::KeyPress(loop.window, VK_RETURN);
    return std::nullopt;
  });
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) {
    test::KeyPress(loop.window, VK_ESCAPE);
    return std::nullopt;
  });
  MessageLog log;
  int loops = 0;
  EXPECT_EQ(RunBox(log, &loops), 5);
  EXPECT_EQ(RunBox(log, &loops), 1);
  // Nothing pending means that both expectations met their loop.
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(failures.empty());
}

TEST(ModalLoops, AnUnexpectedLoopIsReportedAndEnded) {
  std::vector<std::string> failures;
  // The report is what this test wants to see, so it goes into a list; win_test::ReportFailure
  // would fail the test itself.
  ModalScript script([&](const std::string& what) { failures.push_back(what); });
  MessageLog log;
  // Starts at -1, so the 0 checked below must have been written by RunBox.
  int loops = -1;
  EXPECT_EQ(RunBox(log, &loops), 0);  // GetMessageA answered 0 at once: nothing was pressed
  EXPECT_EQ(loops, 0);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("unexpected modal loop"), std::string::npos);
}

// A loop a script answers leaves its box open; the next loop is announced all the same, so one
// answered box cannot swallow every later box of the process.
TEST(ModalLoops, ALoopAfterAnAnsweredOneIsAnnouncedWhileTheFirstBoxIsStillOpen) {
  std::vector<std::string> failures;
  ModalScript script([&](const std::string& what) { failures.push_back(what); });
  // The fixed answer ends the first loop before any message is taken, so nothing closes that box.
  script.Answer(ModalKind::kMessageLoop, 0);
  script.Expect(ModalKind::kMessageLoop, [](const ModalLoop& loop) {
    test::KeyPress(loop.window, VK_RETURN);
    return std::nullopt;
  });
  // This log must outlive the second run: its destructor destroys the window, and the point is
  // that the first box is still open.
  MessageLog first;
  int loops = -1;
  EXPECT_EQ(RunBox(first, &loops), 0);
  EXPECT_EQ(loops, 0);
  MessageLog second;
  EXPECT_EQ(RunBox(second, &loops), 5);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(failures.empty());
}

TEST(ModalLoops, TheAboutBoxIsALoopAScriptAnswers) {
  ModalScript script(win_test::ReportFailure);
  script.Answer(ModalKind::kAboutBox, 0);
  EXPECT_TRUE(ShellAboutA(0, "Tarvin服装鞋帽全面管理", "经销商 电话", 0));
  ASSERT_EQ(script.Seen().size(), 1u);
  // The title is the application name passed in, with a prefix added.
  EXPECT_EQ(script.Seen()[0].title, "关于 Tarvin服装鞋帽全面管理");
  EXPECT_EQ(script.Seen()[0].text, "经销商 电话");
}

// Builds the menu shared by the tests below, which rely on its layout: position 0 is command 101,
// 1 a separator, 2 the grayed 102, 3 a sub-menu holding the checked 201, and 4 the default item
// 103.
HMENU ToolsMenu() {
  const HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 101, "重新登陆\tCtrl+L");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 102, "帮助");
  const HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING | MF_CHECKED, 201, "库存总表");
  // With MF_POPUP the identifier argument carries the handle of the sub-menu, so this item has no
  // command of its own.
  AppendMenuA(menu, MF_POPUP, sub, "检查");
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, 103, "检查并升级版本");
  return menu;
}

TEST(Menus, ItemQueriesGiveTextsStatesAndIdentifiers) {
  const HMENU menu = ToolsMenu();
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetMenuItemID(menu, 0), 101u);
  EXPECT_EQ(GetMenuItemID(menu, 3), 0xFFFFFFFFu);  // opens a sub-menu
  EXPECT_EQ(GetMenuItemID(menu, 9), 0xFFFFFFFFu);
  char text[260];
  // The length counts bytes: 8 for four Chinese characters, 1 for the tab and 6 for "Ctrl+L".
  EXPECT_EQ(GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION), 15);
  EXPECT_STREQ(text, "重新登陆\tCtrl+L");
  EXPECT_EQ(GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION), 0);
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), MF_GRAYED);
  // For an item that opens a sub-menu, the bits above the low byte hold the number of items in it,
  // here 1.
  EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_POPUP | (1u << 8));
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), MF_DEFAULT);
  EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND), MF_CHECKED);  // commands are found in sub-menus
  MENUITEMINFOA info;
  info.fMask = MIIM_CHECKMARKS;
  EXPECT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &info));
  EXPECT_EQ(info.hbmpChecked, 0u);
  EXPECT_FALSE(GetMenuItemInfoA(menu, 7, TRUE, &info));
  // The return value is the state before the change, so 0 means the item was unchecked.
  EXPECT_EQ(CheckMenuItem(menu, 101, MF_CHECKED), 0u);
  EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_TRUE(DestroyMenu(menu));
  // A destroyed handle gives -1, which tells it from an empty menu with a count of 0.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST(Menus, TheSystemMenuFollowsTheWindowState) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 200, 100);
  // The popup created by the log has none of these styles. The minimise box is left out on
  // purpose, because its item must show as grayed.
  SetWindowLongA(hwnd, GWL_STYLE,
                 GetWindowLongA(hwnd, GWL_STYLE) | WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME);
  const HMENU menu = GetSystemMenu(hwnd, FALSE);
  EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu);
  EXPECT_EQ(GetMenuItemCount(menu), 7);
  ModalScript script(win_test::ReportFailure);
  // The states are read while the menu is open. The window is not maximized, so restore is grayed
  // and maximize is not.
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop&) {
    EXPECT_EQ(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);  // no minimise box
    // Returning a value ends the menu as if this command had been chosen, with no click needed.
    return std::optional<int>(SC_MAXIMIZE);
  });
  // Without TPM_RETURNCMD the choice arrives as WM_COMMAND.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 10, 10, 0, hwnd, nullptr));
  // The command is posted to the window, so it shows up in the log only after the queue has run.
  test::ProcessPendingEvents();
  ASSERT_EQ(log.Count(WM_COMMAND), 1u);
  EXPECT_EQ(log.Of(WM_COMMAND)[0].wparam, SC_MAXIMIZE);
}

TEST(Menus, ARunningMenuIsChosenWithThePointerAndReportsSelectionChanges) {
  MessageLog owner_log;
  const HWND owner = owner_log.Create(0, 0, 300, 300);
  const HMENU menu = ToolsMenu();
  std::vector<int> selections;
  // Notes the position of each newly selected item and passes every message on to the procedure
  // that the hook stored as a window property. Without that call the menu window would lose its
  // own behaviour.
  const WNDPROC watch = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == MN_SELECTITEM) selections.push_back(static_cast<int>(w));
    return CallWindowProcA(static_cast<WNDPROC>(GetPropA(h, "menu_pro")), h, m, w, l);
  });
  // The thread hook subclasses every popup-menu window as it is created.
  int menu_windows = 0;
  const HHOOK hook = SetWindowsHookExA(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        const CWPSTRUCT* sent = ParamAs<CWPSTRUCT>(l);
        char name[128] = {};
        // WM_CREATE is sent once for each window, so the count below equals the number of menu
        // windows. "#32768" is the class name Windows gives to popup menus.
        if (code == HC_ACTION && sent && sent->message == WM_CREATE && GetClassNameA(sent->hwnd, name, 127) &&
            std::string(name) == "#32768") {
          ++menu_windows;
          // SetWindowLongA returns the procedure it replaces, and that is the one watch needs to
          // call.
          SetPropA(sent->hwnd, "menu_pro",
                   static_cast<HANDLE32>(SetWindowLongA(sent->hwnd, GWL_WNDPROC, static_cast<LONG>(watch))));
        }
        return CallNextHookEx(0, code, w, l);
      },
      0, GetCurrentThreadId());
  ASSERT_NE(hook, 0u);

  ModalScript script(win_test::ReportFailure);
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    EXPECT_EQ(SendMessageA(loop.window, MN_GETHMENU, 0, 0), static_cast<LRESULT>(menu));
    RECT first, third;
    EXPECT_TRUE(GetMenuItemRect(owner, menu, 0, &first));
    EXPECT_TRUE(GetMenuItemRect(owner, menu, 2, &third));
    // The bottom edge of a RECT is exclusive, so the third item may start exactly where the first
    // one ends, but not above it.
    EXPECT_GT(third.top, first.bottom - 1);
    // Aims at the middle of each item, first at position 0 and then at position 2, which gives the
    // first two selections checked below.
    test::MouseAtScreen(test::MouseAction::kMove, (first.left + first.right) / 2,
                        (first.top + first.bottom) / 2);
    test::MouseAtScreen(test::MouseAction::kMove, (third.left + third.right) / 2,
                        (third.top + third.bottom) / 2);
    test::MouseAtScreen(test::MouseAction::kClick, (third.left + third.right) / 2,
                        (third.top + third.bottom) / 2);
    // The grayed item does not end the menu; the last one does.
    EXPECT_TRUE(test::ClickMenuItem(103));
    return std::nullopt;
  });
  // TPM_RETURNCMD makes the chosen command the return value.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 103);
  // The sub-menu was never opened, so there is a single menu window.
  EXPECT_EQ(menu_windows, 1);
  ASSERT_GE(selections.size(), 3u);
  EXPECT_EQ(selections[0], 0);
  EXPECT_EQ(selections[1], 2);
  // Command 103 sits at position 4, and its click selects it last.
  EXPECT_EQ(selections.back(), 4);
  RECT gone;
  EXPECT_FALSE(GetMenuItemRect(owner, menu, 0, &gone));  // the menu window is gone
  // The hook procedure refers to local variables, so it has to be removed before the test returns.
  // A second removal finds nothing.
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_FALSE(UnhookWindowsHookEx(hook));
}

TEST(Menus, SubMenusOpenFromTheirItemAndKeysRunTheMenu) {
  MessageLog owner_log;
  const HWND owner = owner_log.Create(0, 0, 300, 300);
  const HMENU menu = ToolsMenu();
  ModalScript script(win_test::ReportFailure);
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    RECT item;
    GetMenuItemRect(owner, menu, 3, &item);
    // Resting on the item opens its sub-menu, and only then can command 201 be clicked.
    test::MouseAtScreen(test::MouseAction::kMove, item.left + 5, item.top + 5);
    EXPECT_TRUE(test::ClickMenuItem(201));  // the sub-menu shows
    (void)loop;
    return std::nullopt;
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 201);

  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    // Nothing is selected at first, so one Down lands on position 0, which is command 101.
    test::KeyPress(loop.window, VK_DOWN);
    test::KeyPress(loop.window, VK_RETURN);
    return std::nullopt;
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 101);

  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    test::KeyPress(loop.window, VK_ESCAPE);
    return std::nullopt;
  });
  // Leaving with Esc chooses nothing, which TPM_RETURNCMD reports as 0.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 0);
  EXPECT_EQ(script.Pending(), 0);
}

TEST(Menus, AHookedMenuWindowCanBeMadeLayeredAndDrawnByItsSubclass) {
  MessageLog owner_log;
  const HWND owner = owner_log.Create(0, 0, 300, 300);
  const HMENU menu = ToolsMenu();
  BOOL fade_inside = TRUE;
  const WNDPROC skin = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    const WNDPROC previous = static_cast<WNDPROC>(GetPropA(h, "menu_pro"));
    // The picture needs the window's size, so it is made on WM_SIZE, and only once the window can
    // name its menu.
    if (m == WM_SIZE && SendMessageA(h, MN_GETHMENU, 0, 0) != 0) {
      // Reads the current fade setting, to be put back after the style change.
      BOOL fade = TRUE;
      SystemParametersInfoA(SPI_GETMENUFADE, 0, &fade, 0);
      // The new value is the pointer argument itself, not something it points to: nullptr switches
      // fading off, and the cast below passes the old value in the same way.
      SystemParametersInfoA(SPI_SETMENUFADE, 0, nullptr, SPIF_SENDCHANGE);
      // Read between the two changes, so the test can tell that fading really was off at that
      // point.
      SystemParametersInfoA(SPI_GETMENUFADE, 0, &fade_inside, 0);
      SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_LAYERED);
      SystemParametersInfoA(SPI_SETMENUFADE, 0, reinterpret_cast<void*>(static_cast<std::intptr_t>(fade)),
                            SPIF_SENDCHANGE);
      RECT r;
      GetWindowRect(h, &r);
      BITMAPINFO info;
      info.bmiHeader.biWidth = r.right - r.left;
      // A negative height makes the rows run from top to bottom; the pixel loop negates it again
      // to get a positive count.
      info.bmiHeader.biHeight = -(r.bottom - r.top);
      void* bits = nullptr;
      const HDC dc = CreateCompatibleDC(0);
      const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
      const HGDIOBJ old = SelectObject(dc, bitmap);
      auto* pixels = static_cast<std::uint32_t*>(bits);
      // Alpha and each colour are 0xF0. AC_SRC_ALPHA expects colours already multiplied by alpha,
      // so no colour may exceed it.
      for (int i = 0; i < info.bmiHeader.biWidth * -info.bmiHeader.biHeight; ++i) pixels[i] = 0xF0F0F0F0;
      const SIZE size{r.right - r.left, r.bottom - r.top};
      const POINT origin{0, 0};
      // The constant alpha of 255 leaves the blending to the alpha of each pixel.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      UpdateLayeredWindow(h, 0, nullptr, &size, dc, &origin, 0, &blend, ULW_ALPHA);
      // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
      // back first.
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    // Sizing is passed on as well, after the picture has been set.
    return CallWindowProcA(previous, h, m, w, l);
  });
  const HHOOK hook = SetWindowsHookExA(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) -> LRESULT {
        const CWPSTRUCT* sent = ParamAs<CWPSTRUCT>(l);
        char name[128] = {};
        if (sent && sent->message == WM_CREATE && GetClassNameA(sent->hwnd, name, 127) &&
            std::string(name) == "#32768")
          SetPropA(sent->hwnd, "menu_pro",
                   static_cast<HANDLE32>(SetWindowLongA(sent->hwnd, GWL_WNDPROC, static_cast<LONG>(skin))));
        return CallNextHookEx(0, code, w, l);
      },
      0, GetCurrentThreadId());
  ModalScript script(win_test::ReportFailure);
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    EXPECT_EQ(test::WindowPixel(loop.window, 10, 10), 0xF0F0F0F0u);  // the subclass's picture
    // Answering 0 closes the menu without a choice.
    return std::optional<int>(0);
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 40, 0, owner, nullptr), 0);
  EXPECT_FALSE(fade_inside);
  // Starts as FALSE, so the TRUE below must come from the setting.
  BOOL fade = FALSE;
  SystemParametersInfoA(SPI_GETMENUFADE, 0, &fade, 0);
  EXPECT_TRUE(fade);  // set back
  UnhookWindowsHookEx(hook);
}

}  // namespace
