// Busy forms: input that arrives while work lets pending events run, closing during the work,
// and the busy cursor.
#include "runtime/controls/busy.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// A start button whose work lets pending events run; the input a user gives meanwhile comes
// through `during_work`, posted so that it arrives among the pending events.
class BusyTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    start.Create(Window(), "开始按钮", 10, 10, 80, 26, "开始");
    stop.Create(Window(), "停止按钮", 100, 10, 80, 26, "停止");
    injector.Create(Window(), "注入时钟");
    injector.On(Event::kTick, [this] {
      if (during_work) during_work();
    });
    start.On(Event::kClick, [this] {
      ++entered;
      BusyGuard guard(Window());
      PostMessageA(injector.Handle(), WM_TIMER, 1, 0);
      for (int i = 0; i < 3; ++i) ProcessPendingEvents();
      form_alive_during_work = form.Exists();
    });
    Show();
  }

  Button start;
  Button stop;
  Timer injector;
  std::function<void()> during_work;
  int entered = 0;
  bool form_alive_during_work = false;
};

TEST_F(BusyTest, AClickOnABusyFormDoesNotStartTheSameWorkAgain) {
  during_work = [this] {
    test::Click(start.Handle());
    test::PressKey(start.Handle(), VK_SPACE);
  };
  test::Click(start.Handle());
  EXPECT_EQ(entered, 1);
  during_work = nullptr;
  test::Click(start.Handle());  // once the work has ended the button works again
  EXPECT_EQ(entered, 2);
}

TEST_F(BusyTest, AStopButtonMadeToWorkWhileBusyIsPressedDuringTheWork) {
  bool stopped = false;
  stop.SetWorksWhileBusy(true);
  stop.On(Event::kClick, [&] { stopped = form.IsBusy(); });
  during_work = [this] { test::Click(stop.Handle()); };
  test::Click(start.Handle());
  EXPECT_TRUE(stopped);
}

TEST_F(BusyTest, ACloseRequestDuringTheWorkWaitsForItsEnd) {
  bool asked_while_busy = false;
  form.On(Event::kMayClose, [&] { asked_while_busy = form.IsBusy(); });
  during_work = [this] { PostMessageA(Window(), WM_CLOSE, 0, 0); };
  test::Click(start.Handle());
  EXPECT_TRUE(form_alive_during_work);
  EXPECT_TRUE(form.Exists());
  test::ProcessPendingEvents();
  EXPECT_FALSE(form.Exists());
  EXPECT_FALSE(asked_while_busy);
}

TEST_F(BusyTest, GuardsNestAndTheFormIsFreeWhenTheLastEnds) {
  {
    BusyGuard outer(Window());
    {
      BusyGuard inner(start.Handle());  // a control's guard marks its form
      EXPECT_TRUE(form.IsBusy());
    }
    EXPECT_TRUE(form.IsBusy());
    EXPECT_TRUE(IsFormBusy(stop.Handle()));
  }
  EXPECT_FALSE(form.IsBusy());
}

TEST(BusyCursor, ShowsWhileAnyRequestHoldsIt) {
  EXPECT_EQ(BusyCursorDepth(), 0);
  {
    BusyCursor first;
    ShowBusyCursor();
    EXPECT_EQ(BusyCursorDepth(), 2);
    HideBusyCursor();
    EXPECT_EQ(BusyCursorDepth(), 1);
  }
  EXPECT_EQ(BusyCursorDepth(), 0);
  HideBusyCursor();  // more hides than shows change nothing
  EXPECT_EQ(BusyCursorDepth(), 0);
}

}  // namespace
