#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "documents/doc_workflow.h"
#include "key_renames.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "statistics/handover/handover_ledgers.h"
#include "support/refused_writes.h"
#include "workflow_fixture.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

class DocumentWindowWorkflowTest : public documents_test::WorkflowFixture {
 protected:
  // The first row of an inspection or returned list for the purchase of 1 March.
  static std::string ApprovalRow(const std::string& number, const std::string& hint,
                                 const std::string& reason) {
    std::string row = "1|";
    row.append(number).append("|默认|2025年3月1日|").append(hint).append("|").append(reason);
    return row;
  }

  // Takes a customer order with this deposit through 执行订货 and gives its number.
  std::string TakeOrder(const std::string& deposit, int expiry_day = 10) {
    EnterDocument(2, deposit, expiry_day);
    const std::string number = window->正在编辑单据框.Text();
    EXPECT_EQ(window->单据工具条.ButtonCaption(button::kWorkflow), "执行订货");
    ExpectBox();
    Click(button::kWorkflow);
    return number;
  }

  // Double-clicks the first data row of a pending list, its page shown first.
  void OpenRow(tarvin::DocumentWindow& w, rt::GridControl& list) {
    const bool orders = &list == &w.期内表格 || &list == &w.过期表格;
    w.综合选择夹.SetCurrentTab(orders ? tarvin::doc_page::kOrders : tarvin::doc_page::kInspection);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(list.Handle(), 1, 1));
  }
};

TEST_F(DocumentWindowWorkflowTest, AnOrderTakenWithADepositIsListedInTermAndBooksOneEntry) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  w.历史单据组合框.AddItem("XD250301t1");
  const std::string number = TakeOrder("150");
  ASSERT_EQ(number, "XD250301t1");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"处理成功/32"}));
  EXPECT_EQ(Rows(w.期内表格), (std::vector<std::string>{"1|XD250301t1|2025年3月1日|2025年3月10日|150|9"}));
  EXPECT_TRUE(Rows(w.过期表格).empty());
  EXPECT_EQ(w.历史单据组合框.FindItem(number), -1);
  EXPECT_EQ(Column(SalesDrafts(), "审核"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Column(SalesDrafts(), "定金"), (std::vector<std::string>{"150"}));
  EXPECT_EQ(Texts(SalesLedger()),
            (std::vector<std::vector<std::string>>{
                {"2025年3月1日", number, "默认", "张三", "0", "150", "0", "0", "0", "0", "假"}}));
  EXPECT_TRUE(rt::FileExists(Backup()));
  EXPECT_EQ(w.HeaderCell(0, 1), "") << "the window is cleared";
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "不可用");
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kExecute), "不可用");
}

TEST_F(DocumentWindowWorkflowTest, AReopenedOrderBooksItsEntryWithTheDepositTypedNow) {
  OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "150");
  const std::string number = window->正在编辑单据框.Text();
  // The window opens again on the order, the newest plain draft, with its stored deposit.
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  EXPECT_EQ(w.定金金额框.Text(), "150");
  w.定金金额框.SetText("80");
  ExpectBox();
  Click(button::kWorkflow);
  const auto ledger = Texts(SalesLedger());
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0][1], number);
  EXPECT_EQ(ledger[0][5], "80");
  EXPECT_EQ(Column(SalesDrafts(), "定金"), (std::vector<std::string>{"80"}));
}

TEST_F(DocumentWindowWorkflowTest, ATypedDepositIsBookedAsTypedOrRefusedWithNothingBooked) {
  OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "150");
  tarvin::DocumentWindow& w = *window;
  const auto drafts = Texts(SalesDrafts());
  // Read by the stored-text rule these would book 1, 0 and 0.
  for (const char* typed : {"1,0000", "abc", "￥"}) {
    SCOPED_TRACE(typed);
    w.定金金额框.SetText(typed);
    ExpectBox();
    Click(button::kWorkflow);
    EXPECT_EQ(Boxes().back(), "定金：金额格式错误，请重新输入/48");
    EXPECT_TRUE(w.定金金额框.HasFocus());
    EXPECT_EQ(w.定金金额框.Text(), typed);
    EXPECT_TRUE(Texts(SalesLedger()).empty());
    EXPECT_EQ(Texts(SalesDrafts()), drafts);
  }
  w.定金金额框.SetText("￥1,000");
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  const auto ledger = Texts(SalesLedger());
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0][5], "1000");
  EXPECT_EQ(Column(SalesDrafts(), "定金"), (std::vector<std::string>{"1000"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowWorkflowTest, OrdersWithoutADepositOrTakenThroughTheMenuBookAsTheirDepositSays) {
  struct Case {
    std::string deposit;
    bool by_menu;
    std::size_t entries;
  };
  for (const Case& c : {Case{"", false, 0}, Case{"0.00", false, 0}, Case{"60", true, 1}}) {
    SCOPED_TRACE(c.deposit);
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(SalesLedger(), ""));
    ASSERT_TRUE(ledger.RemoveAll());
    ledger.Close();
    EnterDocument(2, c.deposit);
    ExpectBox();
    if (c.by_menu)
      ASSERT_TRUE(w.商品单据.Menu().Choose("预定"));
    else
      Click(button::kWorkflow);
    EXPECT_EQ(Rows(w.期内表格).size(), 1u) << "the state moves either way";
    EXPECT_EQ(Texts(SalesLedger()).size(), c.entries);
    documents.reset();
    rt::TableFile drafts;
    ASSERT_TRUE(drafts.Open(SalesDrafts(), ""));
    ASSERT_TRUE(drafts.RemoveAll());
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowWorkflowTest, AFailedBackupWriteOrEntryLeavesBothTablesAsTheyWereAndSaysSo) {
  enum class Fault { kBackup, kStateWrite, kLedger };
  for (Fault fault : {Fault::kBackup, Fault::kStateWrite, Fault::kLedger}) {
    SCOPED_TRACE(static_cast<int>(fault));
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    EnterDocument(2, "150");
    const auto drafts = Texts(SalesDrafts());
    const auto ledger = Texts(SalesLedger());
    if (fault == Fault::kBackup) {
      ASSERT_TRUE(rt::CreateFolder(Backup()));  // a folder where the copy goes
    }
    if (fault == Fault::kStateWrite) State().workflow_fault = tarvin::WorkflowFault::kStateWrite;
    if (fault == Fault::kLedger) State().workflow_fault = tarvin::WorkflowFault::kLedgerWrite;
    ExpectBox();
    Click(button::kWorkflow);
    // The copy names the file it could not write; the faults of a write name the drafts table.
    const std::string said = Boxes().back();
    EXPECT_NE(said.find(fault == Fault::kBackup ? "bak\\xsk\\lszdt.edb" : "无法写入 xsk\\lszdt.edb"),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.ends_with("，单据处理失败/16")) << said;
    EXPECT_EQ(Texts(SalesDrafts()), drafts);
    EXPECT_EQ(Texts(SalesLedger()), ledger);
    EXPECT_TRUE(Rows(w.期内表格).empty());
    EXPECT_EQ(w.HeaderCell(0, 1), "") << "the window clears as after any action";
    rt::RemoveFolderTree(Backup());
    documents.reset();
    rt::TableFile table;
    ASSERT_TRUE(table.Open(SalesDrafts(), ""));
    ASSERT_TRUE(table.RemoveAll());
  }
}

TEST_F(DocumentWindowWorkflowTest, AnOrderExpiredAtItsLastSaveIsListedAsExpiredWhateverTheDayIsNow) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  TakeOrder("10", 10);
  TakeOrder("", 0);  // expiry 28 February: one day before the document date
  const std::vector<std::string> in_term = Rows(w.期内表格);
  const std::vector<std::string> expired = Rows(w.过期表格);
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_EQ(expired[0].substr(expired[0].rfind('|')), "|1");
  for (int day : {1, 20}) {
    rt::SetClockForTest(March(day));
    rt::test::Click(w.刷新按钮.Handle());
    EXPECT_EQ(Rows(w.期内表格), in_term);
    EXPECT_EQ(Rows(w.过期表格), expired);
  }
  EXPECT_EQ(tarvin::OrderDayCount(March(1), March(10).AddDays(0.9)), 9) << "truncated toward zero";
  EXPECT_EQ(tarvin::OrderDayCount(March(10), March(1).AddDays(0.5)), -8);
}

// The expiry cell may be left open; such an order has no day to pass, so it stays in term without
// a day count, whether just taken, refreshed, or left open by a 修改 after it was taken.
TEST_F(DocumentWindowWorkflowTest, AnOrderWithItsExpiryLeftOpenIsListedInTermWithoutADayCount) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "100");
  w.SetHeaderCell(1, 5, "");
  ExpectBox();
  Click(button::kWorkflow);
  const std::vector<std::string> row = {"1|XD250301t1|2025年3月1日||100|"};
  EXPECT_EQ(Rows(w.期内表格), row);
  EXPECT_TRUE(Rows(w.过期表格).empty());
  rt::test::Click(w.刷新按钮.Handle());
  EXPECT_EQ(Rows(w.期内表格), row);
  EXPECT_TRUE(Rows(w.过期表格).empty());

  const std::string second = TakeOrder("20", 10);
  rt::test::Click(w.刷新按钮.Handle());
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 2, 1));
  ASSERT_EQ(w.正在编辑单据框.Text(), second);
  w.SetHeaderCell(1, 5, "");
  ExpectBox();
  Click(button::kModify);
  ASSERT_EQ(Boxes().back(), "修改成功/64");
  rt::test::Click(w.刷新按钮.Handle());
  EXPECT_EQ(Rows(w.期内表格), (std::vector<std::string>{row[0], "2|" + second + "|2025年3月1日||20|"}));
  EXPECT_TRUE(Rows(w.过期表格).empty());
}

