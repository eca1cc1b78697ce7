// Columns and widths of a line grid by number display mode, area and price strategy.
#include "documents/window/number_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "documents/doc_texts.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "support/temp_folder.h"

namespace {

std::vector<int> Widths(rt::GridHandle grid) {
  std::vector<int> widths;
  for (int c = 0; c < tarvin::line_col::kCount; ++c) widths.push_back(rt::GridColumnWidth(grid, c));
  return widths;
}

TEST(NumberDisplay, ShownColumnsAndWidthsFollowModeAreaAndStrategy) {
  struct Case {
    const char* display;  // [编号显示方式] 编号显示, nullptr: not written
    bool sales;
    const char* strategy;
    std::vector<int> first_ten;  // widths of columns 0..9 for a grid 999 pixels wide
  };
  // The written value "1" moves the code width from column 0 to column 1, and an unwritten setting
  // behaves like "2". Column 8 keeps a width only in the sales cases with strategy "1" or "3".
  // Where it is hidden, the other shown columns except the 139 one grow, as column 2 does from 179
  // to 199.
  const Case cases[] = {
      {nullptr, true, "3", {139, 0, 179, 109, 109, 79, 79, 69, 99, 99}},
      {"1", true, "1", {0, 139, 179, 109, 109, 79, 79, 69, 99, 99}},
      {"2", true, "2", {139, 0, 199, 119, 119, 89, 89, 89, 0, 119}},
      {"1", false, "3", {0, 139, 199, 119, 119, 89, 89, 89, 0, 119}},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's setting from reaching the next, so the nullptr
    // case runs with no ini file at all.
    testing_support::TempFolder folder;
    const std::string zovo = folder.File("zovo.ini");
    if (c.display) {
      ASSERT_TRUE(rt::WriteIniItem(zovo, "编号显示方式", "编号显示", c.display));
    }
    const rt::GridHandle grid = rt::CreateGrid();
    tarvin::LayOutLineGrid(grid);
    tarvin::ApplyNumberDisplayMode(grid, 999, {zovo, c.sales, c.strategy, {"颜色", "尺码"}});
    std::vector<int> widths = Widths(grid);
    EXPECT_EQ(std::vector<int>(widths.begin(), widths.begin() + 10), c.first_ten)
        << (c.display ? c.display : "-") << " " << c.sales << " " << c.strategy;
    // Ten checked widths plus these 28 zeros fix kCount at 38, so adding a column to the grid
    // fails here until both lists are revised.
    EXPECT_EQ(std::vector<int>(widths.begin() + 10, widths.end()), std::vector<int>(28, 0));
    EXPECT_EQ(rt::GridCellText(grid, 0, 3), "颜色");
    EXPECT_EQ(rt::GridCellText(grid, 0, 4), "尺码");
    rt::DestroyGrid(grid);
  }
}

}  // namespace
