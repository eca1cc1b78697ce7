#pragma once
// A new shop that sells to a customer: its first warehouse, a goods item with 10 pieces bought at
// 20, a customer added as the customer editor adds one, and sales documents to that customer
// chosen from the party list, executed and settled in cash in the real checkout.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "documents/window/document_window.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace shell_test {

class CustomerShopTest : public ShopDayTest {
 protected:
  // The shop, with the customer `name` of the shipped level 普通; `fill` sets more of its fields.
  void Shop(const std::string& name, const std::function<void(tarvin::CustomerTexts&)>& fill) {
    AddFirstWarehouse();
    code_ = EnterGoodsItem("T恤");
    ASSERT_FALSE(code_.empty());
    globals->Documents().Hooks().open_line_entry = nullptr;
    SettleWalkIn(tarvin::DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
    const tarvin::CustomerModule customers(Context());
    tarvin::CustomerTexts texts;
    texts[tarvin::customer_field::k单位编号 - 1] = "860001";
    texts[tarvin::customer_field::k单位名称 - 1] = name;
    texts[tarvin::customer_field::k级别 - 1] = "普通";
    fill(texts);
    const tarvin::CustomerResult added = tarvin::CustomerAdd(customers, texts, {"1", "否"});
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << rt::GbkToUtf8(added.refusal);
    customer_ = name;
  }

  // A sales document of `type` to the customer: `work` enters its lines (and whatever else the
  // document takes) in the open window, which then executes it and settles `cash` in checkout.
  void SettleForCustomer(const std::string& type, const std::function<void(tarvin::DocumentWindow&)>& work,
                         double cash) {
    tarvin::DocumentWindow& w = OpenDocumentArea(tarvin::DocumentMode::kSales);
    ASSERT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) << type;
    rt::test::Click(w.单位按钮.Handle());
    ASSERT_TRUE(w.单位列表框.Visible());
    ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), w.单位列表框.FindItem(customer_)));
    ASSERT_EQ(w.HeaderCell(1, 1), customer_);
    work(w);
    w.ExecuteDocument();
    const rt::HWND checkout = rt::test::FindForm("结账");
    ASSERT_NE(checkout, 0u);
    rt::test::Type(rt::FindControl(checkout, "收现框"), rt::NumberToText(cash));
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(globals->Documents().State().handover.PostingStepOk()) << type;
    EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the document is posted";
    CloseDocumentArea();
  }

  std::string code_;      // the goods item's
  std::string customer_;  // the customer's name
};

}  // namespace shell_test
