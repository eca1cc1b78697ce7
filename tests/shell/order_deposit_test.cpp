// A purchase order's deposit on a new shop's data: its draft and its entry in the purchase ledger
// hold the same deposit after every action on the order, whatever the deposit box says when an
// action that does not change the deposit is taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/reconciliation.h"
#include "core/shared_context.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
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

// Customer orders' deposits over days and cashiers: the till's day is set, the cashier at the till
// is the one logged in, and 收银交班 and 历史收款查询 read the ledgers through their own routines.
class CashierDepositTest : public OrderDepositTest {
 protected:
  CashierDepositTest() { rt::SetClockForTest(Day(1)); }
  ~CashierDepositTest() override { rt::SetClockForTest(std::nullopt); }

  static rt::DateTime Day(int day) { return rt::DateTime::FromParts(2026, 3, day, 10, 0, 0); }
  // The till's next day, with `cashier` logged in.
  void NextDay(int day, const std::string& cashier) {
    rt::SetClockForTest(Day(day));
    Context().operator_name = cashier;
  }
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }
  std::string Ledger(std::string_view name) {
    return tarvin::ReconciliationLedgerPath(Context().program_folder, name);
  }
  std::string Scratch(const char* name) { return rt::JoinPath(Context().program_folder, name); }

  // 收银交班 from `giver` to `receiver` today.
  void HandOver(const std::string& giver, const std::string& receiver) {
    std::string error;
    ASSERT_TRUE(tarvin::RunHandover({folder.path(), Password(), giver, receiver, rt::Today()}, error))
        << rt::GbkToUtf8(error);
  }
  // 收银查询's open cash per cashier ("name cash", what each holds, handovers received included).
  std::vector<std::string> OpenCash() {
    EXPECT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                          Scratch("lsk\\lsjbb.edb"), Password()));
    rt::TableFile list;
    EXPECT_TRUE(list.Open(Scratch("lsk\\lsjbb.edb"), Password()));
    return Shown(tarvin::CashierTakingsSums(list));
  }
  // 历史收款查询's 收银 rows of one day ("name cash").
  std::vector<std::string> HistoryOf(int day) {
    const std::string takings = Scratch("lsk\\lsskd.edb"), payments = Scratch("lsk\\lsfkd.edb");
    EXPECT_TRUE(tarvin::ArchivePeriodCopy(Ledger(tarvin::kIncomingArchiveLedger), takings, Password(),
                                          Day(day), Day(day), {}, false));
    EXPECT_TRUE(tarvin::ArchivePeriodCopy(Ledger(tarvin::kOutgoingArchiveLedger), payments, Password(),
                                          Day(day), Day(day), {}, false));
    EXPECT_TRUE(tarvin::HandoverListBuild(takings, payments, Scratch("lsk\\lshbk.edb"), Password()));
    rt::TableFile list;
    EXPECT_TRUE(list.Open(Scratch("lsk\\lshbk.edb"), Password()));
    return Shown(tarvin::ArchiveTakingsSums(list, false));
  }
  static std::vector<std::string> Shown(const std::optional<std::vector<tarvin::CashierTakings>>& takings) {
    EXPECT_TRUE(takings.has_value());
    std::vector<std::string> rows;
    for (const tarvin::CashierTakings& t : takings.value_or(std::vector<tarvin::CashierTakings>{}))
      rows.push_back(t.name + " " + rt::NumberToText(t.cash));
    return rows;
  }

  // The customer order in 期内表格 opened in the sales window.
  tarvin::DocumentWindow& OpenOrder(const std::string& number) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    EXPECT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
    EXPECT_EQ(w.正在编辑单据框.Text(), number);
    return w;
  }
  // 删除 of the order, every box confirmed (the question about a handed-over deposit too).
  void DeleteOrder(const std::string& number, bool handed_over) {
    tarvin::DocumentWindow& w = OpenOrder(number);
    AnswerStandardBox();  // 即将删除单据，请确认
    if (handed_over) AnswerStandardBox();
    ExpectStandardBox();
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kDelete));
    EXPECT_EQ(texts.back(), "处理成功");
    CloseDocumentArea();
  }
  // 修改 of the order with this deposit.
  void ChangeDeposit(const std::string& number, const std::string& deposit) {
    tarvin::DocumentWindow& w = OpenOrder(number);
    w.定金金额框.SetText(deposit);
    ExpectStandardBox();
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kModify));
    EXPECT_EQ(texts.back(), "修改成功");
    CloseDocumentArea();
  }
  // A customer order of 5 × the item with `deposit` down, taken today by the cashier logged in.
  std::string CustomerOrder(const std::string& code, const std::string& deposit) {
    const std::string number =
        ShopDayTest::OrderInForce(DocumentMode::kSales, "客户订货", Line(code, "T恤", 5, 20), deposit);
    CloseDocumentArea();
    return number;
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

  // 修改 changes the deposit and its entry together, once the order is asked back from inspection.
  tarvin::DocumentWindow& again = OpenDocumentArea(DocumentMode::kPurchase);
  again.综合选择夹.SetCurrentTab(tarvin::doc_page::kInspection);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(again.待验表格.Handle(), 1, 1));
  ASSERT_EQ(again.正在编辑单据框.Text(), number);
  EXPECT_EQ(again.单据工具条.ButtonCaption(button::kModify), "不可用")
      << "not while the warehouse inspects it";
  rt::test::ExpectInputBoxCancel(script);
  Act(again, button::kWorkflow);  // 申请退回
  again.综合选择夹.SetCurrentTab(tarvin::doc_page::kInspection);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(again.退回表格.Handle(), 1, 1));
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

