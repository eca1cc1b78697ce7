// The list elements in a window served by the real window host, driven by injected input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_test_support.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_item_view.h"
#include "ui/elements/ui_scroll_bar.h"
#include "ui/elements/ui_tab_strip.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;

// The window outlives the host and the elements: those are locals of the test body, destroyed
// before TearDown runs, while hwnd_ is destroyed here.
class ListElementsHostTest : public ui_test::StartedUiTest {
 protected:
  void TearDown() override {
    if (hwnd_ != 0) rt::DestroyWindow(hwnd_);
  }
  // Keeps the handle in hwnd_ for TearDown, so call it once per test; a second call would
  // overwrite the first handle. Events are processed before returning so that the window is shown
  // before input is injected.
  rt::HWND Hosted(WindowHost& host) {
    hwnd_ = rt::CreateWindowExA(0, "Zu_ZiraviDI", "host", rt::WS_POPUP, 0, 0, 400, 260, 0, 0, 0, nullptr);
    host.Attach(hwnd_, {.theme_colour = 0x804020, .frame_bits = 0});
    rt::ShowWindow(hwnd_, rt::SW_SHOWNORMAL);
    rt::test::ProcessPendingEvents();
    return hwnd_;
  }
  // A click in the middle of a row as the user makes it.
  void ClickRow(rt::HWND hwnd, const UiItemView& view, int row, rt::UINT keys = 0) {
    rt::RectF r;
    // A failed assertion leaves only this helper, so the test body goes on without the click.
    ASSERT_TRUE(view.RowRect(row, r)) << row;
    rt::test::Mouse(hwnd, MouseAction::kClick, static_cast<int>(r.x + 20),
                    static_cast<int>(r.y + r.height / 2), rt::VK_LBUTTON, keys);
    rt::test::ProcessPendingEvents();
  }

  std::vector<std::int32_t> events;

 private:
  rt::HWND hwnd_ = 0;
};

TEST_F(ListElementsHostTest, ClicksOnAnItemViewSelectRowsAndTheWheelScrollsIt) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host);
  UiItemView view(ui);
  ASSERT_NE(view.Create(hwnd, 20, 20, 200, 150), 0);
  view.InsertColumn("名称", {.width = 150});
  for (int i = 1; i <= 30; ++i) view.InsertRow("行" + std::to_string(i));
  view.Redraw();
  // Several rows may be selected at once, which the shift and control clicks below rely on.
  view.SingleSelection(0);
  view.OnSelect([this](std::int32_t row) { events.push_back(row); });

  ClickRow(hwnd, view, 2);
  ClickRow(hwnd, view, 4, rt::MK_SHIFT);
  // Shift extends from the row clicked before: 2 to 4 takes in row 3. Control then adds row 6 and
  // keeps the others.
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{2, 3, 4}));
  ClickRow(hwnd, view, 6, rt::MK_CONTROL);
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{2, 3, 4, 6}));
  // One event per click, carrying the clicked row; row 3, selected only as part of the range, has
  // none.
  EXPECT_EQ(events, (std::vector<std::int32_t>{2, 4, 6}));
  EXPECT_EQ(view.CurrentRow(), 6);

  // Thirty rows do not fit into a height of 150, so the view has made its vertical bar.
  ASSERT_NE(view.vertical_bar().Key(), 0);
  // Each notch moves the bar one row height; the offset is that share of what can scroll.
  for (int i = 0; i < 3; ++i) rt::test::Wheel(hwnd, 100, 100, -1);
  rt::test::ProcessPendingEvents();
  EXPECT_GT(view.vertical_offset(), 0);
  EXPECT_GT(view.top_row(), 1);
}

TEST_F(ListElementsHostTest, AClickOnATabSelectsItAndCtrlTabMovesOn) {
  WindowHost host(ui);
  const rt::HWND hwnd = Hosted(host);
  UiTabStrip strip(ui);
  ASSERT_NE(strip.Create(hwnd, 16, 56, 300, 120), 0);
  strip.OnSelect([this](std::int32_t tab) { events.push_back(tab); });
  strip.AddTab("数据导入");
  strip.AddTab("数据导出");
  // Adding a tab selects it and records an event, so the list is emptied before the clicks.
  events.clear();

  const rt::RectF& first = strip.tab_rects()[0];
  rt::test::Mouse(hwnd, MouseAction::kClick, static_cast<int>(strip.band().x + first.width / 2),
                  static_cast<int>(strip.band().y + first.height / 2));
  rt::test::ProcessPendingEvents();
  // Tab 2 was selected as the last one added, so this click is a real change.
  EXPECT_EQ(strip.Selected(), 1);
  EXPECT_EQ(events, (std::vector<std::int32_t>{1}));

  rt::test::KeyPress(hwnd, rt::VK_TAB, rt::MK_CONTROL);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(strip.Selected(), 2);
  EXPECT_EQ(events, (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