// An order is executed under a number no other record keeps: counted among the year's executed
// documents alone, the second order of the day would take the first's number, and the sale's
// reconciliation row would be summed with that order's deposit entry from then on. Its own
// number, which its draft and deposit entry hold, it may keep; a typed number another order holds
// is refused.
TEST_F(DocumentWindowWorkflowTest, AnOrderIsExecutedUnderNoNumberAnotherRecordKeeps) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string first = TakeOrder("100");
  const std::string second = TakeOrder("50");
  ASSERT_EQ(first, "XD250301t1");
  // The window open now: OpenRecorded below replaces the one `w` names.
  const auto open_second = [&] {
    window->综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window->期内表格.Handle(), 2, 1));
    ASSERT_EQ(window->正在编辑单据框.Text(), second);
  };
  open_second();
  Click(button::kExecute);
  EXPECT_EQ(calls, (std::vector<std::string>{"checkout:2"}));
  EXPECT_EQ(w.HeaderCell(0, 3), second);
  w.CheckoutClosed(false);

  SetSetting("商品单据", "单据编号", "假");
  OpenRecorded(DocumentMode::kSales);
  open_second();
  window->SetHeaderCell(0, 3, first);
  ExpectBox();
  Click(button::kExecute);
  EXPECT_EQ(Boxes().back(), std::string(tarvin::kNumberTaken) + "/32");
  EXPECT_EQ(calls, (std::vector<std::string>{"checkout:2"})) << "no second checkout";
}

// The history list lists every pending number of a type, orders in force and documents in
// inspection too. Opened from there, such a document offers no step of the workflow: 执行订货 again
// would list the order twice, and a purchase order awaiting inspection would leave the warehouse's
// list. Its own list offers the steps of its state.
TEST_F(DocumentWindowWorkflowTest, ADocumentPastItsDraftOpenedFromTheHistoryListOffersNoWorkflowStep) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string number = TakeOrder("100");
  w.查询条件框.SetListIndex(2);
  w.查询条件框.SetTicked(2, true);
  ASSERT_EQ(w.历史单据组合框.ItemText(0), number);
  w.历史单据组合框.SetListIndex(0);
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "不可用");
  Click(button::kWorkflow);
  EXPECT_EQ(Rows(w.期内表格).size(), 1u);
  EXPECT_EQ(Column(SalesDrafts(), "审核"), (std::vector<std::string>{"1"}));
}

TEST_F(DocumentWindowWorkflowTest, APurchaseGoesThroughInspectionReturnAndResubmission) {
  // Purchase area: 交库验收 hands the purchase to the warehouse.
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kPurchase);
  EnterDocument(0);
  const std::string number = w.正在编辑单据框.Text();
  ASSERT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "交库验收");
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_EQ(Rows(w.待验表格), (std::vector<std::string>{ApprovalRow(number, "待审", "")}));

  // The purchaser asks for it back; the reason box is cancelled and the state still moves.
  OpenRow(w, w.待验表格);
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "申请退回");
  rt::test::ExpectInputBoxCancel(script);
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_TRUE(Rows(w.待验表格).empty());
  EXPECT_EQ(Rows(w.退回表格), (std::vector<std::string>{ApprovalRow(number, "自退", "")}));
  rt::test::Click(w.刷新按钮1.Handle());
  EXPECT_EQ(Rows(w.退回表格), (std::vector<std::string>{ApprovalRow(number, "申请退回", "")}));

  // Resubmitted from the returned list.
  OpenRow(w, w.退回表格);
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "重新提交");
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_TRUE(Rows(w.退回表格).empty());
  EXPECT_EQ(Rows(w.待验表格).size(), 1u);

  // The warehouse rejects it with a reason; the refresh shows it as 不合格.
  tarvin::DocumentWindow& stock = OpenRecorded(DocumentMode::kStock);
  ASSERT_EQ(Rows(stock.待验表格).size(), 1u);
  OpenRow(stock, stock.待验表格);
  EXPECT_EQ(stock.单据工具条.ButtonCaption(button::kWorkflow), "审验驳回");
  EXPECT_EQ(stock.单据工具条.ButtonCaption(button::kExecute), "开始入库");
  rt::test::ExpectInputBox(script, "色差");
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_EQ(Rows(stock.退回表格), (std::vector<std::string>{ApprovalRow(number, "驳回", "色差")}));
  rt::test::Click(stock.刷新按钮1.Handle());
  EXPECT_EQ(Rows(stock.退回表格), (std::vector<std::string>{ApprovalRow(number, "不合格", "色差")}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"处理成功/32", "请简要填写申请原因/0", "处理成功/32",
                                               "处理成功/32", "请简要填写驳回原因/0", "处理成功/32"}));
  EXPECT_TRUE(surprises.empty());
}

