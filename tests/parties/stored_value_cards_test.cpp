#include "parties/stored_value_cards.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/ledger_books.h"
#include "core/read_result.h"
#include "parties_fixture.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"

namespace {

using tarvin::CardOutcome;
using tarvin::CardWriteStep;

rt::DateTime Day(int year, int month, int day) { return rt::DateTime::FromParts(year, month, day); }

class StoredValueCardsTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddCustomer({"800001", "李明", "", "金卡", "", "", "", "0", "0"});
    AddCustomer({"800002", "王芳", "", "金卡", "", "K002", "", "0", "120"});
  }
  std::string Documents(int year) const { return tarvin::CardDocumentTablePath(module.GoodsFolder(), year); }
  std::string Ledger() const {
    return tarvin::ReconciliationLedgerPath(folder.path(), tarvin::kIncomingLedger);
  }
  std::string Vouchers() const { return module.VoucherTable(); }
  // Every table a card receipt writes.
  std::vector<parties_test::TableTexts> All(int year) const {
    std::vector<parties_test::TableTexts> all{Texts(Customers()), Texts(Ledger()), Texts(Vouchers()),
                                              Texts(Accounts())};
    if (rt::FileExists(Documents(year))) all.push_back(Texts(Documents(year)));
    return all;
  }
  static tarvin::CardOpening Opening() { return {"800001", "K001", "李明", "6688", "200"}; }
};

TEST_F(StoredValueCardsTest, DocumentNumbersCountPerDayAcrossCustomers) {
  const auto opened = tarvin::CardOpen(module, Opening(), Day(2024, 3, 7));
  ASSERT_EQ(opened.outcome, CardOutcome::kDone) << opened.error;
  EXPECT_EQ(opened.document_number, "CZ800001240307t1");
  EXPECT_EQ(tarvin::CardTopUp(module, "800002", "王芳", 10, Day(2024, 3, 7)).document_number,
            "CZ800002240307t2");
  EXPECT_EQ(tarvin::CardTopUp(module, "800001", "李明", 10, Day(2024, 3, 7)).document_number,
            "CZ800001240307t3");
  EXPECT_EQ(tarvin::CardTopUp(module, "800001", "李明", 10, Day(2024, 11, 12)).document_number,
            "CZ800001241112t1");
  // Another year's table of its own: the clock's year is not the receipt's.
  EXPECT_EQ(tarvin::CardTopUp(module, "800001", "李明", 10, Day(2025, 3, 7)).document_number,
            "CZ800001250307t1");
  EXPECT_EQ(Texts(Documents(2024)).size(), 5u);
  EXPECT_EQ(Texts(Documents(2025)).size(), 2u);
}

TEST_F(StoredValueCardsTest, AnOpeningWritesCustomerDocumentLedgerAndVoucherTogether) {
  // A voucher of March 2023 numbered 7 and one of March 2024 numbered 2.
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(Vouchers(), Password()));
  tarvin::VoucherLineRecord old;
  old.年 = 2023;
  old.月 = 3;
  old.号 = 7;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, old));
  old.年 = 2024;
  old.号 = 2;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, old));
  vouchers.Close();

  const auto opened = tarvin::CardOpen(module, Opening(), Day(2024, 3, 7));
  ASSERT_EQ(opened.outcome, CardOutcome::kDone) << opened.error;
  EXPECT_EQ(FieldOf(Customers(), 1, "储值卡号"), "K001");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "200");
  const std::string stored = FieldOf(Customers(), 1, "储值密码");
  EXPECT_NE(stored, "6688");
  EXPECT_TRUE(rt::VerifyPassword("6688", stored));

  const auto documents = Texts(Documents(2024));
  ASSERT_EQ(documents.size(), 2u);
  const std::vector<std::string>& document = documents[1];
  ASSERT_EQ(document.size(), 28u);
  EXPECT_EQ(document[0], Day(2024, 3, 7).ToText());
  EXPECT_EQ(document[1], "充值");
  EXPECT_EQ(document[2], "CZ800001240307t1");
  EXPECT_EQ(document[3], "李明");
  EXPECT_EQ(document[4], "800001");
  EXPECT_EQ(document[7], "1");
  EXPECT_EQ(document[12], "张会计");
  EXPECT_EQ(document[23], "200");
  EXPECT_EQ(document[24], "200");

  EXPECT_EQ(Texts(Ledger()).back(),
            (std::vector<std::string>{Day(2024, 3, 7).ToText(), "CZ800001240307t1", "李明", "张会计", "200",
                                      "200", "0", "0", "0", "0", "假"}));
  const auto lines = Texts(Vouchers());
  ASSERT_EQ(lines.size(), 5u);
  // 年 月 日 号 行次 颜色 摘要 总账科目 核算科目 明细科目 借方 贷方 方向 … 制单(19) … 单据编号(22)
  // 系统生成(24)
  for (std::size_t i : {3u, 4u}) {
    EXPECT_EQ(lines[i][3], "3");
    EXPECT_EQ(lines[i][6], "储值卡开户");
    EXPECT_EQ(lines[i][19], "张会计");
    EXPECT_EQ(lines[i][22], "CZ800001240307t1");
    EXPECT_EQ(lines[i][24], "假");
  }
  EXPECT_EQ(std::vector<std::string>(lines[3].begin() + 4, lines[3].begin() + 13),
            (std::vector<std::string>{"1", "假", "储值卡开户", "现金", "现金", "", "200", "0", "真"}));
  EXPECT_EQ(
      std::vector<std::string>(lines[4].begin() + 4, lines[4].begin() + 13),
      (std::vector<std::string>{"2", "假", "储值卡开户", "储值金", "储值金", "李明", "0", "200", "假"}));
}

