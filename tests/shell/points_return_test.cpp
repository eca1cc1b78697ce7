// A customer's points over sales and returns on a new shop's data: a return takes back only what a
// sale of its goods earns by the points rule, so after the level's points period ended a sale earns
// nothing and its return takes nothing back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documents/window/document_window.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace field = tarvin::customer_field;

class PointsReturnTest : public shell_test::ShopDayTest {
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
  // A customer of 普通 holding 50 points, added as the customer editor adds one.
  void AddCustomer() {
    const tarvin::CustomerModule module(Context());
    tarvin::CustomerTexts texts;
    texts[field::k单位编号 - 1] = "860001";
    texts[field::k单位名称 - 1] = kCustomer;
    texts[field::k级别 - 1] = "普通";
    texts[field::k积分 - 1] = "50";
    const tarvin::CustomerResult added = tarvin::CustomerAdd(module, texts, {"1", "否"});
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << rt::GbkToUtf8(added.refusal);
  }
  // The customer's 积分 as stored.
  std::string Points() {
    rt::TableFile customers;
    EXPECT_TRUE(customers.Open(rt::JoinPath(Context().customer_folder, "khsz.edb"),
                               tarvin::TablePassword(Context()).View()));
    EXPECT_TRUE(customers.First() &&
                customers.Find(rt::TableFilter().Equals("单位名称", rt::Value(kCustomer))));
    return customers.ReadText("积分");
  }
  // A document of `type` to the customer, chosen from the party list, with `quantity` × the item at
  // 100, executed and settled in cash in the real checkout.
  void Settle(const std::string& type, double quantity) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) << type;
    rt::test::Click(w.单位按钮.Handle());
    ASSERT_TRUE(w.单位列表框.Visible());
    ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), w.单位列表框.FindItem(kCustomer)));
    ASSERT_EQ(w.HeaderCell(1, 1), kCustomer);
    EnterLine(w, Line(code_, "T恤", quantity, 100));
    w.ExecuteDocument();
    const rt::HWND checkout = rt::test::FindForm("结账");
    ASSERT_NE(checkout, 0u);
    rt::test::Type(rt::FindControl(checkout, "收现框"), rt::NumberToText(quantity * 100));
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(globals->Documents().State().handover.PostingStepOk()) << type;
    EXPECT_EQ(rt::test::FindForm("结账"), 0u);
    CloseDocumentArea();
  }
  // A new shop with its first warehouse, a goods item with 10 pieces bought and the customer.
  void Shop() {
    AddFirstWarehouse();
    code_ = EnterGoodsItem("T恤");
    ASSERT_FALSE(code_.empty());
    globals->Documents().Hooks().open_line_entry = nullptr;
    SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
    AddCustomer();
  }

  static constexpr const char* kCustomer = "积分客户";
  std::string code_;
};

// Inside the period a sale of 200 earns 20 points and the return of half of it takes 10 back; after
// the period ended the same sale earns nothing and its return takes nothing back (it took 10 of the
// customer's own points).
TEST_F(PointsReturnTest, AReturnTakesBackOnlyThePointsItsSaleEarned) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  Shop();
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
