// The card windows driven through their lists, boxes and buttons; every box answered by a script
// and every receipt printed to a file.
#include "parties/card_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <variant>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "parties/stored_value_cards.h"
#include "parties_fixture.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/text/clock.h"
#include "support/colliding_dates.h"

namespace {

class CardWindowsTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 7, 9, 30, 0));
    context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
    module.OpenCustomerModule(1);  // takes the rights
    AddLevel("金卡", 0.9, "可");
    AddRegion(10001, "城东");
    AddRegion(10002, "城西");
    AddCustomer({"800001", "李明", "", "金卡", "", "", "", "0", "0", "", "城东"});
    OpenCardOf("800001", "K001", "1111", "120");
    AddCustomer({"800002", "王芳", "", "金卡", "", "", "", "0", "0", "", "城西"});
    AddCustomer({"800003", "赵强", "", "金卡", "", "", "", "0", "0", "", "城东"});
  }
  ~CardWindowsTest() override { rt::SetClockForTest(std::nullopt); }
  void Answer(int answer = rt::kAnswerOk) { script.Answer(rt::ModalKind::kMessageLoop, answer); }
  // 开户 of a card for 王芳 (800002) with this starting balance.
  static void OpenCard(tarvin::CardWindow& window, const char* balance) {
    window.NewEntry();
    window.储值编号框.SetText("800002");
    window.储值卡人框.SetText("王芳");
    window.储值卡号框.SetText("K002");
    window.密码框.SetText("2222");
    window.储值当前余额框.SetText(balance);
    window.Open();
  }
  // Every text the printer (or a preview) drew.
  static std::vector<std::string> Printed(const rt::print::Printer& printer) {
    return DrawnTexts(printer.Pages());
  }
  static std::vector<std::string> DrawnTexts(const rt::print::Document& document) {
    std::vector<std::string> texts;
    for (const auto& page : document.pages) {
      for (const auto& item : page.items) {
        if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts.push_back(text->text);
      }
    }
    return texts;
  }
};

TEST_F(CardWindowsTest, TheListMasksPasswordsAndAFilterDoesNotHideOtherCards) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 2);
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "******");
  rt::GridMoveCursor(grid, 1, 0);
  window.RowToBoxes();
  EXPECT_EQ(window.密码框.Text(), "");
  EXPECT_EQ(window.储值当前余额框.Text(), "120");
  // The west region: 王芳 alone in the lists, no card row.
  window.组合框2.SetListIndex(1);
  ASSERT_EQ(window.列表框2.Count(), 2);
  window.列表框2.SetListIndex(1);
  EXPECT_EQ(rt::GridRowCount(grid), 1);
  ASSERT_EQ(window.组合框1.Count(), 1);
  window.组合框1.SetListIndex(0);
  EXPECT_EQ(window.储值编号框.Text(), "800002");
  // 李明's card is not listed, but its number is still taken.
  window.NewEntry();
  window.储值编号框.SetText("800002");
  window.储值卡人框.SetText("王芳");
  window.储值卡号框.SetText("K001");
  window.密码框.SetText("2222");
  Answer();
  window.Open();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "用户信息存在，请使用充值按钮");
  window.储值卡号框.SetText("K002");
  window.储值当前余额框.SetText("300");
  Answer(rt::kAnswerCancel);  // no receipt
  window.Open();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "是否打印收据");
  EXPECT_EQ(script.Seen().back().buttons, (std::vector<std::string>{"确认", "取消"}));
  ASSERT_EQ(rt::GridRowCount(grid), 2);
  EXPECT_EQ(rt::GridCellText(grid, 1, 3), "******");
  EXPECT_TRUE(rt::VerifyPassword("2222", FieldOf(Customers(), 2, "储值密码")));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardWindowsTest, TopUpsAddToTheStoredBalanceAndReportOnlyWhatSucceeded) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  tarvin::CardTopUpWindow top_up(window);
  ASSERT_TRUE(top_up.Create());
  // A document paid 20 from the card after the list was read.
  WriteCustomer(1, {{"储值金额", 100.0}});
  top_up.编辑框5.SetText("50");
  top_up.打印机1.SetOutputFile(folder.File("receipt.pdf"));
  Answer();
  Answer(rt::kAnswerYes);
  top_up.TopUp();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"充值成功", "是否打印收据"}));
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "150");
  EXPECT_EQ(top_up.充值当前余额.Text(), "150");
  const std::vector<std::string> printed = Printed(top_up.打印机1);
  EXPECT_EQ(printed,
            tarvin::CardTopUpReceipt(rt::Today(), "李明", "K001", "50", "150", "张会计", "城东服饰店"));
  EXPECT_TRUE(rt::FileExists(folder.File("receipt.pdf")));
  // A second 确定 adds again.
  Answer();
  Answer(rt::kAnswerNo);
  top_up.TopUp();
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "200");
  // The customer gone behind the program's back (no delete takes a customer with a balance): the
  // engine refuses, and no success is shown.
  rt::TableFile customers;
  ASSERT_TRUE(customers.Open(Customers(), Password()));
  ASSERT_TRUE(customers.Goto(1) && customers.MarkDeleted() && customers.Purge());
  customers.Close();
  Answer();
  top_up.TopUp();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "编号不存在，请修改");
  // The card's opening and the two top-ups.
  EXPECT_EQ(Texts(tarvin::ReconciliationLedgerPath(folder.path(), tarvin::kIncomingLedger)).size(), 4u);
  top_up.form.Close();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 1);  // the list follows the table at close
  EXPECT_TRUE(surprises.empty());
}