TEST_F(StoredValueCardsTest, RefusedOpeningsWriteNothing) {
  const auto customers = Texts(Customers());
  const auto ledger = Texts(Ledger());
  const auto vouchers = Texts(Vouchers());
  const struct {
    const char* what;
    tarvin::CardOpening card;
    CardOutcome outcome;
  } cases[] = {
      {"no number", {"", "K001", "李明", "1", "5"}, CardOutcome::kEmptyBox},
      {"no card number", {"800001", "", "李明", "1", "5"}, CardOutcome::kEmptyBox},
      {"no holder", {"800001", "K001", "", "1", "5"}, CardOutcome::kEmptyBox},
      {"no password", {"800001", "K001", "李明", "", "5"}, CardOutcome::kEmptyBox},
      {"holds a card", {"800002", "K009", "王芳", "1", "5"}, CardOutcome::kCardExists},
      {"card in use", {"800001", "K002", "李明", "1", "5"}, CardOutcome::kCardExists},
      // blanks at the ends are no part of a card number: the list would show one card twice
      {"card in use, a blank after it", {"800001", "K002 ", "李明", "1", "5"}, CardOutcome::kCardExists},
      {"card in use, a blank before it", {"800001", " K002", "李明", "1", "5"}, CardOutcome::kCardExists},
      {"card number of blanks", {"800001", "   ", "李明", "1", "5"}, CardOutcome::kEmptyBox},
      {"no such customer", {"800009", "K009", "某人", "1", "5"}, CardOutcome::kNoCustomer},
      {"another name than the customer's", {"800001", "K009", "王芳", "1", "5"}, CardOutcome::kOtherHolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tarvin::CardOpen(module, c.card, Day(2024, 3, 7)).outcome, c.outcome) << c.what;
    EXPECT_EQ(Texts(Customers()), customers) << c.what;
    EXPECT_EQ(Texts(Ledger()), ledger) << c.what;
    EXPECT_EQ(Texts(Vouchers()), vouchers) << c.what;
    if (rt::FileExists(Documents(2024))) {
      EXPECT_EQ(Texts(Documents(2024)).size(), 1u) << c.what;
    }
  }
  EXPECT_EQ(tarvin::CardTopUp(module, "800009", "某人", 5, Day(2024, 3, 7)).outcome,
            CardOutcome::kNoCustomer);
  EXPECT_EQ(Texts(Ledger()), ledger);
}

