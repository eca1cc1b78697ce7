// A command from a tool button, a hot key or a menu, run while a cell is being typed into: none of
// them takes the focus from the cell's editor, so the run time takes the typed text first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid_form_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/list_controls.h"
#include "runtime/win/hot_keys.h"

namespace {

using namespace rt;

class GridCommandEdits : public grid_testing::GridFormTest {
 protected:
  void SetUp() override {
    GridFormTest::SetUp();
    ASSERT_TRUE(bar.Create(Window(), "工具条", 10, 315, 300, 30));
    bar.AddButton("保存");
    bar.On(Event::kClick, [this](ControlEvent&) { Command(); });
    ASSERT_TRUE(hot_key_label.Create(Window(), "热键标签", 320, 320, 60, 20, ""));
    hot_key_label.SetVisible(false);
    hot_key_label.On(Event::kHotKey, [this](ControlEvent&) { Command(); });
    hot_key = RegisterHotKey(Window(), hot_key_label.Handle(), 0, VK_F1 + 7);
    // Another scrolled view beside the grid is no grid: nothing is ended there.
    ASSERT_TRUE(list.Create(Window(), "列表框", 390, 320, 80, 30));
    form.Menu().Add("", "文件", "文件");
    form.Menu().Add("文件", "保存", "保存", "Ctrl+S");
    form.Menu().On("保存", [this] { Command(); });
    // A cell refuses "x" as a window's handler does, saying so.
    grid.On(GridEvent(kGridTextChanging), [this](ControlEvent& e) {
      if (e.text != "x") return;
      e.cancel = true;
      refusals.push_back(e.text);
    });
    Shape(4, 3);
  }
  void Command() { seen.push_back(GridCellText(g, 1, 1)); }
  void TypeWithoutEnter(const std::string& text) {
    ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
    test::Type(g, text);
    test::ProcessPendingEvents();
    ASSERT_TRUE(test::GridIsEditing(g));
  }

  Toolbar bar;
  Label hot_key_label;
  ListBox list;
  int hot_key = 0;
  std::vector<std::string> seen;
  std::vector<std::string> refusals;
};

TEST_F(GridCommandEdits, TheCommandSeesTheTextStillBeingTypedAndARefusedTextStopsIt) {
  const std::vector<std::pair<std::string, std::function<void()>>> ways = {
      {"toolbar", [this] { ASSERT_TRUE(test::ClickToolbarButton(bar.Handle(), 0)); }},
      {"hot key", [this] { test::KeyPress(g, VK_F1 + 7); }},
      {"menu", [this] { ASSERT_TRUE(form.Menu().Choose("保存")); }},
      {"menu shortcut", [this] { test::KeyPress(g, 'S', MK_CONTROL); }},
      {"popup menu",
       [this] {
         test::ExpectMenuChoice(script, form.Menu(), "保存");
         form.Menu().PopUpAt("文件", Window(), 20, 20);
       }},
  };
  int n = 0;
  for (const auto& [way, run] : ways) {
    SCOPED_TRACE(way);
    const std::string text = "改" + std::to_string(++n);
    TypeWithoutEnter(text);
    seen.clear();
    run();
    test::ProcessPendingEvents();
    EXPECT_EQ(seen, std::vector<std::string>{text});
    EXPECT_FALSE(test::GridIsEditing(g));

    // The cell says no: the command does not run on the old text.
    TypeWithoutEnter("x");
    seen.clear();
    run();
    test::ProcessPendingEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(refusals.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(GridCellText(g, 1, 1), text);
    test::KeyPress(g, VK_ESCAPE);
  }
  EXPECT_TRUE(surprises.empty());
}

// With no edit open, a command runs on the cells as they are.
TEST_F(GridCommandEdits, WithNoEditOpenTheCommandRunsAsBefore) {
  GridSetCellText(g, 1, 1, "原");
  ASSERT_TRUE(test::ClickToolbarButton(bar.Handle(), 0));
  ASSERT_TRUE(form.Menu().Choose("保存"));
  EXPECT_EQ(seen, (std::vector<std::string>{"原", "原"}));
  EXPECT_FALSE(test::GridIsEditing(g));
}

}  // namespace
