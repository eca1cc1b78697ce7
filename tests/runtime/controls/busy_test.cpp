// Busy forms: input that arrives while work lets pending events run, closing during the work,
// and the busy cursor.
#include "runtime/controls/busy.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"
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

// A top-level window of the window layer that is no form (as the print preview is), counting the
// presses it gets.
int plain_presses = 0;
LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN) ++plain_presses;
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Long work holds every window that exists busy, forms and plain windows alike: their input is
// dropped, not kept for later, and a close from the window system waits for the end; a window
// made during the work (its progress window, a box) takes input as usual.
TEST_F(BusyTest, LongWorkDropsInputToEveryWindowAndHoldsTheirClosesUntilItEnds) {
  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = WindowProcOf(&PlainWindowProc);
  window_class.lpszClassName = "BusyTestPlain";
  RegisterClassExA(&window_class);
  const HWND plain =
      CreateWindowExA(0, "BusyTestPlain", "预览", WS_OVERLAPPEDWINDOW, 700, 100, 200, 150, 0, 0, 0, nullptr);
  ASSERT_NE(plain, 0u);
  ShowWindow(plain, SW_SHOW);
  plain_presses = 0;
  int new_clicks = 0;
  {
    BusyWindows busy;
    Form made_during;
    FormOptions options;
    options.x = 400;
    options.y = 500;
    ASSERT_TRUE(made_during.Create("新窗体", "新", options));
    Button button;
    button.Create(made_during.Handle(), "新按钮", 10, 10, 80, 26, "确定");
    button.On(Event::kClick, [&] { ++new_clicks; });
    made_during.Show();

    test::Click(start.Handle());
    test::PressKey(start.Handle(), VK_SPACE);
    test::Mouse(plain, test::MouseAction::kClick, 20, 20);
    test::CloseFromWindowSystem(plain);
    test::CloseFromWindowSystem(Window());
    test::Click(button.Handle());
    test::ProcessPendingEvents();
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(plain_presses, 0);
    EXPECT_TRUE(IsWindow(plain));
    EXPECT_TRUE(form.Exists());
    EXPECT_EQ(new_clicks, 1);
  }
  test::ProcessPendingEvents();
  EXPECT_EQ(entered, 0) << "a click kept for later came after the work";
  EXPECT_FALSE(IsWindow(plain));
  EXPECT_FALSE(form.Exists());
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

// A click's work that opens a modal window or a box shows the normal cursor over it while it asks,
// then the wait cursor again until the work ends.
TEST_F(BusyTest, AModalWindowOrBoxOpenedByBusyWorkShowsTheNormalCursor) {
  Show();
  std::vector<int> inside;
  const auto note_depth = [&inside](const ModalLoop&) -> std::optional<int> {
    inside.push_back(BusyCursorDepth());
    return kAnswerOk;
  };
  Form modal;
  FormOptions options;
  options.width = 200;
  options.height = 100;
  ASSERT_TRUE(modal.Create("模态窗体", "模态", options));
  script.Expect(ModalKind::kMessageLoop, note_depth);
  script.Expect(ModalKind::kMessageLoop, note_depth);
  {
    const BusyCursor work;
    ShowBusyCursor();  // nested requests give way together
    modal.ShowModal();
    EXPECT_EQ(BusyCursorDepth(), 2);
    StandardMessageBox("完成");
    EXPECT_EQ(BusyCursorDepth(), 2);
    HideBusyCursor();
  }
  EXPECT_EQ(inside, (std::vector<int>{0, 0}));
  EXPECT_EQ(BusyCursorDepth(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