// A purchase awaiting the warehouse's inspection is changed by neither side, from either area's
// inspection list or the purchase area's history list: 商品明细, 修改 and 删除 offer nothing, and the
// purchaser's way to change it is 申请退回.
TEST_F(DocumentWindowWorkflowTest, APurchaseAwaitingInspectionIsChangedFromNoList) {
  tarvin::DocumentWindow& purchase = OpenRecorded(DocumentMode::kPurchase);
  EnterDocument(0);
  const std::string number = purchase.正在编辑单据框.Text();
  ExpectBox();
  Click(button::kWorkflow);  // 交库验收
  const auto drafts = Texts(PurchaseDrafts());
  struct Case {
    DocumentMode mode;
    bool from_history;
  };
  for (const Case& c : {Case{DocumentMode::kPurchase, false}, Case{DocumentMode::kStock, false},
                        Case{DocumentMode::kPurchase, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.from_history);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    if (c.from_history) {
      w.查询条件框.SetListIndex(0);  // 商品采购
      w.查询条件框.SetTicked(0, true);
      ASSERT_EQ(w.历史单据组合框.ItemText(0), number);
      w.历史单据组合框.SetListIndex(0);
    } else {
      OpenRow(w, w.待验表格);
    }
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
    for (int b : {button::kLines, button::kModify, button::kDelete})
      EXPECT_EQ(w.单据工具条.ButtonCaption(b), "不可用") << b;
    const std::size_t seen = script.Seen().size();
    Click(button::kModify);
    Click(button::kDelete);
    EXPECT_EQ(script.Seen().size(), seen) << "no box, no question";
    EXPECT_EQ(Texts(PurchaseDrafts()), drafts);
  }
  // Asked back, the purchaser changes it again.
  tarvin::DocumentWindow& back = OpenRecorded(DocumentMode::kPurchase);
  OpenRow(back, back.待验表格);
  rt::test::ExpectInputBoxCancel(script);
  ExpectBox();
  Click(button::kWorkflow);  // 申请退回
  OpenRow(back, back.退回表格);
  EXPECT_EQ(back.单据工具条.ButtonCaption(button::kModify), "修改");
  EXPECT_EQ(back.单据工具条.ButtonCaption(button::kDelete), "删除");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowWorkflowTest, APurchaseOpenedInTheStockAreaKeepsItsType) {
  tarvin::DocumentWindow& purchase = OpenRecorded(DocumentMode::kPurchase);
  EnterDocument(0);  // 商品采购, CG…
  const std::string number = purchase.正在编辑单据框.Text();
  ASSERT_EQ(number.substr(0, 2), "CG");
  ExpectBox();
  Click(button::kWorkflow);

  tarvin::DocumentWindow& stock = OpenRecorded(DocumentMode::kStock);
  OpenRow(stock, stock.待验表格);
  EXPECT_EQ(State().identity.Type(), tarvin::doc_type::kPurchase) << "not 商品入库 at the same list position";
  EXPECT_EQ(stock.HeaderCell(0, 1), "商品采购");
  EXPECT_EQ(stock.正在编辑单据框.Text(), number);
  ASSERT_EQ(stock.单据工具条.ButtonCaption(button::kExecute), "开始入库");
  calls.clear();
  Click(button::kExecute);
  EXPECT_EQ(calls, (std::vector<std::string>{"checkout:5"}));
  EXPECT_EQ(stock.HeaderCell(0, 3).substr(0, 2), "CG");
}

// A document is handed on as the window shows it: the freight and a remark typed after line entry
// stored the draft reach the warehouse's inspection list, whose 开始入库 posts what it shows.
TEST_F(DocumentWindowWorkflowTest, APurchaseIsHandedToInspectionAsTheWindowShowsIt) {
  tarvin::DocumentWindow& purchase = OpenRecorded(DocumentMode::kPurchase);
  EnterDocument(0);
  const std::string number = purchase.正在编辑单据框.Text();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(purchase.窗底表.Handle(), 0, 5, "12"));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(purchase.窗底表.Handle(), 3, 1, "加急"));
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"处理成功/32"}));

  tarvin::DocumentWindow& stock = OpenRecorded(DocumentMode::kStock);
  OpenRow(stock, stock.待验表格);
  ASSERT_EQ(stock.正在编辑单据框.Text(), number);
  EXPECT_EQ(stock.BottomCell(0, 5), "12");
  EXPECT_EQ(stock.BottomCell(3, 1), "加急");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowWorkflowTest, TakingAnOrderStoresTheExpiryTypedAfterTheDraft) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "10", 10);
  w.SetHeaderCell(1, 5, March(25).ToDateText());
  ExpectBox();
  Click(button::kWorkflow);
  const std::vector<std::string> rows = Rows(w.期内表格);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(rows[0].rfind('|')), "|24");
  rt::test::Click(w.刷新按钮.Handle());
  EXPECT_EQ(Rows(w.期内表格), rows) << "the stored expiry, not the draft's first one";
}

// Changed on screen after the last save, the order's party and date are taken with it: its draft
// and its deposit entry carry what the window showed.
// The order goes in as the window shows it, party and date; its deposit is the cash the operator
// takes today, so its entry is dated today whatever day the order is dated.
TEST_F(DocumentWindowWorkflowTest, TakingAnOrderStoresItAndBooksItsEntryAsTheWindowShowsIt) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "150", 10);
  w.SetHeaderCell(1, 1, "李四");
  w.SetHeaderCell(0, 5, March(5).ToDateText());
  const std::string number = w.正在编辑单据框.Text();
  ExpectBox();
  Click(button::kWorkflow);
  EXPECT_EQ(Column(SalesDrafts(), "单位名"), (std::vector<std::string>{"李四"}));
  EXPECT_EQ(Texts(SalesLedger()),
            (std::vector<std::vector<std::string>>{
                {"2025年3月1日", number, "李四", "张三", "0", "150", "0", "0", "0", "0", "假"}}));
  EXPECT_EQ(Column(SalesDrafts(), "日期"), (std::vector<std::string>{"2025年3月5日"}));
}

