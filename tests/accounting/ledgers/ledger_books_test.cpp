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
  // Reading back starts only after this call, so the comparisons below also show that trimming the
  // storage leaves every text and its place in the line unchanged.
  lines.ShrinkToFit();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], cases[i]);
    // The whole-line and the single-item access are checked against the same source, so an item
    // boundary that is off by one beside an empty text shows in either.
    for (int item = 0; item < LedgerLines::kItems; ++item) EXPECT_EQ(lines.Item(i, item), cases[i][item]);
  }
}

// Holds one set of books for the tests below: balances carried from December 2023, vouchers for
// January to June and December 2024, and two journal summaries. July to November stay empty on
// purpose of the cases, so adding a line there changes what the 7 to 11 span tests.
class LedgerBookRead : public ledgers_test::LedgerFixture {
 protected:
  LedgerBookRead() {
    Balance(2023, 12, "现金", 900, 100);
    DetailBalance(2023, 12, "应收账款", "甲", 500, 0);
    Line(2023, 6, 1, 1, "现金", "", 1000, 0);  // another year
    // Cash amounts grow with the month, so a sum that takes in a wrong month gives a different
    // figure. The offsets 10, 20 and 30 keep the voucher numbers distinct within a month.
    for (int month = 1; month <= 6; ++month) {
      Line(2024, month, 2, month, "现金", "", 10.5 * month, 0, "真", "收" + std::to_string(month));
      Line(2024, month, 20, month + 10, "现金", "", 0, 3.25 * month, "真", "付" + std::to_string(month));
      Line(2024, month, 5, month + 20, "银行存款", "", 7, 0);
      // Odd months go to 甲 and even ones to 乙. The span 4 to 5 for 甲 therefore holds May's line
      // alone (20 and 1), with January's and March's before it.
      DetailLine(2024, month, month + 30, "应收账款", month % 2 ? "甲" : "乙", 4 * month, 1);
    }
    Line(2024, 12, 31, 99, "现金", "", 0, 8);
    // With summaries in February and May, the journal span 3 to 12 has one before it and one
    // inside, while 1 to 2 has one inside and none before.
    Summary(2024, 2, 28, 1, 1, 32);
    Summary(2024, 5, 31, 2, 1, 35);
  }
};

