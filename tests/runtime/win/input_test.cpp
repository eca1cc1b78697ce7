// Qt input reaching window procedures as messages: mouse, wheel, keys and characters, capture,
// mouse-leave tracking and the window system's own move and size.
#include <gtest/gtest.h>

#include "runtime/win/message_log.h"
#include "runtime/win/system.h"

namespace {

using namespace rt;
using test::MouseAction;
using win_test::MessageLog;

TEST(MouseInput, ButtonsCarryClientCoordinatesAndKeyState) {
  MessageLog log;
  const HWND hwnd = log.Create(100, 100, 200, 150);
  log.Clear();
  test::Mouse(hwnd, MouseAction::kPress, 10, 20, VK_LBUTTON, MK_SHIFT);
  test::Mouse(hwnd, MouseAction::kMove, 15, 25, VK_LBUTTON, MK_SHIFT);
  test::Mouse(hwnd, MouseAction::kRelease, 15, 25);
  // Taken before the right click, so that the last entry is certain to belong to the drag.
  const auto moves = log.Of(WM_MOUSEMOVE);
  test::Mouse(hwnd, MouseAction::kClick, 30, 40, VK_RBUTTON, MK_CONTROL);

  ASSERT_EQ(log.Count(WM_LBUTTONDOWN), 1u);
  EXPECT_EQ(log.Of(WM_LBUTTONDOWN)[0].wparam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(log.Of(WM_LBUTTONDOWN)[0].lparam, MakePointParam(10, 20));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().wparam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(moves.back().lparam, MakePointParam(15, 25));
  ASSERT_EQ(log.Count(WM_LBUTTONUP), 1u);
  // The button is already up when its release is reported, and no modifier was passed, so the key
  // state is empty.
  EXPECT_EQ(log.Of(WM_LBUTTONUP)[0].wparam, 0u);
  ASSERT_EQ(log.Count(WM_RBUTTONDOWN), 1u);
  EXPECT_EQ(log.Of(WM_RBUTTONDOWN)[0].wparam, MK_RBUTTON | MK_CONTROL);
  EXPECT_EQ(log.Count(WM_RBUTTONUP), 1u);

  POINT cursor;
  GetCursorPos(&cursor);
  // The last click was at client (30, 40) in a window at (100, 100).
  EXPECT_EQ(cursor, (POINT{130, 140}));
  // A negative key state means the key is down, so zero or more shows that the button was let go.
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST(MouseInput, DoubleClicksNeedTheClassStyle) {
  struct Case {
    UINT class_style;
    UINT second_press;
  };
  // Only the second press differs: without CS_DBLCLKS it arrives as another plain press.
  for (const Case& c : {Case{CS_DBLCLKS, WM_LBUTTONDBLCLK}, Case{0, WM_LBUTTONDOWN}}) {
    MessageLog log;
    const HWND hwnd = log.Create(0, 0, 100, 100, 0, c.class_style);
    log.Clear();
    test::Mouse(hwnd, MouseAction::kDoubleClick, 5, 24);
    std::vector<UINT> buttons;
    // The three left-button messages have consecutive numbers, so this range keeps them and drops
    // the moves around them.
    for (const auto& entry : log.log)
      if (entry.message >= WM_LBUTTONDOWN && entry.message <= WM_LBUTTONDBLCLK)
        buttons.push_back(entry.message);
    EXPECT_EQ(buttons, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second_press, WM_LBUTTONUP}));
    DestroyWindow(hwnd);
  }
}

TEST(MouseInput, TheWheelCarriesScreenCoordinatesAndTheDelta) {
  MessageLog log;
  const HWND hwnd = log.Create(100, 50, 200, 150);
  log.Clear();
  test::Wheel(hwnd, 20, 30, -WHEEL_DELTA);
  ASSERT_EQ(log.Count(WM_MOUSEWHEEL), 1u);
  const auto wheel = log.Of(WM_MOUSEWHEEL)[0];
  // The delta sits in the high word as a signed 16-bit value; without the cast, -120 would read as
  // 65416.
  EXPECT_EQ(static_cast<std::int16_t>(HiWord(wheel.wparam)), -120);
  // Unlike the button messages, the wheel reports screen positions: 100 + 20 and 50 + 30.
  EXPECT_EQ(wheel.lparam, MakePointParam(120, 80));
}

TEST(KeyInput, KeysGiveVirtualKeysAndCharactersComeAsGbkBytes) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 100, 100);
  log.Clear();
  test::KeyPress(hwnd, VK_RETURN);
  test::TypeText(hwnd, "a商");
  test::KeyPress(hwnd, 'S', test::kAltKey);
  test::KeyPress(hwnd, 'C', MK_CONTROL);

  // The range from WM_KEYDOWN to WM_SYSCHAR takes in plain and system keys with their characters,
  // so an extra message of either kind would break the comparison. Modifiers wrap the key they go
  // with, Alt+S uses the system messages and adds no character, and Ctrl+C gives the control
  // character 3. The Chinese character has no key of its own and comes as two WM_CHAR messages,
  // lead byte first.
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const auto& entry : log.log)
    if (entry.message >= WM_KEYDOWN && entry.message <= WM_SYSCHAR)
      seen.emplace_back(entry.message, entry.wparam);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, VK_RETURN},  {WM_CHAR, 0x0D},          {WM_KEYUP, VK_RETURN},
      {WM_KEYDOWN, 'A'},        {WM_CHAR, 'a'},           {WM_KEYUP, 'A'},
      {WM_CHAR, 0xC9},          {WM_CHAR, 0xCC},  // 商 in GBK, two bytes
      {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'S'},     {WM_SYSKEYUP, 'S'},
      {WM_SYSKEYUP, VK_MENU},   {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'},
      {WM_CHAR, 0x03},          {WM_KEYUP, 'C'},          {WM_KEYUP, VK_CONTROL},
  };
  EXPECT_EQ(seen, expected);
  const auto keyup = log.Of(WM_KEYUP).front();
  // Bit 31 is set when a key goes up. The cast to unsigned keeps the sign of lparam out of the
  // test.
  EXPECT_TRUE(static_cast<std::uint32_t>(keyup.lparam) & 0x80000000u);  // transition state of a release
}