// The card receipts (开户 and 充值) of several cards in turn, through the windows: every line of each is
// its own card's as stored (holder, card number, balance after) or as typed (the amount), and no line
// the receipt before printed for another card is on it.
TEST_F(CardWindowsTest, EveryCardReceiptShowsItsOwnCardAndNothingOfTheOneBefore) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  window.打印机1.SetOutputFile(folder.File("opening.pdf"));
  const auto stored = [this](int record, const char* field) { return FieldOf(Customers(), record, field); };
  std::vector<std::string> before;
  const auto check = [&](const std::vector<std::string>& printed, const std::vector<std::string>& own) {
    EXPECT_EQ(printed, own);
    for (const std::string& line : before)
      if (std::count(own.begin(), own.end(), line) == 0)
        EXPECT_EQ(std::count(printed.begin(), printed.end(), line), 0) << "the one before's " << line;
    before = printed;
  };
  // 开户 of 王芳 (record 2) and 赵强 (record 3), the boxes typed as the window offers them.
  const struct {
    int record;
    const char *number, *holder, *card, *balance;
  } openings[] = {{2, "800002", "王芳", "K002", "80"}, {3, "800003", "赵强", " K003 ", "30"}};
  for (const auto& o : openings) {
    SCOPED_TRACE(o.holder);
    window.NewEntry();
    window.储值编号框.SetText(o.number);
    window.储值卡人框.SetText(o.holder);
    window.储值卡号框.SetText(o.card);
    window.密码框.SetText("2222");
    window.储值当前余额框.SetText(o.balance);
    Answer();  // 是否打印收据
    window.Open();
    check(Printed(window.打印机1),
          tarvin::CardOpeningReceipt(rt::Now(), stored(o.record, "单位名称"), stored(o.record, "储值卡号"),
                                     stored(o.record, "储值金额"), "张会计", "城东服饰店"));
  }
  // 充值 of each card in turn from its row, one top-up window each, the last one twice.
  const struct {
    int record;
    const char* amount;
    int times;
  } top_ups[] = {{1, "50", 1}, {2, "20", 1}, {3, "15.5", 1}, {1, "7", 2}};
  for (const auto& t : top_ups) {
    SCOPED_TRACE(t.record);
    const rt::GridHandle grid = window.Grid();
    int row = 1;
    while (row < rt::GridRowCount(grid) && rt::GridCellText(grid, row, 0) != stored(t.record, "单位编号"))
      ++row;
    ASSERT_LT(row, rt::GridRowCount(grid));
    rt::GridMoveCursor(grid, row, 0);
    tarvin::CardTopUpWindow top_up(window);
    ASSERT_TRUE(top_up.Create());
    top_up.打印机1.SetOutputFile(folder.File("top_up.pdf"));
    for (int n = 0; n < t.times; ++n) {
      top_up.编辑框5.SetText(t.amount);
      Answer();                // 充值成功
      Answer(rt::kAnswerYes);  // 是否打印收据
      top_up.TopUp();
      check(Printed(top_up.打印机1),
            tarvin::CardTopUpReceipt(rt::Today(), stored(t.record, "单位名称"), stored(t.record, "储值卡号"),
                                     t.amount, stored(t.record, "储值金额"), "张会计", "城东服饰店"));
    }
    top_up.form.Close();
  }
  EXPECT_EQ(stored(1, "储值金额"), "184");
  EXPECT_TRUE(surprises.empty());
}

