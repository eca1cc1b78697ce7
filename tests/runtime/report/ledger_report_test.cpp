// A general ledger over three months: the running balance from the carried balance, and after
// each month its total and the year's cumulative line grown from the opening sums.
#include <gtest/gtest.h>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::RowOf;
using Texts = std::vector<std::string>;

// The last two texts are debit and credit. By month they net to +600, +500 and -100, which takes a
// carried balance of 2000 to 2600, 3100 and 3000 at the month ends.
report_test::Rows LedgerRows() {
  return {{"1", "5", "汇", "1", "从1-8号凭证", "1000", "0"},
          {"1", "20", "汇", "2", "从9-15号凭证", "0", "400"},
          {"2", "3", "汇", "3", "从1-6号凭证", "500", "0"},
          {"3", "9", "汇", "4", "从1-4号凭证", "0", "300"},
          {"3", "28", "汇", "5", "从5-9号凭证", "200", "0"}};
}

// The rows of the page that start with `first`, in order.
std::vector<Texts> RowsStartingWith(const rt::print::Page& page, const std::string& first) {
  // The match may stand anywhere in its line: 汇 is the third text of a ledger line, yet the row
  // returned still begins with the month.
  std::vector<Texts> rows;
  for (const rt::print::TextItem* text : report_test::TextsOf(page))
    if (text->text == first) rows.push_back(RowOf(page, *text));
  return rows;
}

// Holds the report and its latest document. A test may call Build repeatedly; each call loads the
// template again and replaces the document, so page references taken earlier must not be used
// afterwards.
class Ledger : public testing::Test {
 protected:
  void Build(bool seed_cumulative) {
    report_test::LoadFixture(report_, "ledger.grf");
    report_.ConnectEvents(
        ReportEvents{[this, seed_cumulative] {
                       const char* names[] = {"科目名",   "核算单位", "年",       "上年名",   "累计名",
                                              "转上年借", "转上年贷", "转上年余", "明细标题", "明细名称"};
                       const char* values[] = {"",     "总店", "2024", "上年结转", "累    计",
                                               "5000", "3000", "2000", " ",        "科目名称：现金"};
                       // Names and values pair by index, so both arrays have to keep the ten
                       // entries this loop counts.
                       for (int i = 0; i < 10; ++i) report_.ParameterByName(names[i]).SetText(values[i]);
                       // Seeding starts the cumulative sums at the carried 5000 and 3000. Without
                       // it both parameters keep what the template gives them, and the expected
                       // sums grow from zero.
                       if (seed_cumulative) {
                         report_.ParameterByName("累计借").SetText("5000");
                         report_.ParameterByName("累计贷").SetText("3000");
                       }
                     },
                     report_test::PostRows(report_, {"月", "日", "字", "号", "摘要", "借方金额", "贷方金额"},
                                           LedgerRows())});
    document_ = report_.Generate();
    ASSERT_EQ(document_.pages.size(), 1u);
  }
  Report report_;
  rt::print::Document document_;
};

TEST_F(Ledger, EachLineCarriesTheRunningBalanceFromTheCarriedBalance) {
  Build(true);
  const rt::print::Page& page = document_.pages[0];
  const auto* opening = report_test::FindText(page, "上年结转");
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(RowOf(page, *opening), (Texts{"上年结转", "5,000.00", "3,000.00", "2,000.00"}));
  const std::vector<Texts> lines = RowsStartingWith(page, "汇");
  ASSERT_EQ(lines.size(), 5u);
  // Traced from the carried 2000: +1000 gives 3000, -400 gives 2600, +500 gives 3100, -300 gives
  // 2800 and +200 gives 3000.
  const char* balances[] = {"3,000.00", "2,600.00", "3,100.00", "2,800.00", "3,000.00"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].back(), balances[i]) << i;
  // The zero debit leaves no text in the row, so the credit of 400.00 directly follows the
  // description.
  EXPECT_EQ(lines[1], (Texts{"1", "20", "汇", "2", "从9-15号凭证", "400.00", "2,600.00"}));
}

TEST_F(Ledger, EveryMonthEndsWithItsTotalAndTheCumulativeLine) {
  // Seeded, January's cumulative debit is 5000 + 1000 = 6000 and its credit 3000 + 400 = 3400;
  // unseeded they are 1000 and 400. The balance is 2,600.00 either way, because it runs from the
  // carried balance and not from the cumulative sums.
  struct Case {
    bool seeded;
    std::vector<Texts> cumulative;
  } cases[] = {
      {true,
       {{"累    计", "6,000.00", "3,400.00", "2,600.00"},
        {"累    计", "6,500.00", "3,400.00", "3,100.00"},
        {"累    计", "6,700.00", "3,700.00", "3,000.00"}}},
      // Without opening sums the first cumulative line equals its month's line.
      {false,
       {{"累    计", "1,000.00", "400.00", "2,600.00"},
        {"累    计", "1,500.00", "400.00", "3,100.00"},
        {"累    计", "1,700.00", "700.00", "3,000.00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seeded);
    Build(c.seeded);
    const rt::print::Page& page = document_.pages[0];
    // Unlike the single lines, a month's total writes out a zero sum: February's credit shows as
    // 0.00.
    EXPECT_EQ(RowsStartingWith(page, "本月合计"),
              (std::vector<Texts>{{"本月合计", "1,000.00", "400.00", "2,600.00"},
                                  {"本月合计", "500.00", "0.00", "3,100.00"},
                                  {"本月合计", "200.00", "300.00", "3,000.00"}}));
    EXPECT_EQ(RowsStartingWith(page, "累    计"), c.cumulative);
  }
}

}  // namespace
