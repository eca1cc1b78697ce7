// Stored per-cell texts following head edits: rows and columns inserted and removed in the
// entries in use, totals recomputed where a step recomputes them, data cells kept byte for byte.
#include "goods/head_matrix.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tarvin;

using Texts = std::vector<std::string>;

// Entries: 合计数量, 合计金额, 价格, 总条码, 图片, K401数量, K401金额.
struct Case {
  const char* what;
  // Flags parted by "|"; CellTextsInUse turns them into one bool per entry, and the edits leave
  // entries not in use untouched.
  const char* flags;
  Texts before;
  std::function<void(Texts&, const std::vector<bool>&)> edit;
  Texts after;
};

// Row items, then column items. The totals are not listed, so a text of this shape has three rows
// of three cells.
const HeadShape kTwoByTwo{{"红", "黄"}, {"1", "2"}};
const HeadShape kTwoByThree{{"红", "黄"}, {"1", "2", "3"}};
// Each row ends in its total and the last row holds the column totals: 1+2=3, 4+5=9, then 1+4=5,
// 2+5=7 and 12.
const char kQuantities[] = "1!2!3&4!5!9&5!7!12";

// Each case edits all seven entries at once. An inserted row or column leaves the stored totals
// alone, even a wrong 99, while removals recompute them. The last argument of
// RemoveRowFromCellTexts is how many columns go with the row: with 2, the row "4!1!0!5" becomes
// "4!4". A last cell that is empty is written as a space, hence "!! " for an empty row.
std::vector<Case> Cases() {
  return {
      {"a new row item reaches every entry in use",
       "2|1|0|0|0|0|0|0",
       {kQuantities, "10!20!30&40!50!90&50!70!120", "9!9! &9!9! &!! ", "", "", kQuantities, "3!3!6&!!&3!3!6"},
       [](Texts& t, const std::vector<bool>& use) { InsertRowInCellTexts(t, use, 2); },
       {"1!2!3&4!5!9&!! &5!7!12", "10!20!30&40!50!90&!! &50!70!120", "9!9! &9!9! &!! ", "", "",
        "1!2!3&4!5!9&!! &5!7!12", "3!3!6&!!&!! &3!3!6"}},
      {"quantities alone lose a row; amounts stay",
       "2|0|0|0|0|0|0|0",
       {kQuantities, "", "", "", "", kQuantities, "10!20!30&40!50!90&50!70!120"},
       [](Texts& t, const std::vector<bool>& use) { RemoveRowFromCellTexts(t, use, kTwoByTwo, 1, 0); },
       {"4!5!9&4!5!9", "", "", "", "", "4!5!9&4!5!9", "10!20!30&40!50!90&50!70!120"}},
      {"a column before the totals, none recomputed",
       "2|0|0|0|0|0|0|0",
       {"1!2!3&4!5!9&5!7!99", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) { InsertColumnInCellTexts(t, use, kTwoByTwo, "3"); },
       {"1!2!!3&4!5!!9&5!7!!99", "", "", "", "", "", ""}},
      {"the widest row deleted takes its surplus columns out of the other rows' totals",
       "2|0|0|0|0|0|0|0",
       {"1!2!3!6&4!1!0!5&5!3!3!11", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) { RemoveRowFromCellTexts(t, use, kTwoByThree, 1, 2); },
       {"4!4&4!4", "", "", "", "", "", ""}},
      {"a column item of the only widest row shifts its row and drops the last position",
       "2|0|0|0|0|0|0|0",
       {"1!2!3!6&4!!!4&5!2!3!10", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) {
         // With true the whole matrix narrows by one column. Row 1 loses its first cell and shifts
         // left to 2, 3 with total 5; row 2 gives up its last position and keeps its 4, so the
         // totals become 6, 3 and 9.
         RemoveColumnFromCellTexts(t, use, kTwoByThree, true, 1, 1);
       },
       {"2!3!5&4!!4&6!3!9", "", "", "", "", "", ""}},
      {"a column item of one of two equally wide rows keeps the column",
       "2|0|0|0|0|0|0|0",
       {"1!2!3&4!5!9&5!7!12", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) {
         // With false the width stays: row 1 shifts its 2 left and gets an empty second cell,
         // while row 2 keeps 4 and 5.
         RemoveColumnFromCellTexts(t, use, kTwoByTwo, false, 1, 1);
       },
       {"2!!2&4!5!9&6!5!11", "", "", "", "", "", ""}},
      {"the first of three deleted twice leaves the third's data",
       "2|0|0|0|0|0|0|0",
       {"1!2!3!6&!!!&1!2!3!6", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) {
         RemoveColumnFromCellTexts(t, use, kTwoByThree, true, 1, 1);
         // The shape must describe the texts as the first call left them, now two columns wide.
         // The 3 moves to the front, and the row without data stays empty instead of getting
         // zeros.
         RemoveColumnFromCellTexts(t, use, {{"红", "黄"}, {"1", "2"}}, true, 1, 1);
       },
       {"3!3&! &3!3", "", "", "", "", "", ""}},
      {"article numbers and detail texts keep every byte",
       "2|0|0|1|1|0|0|0",
       {"", "", "", " A-01!b 2! &Ｃ03!0012! &!! ", "图 1.jpg※说明!! &!x※y! &!! ", "", ""},
       [](Texts& t, const std::vector<bool>& use) {
         InsertColumnInCellTexts(t, use, kTwoByTwo, "3");
         RemoveColumnFromCellTexts(t, use, kTwoByThree, false, 2, 3);
         InsertRowInCellTexts(t, use, 3);
         // Takes out the row just inserted; the inserted column stays, as its removal passed
         // false. "0012" keeps its zeros in its cell but counts as 12 in the recomputed totals,
         // where texts that are no numbers add nothing.
         RemoveRowFromCellTexts(t, use, {{"红", "黄", "蓝"}, {"1", "2", "3"}}, 3, 0);
       },
       {"", "", "", " A-01!b 2!! &Ｃ03!0012!!12&!12!!12", "图 1.jpg※说明!!! &!x※y!! &!!! ", "", ""}},
      {"an empty entry in use stays empty",
       "2|1|0|0|0|0|0|0",
       {"", "", "", "", "", "", ""},
       [](Texts& t, const std::vector<bool>& use) {
         InsertRowInCellTexts(t, use, 2);
         InsertColumnInCellTexts(t, use, kTwoByTwo, "3");
         RemoveRowFromCellTexts(t, use, kTwoByThree, 1, 0);
         RemoveColumnFromCellTexts(t, use, kTwoByThree, true, 1, 1);
       },
       {"", "", "", "", "", "", ""}},
  };
}

