#include "goods/matrix_text.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvin;

std::string Join(const TextGrid& grid) { return JoinText2D(grid, "&", "!"); }

TEST(MatrixTextTest, JoiningKeepsLastEmptyItemsWithASpace) {
  EXPECT_EQ(Join({{"a", ""}}), "a! ");
  EXPECT_EQ(Join({}), " ");
  EXPECT_EQ(Join({{}, {}}), " ");
  EXPECT_EQ(Join({{""}}), "");
  EXPECT_EQ(Join({{"1", "2", "3"}, {"4", "5", "9"}}), "1!2!3&4!5!9");
  EXPECT_EQ(Join({{"S", "M", ""}, {"M", "", ""}, {"", "", ""}}), "S!M! &M!! &!! ");
  EXPECT_EQ(Join({{"a"}, {""}}), "a& ");
}

TEST(MatrixTextTest, SplittingFitsRowsAndCellsByPosition) {
  const struct {
    const char* text;
    int rows;
    int columns;
    TextGrid expected;
  } cases[] = {
      {"x", 2, 2, {{"x", "", ""}, {"", "", ""}, {"", "", ""}}},
      {"", 1, 2, {{"", "", ""}, {"", "", ""}}},
      {"", 0, 0, {{""}}},
      // Extra rows and cells are dropped.
      {"1!2!3!4&5!6!7!8&9&10", 1, 1, {{"1", "2"}, {"5", "6"}}},
      // Sizes from the text: as wide as the first row ...
      {"1!2&3!4!5&6", 0, 0, {{"1", "2"}, {"3", "4"}, {"6", ""}}},
      {"1!2&3!4!5", 1, 0, {{"1", "2"}, {"3", "4"}}},
      {"1!2&3!4!5", 0, 3, {{"1", "2", "", ""}, {"3", "4", "5", ""}}},
      // ... or, when the first row is empty, as the widest.
      {"&1!2!3&4", 0, 0, {{"", "", ""}, {"1", "2", "3"}, {"4", "", ""}}},
      // The trailing space that writers add reads back as one more cell.
      {"S!M! &M!! &!! ", 0, 0, {{"S", "M", " "}, {"M", "", " "}, {"", "", " "}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitText2D(c.text, "&", "!", c.rows, c.columns), c.expected)
        << c.text << " " << c.rows << "×" << c.columns;
  }
}

TEST(MatrixTextTest, StoredTextsSurviveSplitAndJoin) {
  for (const char* text : {"1!2!3&4!5!9&5!7!12", "S!M! &M!! &!! ", "!! &!! &!! ", "a! ", "综合! & ! "}) {
    const TextGrid cells = SplitText2D(text, "&", "!", 0, 0);
    EXPECT_EQ(Join(cells), text);
    EXPECT_EQ(Join(SplitText2D(Join(cells), "&", "!", 0, 0)), text);
  }
}

TEST(MatrixTextTest, EmptyShapesKeepEveryCellEmpty) {
  const struct {
    const char* text;
    const char* empty;
  } cases[] = {
      {"", ""},
      {"1!2!3!4&5!6!7!8&9!10!11!12", "!!! &!!! &!!! "},
      {"1!2!3&4!5!9&5!7!12", "!! &!! &!! "},
      {"12", ""},     // a plain goods item's value
      {"5&6", "& "},  // rows of one cell become empty
      {"S!M! &M!! &!! ", "!! &!! &!! "},
  };
  for (const auto& c : cases) EXPECT_EQ(EmptyMatrixLike(c.text), c.empty) << c.text;
}

TEST(MatrixTextTest, SumsAddEveryWarehouseCellByCellWithTotals) {
  EXPECT_EQ(SumMatrixTexts({"1!2!3&4!5!9&5!7!12", "1!1!2&1!1!2&2!2!4"}, 2, 2, RoundQuantity),
            "2!3!5&5!6!11&7!9!16");
  // Stored totals are ignored, texts that are no numbers count 0, short texts are read by position.
  EXPECT_EQ(SumMatrixTexts({"1!2!99&3!x!99&0!0!0", "0.1!0.2", ""}, 2, 2, RoundQuantity),
            "1.1!2.2!3.3&3!0!3&4.1!2.2!6.3");
  EXPECT_EQ(SumMatrixTexts({"!! &!! &!! "}, 2, 2, RoundQuantity), "0!0!0&0!0!0&0!0!0");
  EXPECT_EQ(SumMatrixTexts({}, 1, 1, RoundQuantity), "! &! ");
  EXPECT_EQ(SumMatrixTexts({"5"}, 0, 0, RoundQuantity), "");
}

// Stock figures are quantities or amounts, each rounded by its rule: sums with binary noise are
// written as their rounded figure, and a stored total with noise reads as it.
TEST(MatrixTextTest, StockSumsAndStoredTotalsFollowTheirRule) {
  const std::vector<std::string> cents(1000, "0.01!0.01&0.01!0.01");
  EXPECT_EQ(SumMatrixTexts(cents, 1, 1, Cents), "10!10&10!10") << "a thousand cells of 0.01";
  EXPECT_EQ(SumMatrixTexts({"87.67", "20.64", "19.94", "-124.93"}, 1, 1, Cents), "3.32!3.32&3.32!3.32");
  tarvin::TextGrid grid = {{"0.1", "0.2", ""}, {"128.25", "-124.93", ""}, {"", "", ""}};
  tarvin::SetMatrixTotals(grid, 2, 2, RoundQuantity);
  EXPECT_EQ(grid, (tarvin::TextGrid{
                      {"0.1", "0.2", "0.3"}, {"128.25", "-124.93", "3.32"}, {"128.35", "-124.73", "3.62"}}));
  const ExtensionFlags plain = ExtensionFlags::Parse("0|0|0|0|0|0|0|0");
  const ExtensionFlags matrix = ExtensionFlags::Parse("2|1|0|0|0|0|0|0");
  EXPECT_EQ(StockTextTotal("3.31999999999999", plain), 3.32);
  EXPECT_EQ(StockTextTotal("1!2!3&2!1.31999999999999!3.31999999999999", matrix), 3.32);
  EXPECT_EQ(StockTextTotal("33.333", plain, 2), 33.33) << "an amount stored below the cent";
}

TEST(MatrixTextTest, ArticleCodesAreFoundInTrimmedCellsOfTheItemOnly) {
  const struct {
    const char* matrix;
    const char* header;
    const char* code;
    MatrixPosition found;
  } cases[] = {
      {"A1!A2! &B1!B2! &!! ", "红!黄&1!2", "B2", {2, 2}},
      // The last row holding it, and its first cell there; the totals row holding it is no cell.
      {"A1!X!X &X!X!X &X!X! ", "红!黄&1!2", "X", {2, 1}},
      // Padded cells match; the code itself is not trimmed.
      {" A1 !A2! &!! ", "红&1!2", "A1", {1, 1}},
      {"A1!A2! &!! ", "红&1!2", " A1", {0, 0}},
      {"A1!A2! &!! ", "红&1!2", "A", {0, 0}},
      {"A1!A2! &!! ", "红&1!2", "", {0, 0}},
      {"", "红&1!2", "A1", {0, 0}},
      // Totals as the stock sheet stores them: sums of the codes read as numbers.
      {"1001!1002!2003&1001!1002!2003", "红&1!2", "2003", {0, 0}},
      {"1001!1002!2003&1001!1002!2003", "红&1!2", "1001", {1, 1}},
      {"m1!m2!0&m3!m4!0&0!0!0", "红!黄&1!2", "0", {0, 0}},
      // A text with more rows or cells than its header counts, or a header without cells.
      {"a!b&c!d", "红&1", "b", {0, 0}},
      {"a!b&c!d", "红&1", "c", {0, 0}},
      {"a!b&c!d", "&", "a", {0, 0}},
      // Past the first row's width a later row holds no cell.
      {"a&b!c", "红!黄&1!2", "c", {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindArticleCodeCell(c.matrix, c.header, c.code), c.found) << c.matrix << " " << c.code;
}

TEST(MatrixTextTest, CellNamesComeFromTheContentText) {
  const ExtensionFlags flag2 = ExtensionFlags::Parse("2|0|0|0|0|0|0|0");
  const ExtensionFlags flag1 = ExtensionFlags::Parse("1|0|0|0|0|0|0|0");
  const TextGrid names = MatrixCellNames(flag2, "红!黄&1!2", "S!M! &M!! &!! ");
  EXPECT_EQ(names[0][0], "S");
  EXPECT_EQ(names[0][1], "M");
  EXPECT_EQ(names[1][0], "M");
  EXPECT_EQ(names[1][1], "");
  // Flag "1" records that keep their column titles in the header's second half.
  const TextGrid shared = MatrixCellNames(flag1, "红!黄&S!M!L", "");
  EXPECT_EQ(shared, (TextGrid{{"S", "M", "L", ""}, {"S", "M", "L", ""}, {"", "", "", ""}}));
  // ... but a flag "1" record with full content keeps its own names.
  EXPECT_EQ(MatrixCellNames(flag1, "红!黄&1!2", "S!M! &M!! &!! ")[1][1], "");
  // A flag "2" record never takes the header's items.
  EXPECT_EQ(MatrixCellNames(flag2, "红!黄&S!M", "")[0][0], "");
  EXPECT_EQ(MatrixCellNames(flag2, "&", ""), (TextGrid{{""}}));
}

// One reading of "how much is there" for every caller: balances, lists, prints, deletes.
TEST(MatrixTextTest, TheGrandTotalOfAStockTextFollowsTheFlags) {
  const struct {
    const char* text;
    const char* flags;
    int flag_number;
    double total;
  } cases[] = {
      {"5", "0|0|0|0|0|0|0|0", 1, 5},
      {"1!2!3&4!!4&5!2!7", "2|1|0|0|0|0|0|0", 1, 7},
      {"1!2!3&4!!4&5!2!7 ", "2|1|0|0|0|0|0|0", 1, 7},
      {"1!2!3&4!!4&5!2! ", "2|1|0|0|0|0|0|0", 1, 0},  // an empty last cell with its space
      {"30", "2|0|0|0|0|0|0|0", 2, 30},               // amounts kept once for the item
      {"10!20!30&1!2!3", "2|1|0|0|0|0|0|0", 2, 3},
      {"M01*2", "0|0|0|0|0|0|0|1", 1, 0},  // a kit's 合计数量 lists its components
      {"8", "0|0|0|0|0|0|0|1", 1, 0},
      {"", "2|1|0|0|0|0|0|0", 1, 0},
      {"", "0|0|0|0|0|0|0|0", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StockTextTotal(c.text, ExtensionFlags::Parse(c.flags), c.flag_number), c.total)
        << c.text << " " << c.flags;
}

}  // namespace