TEST_F(DocumentWindowWorkflowTest, DeletingAnOrderTakesItsRecordRowsAndEntryTogether) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string number = TakeOrder("150");
  TakeOrder("20");
  ASSERT_EQ(Texts(SalesLedger()).size(), 2u);

  // Cancel changes nothing but still clears the window.
  OpenRow(w, w.期内表格);
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  ExpectBox(rt::kAnswerCancel);
  Click(button::kDelete);
  EXPECT_EQ(Texts(SalesDrafts()).size(), 2u);
  EXPECT_EQ(Texts(SalesLedger()).size(), 2u);
  EXPECT_EQ(Rows(w.期内表格).size(), 2u);
  EXPECT_EQ(w.HeaderCell(0, 1), "");

  OpenRow(w, w.期内表格);
  ExpectBox(rt::kAnswerOk);
  ExpectBox();
  Click(button::kDelete);
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  EXPECT_EQ(Column(SalesDrafts(), "单据号").size(), 1u);
  const auto ledger = Texts(SalesLedger());
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_NE(ledger[0][1], number);
  ASSERT_EQ(Rows(w.期内表格).size(), 1u);
  EXPECT_EQ(Rows(w.期内表格)[0].find(number), std::string::npos);

  // A document never saved asks nothing.
  ChooseType(0);
  const std::size_t seen = script.Seen().size();
  Click(button::kDelete);
  EXPECT_EQ(script.Seen().size(), seen);
  EXPECT_TRUE(surprises.empty());
}

// A deposit shown in another currency is that order's: the next order opened takes a deposit typed
// to the same figure as typed.
TEST_F(DocumentWindowWorkflowTest, ADepositShownInAnotherCurrencyStaysWithItsOrder) {
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|0.5");
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  TakeOrder("100", 10);
  const std::string expired = TakeOrder("80", 0);
  OpenRow(w, w.期内表格);
  ASSERT_TRUE(rt::test::ChooseComboItem(w.货币单位框.Handle(), 1));
  ASSERT_EQ(w.定金金额框.Text(), "50");
  OpenRow(w, w.过期表格);
  ASSERT_EQ(w.正在编辑单据框.Text(), expired);
  w.定金金额框.SetText("50");
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Boxes().back(), "修改成功/64");
  const std::vector<std::string> numbers = Column(SalesDrafts(), "单据号");
  const std::vector<std::string> deposits = Column(SalesDrafts(), "定金");
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(deposits[numbers[0] == expired ? 0 : 1], "50");
  EXPECT_TRUE(surprises.empty());
}

// A taken order's 修改 keeps its draft's deposit booked, expired or in term alike: the expired one
// whose entry is gone gets its deposit booked again, since checkout counts it as paid.
TEST_F(DocumentWindowWorkflowTest, ModifyKeepsTheDepositEntryOfATakenOrder) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string in_term = TakeOrder("150", 10);
  const std::string expired = TakeOrder("40", 0);
  // Neither order keeps an entry now, so modify decides whether one is added.
  rt::TableFile ledger;
  ASSERT_TRUE(ledger.Open(SalesLedger(), ""));
  ASSERT_TRUE(ledger.RemoveAll());
  ledger.Close();
  const auto deposit_of = [&](const std::string& number) {
    std::vector<std::string> booked;
    for (const auto& row : Texts(SalesLedger()))
      if (row[1] == number) booked.push_back(row[5]);
    return booked;
  };

  OpenRow(w, w.过期表格);
  ASSERT_EQ(w.正在编辑单据框.Text(), expired);
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(deposit_of(expired), (std::vector<std::string>{"40"}));

  OpenRow(w, w.期内表格);
  ASSERT_EQ(w.正在编辑单据框.Text(), in_term);
  w.定金金额框.SetText("175");
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(deposit_of(in_term), (std::vector<std::string>{"175"}));

  // A failed ledger write keeps the draft as it was too.
  const auto drafts = Texts(SalesDrafts());
  w.定金金额框.SetText("200");
  State().workflow_fault = tarvin::WorkflowFault::kLedgerWrite;
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Texts(SalesDrafts()), drafts);
  EXPECT_EQ(deposit_of(in_term), (std::vector<std::string>{"175"}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"处理成功/32", "处理成功/32", "修改成功/64", "修改成功/64",
                                               "无法写入 xsk\\lszdt.edb，数据库操作失败/64"}));
}

// An order past its draft stands for the deposit its draft holds: checkout counts that deposit as
// paid, so every save of it books what it moves, whichever list the order was opened from (expired,
// sent back from inspection), and an order goes to checkout only with the deposit it booked.
TEST_F(DocumentWindowWorkflowTest, AnOrderPastItsDraftIsSavedAndExecutedOnlyWithABookedDeposit) {
  struct Case {
    tarvin::DocumentMode mode;
    int type_index;      // 客户订货 or 采购订货
    bool hand_to_stock;  // taken, handed to inspection and sent back, then opened from 退回表格
    std::string ledger_path;
    std::string execute;  // the execute button's caption on the reopened order
  };
  const Case cases[] = {{DocumentMode::kSales, 2, false, SalesLedger(), "结账"},
                        {DocumentMode::kPurchase, 1, false, PurchaseLedger(), "直接入库"},
                        {DocumentMode::kPurchase, 1, true, PurchaseLedger(), "不可用"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.execute);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    // Taken without a deposit, the order keeps no entry; one not handed on is expired at once.
    EnterDocument(c.type_index, "", c.hand_to_stock ? 10 : 0);
    const std::string number = w.正在编辑单据框.Text();
    ExpectBox();
    Click(button::kWorkflow);
    rt::GridControl* list = &w.过期表格;
    if (c.hand_to_stock) {
      OpenRow(w, w.期内表格);
      ExpectBox();
      Click(button::kWorkflow);  // 交库验收
      OpenRow(w, w.待验表格);
      rt::test::ExpectInputBoxCancel(script);
      ExpectBox();
      Click(button::kWorkflow);  // 申请退回
      list = &w.退回表格;
    }
    ASSERT_EQ(Rows(*list).size(), 1u);
    ASSERT_TRUE(Texts(c.ledger_path).empty());

    // 修改 with a deposit: the draft and its ledger hold it both.
    OpenRow(w, *list);
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
    w.定金金额框.SetText("50");
    ExpectBox();
    Click(button::kModify);
    EXPECT_EQ(Boxes().back(), "修改成功/64");
    const auto ledger = Texts(c.ledger_path);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0][1], number);
    EXPECT_EQ(ledger[0][5], "50");

    // Executed with another deposit typed and not saved: refused, nothing handed on.
    OpenRow(w, *list);
    ASSERT_EQ(w.单据工具条.ButtonCaption(button::kExecute), c.execute);
    w.定金金额框.SetText("500");
    calls.clear();
    if (c.execute != "不可用") {
      ExpectBox();
      Click(button::kExecute);
      EXPECT_EQ(Boxes().back(), "定金与订单登记的50元不符：请先点“修改”登记定金，或改回50元/32");
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(w.正在编辑单据框.Text(), number) << "the order stays on screen";
      w.定金金额框.SetText("50.00");
      Click(button::kExecute);
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].substr(0, 9), "checkout:");
      w.CheckoutClosed(false);
    }
    documents.reset();
    for (const std::string& table :
         {c.ledger_path, c.mode == DocumentMode::kSales ? SalesDrafts() : PurchaseDrafts()}) {
      rt::TableFile emptied;
      ASSERT_TRUE(emptied.Open(table, ""));
      ASSERT_TRUE(emptied.RemoveAll());
    }
  }
  EXPECT_TRUE(surprises.empty());
}

