/*
 * Exercises the payroll grid from layout to saved text. A grid is laid out either empty or from a
 * saved month, amounts are typed and their row recalculated, and the totals or the whole grid are
 * then read back as text. Two header rows come first, then one row per employee, then 累计; the
 * columns are the name, the items that add, the items that deduct, and 合计. The count of adding
 * items goes along with most calls, since it alone tells where deductions begin.
 */
#include "payroll/payroll_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/money.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_formulas.h"

namespace {

using namespace tarvin;

// Googletest builds a new fixture for each test, so every test starts on its own grid and the
// destructor releases it.
class PayrollGridTest : public ::testing::Test {
 protected:
  PayrollGridTest() : grid(rt::CreateGrid()) {}
  ~PayrollGridTest() override { rt::DestroyGrid(grid); }

  std::vector<std::string> Row(int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) cells.push_back(rt::GridCellText(grid, row, c));
    return cells;
  }
  // Types an amount as the user does: the cell, then its row's 合计.
  void Type(int row, int column, const std::string& text, int additions) {
    // Setting the text is followed by an explicit recalculation, which needs `additions` to know
    // which columns to add and which to subtract.
    rt::GridSetCellText(grid, row, column, text);
    RecalcPayrollRow(grid, row, additions);
  }

  rt::GridHandle grid;
};

TEST_F(PayrollGridTest, LayoutsGiveTheirShapeHeaderAndRows) {
  struct Case {
    const char* what;
    const char* names;
    const char* items;
    const char* data;  // null: a month never saved
    int additions;
    std::vector<std::string> header0, header1, first_row, last_row;
  };
  // Missing saved cells stay blank, 合计 included, so 累计 shows 0 under 合计 although 1000 was loaded.
  // Surplus cells are dropped: the 7 has no column, and the later saved rows give way to sums over
  // 张三 alone. With no employees, row 2 is already 累计, so the first and last rows are the same.
  const std::vector<Case> cases = {
      {"no deductions",
       "张三",
       "基本工资!奖金",
       nullptr,
       2,
       {"姓名", "应发项目", "", "合计"},
       {"", "基本工资", "奖金", ""},
       {"张三", "", "", ""},
       {"累计", "0", "0", "0"}},
      {"no employees",
       "",
       "基本工资!扣款",
       nullptr,
       1,
       {"姓名", "应发项目", "应扣项目", "合计"},
       {"", "基本工资", "扣款", ""},
       {"累计", "", "", ""},
       {"累计", "", "", ""}},
      {"short saved rows",
       "张三!李四",
       "基本工资!扣款",
       "1000",
       1,
       {"姓名", "应发项目", "应扣项目", "合计"},
       {"", "基本工资", "扣款", ""},
       {"张三", "1000", "", ""},
       {"累计", "1000", "0", "0"}},
      {"long saved rows",
       "张三",
       "基本工资!扣款",
       "1000!100!900!7&800!!800&1!2!3",
       1,
       {"姓名", "应发项目", "应扣项目", "合计"},
       {"", "基本工资", "扣款", ""},
       {"张三", "1000", "100", "900"},
       {"累计", "1000", "100", "900"}},
  };
  // All cases share one grid, so each layout also has to replace the shape and texts the previous
  // case left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.data == nullptr) {
      LayoutEmptyPayrollGrid(grid, c.names, c.items, c.additions);
    } else {
      LayoutSavedPayrollGrid(grid, c.names, c.items, c.data, c.additions);
    }
    FinishPayrollGrid(grid);
    EXPECT_EQ(Row(0), c.header0);
    EXPECT_EQ(Row(1), c.header1);
    EXPECT_EQ(Row(2), c.first_row);
    EXPECT_EQ(Row(rt::GridRowCount(grid) - 1), c.last_row);
    EXPECT_TRUE(rt::GridCellReadOnly(grid, 1, 1)) << "header rows are the layout's";
    EXPECT_TRUE(rt::GridCellReadOnly(grid, rt::GridRowCount(grid) - 1, 1));
  }
}