// A deposit taken on the 1st and handed over is given back on the 2nd by another cashier: the
// refund is hers, dated the 2nd, so the history keeps the 1st as it was handed over (150) and shows
// the 2nd's refund (−150) once she hands over.
TEST_F(CashierDepositTest, AHandedOverDepositGivenBackIsBookedOnTheDayAndToTheCashierWhoGivesIt) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string taker = Context().operator_name;
  const std::string number = CustomerOrder(ShopWithAnItem(), "150");
  HandOver(taker, "乙");
  EXPECT_EQ(HistoryOf(1), (std::vector<std::string>{taker + " 150"}));

  NextDay(2, "乙");
  DeleteOrder(number, true);
  EXPECT_TRUE(OpenCash().empty()) << "乙 paid back the 150 handed to her";
  HandOver("乙", taker);
  EXPECT_EQ(HistoryOf(1), (std::vector<std::string>{taker + " 150"})) << "a handed-over day never changes";
  EXPECT_EQ(HistoryOf(2), (std::vector<std::string>{"乙 -150"})) << "the refund, on its day, of who gave it";
}

// After the handover another cashier raises the deposit on another day; a third deletes the order
// on a third day. Each move is its own cashier's takings of its day: the raise is 乙's 50, which the
// delete leaves as it is (she holds it), and the refund of the whole 200 is 丙's.
TEST_F(CashierDepositTest, EachMoveOfADepositIsTheTakingsOfWhoMakesItOnItsDay) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string taker = Context().operator_name;
  const std::string number = CustomerOrder(ShopWithAnItem(), "150");
  HandOver(taker, "丙");

  NextDay(2, "乙");
  ChangeDeposit(number, "200");
  EXPECT_EQ(OpenCash(), (std::vector<std::string>{"丙 150", "乙 50"}));

  NextDay(3, "丙");
  DeleteOrder(number, true);
  EXPECT_EQ(OpenCash(), (std::vector<std::string>{"丙 -50", "乙 50"}))
      << "乙 still holds the 50 she took; 丙 paid out 200 from the 150 handed to her";
  HandOver("乙", taker);
  HandOver("丙", taker);
  EXPECT_EQ(HistoryOf(1), (std::vector<std::string>{taker + " 150"}));
  EXPECT_EQ(HistoryOf(2), (std::vector<std::string>{"乙 50"}));
  EXPECT_EQ(HistoryOf(3), (std::vector<std::string>{"丙 -200"}));
}

// Not handed over: the cashier who took a deposit and deletes the order that day takes it back out
// of her own takings, which leaves no entry; an order deleted by another cashier on a later day
// books the refund as hers and leaves the taker's entry as it was.
TEST_F(CashierDepositTest, ADepositNotHandedOverGoesBackFromTheTillOfWhoGivesItBack) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string taker = Context().operator_name;
  const std::string code = ShopWithAnItem();
  const std::string same_day = CustomerOrder(code, "30");
  DeleteOrder(same_day, false);
  EXPECT_TRUE(OpenCash().empty());

  const std::string number = CustomerOrder(code, "150");
  NextDay(2, "乙");
  DeleteOrder(number, false);
  EXPECT_EQ(OpenCash(), (std::vector<std::string>{taker + " 150", "乙 -150"}));
  HandOver(taker, "乙");
  HandOver("乙", taker);
  EXPECT_EQ(HistoryOf(1), (std::vector<std::string>{taker + " 150"}));
  EXPECT_EQ(HistoryOf(2), (std::vector<std::string>{"乙 -150"}));
}

}  // namespace
