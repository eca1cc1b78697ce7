// 收银交班: the open takings per cashier, the handover sheet with its refusals and both cashiers'
// passwords, the one change over the four ledgers, the detail and the sheet's two previews.
#include "statistics/handover/shift_handover_window.h"

#include "handover_shop.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "statistics/handover/handover_ledgers.h"
#include "support/refused_writes.h"

namespace {

using handover_test::BookRow;
using handover_test::GridTexts;
using handover_test::HandoverRow;
using handover_test::Record;
using tarvin::kIncomingArchiveLedger;
using tarvin::kIncomingLedger;
using tarvin::kOutgoingArchiveLedger;
using tarvin::kOutgoingLedger;

class ShiftHandoverWindowTest : public handover_test::HandoverShop {
 protected:
  std::unique_ptr<tarvin::ShiftHandoverWindow> Open() {
    auto window = std::make_unique<tarvin::ShiftHandoverWindow>(module);
    EXPECT_TRUE(window->Create());
    return window;
  }
  // Fills the sheet as the user would: the day, the 交班人 picked from the list, the 接班人.
  static void FillSheet(tarvin::ShiftHandoverWindow& w, const std::string& giver, const std::string& receiver,
                        const std::string& amount = {}, const std::string& day = "2024-05-09") {
    w.HandoverPanelOpen();
    const rt::GridHandle sheet = w.交班表.Grid();
    rt::GridSetCellText(sheet, 1, 0, day);
    rt::GridSetCellText(sheet, 1, 1, giver);
    w.HandoverCashierPicked();
    rt::GridSetCellText(sheet, 1, 8, receiver);
    w.编辑框1.SetText(amount);
  }
  // The next password box: answered with `typed`, or cancelled when nullopt.
  void ExpectPassword(std::optional<std::string> typed) {
    if (typed) {
      rt::test::ExpectInputBox(script, *typed);
    } else {
      rt::test::ExpectInputBoxCancel(script);
    }
  }
  GridTexts Takings(tarvin::ShiftHandoverWindow& w) const { return GridRows(w.收银表.Grid()); }
};

TEST_F(ShiftHandoverWindowTest, ListsEachCashiersOpenTakingsAndBuildsBothPickLists) {
  Add(kIncomingLedger,
      {Record("甲", 100), Record("乙", 0, 1, "LS0002", 80), HandoverRow("", "丙", 200), Record("丁", 55)});
  Add(kOutgoingLedger, {Record("甲", 30), Record("丁", 55)});
  auto w = Open();
  EXPECT_EQ(Takings(*w), (GridTexts{{"收款人", "应收金额", "现金余额", "挂账金额", "卡抵金额", "分抵金额",
                                     "赠送金额", "接班移交"},
                                    {"甲", "0", "70", "0", "0", "0", "0", "0"},
                                    {"丙", "0", "200", "0", "0", "0", "0", "200"}}));
  // The takings are the ledgers' own: shown, never typed over.
  EXPECT_FALSE(rt::GridEditable(w->收银表.Grid()));
  EXPECT_EQ(GridRows(w->交班表.Grid()), (GridTexts{{"日期", "交班人", "应收金额", "现收金额", "挂账金额",
                                                    "卡抵金额", "分抵金额", "赠送金额", "接班人"},
                                                   {"", "", "", "", "", "", "", "", ""}}));
  EXPECT_EQ(w->HandoverCashierList(), (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
  EXPECT_EQ(w->OperatorNameList(), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_FALSE(w->图片框1.Visible());
  EXPECT_EQ(w->标签1.Caption(), "收银查询表");
  EXPECT_TRUE(w->收银交班.IsMaximised());
  // Picking a 交班人 copies his amounts; one without a row (乙 took no cash) shows his takings from
  // the list all the same; a name without records clears them.
  FillSheet(*w, "甲", "乙");
  EXPECT_EQ(GridRows(w->交班表.Grid())[1],
            (std::vector<std::string>{"2024-05-09", "甲", "0", "70", "0", "0", "0", "0", "乙"}));
  EXPECT_EQ(w->PickedCashierRow(), 1);
  rt::GridSetCellText(w->交班表.Grid(), 1, 1, "乙");
  w->HandoverCashierPicked();
  EXPECT_EQ(w->PickedCashierRow(), 0);
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 2), "80");
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "0");
  rt::GridSetCellText(w->交班表.Grid(), 1, 1, "庚");
  w->HandoverCashierPicked();
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 2), "");
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "");
  // 退出 hides the panel and clears the sheet and the opening amount.
  w->编辑框1.SetText("5");
  w->HandoverPanelClose();
  EXPECT_FALSE(w->图片框1.Visible());
  EXPECT_EQ(w->编辑框1.Text(), "");
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 1), "");
}