// A receipt that cannot print says why; the top-up it records stands.
TEST_F(CardWindowsTest, AReceiptThatCannotPrintSaysWhyAndTheTopUpStands) {
  if (rt::print::HasPrinter()) GTEST_SKIP() << "a printer is installed";
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  tarvin::CardTopUpWindow top_up(window);
  ASSERT_TRUE(top_up.Create());
  top_up.编辑框5.SetText("50");
  Answer();
  Answer(rt::kAnswerYes);
  Answer();
  top_up.TopUp();
  EXPECT_EQ(parties_test::BoxTexts(script),
            (std::vector<std::string>{"充值成功", "是否打印收据", "没有安装打印机，无法打印。"}));
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "170");
  EXPECT_TRUE(surprises.empty());
}

// A row copied from a sheet ("100⇥200") pasted into the amount tops the card up by its first cell,
// never by the two run together (120 became 100,320).
TEST_F(CardWindowsTest, APastedRowOfCellsTopsUpByItsFirstCell) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  tarvin::CardTopUpWindow top_up(window);
  ASSERT_TRUE(top_up.Create());
  top_up.form.Show();
  rt::test::Type(top_up.编辑框5.Handle(), "");
  rt::test::PasteText(top_up.编辑框5.Handle(), "100\t200");
  EXPECT_EQ(top_up.编辑框5.Text(), "100");
  Answer();
  Answer(rt::kAnswerNo);
  top_up.TopUp();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"充值成功", "是否打印收据"}));
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "220");
  EXPECT_TRUE(surprises.empty());
}

