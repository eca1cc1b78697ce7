// The checkout window over an executed document: what it shows, the editor and the tender driven
// with real input, the commit into posting and what closing tells the document window.
#include "documents/checkout/checkout_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/posting/stored_document.h"
#include "runtime/win/window.h"
#include "support/entry_walk.h"
#include "workflow_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

// Runs the real checkout window on top of a document entered through the workflow fixture, while
// posting and receipt printing are replaced by recorders. A test enters and executes a document,
// drives the controls by name, then looks at what was handed over and whether the form is still
// there.
class CheckoutWindowTest : public documents_test::WorkflowFixture {
 protected:
  // Opens the window of `mode` with the real checkout and a posting that succeeds when `post_ok`
  // says so, recording what posting was handed.
  tarvin::DocumentWindow& OpenWithCheckout(DocumentMode mode) {
    tarvin::DocumentWindow& w = OpenRecorded(mode);
    tarvin::DocumentHooks& hooks = documents->Hooks();
    hooks.open_checkout = tarvin::MakeCheckoutOpener(*documents);
    // The hook reads post_ok when posting happens, not when the window is opened, so a test can
    // let one commit fail and the next succeed. The amounts and the hint are recorded at the
    // moment of handover, and the result set last decides whether checkout closes.
    hooks.post_document = [this](tarvin::DocumentWindow& window) {
      posted.push_back(window.State().handover.Amounts());
      hints.push_back(window.State().handover.PostingHint());
      window.State().handover.SetPostingStepOk(post_ok);
    };
    hooks.print_checkout_receipt = [this](tarvin::DocumentWindow&, const tarvin::ReceiptAmounts& amounts) {
      receipts.push_back(amounts);
    };
    return w;
  }

  // Enters a document of type `index` of the area (one line of 100) and executes it.
  void Execute(int index, const std::function<void(tarvin::DocumentWindow&)>& prepare = {}) {
    EnterDocument(index);
    if (prepare) prepare(*window);
    Click(button::kExecute);
    // A fatal assertion in a helper leaves only the helper, so tests that go on to use the form
    // depend on it having opened here.
    ASSERT_NE(Form(), 0u) << "checkout is open";
  }

  // The form is looked up by its caption on every call and no handle is kept. After checkout
  // closes this gives 0, which the tests use as their sign that it is gone.
  rt::HWND Form() { return rt::test::FindForm("结账"); }
  rt::HWND Control(const char* name) { return rt::FindControl(Form(), name); }
  std::string Text(const char* name) { return rt::test::ControlText(Control(name)); }
  bool ReadOnly(const char* name) { return rt::test::ControlReadOnly(Control(name)); }
  // Boxes 积分, 储卡, 挂账, 赠送, 定金 and 现收 as their texts.
  std::vector<std::string> Amounts() {
    return {Text("结账积分金额"), Text("结账储卡金额"), Text("结账挂账金额"),
            Text("结账赠送金额"), Text("结账定金金额"), Text("结账现收金额")};
  }
  // The message is sent rather than queued, so closing has been handled by the time this returns
  // and the next line may check the result.
  void CloseCheckout() { rt::SendMessageA(Form(), rt::WM_CLOSE, 0, 0); }

  // Read by the posting hook on each commit; false plays a posting that fails.
  bool post_ok = true;
  std::vector<tarvin::CheckoutAmounts> posted;
  std::vector<std::string> hints;
  std::vector<tarvin::ReceiptAmounts> receipts;
};

// The six amounts in their order: 应收+定金, 现收, 挂账, 储卡, 积分, 赠送.
std::vector<double> Six(const tarvin::CheckoutAmounts& a) {
  // The first figure is the amount due plus the deposit, so an order of 100 with 40 paid ahead
  // gives 100 here and 60 in cash. The deposit has no entry of its own.
  return {a.due_with_deposit, a.cash, a.credit, a.card, a.points, a.gift};
}

