// One grouped aggregation for both keys: sums, the first record's direction, first-occurrence
// order, a fallback direction, and scratch tables without 年 and 月. The tables aggregated are
// made as the books' readers make theirs: the voucher lines of June 2010 copied in the books'
// order into a scratch table of the layout asked, or the counterparty report's own scratch.
#include "accounting/ledgers/balance_aggregation.h"

#include <gtest/gtest.h>

#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/auxiliary_books.h"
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

class Aggregation : public LedgerFixture {
 protected:
  Aggregation() {
    for (const char* detail : {"A", "B"}) accounting_test::AddDetail(module, "应收账款", detail);
    accounting_test::AddDetail(module, "应付账款", "A");
  }

  // Each line a voucher of its own, numbered in order: saved through the voucher window in the
  // chart's direction of its account; one with another direction or none as another program or
  // an older build stored it.
  void Write(const std::vector<In>& lines) {
    rt::TableFile vouchers;
    ASSERT_TRUE(module.OpenAccountingTable(module.VoucherTablePath(), vouchers) && vouchers.RemoveAll());
    vouchers.Close();
    accounting_test::WindowVouchers window(module, "实收资本", "假");
    int number = 0;
    for (const In& in : lines) {
      ++number;
      std::string chart_side;
      for (const tarvin::GeneralAccountRow& general : context.general_accounts)
        if (general[0] == in.account) chart_side = general[1];
      if (in.side == chart_side)
        window.Line({2010, 6, number}, 1, in.account, in.detail, in.debit, in.credit, in.side, "摘要");
      else
        StoredLine(2010, 6, 1, number, in.account, in.detail, in.debit, in.credit, in.side);
    }
  }

  // The lines, without the window's balancing lines of 实收资本, in a new plain table of `fields`.
  std::string Make(const std::vector<rt::FieldDesc>& fields, const std::vector<In>& lines) {
    Write(lines);
    const std::string path = rt::JoinPath(module.ProgramArea("lsk"), "agg.edb");
    rt::RemoveFile(path);
    EXPECT_TRUE(rt::CreateTable(path, fields));
    rt::TableFilter booked;
    booked.NotEquals("总账科目", "实收资本");
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "") &&
                table.AppendFrom(module.VoucherTablePath(), password, tarvin::InBookOrder(booked)));
    return path;
  }
  // The records of a table as texts, without the field names.
  static TableRows Rows(const std::string& path, const std::string& table_password = "") {
    TableRows texts = testing_support::ReadTableTexts(path, table_password);
    texts.erase(texts.begin());
    return texts;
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
  const std::string path = Make(tarvin::MonthlyBalanceFields(), {{"银行存款", "", 500, 0, "真"},
                                                                 {"银行存款", "", 0, 200, "真"},
                                                                 {"应付账款", "", 0, 3000, "假"},
                                                                 {"银行存款", "", 10000, 0, "真"},
                                                                 {"银行存款", "", 0, 4000, "真"}});
  ASSERT_TRUE(tarvin::AggregateGeneralBalances(path, "", 2011, 12));
  EXPECT_EQ(Rows(path), (TableRows{{"2011", "12", "银行存款", "10500", "4200", "6300", "真"},
                                   {"2011", "12", "应付账款", "0", "3000", "3000", "假"}}));
}

// The counterparty report's wl.edb: the lines' fields, no 年 or 月.
TEST_F(Aggregation, AScratchTableWithoutYearAndMonthKeepsItsFields) {
  Write({{"应收账款", "A", 100, 0, "真"}, {"应收账款", "A", 0, 40, "真"}});
  ASSERT_TRUE(tarvin::ComputeCounterpartyBalances(module, "应收账款", "真", 2010, 6));
  const std::string path = rt::JoinPath(module.ProgramArea("lsk"), "wl.edb");
  EXPECT_EQ(testing_support::ReadTableTexts(path, password).front(),
            (std::vector<std::string>{"总账科目", "明细科目", "借方金额", "贷方金额", "余额", "方向"}));
  EXPECT_EQ(Rows(path, password), (TableRows{{"应收账款", "A", "100", "40", "60", "真"}}));
}

TEST_F(Aggregation, AnEmptyTableStaysEmptyAndAMissingOneFails) {
  const std::string path = Make(tarvin::DetailBalanceFields(), {});
  EXPECT_TRUE(tarvin::AggregateDetailBalances(path, "", 2010, 6));
  EXPECT_TRUE(Rows(path).empty());
  EXPECT_FALSE(tarvin::AggregateDetailBalances(path + "x.edb", "", 2010, 6));
}

}  // namespace
}  // namespace ledgers_test