// Topped up on both dates of every pair whose unpadded month and day run together (11 January and
// 1 November gave CZ80000124111t1 twice), each receipt keeps a number of its own in the year's card
// documents and in the ledger.
TEST_F(CardWindowsTest, NoTwoCardReceiptsOfAYearShareANumber) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  tarvin::CardTopUpWindow top_up(window);
  ASSERT_TRUE(top_up.Create());
  const auto pairs = testing_support::CollidingDatePairs(2024);
  ASSERT_EQ(pairs.size(), 18u);
  std::set<std::string> numbers;
  for (const auto& [first, second] : pairs) {
    for (const rt::DateTime day : {first, second}) {
      top_up.日期框1.SetValue(day);
      top_up.编辑框5.SetText("10");
      Answer();
      Answer(rt::kAnswerNo);
      top_up.TopUp();
    }
  }
  ASSERT_EQ(parties_test::BoxTexts(script).size(), 2 * 2 * pairs.size());
  const std::string documents = tarvin::CardDocumentTablePath(module.GoodsFolder(), 2024);
  const parties_test::TableTexts records = Texts(documents);
  for (const std::vector<std::string>& record : records)
    EXPECT_TRUE(numbers.insert(record[2]).second) << record[2] << " twice";
  std::multiset<std::string> in_ledger;
  for (const auto& row : Texts(tarvin::ReconciliationLedgerPath(folder.path(), tarvin::kIncomingLedger)))
    in_ledger.insert(row[1]);
  EXPECT_EQ(in_ledger, std::multiset<std::string>(numbers.begin(), numbers.end()));
  EXPECT_EQ(numbers.count("CZ800001240111t1") + numbers.count("CZ800001241101t1"), 2u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardWindowsTest, OpeningsAndTopUpsRefuseAmountsThatAreNoFigureOrNotAboveZero) {
  const std::string ledger = tarvin::ReconciliationLedgerPath(folder.path(), tarvin::kIncomingLedger);
  const auto before = std::vector{Texts(Customers()), Texts(ledger), Texts(module.VoucherTable())};
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const char* const not_above_zero = "金额必须大于0";
  const struct {
    bool top_up;
    const char* amount;
    const char* message;
  } cases[] = {{false, "-300", not_above_zero},
               {false, "0", not_above_zero},
               {false, "", not_above_zero},
               {false, "0.00", not_above_zero},
               {false, "0.00000001", "当前余额：金额最多两位小数，请重新输入"},
               {false, "33.333", "当前余额：金额最多两位小数，请重新输入"},
               {false, "abc", "当前余额：金额格式错误，请重新输入"},
               {false, "1,00", "当前余额：金额格式错误，请重新输入"},
               {true, "-300", not_above_zero},
               {true, "0", not_above_zero},
               {true, "", not_above_zero},
               {true, "abc", "充值金额：金额格式错误，请重新输入"},
               {true, "50元", "充值金额：金额格式错误，请重新输入"},
               {true, "33.333", "充值金额：金额最多两位小数，请重新输入"}};
  for (const auto& c : cases) {
    Answer();
    if (c.top_up) {
      rt::GridMoveCursor(window.Grid(), 1, 0);  // 李明's card
      tarvin::CardTopUpWindow top_up(window);
      ASSERT_TRUE(top_up.Create());
      top_up.编辑框5.SetText(c.amount);
      top_up.TopUp();
    } else {
      OpenCard(window, c.amount);
    }
    EXPECT_EQ(parties_test::BoxTexts(script).back(), c.message) << c.top_up << c.amount;
    EXPECT_EQ((std::vector{Texts(Customers()), Texts(ledger), Texts(module.VoucherTable())}), before)
        << c.top_up << c.amount;
  }
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 2);
  // Read by the stored-text rule, "1,000" would open the card with 1.
  Answer(rt::kAnswerCancel);
  OpenCard(window, "1,000");
  EXPECT_EQ(FieldOf(Customers(), 2, "储值金额"), "1000");
  EXPECT_EQ(rt::GridCellText(window.Grid(), rt::GridRowCount(window.Grid()) - 1, 4), "1000");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CardWindowsTest, TheListPrintsWithoutThePasswordColumn) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const int width = rt::GridColumnWidth(window.Grid(), 3);
  window.ListPrint();
  const rt::print::Document* shown = rt::print::PreviewDocument(module.Print().table_print.Preview());
  ASSERT_NE(shown, nullptr);
  const std::vector<std::string> texts = DrawnTexts(*shown);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "持卡人"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "K001"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "密码"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "******"), texts.end());
  EXPECT_EQ(rt::GridColumnWidth(window.Grid(), 3), width);
  rt::DestroyWindow(module.Print().table_print.Preview());
}