TEST_F(ShiftHandoverWindowTest, RefusedHandoversWriteNothing) {
  // 戊's sale was returned: his takings net to nothing.
  Add(kIncomingLedger, {Record("甲", 100), Record("乙", 40), Record("戊", 0, 1, "LS0003", 9)});
  Add(kOutgoingLedger, {Record("戊", 0, 1, "XT0003", 9)});
  struct Case {
    const char* name;
    std::string giver, receiver, amount;
    std::vector<std::optional<std::string>> passwords;  // the password boxes, in order
    std::string message;                                // empty: none
    std::string day = "2024-05-09";
  };
  const std::vector<Case> cases = {
      {"nobody on the sheet", "", "", "", {}, "交接班人相同，不能交接"},
      {"handing to himself", "乙", "乙", "", {}, "交接班人相同，不能交接"},
      {"no giver and no amount", "", "乙", "", {}, "没有初始数据，不能交接"},
      {"a giver without takings", "戊", "甲", "", {}, "交接数据为0，不能交接"},
      {"no receiver", "甲", "", "", {}, "没有接班人，不能交接"},
      {"a receiver who is no operator", "甲", "庚", "", {}, tarvin::NoOperatorRecordText("接班人", "庚")},
      {"the receiver's password cancelled", "甲", "乙", "", {std::nullopt}, ""},
      {"the receiver's password wrong", "甲", "乙", "", {"pw-甲"}, "密码错误，不能交接"},
      {"the giver's password cancelled", "乙", "甲", "", {std::nullopt}, ""},
      {"the giver's password wrong", "乙", "丙", "", {"pw-丙"}, "密码错误，不能交接"},
      {"the receiver wrong after the giver", "乙", "丙", "", {"pw-乙", "pw-乙"}, "密码错误，不能交接"},
      {"an opening amount that is no number", "", "甲", "2OO", {}, "初始金额：金额格式错误，请重新输入"},
      {"an opening amount in another's name", "", "乙", "12元", {}, "初始金额：金额格式错误，请重新输入"},
      {"an opening amount below the cent", "", "甲", "33.333", {}, "初始金额：金额最多两位小数，请重新输入"},
      {"a day of the year 999", "甲", "乙", "", {}, "日期：日期格式错误，请重新输入", "0999-05-09"},
  };
  const auto before = AllLedgers();
  auto w = Open();
  const GridTexts takings = Takings(*w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    FillSheet(*w, c.giver, c.receiver, c.amount, c.day);
    const GridTexts sheet = GridRows(w->交班表.Grid());
    for (const auto& typed : c.passwords) ExpectPassword(typed);
    if (!c.message.empty()) ExpectBox();
    w->ShiftHandover();
    EXPECT_EQ(script.Pending(), 0);
    if (!c.message.empty() && !boxes.empty()) {
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
    }
    EXPECT_EQ(AllLedgers(), before);
    EXPECT_EQ(Takings(*w), takings);
    EXPECT_EQ(GridRows(w->交班表.Grid()), sheet);
    EXPECT_TRUE(w->图片框1.Visible());
  }
  for (const rt::ModalLoop& loop : script.Seen()) {
    if (loop.title == "密码验证") {
      EXPECT_TRUE(loop.text == tarvin::kGiverPasswordPrompt || loop.text == tarvin::kReceiverPasswordPrompt);
    }
  }
}

