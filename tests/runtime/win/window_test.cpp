// Windows, classes, procedures, subclassing, messages and properties.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/app/app.h"
#include "runtime/win/message_log.h"
#include "runtime/win/system.h"

namespace {

using namespace rt;
using win_test::MessageLog;

// Checks the rules of the window layer: class registration, creation and destruction, subclass
// chains, sent and posted messages, properties, placement, focus, an adopted edit control and
// shutdown. A MessageLog usually creates the window and records what reaches its procedure; a test
// can set its handler, which writes a result and returns true for a message it answers. Creation
// logs messages of its own, so tests clear the log before counting. Sent messages are handled
// before the call returns, while posted ones need the event loop to run.
LRESULT Sink(HWND, UINT, WPARAM, LPARAM) { return 7; }

TEST(WindowClasses, SecondRegistrationOfANameFailsAndTheFirstStays) {
  WNDCLASSEXA first;
  first.lpfnWndProc = WindowProcOf(&Sink);
  first.lpszClassName = "Zu_ZiraviDI";
  EXPECT_NE(RegisterClassExA(&first), 0);
  WNDCLASSEXA second = first;
  second.lpfnWndProc = WindowProcOf(&DefWindowProcA);
  EXPECT_EQ(RegisterClassExA(&second), 0);
  second.lpszClassName = "zu_ziravidi";  // class names ignore case
  EXPECT_EQ(RegisterClassExA(&second), 0);

  const HWND hwnd = CreateWindowExA(0, "Zu_ZiraviDI", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_NE(hwnd, 0u);
  // Sink answers 7 to everything, which tells it apart from DefWindowProcA, the procedure both
  // refused registrations carried.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 7);  // the first procedure answers
  char name[32];
  // The count leaves out the terminator, and the name keeps the spelling of the first
  // registration.
  EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 11);
  EXPECT_STREQ(name, "Zu_ZiraviDI");
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
}

TEST(WindowLifecycle, CreationSendsCreateSizeMoveAndDestructionReachesChildrenAfterTheParent) {
  MessageLog parent_log, child_log;
  const HWND parent = parent_log.Create(100, 80, 300, 200);
  ASSERT_GE(parent_log.log.size(), 3u);
  EXPECT_EQ(parent_log.Count(WM_CREATE), 1u);
  ASSERT_FALSE(parent_log.Of(WM_SIZE).empty());
  // The size travels in one value, width in the low word and height in the high word: 200 * 65536
  // + 300. WM_MOVE packs x and y the same way.
  EXPECT_EQ(parent_log.Of(WM_SIZE).front().lparam, MakePointParam(300, 200));
  EXPECT_EQ(parent_log.Of(WM_MOVE).front().lparam, MakePointParam(100, 80));

  WNDCLASSEXA child_class;
  // The order has to be checked inside the child's WM_DESTROY. Once DestroyWindow returns, both
  // counts are 1 whichever window heard first.
  child_class.lpfnWndProc = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) {
    child_log.log.push_back({m, w, l});
    if (m == WM_DESTROY) {
      EXPECT_EQ(parent_log.Count(WM_DESTROY), 1u);  // the parent heard first
    }
    return DefWindowProcA(h, m, w, l);
  });
  child_class.lpszClassName = "child";
  RegisterClassExA(&child_class);
  const HWND child =
      CreateWindowExA(0, "child", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent, 0, 0, nullptr);
  ASSERT_NE(child, 0u);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(child, &rect));
  // A child is placed relative to its parent but reported in screen coordinates: 100 + 10 across
  // and 80 + 20 down.
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 100);

  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_EQ(child_log.Count(WM_DESTROY), 1u);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
}

TEST(WindowLifecycle, StaleAndUnknownHandlesAreRefused) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  DestroyWindow(hwnd);
  log.Clear();
  // The first handle was valid until its window was destroyed; the others never came from a
  // creation call here. Each call must report failure through its own return value.
  for (HWND bad : {hwnd, HWND{0}, HWND{12345}, HWND{0x10FFFFFF}}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SendMessageA(bad, WM_USER, 1, 2), 0);
    // Zero is replaced here because Win32 accepts a post to a null window and treats it as a
    // message for the thread.
    EXPECT_FALSE(PostMessageA(bad == 0 ? 12345 : bad, WM_USER, 1, 2));
    EXPECT_EQ(SetWindowLongA(bad, GWL_STYLE, 0), 0);
    EXPECT_EQ(GetDC(bad), 0u);
    EXPECT_FALSE(SetPropA(bad, "addr_wnd", 5));
    EXPECT_EQ(GetPropA(bad, "addr_wnd"), 0u);
    EXPECT_EQ(SetTimer(bad, 1, 10, 0), 0u);
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(bad));
    RECT rect;
    EXPECT_FALSE(GetWindowRect(bad, &rect));
    EXPECT_EQ(CallWindowProcA(0x35FFFFFF, bad, WM_USER, 0, 0), 0);
  }
  // The log was cleared after the destruction, so an entry here would mean a stale handle still
  // reached the old procedure.
  EXPECT_TRUE(log.log.empty());
}

