// A hot key of the grid's form, pressed while a cell is being edited (the line-entry window).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid_form_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/win/hot_keys.h"

namespace {

using namespace rt;
using GridHotKeys = grid_testing::GridFormTest;

TEST_F(GridHotKeys, AKeyTheFormHoldsNeverReachesTheCellEditor) {
  Shape(4, 3);
  Label label;
  ASSERT_TRUE(label.Create(Window(), "明细标签", 10, 320, 60, 20, ""));
  label.SetVisible(false);
  std::vector<int> fired;
  label.On(Event::kHotKey, [&](ControlEvent& e) { fired.push_back(e.value); });
  // Enter would take the edit and Esc drop it; F8 saves in the line-entry window.
  const int enter = RegisterHotKey(Window(), label.Handle(), 0, VK_RETURN);
  const int escape = RegisterHotKey(Window(), label.Handle(), 0, VK_ESCAPE);
  const int f8 = RegisterHotKey(Window(), label.Handle(), 0, VK_F1 + 7);
  Log({kGridEditEnded, kGridKeyDown, kGridCharacter});

  // Each key runs its command; the editor never sees it (Esc does not drop the text): the cell's
  // text is taken first, as before any command.
  const std::vector<std::pair<UINT, int>> keys = {{VK_RETURN, enter}, {VK_ESCAPE, escape}, {VK_F1 + 7, f8}};
  for (const auto& [vk, id] : keys) {
    SCOPED_TRACE(vk);
    const std::string text = "改" + std::to_string(vk);
    ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
    test::Type(g, text);
    ASSERT_TRUE(test::GridIsEditing(g));
    events.clear();
    fired.clear();
    test::KeyPress(g, vk);
    test::ProcessPendingEvents();
    EXPECT_EQ(fired, std::vector<int>{id});
    EXPECT_EQ(events, std::vector<std::string>{"2 (1,1)"});
    EXPECT_FALSE(test::GridIsEditing(g));
    EXPECT_EQ(GridCellText(g, 1, 1), text);
  }

  ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
  test::Type(g, "改");
  ASSERT_TRUE(test::GridIsEditing(g));
  EXPECT_TRUE(UnregisterHotKey(Window(), enter));
  test::KeyPress(g, VK_RETURN);  // the editor's own Enter again
  EXPECT_FALSE(test::GridIsEditing(g));
  EXPECT_EQ(GridCellText(g, 1, 1), "改");
}

}  // namespace
