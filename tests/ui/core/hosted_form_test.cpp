// A run-time form with a window host attached, as the login and the main window are: the host
// draws the window, the form keeps its events and its controls keep working.
#include <gtest/gtest.h>

#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/win/window.h"
#include "ui/core/window_host.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;

// The base SetUp runs first so that the UI is started when the host attaches, and the form is
// created before that because the host needs its window handle. Pending events are handled last,
// so each test begins with a window already shown.
class HostedFormTest : public ui_test::StartedUiTest {
 protected:
  void SetUp() override {
    StartedUiTest::SetUp();
    ASSERT_TRUE(form.Create("操作员登录", "操作员登录", {.x = 100, .y = 100, .width = 490, .height = 286}));
    host.Attach(form.Handle(), {.theme_colour = 0xFFFFFF});
    groups.Create(form.Handle(), "用户组框", 312, 112, 128, 22);
    groups.SetItems({"管理员", "收银员"});
    form.Show();
    rt::test::ProcessPendingEvents();
  }
  rt::Form form;
  // Members are destroyed in reverse order, so the host goes before the form it is attached to.
  WindowHost host{ui};
  rt::ComboBox groups;
};

TEST_F(HostedFormTest, TheFormKeepsItsCloseRefusalAndDestroyedEvent) {
  int asked = 0;
  bool destroyed = false;
  // Only the first request is refused: the counter becomes 1 and cancels, then 2 and lets the form
  // close.
  form.On(rt::Event::kMayClose, [&](rt::ControlEvent& close) { close.cancel = ++asked == 1; });
  form.On(rt::Event::kDestroyed, [&] { destroyed = true; });
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.Close());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(destroyed);
}

TEST_F(HostedFormTest, KeyPreviewSeesAltOInTheHostedFormsList) {
  std::vector<int> keys;
  form.SetKeyPreview(true);
  form.On(rt::Event::kKeyDown, [&](rt::ControlEvent& e) {
    if (e.shift & rt::kAltMask) keys.push_back(e.key);
  });
  // The key goes to the list and not to the form, so the form hears of it only through key
  // preview.
  rt::test::PressKey(groups.Handle(), 'O', rt::test::kAltKey);
  EXPECT_NE(std::find(keys.begin(), keys.end(), 'O'), keys.end());
}

TEST_F(HostedFormTest, TheHostedFormsListIsChosenAsOnAnyForm) {
  std::vector<int> chosen;
  groups.On(rt::Event::kChosen, [&](rt::ControlEvent& e) { chosen.push_back(e.item); });
  ASSERT_TRUE(rt::test::ChooseComboItem(groups.Handle(), 1));
  // Items count from 0, and the choice must raise the event exactly once.
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(groups.Text(), "收银员");
}

}  // namespace