TEST_F(CheckoutWindowTest, OpensOverTheDocumentAndClosingUnpostedGivesTheDocumentBack) {
  tarvin::DocumentWindow& w = OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  EXPECT_EQ(rt::GetParent(Form()), w.商品单据.Handle()) << "owned by the document window";
  EXPECT_EQ(Text("实际金额"), "100");
  EXPECT_EQ(Text("结账应收金额"), "100");
  // The deposit box is blank rather than "0" on a document that has no deposit.
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "0", "", "100"}));
  EXPECT_EQ(Text("实际金额1"), "100");
  EXPECT_TRUE(ReadOnly("结账积分金额") && ReadOnly("结账储卡金额") && ReadOnly("结账挂账金额"));
  EXPECT_FALSE(ReadOnly("结账赠送金额") || ReadOnly("结账现收金额"));
  EXPECT_EQ(Text("应收标签"), "应收金额");
  EXPECT_EQ(Text("收现标签"), "收现");
  // The document's toolbar is off for as long as checkout is open. Closing without posting has to
  // switch it on again, or the document could not be worked on any more.
  EXPECT_FALSE(w.单据工具条.Enabled());

  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterYearDocumentTables(registry);
  entry_walk::ExpectEntriesDeclared(Form(), "结账", registry);

  CloseCheckout();
  EXPECT_EQ(Form(), 0u);
  EXPECT_TRUE(w.单据工具条.Enabled());
  EXPECT_FALSE(w.CheckoutOpen());
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, TheCustomersCellsSetLimitsAndTheDefaultSplit) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, std::string>> cells;  // 查询表 cells
    std::vector<std::string> amounts;
    std::vector<bool> read_only;  // 积分, 储卡, 挂账
  };
  // The cells feed the same figures the model tests pass directly. Row 2 holds the credit flag
  // (column 7) and the ceiling (9), with the credit in use at 1, 7; the points flag is at 0, 11,
  // their value at 1, 9 and the card balance at 1, 1. So 500 - 450 leaves 50 for credit and 50 for
  // cash.
  const std::vector<Case> cases = {
      {"credit near its ceiling",
       {{2, 7, "可"}, {2, 9, "500"}, {1, 7, "450"}},
       {"0", "0", "50", "0", "", "50"},
       {true, true, false}},
      {"points worth 30",
       {{0, 11, "可"}, {1, 9, "30"}},
       {"30", "0", "0", "0", "", "70"},
       {false, true, true}},
      {"a card and points",
       {{0, 11, "可"}, {1, 9, "30"}, {1, 1, "200"}},
       {"30", "70", "0", "0", "", "0"},
       {false, false, true}},
      {"points of a level that collects none",
       {{0, 11, "否"}, {1, 9, "30"}},
       {"0", "0", "0", "0", "", "100"},
       {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWithCheckout(DocumentMode::kSales);
    Execute(1, [&](tarvin::DocumentWindow& w) {
      // Without a chosen customer the document counts as a walk-in, and the credit, card and
      // points cells set next would open no box.
      w.SetQueryCell(0, 1, "800001");  // a chosen customer
      for (const auto& [row, column, text] : c.cells) w.SetQueryCell(row, column, text);
    });
    EXPECT_EQ(Amounts(), c.amounts);
    EXPECT_EQ(
        (std::vector<bool>{ReadOnly("结账积分金额"), ReadOnly("结账储卡金额"), ReadOnly("结账挂账金额")}),
        c.read_only);
    // Each case opens a window of its own, so this checkout has to go first; the form is found by
    // caption, and a second one could be mistaken for it.
    CloseCheckout();
  }
}

TEST_F(CheckoutWindowTest, CommitHandsOverTheAmountsAndHintAndClosesOnlyWhenPosted) {
  tarvin::DocumentWindow& w = OpenWithCheckout(DocumentMode::kSales);
  Execute(1, [](tarvin::DocumentWindow& w) {
    w.定金金额框.SetText("40");
    w.上次单据框.SetText("PF250201t1");
    w.已挂金额标签.SetCaption("300");
  });
  // The type is noted while checkout is open, to be compared after a successful posting. Only an
  // unposted close may change it back.
  const int executed = State().identity.Type();
  EXPECT_EQ(Text("结账应收金额"), "60");
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "0", "40", "60"}));
  const std::string hint = Text("正式提示信息框");
  // The box gives its text with plain line feeds, whereas posting is handed the same hint with
  // \r\n, as checked below. The balance stays at 300 because nothing goes on credit.
  EXPECT_EQ(hint, "\n上次单据号：PF250201t1，上次应收账：300元，应收账累计：300元，\n");

  post_ok = false;
  rt::test::Click(Control("结帐按钮"));
  ASSERT_EQ(posted.size(), 1u);
  // The document's 100 is 60 in cash plus the deposit of 40.
  EXPECT_EQ(Six(posted[0]), (std::vector<double>{100, 60, 0, 0, 0, 0}));
  EXPECT_EQ(hints[0], "\r\n上次单据号：PF250201t1，上次应收账：300元，应收账累计：300元，\r\n")
      << "the hint of 正式提示信息框 as it stands";
  ASSERT_NE(Form(), 0u) << "a failed posting keeps checkout open";
  // After the failed posting the boxes must still hold the same split, so that the cashier can
  // simply commit again.
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "0", "40", "60"}));
  EXPECT_FALSE(w.单据工具条.Enabled());

  post_ok = true;
  rt::test::Type(Control("收现框"), "60");
  EXPECT_EQ(Text("找零框"), "0");
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  // The count of 2 is the failed click plus this one Enter. A key handled twice, for instance by
  // both the box and the button, would give 3.
  EXPECT_EQ(posted.size(), 2u) << "one Enter commits once";
  EXPECT_EQ(Form(), 0u);
  EXPECT_TRUE(w.单据工具条.Enabled());
  EXPECT_FALSE(w.CheckoutOpen());
  EXPECT_EQ(State().identity.Type(), executed) << "posted: the type is not put back";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, EnterShortOfCashWarnsAndOnlyTheButtonCommits) {
  // The two settings are lists separated by | that are matched by position, so 美元 gets the ratio
  // 2.
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|2");
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  ASSERT_TRUE(rt::test::ChooseComboItem(Control("货币单位组合框"), 1));
  EXPECT_EQ(Text("标签3"), "元");
  rt::test::Type(Control("收现框"), "30");
  EXPECT_EQ(Text("找零框"), "") << "no change is worked out in another currency while typing";
  EXPECT_EQ(Text("实收框"), "30");
  // The warning comes up while the key press is still being handled, so the expected box has to be
  // announced beforehand.
  ExpectBox();
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  ASSERT_FALSE(Boxes().empty());
  // The 30 tendered is worth 60 at the ratio of 2. That is 40 short of 100, or 20 in the tendered
  // currency.
  EXPECT_EQ(Boxes().back(), "支付量不够，尚差20美元/48");
  EXPECT_TRUE(posted.empty());
  ASSERT_NE(Form(), 0u);

  // The tender is still short here. The button commits without holding the sale back for it,
  // whereas Enter in 收现框 checks it first.
  rt::test::Click(Control("结帐按钮"));
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, ATenderOrAnAmountThatDoesNotReadIsRefusedAndNothingIsPosted) {
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  rt::test::Type(Control("收现框"), "-");
  ExpectBox();
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "收现：金额格式错误，请重新输入/48");
  EXPECT_TRUE(posted.empty());
  ASSERT_NE(Form(), 0u);

  // The editor waits while a sign is typed: the amounts stay as they were, and no box shows.
  rt::test::PressKey(Control("收现框"), rt::VK_RIGHT);
  ASSERT_TRUE(rt::IsWindowVisible(Control("填数框")));
  // The editor opens with a figure in it. It is erased first so that the sign typed next stands
  // alone.
  rt::test::PressKey(Control("填数框"), rt::VK_BACK);
  const std::vector<std::string> before = Amounts();
  // The number of boxes seen so far is noted because the refused tender above already produced
  // one. Only an increase would mean that the editor complained.
  const std::size_t seen = Boxes().size();
  rt::test::Type(Control("填数框"), "-");
  EXPECT_EQ(Boxes().size(), seen) << "a sign alone is on its way to a figure";
  EXPECT_EQ(Amounts(), before);
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(surprises.empty());
}