TEST_F(CardWindowsTest, APasswordChangeNeedsTheRightAndANewPassword) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  window.RowToBoxes();
  window.PasswordChange();
  EXPECT_EQ(window.按钮4.Caption(), "保存密码");
  EXPECT_TRUE(window.密码框.Enabled());
  Answer();
  window.PasswordChange();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"*号内容不能空"}));
  window.密码框.SetText("9999");
  window.PasswordChange();
  EXPECT_EQ(window.按钮4.Caption(), "修改密码");
  EXPECT_EQ(window.密码框.Text(), "");
  EXPECT_TRUE(rt::VerifyPassword("9999", FieldOf(Customers(), 1, "储值密码")));
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 0}};
  module.OpenCustomerModule(1);
  Answer();
  window.PasswordChange();
  EXPECT_EQ(parties_test::BoxTexts(script).back(),
            "你没有操作权限\n请拥有管理员权的操作员在操作员权限设置中为您的分组开通“级别设置”权限");
}

// 王芳 has no card: a password saved for her would be a card's password without a card. It is
// refused with its way forward, and once 开户 has given her a card, her password changes.
TEST_F(CardWindowsTest, APasswordForACustomerWithoutACardIsRefusedUntilTheCardIsOpened) {
  tarvin::CardWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  window.NewEntry();
  window.组合框1.SetListIndex(1);
  window.HolderPick();
  ASSERT_EQ(window.储值编号框.Text(), "800002");
  window.PasswordChange();
  window.密码框.SetText("2222");
  Answer();
  window.PasswordChange();
  EXPECT_EQ(parties_test::BoxTexts(script).back(),
            tarvin::WithWayForward(std::string(tarvin::kNoCardForPassword), tarvin::kNoCardWayForward));
  EXPECT_EQ(FieldOf(Customers(), 2, "储值密码"), "");
  EXPECT_EQ(FieldOf(Customers(), 2, "储值卡号"), "");

  Answer(rt::kAnswerCancel);
  OpenCard(window, "50");
  ASSERT_EQ(FieldOf(Customers(), 2, "储值卡号"), "K002");
  window.PasswordChange();
  window.密码框.SetText("3333");
  window.PasswordChange();
  EXPECT_TRUE(rt::VerifyPassword("3333", FieldOf(Customers(), 2, "储值密码")));
  EXPECT_TRUE(surprises.empty());
}

// An empty card list or name list would read as a shop without cards or customers.
TEST_F(CardWindowsTest, AListThatCannotBeReadSaysWhichTable) {
  const struct {
    std::string table;
    std::function<void(tarvin::CardWindow&)> read;  // after the window was made intact
  } cases[] = {
      {Customers(), nullptr},
      {module.LevelTable(), [](tarvin::CardWindow& w) { w.组合框2.SetListIndex(0); }},
      {module.RegionTable(), [](tarvin::CardWindow& w) { w.组合框2.SetListIndex(1); }},
      {Customers(),
       [](tarvin::CardWindow& w) {
         w.组合框2.SetListIndex(1);
         w.列表框2.SetListIndex(0);
       }},
      {Customers(), [](tarvin::CardWindow& w) { w.CardListFill(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tarvin::ShownFileName(c.table));
    std::string kept;
    ASSERT_TRUE(rt::ReadFileBytes(c.table, kept));
    tarvin::CardWindow window(module, 0);
    const auto cut = [&] {
      const std::filesystem::path file = rt::ToOsPath(c.table);
      std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    };
    if (!c.read) cut();
    const std::size_t before = parties_test::BoxTexts(script).size();
    Answer();
    ASSERT_TRUE(window.Create());
    if (c.read) {
      cut();
      c.read(window);
    }
    const std::vector<std::string> texts = parties_test::BoxTexts(script);
    ASSERT_EQ(texts.size(), before + 1);
    EXPECT_EQ(texts.back().rfind("无法读取 " + tarvin::ShownFileName(c.table) + "（", 0), 0u) << texts.back();
    window.form.Destroy();
    ASSERT_TRUE(rt::WriteFileBytes(c.table, kept));
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
