/*
 * Exercises the helpers that fill a grid from a table, hide its columns by a flag list and keep
 * column widths in step with the texts. Each test drives a bare grid that the fixture creates and
 * destroys, so no party window is needed. Widths exist twice, as texts in a WidthList and as
 * pixels on the grid, and the tests check where the two agree and where a hidden column makes them
 * differ. The expected numbers come from 7.5 pixels per byte, a Chinese character counting two
 * bytes.
 */
#include "parties/party_grid.h"

#include <gtest/gtest.h>

#include "parties_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"

namespace {

class PartyGridTest : public parties_test::PartiesFixture {
 protected:
  ~PartyGridTest() override { rt::DestroyGrid(grid); }
  rt::GridHandle grid = rt::CreateGrid();
};

TEST_F(PartyGridTest, TableToGridFillsEveryFieldAndSizesColumnsByTheirLongestText) {
  // A table of no window's own: the routine fills any party table, so it is shown the field kinds
  // they hold (a text, a date left empty, a stored password hash) side by side.
  const std::string path = rt::JoinPath(folder.path(), "t.edb");
  ASSERT_TRUE(rt::CreateTable(
      path, {{"编号"}, {"日期", rt::FieldType::DateTime, 8}, {"密码", rt::FieldType::Text, 90}}));
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  ASSERT_TRUE(table.Append({"800001", rt::Value(), "a-long-stored-hash-text"}));
  ASSERT_TRUE(table.Append({"8", rt::DateTime::FromParts(2024, 3, 7), ""}));
  table.Close();
  rt::GridSetColumnCount(grid, 3);
  // Five rows are more than needed: the fill must cut the grid to the header and the two records,
  // 3 rows.
  rt::GridSetRowCount(grid, 5);
  rt::GridSetCellText(grid, 0, 0, "编号");
  rt::GridSetCellText(grid, 0, 1, "日期");
  rt::GridSetCellText(grid, 0, 2, "密码");
  tarvin::WidthList widths;
  ASSERT_TRUE(tarvin::TableToGrid(module, path, grid, widths, 3));
  ASSERT_EQ(rt::GridRowCount(grid), 3);
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "");  // an empty date
  EXPECT_EQ(rt::GridCellText(grid, 2, 1), rt::DateTime::FromParts(2024, 3, 7).ToText());
  EXPECT_EQ(rt::GridCellText(grid, 1, 2), "******");
  // An empty stored password stays empty, so the mask shows only where one is set.
  EXPECT_EQ(rt::GridCellText(grid, 2, 2), "");
  // 6 bytes × 7.5; the date column as wide as the empty date's text "1899年12月30日" as the engine
  // reads it; the masked column as shown.
  EXPECT_EQ(widths, (tarvin::WidthList{"45", "105", "45"}));
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 45);
}

TEST_F(PartyGridTest, PrintFieldsHideOnlyTheColumnsFlaggedZero) {
  rt::GridSetColumnCount(grid, 4);
  for (int c = 0; c < 4; ++c) rt::GridSetColumnWidth(grid, c, 50);
  const std::string ini = rt::JoinPath(folder.path(), "zovo.ini");
  // The ini has no item yet, so the passed list applies: 0 hides column 1, while x is not a zero
  // and leaves column 2 at 50.
  tarvin::ApplyPrintFields(grid, ini, "客户高级表", "1,0,x");
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 0);
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 50);
  // Once the ini holds a list it wins over the passed one, so columns 0 and 3 are hidden although
  // the argument flags every column 1.
  ASSERT_TRUE(rt::WriteIniItem(ini, "客户高级表", "打印字段", "0,1,1,0"));
  tarvin::ApplyPrintFields(grid, ini, "客户高级表", "1,1,1,1");
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 0);
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 0);
  EXPECT_EQ(rt::GridColumnWidth(grid, 2), 50);
}

TEST_F(PartyGridTest, FitColumnWidthWidensNewRowsAndFollowsEditedRows) {
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetRowCount(grid, 4);
  rt::GridSetCellText(grid, 0, 0, "名称");              // 30
  rt::GridSetCellText(grid, 1, 0, "服装店");            // 45
  rt::GridSetCellText(grid, 2, 0, "城东服装批发中心");  // 120
  rt::GridSetCellText(grid, 3, 0, "ab");
  rt::GridSetColumnWidth(grid, 0, 120);
  rt::GridSetColumnWidth(grid, 1, 0);
  // Mode 1 is a new row and mode 0 an edit. The cases share one grid and run in order: the 20
  // letters of the second (150) are the widest text that the third replaces, which leaves row 2's
  // 120 as the next.
  const struct {
    const char* what;
    int row, mode;
    std::string text;
    int item, shown;
  } cases[] = {
      {"a new row never narrows", 3, 1, "a", 120, 120},
      {"a new row widens", 3, 1, std::string(20, 'x'), 150, 150},
      {"an edit of the widest cell narrows to the next text", 3, 0, "a", 120, 120},
      {"an edit below the widest changes nothing", 1, 0, "服装", 120, 120},
  };
  for (const auto& c : cases) {
    tarvin::WidthList widths{std::to_string(rt::GridColumnWidth(grid, 0)), "0"};
    tarvin::FitColumnWidth(grid, 0, c.row, c.text, widths, c.mode);
    EXPECT_EQ(widths[0], std::to_string(c.item)) << c.what;
    EXPECT_EQ(rt::GridColumnWidth(grid, 0), c.shown) << c.what;
    // The text goes into the cell only after the fit, which therefore still finds the old text in
    // the grid.
    rt::GridSetCellText(grid, c.row, 0, c.text);
  }
  // A hidden column stays hidden; only its item follows.
  tarvin::WidthList widths{"45", "0"};
  // Seven characters are 14 bytes, and 14 × 7.5 gives 105.
  tarvin::FitColumnWidth(grid, 1, 1, "很长很长的文字", widths, 1);
  EXPECT_EQ(widths[1], "105");
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 0);
}

}  // namespace