TEST_F(StoredValueCardsTest, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  const auto before = All(2024);
  for (const CardWriteStep step : {CardWriteStep::kCustomer, CardWriteStep::kDocument, CardWriteStep::kLedger,
                                   CardWriteStep::kVoucher}) {
    EXPECT_EQ(tarvin::CardTopUp(module, "800001", "李明", 50, Day(2024, 3, 8), step).outcome,
              CardOutcome::kWriteFailed);
    tarvin::CardOpening other{"800003", "K003", "赵强", "1", "5"};
    AddCustomer({"800003", "赵强"});
    EXPECT_EQ(tarvin::CardOpen(module, other, Day(2024, 3, 8), step).outcome, CardOutcome::kWriteFailed);
    ASSERT_EQ(tarvin::CustomerDelete(module, "800003").outcome, tarvin::CustomerOutcome::kDone);
    EXPECT_EQ(All(2024), before);
  }
}

// A failed write says which table it was writing and why, for the card window to put before
// "保存失败"; a customer table that no longer reads is named as unread by every command.
TEST_F(StoredValueCardsTest, AFailedWriteSaysTheTableItWasWriting) {
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  const struct {
    CardWriteStep step;
    std::string table;
  } cases[] = {{CardWriteStep::kCustomer, Customers()},
               {CardWriteStep::kDocument, Documents(2024)},
               {CardWriteStep::kLedger, Ledger()},
               {CardWriteStep::kVoucher, Vouchers()}};
  for (const auto& c : cases) {
    const tarvin::CardResult failed =
        tarvin::CardTopUp(module, "800001", "李明", 50, Day(2024, 3, 8), c.step);
    EXPECT_EQ(failed.outcome, CardOutcome::kWriteFailed) << c.table;
    EXPECT_EQ(failed.error.rfind("无法写入 " + tarvin::ShownFileName(c.table), 0), 0u) << failed.error;
  }
  const std::filesystem::path customers = rt::ToOsPath(Customers());
  std::filesystem::resize_file(customers, std::filesystem::file_size(customers) / 2);
  const std::string unread = "无法读取 " + tarvin::ShownFileName(Customers()) + "（";
  const tarvin::CardResult topped = tarvin::CardTopUp(module, "800001", "李明", 50, Day(2024, 3, 8));
  EXPECT_EQ(topped.error.rfind(unread, 0), 0u) << topped.error;
  std::string failure;
  EXPECT_EQ(tarvin::CardPasswordChange(module, "800001", "1234", &failure), CardOutcome::kWriteFailed);
  EXPECT_EQ(failure.rfind(unread, 0), 0u) << failure;
}

TEST_F(StoredValueCardsTest, ATopUpAddsToTheStoredBalance) {
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  // A document paid from the card since.
  WriteCustomer(1, {{"储值金额", 120.0}});
  auto topped = tarvin::CardTopUp(module, "800001", "李明", 50, Day(2024, 3, 8));
  ASSERT_EQ(topped.outcome, CardOutcome::kDone);
  EXPECT_DOUBLE_EQ(topped.balance, 170);
  topped = tarvin::CardTopUp(module, "800001", "李明", 30, Day(2024, 3, 8));
  EXPECT_DOUBLE_EQ(topped.balance, 200);
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "200");
  const auto lines = Texts(Vouchers());
  EXPECT_EQ(lines.back()[6], "储值卡充值");
  EXPECT_EQ(lines.back()[11], "30");
}

TEST_F(StoredValueCardsTest, ATopUpBooksUnderTheCustomersNameAsItIsNow) {
  // Card payments book 储值金 under the customer's name; a list filled before a rename still says 李明.
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  ModifyCustomer("800001", {{1, "李明商行"}});
  const auto topped = tarvin::CardTopUp(module, "800001", "李明", 50, Day(2024, 3, 8));
  ASSERT_EQ(topped.outcome, CardOutcome::kDone) << topped.error;
  EXPECT_EQ(topped.holder, "李明商行");
  EXPECT_EQ(Texts(Documents(2024)).back()[3], "李明商行");
  EXPECT_EQ(Texts(Ledger()).back()[2], "李明商行");
  const auto lines = Texts(Vouchers());
  EXPECT_EQ(lines.back()[7], "储值金");
  EXPECT_EQ(lines.back()[9], "李明商行");
}