TEST(KeyInput, KeyStateFollowsInputAndTests) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 100, 100);
  bool control_down_inside = false;
  log.handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    // The state is read while the key message is being handled, because the simulated Ctrl is up
    // again once KeyPress returns. The handler answers false, so the message still gets its
    // default handling.
    if (m == WM_KEYDOWN && w == 'V') control_down_inside = GetKeyState(VK_CONTROL) < 0;
    return false;
  };
  test::KeyPress(hwnd, 'V', MK_CONTROL);
  EXPECT_TRUE(control_down_inside);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  SetKeyStateForTest(VK_SHIFT, true);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST(Capture, TheCapturingWindowGetsTheMouseOutsideItself) {
  MessageLog a_log, b_log;
  // Window a starts at the screen origin, so its client coordinates equal the screen coordinates
  // used below.
  const HWND a = a_log.Create(0, 0, 100, 100);
  b_log.Create(300, 0, 100, 100);
  a_log.Clear();
  b_log.Clear();
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  test::MouseAtScreen(MouseAction::kMove, 320, 30);   // over window b
  test::MouseAtScreen(MouseAction::kMove, 500, 400);  // over no window at all
  EXPECT_EQ(b_log.Count(WM_MOUSEMOVE), 0u);
  ASSERT_EQ(a_log.Count(WM_MOUSEMOVE), 2u);
  EXPECT_EQ(a_log.Of(WM_MOUSEMOVE)[0].lparam, MakePointParam(320, 30));
  EXPECT_EQ(a_log.Of(WM_MOUSEMOVE)[1].lparam, MakePointParam(500, 400));

  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
  // With the capture gone the pointer goes to the window under it again: screen x 330 is 30 inside
  // window b, and the count of window a stays at 2.
  test::MouseAtScreen(MouseAction::kMove, 330, 40);
  ASSERT_EQ(b_log.Count(WM_MOUSEMOVE), 1u);
  EXPECT_EQ(b_log.Of(WM_MOUSEMOVE)[0].lparam, MakePointParam(30, 40));
  EXPECT_EQ(a_log.Count(WM_MOUSEMOVE), 2u);
}

TEST(MouseLeave, ALeaveIsPostedOnceForEachTrackingRequest) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 100, 100);
  test::Mouse(hwnd, MouseAction::kMove, 50, 50);
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd;
  ASSERT_TRUE(TrackMouseEvent(&track));
  // A move inside the window leaves the request pending.
  test::Mouse(hwnd, MouseAction::kMove, 60, 50);
  test::ProcessPendingEvents();
  EXPECT_EQ(log.Count(WM_MOUSELEAVE), 0u);

  test::MouseAtScreen(MouseAction::kMove, 400, 300);
  // The first move outside used up the request, so this second one must not add another message.
  // The message is posted, hence the event processing before each count.
  test::MouseAtScreen(MouseAction::kMove, 410, 300);
  test::ProcessPendingEvents();
  EXPECT_EQ(log.Count(WM_MOUSELEAVE), 1u);

  // Asking while the pointer is already outside reports at once; a cancel asks for nothing.
  TrackMouseEvent(&track);
  test::ProcessPendingEvents();
  EXPECT_EQ(log.Count(WM_MOUSELEAVE), 2u);
  // The pointer has to be inside again, or the next request would be answered at once and leave
  // nothing to cancel.
  test::Mouse(hwnd, MouseAction::kMove, 50, 50);
  TrackMouseEvent(&track);
  track.dwFlags = TME_LEAVE | TME_CANCEL;
  TrackMouseEvent(&track);
  test::MouseAtScreen(MouseAction::kMove, 400, 300);
  test::ProcessPendingEvents();
  EXPECT_EQ(log.Count(WM_MOUSELEAVE), 2u);
}

