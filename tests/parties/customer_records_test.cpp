#include "parties/customer_records.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/voucher_writers.h"
#include "core/key_change.h"
#include "parties/party_rules.h"
#include "parties_fixture.h"
#include "runtime/cipher/cipher.h"

namespace {

using parties_test::CustomerOf;
using tarvin::CustomerOutcome;
using tarvin::PartyWriteStep;

class CustomerRecordsTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddLevel("金卡", 0.8, "可");
    AddLevel("普通", 1.0, "否");
    AddRegion(10001, "城东");
  }
  // The customer the tests start from, as the hub row shows it.
  static tarvin::CustomerTexts Stored() {
    return CustomerOf({"800001", "李明", "李明", "金卡", "", "", "人民路1号", "0", "0", "13900000000", "城东",
                       "120", "", "lm", "0.8"});
  }
  void AddStored() {
    const tarvin::CustomerTexts t = Stored();
    AddCustomer({t.begin(), t.end()});
  }
};

TEST_F(CustomerRecordsTest, NumberingCountsUpFromTheFirstCandidateToAFreeNumber) {
  const struct {
    std::vector<std::string> taken;
    std::string proposed;
  } cases[] = {
      {{}, "800001"},                                        // empty table: the start
      {{"800001"}, "800003"},                                // start + n + 1
      {{"800001", "800004"}, "800005"},                      // the candidate is taken once
      {{"800004", "800005"}, "800006"},                      // taken twice: counts on, never a duplicate
      {{"800001", "800004", "800005", "800006"}, "800007"},  // a run of taken numbers
      {{"800002", "800009"}, "800004"},                      // gaps below the candidate stay unused
  };
  for (const auto& c : cases) {
    const auto stored = Texts(Customers());
    for (std::size_t r = 1; r < stored.size(); ++r)
      ASSERT_EQ(tarvin::CustomerDelete(module, stored[r][0]).outcome, CustomerOutcome::kDone);
    for (const std::string& number : c.taken) AddCustomer({number, "客户" + number});
    EXPECT_EQ(tarvin::CustomerNextNumber(module, Customers(), module.CustomerIndex("dwbh.enx"), 800001),
              c.proposed)
        << c.taken.size();
    EXPECT_EQ(tarvin::PartyNextNumber(module, Customers(), 800001), c.proposed) << c.taken.size();
  }
  EXPECT_EQ(tarvin::PartyNextNumber(module, module.SupplierTable(), 900001), "900001");
  EXPECT_EQ(tarvin::PartyNextNumber(module, module.OtherReceivableTable(), 700001), "700001");
}

