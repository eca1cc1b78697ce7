/*
 * Checks how document numbers are found, built and refused. A number is a type prefix, the date as
 * six digits, a t and a serial, and the next serial is one more than the largest found among a
 * day's executed documents of all types. The fixture writes those documents into a year table.
 * NextDocSerial reads them through a scratch table and returns nothing when the day is full, and
 * CheckDocNumber combines this with the rules for numbers typed by hand.
 */
#include "documents/doc_numbering.h"

#include <gtest/gtest.h>

#include "documents_fixture.h"

namespace {

using documents_test::Draft;
using tarvin::NumberCheck;

rt::DateTime Day(int day) { return rt::DateTime::FromParts(2025, 3, day); }

class DocNumberingTest : public documents_test::DocumentsFixture {
 protected:
  std::string YearTable() const { return rt::JoinPath(context.sales_folder, "bjbespltt.edb"); }
  // The scratch path is shared by all calls, so the scratch table shows only the day asked for
  // last.
  tarvin::SerialSource Year() const { return {YearTable(), Scratch(), "", true}; }

  // The year holding just these executed documents (numbers typed by hand among them).
  void MakeYear(const std::vector<std::pair<int, const char*>>& documents) {
    std::vector<tarvin::PostingDocument> stored;
    for (const auto& [day, number] : documents)
      stored.push_back(documents_test::Executed(Day(day).AddDays(0.5), number, "客户", "主仓库"));
    StoreYear(YearTable(), stored);
  }
};

TEST_F(DocNumberingTest, SerialCountsTheDaysNumbersOfEveryType) {
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(1)), 1) << "no year table yet";
  MakeYear({});
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(1)), 1);
  // For day 1 the serials are 1, 2, 5, 4 and 3. 手工123 has no t and tx no digits, so neither
  // counts, and t3t9 counts as 3; read as 9 it would give 10.
  MakeYear({{1, "LS250301t1"},
            {1, "LS250301t2"},
            {2, "LS250302t40"},
            {1, "PF250301t5"},
            {1, "手工123"},
            {1, "則3t4"},
            {1, "XD250301t3t9"},
            {1, "CG250301tx"}});
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(1)), 6) << "gaps stay; other days do not count";
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(2)), 41);
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(3)), 1);
  EXPECT_TRUE(rt::FileExists(tarvin::DateIndexPath(YearTable())));
  EXPECT_TRUE(rt::FileExists(tarvin::NumberIndexPath(YearTable())));
  // Empty because the last call asked for day 3, which has no documents.
  EXPECT_EQ(Column(Scratch(), "单据号"), (std::vector<std::string>{}))
      << "the scratch table holds the day's numbers";

  // Without the t5 of the first year, the double-byte character decides the result. Split at its
  // second byte, 則3t4 would count as 3 and the next serial would be 4 instead of 5.
  MakeYear({{1, "則3t4"}, {1, "LS250301t3t9"}});
  EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(1)), 5)
      << "the t inside 則 is no separator; of two t the first part counts";
  EXPECT_EQ(Column(Scratch(), "单据号"), (std::vector<std::string>{"則3t4", "LS250301t3t9"}));
}

// Automatic numbering keeps room: the serial after the day's largest fits the number field, and a
// day holding a serial at the last one or past it has none left (never the same number again).
TEST_F(DocNumberingTest, TheSerialAfterTheLargestFitsOrTheDayHasNoneLeft) {
  struct Case {
    const char* stored;
    std::optional<std::int64_t> next;
  } const cases[] = {
      {"LS250301t2147483647", 2147483648},
      {"LS250301t99999999", 100000000},  // the largest a person may type
      {"LS250301t999999999999998", tarvin::kLastDocSerial},
      {"LS250301t999999999999999", std::nullopt},
      {"LS250301t1000000000000001", std::nullopt},
      {"LS250301t99999999999999999999", std::nullopt},
  };
  // The stored numbers step past the 32-bit range, up to the last serial, over it and finally
  // beyond 64 bits. An overflowing serial must read as a full day, not as a small or missing one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Day 2 is always full, which must not affect day 1 or day 3.
    MakeYear({{1, "LS250301t1"}, {1, c.stored}, {2, "LS250302t1000000000000001"}});
    const std::optional<std::int64_t> next = tarvin::NextDocSerial(Year(), Day(1));
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(tarvin::NextDocSerial(Year(), Day(3)), 1) << "another day keeps its own room";
    if (!next) continue;
    // Even the last serial fits: two letters, six digits, the t and fifteen digits make 24 of the
    // 30 bytes.
    const std::string number =
        tarvin::AutomaticDocNumber("LS", tarvin::DateBoxesOf(Day(1)), std::to_string(*next));
    EXPECT_FALSE(tarvin::DocNumberTooLong(number).has_value()) << number;
  }
}