TEST(SizeMove, ACaptionPressMovesTheWindowWithThePointer) {
  MessageLog log;
  const HWND hwnd = log.Create(100, 100, 200, 150);
  log.handler = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
    if (m != WM_LBUTTONDOWN) return false;
    // Passing the press on as a caption hit starts the move loop from inside the button handler;
    // returning true keeps the press from the default procedure.
    SendMessageA(h, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);  // as the window host does
    *result = 0;
    return true;
  };
  test::Mouse(hwnd, MouseAction::kPress, 50, 10);
  // Drops what the press caused, so the counts below cover the drag alone.
  log.Clear();
  test::MouseAtScreen(MouseAction::kMove, 180, 150);
  test::MouseAtScreen(MouseAction::kMove, 190, 160);
  test::MouseAtScreen(MouseAction::kRelease, 190, 160);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // The press was at screen (150, 110) and the pointer ends at (190, 160), so the window shifts by
  // (40, 50) and keeps its size of 200 by 150.
  EXPECT_EQ(rect, (RECT{140, 150, 340, 300}));
  EXPECT_EQ(log.Count(WM_MOUSEMOVE), 0u);  // the move loop keeps the pointer to itself
  EXPECT_GE(log.Count(WM_MOVE), 1u);
  EXPECT_EQ(log.Count(WM_EXITSIZEMOVE), 1u);
}

TEST(SizeMove, SizingFromAnEdgeKeepsTheMinimumTrackingSize) {
  MessageLog log;
  const HWND hwnd = log.Create(100, 100, 200, 150);
  log.handler = [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* result) {
    if (m == WM_LBUTTONDOWN) {
      SendMessageA(h, WM_SYSCOMMAND, SC_SIZE + 8, 0);  // bottom-right
      *result = 0;
      return true;
    }
    // The limits are asked for through a pointer in lparam, and the handler fills in only the
    // minimum.
    if (m == WM_GETMINMAXINFO) {
      ParamAs<MINMAXINFO>(l)->ptMinTrackSize = POINT{120, 40};
      *result = 0;
      return true;
    }
    return false;
  };
  test::Mouse(hwnd, MouseAction::kPress, 195, 145);
  test::MouseAtScreen(MouseAction::kMove, 325, 275);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // The press was at screen (295, 245); moving by (30, 30) takes the bottom-right corner from
  // (300, 250) to (330, 280), while the top-left stays.
  EXPECT_EQ(rect, (RECT{100, 100, 330, 280}));
  // From the press point this is (-195, -145), which would leave 5 by 5, so the minimum of 120 by
  // 40 applies.
  test::MouseAtScreen(MouseAction::kMove, 100, 100);
  test::MouseAtScreen(MouseAction::kRelease, 100, 100);
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect, (RECT{100, 100, 220, 140}));
  ASSERT_FALSE(log.Of(WM_SIZE).empty());
  // The window has no frame, so its client size equals its outer size.
  EXPECT_EQ(log.Of(WM_SIZE).back().lparam, MakePointParam(120, 40));
}

}  // namespace

namespace {

TEST(KeyInput, TextFromAnInputMethodArrivesAsGbkCharacters) {
  win_test::MessageLog log;
  const rt::HWND hwnd = log.Create(0, 0, 100, 100);
  log.Clear();
  rt::test::CommitInputMethodText(hwnd, "红色");
  std::vector<rt::WPARAM> chars;
  // Each GBK byte is a message of its own, so two characters give four, in lead and trail order.
  for (const auto& entry : log.Of(rt::WM_CHAR)) chars.push_back(entry.wparam);
  EXPECT_EQ(chars, (std::vector<rt::WPARAM>{0xBA, 0xEC, 0xC9, 0xAB}));
}

}  // namespace

namespace {

TEST(Cursors, ASetCursorLastsUntilTheNextMoveBringsBackTheClassCursor) {
  using namespace rt;
  EXPECT_EQ(LoadCursorA(0, IDC_SIZEWE), IDC_SIZEWE);
  // An identifier that names no system cursor gives 0.
  EXPECT_EQ(LoadCursorA(0, 12345), 0u);
  win_test::MessageLog log;
  const HWND hwnd = log.Create(0, 0, 100, 100);
  test::Mouse(hwnd, test::MouseAction::kMove, 10, 10);
  // SetCursor returns the cursor it replaces, which is how the current one is observed here. The
  // arrow is the class cursor that MessageLog registers.
  EXPECT_EQ(SetCursor(LoadCursorA(0, IDC_SIZEWE)), IDC_ARROW);
  EXPECT_EQ(SetCursor(LoadCursorA(0, IDC_IBEAM)), IDC_SIZEWE);
  // The move over the window puts the class cursor back, so the next call returns the arrow and
  // not the I-beam set before.
  test::Mouse(hwnd, test::MouseAction::kMove, 12, 10);
  EXPECT_EQ(SetCursor(LoadCursorA(0, IDC_IBEAM)), IDC_ARROW);
}

}  // namespace
