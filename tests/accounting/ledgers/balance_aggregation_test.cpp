// One grouped aggregation for both keys: sums, the first record's direction, first-occurrence
// order, a fallback direction, and scratch tables without 年 and 月.
#include "accounting/ledgers/balance_aggregation.h"

#include <gtest/gtest.h>

#include "ledger_fixture.h"
#include "runtime/table/table.h"

namespace ledgers_test {
namespace {

using TableRows = testing_support::TableTexts;
struct In {
  std::string account, detail;
  double debit, credit;
  std::string side;
};

bool HasDetail(const rt::TableFile& table) {
  for (int n = 1; n <= table.FieldCount(); ++n)
    if (table.FieldName(n) == "明细科目") return true;
  return false;
}

// The records of a plain table as texts, without the field names.
TableRows Rows(const std::string& path) {
  TableRows texts = testing_support::ReadTableTexts(path, "");
  texts.erase(texts.begin());
  return texts;
}

class Aggregation : public LedgerFixture {
 protected:
  std::string Make(const std::vector<rt::FieldDesc>& fields, const std::vector<In>& lines) {
    const std::string path = rt::JoinPath(module.ProgramArea("lsk"), "agg.edb");
    EXPECT_TRUE(rt::CreateTable(path, fields));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, ""));
    for (const In& in : lines) {
      EXPECT_TRUE(table.AppendBlank());
      EXPECT_TRUE(table.Write(
          {{"总账科目", in.account}, {"借方金额", in.debit}, {"贷方金额", in.credit}, {"方向", in.side}}));
      if (HasDetail(table)) {
        EXPECT_TRUE(table.Write("明细科目", in.detail));
      }
    }
    return path;
  }
};

TEST_F(Aggregation, DetailKeysCollapseInFirstOccurrenceOrder) {
  struct Case {
    const char* name;
    std::vector<In> lines;
    std::string fallback;
    TableRows expected;  // 年, 月, 总账科目, 明细科目, 借方金额, 贷方金额, 余额, 方向
  } cases[] = {
      {"debit side",
       {{"应收账款", "A", 100, 0, "真"}, {"应收账款", "A", 50, 0, "真"}, {"应收账款", "A", 0, 30, "真"}},
       "",
       {{"2010", "6", "应收账款", "A", "150", "30", "120", "真"}}},
      {"credit side first",
       {{"应收账款", "A", 100, 0, "假"}, {"应收账款", "A", 50, 0, "真"}, {"应收账款", "A", 0, 30, "真"}},
       "",
       {{"2010", "6", "应收账款", "A", "150", "30", "-120", "假"}}},
      {"a detail shared by two accounts stays apart",
       {{"应收账款", "A", 10, 0, "真"}, {"应付账款", "A", 0, 20, "假"}},
       "",
       {{"2010", "6", "应收账款", "A", "10", "0", "10", "真"},
        {"2010", "6", "应付账款", "A", "0", "20", "20", "假"}}},
      {"A, B, A gives A, B",
       {{"应收账款", "A", 1, 0, "真"}, {"应收账款", "B", 2, 0, "真"}, {"应收账款", "A", 3, 0, "真"}},
       "",
       {{"2010", "6", "应收账款", "A", "4", "0", "4", "真"},
        {"2010", "6", "应收账款", "B", "2", "0", "2", "真"}}},
      {"no direction on the first line drops the key",
       {{"应收账款", "A", 1, 0, ""}, {"应收账款", "A", 3, 0, "真"}, {"应收账款", "B", 2, 0, "真"}},
       "",
       {{"2010", "6", "应收账款", "B", "2", "0", "2", "真"}}},
      {"the caller's direction keeps it",
       {{"应收账款", "A", 1, 0, ""}, {"应收账款", "A", 3, 0, "真"}},
       "假",
       {{"2010", "6", "应收账款", "A", "4", "0", "-4", "假"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(tarvin::DetailBalanceFields(), c.lines);
    ASSERT_TRUE(tarvin::AggregateDetailBalances(path, "", 2010, 6, c.fallback));
    EXPECT_EQ(Rows(path), c.expected);
  }
}

TEST_F(Aggregation, GeneralKeysSumEveryDetail) {
  const std::string path = Make(tarvin::MonthlyBalanceFields(), {{"银行存款", "", 500, 200, "真"},
                                                                 {"应付账款", "", 0, 3000, "假"},
                                                                 {"银行存款", "", 10000, 4000, "真"}});
  ASSERT_TRUE(tarvin::AggregateGeneralBalances(path, "", 2011, 12));
  EXPECT_EQ(Rows(path), (TableRows{{"2011", "12", "银行存款", "10500", "4200", "6300", "真"},
                                   {"2011", "12", "应付账款", "0", "3000", "3000", "假"}}));
}

TEST_F(Aggregation, AScratchTableWithoutYearAndMonthKeepsItsFields) {
  const std::vector<rt::FieldDesc> wl = {
      {"总账科目", rt::FieldType::Text, 40},  {"明细科目", rt::FieldType::Text, 40},
      {"借方金额", rt::FieldType::Double, 8}, {"贷方金额", rt::FieldType::Double, 8},
      {"余额", rt::FieldType::Double, 8},     {"方向", rt::FieldType::Text, 4}};
  const std::string path = Make(wl, {{"应收账款", "A", 100, 0, "真"}, {"应收账款", "A", 0, 40, "真"}});
  ASSERT_TRUE(tarvin::AggregateDetailBalances(path, "", 2010, 6));
  EXPECT_EQ(Rows(path), (TableRows{{"应收账款", "A", "100", "40", "60", "真"}}));
}

TEST_F(Aggregation, AnEmptyTableStaysEmptyAndAMissingOneFails) {
  const std::string path = Make(tarvin::DetailBalanceFields(), {});
  EXPECT_TRUE(tarvin::AggregateDetailBalances(path, "", 2010, 6));
  EXPECT_TRUE(Rows(path).empty());
  EXPECT_FALSE(tarvin::AggregateDetailBalances(path + "x.edb", "", 2010, 6));
}

}  // namespace
}  // namespace ledgers_test