TEST(HeadMatrix, EntriesInUseFollowTheHeadEdits) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Texts texts = c.before;
    // Sized by the texts, so there is one bool for each entry.
    c.edit(texts, CellTextsInUse(c.flags, texts.size()));
    EXPECT_EQ(texts, c.after);
  }
}

TEST(HeadMatrix, EntriesInUseFollowTheFlags) {
  // The first five entries follow the first five flags. After them come pairs of 数量 and 金额, one
  // per warehouse, so nine entries cover two warehouses.
  EXPECT_EQ(CellTextsInUse("2|1|0|1|0|0|0|0", 9),
            (std::vector<bool>{true, true, false, true, false, true, true, true, true}));
  // 金额 of the warehouses only for flag 2 "1"; 数量 for any flag 1 but "0".
  EXPECT_EQ(CellTextsInUse("1|2|0|0|0|0|0|0", 7),
            (std::vector<bool>{true, true, false, false, false, true, false}));
  EXPECT_EQ(CellTextsInUse("0|1|1|1|1|0|0|0", 7),
            (std::vector<bool>{false, true, true, true, true, false, true}));
}

TEST(HeadMatrix, TheQuantityGridKeepsItsTotals) {
  // Two row items and the totals make three rows, so the fourth, "extra", is dropped.
  HeadMatrix matrix = LayOutHeadMatrix("1!2!3&4!5!9&5!7!12&extra", {"红", "黄"}, {"1", "2"});
  EXPECT_EQ(matrix.cells.size(), 3u);
  EXPECT_TRUE(RowHasData(matrix, 2));
  // Rows and columns count from 1 here, whereas matrix.cells is indexed from 0.
  EXPECT_DOUBLE_EQ(CellNumber(matrix, 2, 2), 5);
  InsertRowBeforeTotals(matrix, "蓝");
  EXPECT_FALSE(RowHasData(matrix, 3));
  EXPECT_EQ(HeadMatrixText(matrix), "1!2!3&4!5!9&!! &5!7!12");
  InsertColumnBeforeTotals(matrix, "3");
  matrix.cells[2][2] = "2.5";
  // Fills the totals row for the item columns only: the third gets 2.5, while the new row's own
  // total stays empty and the grand total stays 12.
  SetColumnTotals(matrix);
  EXPECT_EQ(HeadMatrixText(matrix), "1!2!!3&4!5!!9&!!2.5! &5!7!2.5!12");
  // Removes row 3 together with one surplus column, which brings the grid back to its first text.
  RemoveMatrixRow(matrix, 3, 1);
  EXPECT_EQ(matrix.columns, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(HeadMatrixText(matrix), "1!2!3&4!5!9&5!7!12");
  EXPECT_EQ(HeadMatrixText(LayOutHeadMatrix("", {}, {})), "");
  // Blanks around a number, a sign and leading zeros are accepted; an exponent or a lone sign is
  // not.
  for (const char* number : {"3", " -2.5 ", "+1", "0012"}) EXPECT_TRUE(IsNumberText(number)) << number;
  for (const char* text : {"", " ", "A01", "1.2.3", "-", "1e5"}) EXPECT_FALSE(IsNumberText(text)) << text;
}

}  // namespace
