/*
 * Drives the document window's toolbar buttons and menu items by simulated clicks and checks what
 * each command hands on, refuses or leaves alone. A test opens a window for one area (sales,
 * purchase or stock), enters a document, disturbs it and clicks. Commands that go through end up
 * as texts such as "checkout:2" or "post:11" in the shared list of calls, while refusals appear as
 * message boxes. A box is expected before the click that raises it, and its text is read
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "documents/posting/posting_document.h"
#include "documents/posting/posting_view.h"
#include "workflow_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;
namespace col = tarvin::line_col;

// Both helpers work on the window the test has already opened with OpenRecorded. An ASSERT that
// fails inside them leaves only the helper, so the calling test runs on with a half-prepared
// document.
class DocumentWindowCommandsTest : public documents_test::WorkflowFixture {
 protected:
  // An order taken through 执行订货 and opened again from the in-term list.
  void ReopenTakenOrder(int type_index) {
    EnterDocument(type_index, "50");
    ExpectBox();
    Click(button::kWorkflow);
    window->综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window->期内表格.Handle(), 1, 1));
  }

  // A transfer (index 2) or overflow (4) from 主仓库 with 二号仓 as its counterpart, its lines entered.
  void EnterCounterpartDocument(int type_index) {
    ChooseType(type_index);
    // Names go into the header cells and codes into the choice, and both have to be set here.
    // Execution judges the counterpart by its code: with 二号仓 still in the cell, the code 499 is
    // refused.
    window->SetHeaderCell(1, 1, "二号仓");
    window->SetHeaderCell(2, 1, "主仓库");
    State().choice.SetCounterpart("402");
    State().choice.SetWarehouse("401");
    Click(button::kLines);
    ASSERT_TRUE(window->HasLines());
  }
};

// Each case takes a complete wholesale document, spoils one thing in it and executes it. Whatever
// the reason for stopping, nothing may reach checkout or posting, and the number cell must read as
// it did just before the click.
TEST_F(DocumentWindowCommandsTest, ExecutionStopsWithItsMessageAndLeavesTheNumberAsItWas) {
  struct Case {
    const char* name;
    std::function<void(tarvin::DocumentWindow&)> spoil;
    std::string box;  // empty: no box
    // Stays -1 where the refusal concerns no particular line; the cursor is then not checked.
    int cursor_row = -1;
  };
  // Row 0 of the line grid is its heading, so a row count of 1 means no lines, and row 1 is the
  // first line. The document without lines is the one case that stops silently.
  const Case cases[] = {
      {"empty", [](tarvin::DocumentWindow& w) { rt::GridSetRowCount(w.物流高级表.Grid(), 1); }, ""},
      {"number taken",
       [this](tarvin::DocumentWindow& w) {
         StoreYear(w.State().setup.YearHeaderTable(),
                   {documents_test::Executed(documents_test::March(1), "PF250301t9")});
         w.SetHeaderCell(0, 3, "PF250301t9");
       },
       "没有单据编号或编号重复。"},
      {"no type", [](tarvin::DocumentWindow& w) { w.SetHeaderCell(0, 1, ""); }, "请选择单据类型"},
      {"no cell",
       [](tarvin::DocumentWindow& w) { rt::GridSetCellText(w.物流高级表.Grid(), 1, col::kRow, "0"); },
       "单据表中光标行填列不完整，请修改或删除", 1},
      {"no size",
       [](tarvin::DocumentWindow& w) { rt::GridSetCellText(w.物流高级表.Grid(), 1, col::kSize, ""); },
       "单据表中光标行填列不完整，请修改或删除", 1},
  };
  SetSetting("商品单据", "单据编号", "假");  // numbers typed by hand
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    EnterDocument(1);
    c.spoil(w);
    // Read after the spoiling, because the "number taken" case changes the number itself.
    const std::string number = w.HeaderCell(0, 3);
    const std::size_t seen = script.Seen().size();
    if (!c.box.empty()) ExpectBox();
    // The two counts agree only if everything seen so far was a message box; Boxes().back() is
    // then sure to be the box this click raised.
    ASSERT_EQ(Boxes().size(), seen);
    Click(button::kExecute);
    EXPECT_EQ(script.Seen().size(), seen + (c.box.empty() ? 0 : 1));
    if (!c.box.empty()) {
      EXPECT_EQ(Boxes().back(), c.box + "/32");
    }
    if (c.cursor_row > 0) {
      // The cursor goes to the name column of the incomplete line, even though the missing value
      // is in another column, kRow or kSize.
      EXPECT_EQ(rt::GridCursorRow(w.物流高级表.Grid()), c.cursor_row);
      EXPECT_EQ(rt::GridCursorColumn(w.物流高级表.Grid()), col::kName);
    }
    EXPECT_EQ(w.HeaderCell(0, 3), number);
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_FALSE(w.CheckoutOpen());
    calls.clear();
    documents.reset();
  }
  EXPECT_TRUE(surprises.empty());
}

// The history query lists, and the executed view types, a document by its number's code.
TEST_F(DocumentWindowCommandsTest, ANumberTypedAfterTheDraftIsExecutedWithTheTypesCode) {
  SetSetting("商品单据", "单据编号", "假");
  // The code is put in front only when it is missing: "555" becomes "PF555", while "PF556" stays
  // as it is and does not become "PFPF556".
  for (const auto& [typed, executed] : {std::pair{"555", "PF555"}, std::pair{"PF556", "PF556"}}) {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    EnterDocument(1);  // 商品批发
    w.SetHeaderCell(0, 3, typed);
    Click(button::kExecute);
    ASSERT_TRUE(w.CheckoutOpen());
    EXPECT_EQ(w.HeaderCell(0, 3), executed);
    // Closing checkout as unposted ends this round, since the window takes no commands while
    // checkout is open.
    w.CheckoutClosed(false);
  }
  // Taken by an executed document under its code, the typed number is refused.
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  // Only "PF557" is stored, and "557" is typed below. The refusal therefore shows that the search
  // for duplicates uses the number with its code added.
  StoreYear(w.State().setup.YearHeaderTable(), {documents_test::Executed(documents_test::March(1), "PF557")});
  EnterDocument(1);
  w.SetHeaderCell(0, 3, "557");
  ExpectBox();
  Click(button::kExecute);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "没有单据编号或编号重复。/32");
  EXPECT_FALSE(w.CheckoutOpen());
}

// A draft renamed by 修改 keeps its type's code: the pending query finds it under its type, and
// the stock area never reopens a purchase as one of its own.
TEST_F(DocumentWindowCommandsTest, ANumberTypedAnewIsSavedWithTheTypesCode) {
  SetSetting("商品单据", "单据编号", "假");
  struct Case {
    DocumentMode mode;
    std::string typed;
    std::string saved;
  };
  for (const Case& c :
       {Case{DocumentMode::kSales, "777", "PF777"}, Case{DocumentMode::kPurchase, "778", "CG778"},
        Case{DocumentMode::kPurchase, "CG779", "CG779"}}) {
    SCOPED_TRACE(c.typed);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    EnterDocument(c.mode == DocumentMode::kSales ? 1 : 0);  // 商品批发, 采购进货
    w.SetHeaderCell(0, 3, c.typed);
    ExpectBox();
    Click(button::kModify);
    EXPECT_EQ(Boxes().back(), "修改成功/64");
    EXPECT_EQ(w.正在编辑单据框.Text(), c.saved);
    EXPECT_EQ(w.HeaderCell(0, 3), c.saved);
    // The drafts table is read as well as the window, so a number corrected only on screen would
    // fail here.
    const std::vector<std::string> numbers =
        Column(c.mode == DocumentMode::kSales ? SalesDrafts() : PurchaseDrafts(), "单据号");
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), c.saved), numbers.end());
  }
  // The drafts CG778 and CG779 exist by now, and the empty field shows that the stock area took up
  // neither.
  EXPECT_EQ(OpenRecorded(DocumentMode::kStock).正在编辑单据框.Text(), "") << "no draft of the stock area";

  // With its code a number the cell holds may pass the field: refused, and nothing written.
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(1);
  const std::string number = w.正在编辑单据框.Text();
  // The whole table is kept for comparison, so a change to any field of any draft would show, not
  // just a changed number.
  const std::vector<std::vector<std::string>> drafts = Texts(SalesDrafts());
  // Thirty digits just fit the limit of 30 bytes; with the two letters of PF in front they make 32
  // and are refused. The cell then goes back to the draft's number.
  w.SetHeaderCell(0, 3, std::string(30, '7'));
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Boxes().back(), "单据编号不能超过30个字节，请修改/32");
  EXPECT_EQ(w.HeaderCell(0, 3), number);
  EXPECT_EQ(Texts(SalesDrafts()), drafts);
}

TEST_F(DocumentWindowCommandsTest, ATransferOrOverflowWithoutAKnownCounterpartIsRefused) {
  // The message names the counterpart's place, which depends on the type: the second warehouse for
  // a transfer, the first for an overflow.
  for (const auto& [index, box] : {std::pair{2, "请选择仓库2"}, std::pair{4, "请选择仓库1"}}) {
    OpenRecorded(DocumentMode::kStock);
    EnterCounterpartDocument(index);
    // Replaced only after the lines are entered, so the refusal has to come from the execution and
    // not from line entry.
    State().choice.SetCounterpart("499");
    ExpectBox();
    Click(button::kExecute);
    EXPECT_EQ(Boxes().back(), std::string(box) + "/32");
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(DocumentWindowCommandsTest, ATransferWhoseWarehousesWereMadeEqualAfterLineEntryIsRefused) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kStock);
  EnterCounterpartDocument(2);  // 商品调拨
  // 单位按钮 after line entry: the receiving warehouse becomes the sending one.
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位变仓库框.Handle(), 0));
  // Makes sure the list entry chosen really was 401, the sending warehouse; otherwise the refusal
  // below would not be the one under test.
  ASSERT_EQ(State().choice.Counterpart(), "401");
  ExpectBox();
  Click(button::kExecute);
  EXPECT_EQ(Boxes().back(), "调入调出仓库不能相同/32");
  EXPECT_TRUE(calls.empty());
}

TEST_F(DocumentWindowCommandsTest, ADocumentPostedWithoutCheckoutHandsOverSixZeros) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kStock);
  // Values other than zero are needed here: were the handover already empty, the test would pass
  // even if the old amounts were never cleared.
  State().handover.SetAmounts({120, 100, 20, 0, 0, 0});          // what the last checkout left
  EnterDocument(3);                                              // 商品报损
  w.SetHeaderCell(1, 5, documents_test::March(9).ToDateText());  // left by an earlier order
  tarvin::PostingDocument posted;
  // Set after OpenRecorded and before the click. The document is read inside the hook, at the
  // moment of posting, so it holds what posting itself would receive.
  documents->Hooks().post_document = [&](tarvin::DocumentWindow&) {
    tarvin::PostingView view(*documents);
    posted = tarvin::ReadPostingDocument(view);
  };
  Click(button::kExecute);
  const tarvin::CheckoutAmounts& a = posted.amounts;
  EXPECT_EQ((std::vector<double>{a.due_with_deposit, a.cash, a.credit, a.card, a.points, a.gift}),
            std::vector<double>(6, 0.0));
  EXPECT_TRUE(posted.expiry.IsEmpty()) << "only an order stores an expiry";
}

TEST_F(DocumentWindowCommandsTest, OrdersReachCheckoutAsSalesAndPurchasesAndComeBackWhenItClosesUnposted) {
  // Each entry gives the area, the position of the order type in its list and the type checkout
  // must be called with: 2 for a customer's order, 5 for a purchase order.
  for (const auto& [mode, index, type] :
       {std::tuple{DocumentMode::kSales, 2, 2}, std::tuple{DocumentMode::kPurchase, 1, 5}}) {
    calls.clear();
    tarvin::DocumentWindow& w = OpenRecorded(mode);
    ReopenTakenOrder(index);
    const int order_type = State().identity.Type();
    const std::string number = w.HeaderCell(0, 3);
    // A button captioned "不可用" would make the click pointless, so this tells an order that cannot
    // be executed from one that checkout received wrongly.
    ASSERT_NE(w.单据工具条.ButtonCaption(button::kExecute), "不可用");
    Click(button::kExecute);
    EXPECT_EQ(calls, (std::vector<std::string>{"checkout:" + std::to_string(type)}));
    EXPECT_EQ(State().handover.Amounts().cash, 0);
    ASSERT_TRUE(w.CheckoutOpen());
    // The order's own type was exchanged for checkout's. Closing unposted has to put it back, or
    // the order would remain on screen as a sale or purchase.
    w.CheckoutClosed(false);
    EXPECT_EQ(State().identity.Type(), order_type);
    EXPECT_EQ(w.HeaderCell(0, 3), number);
  }
}

TEST_F(DocumentWindowCommandsTest, TheWindowTakesNoCommandsWhileCheckoutIsOpen) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(0);
  Click(button::kExecute);
  ASSERT_EQ(calls, (std::vector<std::string>{"checkout:1"}));
  const std::size_t seen = script.Seen().size();
  // No box is expected for these clicks, and the counts below must not move. Delete is among them,
  // which is why the lines are checked too.
  for (int b : {button::kWorkflow, button::kExecute, button::kLines, button::kModify, button::kDelete})
    Click(b);
  for (const char* item : {"结账", "明细", "预定"}) w.商品单据.Menu().Choose(item);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.物流高级表.Handle(), 1, 2));
  EXPECT_EQ(calls.size(), 1u) << "no second checkout";
  EXPECT_EQ(script.Seen().size(), seen);
  EXPECT_TRUE(w.HasLines());
  // Closing checkout lifts the block, and the next execution is the second recorded call.
  w.CheckoutClosed(true);
  Click(button::kExecute);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DocumentWindowCommandsTest, DirectTypesArePostedWithTheirHintText) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kStock);
  EnterDocument(3);  // 商品报损
  // This bottom cell is the source of the hint; without a checkout in which to edit it, its text
  // goes to posting as it stands.
  w.SetBottomCell(2, 1, "库存不足");
  Click(button::kExecute);
  EXPECT_EQ(calls, (std::vector<std::string>{"post:11"}));
  EXPECT_EQ(State().handover.PostingHint(), "库存不足");
  EXPECT_FALSE(w.CheckoutOpen());
}

TEST_F(DocumentWindowCommandsTest, HelpPrintingAndPreferencesAreHandedOn) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  documents->Hooks().unregister_hot_keys = [this](tarvin::DocumentWindow&) { calls.push_back("unkeys"); };
  Click(button::kHelp);
  ASSERT_TRUE(w.商品单据.Menu().Choose("帮助"));
  Click(button::kPrint);
  Click(button::kReceipt);
  Click(button::kSettings);
  // The order matters: the hot keys are released before the preferences open. The help button and
  // the menu's help item also lead to different books and topics.
  EXPECT_EQ(calls, (std::vector<std::string>{"help:Tarvin软件说明书:52", "help:物流说明:0", "print:2",
                                             "receipt:2", "unkeys", "preferences:2"}));
}

TEST_F(DocumentWindowCommandsTest, ThePrintButtonsArrowDropsThePrintMenuDown) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  // The choice is arranged before the click, because the menu opens and is answered while the
  // click is still being handled.
  rt::test::ExpectMenuChoice(script, w.商品单据.Menu(), "小票打印");
  ASSERT_TRUE(rt::test::ClickToolbarDropDown(w.单据工具条.Handle(), button::kPrint));
  EXPECT_EQ(calls, (std::vector<std::string>{"receipt:2"})) << "the arrow prints nothing itself";
  // While checkout is open the arrow drops nothing down.
  EnterDocument(0);
  Click(button::kExecute);
  ASSERT_TRUE(w.CheckoutOpen());
  ASSERT_TRUE(rt::test::ClickToolbarDropDown(w.单据工具条.Handle(), button::kPrint));
  EXPECT_EQ(calls, (std::vector<std::string>{"receipt:2", "checkout:1"}));
  EXPECT_TRUE(surprises.empty());
}

// A tool button takes no focus, so a cell still being typed into is open when it is clicked: the
// command takes what the cell shows, and a refused text stops it.
TEST_F(DocumentWindowCommandsTest, ACellStillBeingTypedIntoIsTakenByTheCommand) {
  tarvin::PostingDocument posted;
  int posts = 0;
  // Leaves the cell in editing with its text not yet entered. The last check guards the whole
  // test: had the grid already taken the text, the commands would have nothing left to collect.
  const auto type_without_enter = [&](tarvin::DocumentWindow& w, int row, int column,
                                      const std::string& text) {
    ASSERT_TRUE(rt::test::ClickGridCell(w.窗底表.Handle(), row, column));
    rt::test::TypeText(w.窗底表.Handle(), text);
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::test::GridIsEditing(w.窗底表.Handle()));
  };
  for (const auto& [row, column, text] : {std::tuple{3, 1, "abc"}, std::tuple{0, 5, "12"}}) {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kStock);
    EnterDocument(3);  // 商品报损, posted without checkout
    // The hook is set again for each newly opened window. The first round reads the remark from
    // cell (3,1), the second the freight from cell (0,5).
    documents->Hooks().post_document = [&](tarvin::DocumentWindow&) {
      ++posts;
      tarvin::PostingView view(*documents);
      posted = tarvin::ReadPostingDocument(view);
    };
    type_without_enter(w, row, column, text);
    Click(button::kExecute);
    EXPECT_EQ(row == 3 ? posted.remark : posted.freight, text);
  }
  EXPECT_EQ(posts, 2);

  // 修改 saves the remark being typed into the draft.
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(1);
  type_without_enter(w, 3, 1, "改后备注");
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(Boxes().back(), "修改成功/64");
  const std::vector<std::string> headers = Column(SalesDrafts(), "基本");
  // Still one draft: 修改 rewrites the stored one and adds no second. Its header is kept as a single
  // text, so the remark is searched for inside it.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_NE(headers[0].find("改后备注"), std::string::npos);

  // A freight that is no amount is refused in its cell, and execution stops there.
  type_without_enter(w, 0, 5, "x");
  ExpectBox();
  Click(button::kExecute);
  // A sales document would go to checkout and not straight to posting, so the unchanged count is
  // not enough and checkout is tested as well.
  EXPECT_EQ(posts, 2);
  EXPECT_FALSE(State().checkout.Open());

  // 预定 of the menu takes the order with the remark being typed.
  EnterDocument(2, "50");  // 客户订货
  type_without_enter(w, 3, 1, "订货备注");
  ExpectBox();
  ASSERT_TRUE(w.商品单据.Menu().Choose("预定"));
  EXPECT_EQ(Boxes().back(), "处理成功/32");
  const std::vector<std::string> orders = Column(SalesDrafts(), "基本");
  // The table may also hold the wholesale draft from above, so it is enough that one of the
  // headers carries the remark.
  EXPECT_TRUE(std::any_of(orders.begin(), orders.end(),
                          [](const std::string& h) { return h.find("订货备注") != std::string::npos; }));
}

}  // namespace