// 修改, 商品明细 and the window's save before a later step rename a taken order alike: the typed number with
// the type's code, still taken, its deposit entry moved with it, and the in-term list showing the new number.
TEST_F(DocumentWindowWorkflowTest, BothRenamesKeepATakenOrderTakenWithItsDeposit) {
  SetSetting("商品单据", "单据编号", "假");
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  struct Case {
    const char* command;
    int button;
    std::string typed;
  };
  // -1: the window saved into its draft before a later step (SaveDraftFromWindow).
  for (const Case& c : {Case{"修改", button::kModify, "777"}, Case{"商品明细", button::kLines, "778"},
                        Case{"保存草稿", -1, "779"}}) {
    SCOPED_TRACE(c.command);
    const std::string taken = TakeOrder("150");
    w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    const std::vector<std::string> listed = Rows(w.期内表格);
    const auto row = std::find_if(listed.begin(), listed.end(), [&](const std::string& r) {
      return r.find("|" + taken + "|") != std::string::npos;
    });
    ASSERT_NE(row, listed.end());
    ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1 + int(row - listed.begin()), 1));
    ASSERT_EQ(w.正在编辑单据框.Text(), taken);
    w.SetHeaderCell(0, 3, c.typed);
    if (c.button == button::kModify) ExpectBox();
    if (c.button >= 0)
      Click(c.button);
    else
      w.SaveDraftFromWindow();
    const std::string renamed = "XD" + c.typed;
    EXPECT_EQ(w.正在编辑单据框.Text(), renamed);
    EXPECT_EQ(Column(SalesDrafts(), "单据号").back(), renamed);
    EXPECT_EQ(Column(SalesDrafts(), "审核").back(), "1");
    EXPECT_EQ(Column(SalesDrafts(), "定金").back(), "150");
    const auto entries = Texts(SalesLedger());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back()[1], renamed);
    EXPECT_EQ(entries.back()[5], "150");
    const std::vector<std::string> now = Rows(w.期内表格);
    EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const std::string& r) {
      return r.find("|" + renamed + "|") != std::string::npos;
    }));
    EXPECT_TRUE(std::none_of(now.begin(), now.end(), [&](const std::string& r) {
      return r.find("|" + taken + "|") != std::string::npos;
    }));
    // The next order is taken on a window cleared as 执行订货 leaves it.
    w.ClearDocumentWindow();
  }
  EXPECT_EQ(Column(SalesDrafts(), "审核"), (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(Texts(SalesLedger()).size(), 3u);
}

// A table of the change that refuses writes (a read-only file) is named with the engine's reason
// in the one box of 修改 and of 删除, before the window's own word; nothing is written.
TEST_F(DocumentWindowWorkflowTest, AModifyOrDeleteATableRefusesNamesThatTableInItsBox) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  TakeOrder("150");
  const struct {
    std::string refusing;
    const char* named;
    int button;
    const char* word;
  } cases[] = {
      {SalesDrafts(), "无法写入 xsk\\lszdt.edb（", button::kModify, "，数据库操作失败/64"},
      {SalesLedger(), "无法写入 dzk\\spdzd.edb（", button::kModify, "，数据库操作失败/64"},
      {SalesDrafts(), "无法写入 xsk\\lszdt.edb（", button::kDelete, "，单据处理失败/16"},
      {SalesLedger(), "无法写入 dzk\\spdzd.edb（", button::kDelete, "，单据处理失败/16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.named) + c.word);
    OpenRow(w, w.期内表格);
    w.定金金额框.SetText("175");
    const auto drafts = Texts(SalesDrafts());
    const auto ledger = Texts(SalesLedger());
    const std::size_t seen = Boxes().size();
    {
      const testing_support::RefusedWrites refused(rt::ToOsPath(c.refusing));
      if (c.button == button::kDelete) ExpectBox(rt::kAnswerOk);
      ExpectBox();
      Click(c.button);
    }
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), seen + (c.button == button::kDelete ? 2u : 1u));
    const std::string& said = boxes.back();
    EXPECT_EQ(said.rfind(c.named, 0), 0u) << said;
    EXPECT_TRUE(said.ends_with(c.word)) << said;
    EXPECT_GT(said.size(), std::string(c.named).size() + std::string(c.word).size() + 3)
        << "the engine's reason";
    EXPECT_EQ(Texts(SalesDrafts()), drafts);
    EXPECT_EQ(Texts(SalesLedger()), ledger);
    EXPECT_EQ(Rows(w.期内表格).size(), 1u);
  }
  EXPECT_TRUE(surprises.empty());
}

// The order lists and the draft list show what 修改 stored: a renamed order under its new number
// with its new deposit, so a delete afterwards leaves no row of an order that no longer exists.
TEST_F(DocumentWindowWorkflowTest, ModifyShowsTheOrderAsStoredInEveryListAndDeleteTakesItsRows) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string old_number = TakeOrder("150");
  const std::string number = old_number + "X";
  w.历史单据组合框.AddItem(old_number);
  OpenRow(w, w.期内表格);
  w.SetHeaderCell(0, 3, number);
  w.定金金额框.SetText("175");
  ExpectBox();
  Click(button::kModify);
  ASSERT_EQ(Boxes().back(), "修改成功/64");
  EXPECT_EQ(Rows(w.期内表格),
            (std::vector<std::string>{"1|" + number + "|2025年3月1日|2025年3月10日|175|9"}));
  EXPECT_EQ(w.历史单据组合框.FindItem(old_number), -1);
  EXPECT_GE(w.历史单据组合框.FindItem(number), 0);

  ExpectBox(rt::kAnswerOk);
  ExpectBox();
  Click(button::kDelete);
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  EXPECT_TRUE(Texts(SalesDrafts()).empty());
  EXPECT_TRUE(Texts(SalesLedger()).empty());
  EXPECT_TRUE(Rows(w.期内表格).empty());
  EXPECT_EQ(w.历史单据组合框.FindItem(number), -1);
  EXPECT_TRUE(surprises.empty());
}

