// The cell a stored line stands for: its titles, or without them the digits after the goods code
// read as a row and a column.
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
  // The titles, as line entry stored them for the cell, spaces and all.
  struct Line {
    std::string code;
    int row;
    int column;
    std::string colour;
    std::string size;
  };
  const Line cells[] = {
      {"X", 1, 11, "红", "11码"},  {"X", 11, 1, "黑", "S"},  {"X", 1, 1, "红", "S"},
      {"X", 11, 11, "黑", "11码"}, {"10", 1, 11, "白", "S"}, {"101", 1, 1, "白", "S"},
      {"1", 11, 1, "白", "S"},     {"X", 111, 1, "蓝", "S"}, {"X", 1, 2, "红", "M"},
  };
  for (const Line& a : cells) {
    for (const Line& b : cells) {
      const bool same = &a == &b;
      EXPECT_EQ(CellKey(a.code, CellLineCode(a.code, a.row, a.column), a.colour, a.size) ==
                    CellKey(b.code, CellLineCode(b.code, b.row, b.column), b.colour, b.size),
                same)
          << a.code << " " << a.row << "," << a.column << " / " << b.code << " " << b.row << "," << b.column;
    }
  }
  // A colour deleted moves the cells after it up a row: the lines sold before and after name one
  // cell by two places, and one place now names another cell. Titles count without their spaces.
  EXPECT_EQ(CellKey("X", "X21", "蓝", "S"), CellKey("X", "X11", "蓝", "S"));
  EXPECT_NE(CellKey("X", "X11", "红", "S"), CellKey("X", "X11", "蓝", "S"));
  EXPECT_EQ(CellKey("X", "X111", "浅 蓝", "S"), CellKey("X", "X111", "浅蓝", "S"));
  // A plain item's lines all stand for its one cell.
  EXPECT_EQ(CellKey("X", "X11", "综合", "综合"), CellKey("X", "X11", "综合", "综合"));
  // A line without titles is its place; a code that does not read one way is kept whole.
  EXPECT_EQ(CellKey("X", "X23", "", ""), CellKey("X", "X23", "", ""));
  EXPECT_NE(CellKey("X", "X23", "", ""), CellKey("X", "X32", "", ""));
  EXPECT_NE(CellKey("X", "X111", "", ""), CellKey("X", "X1111", "", ""));
  EXPECT_NE(CellKey("X", "", "", ""), CellKey("X", "X", "", ""));
}

}  // namespace