TEST(Subclassing, ProceduresRunNewestFirstAndUnhandledMessagesFallBackToTheDefault) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 80, 60);
  std::vector<std::string> order;
  // Captured by reference, because each value is known only once SetWindowLongA has installed the
  // procedure and returned the one before it. Both must be filled in before a message passes down
  // the chain.
  WNDPROC saved_b = 0, saved_c = 0;
  const WNDPROC b = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) order.push_back("B");
    if (m == WM_USER + 1) return 100;  // B finishes this one itself
    return CallWindowProcA(saved_b, h, m, w, l);
  });
  const WNDPROC c = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) order.push_back("C");
    return CallWindowProcA(saved_c, h, m, w, l);
  });
  const LONG original = GetWindowLongA(hwnd, GWL_WNDPROC);
  saved_b = static_cast<WNDPROC>(SetWindowLongA(hwnd, GWL_WNDPROC, static_cast<LONG>(b)));
  saved_c = static_cast<WNDPROC>(SetWindowLongA(hwnd, GWL_WNDPROC, static_cast<LONG>(c)));
  EXPECT_EQ(static_cast<LONG>(saved_b), original);
  // C saved B, and B saved the original, so a message runs through C, then B, then the log's
  // procedure.
  EXPECT_EQ(saved_c, b);

  log.Clear();
  SendMessageA(hwnd, WM_USER, 0, 0);
  // The digit is how often the original procedure logged the message, so "A1" means the chain
  // reached it exactly once.
  order.push_back(std::string("A").append(std::to_string(log.Count(WM_USER))));
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A1"}));
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 100);
  // C passed the message on, but B returned 100 without calling further, so the original never saw
  // it.
  EXPECT_EQ(log.Count(WM_USER + 1), 0u);

  // WM_SETTEXT passes the whole chain and the default stores the text (GBK).
  EXPECT_TRUE(SetWindowTextA(hwnd, "商品资料"));
  EXPECT_EQ(GetWindowTextString(hwnd), "商品资料");
  // Each of these characters takes two bytes in GBK. Five bytes leave room for four and the
  // terminator, which is two whole characters out of four.
  char buffer[5];
  EXPECT_EQ(GetWindowTextA(hwnd, buffer, sizeof buffer), 4);  // never splits a character
  EXPECT_STREQ(buffer, "商品");

  // Restoring the saved procedure takes the subclass out.
  SetWindowLongA(hwnd, GWL_WNDPROC, static_cast<LONG>(saved_c));
  // The subclasses come off in reverse order: the line above put B back, and this one puts back
  // what B had replaced.
  SetWindowLongA(hwnd, GWL_WNDPROC, original);
  order.clear();
  SendMessageA(hwnd, WM_USER, 0, 0);
  EXPECT_TRUE(order.empty());
}

TEST(Messages, SendMessageIsSynchronousAndReentrantInsideAHandler) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  int depth = 0, deepest = 0;
  log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* result) {
    if (m != WM_USER) return false;
    // Goes above 1 only if the nested send runs inside the outer one. A queued send would leave
    // the deepest level at 1 and give the outer level no inner result to add.
    ++depth;
    deepest = std::max(deepest, depth);
    // Counts down by sending to itself; each level adds its own value to the inner result.
    *result = static_cast<LRESULT>(w) + (w > 0 ? SendMessageA(h, WM_USER, w - 1, 0) : 0);
    --depth;
    return true;
  };
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 4, 0), 4 + 3 + 2 + 1);
  // The values 4, 3, 2, 1 and 0 each take a level, so there are five levels although the last adds
  // nothing to the sum of 10.
  EXPECT_EQ(deepest, 5);
  EXPECT_EQ(depth, 0);
}