TEST_F(ShiftHandoverWindowTest, AHandsOverToBOnceBsPasswordIsRight) {
  Add(kIncomingLedger,
      {Record("甲", 100, 1, "LS0001"), Record("乙", 40, 2, "LS0002"), Record("甲", 20, 3, "LS0003")});
  Add(kOutgoingLedger, {Record("甲", 30, 2, "XT0001")});
  Add(kIncomingArchiveLedger, {Record("丙", 5, 1, "LS0000")});
  auto w = Open();
  FillSheet(*w, "甲", "乙");
  ExpectPassword("pw-丙");
  ExpectBox();
  w->ShiftHandover();
  EXPECT_EQ(boxes.at(0).text, "密码错误，不能交接");
  EXPECT_EQ(script.Seen()[0].title, "密码验证");
  EXPECT_EQ(script.Seen()[0].text, "请输入接班人登陆密码");
  ExpectPassword("pw-乙");
  w->ShiftHandover();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(LedgerRows(kIncomingLedger),
            (std::vector<BookRow>{{"2024-05-02", "LS0002", "散客", "乙", 0, 40, false},
                                  {"2024-05-09", "交班移交", "甲", "乙", 0, 90, true}}));
  EXPECT_TRUE(LedgerRows(kOutgoingLedger).empty());
  EXPECT_EQ(LedgerRows(kIncomingArchiveLedger),
            (std::vector<BookRow>{{"2024-05-01", "LS0000", "散客", "丙", 0, 5, false},
                                  {"2024-05-01", "LS0001", "散客", "甲", 0, 100, false},
                                  {"2024-05-03", "LS0003", "散客", "甲", 0, 20, false}}));
  EXPECT_EQ(LedgerRows(kOutgoingArchiveLedger),
            (std::vector<BookRow>{{"2024-05-02", "XT0001", "散客", "甲", 0, 30, false}}));
  EXPECT_EQ(Takings(*w), (GridTexts{Takings(*w)[0], {"乙", "0", "130", "0", "0", "0", "0", "90"}}));
  EXPECT_FALSE(w->图片框1.Visible());
  EXPECT_EQ(w->PickedCashierRow(), 0);
  EXPECT_EQ(GridRows(w->交班表.Grid())[1], std::vector<std::string>(9));
  // The pick list is not rebuilt: 甲 is still offered.
  EXPECT_EQ(w->HandoverCashierList(), (std::vector<std::string>{"甲", "乙"}));
}