TEST_F(StoredValueCardsTest, ATopUpWhoseNumbersRanOutIsRefusedWithThatReason) {
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  // The opening's voucher and card document renumbered by hand: 99999999 stands for the month's
  // highest typed number, the fields' last values for what only an older build or an import leaves
  // (no window numbers past the highest a person may type, nor a day past 2147483647 documents).
  const auto set_voucher_number = [this](int number) {
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(Vouchers(), Password()));
    ASSERT_TRUE(vouchers.Goto(1) && vouchers.Write("号", number));
  };
  const auto set_serial = [this](int serial) {
    rt::TableFile documents;
    ASSERT_TRUE(documents.Open(Documents(2024), Password()));
    ASSERT_TRUE(documents.Goto(1) && documents.Write("总流水号", serial));
  };
  // A month holding the highest number a person may type still takes a top-up.
  set_voucher_number(tarvin::kLargestTypedVoucherNumber);
  ASSERT_EQ(tarvin::CardTopUp(module, "800001", "李明", 10, Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  EXPECT_EQ(Texts(Vouchers()).back()[3], std::to_string(tarvin::kLargestTypedVoucherNumber + 1));
  struct Case {
    const char* name;
    int voucher_number;
    int serial;
    std::string error;
  };
  const Case cases[] = {
      {"voucher number at the field's end", tarvin::kLastVoucherNumber, 1, "本月凭证号已达上限，无法再编号"},
      {"day's serial at the field's end", 1, 2147483647, "本日储值卡流水号已达上限，无法再编号"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_voucher_number(c.voucher_number);
    set_serial(c.serial);
    const auto before = All(2024);
    const auto refused = tarvin::CardTopUp(module, "800001", "李明", 10, Day(2024, 3, 7));
    EXPECT_EQ(refused.outcome, CardOutcome::kNoNumberLeft);
    EXPECT_EQ(refused.error, c.error);
    EXPECT_EQ(All(2024), before);
  }
}

// A customer's 编号 of 20 bytes leaves room for the day's serials below 10 on 2024-12-25 ("CZ", the
// 编号, "241225t9": 30 bytes, the voucher's 单据编号); the tenth would not fit whole, so it is refused
// before anything is written.
TEST_F(StoredValueCardsTest, ACardNumberTooLongForTheVoucherIsRefusedWithThatReason) {
  const std::string number(20, '8');
  ModifyCustomer("800001", {{0, number}});
  tarvin::CardOpening opening = Opening();
  opening.customer_number = number;
  const auto opened = tarvin::CardOpen(module, opening, Day(2024, 12, 25));
  ASSERT_EQ(opened.outcome, CardOutcome::kDone) << opened.error;
  EXPECT_EQ(opened.document_number, "CZ" + number + "241225t1");
  // The day's serials 2 … 8 taken by top-ups at the card window; the ninth still fits.
  for (int serial = 2; serial <= 8; ++serial)
    ASSERT_EQ(tarvin::CardTopUp(module, number, "李明", 10, Day(2024, 12, 25)).outcome, CardOutcome::kDone);
  const auto topped = tarvin::CardTopUp(module, number, "李明", 10, Day(2024, 12, 25));
  ASSERT_EQ(topped.outcome, CardOutcome::kDone) << topped.error;
  EXPECT_EQ(topped.document_number, "CZ" + number + "241225t9");
  const auto before = All(2024);
  const auto refused = tarvin::CardTopUp(module, number, "李明", 10, Day(2024, 12, 25));
  EXPECT_EQ(refused.outcome, CardOutcome::kNoNumberLeft);
  EXPECT_EQ(refused.error, tarvin::kCardNumberTooLong);
  EXPECT_EQ(All(2024), before);
}

// A balance an older build left with noise (a card used up by three sales) is topped up to the
// cent, and 0.1 + 0.2 is stored as 0.3, not 0.30000000000000004.
TEST_F(StoredValueCardsTest, ATopUpStoresTheBalanceAsItsCent) {
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2024, 3, 7)).outcome, CardOutcome::kDone);
  WriteCustomer(1, {{"储值金额", 100.0 - 19.99 - 10.1 - 69.91}});
  auto topped = tarvin::CardTopUp(module, "800001", "李明", 0.1, Day(2024, 3, 8));
  ASSERT_EQ(topped.outcome, CardOutcome::kDone);
  EXPECT_EQ(topped.balance, 0.1);
  topped = tarvin::CardTopUp(module, "800001", "李明", 0.2, Day(2024, 3, 8));
  EXPECT_EQ(topped.balance, 0.3);
  rt::TableFile customers;
  ASSERT_TRUE(customers.Open(Customers(), "") && customers.Goto(1));
  EXPECT_EQ(customers.ReadNumber("储值金额"), 0.3);
}