// The tender takes every form the reader reads; the change follows only a tender that reads, so a
// half-typed "1," never shows the change of 1, and "1e5" is refused rather than taken as 15.
TEST_F(CheckoutWindowTest, TheTenderKeepsEveryKeyAndTheChangeWaitsForAFigure) {
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  std::vector<std::string> changes;
  // The keys go in one at a time so that the change is seen at every stage. "1" is below 100,
  // "1,", "1,2" and "1,20" show nothing either, and only "1,200" gives 1100.
  for (const char* key : {"1", ",", "2", "0", "0"}) {
    rt::test::Type(Control("收现框"), key);
    changes.push_back(Text("找零框"));
  }
  EXPECT_EQ(Text("收现框"), "1,200");
  EXPECT_EQ(changes, (std::vector<std::string>{"", "", "", "", "1100"}));
  struct Case {
    const char* typed;
    const char* change;
  };
  // Full-width digits and a currency sign with separators read as ordinary figures: 120 - 100 = 20
  // and 1000.50 - 100 = 900.5. The last two forms do not read and must leave the change empty.
  for (const Case& c :
       {Case{"１２０", "20"}, Case{"￥1,000.50", "900.5"}, Case{"1e5", ""}, Case{"1.2.3", ""}}) {
    SCOPED_TRACE(c.typed);
    rt::SetFocus(Control("实收框"));  // hands on to an emptied 收现框
    ASSERT_EQ(Text("收现框"), "");
    rt::test::Type(Control("收现框"), c.typed);
    EXPECT_EQ(Text("收现框"), c.typed);
    EXPECT_EQ(Text("找零框"), c.change);
  }
  ExpectBox();
  // The box still holds "1.2.3" from the last case, which is what Enter refuses here.
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "收现：金额格式错误，请重新输入/48");
  EXPECT_TRUE(posted.empty());
  // Money is tendered to the cent.
  rt::SetFocus(Control("实收框"));
  // This does read as a number and is more than the 100 due, but it has three decimals. It
  // therefore gets a message of its own instead of the format error.
  rt::test::Type(Control("收现框"), "100.005");
  EXPECT_EQ(Text("找零框"), "");
  ExpectBox();
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  EXPECT_EQ(Boxes().back(), "收现：金额最多两位小数，请重新输入/48");
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, TheEditorRoundsSmallChangeOffIntoTheGift) {
  // This setting is the limit of the gift box, and so the most that lowering cash can round off.
  SetSetting("金额控制", "抹尾限额", "5");
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  rt::test::PressKey(Control("收现框"), rt::VK_RIGHT);
  ASSERT_TRUE(rt::IsWindowVisible(Control("填数框")));
  EXPECT_FALSE(rt::IsWindowVisible(Control("收现框")));
  EXPECT_EQ(Text("填数框"), "0") << "the editor starts over the gift";
  // Down goes from the gift straight to cash and passes over the deposit box between them.
  rt::test::PressKey(Control("填数框"), rt::VK_DOWN);
  EXPECT_EQ(Text("填数框"), "100") << "and moves down to cash";
  rt::test::Type(Control("填数框"), "90");
  // Of the 10 taken off cash the gift absorbs 5 and the rest returns, so cash ends at 95 although
  // 90 was typed.
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "5", "0", "95"}));
  EXPECT_EQ(Text("实际金额1"), "95");

  rt::test::PressKey(Control("填数框"), rt::VK_UP);
  // The gift shows a single digit, 5, so one backspace empties it. An empty editor counts as 0,
  // and the 5 goes back into cash to make 100.
  rt::test::PressKey(Control("填数框"), rt::VK_BACK);
  EXPECT_EQ(Text("填数框"), "0") << "an erased editor reads 0";
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "0", "0", "100"}));
  rt::test::Type(Control("填数框"), "-5");
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "0", "0", "0", "100"})) << "negatives are ignored";

  // Enter inside the editor only puts it away and brings the tender box back. It must not reach
  // the commit, which is why nothing may have been posted.
  rt::test::PressKey(Control("填数框"), rt::VK_RETURN);
  EXPECT_FALSE(rt::IsWindowVisible(Control("填数框")));
  EXPECT_TRUE(rt::IsWindowVisible(Control("收现框")));
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, LeavingTheEditorAsksForTheTenderAgain) {
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  rt::test::Type(Control("收现框"), "120");
  EXPECT_EQ(Text("找零框"), "20");
  rt::test::PressKey(Control("收现框"), rt::VK_RIGHT);
  EXPECT_EQ(Text("实收框"), "120") << "实收框 shows the tender while the editor is out";
  rt::test::PressKey(Control("填数框"), rt::VK_LEFT);
  EXPECT_FALSE(rt::IsWindowVisible(Control("填数框")));
  EXPECT_TRUE(rt::IsWindowVisible(Control("收现框")));
  EXPECT_EQ(Text("收现框"), "");
  EXPECT_EQ(Text("实收框"), "");
  EXPECT_EQ(Text("找零框"), "") << "the amounts may have changed: no stale change";
  // No amount was edited, so 100 is still due and a fresh tender of 100 gives a change of 0, not
  // the earlier 20.
  rt::test::Type(Control("收现框"), "100");
  EXPECT_EQ(Text("找零框"), "0");
}

