// Changing one cell of a matrix text: the load, change and join rules.
#include "documents/posting/stock_update.h"

#include <gtest/gtest.h>

#include "documents/kit_texts.h"

namespace {

TEST(StockUpdate, OneMatrixCellChangesWithItsRowAndColumnTotals) {
  struct Case {
    std::string name, text;
    int rows, columns, row, column;
    double delta;
    std::optional<std::string> result;
  };
  // Rows are joined by & and cells by !, with a total ending each row and a last row of column
  // totals. In the first case cell (2,1) goes from 4 to 2, so its row total falls from 9 to 7, its
  // column total from 5 to 3 and the grand total from 12 to 10.
  const Case cases[] = {
      {"a stored text with its totals", "1!2!3&4!5!9&5!7!12", 2, 2, 2, 1, -2, "1!2!3&2!5!7&3!7!10"},
      {"an empty text", "", 2, 3, 1, 2, 4, "!4!!4&!!!0&0!4!0!4"},
      {"missing items and extra ones", "1!2!3!4&5", 2, 2, 1, 1, 1, "2!2!4&5!!5&7!2!9"},
      {"a cell text that is no number", "x!1&1!1", 2, 2, 1, 1, 3, "3!1!4&1!1!2&4!2!6"},
      {"a difference with binary noise", "128.25!1!129.25&0!0!0&128.25!1!129.25", 2, 2, 1, 1, -124.93,
       "3.32!1!4.32&0!0!0&3.32!1!4.32"},
      {"row outside", "1&1", 2, 1, 3, 1, 1, std::nullopt},
      {"column 0", "1&1", 2, 1, 1, 0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvin::ChangeMatrixCell(c.text, c.rows, c.columns, c.row, c.column, c.delta, tarvin::Cents),
              c.result);
  }
}

TEST(StockUpdate, KitLinesAreMarkedByTheEighthFlag) {
  // The flag is the last of eight items split by |, and the spaces around the text do not hide it.
  EXPECT_TRUE(tarvin::IsKitLine(" 0|0|0|0|0|0|0|1 "));
  EXPECT_FALSE(tarvin::IsKitLine("0|0|0|0|0|0|0|0"));
  EXPECT_FALSE(tarvin::IsKitLine(""));
}

}  // namespace