TEST_F(StoredValueCardsTest, APasswordChangeStoresOnlyAHash) {
  EXPECT_EQ(tarvin::CardPasswordChange(module, "800002", ""), CardOutcome::kEmptyBox);
  EXPECT_EQ(tarvin::CardPasswordChange(module, "800009", "1234"), CardOutcome::kNoCustomer);
  ASSERT_EQ(tarvin::CardPasswordChange(module, "800002", "1234"), CardOutcome::kDone);
  EXPECT_TRUE(rt::VerifyPassword("1234", FieldOf(Customers(), 2, "储值密码")));
  EXPECT_EQ(FieldOf(Customers(), 1, "储值密码"), "");
}

// A card's money is booked under 储值金\<holder>: its detail is made with the card, so 三栏明细账
// lists the card account; a top-up keeps the one detail. A customer whose detail this unit's chart
// lacks (her card opened in another unit's books) has it added in 科目设置, and a name of no
// customer is refused there as before.
TEST_F(StoredValueCardsTest, TheHoldersStoredValueDetailIsMadeWithTheCardAndListed) {
  const tarvin::AccountingModule books(context);
  accounting_test::AddAccount(books, "储值金", "假", tarvin::kThreeColumnAccount);
  const auto details = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::ReadDetailNames(books, "slkm.edb", "储值金", names));
    return names;
  };
  ASSERT_EQ(tarvin::CardOpen(module, Opening(), Day(2025, 3, 7)).outcome, CardOutcome::kDone);
  ASSERT_EQ(tarvin::CardTopUp(module, "800001", "李明", 50, Day(2025, 3, 9)).outcome, CardOutcome::kDone);
  EXPECT_EQ(details(), (std::vector<std::string>{"李明"}));
  const tarvin::LedgerBook ledger = tarvin::ReadLedgerBook(books, tarvin::LedgerSource::kVoucherLines,
                                                           {"2025", "1", "12"}, {"储值金", "李明", "假"});
  ASSERT_TRUE(ledger.lines.has_value());
  EXPECT_EQ(ledger.lines->size(), 2u);

  ASSERT_TRUE(tarvin::AddThreeColumnDetail(books, "储值金", "王芳", false).done);
  EXPECT_EQ(details(), (std::vector<std::string>{"李明", "王芳"}));
  EXPECT_EQ(tarvin::AddThreeColumnDetail(books, "储值金", "张三", false).message,
            std::string(tarvin::kPartyDetailMessage));
}

// The editor writes 储值金额 and 储值卡号 too: a customer may hold card money without a card number
// (typed when she was added, or her number cleared since). Her opening adds to that money.
TEST_F(StoredValueCardsTest, AnOpeningAddsToCardMoneyTheCustomerAlreadyHolds) {
  AddCustomer({"800003", "赵强", "", "金卡", "", "", "", "0", "80"});
  ModifyCustomer("800002", {{tarvin::customer_field::k储值卡号 - 1, ""}});
  const struct {
    tarvin::CardOpening card;
    std::string balance;
  } cases[] = {{{"800003", "K003", "赵强", "1", "200"}, "280"},
               {{"800002", "K009", "王芳", "2", "50.5"}, "170.5"}};
  for (const auto& c : cases) {
    const tarvin::CardResult opened = tarvin::CardOpen(module, c.card, Day(2024, 3, 7));
    ASSERT_EQ(opened.outcome, CardOutcome::kDone) << opened.error;
    EXPECT_EQ(rt::NumberToText(opened.balance), c.balance);
    tarvin::CustomerTexts stored;
    ASSERT_TRUE(tarvin::ReadStoredCustomer(module, c.card.customer_number, stored));
    EXPECT_EQ(stored[tarvin::customer_field::k储值金额 - 1], c.balance) << c.card.holder;
  }
}

}  // namespace
