/*
 * Runs the window helpers against a real form that the fixture creates and shows before each test.
 * One test places a control by the column widths of a grid, the other toggles the form between
 * maximised and restored and reads its rectangle back from the system. Pending events are
 * processed after each window change, so the checks see the settled state.
 */
#include "goods/goods_window_helpers.h"

#include <gtest/gtest.h>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace {

using namespace tarvin;

class GoodsWindowHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::FormOptions options;
    options.x = 40;
    options.y = 30;
    options.width = 500;
    options.height = 300;
    ASSERT_TRUE(form.Create("测试窗体", "测试", options));
    form.Show();
    rt::test::ProcessPendingEvents();
  }

  rt::Form form;
};

TEST_F(GoodsWindowHelpersTest, AControlMovesToTheRightEdgeOfTheGridsColumns) {
  rt::Label grid_window;
  rt::Label button;
  ASSERT_TRUE(grid_window.Create(form.Handle(), "商品表", 12, 20, 300, 200, ""));
  ASSERT_TRUE(button.Create(form.Handle(), "按钮", 0, 240, 60, 22, "按钮"));
  const rt::GridHandle grid = rt::CreateGrid();
  rt::GridSetColumnCount(grid, 3);
  // Widths 40, 50 and 60, all different, so a column left out or counted twice shows in the sum.
  for (int column = 0; column < 3; ++column) rt::GridSetColumnWidth(grid, column, 40 + column * 10);
  AlignToGridRight(grid_window, grid, button);
  // The grid window's left edge plus its columns: 12 + 150 = 162. The window's own width of 300
  // plays no part, and top and width stay as created.
  EXPECT_EQ(button.Left(), 12 + 40 + 50 + 60);
  EXPECT_EQ(button.Top(), 240);
  EXPECT_EQ(button.Width(), 60);
  rt::DestroyGrid(grid);
}

TEST_F(GoodsWindowHelpersTest, MaximisingFillsTheWorkAreaAndTheNextToggleRestores) {
  rt::RECT area{};
  ASSERT_TRUE(rt::SystemParametersInfoA(rt::SPI_GETWORKAREA, 0, &area, 0));
  ToggleMaximizeInWorkArea(form.Handle());
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(rt::IsZoomed(form.Handle()));
  rt::RECT window{};
  ASSERT_TRUE(rt::GetWindowRect(form.Handle(), &window));
  EXPECT_EQ(window.left, area.left);
  EXPECT_EQ(window.top, area.top);
  EXPECT_EQ(window.right, area.right);
  EXPECT_EQ(window.bottom, area.bottom);
  ToggleMaximizeInWorkArea(form.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(rt::IsZoomed(form.Handle()));
}

}  // namespace
