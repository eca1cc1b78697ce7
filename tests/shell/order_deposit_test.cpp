// A purchase order's deposit on a new shop's data: its draft and its entry in the purchase ledger
// hold the same deposit after every action on the order, whatever the deposit box says when an
// action that does not change the deposit is taken.
#include <gtest/gtest.h>

#include "core/shared_context.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "statistics/handover/handover_ledgers.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

class OrderDepositTest : public shell_test::ShopDayTest {
 protected:
  void Act(tarvin::DocumentWindow& w, int index) {
    AnswerStandardBox();
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), index));
  }
  // The order's 定金 in its draft and its entry's 现收金额, "draft/entry" ("none" when missing).
  std::string Deposits(const std::string& number) {
    const tarvin::DocumentState& s = globals->Documents().State();
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    const auto read = [&](const std::string& path, const char* key, const char* field) {
      rt::TableFile table;
      EXPECT_TRUE(table.Open(path, password.View())) << path;
      if (!table.First() || !table.Find(rt::TableFilter().Equals(key, rt::Value(number))))
        return std::string("none");
      return table.ReadText(field);
    };
    return read(s.setup.DraftTable(), "单据号", "定金") + "/" +
           read(s.setup.PurchaseLedgerPath(), "单据编号", "现收金额");
  }
  // A new shop's first warehouse and goods item (its code), the document windows without line entry.
  std::string ShopWithAnItem() {
    AddFirstWarehouse();
    const std::string code = EnterGoodsItem("T恤");
    EXPECT_FALSE(code.empty());
    globals->Documents().Hooks().open_line_entry = nullptr;
    return code;
  }
  // A new purchase order of 5 × the item with 150 down, 执行订货 so it is in force; its number.
  std::string OrderInForce(const std::string& code) {
    return ShopDayTest::OrderInForce(DocumentMode::kPurchase, "采购订货", Line(code, "T恤", 5, 20), "150");
  }
};

TEST_F(OrderDepositTest, AnOrdersDepositAndItsEntryAgreeAfterEveryAction) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string number = OrderInForce(ShopWithAnItem());
  EXPECT_EQ(Deposits(number), "150/150");

  // Each action taken with 50 in the deposit box moves the order and keeps its deposit.
  struct Step {
    const char* action;
    int page;
    rt::GridControl tarvin::DocumentWindow::*list;
    bool reason;
  };
  const Step steps[] = {
      {"交库验收", tarvin::doc_page::kOrders, &tarvin::DocumentWindow::期内表格, false},
      {"申请退回", tarvin::doc_page::kInspection, &tarvin::DocumentWindow::待验表格, true},
      {"重新提交", tarvin::doc_page::kInspection, &tarvin::DocumentWindow::退回表格, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    tarvin::DocumentWindow& at = OpenDocumentArea(DocumentMode::kPurchase);
    at.综合选择夹.SetCurrentTab(step.page);
    ASSERT_TRUE(rt::test::DoubleClickGridCell((at.*step.list).Handle(), 1, 1));
    ASSERT_EQ(at.正在编辑单据框.Text(), number);
    ASSERT_EQ(at.单据工具条.ButtonCaption(button::kWorkflow), step.action);
    at.定金金额框.SetText("50");
    if (step.reason) rt::test::ExpectInputBoxCancel(script);
    Act(at, button::kWorkflow);
    EXPECT_EQ(Deposits(number), "150/150");
  }

  // 修改 changes the deposit and its entry together.
  tarvin::DocumentWindow& again = OpenDocumentArea(DocumentMode::kPurchase);
  again.综合选择夹.SetCurrentTab(tarvin::doc_page::kInspection);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(again.待验表格.Handle(), 1, 1));
  ASSERT_EQ(again.正在编辑单据框.Text(), number);
  again.定金金额框.SetText("60");
  Act(again, button::kModify);
  EXPECT_EQ(Deposits(number), "60/60");
  CloseDocumentArea();
}

// A deposit handed over at 收银交班 is the shift's takings: deleting its order books the deposit back
// in the open ledger in the same change, after a question that says so, so the next handover
// carries the refund. And a number whose deposit the archive holds stays used: a new order of that
// day never takes it again, or its deposit would be booked against the archive's.
TEST_F(OrderDepositTest,
       AnOrderWhoseDepositWasHandedOverIsDeletedWithItsDepositBookedBackAndItsNumberStaysUsed) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string number = OrderInForce(ShopWithAnItem());
  {
    tarvin::HandoverRequest handover{folder.path(), std::string(tarvin::TablePassword(Context()).View()),
                                     "yyy", "乙", rt::Today()};
    std::string error;
    ASSERT_TRUE(tarvin::RunHandover(handover, error)) << rt::GbkToUtf8(error);
  }
  EXPECT_EQ(Deposits(number), "150/none");

  tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kPurchase);
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  AnswerStandardBox();  // 即将删除单据，请确认
  ExpectStandardBox();  // the deposit handed over is booked back: 确定
  ExpectStandardBox();
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kDelete));
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(
      texts[texts.size() - 2],
      "订单“" + number + "”的定金150元已交班。删除订单将同时登记退回这笔定金（记入本班收银），确定删除吗？");
  EXPECT_EQ(texts.back(), "处理成功");
  EXPECT_EQ(Deposits(number), "none/-150") << "the order gone, its deposit booked back in the open ledger";

  tarvin::DocumentWindow& next = OpenDocumentArea(DocumentMode::kPurchase);
  ASSERT_TRUE(rt::test::DoubleClickListItem(next.单据类型框.Handle(), next.单据类型框.FindItem("采购订货")));
  ASSERT_TRUE(next.StoreDraftBeforeEntry());
  EXPECT_NE(next.正在编辑单据框.Text(), number);
  EXPECT_EQ(next.正在编辑单据框.Text().substr(0, number.size() - 1), number.substr(0, number.size() - 1));
  CloseDocumentArea();
}

}  // namespace