TEST(Messages, PostedMessagesWaitForTheLoopAndArriveInOrder) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  log.Clear();
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER, 1, 0));
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER, 2, 0));
  // Posting only queues the message, so the procedure has seen nothing yet.
  EXPECT_EQ(log.Count(WM_USER), 0u);
  test::ProcessPendingEvents();
  ASSERT_EQ(log.Count(WM_USER), 2u);
  EXPECT_EQ(log.Of(WM_USER)[0].wparam, 1u);
  EXPECT_EQ(log.Of(WM_USER)[1].wparam, 2u);

  // A message posted to a window that is gone by then is dropped.
  PostMessageA(hwnd, WM_USER, 3, 0);
  DestroyWindow(hwnd);
  test::ProcessPendingEvents();
  // The log was not cleared, so the count staying at 2 shows that the third message never arrived.
  EXPECT_EQ(log.Count(WM_USER), 2u);
}

// A program run ends by releasing the application (ShutdownProcess) with a wake still pending; the
// application made next delivers posted messages as before.
TEST(Messages, PostedMessagesArriveAfterTheApplicationIsMadeAgain) {
  {
    // The inner scope ends this log before the application is released. Its window is already
    // destroyed, with a posted message still queued for it.
    MessageLog log;
    const HWND gone = log.Create(0, 0, 50, 50);
    PostMessageA(gone, WM_USER, 1, 0);
    DestroyWindow(gone);
  }
  ShutdownProcess();
  // The application has to exist again before the next window is created.
  EnsureApplication();
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  log.Clear();
  EXPECT_TRUE(PostMessageA(hwnd, WM_USER, 2, 0));
  test::ProcessPendingEvents();
  ASSERT_EQ(log.Count(WM_USER), 1u);
  // The value 2 tells this message from the one posted before the shutdown, which carried 1.
  EXPECT_EQ(log.Of(WM_USER)[0].wparam, 2u);
}

TEST(Messages, StructuresTravelInParameterBlocksOfTheirOwnType) {
  MINMAXINFO info;
  // Declared outside the inner scope so that the same value can be tried again after its block has
  // ended.
  LPARAM param;
  {
    ParamBlock block(&info);
    param = block.param();
    EXPECT_EQ(ParamAs<MINMAXINFO>(param), &info);
    EXPECT_EQ(ParamAs<WINDOWPOS>(param), nullptr);  // another type is refused
  }
  // The lookup gives null instead of a stale pointer, so a handler must test the result before
  // using it.
  EXPECT_EQ(ParamAs<MINMAXINFO>(param), nullptr);  // and so is a block that has ended
}

TEST(Properties, ANamedValueIsKeptUntilRemoved) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  EXPECT_TRUE(SetPropA(hwnd, "addr_wnd", 0x1234));
  EXPECT_TRUE(SetPropA(hwnd, "msg_wnd", 48));
  EXPECT_EQ(GetPropA(hwnd, "addr_wnd"), 0x1234u);
  // Removal hands back the stored value. A missing name gives 0, so a stored zero could not be
  // told from no property.
  EXPECT_EQ(RemovePropA(hwnd, "msg_wnd"), 48u);
  EXPECT_EQ(GetPropA(hwnd, "msg_wnd"), 0u);
  EXPECT_EQ(RemovePropA(hwnd, "menu_pro"), 0u);
}

TEST(WindowState, ShowMoveSizeMaximiseToTheWorkAreaAndRestore) {
  SystemSettings settings = CurrentSystemSettings();
  settings.work_area = RECT{0, 0, 800, 560};
  SetSystemSettingsForTest(settings);
  MessageLog log;
  const HWND hwnd = log.Create(50, 50, 300, 200, 0);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(MoveWindow(hwnd, 60, 70, 320, 210, TRUE));
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // The right and bottom edges are position plus size: 60 + 320 and 70 + 210.
  EXPECT_EQ(rect, (RECT{60, 70, 380, 280}));

  log.Clear();
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  // The window is asked for its limits once on the way to being maximised, which gives its
  // procedure a chance to change them.
  EXPECT_EQ(log.Count(WM_GETMINMAXINFO), 1u);
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect, (RECT{0, 0, 800, 560}));
  ASSERT_FALSE(log.Of(WM_SIZE).empty());
  EXPECT_EQ(log.Of(WM_SIZE).back().wparam, SIZE_MAXIMIZED);

  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(hwnd));
  GetWindowRect(hwnd, &rect);
  // Restoring returns to the place set by MoveWindow just before maximising, not to the one given
  // at creation.
  EXPECT_EQ(rect, (RECT{60, 70, 380, 280}));

  // The return value tells whether the window was disabled before the call: false here, and true
  // for the call that enables it again.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST(WindowState, ThePositionChangingMessageMayAlterTheNewPlace) {
  MessageLog log;
  const HWND hwnd = log.Create(10, 10, 100, 100);
  log.handler = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT* result) {
    if (m != WM_WINDOWPOSCHANGING) return false;
    // The structure is changed in place and the caller reads it back, so x becomes 222 instead of
    // 30 while y stays at the requested 40.
    if (auto* pos = ParamAs<WINDOWPOS>(l)) pos->x = 222;
    *result = 0;
    return true;
  };
  SetWindowPos(hwnd, 0, 30, 40, 100, 100, SWP_NOZORDER);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 222);
  EXPECT_EQ(rect.top, 40);
}

