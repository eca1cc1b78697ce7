// The cell a stored line stands for: the digits after the goods code read as a row and a column,
// and where they read more than one way, the line's colour tells the cells apart.
#include "core/cell_key.h"

#include <gtest/gtest.h>

namespace {

using tarvin::CellKey;
using tarvin::CellLineCode;
using tarvin::ReadCellDigits;

TEST(CellKeyTest, DigitsReadAsRowAndColumnOnlyOneWayGiveTheCell) {
  struct Case {
    std::string code;
    std::string line_code;
    int readings;
    int row;  // with one reading
    int column;
  };
  const Case cases[] = {
      {"X", "X11", 1, 1, 1},          {"X", "X23", 1, 2, 3},
      {"X", "X101", 1, 10, 1},        {"X", "X110", 1, 1, 10},
      {"X", "X1010", 1, 10, 10},      {"X", "X111", 2, 0, 0},
      {"X", "X1111", 3, 0, 0},        {"10", "10111", 2, 0, 0},
      {"101", "10111", 1, 1, 1},      {"X", "X", 0, 0, 0},
      {"X", "X1", 0, 0, 0},           {"X", "X1a", 0, 0, 0},
      {"X", "Y11", 0, 0, 0},          {"X", "", 0, 0, 0},
      {"X", "X01", 0, 0, 0},          {"商品", "商品1211", 3, 0, 0},
      {"X", "X10000000001", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_code);
    const tarvin::CellDigits digits = ReadCellDigits(c.code, c.line_code);
    EXPECT_EQ(digits.readings, c.readings);
    EXPECT_EQ(digits.row, c.row);
    EXPECT_EQ(digits.column, c.column);
  }
  EXPECT_EQ(CellLineCode("X", 11, 1), "X111");
  EXPECT_EQ(CellLineCode("X", 1, 11), "X111");
}

TEST(CellKeyTest, LinesOfOneCellShareAKeyAndTwoCellsNeverDo) {
  // The colour, as line entry stored it for the row, spaces and all.
  struct Line {
    std::string code;
    int row;
    int column;
    std::string colour;
  };
  const Line cells[] = {
      {"X", 1, 11, "红"},  {"X", 11, 1, "黑"},  {"X", 1, 1, "红"},  {"X", 11, 11, "黑"},
      {"10", 1, 11, "白"}, {"101", 1, 1, "白"}, {"1", 11, 1, "白"}, {"X", 111, 1, "蓝"},
  };
  for (const Line& a : cells) {
    for (const Line& b : cells) {
      const bool same = &a == &b;
      EXPECT_EQ(CellKey(a.code, CellLineCode(a.code, a.row, a.column), a.colour) ==
                    CellKey(b.code, CellLineCode(b.code, b.row, b.column), b.colour),
                same)
          << a.code << " " << a.row << "," << a.column << " / " << b.code << " " << b.row << "," << b.column;
    }
  }
  // A cell's code that reads one way is the cell whatever colour a line gives (a title renamed
  // since); where it reads two ways the colour counts, without its spaces.
  EXPECT_EQ(CellKey("X", "X23", "红"), CellKey("X", "X23", "深红"));
  EXPECT_EQ(CellKey("X", "X111", "浅 蓝"), CellKey("X", "X111", "浅蓝"));
  EXPECT_NE(CellKey("X", "X111", "红"), CellKey("X", "X111", "蓝"));
  // A code that does not read is kept whole.
  EXPECT_NE(CellKey("X", "", "红"), CellKey("X", "X", "红"));
  EXPECT_EQ(CellKey("X", "Y7", "红"), CellKey("X", "Y7", "蓝"));
}

}  // namespace
