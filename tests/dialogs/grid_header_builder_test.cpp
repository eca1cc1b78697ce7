// The grid header builder on a grid without a window: labels, body cells, totals and colours.
#include "dialogs/grid_header_builder.h"

#include <gtest/gtest.h>

#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"

namespace {

using tarvin::dialogs::BuildGridHeader;

// Builds label matrices into a bare grid and reads them back cell by cell. Build hands over one
// data text, cut into rows at "&" and into cells at "!", with the row and column labels as further
// "!" lists; RowTexts then returns what one grid row holds. The tests go through both totals
// modes, data that does not fit its labels, and the two-level header.
constexpr std::uint32_t kBlue = 0xFF0000;
// Colour numbers keep blue in the high byte and red in the low one, so 0x0000FF is red.
constexpr std::uint32_t kRed = 0x0000FF;

class GridHeaderBuilderTest : public testing::Test {
 protected:
  ~GridHeaderBuilderTest() override { rt::DestroyGrid(g); }
  void Build(std::string_view data, std::string_view title, int mode, std::string_view rows,
             std::string_view columns, int two_level = 0, int split = 0) {
    BuildGridHeader(0, g, data, title, mode, "&", "!", rows, columns, "!", two_level, split);
  }
  std::vector<std::string> RowTexts(int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < rt::GridColumnCount(g); ++c) texts.push_back(rt::GridCellText(g, row, c));
    return texts;
  }

  rt::GridHandle g = rt::CreateGrid();
};

TEST_F(GridHeaderBuilderTest, AKitMatrixGetsItsLabelsTitleAndColours) {
  // Two row labels and three column labels give 4 × 5 cells, because the label row, the 累计 row,
  // the label column and the 合计 column come on top. Mode 1 names the totals but leaves their cells
  // empty.
  Build("1!2!3&4!5!6", "套餐组", 1, "红!蓝", "S!M!L");
  ASSERT_EQ(rt::GridRowCount(g), 4);
  ASSERT_EQ(rt::GridColumnCount(g), 5);
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"套餐组", "S", "M", "L", "合计"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"红", "1", "2", "3", ""}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"蓝", "4", "5", "6", ""}));
  EXPECT_EQ(RowTexts(3), (std::vector<std::string>{"累计", "", "", "", ""}));
  EXPECT_EQ(rt::GridCellTextColour(g, 1, 0), kBlue);
  EXPECT_EQ(rt::GridCellTextColour(g, 0, 2), kBlue);
  for (const auto& [row, column] : {std::pair{0, 0}, std::pair{3, 0}, std::pair{0, 4}}) {
    EXPECT_EQ(rt::GridCellTextColour(g, row, column), kRed);
    EXPECT_EQ(rt::GridCellAlignment(g, row, column), 2);
  }
  // Masked, so other style bits beside bold do not matter.
  EXPECT_EQ(rt::GridCellFontStyle(g, 0, 1) & rt::kGridBold, rt::kGridBold);
  EXPECT_NE(rt::GridCellTextColour(g, 1, 1), kBlue);
}

TEST_F(GridHeaderBuilderTest, TotalsModeAddsRowTotalsAndColumnSums) {
  Build("1!2!3&4!5!6", "", 2, "红!蓝", "S!M!L");
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"", "S", "M", "L", ""}));  // no total in the label row
  EXPECT_EQ(rt::GridCellText(g, 1, 4), "6");
  EXPECT_EQ(rt::GridCellText(g, 2, 4), "15");
  std::vector<double> sums;
  // Row 3 sums each column: 1+4, 2+5, 3+6, and 6+15 = 21 in the corner. They are compared as
  // numbers, so the decimals in the cell text do not count.
  for (int c = 1; c <= 4; ++c) sums.push_back(std::stod(rt::GridCellText(g, 3, c)));
  EXPECT_EQ(sums, (std::vector<double>{5, 7, 9, 21}));
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(rt::GridColumnKind(g, c), rt::kGridColumnNumber);
    EXPECT_EQ(rt::GridColumnDecimals(g, c), 2);
  }
  EXPECT_EQ(rt::GridCellDisplayText(g, 3, 4), "21.00");
  EXPECT_NE(rt::GridCellTextColour(g, 0, 0), kBlue);

  // Built again with fewer rows: the old sums go, the new ones follow the new shape.
  Build("7!8", "", 2, "黑", "S!M");
  EXPECT_EQ(rt::GridRowCount(g), 3);
  EXPECT_EQ(std::stod(rt::GridCellText(g, 2, 3)), 15);
}

TEST_F(GridHeaderBuilderTest, MissingDataComesOutEmptyAndSurplusIsDropped) {
  // Two column labels make four grid columns, so the first row takes 1, 2 and 3, the last of them
  // in the 合计 column, and 4 to 6 find no cell. The other two rows have no data.
  Build("1!2!3!4!5!6&", "", 1, "红!蓝!黄", "S!M");
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"红", "1", "2", "3"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"蓝", "", "", ""}));
  EXPECT_EQ(RowTexts(3), (std::vector<std::string>{"黄", "", "", ""}));

  Build("", "标题", 1, "", "");
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"标题", "合计"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"累计", ""}));
}

TEST_F(GridHeaderBuilderTest, TheTwoLevelHeaderGroupsPayableAndDeductibleItems) {
  Build("1!2!3!4!5!6", "", 1, "张三", "基本!岗位!绩效!加班!社保!个税", 1, 4);
  ASSERT_EQ(rt::GridRowCount(g), 4);
  // A block reads first row, first column, last row, last column. The split of 4 puts items 1 to 4
  // under one group and 5 and 6 under the other, while the outer columns 0 and 7 merge downward
  // over both header rows.
  EXPECT_EQ(rt::GridMergedRange(g, 0, 2), (rt::GridBlock{0, 1, 0, 4}));
  EXPECT_EQ(rt::GridMergedRange(g, 0, 6), (rt::GridBlock{0, 5, 0, 6}));
  EXPECT_EQ(rt::GridMergedRange(g, 1, 0), (rt::GridBlock{0, 0, 1, 0}));
  EXPECT_EQ(rt::GridMergedRange(g, 1, 7), (rt::GridBlock{0, 7, 1, 7}));
  EXPECT_EQ(rt::GridCellText(g, 0, 1), "应发项目");
  EXPECT_EQ(rt::GridCellText(g, 0, 5), "应扣项目");
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"", "基本", "岗位", "绩效", "加班", "社保", "个税", ""}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"张三", "1", "2", "3", "4", "5", "6", ""}));
  EXPECT_EQ(rt::GridCellFontStyle(g, 1, 3) & rt::kGridBold, rt::kGridBold);
}

}  // namespace