TEST_F(DocNumberingTest, ANumberLongerThanTheVoucherLinesHoldIsRefused) {
  // Posting writes the number into the voucher lines' 单据编号 (30 bytes), under the year's 40.
  const std::string han = "号";  // two bytes in GBK
  // The limit counts bytes, not characters: 28 digits and one Chinese character make exactly 30
  // bytes, while 29 digits and one make 31 although they are only 30 characters.
  const struct {
    std::string number;
    bool refused;
  } cases[] = {
      {std::string(30, '7'), false},       {std::string(31, '7'), true},       {std::string(40, '7'), true},
      {std::string(28, '7') + han, false}, {std::string(29, '7') + han, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const std::optional<tarvin::TextLimit> limit = tarvin::DocNumberTooLong(c.number);
    ASSERT_EQ(limit.has_value(), c.refused);
    if (limit) EXPECT_EQ(tarvin::TooLongMessage(*limit), "单据编号不能超过30个字节，请修改");
  }
}

TEST_F(DocNumberingTest, AutomaticNumbersAreBuiltFromTheDateBoxes) {
  const tarvin::DocDateBoxes boxes = tarvin::DateBoxesOf(Day(1));
  EXPECT_EQ(boxes.year, "2025");
  EXPECT_EQ(boxes.month, "03");
  EXPECT_EQ(boxes.day, "01");
  // Only the last two digits of the year box go into the number, while month and day keep their
  // leading zero.
  EXPECT_EQ(tarvin::AutomaticDocNumber("LS", boxes, "7"), "LS250301t7");
  EXPECT_EQ(tarvin::DateBoxesOf(rt::DateTime::FromParts(2009, 12, 25)).month, "12");
}

TEST_F(DocNumberingTest, ExecutionNumbersAreCountedOrCheckedForDuplicatesAndRoom) {
  // Day 1 goes on with serial 3, and day 2 is already full.
  MakeYear({{1, "LS250301t1"}, {1, "LS250301t2"}, {2, "LS250302t1000000000000001"}});
  // The draft holds PF777, yet typing that number is accepted below: only the executed documents
  // of the year make a number taken.
  ASSERT_TRUE(tarvin::AddDraftRecord(SalesDrafts(), "", "PF777", Draft(Day(1))));
  const std::string typed_too_large = "单据编号“t”后的流水号不能超过99999999，请修改";
  // Automatic numbering ignores what was typed, and an empty manual number is counted as if
  // automatic. A typed serial may go up to 99999999, far below the automatic limit. On the full
  // day 2 a typed number still passes, since nothing has to be counted for it.
  const struct {
    bool automatic;
    const char* typed;
    int day;
    const char* number;
    std::string refusal;
  } cases[] = {
      {true, "", 1, "PF250301t3", ""},
      {true, "PF250301t1", 1, "PF250301t3", ""},
      {false, "", 1, "PF250301t3", ""},
      {false, "PF999", 1, "PF999", ""},
      {false, "PF777", 1, "PF777", ""},
      {false, "PF250301t99999999", 1, "PF250301t99999999", ""},
      {false, "LS250301t2", 1, "", std::string(tarvin::kNumberTaken)},
      {false, "PF250301t100000000", 1, "", typed_too_large},
      {false, "PF250301t1000000000000001", 1, "", typed_too_large},
      {true, "", 2, "", std::string(tarvin::kDayNumbersFull)},
      {false, "", 2, "", std::string(tarvin::kDayNumbersFull)},
      {false, "PF250302t5", 2, "PF250302t5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.automatic ? " automatic" : " manual"));
    const NumberCheck check{c.automatic, "PF", c.typed, tarvin::DateBoxesOf(Day(c.day)), Day(c.day)};
    const tarvin::CheckedDocNumber checked = tarvin::CheckDocNumber(check, Year());
    // A refusal comes with an empty number, so exactly one of the two texts is filled in each
    // case.
    EXPECT_EQ(checked.number, c.number);
    EXPECT_EQ(checked.refusal, c.refusal);
  }
  EXPECT_TRUE(tarvin::TableHasNumber(SalesDrafts(), "", "PF777"));
  // The whole number must match; the beginning of a stored one is not enough.
  EXPECT_FALSE(tarvin::TableHasNumber(SalesDrafts(), "", "PF7"));
}

}  // namespace