// A draft keeps the code of its warehouse: opened again after the warehouse was renamed, it shows
// (and would book) the name the warehouse has now.
TEST_F(DocumentWindowWorkflowTest, AReopenedDraftShowsItsWarehouseByItsNameNow) {
  OpenRecorded(DocumentMode::kSales);
  EnterDocument(0);
  const std::string number = window->正在编辑单据框.Text();
  documents_test::RenameWarehouseAsItsWindow(context, "401", "总仓");
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  EXPECT_EQ(w.HeaderCell(2, 1), "总仓");
  EXPECT_EQ(State().choice.Warehouse(), "401");
}

// A draft keeps its party's code: opened again after the party was renamed, it shows (and posts)
// the name the customer or supplier has now, with the party's details.
TEST_F(DocumentWindowWorkflowTest, AReopenedDraftShowsItsPartyByItsNameNow) {
  struct Case {
    DocumentMode mode;
    std::string code;
    std::string renamed;
  };
  for (const Case& c : {Case{DocumentMode::kSales, "800001", "张三服装"},
                        Case{DocumentMode::kPurchase, "900001", "甲厂新名"}}) {
    SCOPED_TRACE(c.renamed);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    ChooseType(c.mode == DocumentMode::kSales ? 1 : 0);
    rt::test::Click(w.单位按钮.Handle());
    ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
    ASSERT_EQ(w.QueryCell(0, 1), c.code);
    w.SetHeaderCell(2, 1, "主仓库");
    State().choice.SetWarehouse("401");
    Click(button::kLines);
    const std::string number = w.正在编辑单据框.Text();
    if (c.mode == DocumentMode::kSales)
      documents_test::RenamePartyAsItsWindow(context, tarvin::PartyKind::kCustomers, Customers(), c.code,
                                             c.renamed);
    else
      documents_test::RenamePartyAsItsWindow(context, tarvin::PartyKind::kSuppliers, Suppliers(), c.code,
                                             c.renamed);
    tarvin::DocumentWindow& again = OpenRecorded(c.mode);
    ASSERT_EQ(again.正在编辑单据框.Text(), number);
    EXPECT_EQ(again.HeaderCell(1, 1), c.renamed);
    EXPECT_EQ(again.QueryCell(0, 1), c.code);
    EXPECT_EQ(again.单位列表框.ItemText(again.单位列表框.ListIndex()), c.renamed)
        << "the party step found it";
  }
}

// A purchase order's deposit lives twice: in its draft and as its entry in the ledger. Every action
// on the order keeps the two equal; only taking the order and 修改 change the deposit, and then both.
TEST_F(DocumentWindowWorkflowTest, AnOrdersDepositAndItsEntryAgreeAfterEveryAction) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kPurchase);
  EnterDocument(1, "150");  // 采购订货
  std::string number = w.正在编辑单据框.Text();
  ASSERT_EQ(number.substr(0, 2), "CD");
  const auto agree = [&](const std::string& deposit) {
    EXPECT_EQ(Column(PurchaseDrafts(), "单据号"), (std::vector<std::string>{number}));
    EXPECT_EQ(Column(PurchaseDrafts(), "定金"), (std::vector<std::string>{deposit}));
    const auto ledger = Texts(PurchaseLedger());
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0][1], number);
    EXPECT_EQ(ledger[0][5], deposit);
  };
  ASSERT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "执行订货");
  ExpectBox();
  Click(button::kWorkflow);
  agree("150");

  // Each action is taken with another deposit typed in the box: the state moves, the deposit not.
  struct Step {
    std::string list;  // the list the order is opened from
    tarvin::DocumentMode mode;
    std::string action;
    bool reason;
  };
  const Step steps[] = {{"期内表格", DocumentMode::kPurchase, "交库验收", false},
                        {"待验表格", DocumentMode::kPurchase, "申请退回", true},
                        {"退回表格", DocumentMode::kPurchase, "重新提交", false},
                        {"待验表格", DocumentMode::kStock, "审验驳回", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    tarvin::DocumentWindow& at = OpenRecorded(step.mode);
    rt::GridControl& list = step.list == "期内表格"   ? at.期内表格
                            : step.list == "待验表格" ? at.待验表格
                                                      : at.退回表格;
    OpenRow(at, list);
    ASSERT_EQ(at.正在编辑单据框.Text(), number);
    EXPECT_EQ(at.定金金额框.Text(), "150");
    ASSERT_EQ(at.单据工具条.ButtonCaption(button::kWorkflow), step.action);
    at.定金金额框.SetText("50");
    if (step.reason) rt::test::ExpectInputBoxCancel(script);
    ExpectBox();
    Click(button::kWorkflow);
    EXPECT_EQ(Boxes().back(), "处理成功/32");
    agree("150");
  }

  // 修改 changes the deposit and the number, and the entry follows both.
  tarvin::DocumentWindow& again = OpenRecorded(DocumentMode::kPurchase);
  OpenRow(again, again.退回表格);
  ASSERT_EQ(again.正在编辑单据框.Text(), number);
  again.定金金额框.SetText("60");
  number += "X";
  again.SetHeaderCell(0, 3, number);
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Boxes().back(), "修改成功/64");
  agree("60");
  EXPECT_TRUE(surprises.empty());
}

// An order listed in 期内表格 whose draft table can no longer be read is said with the file and opens
// nothing: shown empty under its number, 修改 would store the order without its lines.
TEST_F(DocumentWindowWorkflowTest, AListedOrderWhoseTableCannotBeReadIsSaidAndNotOpenedEmpty) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  TakeOrder("150");
  ASSERT_EQ(Rows(w.期内表格).size(), 1u);
  ChooseType(0);
  rt::Tables().CloseAll();
  const std::string drafts = SalesDrafts();
  std::filesystem::resize_file(rt::ToOsPath(drafts), std::filesystem::file_size(rt::ToOsPath(drafts)) / 2);
  ExpectBox();
  OpenRow(w, w.期内表格);
  EXPECT_NE(Boxes().back().find("无法读取"), std::string::npos) << Boxes().back();
  EXPECT_NE(Boxes().back().find("lszdt.edb"), std::string::npos) << Boxes().back();
  EXPECT_EQ(w.正在编辑单据框.Text(), "");
  EXPECT_EQ(w.HeaderCell(0, 3), "");
  EXPECT_FALSE(w.HasLines());
  EXPECT_TRUE(surprises.empty());
}