TEST_F(CustomerRecordsTest, AddRefusesIncompleteOrTakenCustomersAndWritesNothing) {
  AddStored();
  OpenCardOf("800001", "K001", "1", "10");
  const auto before_customers = Texts(Customers());
  const auto before_accounts = Texts(Accounts());
  const tarvin::CustomerLevelTerms credit{"0.8", "可"};
  const struct {
    const char* what;
    tarvin::CustomerTexts edited;
    tarvin::CustomerLevelTerms level;
    CustomerOutcome outcome;
    const char* message;
  } cases[] = {
      {"no number", CustomerOf({"", "王芳"}), credit, CustomerOutcome::kEmptyNumberOrName,
       "客户编号名称不能为空"},
      {"no name", CustomerOf({"800003", ""}), credit, CustomerOutcome::kEmptyNumberOrName,
       "客户编号名称不能为空"},
      {"a blank number", CustomerOf({" ", "王芳"}), credit, CustomerOutcome::kEmptyNumberOrName,
       "客户编号名称不能为空"},
      {"no level shown",
       CustomerOf({"800003", "王芳"}),
       {},
       CustomerOutcome::kNoLevelShown,
       "可否挂账不能为空"},
      {"credit without region", CustomerOf({"800003", "王芳"}), credit, CustomerOutcome::kNoRegion,
       "请选择区域"},
      {"number taken", CustomerOf({"800001", "王芳", "", "金卡", "", "", "", "", "", "", "城东"}), credit,
       CustomerOutcome::kNumberTaken, "编号重复，请修改"},
      {"name taken", CustomerOf({"800003", "李明", "", "金卡", "", "", "", "", "", "", "城东"}), credit,
       CustomerOutcome::kNameTaken, "名称重复，请修改"},
      // a blank at an end lists as the same number
      {"number taken, a blank after it",
       CustomerOf({"800001 ", "王芳", "", "金卡", "", "", "", "", "", "", "城东"}), credit,
       CustomerOutcome::kNumberTaken, "编号重复，请修改"},
      // a document without a customer names "默认": its ledger rows would be this customer's
      {"named as no customer", CustomerOf({"800003", "默认", "", "金卡", "", "", "", "", "", "", "城东"}),
       credit, CustomerOutcome::kReservedName, "“默认”表示未选单位，不能用作编号或名称，请修改"},
      {"numbered as no customer", CustomerOf({"默认", "王芳", "", "金卡", "", "", "", "", "", "", "城东"}),
       credit, CustomerOutcome::kReservedName, "“默认”表示未选单位，不能用作编号或名称，请修改"},
      // the card window refuses a second holder of one card; the editor writes the same field
      {"card number taken", CustomerOf({"800003", "王芳", "", "金卡", "", "K001 ", "", "", "", "", "城东"}),
       credit, CustomerOutcome::kCardTaken, "卡号重复，请修改"},
  };
  for (const auto& c : cases) {
    const tarvin::CustomerResult result = tarvin::CustomerAdd(module, c.edited, c.level);
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    EXPECT_EQ(tarvin::MessageOf(result.outcome, tarvin::CustomerOperation::kAdd).text, c.message) << c.what;
    EXPECT_EQ(Texts(Customers()), before_customers) << c.what;
    EXPECT_EQ(Texts(Accounts()), before_accounts) << c.what;
  }
  // A level without credit needs no region; letter case makes another name.
  EXPECT_EQ(tarvin::CustomerAdd(module, CustomerOf({"800003", "李明A"}), {"1", "否"}).outcome,
            CustomerOutcome::kDone);
}

TEST_F(CustomerRecordsTest, AddStoresTheLevelsDiscountAndOpensTheDetailAccount) {
  tarvin::CustomerTexts edited = CustomerOf(
      {"800001", "王芳", "王芳", "金卡", "", "", "解放路", "", "", "137", "城东", "", "******", "wf"});
  const tarvin::CustomerResult result = tarvin::CustomerAdd(module, edited, {"0.8", "可"});
  ASSERT_EQ(result.outcome, CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 1, "折扣"), "0.8");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值密码"), "");  // never taken from the editor
  EXPECT_EQ(result.stored[1], "王芳");
  EXPECT_EQ(result.stored[14], "0.8");
  EXPECT_EQ(Texts(Accounts()).back(), (std::vector<std::string>{"", "", "应收账款", "王芳", "0", "真"}));

  edited = CustomerOf({"800003", "赵强", "", "普通", "", "", "", "", "", "", "", "56.5"});
  ASSERT_EQ(tarvin::CustomerAdd(module, edited, {"1", "否"}).outcome, CustomerOutcome::kDone);
  EXPECT_EQ(Texts(Accounts()).back(), (std::vector<std::string>{"", "", "应收账款", "赵强", "56.5", "真"}));
  // The backups of the last write.
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.TemporaryFolder(), "bf1.edb")));
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.TemporaryFolder(), "bf2.edb")));
}