TEST_F(LedgerBookRead, OnePassReadsTheLinesAndOpeningTheTwoRoutinesRead) {
  using tarvin::LedgerSource;
  struct Case {
    LedgerSource source;
    tarvin::LedgerPeriod period;
    tarvin::LedgerAccount account;
  } cases[] = {
      {LedgerSource::kVoucherLines, {"2024", "1", "12"}, {"现金", "", "真"}},
      {LedgerSource::kVoucherLines, {"2024", "3", "4"}, {"现金", "", "真"}},  // earlier months summed
      {LedgerSource::kVoucherLines, {"2024", "6", "6"}, {"现金", "", "真"}},
      {LedgerSource::kVoucherLines, {"2024", "7", "11"}, {"现金", "", "真"}},  // no line in the span
      {LedgerSource::kVoucherLines, {"2024", "12", "12"}, {"现金", "", "真"}},
      {LedgerSource::kVoucherLines, {"2024", "4", "5"}, {"应收账款", "甲", "真"}},  // a detail
      {LedgerSource::kVoucherLines, {"2024", "2", "6"}, {"银行存款", "", "真"}},    // no carried balance
      {LedgerSource::kVoucherLines, {"2024", "5", "3"}, {"现金", "", "真"}},        // first after last
      {LedgerSource::kVoucherLines, {"2024", "2.5", "4"}, {"现金", "", "真"}},      // not a whole month
      {LedgerSource::kSummaryJournal, {"2024", "3", "12"}, {"现金", "", "真"}},
      {LedgerSource::kSummaryJournal, {"2024", "1", "2"}, {"现金", "", "真"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period.first_text + "-" + c.period.last_text + " " + c.account.account + c.account.detail);
    const auto lines = tarvin::ReadLedgerLines(module, c.source, c.period, c.account);
    const auto opening = tarvin::ComputeOpeningSums(module, c.source, c.period, c.account);
    // Both results are dereferenced below, so the test stops here if either is empty.
    ASSERT_TRUE(lines && opening);
    const tarvin::LedgerBook book = tarvin::ReadLedgerBook(module, c.source, c.period, c.account);
    ASSERT_TRUE(book.lines && book.opening);
    // Equal sizes must be asserted first, since the loop indexes both sets of lines by the same i.
    ASSERT_EQ(book.lines->size(), lines->size());
    for (std::size_t i = 0; i < lines->size(); ++i) EXPECT_EQ((*book.lines)[i], (*lines)[i]) << i;
    EXPECT_EQ(book.opening->debit, opening->debit);
    EXPECT_EQ(book.opening->credit, opening->credit);
    EXPECT_EQ(book.opening->balance, opening->balance);
  }
  // Spot checks that the cases hold what they are about.
  const tarvin::LedgerBook span =
      tarvin::ReadLedgerBook(module, LedgerSource::kVoucherLines, {"2024", "3", "4"}, {"现金", "", "真"});
  // Cash has two lines a month, on the 2nd and the 20th, so March and April give four.
  ASSERT_EQ(span.lines->size(), 4u);
  EXPECT_EQ((*span.lines)[0], (tarvin::LedgerLine{"3", "2", "", "3", "收3", "31.5", "0"}));
  // The carried 900 plus January's 10.5 and February's 21 make 931.5. These amounts are exact in
  // binary, so comparing with == is sound.
  EXPECT_EQ(span.opening->debit, 900 + 10.5 + 21);
  EXPECT_EQ(span.opening->credit, 100 + 3.25 + 6.5);
}

TEST_F(LedgerBookRead, AMissingSourceReadsAsNoLinesAndTheCarriedBalanceAlone) {
  ASSERT_TRUE(rt::RemoveFile(Table("zzk.edb")));
  const tarvin::LedgerBook book = tarvin::ReadLedgerBook(module, tarvin::LedgerSource::kSummaryJournal,
                                                         {"2024", "3", "12"}, {"现金", "", "真"});
  ASSERT_TRUE(book.lines && book.opening);
  EXPECT_TRUE(book.lines->empty());
  // 900 - 100 from the carried balance. The voucher lines of January and February are still stored
  // but do not count for the journal source; with them the balance would be 821.75.
  EXPECT_EQ(book.opening->balance, 800);
}

// Lines and openings an earlier build stored with binary noise read as their cents, and so do the
// sums of the months before the span.
TEST_F(LedgerBookRead, NoisyStoredAmountsAndTheirSumsReadAsTheirCents) {
  // 0.01 has no exact binary form, so a thousand additions end slightly off 10 and give the
  // carried balance its noise.
  double thousand_cents = 0;
  for (int i = 0; i < 1000; ++i) thousand_cents += 0.01;
  // 管理费用, which the fixture's vouchers leave alone.
  Balance(2023, 12, "管理费用", thousand_cents, 0);
  for (double amount : {87.67, 20.64, 19.94}) Line(2024, 1, 5, 1, "管理费用", "", amount, 0);
  Line(2024, 2, 5, 1, "管理费用", "", 0, 124.93);
  // Works out to 3.32 only after rounding to cents: 128.25 - 124.93, with the error of each step
  // left in the stored double.
  Line(2024, 3, 5, 1, "管理费用", "", 87.67 + 20.64 + 19.94 - 124.93, 0);
  const tarvin::LedgerBook book = tarvin::ReadLedgerBook(module, tarvin::LedgerSource::kVoucherLines,
                                                         {"2024", "3", "3"}, {"管理费用", "", "真"});
  ASSERT_TRUE(book.lines && book.opening);
  ASSERT_EQ(book.lines->size(), 1u);
  EXPECT_EQ((*book.lines)[0][5], "3.32");
  EXPECT_EQ((*book.lines)[0][6], "0");
  // 10 carried plus January's 128.25. EXPECT_EQ compares doubles exactly, so a sum with leftover
  // noise fails here; a tolerant comparison would hide it. The balance below follows as 138.25 -
  // 124.93 = 13.32.
  EXPECT_EQ(book.opening->debit, 138.25);
  EXPECT_EQ(book.opening->credit, 124.93);
  EXPECT_EQ(book.opening->balance, 13.32);
}

}  // namespace
