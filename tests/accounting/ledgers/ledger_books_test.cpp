// The lines a ledger window keeps for every build of its report: each line's seven texts come
// back as they went in, empty ones and long summaries included.
#include "accounting/ledgers/ledger_books.h"

#include <gtest/gtest.h>

namespace {

using tarvin::LedgerLine;
using tarvin::LedgerLines;

TEST(LedgerLines, EveryLineReadsBackItsSevenTexts) {
  const std::vector<LedgerLine> cases = {
      {"1", "5", "", "1", "进货", "100", "0"},
      {"", "", "", "", "", "", ""},                                          // every item empty
      {"12", "31", "汇", "20345", "从1-8号凭证，从1-31日", "", "12345.67"},  // empty in the middle
      {"", "9", "", "3", "一个比十五个字节长得多的摘要文字，放不进短字符串", "0.5",
       ""},  // empty at both ends
      {"3", "", "字", "", "", "-7", "8"},
  };
  LedgerLines lines;
  EXPECT_TRUE(lines.empty());
  for (const LedgerLine& line : cases)
    lines.Add({line[0], line[1], line[2], line[3], line[4], line[5], line[6]});
  ASSERT_EQ(lines.size(), cases.size());
  EXPECT_FALSE(lines.empty());
  lines.ShrinkToFit();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], cases[i]);
    for (int item = 0; item < LedgerLines::kItems; ++item) EXPECT_EQ(lines.Item(i, item), cases[i][item]);
  }
}

}  // namespace
