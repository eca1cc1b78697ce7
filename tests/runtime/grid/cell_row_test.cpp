// The packed row store against a plain vector of texts, through random edits.
#include "runtime/grid/cell_row.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using rt::grid::CellRow;

void ExpectSame(const CellRow& row, const std::vector<std::string>& expected, int step) {
  for (int c = 0; c < static_cast<int>(expected.size()); ++c) {
    ASSERT_EQ(row.Text(c), expected[c]) << "column " << c << " after step " << step;
  }
  ASSERT_EQ(row.Text(static_cast<int>(expected.size())), "");
}

TEST(CellRow, RandomEditsKeepEveryTextInItsColumn) {
  std::mt19937 random(7);
  // Two of the long texts take a row past 64 KB, where its offsets widen.
  const std::vector<std::string> samples = {
      "", "1", "商品名称", "12.50", "SP000123", std::string(300, 'x'), std::string(40000, 'y')};
  CellRow row;
  std::vector<std::string> expected(8);
  bool went_wide = false;
  for (int step = 0; step < 5000; ++step) {
    const int columns = static_cast<int>(expected.size());
    const int action = static_cast<int>(random() % 10);
    const int column = columns == 0 ? 0 : static_cast<int>(random() % columns);
    if (action < 7 && columns > 0) {
      const std::string& text = samples[random() % samples.size()];
      row.SetText(column, text, columns);
      expected[column] = text;
    } else if (action == 7 && columns < 40) {
      row.InsertColumn(column);
      expected.insert(expected.begin() + column, std::string());
    } else if (action == 8 && columns > 0) {
      row.EraseColumn(column);
      expected.erase(expected.begin() + column);
    } else if (columns > 0) {
      row.Truncate(column);
      expected.resize(column);
      expected.resize(columns);  // the grid keeps its count; the cut cells read empty
    }
    ExpectSame(row, expected, step);
    went_wide = went_wide || row.HeapBytes() > 0x10000;
  }
  EXPECT_TRUE(went_wide);
}

TEST(CellRow, AnEmptiedRowHoldsNoMemory) {
  CellRow row;
  row.SetText(3, "abc", 10);
  EXPECT_GT(row.HeapBytes(), 0u);
  row.SetText(3, "", 10);
  EXPECT_TRUE(row.IsEmpty());
  EXPECT_EQ(row.HeapBytes(), 0u);
  const std::uint32_t ends[] = {2, 2, 4};  // 中 is two GBK bytes
  row.Assign("ab中", ends, 3);
  EXPECT_EQ(row.Text(0), "ab");
  EXPECT_EQ(row.Text(1), "");
  EXPECT_EQ(row.Text(2), "中");
}

}  // namespace