// 丙 only paid a return out: his row shows the money he owes, so he is offered as 交班人 and his
// outgoing record moves to the archive like anybody else's.
TEST_F(ShiftHandoverWindowTest, ACashierWithOnlyPaymentsOutIsOfferedAndHandsOver) {
  Add(kIncomingLedger, {Record("甲", 100, 1, "LS0001")});
  Add(kOutgoingLedger, {Record("丙", 30, 2, "XT0001")});
  auto w = Open();
  EXPECT_EQ(Takings(*w)[1], (std::vector<std::string>{"丙", "0", "-30", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(w->HandoverCashierList(), (std::vector<std::string>{"甲", "丙"}));
  FillSheet(*w, "", "甲");
  const rt::GridHandle sheet = w->交班表.Grid();
  ASSERT_TRUE(rt::test::ChooseGridListItem(sheet, 1, 1, 1));
  EXPECT_EQ(GridRows(sheet)[1],
            (std::vector<std::string>{"2024-05-09", "丙", "0", "-30", "0", "0", "0", "0", "甲"}));
  ExpectPassword("pw-丙");
  w->ShiftHandover();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(LedgerRows(kOutgoingLedger).empty());
  EXPECT_EQ(LedgerRows(kOutgoingArchiveLedger),
            (std::vector<BookRow>{{"2024-05-02", "XT0001", "散客", "丙", 0, 30, false}}));
  EXPECT_EQ(LedgerRows(kIncomingLedger).back(),
            (BookRow{"2024-05-09", "交班移交", "丙", "甲", 0, -30, true}));
  EXPECT_EQ(Takings(*w), (GridTexts{Takings(*w)[0], {"甲", "0", "70", "0", "0", "0", "0", "-30"}}));
}

// 丁's operator record is gone (deleted by an older build, or a data set of another program): her
// takings are listed and she is offered as 交班人, but nobody can confirm her password. 交班 says why
// and what to do, and moves nothing; so does a 接班人 without a record.
TEST_F(ShiftHandoverWindowTest, ACashierWithoutAnOperatorRecordIsToldWhyNothingMoves) {
  Add(kIncomingLedger, {Record("甲", 100, 1, "LS0001"), Record("丁", 40, 2, "LS0002")});
  auto w = Open();
  ASSERT_EQ(w->HandoverCashierList(), (std::vector<std::string>{"甲", "丁"}));
  const auto before = AllLedgers();
  FillSheet(*w, "丁", "乙");
  EXPECT_EQ(Box([&] { w->ShiftHandover(); }),
            (std::pair<std::string, int>{tarvin::NoOperatorRecordText("交班人", "丁"), rt::kBoxCritical}));
  FillSheet(*w, "甲", "戊");
  EXPECT_EQ(Box([&] { w->ShiftHandover(); }),
            (std::pair<std::string, int>{tarvin::NoOperatorRecordText("接班人", "戊"), rt::kBoxCritical}));
  EXPECT_EQ(AllLedgers(), before);
  EXPECT_EQ(tarvin::NoOperatorRecordText("交班人", "丁"),
            "交班人“丁”没有操作员记录，无法验证密码，不能交接；请先在操作员权限设置中添加该操作员");
}

TEST_F(ShiftHandoverWindowTest, AChainAsksTheGiverTooWhenHeIsNotTheOperator) {
  Add(kIncomingLedger, {Record("甲", 100), Record("乙", 40)});
  auto w = Open();
  FillSheet(*w, "甲", "乙");
  ExpectPassword("pw-乙");
  w->ShiftHandover();
  // 乙 hands over to 丙 while 甲 is logged in: both confirm.
  FillSheet(*w, "乙", "丙", {}, "");
  ExpectPassword("pw-乙");
  ExpectPassword("pw-丙");
  w->ShiftHandover();
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(script.Seen().size(), 3u);
  EXPECT_EQ(script.Seen()[1].text, "请输入交班人登陆密码");
  EXPECT_EQ(script.Seen()[2].text, "请输入接班人登陆密码");
  // An empty day books today's date; 丙 carries 乙's takings with what 甲 handed him.
  EXPECT_EQ(LedgerRows(kIncomingLedger),
            (std::vector<BookRow>{{"2024-05-20", "交班移交", "乙", "丙", 0, 140, true}}));
  EXPECT_EQ(LedgerRows(kIncomingArchiveLedger).back(),
            (BookRow{"2024-05-09", "交班移交", "甲", "乙", 0, 100, true}));
  EXPECT_EQ(Takings(*w), (GridTexts{Takings(*w)[0], {"丙", "0", "140", "0", "0", "0", "0", "140"}}));
}

TEST_F(ShiftHandoverWindowTest, AnOpeningAmountForTheOperatorIsBookedWithoutAPassword) {
  Add(kIncomingLedger, {Record("甲", 10)});
  auto w = Open();
  FillSheet(*w, "", "甲", "200", "");
  w->ShiftHandover();
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(LedgerRows(kIncomingLedger).back(), (BookRow{"2024-05-20", "交班移交", "", "甲", 0, 200, true}));
  EXPECT_EQ(Takings(*w)[1], (std::vector<std::string>{"甲", "0", "210", "0", "0", "0", "0", "200"}));
}

TEST_F(ShiftHandoverWindowTest, AnOpeningAmountIsReadAsTypedAndARefusalKeepsTheFocusInItsBox) {
  auto w = Open();
  w->Show();
  struct Case {
    std::string typed;
    std::optional<double> booked;
  };
  std::vector<BookRow> expected;
  for (const Case& c :
       {Case{"1,200", 1200}, Case{"￥35.50", 35.5}, Case{"1,20", std::nullopt}, Case{"20%", std::nullopt}}) {
    SCOPED_TRACE(c.typed);
    FillSheet(*w, "", "甲", c.typed, "");
    if (c.booked) {
      w->ShiftHandover();
      expected.push_back({"2024-05-20", "交班移交", "", "甲", 0, *c.booked, true});
    } else {
      EXPECT_EQ(Box([&] { w->ShiftHandover(); }),
                (std::pair<std::string, int>{"初始金额：金额格式错误，请重新输入", rt::kBoxCritical}));
      rt::test::ProcessPendingEvents();
      EXPECT_TRUE(w->编辑框1.HasFocus());
      EXPECT_TRUE(w->图片框1.Visible());
    }
    EXPECT_EQ(LedgerRows(kIncomingLedger), expected);
  }
}

TEST_F(ShiftHandoverWindowTest, ASalePostedAfterTheWindowOpenedIsCarriedToo) {
  Add(kIncomingLedger, {Record("甲", 70)});
  auto w = Open();
  FillSheet(*w, "甲", "乙");
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "70");
  Add(kIncomingLedger, {Record("甲", 50, 2, "LS0002")});
  ExpectPassword("pw-乙");
  w->ShiftHandover();
  EXPECT_EQ(LedgerRows(kIncomingLedger),
            (std::vector<BookRow>{{"2024-05-09", "交班移交", "甲", "乙", 0, 120, true}}));
  EXPECT_EQ(LedgerRows(kIncomingArchiveLedger).size(), 2u);
}

// 乙 sold on credit only: no cash, so no 收银表 row, yet his sale is open takings that keep him in
// the ledger (and keep his operator record from a delete until he hands over). Picked as 交班人, the
// sheet shows what he took and the handover moves it, rather than saying there is nothing.
TEST_F(ShiftHandoverWindowTest, ACashierWhoTookNoCashHandsOverWhatHeTook) {
  Add(kIncomingLedger, {Record("甲", 100, 1, "LS0001"), Record("乙", 0, 2, "PF0002", 80)});
  auto w = Open();
  ASSERT_EQ(Takings(*w).size(), 2u);
  FillSheet(*w, "乙", "甲");
  EXPECT_EQ(GridRows(w->交班表.Grid())[1],
            (std::vector<std::string>{"2024-05-09", "乙", "80", "0", "0", "0", "0", "0", "甲"}));
  ExpectPassword("pw-乙");
  w->ShiftHandover();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(LedgerRows(kIncomingArchiveLedger),
            (std::vector<BookRow>{{"2024-05-02", "PF0002", "散客", "乙", 80, 0, false}}));
  EXPECT_EQ(LedgerRows(kIncomingLedger).back(), (BookRow{"2024-05-09", "交班移交", "乙", "甲", 80, 0, true}));
}

// A cashier who took his first money after the window opened is offered as 交班人 all the same: the
// list is the ledgers' cashiers when it drops down.
TEST_F(ShiftHandoverWindowTest, ACashierWhoStartedAfterTheWindowOpenedIsOffered) {
  Add(kIncomingLedger, {Record("甲", 100, 1, "LS0001")});
  auto w = Open();
  Add(kIncomingLedger, {Record("丙", 30, 2, "LS0002")});
  FillSheet(*w, "", "甲");
  ASSERT_TRUE(rt::test::ChooseGridListItem(w->交班表.Grid(), 1, 1, 1));
  EXPECT_EQ(GridRows(w->交班表.Grid())[1],
            (std::vector<std::string>{"2024-05-09", "丙", "0", "30", "0", "0", "0", "0", "甲"}));
  EXPECT_EQ(w->HandoverCashierList(), (std::vector<std::string>{"甲", "丙"}));
}

// The window stays open at the till all day: the 交班人 picked at the shift's end shows his takings
// as they are then, on the sheet that is printed and signed, not as they were when it opened.
TEST_F(ShiftHandoverWindowTest, PickingTheGiverShowsHisTakingsAsTheyAreNow) {
  Add(kIncomingLedger, {Record("甲", 70)});
  auto w = Open();
  Add(kIncomingLedger, {Record("甲", 50, 2, "LS0002"), Record("丙", 30, 2, "LS0003")});
  FillSheet(*w, "甲", "乙");
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "120");
  EXPECT_EQ(Takings(*w)[1], (std::vector<std::string>{"甲", "0", "120", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(Takings(*w).size(), 3u);
  ExpectPassword("pw-乙");
  w->ShiftHandover();
  EXPECT_EQ(LedgerRows(kIncomingLedger).back(),
            (BookRow{"2024-05-09", "交班移交", "甲", "乙", 0, 120, true}));
}

TEST_F(ShiftHandoverWindowTest, AFailedWriteAnywhereLeavesTheLedgersAndNamesTheLedger) {
  Add(kIncomingLedger, {Record("甲", 100), Record("乙", 40)});
  Add(kOutgoingLedger, {Record("甲", 30)});
  const auto before = AllLedgers();
  auto w = Open();
  // Three writes per ledger pair, the handover row and the commit.
  for (int failing = 0; failing < 8; ++failing) {
    SCOPED_TRACE("write " + std::to_string(failing));
    FillSheet(*w, "甲", "乙");
    const GridTexts sheet = GridRows(w->交班表.Grid());
    ExpectPassword("pw-乙");
    boxes.clear();
    ExpectBox();
    int write = 0;
    w->ShiftHandover([&] { return write++ != failing; });
    EXPECT_EQ(script.Pending(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("无法写入 dzk\\", 0), 0u) << rt::GbkToUtf8(boxes[0].text);
    EXPECT_TRUE(boxes[0].text.ends_with("（写入表文件失败），不能交接")) << rt::GbkToUtf8(boxes[0].text);
    EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
    EXPECT_EQ(AllLedgers(), before);
    EXPECT_TRUE(w->图片框1.Visible());
    EXPECT_EQ(GridRows(w->交班表.Grid()), sheet);
  }
}

TEST_F(ShiftHandoverWindowTest, ALedgerThatRefusesWritesIsNamedWithItsReasonAndNothingMoves) {
  Add(kIncomingLedger, {Record("甲", 100), Record("乙", 40)});
  Add(kOutgoingLedger, {Record("甲", 30)});
  const auto before = AllLedgers();
  auto w = Open();
  const auto said = [&](std::string_view ledger) {
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0].text;
    EXPECT_EQ(text.rfind("无法写入 dzk\\" + std::string(ledger) + ".edb（", 0), 0u) << rt::GbkToUtf8(text);
    EXPECT_TRUE(text.ends_with("），不能交接")) << rt::GbkToUtf8(text);
    EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
    EXPECT_EQ(AllLedgers(), before);
    EXPECT_TRUE(w->图片框1.Visible());
  };
  for (std::string_view ledger :
       {kIncomingLedger, kOutgoingLedger, kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    SCOPED_TRACE(std::string(ledger));
    FillSheet(*w, "甲", "乙");
    ExpectPassword("pw-乙");
    boxes.clear();
    ExpectBox();
    const testing_support::RefusedWrites refused(rt::ToOsPath(Ledger(ledger)));
    w->ShiftHandover();
    EXPECT_GT(refused.Refused(), 0);
    said(ledger);
  }
  // An opening amount goes to spdzd alone.
  FillSheet(*w, "", "甲", "200", "");
  boxes.clear();
  ExpectBox();
  const testing_support::RefusedWrites refused(rt::ToOsPath(Ledger(kIncomingLedger)));
  w->ShiftHandover();
  said(kIncomingLedger);
}

TEST_F(ShiftHandoverWindowTest, DetailIsTheOperatorsOwnOnly) {
  Add(kIncomingLedger, {Record("甲", 100), Record("乙", 40), Record("甲", 5, 2, "LS0002")});
  Add(kOutgoingLedger, {Record("甲", 30, 3, "XT0001")});
  auto w = Open();
  const rt::GridHandle grid = w->收银表.Grid();
  rt::GridMoveCursor(grid, 0, 0);
  EXPECT_EQ(Box([&] { w->CashierDetailOpen(); }), (std::pair<std::string, int>{"请选择姓名", 0}));
  rt::GridMoveCursor(grid, 2, 0);
  EXPECT_EQ(Box([&] { w->CashierDetailOpen(); }),
            (std::pair<std::string, int>{"你没有操作权限\n请以“乙”登录后查看其明细", rt::kBoxCritical}));
  rt::GridMoveCursor(grid, 1, 0);
  std::string caption;
  GridTexts detail;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND form = rt::test::FindForm("收银明细");
    caption = loop.title;
    detail = GridRows(rt::test::FindControl(form, "收银明细统计表"));
    return 0;
  });
  w->CashierDetailOpen();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(caption, "甲交班应交款明细表");
  ASSERT_EQ(detail.size(), 5u);
  EXPECT_EQ(detail[0],
            (std::vector<std::string>{"日期", "单据编号", "单位名称", "收款人", "应(收)付", "现(收)付",
                                      "挂账金额", "卡抵金额", "分抵金额", "赠送金额"}));
  EXPECT_EQ(detail[1][1], "XT0001");
  EXPECT_EQ(detail[1][5], "-30");
  EXPECT_EQ(detail[4][0], "合计");
  EXPECT_EQ(detail[4][5], "75");
}

// 查询所有单 lists the handover list, 查询收入单 the live ledger: both show the takings as they are
// when 明细 is pressed, however long the window stood open.
TEST_F(ShiftHandoverWindowTest, DetailListsTheTakingsAsTheyAreNow) {
  Add(kIncomingLedger, {Record("甲", 100)});
  auto w = Open();
  Add(kIncomingLedger, {Record("甲", 20, 2, "LS0002")});
  rt::GridMoveCursor(w->收银表.Grid(), 1, 0);
  GridTexts detail;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    detail = GridRows(rt::test::FindControl(rt::test::FindForm("收银明细"), "收银明细统计表"));
    return 0;
  });
  w->CashierDetailOpen();
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(detail.size(), 4u);
  EXPECT_EQ(detail[3][5], "120");
  EXPECT_EQ(Takings(*w)[1][2], "120");
}

// The window stands open at the till all shift: 收银未交款汇总表 and the handover sheet print the
// takings as the ledgers hold them at the print, a sale booked since the opening and the pick
// included (120 where 70 was read then).
TEST_F(ShiftHandoverWindowTest, BothPrintsShowTheTakingsAsTheyAreAtThePrint) {
  Add(kIncomingLedger, {Record("甲", 70)});
  auto w = Open();
  FillSheet(*w, "甲", "乙");
  ASSERT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "70");
  Add(kIncomingLedger, {Record("甲", 50, 2, "LS0002")});
  const auto printed_row = [](rt::HWND preview) {
    const rt::print::Document* printed = rt::print::PreviewDocument(preview);
    EXPECT_TRUE(printed != nullptr && !printed->pages.empty());
    if (printed == nullptr || printed->pages.empty()) return std::vector<std::string>{};
    const rt::print::TextItem* name = report_test::FindText(printed->pages[0], "甲");
    EXPECT_NE(name, nullptr);
    return name == nullptr ? std::vector<std::string>{} : report_test::RowOf(printed->pages[0], *name);
  };
  w->CashierTakingsPrint();
  // The name, 应收 and the cash not yet handed over, which the first page holds.
  std::vector<std::string> takings = printed_row(module.Print().table_print.Preview());
  takings.resize(3);
  EXPECT_EQ(takings, (std::vector<std::string>{"甲", "0", "120"}));
  Add(kIncomingLedger, {Record("甲", 30, 3, "LS0003")});
  const std::size_t previews = rt::print::PreviewWindows().size();
  w->HandoverSheetPrint();
  const auto opened = rt::print::PreviewWindows();
  ASSERT_EQ(opened.size(), previews + 2);
  const std::vector<std::string> sheet = printed_row(opened.back());
  EXPECT_NE(std::find(sheet.begin(), sheet.end(), "150"), sheet.end()) << "the sheet prints 70 as picked";
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 3), "150");
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
}

TEST_F(ShiftHandoverWindowTest, TheSheetPrintsWithSignaturesThenWithoutAndKeepsItsTwoRows) {
  Add(kIncomingLedger, {Record("甲", 100)});
  auto w = Open();
  FillSheet(*w, "甲", "乙");
  const std::size_t previews = rt::print::PreviewWindows().size();
  w->HandoverSheetPrint();
  const auto opened = rt::print::PreviewWindows();
  ASSERT_EQ(opened.size(), previews + 2);
  const rt::print::Document& signed_sheet = *rt::print::PreviewDocument(opened[opened.size() - 2]);
  const rt::print::Document& plain_sheet = *rt::print::PreviewDocument(opened.back());
  EXPECT_NE(report_test::FindText(signed_sheet.pages.at(0), "交班人签名："), nullptr);
  EXPECT_NE(report_test::FindText(signed_sheet.pages.at(0), "收银交接班表"), nullptr);
  EXPECT_EQ(report_test::FindText(plain_sheet.pages.at(0), "交班人签名："), nullptr);
  EXPECT_EQ(rt::GridRowCount(w->交班表.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(w->交班表.Grid(), 1, 1), "甲");
  for (rt::HWND preview : opened) rt::DestroyWindow(preview);
}

}  // namespace