// Columns 1 and 2 add and column 3 deducts: 1000 - 100 = 900 and 3000 + 500 - 200 = 3300. 累计 must
// follow each typed amount, as nothing else refreshes it here. The totals are then 4000 + 500 =
// 4500 added, 300 deducted and 4200 net.
TEST_F(PayrollGridTest, TypedAmountsGiveTheRowTotalColumnSumsAndStatus) {
  LayoutEmptyPayrollGrid(grid, "张三!李四", "基本工资!奖金!扣款", 2);
  FinishPayrollGrid(grid);
  Type(2, 1, "1000", 2);
  Type(2, 3, "100", 2);
  EXPECT_EQ(rt::GridCellText(grid, 2, 4), "900");
  Type(3, 1, "3000", 2);
  Type(3, 2, "500", 2);
  Type(3, 3, "200", 2);
  EXPECT_EQ(rt::GridCellText(grid, 3, 4), "3300");
  EXPECT_EQ(Row(4), (std::vector<std::string>{"累计", "4000", "500", "300", "4200"}));
  const PayrollTotals totals = ReadPayrollTotals(grid, 2);
  EXPECT_EQ(totals.employees, 2);
  EXPECT_DOUBLE_EQ(totals.additions, 4500);
  EXPECT_DOUBLE_EQ(totals.deductions, 300);
  EXPECT_EQ(totals.net, "4200");
}

// Single precision would turn 1234567.89 into 1234567.875. In double, 0.1 + 0.2 is slightly above
// 0.3, and MoneyText has to hide that tail.
TEST_F(PayrollGridTest, MoneyStaysInDoublePrecision) {
  LayoutEmptyPayrollGrid(grid, "张三", "基本工资", 1);
  FinishPayrollGrid(grid);
  Type(2, 1, "1234567.89", 1);
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "1234567.89");
  EXPECT_EQ(MoneyText(0.1 + 0.2), "0.3");
}

TEST_F(PayrollGridTest, GridTextRoundTripsThroughTheSavedLayout) {
  LayoutEmptyPayrollGrid(grid, "甲!乙", "基本工资!扣款", 1);
  FinishPayrollGrid(grid);
  Type(2, 1, "1000", 1);
  Type(2, 2, "100", 1);
  Type(3, 1, "800", 1);
  EXPECT_EQ(PayrollGridToText(grid), "1000!100!900&800!!800&1800!100!1700");
  rt::GridSetCellText(grid, 3, 3, "");
  // The first row and its separator, "1000!100!900&", take 13 characters, so this cuts out the
  // second row. A blank inside a row is saved as nothing, but a blank last cell as one space.
  EXPECT_EQ(PayrollGridToText(grid).substr(13, 6), "800!! ");
  const PayrollLayout layout{1, {"基本工资", "扣款"}};
  // The names come from the grid, without 累计, and the items from the layout, which holds no names.
  EXPECT_EQ(PayrollHeaderText(grid, layout), "甲!乙&基本工资!扣款");

  const std::string data = PayrollGridToText(grid);
  rt::GridHandle copy = rt::CreateGrid();
  LayoutSavedPayrollGrid(copy, "甲!乙", "基本工资!扣款", data, 1);
  EXPECT_EQ(rt::GridCellText(copy, 3, 2), "");
  EXPECT_EQ(rt::GridCellText(copy, 3, 3), " ") << "the trailing blank reads back in its cell";
  rt::DestroyGrid(copy);
}

// A month saved as 基本工资!奖金 | 扣款 keeps A = 2 after its set gains 补贴.
TEST_F(PayrollGridTest, SavedMonthKeepsItsLayoutAfterTheSetChanges) {
  // The additions count passed in comes back in the layout and drives the recalculation: 3000 +
  // 500 - 200 = 3300. Counting three additions would give 3700.
  const PayrollLayout layout =
      LayoutSavedPayrollGrid(grid, "张三", "基本工资!奖金!扣款", "3000!500!200!3300&3000!500!200!3300", 2);
  FinishPayrollGrid(grid);
  EXPECT_EQ(layout.additions, 2);
  RecalcPayrollRow(grid, 2, layout.additions);
  EXPECT_EQ(rt::GridCellText(grid, 2, 4), "3300");
  EXPECT_EQ(PayrollHeaderText(grid, layout), "张三&基本工资!奖金!扣款");
}

}  // namespace
