// A hot key of the grid's form, pressed while a cell is being edited (the line-entry window).
#include <gtest/gtest.h>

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

  ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
  test::Type(g, "改");
  ASSERT_TRUE(test::GridIsEditing(g));
  events.clear();
  for (UINT vk : {VK_RETURN, VK_ESCAPE, VK_F1 + 7}) test::KeyPress(g, vk);
  test::ProcessPendingEvents();
  EXPECT_EQ(fired, (std::vector<int>{enter, escape, f8}));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(test::GridIsEditing(g));
  EXPECT_EQ(test::GridEditorText(g), "改");

  EXPECT_TRUE(UnregisterHotKey(Window(), enter));
  test::KeyPress(g, VK_RETURN);  // the editor's own Enter again
  EXPECT_FALSE(test::GridIsEditing(g));
  EXPECT_EQ(GridCellText(g, 1, 1), "改");
}

}  // namespace
