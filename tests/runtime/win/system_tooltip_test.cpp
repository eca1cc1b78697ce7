// System settings in one place, the single-instance named event, beeps, the clipboard, and the
// tooltip control.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "runtime/files/files.h"
#include "runtime/win/message_log.h"
#include "runtime/win/system.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using namespace rt;
using win_test::MessageLog;

// Exercises the runtime's own versions of Win32 system calls: settings, named events, beeps,
// clipboard text and the tooltip control. Settings are changed by copying the current ones,
// editing the copy and installing it; nothing reads the copy until SetSystemSettingsForTest runs.
// The event tests use child processes, because the point is what others see while a handle is
// open. The tooltip test registers tools through Tip, then moves a simulated mouse and runs
// events, since a tip shows only after a timed delay.
TEST(SystemSettings, EverythingReadFromTheSystemComesFromOnePlaceTestsSet) {
  SystemSettings settings = CurrentSystemSettings();
  settings.screen = RECT{0, 0, 1280, 800};
  settings.work_area = RECT{0, 0, 1280, 760};
  settings.max_track_width = 1292;
  settings.max_track_height = 812;
  settings.caption_font = "Tahoma";
  SetSystemSettingsForTest(settings);

  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CXMAXTRACK), 1292);
  EXPECT_EQ(GetSystemMetrics(SM_CYMAXTRACK), 812);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1280, 760}));
  EXPECT_EQ(GetOsMajorVersion(), 6u);

  NONCLIENTMETRICSA metrics;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  EXPECT_STREQ(metrics.lfCaptionFont.lfFaceName, "Tahoma");
  EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, "微软雅黑");
  metrics.cbSize = 344;  // only the 340-byte form is known
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 344, &metrics, 0));
  settings.nonclient_metrics_available = false;
  SetSystemSettingsForTest(settings);
  // The size goes back to the accepted form, so the refusal below can come only from the
  // availability flag.
  metrics.cbSize = sizeof metrics;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));

  // Starts as TRUE so that the FALSE expected below must have been written by the read. The set
  // call carries its value in the pointer argument, where null means off.
  BOOL value = TRUE;
  EXPECT_TRUE(SystemParametersInfoA(SPI_SETMENUANIMATION, 0, nullptr, SPIF_SENDCHANGE));
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &value, 0));
  EXPECT_FALSE(value);

  SetCursorPosForTest(POINT{17, 23});
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor, (POINT{17, 23}));
}

// What a second process of the same user sees of a named event: 1 when it exists.
int OpenInChild(const char* name) {
  const pid_t child = fork();
  // _exit skips the exit handlers and the flushing of buffered output the child inherited from the
  // test process. The exit status carries the answer back.
  if (child == 0) _exit(OpenEventA(EVENT_ALL_ACCESS, FALSE, name) != 0 ? 1 : 0);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that ended abnormally gives -1, which matches neither expected answer.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NamedEvents, AnEventExistsForOtherProcessesWhileItsCreatorHoldsIt) {
  // The process id keeps test runs going on at the same time from sharing an event.
  const std::string name = "Tarvin服装鞋帽全面管理 test " + std::to_string(getpid());
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str()), 0u);
  EXPECT_EQ(OpenInChild(name.c_str()), 0);
  const HANDLE32 event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  ASSERT_NE(event, 0u);
  EXPECT_EQ(OpenInChild(name.c_str()), 1);
  const HANDLE32 opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
  EXPECT_NE(opened, 0u);
  EXPECT_TRUE(CloseHandle(opened));
  EXPECT_EQ(OpenInChild(name.c_str()), 1);  // closing an opened handle keeps the event
  EXPECT_TRUE(CloseHandle(event));
  // The first close used the handle up, so a second one must fail.
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(OpenInChild(name.c_str()), 0);
}

TEST(NamedEvents, OfProcessesCreatingAnEventAtOnceExactlyOneIsToldItMadeIt) {
  const std::string name = "Tarvin服装鞋帽全面管理 race " + std::to_string(getpid());
  testing_support::TempFolder folder;
  const std::string arrived = rt::ToOsPath(folder.File("arrived"));
  constexpr int kChildren = 6;
  // Each child reports 1 if it made the event, 0 if it found one, 2 if it got no handle and 3 for
  // another error.
  const std::vector<int> results = testing_support::RunChildrenTogether(kChildren, [&](int) {
    const HANDLE32 event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
    if (event == 0) return 2;
    // Read straight after the creation, before the calls in MeetAll can change it.
    const DWORD error = GetLastError();
    // A child leaving early could free the name and let a second child become a maker too.
    testing_support::MeetAll(arrived, kChildren);  // every child keeps its handle until all have tried
    return error == 0 ? 1 : (error == ERROR_ALREADY_EXISTS ? 0 : 3);
  });
  int makers = 0;
  for (int r : results) {
    EXPECT_LE(r, 1);
    makers += r == 1 ? 1 : 0;
  }
  EXPECT_EQ(makers, 1);
  // The children have ended and their handles with them, so the name is free and this creation
  // counts as the first.
  const HANDLE32 mine = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), 0u);
  const HANDLE32 again = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(again);
  CloseHandle(mine);
}