TEST(WindowState, FocusAndActivationSendTheirMessages) {
  MessageLog first_log, second_log;
  const HWND first = first_log.Create(0, 0, 100, 100);
  const HWND second = second_log.Create(200, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), second);  // the last shown
  first_log.Clear();
  second_log.Clear();
  // Focusing a window that is not active also activates it, so one call produces both the focus
  // and the activation messages.
  SetFocus(first);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(second_log.Count(WM_KILLFOCUS), 1u);
  ASSERT_EQ(second_log.Count(WM_ACTIVATE), 1u);
  EXPECT_EQ(second_log.Of(WM_ACTIVATE)[0].wparam, WA_INACTIVE);
  // Checked access throws if the message never came, so the test fails instead of reading from an
  // empty list.
  EXPECT_EQ(first_log.Of(WM_ACTIVATE).at(0).wparam, WA_ACTIVE);
  EXPECT_EQ(first_log.Count(WM_SETFOCUS), 1u);
}

}  // namespace

namespace {

using namespace rt;

TEST(AdoptedControls, AControlWidgetSharesTheTopLevelWindowAndFallsBackToQtThroughTheDefault) {
  win_test::MessageLog host_log;
  const HWND host = host_log.Create(0, 0, 300, 120);
  const HWND edit = test::CreateLineEditChild(host, 20, 30, 200, 24);
  ASSERT_NE(edit, 0u);
  RECT rect;
  GetWindowRect(edit, &rect);
  EXPECT_EQ(rect, (RECT{20, 30, 220, 54}));

  // A subclass swallows 'x'; everything else goes on to the default, which is Qt's own handling.
  WNDPROC saved = 0;
  std::vector<UINT> chars;
  const WNDPROC subclass = RegisterWindowProc([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Recorded before the swallowing test, so 'x' appears in this list although it never reaches
    // the control's text.
    if (m == WM_CHAR) chars.push_back(static_cast<UINT>(w));
    if (m == WM_CHAR && w == 'x') return 0;
    return CallWindowProcA(saved, h, m, w, l);
  });
  saved = static_cast<WNDPROC>(SetWindowLongA(edit, GWL_WNDPROC, static_cast<LONG>(subclass)));
  // The control takes the focus before any text is typed into it.
  SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  test::TypeText(edit, "axb");
  EXPECT_EQ(chars, (std::vector<UINT>{'a', 'x', 'b'}));
  EXPECT_EQ(test::LineEditText(edit), "ab");

  // The host's own surface and the control show in one rendering of the top-level window.
  EXPECT_EQ(test::WindowImageSize(host), (SIZE{300, 120}));
  DestroyWindow(host);
  // The adopted control belongs to the host, so destroying the host must make its handle invalid
  // too.
  EXPECT_FALSE(IsWindow(edit));
}

// Shut-down deletes every top-level window once. A child made a popup stays inside its parent's
// widget while it is a top-level window itself: deleting the parent takes it along, and it must not
// be deleted again after (the windows come in no set order, so several pairs make that order come
// up). Run in a child process: a window deleted twice ends it.
TEST(ShutDown, AWindowItsOwnerTookAlongIsNotDeletedTwice) {
  // This style runs the test program afresh for the child, so it does not inherit the state
  // earlier tests left in this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 is reached only if ShutdownProcess returns; a crash ends the child by a signal and
  // fails the test. The empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        MessageLog log;
        for (int k = 0; k < 16; ++k) {
          const HWND owner = log.Create(10 * k, 0, 60, 40);
          char name[64];
          // The inner window reuses the class the log registered for its owner, so no class has to
          // be registered here.
          GetClassNameA(owner, name, sizeof name);
          const HWND inner =
              CreateWindowExA(0, name, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner, 0, 0, nullptr);
          // The new style leaves out WS_CHILD, which is what turns the child into a popup after it
          // was created inside its owner.
          SetWindowLongA(inner, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
        }
        test::ProcessPendingEvents();
        ShutdownProcess();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