// The refresh buttons over a draft table that no longer reads say so with the file: emptied lists
// alone would say nothing is pending.
TEST_F(DocumentWindowWorkflowTest, ARefreshOverADraftTableThatCannotBeReadSaysSo) {
  struct Case {
    tarvin::DocumentMode mode;
    bool approval_lists;
  };
  for (const Case& c : {Case{DocumentMode::kPurchase, true}, Case{DocumentMode::kSales, false}}) {
    SCOPED_TRACE(c.approval_lists);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    rt::GridControl& list = c.approval_lists ? w.待验表格 : w.期内表格;
    if (c.approval_lists) {
      EnterDocument(0);
      ExpectBox();
      Click(button::kWorkflow);  // 交库验收
    } else {
      TakeOrder("150");
    }
    ASSERT_EQ(Rows(list).size(), 1u);
    rt::Tables().CloseAll();
    const std::filesystem::path drafts = rt::ToOsPath(State().setup.DraftTable());
    const std::filesystem::path kept = drafts.string() + ".kept";
    std::filesystem::copy_file(drafts, kept);
    std::filesystem::resize_file(drafts, std::filesystem::file_size(drafts) / 2);
    w.综合选择夹.SetCurrentTab(c.approval_lists ? tarvin::doc_page::kInspection : tarvin::doc_page::kOrders);
    ExpectBox();
    rt::test::Click((c.approval_lists ? w.刷新按钮1 : w.刷新按钮).Handle());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find("lszdt.edb"), std::string::npos) << Boxes().back();
    EXPECT_NE(Boxes().back().find("待处理单据不能列出"), std::string::npos) << Boxes().back();
    EXPECT_TRUE(Rows(list).empty()) << "nothing of the earlier read";
    documents.reset();
    rt::Tables().CloseAll();
    std::filesystem::rename(kept, drafts);  // every holder of numbers reads again
  }
  EXPECT_TRUE(surprises.empty());
}

// An order taken from another warehouse before the area's warehouse was fixed reopens from either
// order list with the warehouse its lines were entered for: 修改 with nothing changed keeps it.
TEST_F(DocumentWindowWorkflowTest, AnOrderReopenedFromEitherOrderListKeepsItsOwnWarehouse) {
  SetSetting("零售用户", "是否固定仓库", "否");
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  std::vector<std::string> numbers;
  for (int expiry_day : {10, 0}) {
    ChooseType(2);  // 客户订货
    w.SetHeaderCell(2, 1, "二号仓");
    State().choice.SetWarehouse("402");
    w.SetHeaderCell(1, 5, March(1).AddDays(expiry_day - 1).ToDateText());
    Click(button::kLines);
    numbers.push_back(w.正在编辑单据框.Text());
    ExpectBox();
    Click(button::kWorkflow);
  }
  SetSetting("零售用户", "是否固定仓库", "是");
  SetSetting("零售用户", "仓库编号", "401");
  tarvin::DocumentWindow& fixed = OpenRecorded(DocumentMode::kSales);
  for (rt::GridControl* list : {&fixed.期内表格, &fixed.过期表格}) {
    SCOPED_TRACE(list == &fixed.期内表格 ? "in term" : "expired");
    OpenRow(fixed, *list);
    ASSERT_EQ(fixed.正在编辑单据框.Text(), numbers[list == &fixed.期内表格 ? 0 : 1]);
    EXPECT_EQ(fixed.HeaderCell(2, 1), "二号仓");
    EXPECT_EQ(State().choice.Warehouse(), "402");
    ExpectBox();
    Click(button::kModify);
    EXPECT_EQ(Boxes().back(), "修改成功/64");
  }
  for (const std::string& header : Column(SalesDrafts(), "基本")) {
    const std::vector<std::string> items = rt::Split(header, "$");
    ASSERT_GE(items.size(), 9u);
    EXPECT_EQ(items[3] + "/" + items[8], "二号仓/402") << "修改 stored the warehouse it showed";
  }
  EXPECT_TRUE(surprises.empty());
}

// A purchase order opened again from 期内表格 shows its supplier, not a new document's 默认: 修改
// then keeps the supplier in the draft and the deposit entry under her in the purchase ledger.
TEST_F(DocumentWindowWorkflowTest, APurchaseOrderReopenedFromTheOrderListKeepsItsSupplierThroughModify) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kPurchase);
  ChooseType(1);  // 采购订货
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  ASSERT_EQ(w.HeaderCell(1, 1), "甲厂");
  w.SetHeaderCell(2, 1, "主仓库");
  State().choice.SetWarehouse("401");
  w.SetHeaderCell(1, 5, March(10).ToDateText());
  w.定金金额框.SetText("150");
  Click(button::kLines);
  const std::string number = w.正在编辑单据框.Text();
  ExpectBox();
  Click(button::kWorkflow);  // 执行订货
  ASSERT_EQ(Boxes().back(), "处理成功/32");
  const auto entry_party = [&] {
    const auto ledger = Texts(PurchaseLedger());
    return ledger.size() == 1 ? ledger[0][2] : std::string("entries: ") + std::to_string(ledger.size());
  };
  ASSERT_EQ(entry_party(), "甲厂");

  tarvin::DocumentWindow& again = OpenRecorded(DocumentMode::kPurchase);
  OpenRow(again, again.期内表格);
  ASSERT_EQ(again.正在编辑单据框.Text(), number);
  EXPECT_EQ(again.HeaderCell(1, 1), "甲厂");
  EXPECT_EQ(again.QueryCell(0, 1), "900001");
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Boxes().back(), "修改成功/64");
  EXPECT_EQ(Column(PurchaseDrafts(), "单位名"), (std::vector<std::string>{"甲厂"}));
  EXPECT_EQ(entry_party(), "甲厂");
  EXPECT_EQ(Texts(PurchaseLedger())[0][5], "150");
  EXPECT_TRUE(surprises.empty());
}

