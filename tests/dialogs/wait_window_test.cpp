// The wait window: the busy cursor from the call until the first look after the operation ended.
#include "dialogs/wait_window.h"

#include <gtest/gtest.h>

#include "dialogs_fixture.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"

namespace {

using namespace tarvin::dialogs;
using dialogs_test::DialogsTest;
namespace test = rt::test;

// 时钟1 stands for the caller's operation: a nonzero interval means it is running, 0 that it has
// ended. The wait window looks at it on a clock of its own.
class WaitWindowTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_TRUE(时钟1.Create(Window(), "时钟1"));
    Show();
  }
  // The caller's protocol, with its guard against a second start.
  bool Start() {
    if (时钟1.Interval() != 0) return false;
    // Set before the window opens, so that its looks find the operation running.
    时钟1.SetInterval(500);
    wait.WaitWindowOpen(Window(), 时钟1.Handle(), Window());
    return true;
  }
  // Fires the window's own clock at once instead of waiting for it; the wait window must be open.
  void Look() { test::FireTimer(rt::FindControl(wait.Window(), "本地时钟")); }

  rt::Timer 时钟1;
  WaitWindow wait;
};

TEST_F(WaitWindowTest, TheBusyCursorLastsUntilTheFirstLookAfterTheOperationEnded) {
  ASSERT_TRUE(Start());
  ASSERT_NE(wait.Window(), 0u);
  // The window itself stays hidden; the busy cursor is all the user sees.
  EXPECT_FALSE(rt::IsWindowVisible(wait.Window()));
  EXPECT_EQ(rt::BusyCursorDepth(), 1);
  Look();  // still running
  EXPECT_NE(wait.Window(), 0u);
  EXPECT_EQ(rt::BusyCursorDepth(), 1);
  时钟1.SetInterval(0);
  EXPECT_EQ(rt::BusyCursorDepth(), 1);  // until the next look
  Look();
  EXPECT_EQ(wait.Window(), 0u);
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
}

TEST_F(WaitWindowTest, ItsOwnClockLooksEveryHalfSecond) {
  ASSERT_TRUE(Start());
  时钟1.SetInterval(0);
  // No look is forced here: the real clock has to fire, and 3000 ms leaves ample time for a
  // half-second interval.
  EXPECT_TRUE(test::RunEventsUntil([&] { return wait.Window() == 0; }, 3000));
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
}

TEST_F(WaitWindowTest, AGuardedSecondStartDoesNothingAndAnUnguardedOneKeepsOneWindow) {
  ASSERT_TRUE(Start());
  const rt::HWND first = wait.Window();
  EXPECT_FALSE(Start());
  // Goes past the guard. The cursor depth must stay at 1, or the single close below would leave
  // the cursor busy.
  wait.WaitWindowOpen(Window(), 时钟1.Handle(), Window());
  EXPECT_EQ(wait.Window(), first);
  EXPECT_EQ(rt::BusyCursorDepth(), 1);
  时钟1.SetInterval(0);
  Look();
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_TRUE(Start());  // a new operation opens a new wait window
  EXPECT_NE(wait.Window(), 0u);
  EXPECT_EQ(rt::BusyCursorDepth(), 1);
}

TEST_F(WaitWindowTest, ItClosesWhenItsOwnerGoes) {
  rt::Form owner;
  ASSERT_TRUE(owner.Create("商品单据", "商品单据"));
  // Opened without Start, which would make the test's window the owner. The interval stays at 500,
  // so only the owner's end can close the wait window.
  时钟1.SetInterval(500);
  wait.WaitWindowOpen(Window(), 时钟1.Handle(), owner.Handle());
  ASSERT_NE(wait.Window(), 0u);
  owner.Destroy();
  EXPECT_EQ(wait.Window(), 0u);
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
}

}  // namespace
