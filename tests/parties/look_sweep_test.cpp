// The customer windows' looks from their tables: each window is opened as the customer module
// opens it, and each element's look on the live window is compared with its row. Only the level
// window's columns and the customer editor's name cells and picked columns have looks of their
// own; the other windows (hub, cards, points, regions, suppliers, supplier categories, other
// receivables, query, column visibility) are drawn as the run time draws its controls.
#include <gtest/gtest.h>

#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/level_window.h"
#include "parties_fixture.h"
#include "runtime/grid/grid_types.h"
#include "runtime/grid/testing/grid_testing.h"
#include "support/look_table.h"

namespace {

using look_table::Cells;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

constexpr std::int64_t kButtonFace = 0xF0F0F0;  // a window's own background, RGB(240, 240, 240)

class PartiesLookSweep : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddLevel("金卡", 0.8, "可");
    AddRegion(10001, "城东");
    context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  }
  static void Expect(rt::HWND window, const std::vector<LookRow>& rows) {
    look_table::ExpectNoDifferences(look_table::LookDifferences(window, rows));
  }
  static LookRow Kind(const char* grid, int column, std::int64_t kind) {
    return {Part::kGridColumn, grid, Look::kColumnKind, kind, column};
  }
};

// The level grid: the name as text, the five flags as 可/否 lists, the three figures as numbers of
// two decimals, the two dates as dates.
TEST_F(PartiesLookSweep, TheLevelWindowsColumnsAreOfTheirKinds) {
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  std::vector<LookRow> rows = {Kind("级别高级表", 0, rt::kGridColumnText)};
  for (int column : {1, 2, 4, 6, 8}) rows.push_back(Kind("级别高级表", column, rt::kGridColumnDropDown));
  for (int column : {3, 5, 7}) {
    rows.push_back(Kind("级别高级表", column, rt::kGridColumnNumber));
    rows.push_back({Part::kGridColumn, "级别高级表", Look::kColumnDecimals, 2, column});
  }
  for (int column : {9, 10}) rows.push_back(Kind("级别高级表", column, rt::kGridColumnDate));
  Expect(window.form.Handle(), rows);
}

// The editor: the field names' cells in the window's own background; the level's and the region's
// cells offer their lists, any other value cell of their columns is typed again.
TEST_F(PartiesLookSweep, TheCustomerEditorsNameCellsAndPickedColumnsLookAsTheirRowsSay) {
  module.OpenCustomerModule(1);
  ASSERT_NE(module.Hub(), nullptr);
  rt::test::ProcessPendingEvents();
  tarvin::CustomerEditorWindow editor(*module.Hub());
  ASSERT_TRUE(editor.Create());
  editor.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::HWND window = editor.form.Handle();
  const rt::HWND grid = editor.上表格.Handle();
  Expect(window, {Cells("上表格", {0, 0, 6, 0}, Look::kBackground, kButtonFace),
                  Cells("上表格", {0, 2, 6, 2}, Look::kBackground, kButtonFace)});
  const struct {
    const char* cell;
    int row, column;
    std::int64_t kind;
  } picks[] = {
      {"级别", 3, 1, rt::kGridColumnDropDown},
      {"名称", 1, 1, rt::kGridColumnText},
      {"所属区域", 3, 3, rt::kGridColumnDropDown},
      {"快捷方式", 6, 3, rt::kGridColumnText},
  };
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.cell);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(grid, pick.row, pick.column));
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::test::GridIsEditing(grid));
    Expect(window, {Kind("上表格", pick.column, pick.kind)});
    rt::test::PressKey(grid, rt::VK_ESCAPE);
    rt::test::ProcessPendingEvents();
  }
}

}  // namespace
