// The customer's points after a document: used whenever the customer collects points, earned
// inside the period, taken back by a return as far as its sales earned them.
#include "documents/posting/party_step.h"

#include <gtest/gtest.h>

#include "documents/posting/posting_document.h"

namespace {

using tarvin::PostingDocument;

TEST(PartyStep, PointsUsedEarnedAndReturned) {
  struct Case {
    std::string name;
    int type;
    std::string flag;
    rt::DateTime date;
    std::array<std::string, 4> rule;  // 元, 分, 到元, 到分
    double used_cash;                 // the 积分 amount
    double before, after;
    // Scales only the earned points a return takes back: 0.2 * 12.5 = 2.5, hence 97.5. Sales leave
    // it at 1.
    double returned_share = 1;  // a return: the part of it whose sales earned points
  };
  // Both ends belong to the period: the first two cases are dated on its last and first day and
  // still earn. For returns the share decides instead of the date.
  const rt::DateTime first = rt::DateTime::FromParts(2025, 1, 1),
                     last = rt::DateTime::FromParts(2025, 12, 31);
  const std::array<std::string, 4> rule = {"10", "1", "1", "100"};
  const Case cases[] = {
      {"earned inside the period", 1, "可", last, rule, 0, 100, 112.5},
      {"used and earned", 1, "可", first, rule, 5, 1000, 512.5},
      {"the day after the period earns nothing but still uses", 1, "可", last.AddDays(1), rule, 5, 1000, 500},
      {"a customer who collects no points", 1, "否", last, rule, 5, 100, 100},
      {"a stored value below zero becomes 0", 1, "否", last, rule, 0, -3, 0},
      {"a rule of 元 0 earns nothing", 1, "可", last, {"0", "1", "1", "100"}, 0, 100, 100},
      {"a rule of 到元 0 uses nothing", 1, "可", last, {"10", "1", "0", "100"}, 5, 100, 112.5},
      {"a return takes the earned points back", 4, "可", last, rule, 0, 100, 87.5},
      {"a return after the period ended takes back what its sale earned", 4, "可", last.AddDays(30), rule, 0,
       100, 87.5},
      {"a return whose sale earned nothing takes nothing back, even inside the period", 4, "可", last, rule,
       0, 100, 100, 0},
      {"a return of which a fifth was of sales that earned", 4, "可", last, rule, 0, 100, 97.5, 0.2},
      {"never below zero", 4, "可", last, rule, 0, 10, 0},
      {"a return gives back the points its sales were paid with", 4, "可", last, rule, 3, 100, 387.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostingDocument d;
    d.type = c.type;
    d.points_flag = c.flag;
    d.points_first = first.ToDateText();
    d.points_last = last.ToDateText();
    d.date = c.date;
    d.points_rule = c.rule;
    d.subtotal = "125";
    d.amounts.points = c.used_cash;
    EXPECT_DOUBLE_EQ(tarvin::PointsAfter(d, c.before, c.returned_share), c.after);
  }
}

// A return, type 4, goes to a different ledger than a sale, type 1. An empty name is the answer
// for types that have no ledger here.
TEST(PartyStep, LedgerByType) {
  for (int type : {1, 2, 9}) EXPECT_EQ(tarvin::LedgerOfType(type), "spdzd");
  for (int type : {4, 5, 8}) EXPECT_EQ(tarvin::LedgerOfType(type), "gjdzd");
  for (int type : {7, 10, 11, 12}) EXPECT_EQ(tarvin::LedgerOfType(type), "");
}

}  // namespace