TEST_F(CustomerRecordsTest, TypedFiguresAreStoredAsTheirNumbersOrRefusedWithNothingWritten) {
  AddStored();
  const auto customers = Texts(Customers());
  const auto accounts = Texts(Accounts());
  // 积分 (field 8), 储值金额 (9) and 挂账金额 (12) of a new customer.
  const struct {
    int field;
    const char* typed;
    const char* message;
  } refused[] = {
      {8, "12分", "积分：数量格式错误，请重新输入"},
      {9, "1,00", "储值金额：金额格式错误，请重新输入"},
      {12, "abc", "挂账金额：金额格式错误，请重新输入"},
      {8, "12.345", "积分：数量最多两位小数，请重新输入"},
      {9, "33.333", "储值金额：金额最多两位小数，请重新输入"},
      {12, "￥1,200.125", "挂账金额：金额最多两位小数，请重新输入"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    tarvin::CustomerTexts edited = CustomerOf({"800003", "赵强", "", "普通", "", "", "", "", "", "", "", ""});
    edited[static_cast<std::size_t>(c.field - 1)] = c.typed;
    const tarvin::CustomerResult result = tarvin::CustomerAdd(module, edited, {"1", "否"});
    EXPECT_EQ(result.outcome, CustomerOutcome::kBadFigure);
    EXPECT_EQ(result.bad_figure.field, c.field);
    EXPECT_EQ(tarvin::MessageOf(result, tarvin::CustomerOperation::kAdd).text, c.message);
    EXPECT_EQ(Texts(Customers()), customers);
    EXPECT_EQ(Texts(Accounts()), accounts);
  }
  // Read by the stored-text rule, "1,200" would be booked as 1.
  const tarvin::CustomerTexts edited =
      CustomerOf({"800003", "赵强", "", "普通", "", "", "", "１２", "", "", "", "￥1,200"});
  const tarvin::CustomerResult added = tarvin::CustomerAdd(module, edited, {"1", "否"});
  ASSERT_EQ(added.outcome, CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 2, "挂账金额"), "1200");
  EXPECT_EQ(FieldOf(Customers(), 2, "积分"), "12");
  EXPECT_EQ(Texts(Accounts()).back(), (std::vector<std::string>{"", "", "应收账款", "赵强", "1200", "真"}));

  // A modify reads only what the operator changed.
  tarvin::CustomerTexts changed = added.stored;
  changed[11] = "2,500";
  ASSERT_EQ(tarvin::CustomerModify(module, added.stored, changed, {"1", "否"}).outcome,
            CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 2, "挂账金额"), "2500");
  changed[7] = "十";
  EXPECT_EQ(tarvin::CustomerModify(module, added.stored, changed, {"1", "否"}).outcome,
            CustomerOutcome::kBadFigure);
  EXPECT_EQ(FieldOf(Customers(), 2, "积分"), "12");
}

TEST_F(CustomerRecordsTest, AFailureAtEitherWriteLeavesBothTablesAsTheyWere) {
  AddStored();
  AddCustomer({"800002", "赵六"});  // nothing holds him: a delete reaches its writes
  const auto before_customers = Texts(Customers());
  const auto before_accounts = Texts(Accounts());
  tarvin::CustomerTexts renamed = Stored();
  renamed[1] = "李明明";
  for (const PartyWriteStep step : {PartyWriteStep::kPartyTable, PartyWriteStep::kDetailAccount}) {
    const auto add = tarvin::CustomerAdd(module, CustomerOf({"800003", "王芳"}), {"1", "否"}, step);
    EXPECT_EQ(add.outcome, CustomerOutcome::kWriteFailed);
    EXPECT_EQ(tarvin::MessageOf(add.outcome, tarvin::CustomerOperation::kAdd).text, "添加失败");
    EXPECT_EQ(tarvin::CustomerModify(module, Stored(), renamed, {"0.8", "可"}, step).outcome,
              CustomerOutcome::kWriteFailed);
    EXPECT_EQ(tarvin::CustomerDelete(module, "800002", step).outcome, CustomerOutcome::kWriteFailed);
    EXPECT_EQ(Texts(Customers()), before_customers);
    EXPECT_EQ(Texts(Accounts()), before_accounts);
  }
}

