// What columns show by kind: number decimals, dates, currency prefixes, pictures.
#include "runtime/grid/column_values.h"

#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "runtime/grid/grid_columns.h"

namespace {

using grid_testing::TestGrid;

// One row of the table: value is written into the cell and shown is what the display text must
// then be. The number in setting goes to a different setter by kind, so an 8 means a date format
// in one row and a currency in another.
struct ShownCase {
  int kind;
  int setting;  // decimals, date format or currency kind, by kind
  const char* value;
  const char* shown;
};

// One cell in one column serves the whole table, so each pass sets up the column afresh before
// writing. A date format or currency left by an earlier row stays on the column, and must not
// affect a later row of another kind.
TEST(ColumnValues, CellsShowTheirValueByColumnKind) {
  // The number rows pin the rounding: 2.675 has no exact double and is stored slightly below, so
  // rounding the stored binary value would give 2.67, not 2.68. A result that rounds to zero drops
  // its sign, as -0.001 does, and blanks around a number are ignored. Text that is not wholly a
  // number or a date comes back untouched.
  const ShownCase cases[] = {
      {rt::kGridColumnText, 0, "12.5", "12.5"},
      {rt::kGridColumnNumber, 2, "12.5", "12.50"},
      {rt::kGridColumnNumber, 2, "2.675", "2.68"},  // halves away from zero
      {rt::kGridColumnNumber, 2, "-2.675", "-2.68"},
      {rt::kGridColumnNumber, 0, " 7.5 ", "8"},
      {rt::kGridColumnNumber, 2, "-0.001", "0.00"},
      {rt::kGridColumnNumber, 2, "", ""},
      {rt::kGridColumnNumber, 2, "合计", "合计"},  // not a number: shown as it is
      {rt::kGridColumnNumber, 2, "12abc", "12abc"},
      {rt::kGridColumnNumber, 3, "1e3", "1000.000"},
      {rt::kGridColumnDate, 1, "2024年5月1日", "2024-05-01"},
      {rt::kGridColumnDate, 2, "2024-05-01", "2024/05/01"},
      {rt::kGridColumnDate, 3, "2024-05-01", "2024.05.01"},
      {rt::kGridColumnDate, 4, "2024-05-01", "5/1/2024"},
      {rt::kGridColumnDate, 5, "2024-05-01", "05/01/2024"},
      {rt::kGridColumnDate, 6, "2024-05-01", "05/01/24"},
      {rt::kGridColumnDate, 7, "2024-05-01", "May 01, 2024"},
      {rt::kGridColumnDate, 8, "2024/5/1 12:30:05", "2024年5月1日"},
      {rt::kGridColumnDate, 1, "下周", "下周"},
      {rt::kGridColumnCurrency, 8, "5", "￥5.00"},
      {rt::kGridColumnCurrency, 1, "-5", "-$5.00"},
      {rt::kGridColumnCurrency, 2, "1234.5",
       "\x80"
       "1234.50"},
      {rt::kGridColumnCurrency, 3, "0.1", "￡0.10"},
      {rt::kGridColumnCurrency, 8, "无", "无"},
      {rt::kGridColumnList, 0, "红色", "红色"},
      {rt::kGridColumnDropDown, 0, "红色", "红色"},
  };
  TestGrid g(2, 1);
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " setting " << c.setting << " value " << c.value);
    rt::GridSetColumnKind(g, 0, c.kind);
    // For a currency row the setting names the currency, so the decimals are fixed at 2, and 5
    // shows as ￥5.00.
    rt::GridSetColumnDecimals(g, 0, c.kind == rt::kGridColumnCurrency ? 2 : c.setting);
    if (c.kind == rt::kGridColumnDate) rt::GridSetColumnDateFormat(g, 0, c.setting);
    if (c.kind == rt::kGridColumnCurrency) rt::GridSetColumnCurrency(g, 0, c.setting);
    rt::GridSetCellText(g, 1, 0, c.value);
    // The display text is worked out on reading; the line below shows that the stored text did not
    // change with it.
    EXPECT_EQ(rt::GridCellDisplayText(g, 1, 0), c.shown);
    EXPECT_EQ(rt::GridCellText(g, 1, 0), c.value);  // reading gives the value as written
  }
}