TEST_F(CheckoutWindowTest, AZeroSaleDisablesTheAmountsButEnterStillCommits) {
  tarvin::DocumentWindow& w = OpenWithCheckout(DocumentMode::kSales);
  // Sets the document's amount to 0 before it is executed. For a retail sale that disables the
  // button and the amount boxes.
  Execute(0, [](tarvin::DocumentWindow& w) { w.SetBottomCell(0, 3, "0"); });
  EXPECT_FALSE(rt::IsWindowEnabled(Control("结帐按钮")));
  EXPECT_FALSE(rt::IsWindowEnabled(Control("结账现收金额")));
  // The button is disabled, so Enter in the empty tender box is the only way left to finish the
  // sale. It must post six zeros and close.
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(Six(posted[0]), (std::vector<double>{0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(w.CheckoutOpen());
}

// Checkout settled the document on screen: its party, type, discount, freight and date. While
// it is open, none of the document window's own commands changes them (only the remark takes
// typing), so 结帐 posts what was settled, not another customer's account or a discount the
// amounts never saw.
TEST_F(CheckoutWindowTest, WhileCheckoutIsOpenTheDocumentUnderItStaysAsSettled) {
  // The lambdas below capture this pointer by reference. Each call of settle points it at a new
  // window, and the attempts, which are defined once, then act on that one.
  tarvin::DocumentWindow* w = nullptr;
  // A wholesale sale to 张三服饰 in checkout, each attempt on a window of its own.
  const auto settle = [&] {
    w = &OpenWithCheckout(DocumentMode::kSales);
    Execute(1, [](tarvin::DocumentWindow& w) {
      rt::test::Click(w.单位按钮.Handle());
      ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
    });
    ASSERT_EQ(w->HeaderCell(1, 1), "张三服饰");
  };
  // A snapshot of everything the settlement rests on: header cells, the discount, freight and
  // amount cells, the chosen customer, the type and each line's amount. The remark cell is left
  // out, since that one may change while checkout is open.
  const auto shown = [&w] {
    std::vector<std::string> texts;
    for (int r = 0; r < 3; ++r)
      for (int c : {1, 3, 5}) texts.push_back(w->HeaderCell(r, c));
    for (const auto& [r, c] : {std::pair{0, 3}, {0, 5}, {1, 3}}) texts.push_back(w->BottomCell(r, c));
    texts.push_back(w->QueryCell(0, 1));
    texts.push_back(std::to_string(w->State().identity.Type()));
    for (const tarvin::DocLine& line : tarvin::GridLines(w->物流高级表.Grid()))
      texts.push_back(line[tarvin::line_col::kAmount]);
    return texts;
  };
  // Each entry tries one way of changing the document through real input. Results of the input
  // calls are ignored here, because a list that does not open or a cell that takes no typing is an
  // acceptable outcome; only the snapshot decides.
  const std::pair<const char*, std::function<void()>> attempts[] = {
      {"another type", [&] { rt::test::DoubleClickListItem(w->单据类型框.Handle(), 0); }},
      {"another customer",
       [&] {
         rt::test::Click(w->单位按钮.Handle());
         rt::test::ChooseListItem(w->单位列表框.Handle(), 1);
       }},
      {"a customer by quick code",
       [&] {
         rt::test::DoubleClickGridCell(w->基本表.Handle(), 1, 1);
         rt::test::Type(w->单位快捷框.Handle(), "l");
         rt::test::DoubleClickListItem(w->变动列表框.Handle(), 0);
       }},
      {"an association",
       [&] {
         rt::test::Click(w->关联按钮.Handle());
         rt::test::DoubleClickListItem(w->变动列表框.Handle(), 0);
       }},
      {"a discount", [&] { rt::test::TypeIntoGridCell(w->窗底表.Handle(), 1, 3, "0.5"); }},
      {"freight", [&] { rt::test::TypeIntoGridCell(w->窗底表.Handle(), 0, 5, "20"); }},
      {"another date",
       [&] {
         rt::test::TypeIntoGridCell(w->基本表.Handle(), 0, 5,
                                    documents_test::March(1).AddDays(-28).ToDateText());
       }},
  };
  // The remark alone still takes typing, and 结帐 posts the document as settled.
  settle();
  const std::vector<std::string> settled = shown();
  const std::string cash = Text("结账现收金额");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w->窗底表.Handle(), 3, 1, "送到门店"));
  EXPECT_EQ(w->BottomCell(3, 1), "送到门店") << "the remark is still typed";
  EXPECT_EQ(Text("结账现收金额"), cash);
  // Enter with an empty tender is allowed to commit, so this posts the document directly after the
  // remark was typed.
  rt::test::PressKey(Control("收现框"), rt::VK_RETURN);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(shown(), settled) << "posting is handed the document checkout settled";
  // An order's deposit box takes no typing either: checkout took the deposit it showed.
  OpenWithCheckout(DocumentMode::kSales);
  EnterDocument(2, "40");  // 客户订货, walk-in
  ExpectBox();
  Click(button::kWorkflow);  // 执行订货
  // Executing the order left it saved. It is picked from 期内表格 in a new window so that checkout
  // starts from a stored deposit of 40 rather than one just typed.
  tarvin::DocumentWindow& order = OpenWithCheckout(DocumentMode::kSales);
  order.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(order.期内表格.Handle(), 1, 1));
  Click(button::kExecute);
  ASSERT_NE(Form(), 0u);
  ASSERT_EQ(Text("结账定金金额"), "40");
  rt::test::Type(order.定金金额框.Handle(), "100");
  EXPECT_EQ(order.DepositText(), "40");
  CloseCheckout();
  EXPECT_FALSE(order.定金金额框.ReadOnly()) << "closed, the order's deposit may be typed again";
  for (const auto& [what, attempt] : attempts) {
    SCOPED_TRACE(what);
    // Every attempt gets a freshly settled document, so a change made by one could not hide or
    // cause a failure in the next. The snapshot is taken again for the same reason.
    settle();
    const std::vector<std::string> settled = shown();
    attempt();
    EXPECT_EQ(shown(), settled);
    ASSERT_NE(Form(), 0u);
    CloseCheckout();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, APurchaseGoesOnAccountWithEmptyPointsAndCard) {
  OpenWithCheckout(DocumentMode::kPurchase);
  // A supplier has to be chosen, because a purchase without one counts as a walk-in and its credit
  // box would be closed.
  Execute(0, [](tarvin::DocumentWindow& w) { w.SetQueryCell(0, 1, "900001"); });  // a chosen supplier
  // Before any edit this purchase shows its unused boxes as empty. After the first amount is typed
  // below they read "0", so both forms have to be expected.
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"", "", "", "", "", "100"}));
  EXPECT_TRUE(ReadOnly("结账积分金额") && ReadOnly("结账储卡金额"));
  EXPECT_FALSE(ReadOnly("结账挂账金额"));
  EXPECT_EQ(Text("赠送标签"), "受赠金额");
  rt::SetFocus(Control("结账挂账金额"));  // tabbed to: the editor comes over the box
  rt::test::Type(Control("填数框"), "30");
  EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "0", "30", "0", "0", "70"}));
  EXPECT_EQ(Text("正式提示信息框"), "\n上次单据号：，上次应付账：0元，应付账累计：30元，\n")
      << "the hint follows the credit";
  rt::test::Click(Control("结帐按钮"));
  ASSERT_EQ(posted.size(), 1u);
  // The 100 splits into 70 cash and 30 on account. The points and card boxes of a purchase are
  // handed over as 0.
  EXPECT_EQ(Six(posted[0]), (std::vector<double>{100, 70, 30, 0, 0, 0}));
}