TEST_F(CustomerRecordsTest, AModifyAfterAPostingKeepsTheBalancesTheOperatorLeftAlone) {
  AddStored();
  // Posting changed the balances after the hub row was read.
  WriteCustomer(1, {{"挂账金额", 300.0}, {"积分", 45.0}, {"储值金额", 80.0}, {"上次单据号", "LS0001"}});
  tarvin::CustomerTexts edited = Stored();
  edited[9] = "13911111111";
  const tarvin::CustomerResult result = tarvin::CustomerModify(module, Stored(), edited, {"0.8", "可"});
  ASSERT_EQ(result.outcome, CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 1, "联系电话"), "13911111111");
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "300");
  EXPECT_EQ(FieldOf(Customers(), 1, "积分"), "45");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "80");
  EXPECT_EQ(FieldOf(Customers(), 1, "上次单据号"), "LS0001");
  // The grid row shows what is stored; the detail account was not touched.
  EXPECT_EQ(result.stored[11], "300");
  EXPECT_EQ(FieldOf(Accounts(), 1, "挂账金额"), "120");

  // A rename alone gives the account the stored balance; a changed balance is the operator's.
  edited = result.stored;
  edited[1] = "李明(东)";
  ASSERT_EQ(tarvin::CustomerModify(module, result.stored, edited, {"0.8", "可"}).outcome,
            CustomerOutcome::kDone);
  EXPECT_EQ(Texts(Accounts()).back(),
            (std::vector<std::string>{"", "", "应收账款", "李明(东)", "300", "真"}));
  tarvin::CustomerTexts loaded = edited;
  edited[11] = "50";
  ASSERT_EQ(tarvin::CustomerModify(module, loaded, edited, {"0.9", "可"}).outcome, CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "50");
  EXPECT_EQ(FieldOf(Customers(), 1, "折扣"), "0.9");
  EXPECT_EQ(FieldOf(Accounts(), 1, "挂账金额"), "50");
}

// A customer's detail account keeps its voucher lines, opening balances and contact data under
// its new name; a supplier of the old name keeps its own.
TEST_F(CustomerRecordsTest, ARenameTakesTheDetailsLinesBalancesAndContactDataAlong) {
  AddStored();
  BookDetail("应收账款", "李明");
  BookDetail("应付账款", "李明");
  tarvin::CustomerTexts edited = Stored();
  edited[1] = "李明(东)";
  const std::vector<std::vector<std::string>> old_names(3, {"李明", "李明"});
  EXPECT_EQ(
      tarvin::CustomerModify(module, Stored(), edited, {"0.8", "可"}, PartyWriteStep::kDetailAccount).outcome,
      CustomerOutcome::kWriteFailed);
  EXPECT_EQ(BookedNames(), old_names);
  ASSERT_EQ(tarvin::CustomerModify(module, Stored(), edited, {"0.8", "可"}).outcome, CustomerOutcome::kDone);
  EXPECT_EQ(BookedNames(), (std::vector<std::vector<std::string>>(3, {"李明(东)", "李明"})));
}