TEST(ColumnValues, CustomCurrencyPrefixMayBeEmpty) {
  TestGrid g(2, 1);
  rt::GridSetColumnKind(g, 0, rt::kGridColumnCurrency);
  // A currency column that was never given a currency reports kind 8.
  EXPECT_EQ(rt::GridColumnCurrencyKind(g, 0), 8);
  EXPECT_EQ(rt::GridColumnCurrencyPrefix(g, 0), "￥");
  EXPECT_TRUE(rt::GridSetColumnCurrency(g, 0, 4, "HK$"));
  rt::GridSetCellText(g, 1, 0, "3");
  EXPECT_EQ(rt::GridCellDisplayText(g, 1, 0), "HK$3.00");
  EXPECT_TRUE(rt::GridSetColumnCurrency(g, 0, 4, ""));
  // The cell is not written again: the stored 3 picks up the new prefix at the next reading.
  EXPECT_EQ(rt::GridCellDisplayText(g, 1, 0), "3.00");
  // An empty prefix is a choice of its own and does not send the column back to kind 8.
  EXPECT_EQ(rt::GridColumnCurrencyKind(g, 0), 4);
  // Values outside each setting's range are refused with false.
  EXPECT_FALSE(rt::GridSetColumnCurrency(g, 0, 5));
  EXPECT_FALSE(rt::GridSetColumnDateFormat(g, 0, 9));
  EXPECT_FALSE(rt::GridSetColumnPictureMode(g, 0, 0));
  EXPECT_FALSE(rt::GridSetColumnKind(g, 0, 9));
}

TEST(ColumnValues, PicturesLandInTheirCellByDisplayMode) {
  struct Case {
    int mode;
    rt::grid::PictureBox box;
  };
  // A 40 x 20 image in a 100 x 50 cell at (10, 5).
  const Case cases[] = {
      {1, {10, 5, 100, 50, false}},  // stretch
      {2, {40, 20, 40, 20, false}},  // centre
      {3, {10, 5, 40, 20, false}},   // top left
      {4, {10, 5, 100, 50, false}},  // fit: 2.5 times either way
      {5, {10, 5, 40, 20, true}},    // tile
  };
  for (const Case& c : cases) {
    // The arguments are the mode, the cell's x, y, width and height, then the image's width and
    // height. Centring gives x = 10 + (100 - 40) / 2 = 40 and y = 5 + (50 - 20) / 2 = 20.
    const rt::grid::PictureBox box = rt::grid::PlacePicture(c.mode, 10, 5, 100, 50, 40, 20);
    EXPECT_EQ(box.x, c.box.x) << c.mode;
    EXPECT_EQ(box.y, c.box.y) << c.mode;
    EXPECT_EQ(box.width, c.box.width) << c.mode;
    EXPECT_EQ(box.height, c.box.height) << c.mode;
    EXPECT_EQ(box.tiled, c.box.tiled) << c.mode;
  }
  // Fit keeps the shape of a tall image.
  const rt::grid::PictureBox tall = rt::grid::PlacePicture(4, 0, 0, 100, 50, 10, 40);
  // The height limits the scale: 50 / 40 = 1.25 against 100 / 10 = 10. The width is 12.5 cut to
  // 12, and x is (100 - 12) / 2 = 44.
  EXPECT_EQ(tall.width, 12);
  EXPECT_EQ(tall.height, 50);
  EXPECT_EQ(tall.x, 44);
}

TEST(ColumnValues, TheSharedListIsRefilledByItsCallers) {
  TestGrid g(2, 2);
  rt::GridAddListItem(g, "执行总额提成标准");
  // An empty text is an item like another and counts.
  rt::GridAddListItem(g, "");
  EXPECT_EQ(rt::GridListCount(g), 2);
  EXPECT_EQ(rt::GridListItem(g, 0), "执行总额提成标准");
  // An index past the end reads as empty, just as the empty item at index 1 would, so the count is
  // what tells them apart.
  EXPECT_EQ(rt::GridListItem(g, 2), "");
  EXPECT_TRUE(rt::GridClearList(g));
  EXPECT_EQ(rt::GridListCount(g), 0);
}

}  // namespace