TEST_F(CheckoutWindowTest, AWalkInDocumentCannotGoOnAccount) {
  for (const DocumentMode mode : {DocumentMode::kSales, DocumentMode::kPurchase}) {
    OpenWithCheckout(mode);
    Execute(0, [](tarvin::DocumentWindow& w) {
      // 默认 in this cell stands for no chosen party. The credit flag and the ceiling of 500 set
      // next would open the credit box for a real customer, so the read-only box shows that the
      // missing party wins.
      w.SetQueryCell(0, 1, "默认");
      w.SetQueryCell(2, 7, "可");  // what a customer chosen before left in 查询表
      w.SetQueryCell(2, 9, "500");
    });
    EXPECT_TRUE(ReadOnly("结账挂账金额"));
    EXPECT_EQ(Text("结账现收金额"), "100");
    CloseCheckout();
  }
}

// A walk-in customer order saved again with 修改 keeps its lines' amounts: opened once more from
// 期内表格 it is still 300, checkout asks for what the 150 deposit leaves, and posting is handed the
// whole sale.
TEST_F(CheckoutWindowTest, AWalkInOrderSavedAgainKeepsItsAmountsThroughCheckout) {
  // Opens a new window and loads the first order of the list, so the amounts checked come from
  // what was stored and not from what the previous window still held.
  const auto reopen = [this]() -> tarvin::DocumentWindow& {
    tarvin::DocumentWindow& w = OpenWithCheckout(DocumentMode::kSales);
    w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    EXPECT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
    return w;
  };
  const auto amount = [](tarvin::DocumentWindow& w) {
    return rt::GridCellText(w.物流高级表.Grid(), 1, tarvin::line_col::kAmount);
  };
  OpenWithCheckout(DocumentMode::kSales);
  // Replaces line entry for this test, which has to happen before EnterDocument. The line carries
  // quantity 6 and base price 50 as well as the amount 300, so a recomputation has to arrive at
  // 300 again.
  documents->Hooks().open_line_entry = [](tarvin::DocumentWindow& window) {
    // As line entry leaves a line of 6 × 50: its base figures make the discount pass recompute it.
    namespace col = tarvin::line_col;
    tarvin::DocLine line = CompleteLine();
    line[col::kQuantity] = "6";
    line[col::kDiscount] = "1";
    line[col::kAmount] = "300";
    line[col::kBaseQuantity] = "6";
    line[col::kBaseUnit] = "件";
    line[col::kBasePrice] = "50";
    line[col::kBaseCost] = "20";
    line[col::kFlags] = "0|0|0|0|0|0|0|0";
    EnterLines(window, {line});
  };
  EnterDocument(2, "150");  // 客户订货, walk-in
  // The number is kept because the window is replaced on reopening. Comparing it later proves that
  // the same order came back after saving.
  const std::string number = window->正在编辑单据框.Text();
  ExpectBox();
  Click(button::kWorkflow);  // 执行订货

  tarvin::DocumentWindow& opened = reopen();
  ASSERT_EQ(opened.正在编辑单据框.Text(), number);
  ASSERT_EQ(opened.HeaderCell(1, 1), "默认");
  ASSERT_EQ(amount(opened), "300");
  ExpectBox();
  Click(button::kModify);
  EXPECT_EQ(rt::test::SeenTexts(script).back(), "修改成功");

  tarvin::DocumentWindow& again = reopen();
  ASSERT_EQ(again.正在编辑单据框.Text(), number);
  EXPECT_EQ(amount(again), "300");
  ASSERT_EQ(again.单据工具条.ButtonCaption(button::kExecute), "结账");
  Click(button::kExecute);
  ASSERT_NE(Form(), 0u);
  EXPECT_EQ(Text("实际金额"), "300");
  EXPECT_EQ(Text("结账应收金额"), "150");
  rt::test::Click(Control("结帐按钮"));
  ASSERT_EQ(posted.size(), 1u);
  // The whole sale of 300 is handed over first, made up of the stored deposit of 150 and 150 in
  // cash.
  EXPECT_EQ(Six(posted[0]), (std::vector<double>{300, 150, 0, 0, 0, 0}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CheckoutWindowTest, PrintsTakeTheBoxesAndTheHint) {
  OpenWithCheckout(DocumentMode::kSales);
  Execute(1, [](tarvin::DocumentWindow& w) { w.定金金额框.SetText("40"); });
  rt::test::Click(Control("按钮3"));
  ASSERT_EQ(receipts.size(), 1u);
  const tarvin::ReceiptAmounts& r = receipts[0];
  // The receipt's due amount is 60, without the deposit of 40, unlike the first figure handed to
  // posting, which includes it.
  EXPECT_EQ((std::vector<std::string>{r.due, r.cash, r.credit, r.gift, r.card, r.points}),
            (std::vector<std::string>{"60", "60", "0", "0", "0", "0"}));
  // Puts a leftover hint into the handover before printing. The print must replace it with the
  // text now in the checkout's own hint box.
  State().handover.SetPostingHint("上一张单据的提示");
  rt::test::Click(Control("按钮4"));
  EXPECT_EQ(calls.back(), "print:2");
  EXPECT_EQ(printed_hints.back(), "\r\n上次单据号：，上次应收账：0元，应收账累计：0元，\r\n");
}

TEST_F(CheckoutWindowTest, TheDetailPanelFoldsAwayAndBack) {
  OpenWithCheckout(DocumentMode::kSales);
  Execute(0);
  const rt::HWND form = Form();
  // Measures the client area afresh on each call, so the same check serves before folding, while
  // folded and after unfolding. Folding takes away 508 - 276 = 232.
  const auto width = [&] {
    rt::RECT r{};
    rt::GetClientRect(form, &r);
    return r.right - r.left;
  };
  EXPECT_EQ(width(), 508);
  rt::test::Click(Control("按钮2"));
  EXPECT_EQ(Text("按钮2"), "<");
  EXPECT_EQ(width(), 276);
  // Right normally brings the editor out over the amount boxes. Those are folded away here, so the
  // key must do nothing.
  rt::test::PressKey(Control("收现框"), rt::VK_RIGHT);
  EXPECT_FALSE(rt::IsWindowVisible(Control("填数框"))) << "no editor while the panel is folded";
  rt::test::Click(Control("按钮2"));
  EXPECT_EQ(Text("按钮2"), ">");
  EXPECT_EQ(width(), 508);
}

}  // namespace
