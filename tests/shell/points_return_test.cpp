// A customer's points over sales and returns on a new shop's data: a return takes back only what a
// sale of its goods earns by the points rule, so after the level's points period ended a sale earns
// nothing and its return takes nothing back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "customer_shop_fixture.h"
#include "parties/customer_levels.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"

namespace {

class PointsReturnTest : public shell_test::CustomerShopTest {
 protected:
  PointsReturnTest() { rt::SetClockForTest(rt::DateTime::FromParts(2026, 3, 10, 10, 0, 0)); }
  ~PointsReturnTest() override { rt::SetClockForTest(std::nullopt); }

  // The shipped level 普通 collecting points from 1 January to `last_day` (saved in 客户级别设置),
  // 10 yuan earning 1 point and points paying for nothing (积分设置), so checkout never spends them.
  void PointsUntil(const rt::DateTime& last_day) {
    const tarvin::CustomerModule module(Context());
    ASSERT_TRUE(tarvin::LevelSave(
        module, {{"普通", "否", "否", "1", "否", "0", "否", "0", "可",
                  rt::DateTime::FromParts(2026, 1, 1).ToDateText(), last_day.ToDateText()}}));
    ASSERT_TRUE(tarvin::PointsRuleSave(module, {"10", "1", "0", "100"}));
  }
  // The customer's 积分 as stored.
  std::string Points() {
    rt::TableFile customers;
    EXPECT_TRUE(customers.Open(rt::JoinPath(Context().customer_folder, "khsz.edb"),
                               tarvin::TablePassword(Context()).View()));
    EXPECT_TRUE(customers.First() &&
                customers.Find(rt::TableFilter().Equals("单位名称", rt::Value(customer_))));
    return customers.ReadText("积分");
  }
  // A document of `type` to the customer with `quantity` × the item at 100, settled in cash.
  void Settle(const std::string& type, double quantity) {
    SettleForCustomer(
        type, [&](tarvin::DocumentWindow& w) { EnterLine(w, Line(code_, "T恤", quantity, 100)); },
        quantity * 100);
  }
};

// Inside the period a sale of 200 earns 20 points and the return of half of it takes 10 back; after
// the period ended the same sale earns nothing and its return takes nothing back (it took 10 of the
// customer's own points).
TEST_F(PointsReturnTest, AReturnTakesBackOnlyThePointsItsSaleEarned) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  // A customer of 普通 holding 50 points.
  Shop("积分客户", [](tarvin::CustomerTexts& texts) { texts[tarvin::customer_field::k积分 - 1] = "50"; });
  if (HasFatalFailure()) return;
  PointsUntil(rt::DateTime::FromParts(2026, 12, 31));
  Settle("商品批发", 2);
  EXPECT_EQ(Points(), "70") << "earned inside the period";
  Settle("客户退货", 1);
  EXPECT_EQ(Points(), "60") << "the return takes back what its half earned";

  PointsUntil(rt::DateTime::FromParts(2026, 2, 28));
  Settle("商品批发", 2);
  EXPECT_EQ(Points(), "60") << "the period has ended: nothing earned";
  Settle("客户退货", 1);
  EXPECT_EQ(Points(), "60") << "nor taken back";
}

}  // namespace
