// Opening figures typed in 上年初始化 and then carried by the year-end: both kinds, general and
// detail, a detail's zero records, a second run, and a detail the chart gains afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "accounting/ledgers/opening_records.h"
#include "accounting/ledgers/year_end.h"
#include "ledger_fixture.h"

namespace ledgers_test {
namespace {

using CarriedRows = std::vector<std::vector<std::string>>;

class YearEndOpenings : public LedgerFixture {
 protected:
  CarriedRows Carried(const std::string& name, int year, int month) {
    CarriedRows rows;
    const auto texts = testing_support::ReadTableTexts(Table(name), password);
    for (std::size_t r = 1; r < texts.size(); ++r)
      if (texts[r][0] == std::to_string(year) && texts[r][1] == std::to_string(month))
        rows.emplace_back(texts[r].begin() + 2, texts[r].end());
    return rows;
  }
};

TEST_F(YearEndOpenings, TypedFiguresOfBothKindsAreCarriedOnceEvenWhenRunTwice) {
  // Last December's figures, general and detail, and this year's figures to April.
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2009, 12, "应付账款", 0, 900, "假");
  DetailBalance(2009, 12, "应付账款", "甲", 0, 900, "假");
  OpeningLine({2010, 4, "现金", "", 50, 10, 40, "真"});
  ASSERT_TRUE(tarvin::AddZeroDetailRecords(module, module.VoucherTablePath(),
                                           tarvin::OpeningPeriodKind::kThisYear, 2010, 4, "应付账款",
                                           {"甲", "乙"}, "假"));
  OpeningLine({2010, 4, "应付账款", "乙", 5, 30, 25, "假"});
  Line(2010, 6, 1, 1, "现金", "", 0, 40);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(tarvin::CarryForwardBalances(module, 2010, 12).outcome, tarvin::YearEndResult::Outcome::kDone);
    // 实收资本 is the other side of June's voucher, debited with the 40 paid out.
    EXPECT_EQ(Carried("bb.edb", 2010, 12), (CarriedRows{{"现金", "1050", "250", "800", "真"},
                                                        {"应付账款", "5", "930", "925", "假"},
                                                        {"实收资本", "40", "0", "-40", "假"}}));
    EXPECT_EQ(Carried("mxbb.edb", 2010, 12), (CarriedRows{{"应付账款", "甲", "0", "900", "900", "假"},
                                                          {"应付账款", "乙", "5", "30", "25", "假"}}));
  }
  // The typed figures themselves stay.
  EXPECT_EQ(Carried("bb.edb", 2009, 12).size(), 2u);
}

// A run killed before its change is committed leaves last year's and the month's old rows as they
// were; the next run writes the month once.
TEST_F(YearEndOpenings, ARunKilledMidWayChangesNothingAndTheNextOneCarries) {
  Balance(2009, 12, "现金", 1000, 200);
  Balance(2010, 12, "现金", 1, 1);
  DetailBalance(2010, 12, "应付账款", "甲", 0, 9, "假");
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  const CarriedRows general = Carried("bb.edb", 2010, 12), detail = Carried("mxbb.edb", 2010, 12);
  // 甲's row has no figures behind it: the run stops to ask unless told to replace it.
  EXPECT_EQ(tarvin::CarryForwardBalances(module, 2010, 12).accounts,
            (std::vector<std::string>{"应付账款（甲）"}));
  const auto replace = tarvin::YearEndDrops::kReplace;
  for (const int killed_at : {9, 13, 14}) {
    SCOPED_TRACE(killed_at);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      tarvin::CarryForwardBalances(
          module, 2010, 12,
          [killed_at](int step) {
            if (step == killed_at) raise(SIGKILL);
            return true;
          },
          replace);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Carried("bb.edb", 2010, 12), general);
    EXPECT_EQ(Carried("mxbb.edb", 2010, 12), detail);
    EXPECT_EQ(Carried("bb.edb", 2009, 12).size(), 1u);
  }
  ASSERT_EQ(tarvin::CarryForwardBalances(module, 2010, 12, {}, replace).outcome,
            tarvin::YearEndResult::Outcome::kDone);
  EXPECT_EQ(Carried("bb.edb", 2010, 12),
            (CarriedRows{{"现金", "1300", "200", "1100", "真"}, {"实收资本", "0", "300", "300", "假"}}));
  EXPECT_TRUE(Carried("mxbb.edb", 2010, 12).empty());
}

// A line of the year without a direction gives way to the direction last December's row was typed
// with, before the chart's; an account the chart lacks is carried by that row and not refused.
TEST_F(YearEndOpenings, LastDecembersDirectionComesBeforeTheCharts) {
  Balance(2009, 12, "其他应付款", 0, 500, "假");
  DetailBalance(2009, 12, "其他应付款", "丁", 0, 500, "假");
  // As an older build stored it: the window takes every line's direction from the chart.
  StoredLine(2010, 1, 1, 1, "其他应付款", "丁", 0, 100, "");
  const tarvin::YearEndResult result = tarvin::CarryForwardBalances(module, 2010, 12);
  ASSERT_EQ(result.outcome, tarvin::YearEndResult::Outcome::kDone) << result.message;
  EXPECT_EQ(Carried("bb.edb", 2010, 12), (CarriedRows{{"其他应付款", "0", "600", "600", "假"}}));
  EXPECT_EQ(Carried("mxbb.edb", 2010, 12), (CarriedRows{{"其他应付款", "丁", "0", "600", "600", "假"}}));
}

}  // namespace
}  // namespace ledgers_test