TEST_F(CustomerRecordsTest, AModifyRefusesANumberOrNameAnotherCustomerHolds) {
  AddStored();
  AddCustomer({"800003", "王芳", "", "普通"});
  OpenCardOf("800003", "K003", "1", "10");
  const auto before = Texts(Customers());
  // Another customer's number, name or card (blanks at the ends not counting: they list alike).
  const struct {
    std::size_t field;
    const char* typed;
    CustomerOutcome outcome;
  } taken[] = {
      {0, "800003", CustomerOutcome::kNumberTaken},
      {0, " 800003", CustomerOutcome::kNumberTaken},
      {1, "王芳", CustomerOutcome::kNameTaken},
      {5, "K003", CustomerOutcome::kCardTaken},
      {5, " K003 ", CustomerOutcome::kCardTaken},
      {1, "默认", CustomerOutcome::kReservedName},
      {3, "", CustomerOutcome::kLevelEmpty},
      // no number or name: a document made with her would post as a walk-in's, her detail as ""
      {0, "", CustomerOutcome::kEmptyNumberOrName},
      {0, " ", CustomerOutcome::kEmptyNumberOrName},
      {1, "", CustomerOutcome::kEmptyNumberOrName},
  };
  tarvin::CustomerTexts edited;
  for (const auto& c : taken) {
    edited = Stored();
    edited[c.field] = c.typed;
    EXPECT_EQ(tarvin::CustomerModify(module, Stored(), edited, {"0.8", "可"}).outcome, c.outcome) << c.typed;
  }
  tarvin::CustomerTexts missing = Stored();
  missing[0] = "800009";
  EXPECT_EQ(tarvin::CustomerModify(module, missing, Stored(), {"0.8", "可"}).outcome,
            CustomerOutcome::kNumberMissing);
  EXPECT_EQ(Texts(Customers()), before);
  // Keeping its own number and name is no duplicate.
  edited = Stored();
  edited[2] = "李先生";
  EXPECT_EQ(tarvin::CustomerModify(module, Stored(), edited, {"0.8", "可"}).outcome, CustomerOutcome::kDone);
}

TEST_F(CustomerRecordsTest, TheEditorNeverWritesTheCardPassword) {
  AddStored();
  OpenCardOf("800001", "K01", "6688", "10");
  const std::string hash = FieldOf(Customers(), 1, "储值密码");
  tarvin::CustomerTexts loaded = Stored();
  loaded[5] = "K01";
  loaded[8] = "10";
  loaded[12] = "******";
  tarvin::CustomerTexts edited = loaded;
  edited[12] = "1234";
  edited[6] = "新地址";
  const auto result = tarvin::CustomerModify(module, loaded, edited, {"0.8", "可"});
  ASSERT_EQ(result.outcome, CustomerOutcome::kDone);
  EXPECT_EQ(FieldOf(Customers(), 1, "储值密码"), hash);
  EXPECT_EQ(result.stored[12], "******");
}

// A customer who owes, holds card money or points, or whose detail accounts have lines, keeps her
// record and accounts, and the box says what holds her; one nothing holds goes with her accounts.
TEST_F(CustomerRecordsTest, DeleteIsRefusedWhileAHolderKeepsAFigureOrALine) {
  AddStored();                                                         // owes 120
  AddCustomer({"800003", "王芳", "", "普通", "", "", "", "0", "50"});  // 50 on her card
  AddCustomer({"800004", "赵强", "", "普通", "", "", "", "30"});       // 30 points
  AddCustomer({"800005", "孙丽"});
  BookDetail("储值金", "孙丽");  // a card payment's voucher line, opening row and contact data
  AddCustomer({"800006", "周杰"});
  const auto before_customers = Texts(Customers());
  const auto before_accounts = Texts(Accounts());
  const auto before_books = BookedNames();
  const struct {
    const char* number;
    const char* said;
  } held[] = {
      {"800001", "发现客户“李明”有挂账金额，不能删除\n请先在公司客户设置中将挂账金额改为0"},
      {"800003", "发现客户“王芳”有储值卡余额，不能删除\n请先在公司客户设置中将储值金额改为0"},
      {"800004", "发现客户“赵强”有积分，不能删除\n请先在公司客户设置中将积分改为0"},
      {"800005", "客户“孙丽”的明细科目储值金\\孙丽尚有余额10，不能删除\n请先结清余额后再删除"},
  };
  for (const auto& c : held) {
    const tarvin::CustomerResult result = tarvin::CustomerDelete(module, c.number);
    EXPECT_EQ(result.outcome, CustomerOutcome::kHeld) << c.number;
    EXPECT_EQ(tarvin::MessageOf(result, tarvin::CustomerOperation::kDelete).text, c.said);
  }
  EXPECT_EQ(Texts(Customers()), before_customers);
  EXPECT_EQ(Texts(Accounts()), before_accounts);
  EXPECT_EQ(BookedNames(), before_books);
  EXPECT_EQ(tarvin::CustomerDelete(module, "800009").outcome, CustomerOutcome::kWriteFailed);
  EXPECT_EQ(tarvin::MessageOf(CustomerOutcome::kWriteFailed, tarvin::CustomerOperation::kDelete).text,
            "删除失败");

  ASSERT_EQ(tarvin::CustomerDelete(module, "800006").outcome, CustomerOutcome::kDone);
  EXPECT_EQ(Texts(Customers()).size(), before_customers.size() - 1);
  for (const auto& row : Texts(Accounts())) EXPECT_NE(row[3], "周杰");
}