// The shift handover moves an order's deposit entry into the archive, where handed-over takings stay
// as they are. A deposit changed afterwards books only its difference in the open ledger, so the
// order's entries still add up to its deposit once, and its number can no longer change.
TEST_F(DocumentWindowWorkflowTest, ADepositChangedAfterAHandoverBooksOnlyTheDifference) {
  struct Case {
    DocumentMode mode;
    int type_index;
    std::string drafts, ledger, archive;
  };
  const Case cases[] = {{DocumentMode::kSales, 2, SalesDrafts(), SalesLedger(), SalesArchive()},
                        {DocumentMode::kPurchase, 1, PurchaseDrafts(), PurchaseLedger(), PurchaseArchive()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledger);
    OpenRecorded(c.mode);
    EnterDocument(c.type_index, "150");
    const std::string number = window->正在编辑单据框.Text();
    ExpectBox();
    Click(button::kWorkflow);
    const auto hand_over = [&] {
      std::string error;
      ASSERT_TRUE(tarvin::RunHandover({folder.path(), "", "张三", "李四", March(1)}, error)) << error;
    };
    // 现收金额 of the order's entries, first the open ones, then the archived ones.
    const auto entries = [&] {
      std::vector<std::string> amounts;
      for (const std::string& path : {c.ledger, c.archive})
        for (const auto& row : Texts(path))
          if (row[1] == number) amounts.push_back(row[5]);
      return amounts;
    };
    const auto modify = [&](const std::string& deposit, const std::string& shown) {
      tarvin::DocumentWindow& w = OpenRecorded(c.mode);
      OpenRow(w, w.期内表格);
      ASSERT_EQ(w.正在编辑单据框.Text(), number);
      w.定金金额框.SetText(deposit);
      w.SetHeaderCell(0, 3, shown);
      ExpectBox();
      Click(button::kModify);
    };
    hand_over();
    ASSERT_EQ(entries(), (std::vector<std::string>{"150"}));
    const auto archived = Texts(c.archive);

    modify("200", number);
    EXPECT_EQ(Boxes().back(), "修改成功/64");
    EXPECT_EQ(entries(), (std::vector<std::string>{"50", "150"}));
    EXPECT_EQ(Texts(c.archive), archived);
    const auto open = Texts(c.ledger);
    EXPECT_EQ(open.back(), (std::vector<std::string>{"2025年3月1日", number, "默认", "张三", "0", "50", "0",
                                                     "0", "0", "0", "假"}));
    modify("120", number);  // the open entry is rewritten, never added twice
    EXPECT_EQ(entries(), (std::vector<std::string>{"-30", "150"}));

    // A second handover archives the difference too; the open entry then holds the rest again.
    modify("200", number);
    hand_over();
    modify("260", number);
    EXPECT_EQ(entries(), (std::vector<std::string>{"60", "150", "50"}));
    EXPECT_EQ(Column(c.drafts, "定金"), (std::vector<std::string>{"260"}));

    // The archived entries carry the number: a new one would lose them, so nothing is written.
    const auto drafts = Texts(c.drafts);
    const auto ledger = Texts(c.ledger);
    modify("300", number + "X");
    EXPECT_EQ(Boxes().back(), "订单定金已交班，不能修改单据编号/64");
    EXPECT_EQ(window->HeaderCell(0, 3), number);
    EXPECT_EQ(Texts(c.drafts), drafts);
    EXPECT_EQ(Texts(c.ledger), ledger);
  }
  EXPECT_TRUE(surprises.empty());
}

// An order whose deposit a handover moved into the archive can still be cancelled: the delete asks
// whether to book the deposit back and then does so in the same change, as 修改 to a deposit of 0
// books it (the open entry takes the archived amount's negative, the next handover's takings); the
// archive keeps its entry and the number stays used. Once the deposit was given back the order
// deletes like any other. Cancelling the question changes nothing.
TEST_F(DocumentWindowWorkflowTest, AnOrderWhoseDepositWasHandedOverIsDeletedWithItsDepositBookedBack) {
  const auto hand_over = [&] {
    std::string error;
    ASSERT_TRUE(tarvin::RunHandover({folder.path(), "", "张三", "李四", March(1)}, error)) << error;
  };
  const auto entries = [&](const std::string& path, const std::string& number) {
    std::vector<std::string> amounts;
    for (const auto& row : Texts(path))
      if (row[1] == number) amounts.push_back(row[5]);
    return amounts;
  };
  const auto remove = [&](bool expired_list, const std::string& number, std::vector<int> answers) {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    OpenRow(w, expired_list ? w.过期表格 : w.期内表格);
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
    for (int answer : answers) ExpectBox(answer);
    Click(button::kDelete);
  };

  // Expired, its 150 handed over: the question, then the deposit booked back and the order gone.
  OpenRecorded(DocumentMode::kSales);
  const std::string expired = TakeOrder("150", 0);
  hand_over();
  const auto drafts = Texts(SalesDrafts());
  const auto ledger = Texts(SalesLedger());
  remove(true, expired, {rt::kAnswerOk, rt::kAnswerCancel});
  EXPECT_EQ(Boxes().back(),
            "订单“" + expired +
                "”的定金150元已交班。删除订单将同时登记退回这笔定金（记入本班收银），确定删除吗？/32");
  EXPECT_EQ(Texts(SalesDrafts()), drafts) << "cancelled: nothing changes";
  EXPECT_EQ(Texts(SalesLedger()), ledger);

  remove(true, expired, {rt::kAnswerOk, rt::kAnswerOk, rt::kAnswerOk});
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  EXPECT_TRUE(Column(SalesDrafts(), "单据号").empty());
  EXPECT_TRUE(Rows(window->过期表格).empty());
  EXPECT_EQ(entries(SalesArchive(), expired), (std::vector<std::string>{"150"}));
  EXPECT_EQ(entries(SalesLedger(), expired), (std::vector<std::string>{"-150"}));
  EXPECT_EQ(Texts(SalesLedger()).back(), (std::vector<std::string>{"2025年3月1日", expired, "默认", "张三",
                                                                   "0", "-150", "0", "0", "0", "0", "假"}));
  hand_over();
  EXPECT_EQ(entries(SalesArchive(), expired), (std::vector<std::string>{"150", "-150"}));

  // In term, its deposit given back with 修改 after the handover: deleted at once, the refund kept
  // as the open takings it is.
  const std::string given_back = TakeOrder("80", 10);
  hand_over();
  {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    OpenRow(w, w.期内表格);
    ASSERT_EQ(w.正在编辑单据框.Text(), given_back);
    w.定金金额框.SetText("0");
    ExpectBox();
    Click(button::kModify);
    ASSERT_EQ(entries(SalesLedger(), given_back), (std::vector<std::string>{"-80"}));
  }
  remove(false, given_back, {rt::kAnswerOk, rt::kAnswerOk});
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  EXPECT_TRUE(Column(SalesDrafts(), "单据号").empty());
  EXPECT_EQ(entries(SalesLedger(), given_back), (std::vector<std::string>{"-80"}));
  EXPECT_EQ(entries(SalesArchive(), given_back), (std::vector<std::string>{"80"}));
  EXPECT_TRUE(surprises.empty());
}

// The deposit box shows an order's deposit in the currency chosen; the deposit received stays as
// booked: a later save of the order (a discount typed) keeps the draft's 定金 and the ledger entry.
TEST_F(DocumentWindowWorkflowTest, AnOrdersDepositShownInAnotherCurrencyStaysAsBooked) {
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|0.5");
  OpenRecorded(DocumentMode::kSales);
  const std::string number = TakeOrder("150");
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  State().setup.SettingsForTest().discount_editable = true;
  OpenRow(w, w.期内表格);
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  ASSERT_EQ(w.定金金额框.Text(), "150");
  ASSERT_TRUE(rt::test::ChooseComboItem(w.货币单位框.Handle(), 1));
  EXPECT_EQ(w.定金金额框.Text(), "75");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w.窗底表.Handle(), 1, 3, "0.9"));
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Column(SalesDrafts(), "定金"), (std::vector<std::string>{"150"}));
  const auto ledger = Texts(SalesLedger());
  ASSERT_EQ(ledger.size(), 1u);
  EXPECT_EQ(ledger[0][5], "150");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