TEST(Beeps, EachBeepIsSoundedAndNoted) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(MB_ICONHAND);
  // The whole list is compared, so the order matters and a stray beep fails the test.
  EXPECT_EQ(BeepsForTest(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONHAND}));
}

TEST(Clipboard, TextRoundTripsAsGbk) {
  SetClipboardText("红色 XL");
  EXPECT_EQ(GetClipboardText(), "红色 XL");
}

// Holds one tool's description for the add, update and delete messages. Owner and key together
// identify the tool, so both must stay the same between messages. TTF_SUBCLASS makes the tooltip
// watch the owner's mouse messages itself, so the test relays none.
struct Tip {
  TOOLINFOA info;
  explicit Tip(HWND owner, std::uint32_t key, RECT rect, const char* text) {
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = key;
    info.rect = rect;
    info.lpszText = text;
  }
  LRESULT Send(HWND tooltip, UINT message) {
    // The block has to outlive the send. SendMessageA returns only after the message is handled,
    // so a local is enough.
    ParamBlock block(&info);
    return SendMessageA(tooltip, message, 0, block.param());
  }
};

TEST(Tooltips, ToolsAreAddedUpdatedAndDeletedAndShowAfterTheDelay) {
  MessageLog log;
  const HWND owner = log.Create(0, 0, 200, 100);
  const HWND tooltip =
      CreateWindowExA(0, "tooltips_class32", nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_NE(tooltip, 0u);
  SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Tip skin(owner, 1, RECT{10, 10, 40, 30}, "点我可以换肤哟");
  Tip other(owner, 2, RECT{100, 10, 140, 30}, "关闭");
  EXPECT_TRUE(skin.Send(tooltip, TTM_ADDTOOLA));
  EXPECT_TRUE(other.Send(tooltip, TTM_ADDTOOLA));
  SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 30);
  // The return value is the previous width, and -1 means no limit was set.
  EXPECT_EQ(SendMessageA(tooltip, TTM_SETMAXTIPWIDTH, 0, 1024), -1);
  test::TooltipInfo info = test::Tooltip(tooltip);
  EXPECT_EQ(info.tool_count, 2);
  EXPECT_EQ(info.max_width, 1024);
  EXPECT_EQ(info.initial_delay, 30);

  test::Mouse(owner, test::MouseAction::kMove, 20, 20);
  EXPECT_FALSE(test::Tooltip(tooltip).showing);  // not before the delay
  ASSERT_TRUE(test::RunEventsUntil([&] { return test::Tooltip(tooltip).showing; }));
  EXPECT_EQ(test::Tooltip(tooltip).text, "点我可以换肤哟");

  skin.info.lpszText = "换肤";
  // Changes the text of the tip already on show, without a new delay.
  skin.Send(tooltip, TTM_UPDATETIPTEXTA);
  EXPECT_EQ(test::Tooltip(tooltip).text, "换肤");
  SendMessageA(tooltip, TTM_POP, 0, 0);
  EXPECT_FALSE(test::Tooltip(tooltip).showing);

  // Moving onto another tool starts its own delay; deleting the tool stops it.
  test::Mouse(owner, test::MouseAction::kMove, 110, 20);
  other.Send(tooltip, TTM_DELTOOLA);
  EXPECT_EQ(test::Tooltip(tooltip).tool_count, 1);
  // The condition is never true, so events run up to the limit of 80, well past the initial delay
  // of 30. A delay left running would have shown its tip by then.
  test::RunEventsUntil([] { return false; }, 80);
  EXPECT_FALSE(test::Tooltip(tooltip).showing);

  // A press hides a tip that shows.
  test::Mouse(owner, test::MouseAction::kMove, 25, 20);
  ASSERT_TRUE(test::RunEventsUntil([&] { return test::Tooltip(tooltip).showing; }));
  test::Mouse(owner, test::MouseAction::kPress, 25, 20);
  EXPECT_FALSE(test::Tooltip(tooltip).showing);
  test::Mouse(owner, test::MouseAction::kRelease, 25, 20);
  EXPECT_TRUE(DestroyWindow(tooltip));
}

}  // namespace