// A settled customer goes though vouchers of hers stay: her record goes, her 应收账款 detail stays in
// the chart with its lines, so the ledgers still read her history, and a new customer cannot take
// her name (and her ledger) over. While the detail's lines leave a balance, the refusal says so and
// how to go on.
TEST_F(CustomerRecordsTest, ASettledCustomerGoesAndTheLedgersStillReadHerHistory) {
  ASSERT_EQ(tarvin::CustomerAdd(module, CustomerOf({"800007", "吴用"}), {"1", "否"}).outcome,
            CustomerOutcome::kDone);
  const tarvin::AccountingModule vouchers_unit(context);
  accounting_test::WindowVouchers vouchers(vouchers_unit, "现金", "真");
  int number = 0;
  const auto book = [&](double debit, double credit) {
    vouchers.Line({2025, 3, ++number}, 8, "应收账款", "吴用", debit, credit, "真", "赊销");
  };
  book(100, 0);  // a sale on account
  book(0, 60);   // part paid
  const tarvin::CustomerResult owed = tarvin::CustomerDelete(module, "800007");
  EXPECT_EQ(owed.outcome, CustomerOutcome::kHeld);
  EXPECT_EQ(tarvin::MessageOf(owed, tarvin::CustomerOperation::kDelete).text,
            "客户“吴用”的明细科目应收账款\\吴用尚有余额40，不能删除\n请先结清余额后再删除");

  book(0, 40);  // the rest paid: settled
  ASSERT_EQ(tarvin::CustomerDelete(module, "800007").outcome, CustomerOutcome::kDone);
  for (const auto& row : Texts(Customers())) EXPECT_NE(row[1], "吴用");
  const tarvin::AccountingModule books(context);
  std::vector<std::string> details;
  ASSERT_TRUE(tarvin::ReadDetailNames(books, "slkm.edb", "应收账款", details));
  EXPECT_NE(std::find(details.begin(), details.end(), "吴用"), details.end());
  // The three-column ledger of 应收账款\吴用, as its window reads it.
  const tarvin::LedgerBook ledger = tarvin::ReadLedgerBook(books, tarvin::LedgerSource::kVoucherLines,
                                                           {"2025", "1", "12"}, {"应收账款", "吴用", "真"});
  ASSERT_TRUE(ledger.lines.has_value());
  ASSERT_EQ(ledger.lines->size(), 3u);
  EXPECT_EQ((*ledger.lines)[0][5], "100");
  EXPECT_EQ((*ledger.lines)[2][6], "40");

  const tarvin::CustomerResult again =
      tarvin::CustomerAdd(module, CustomerOf({"800008", "吴用"}), {"1", "否"});
  EXPECT_EQ(again.outcome, CustomerOutcome::kNameTaken);
  EXPECT_EQ(
      tarvin::MessageOf(again, tarvin::CustomerOperation::kAdd).text,
      "名称重复，请修改\n明细科目应收账款\\吴用是已删除客户“吴用”留在账中的历史，新客户不能使用这个名称\n" +
          std::string(tarvin::kKeptNameWayForward));
}

}  // namespace
