// The edit box, check box and scroll bar inside a real window host, driven by injected input.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_test_support.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_check_box.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_scroll_bar.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;

// Input enters at the window, so the host's own routing picks the element. Elements are locals of
// each test body and are gone before TearDown destroys the window.
class HostedElementsTest : public ui_test::StartedUiTest {
 protected:
  void SetUp() override {
    StartedUiTest::SetUp();
    hwnd = rt::CreateWindowExA(0, "Zu_ZiraviDI", "host", rt::WS_POPUP, 0, 0, 320, 160, 0, 0, 0, nullptr);
    host.Attach(hwnd, {.theme_colour = 0x804020, .frame_bits = 0, .element_fades = 0});
    rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
    rt::SetFocus(hwnd);
    rt::test::ProcessPendingEvents();
  }
  void TearDown() override { rt::DestroyWindow(hwnd); }
  void Click(int x, int y) {
    rt::test::Mouse(hwnd, MouseAction::kClick, x, y);
    rt::test::ProcessPendingEvents();
  }
  // `keys` carries the modifiers held during the press; 0 means none.
  void Key(rt::UINT vk, rt::UINT keys = 0) {
    rt::test::KeyPress(hwnd, vk, keys);
    rt::test::ProcessPendingEvents();
  }

  WindowHost host{ui};
  rt::HWND hwnd = 0;
};

TEST_F(HostedElementsTest, TypingEditingAndTheClipboardReachAFocusedEditBox) {
  UiEditBox edit(ui);
  edit.Create(hwnd, "", 20, 20, 150, 22);
  // (60, 30) lies inside the box, which spans 20 to 170 by 20 to 42. The text below is addressed
  // to the window, so this click decides who receives it.
  Click(60, 30);
  rt::test::TypeText(hwnd, "ab");
  rt::test::CommitInputMethodText(hwnd, "中文");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(edit.Content(), "ab中文");
  // Left puts the caret between 中 and 文, so Backspace takes out 中 as one character, though it is
  // three bytes in UTF-8.
  Key(rt::VK_LEFT);
  Key(rt::VK_BACK);
  EXPECT_EQ(edit.Content(), "ab文");
  Key(rt::VK_HOME);
  Key(rt::VK_END, rt::MK_SHIFT);
  Key('C', rt::MK_CONTROL);
  EXPECT_EQ(rt::GetClipboardText(), "ab文");
  // End drops the selection made for the copy; with it still in place the paste would replace the
  // text instead of doubling it.
  Key(rt::VK_END);
  Key('V', rt::MK_CONTROL);
  EXPECT_EQ(edit.Content(), "ab文ab文");
}

TEST_F(HostedElementsTest, ClicksSpaceAndTheMnemonicFlipACheckBoxBeforeTheClickRoutineSeesIt) {
  UiCheckBox check(ui);
  check.Create(hwnd, "&Show", 20, 60, 120, 22, 0);
  std::vector<std::int32_t> seen;
  // The state is read inside the routine, so the list shows whether the flip came first: 1, 0, 1
  // from an unchecked start.
  host.OnClick([&](std::int32_t, std::int32_t, std::int32_t, std::int32_t kind) {
    EXPECT_EQ(kind, kKindCheckBox);
    seen.push_back(check.Checked());
  });
  Click(30, 70);
  Key(rt::VK_SPACE);
  Key('S', rt::test::kAltKey);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 1}));
}

TEST_F(HostedElementsTest, TheWheelOverAScrollBarStepsIt) {
  UiScrollBar bar(ui);
  bar.Create(hwnd, 280, 10, 14, 120, {.orientation = 2});
  std::vector<std::int32_t> positions;
  bar.OnScroll([&](std::int32_t position) { positions.push_back(position); });
  // The point is inside the bar (280 to 294 by 10 to 130). A negative delta raises the position by
  // one, a positive one lowers it.
  rt::test::Wheel(hwnd, 287, 60, -120);
  rt::test::Wheel(hwnd, 287, 60, -120);
  rt::test::Wheel(hwnd, 287, 60, 120);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(positions, (std::vector<std::int32_t>{2, 3, 2}));
}

}  // namespace
