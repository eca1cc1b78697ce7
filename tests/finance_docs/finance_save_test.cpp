/*
 * Saves finance documents of each type into table files on disk and reads those files back to
 * check what a save stores, how it numbers things and what it refuses. A test fills a document,
 * passes it through the fixture's save, then compares the messages and voucher number with the
 * voucher, party, ledger and year tables. Saves within one test share those tables, so a repeated
 * document number is refused, and expected balances and voucher numbers depend on the order of the
 * saves. Refusals are proved by comparing full table texts taken before the attempt with those
 * after it.
 */
#include "finance_docs/finance_save.h"

#include <cmath>
#include <limits>

#include "core/read_result.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_tables.h"
#include "finance_docs/finance_vouchers.h"
#include "finance_fixture.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocMode;
using tarvin::FinanceDocument;
namespace fin_type = tarvin::fin_type;

// One voucher line as read back: 号, 行次, 摘要, 总账科目, 核算科目, 明细科目, 借方, 贷方, 方向.
std::vector<std::string> Line(const TableTexts& pz, int row) {
  // Records start at index 1 of a TableTexts, so a record number is used here unshifted; the
  // callers subtract one from size() for the same reason. Column 5 is skipped and checked
  // separately by the voucher test. An index past the end throws through at() instead of reading
  // stray memory.
  const std::vector<std::string>& r = pz.at(row);
  return {r[3], r[4], r[6], r[7], r[8], r[9], r[10], r[11], r[12]};
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FinanceSaveTest : public FinanceFixture {};

// Saves the nine documents one after another into the same tables, comparing each one's new
// voucher lines field by field. The lines must also balance and carry the document's number, which
// ties them back to it.
TEST_F(FinanceSaveTest, EachTypeWritesItsBalancedVoucher) {
  struct Case {
    const char* what;
    FinanceDocument doc;
    std::vector<std::vector<std::string>> lines;
  };
  FinanceDocument receipt = Document(fin_type::k收货款, "SH1", "1200");
  receipt.name = "城西商场";
  receipt.party_code = "K001";
  // Fund type 2 puts the debit on 银行存款 with the bank account as its detail. The cash payment below
  // leaves the field as the fixture set it and is booked against 现金.
  receipt.fund_type = 2;
  receipt.bank_account = "工行东街";
  receipt.purpose = "三月货款";
  FinanceDocument payment = Document(fin_type::k付货款, "FH1", "500");
  payment.name = "红星鞋厂";
  payment.party_code = "G001";
  FinanceDocument income = Document(fin_type::k其他收入, "ST1", "80");
  income.name = "李四";
  income.purpose = "废品";
  // A transfer books the bank account chosen as its name, whatever the hidden bank-account box
  // still holds from an earlier goods payment.
  FinanceDocument draw = Document(fin_type::k存款转现金, "ZX1", "300");
  draw.name = "工行东街";
  draw.bank_account = "建行西街";
  FinanceDocument deposit = Document(fin_type::k现金转存款, "ZY1", "300");
  deposit.name = "工行东街";
  FinanceDocument loan = Document(fin_type::k职工借款, "FJ1", "300");
  loan.name = "王五";
  loan.party_code = "Y001";
  loan.purpose = "出差";
  FinanceDocument expense = Document(fin_type::k日常报销, "TX1", "40");
  expense.name = "办公费";
  FinanceDocument claim_pays = Document(fin_type::k借款报销, "TJ1", "30");
  claim_pays.name = "王五";
  claim_pays.party_code = "Y001";
  // Choice 1 is the claim where cash is still paid out: bills of 130 are met by the loan of 100
  // and 30 in cash, giving one debit and two credits.
  claim_pays.balance_choice = 1;
  claim_pays.last_balance = "100";
  claim_pays.expense_amount = "130";
  claim_pays.expense_account = "差旅费";
  // Copied so that the party and expense account stay the same; the number must change or the save
  // would be refused as a duplicate. With choice 0 the employee hands cash back: the loan of 1000
  // is cleared by bills of 800 and 200 in cash, so cash is now a debit.
  FinanceDocument claim_returns = claim_pays;
  claim_returns.number = "TJ2";
  claim_returns.balance_choice = 0;
  claim_returns.last_balance = "1000";
  claim_returns.expense_amount = "800";
  claim_returns.amount = "200";
  const Case cases[] = {
      {"收货款 by cheque",
       receipt,
       {{"1", "1", "三月货款", "银行存款", "银行存款", "工行东街", "1200", "0", "真"},
        {"1", "2", "三月货款", "应收账款", "应收账款", "城西商场", "0", "1200", "真"}}},
      {"付货款 in cash",
       payment,
       {{"1", "1", "", "应付账款", "应付账款", "红星鞋厂", "500", "0", "假"},
        {"1", "2", "", "现金", "现金", "", "0", "500", "真"}}},
      {"其他收入",
       income,
       {{"1", "1", "废品", "现金", "现金", "", "80", "0", "真"},
        {"1", "2", "收到其他款项。废品", "营业外收入", "营业外收入", "", "0", "80", "假"}}},
      {"存款转现金",
       draw,
       {{"1", "1", "提现。", "银行存款", "银行存款", "工行东街", "0", "300", "真"},
        {"1", "2", "", "现金", "现金", "", "300", "0", "真"}}},
      {"现金转存款",
       deposit,
       {{"1", "1", "存款。", "银行存款", "银行存款", "工行东街", "300", "0", "真"},
        {"1", "2", "", "现金", "现金", "", "0", "300", "真"}}},
      {"职工借款",
       loan,
       {{"1", "1", "借款报销，出差", "其他应收款", "其他应收款", "王五", "300", "0", "真"},
        {"1", "2", "出差", "现金", "现金", "", "0", "300", "真"}}},
      {"日常报销",
       expense,
       {{"1", "1", "个人借款。", "管理费用", "管理费用", "办公费", "40", "0", "真"},
        {"1", "2", "", "现金", "现金", "", "0", "40", "真"}}},
      {"借款报销 还应付给",
       claim_pays,
       {{"1", "1", "个人借款。", "管理费用", "管理费用", "差旅费", "130", "0", "真"},
        {"1", "2", "", "现金", "现金", "", "0", "30", "真"},
        {"1", "3", "", "其他应收款", "其他应收款", "王五", "0", "100", "真"}}},
      {"借款报销 有应退回款 with cash",
       claim_returns,
       {{"1", "1", "个人借款。", "管理费用", "管理费用", "差旅费", "800", "0", "真"},
        {"1", "2", "", "现金", "现金", "", "200", "0", "真"},
        {"1", "3", "借款报销，", "其他应收款", "其他应收款", "王五", "0", "1000", "真"}}},
  };
  // The documents with a party code move that party's balance in a business save, so the parties
  // have to exist first. A goods payment without a party is refused, as RefusalsWriteNothing
  // shows.
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  AddParty(Receivables(), "Y001", "王五", "ww", 2000);
  int voucher = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted before the save, so that this document's lines are the records from before + 1
    // onward.
    const int before = Count(Vouchers());
    const tarvin::FinanceSaveResult result = Save(c.doc);
    ASSERT_TRUE(result.ok) << MessageTexts(result.messages)[0];
    EXPECT_EQ(MessageTexts(result.messages), std::vector<std::string>{"保存成功"});
    // All nine documents fall in one month, so each save must take the next voucher number, 1 to
    // 9.
    EXPECT_EQ(result.voucher_number, ++voucher);
    const TableTexts pz = Texts(Vouchers());
    // Stops the test when the line count is off, since the loop below indexes rows by the expected
    // count.
    ASSERT_EQ(pz.size() - 1, before + c.lines.size());
    double debit = 0, credit = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      std::vector<std::string> expected = c.lines[i];
      // The number written in the case table is a placeholder. The real one depends on how many
      // cases ran before, so cases can be added or reordered without editing it.
      expected[0] = std::to_string(voucher);
      EXPECT_EQ(Line(pz, before + 1 + i), expected);
      const std::vector<std::string>& row = pz[before + 1 + i];
      EXPECT_EQ(row[5], "假");
      EXPECT_EQ(row[19], "张会计");
      EXPECT_EQ(row[22], c.doc.number);
      EXPECT_EQ(row[24], "真");
      debit += std::stod(row[10]);
      credit += std::stod(row[11]);
    }
    // Compares with a tolerance because the sums are doubles added line by line.
    EXPECT_NEAR(debit, credit, 1e-9);
  }
}

// Checks the claim's arithmetic at the edge between accepted and refused. A refusal must leave no
// voucher lines and no change to the employee's balance.
TEST_F(FinanceSaveTest, ExpenseClaimFundBalanceAtItsBounds) {
  AddParty(Receivables(), "Y001", "王五", "ww", 100);
  struct Case {
    const char* what;
    int choice;
    const char* loan;
    const char* cash;
    const char* bills;
    bool saved;
    std::size_t lines;
  };
  // With choice 0, bills plus cash may not exceed the loan: 100.01 + 0 against 100 is refused. 0.2
  // + 0.1 against 0.3 is over by about 5.6e-17 in doubles and must still pass, so a bare
  // comparison would be wrong. With choice 1, a loan of 200 against bills of 130 and no cash is
  // refused. A cash amount of zero leaves two voucher lines instead of three.
  const Case cases[] = {
      // Amounts are typed to the cent; what the bounds still meet is binary noise.
      {"cash of zero", 1, "100", "0.00", "130", true, 2},
      {"returns, a gap of binary noise", 0, "0.3", "0.1", "0.2", true, 3},
      {"returns, a cent short", 0, "100", "0", "100.01", false, 0},
      {"pays, loan above bills and cash", 1, "200", "0", "130", false, 0},
  };
  // Gives each case its own document number, so that a case cannot fail as a duplicate of an
  // earlier one.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinanceDocument d = Document(fin_type::k借款报销, "TJ" + std::to_string(++n), c.cash);
    d.name = "王五";
    d.party_code = "Y001";
    d.balance_choice = c.choice;
    d.last_balance = c.loan;
    d.expense_amount = c.bills;
    // Taken inside the loop because accepted cases add lines and move the balance; a refused case
    // is compared with the state just before it.
    const int before = Count(Vouchers());
    const TableTexts parties = Texts(Receivables());
    const tarvin::FinanceSaveResult result = Save(d);
    EXPECT_EQ(result.ok, c.saved);
    EXPECT_EQ(static_cast<std::size_t>(Count(Vouchers()) - before), c.lines);
    if (!c.saved) {
      EXPECT_EQ(MessageTexts(result.messages), std::vector<std::string>{"资金平衡选择错误"});
      EXPECT_EQ(Texts(Receivables()), parties);
    }
  }
}

// Checks that a save changes the right party table, adds one row to the ledger for money in or
// money out, and leaves the other ledger alone.
TEST_F(FinanceSaveTest, BusinessSavesMoveBalancesAndAppendToTheRightLedger) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  AddParty(Receivables(), "Y001", "王五", "ww", 0);
  struct Case {
    FinanceDocument doc;
    std::string table;
    std::string balance;
    std::string ledger;
  };
  FinanceDocument payment = Document(fin_type::k付货款, "FH080305t1", "500");
  payment.party_code = "G001";
  payment.name = "红星鞋厂";
  FinanceDocument receipt = Document(fin_type::k收货款, "SH080305t2", "1200");
  receipt.party_code = "K001";
  receipt.name = "城西商场";
  FinanceDocument loan = Document(fin_type::k职工借款, "FJ080305t3", "300");
  loan.party_code = "Y001";
  loan.name = "王五";
  FinanceDocument claim = Document(fin_type::k借款报销, "TJ080305t4", "30");
  claim.party_code = "Y001";
  claim.name = "王五";
  claim.balance_choice = 1;
  claim.last_balance = "100";
  claim.expense_amount = "130";
  FinanceDocument returns = Document(fin_type::k借款报销, "TJ080305t5", "50");
  returns.party_code = "Y001";
  returns.name = "王五";
  returns.balance_choice = 0;
  returns.last_balance = "200";
  returns.expense_amount = "100";
  FinanceDocument income = Document(fin_type::k其他收入, "ST080305t6", "80");
  income.name = "李四";
  income.party_code = "610";
  // The order matters, because the loan and both claims move the same employee's balance. It goes
  // 0 + 300 = 300 for the loan, then 300 - (130 - 30) = 200 for the claim paid out in cash, then
  // 200 - (100 + 50) = 50 for the one with cash returned. The returned cash is money in, so that
  // claim goes to the incoming ledger while the other goes to the outgoing one.
  const Case cases[] = {
      {payment, Suppliers(), "700", Outgoing()},  {receipt, Customers(), "300", Incoming()},
      {loan, Receivables(), "300", Outgoing()},   {claim, Receivables(), "200", Outgoing()},
      {returns, Receivables(), "50", Incoming()}, {income, "", "", Incoming()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc.number);
    const TableTexts customers = Texts(Customers());
    const TableTexts other_ledger = Texts(c.ledger == Incoming() ? Outgoing() : Incoming());
    const int ledger_rows = Count(c.ledger);
    ASSERT_TRUE(Save(c.doc).ok);
    if (!c.table.empty()) {
      EXPECT_EQ(FieldOf(c.table, 1, "挂账金额"), c.balance);
      EXPECT_EQ(FieldOf(c.table, 1, "上次单据号"), c.doc.number);
    } else {
      // Other income has a party code but no balance to move, so the customer table must stay as
      // it was.
      EXPECT_EQ(Texts(Customers()), customers);
    }
    ASSERT_EQ(Count(c.ledger), ledger_rows + 1);
    EXPECT_EQ(Texts(c.ledger == Incoming() ? Outgoing() : Incoming()), other_ledger);
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(c.ledger, ""));
    // The new row is appended, so it is the last record. The table is opened after the save and
    // opened afresh for each case.
    ASSERT_TRUE(ledger.Goto(ledger.RecordCount()));
    EXPECT_EQ(ledger.ReadText("单据编号"), c.doc.number);
    EXPECT_EQ(ledger.ReadNumber("应收金额"), rt::TextToNumber(c.doc.amount));
    EXPECT_EQ(ledger.ReadNumber("现收金额"), rt::TextToNumber(c.doc.amount));
    EXPECT_EQ(ledger.ReadNumber("挂账金额"), 0);
    EXPECT_EQ(ledger.ReadText("收款人"), "张会计");
  }
}

// The payment is dated 18:45, yet its ledger row must hold the same day value as kToday. The
// second save then shows what voucher-making mode leaves out: the supplier balance and the ledger
// row.
TEST_F(FinanceSaveTest, TheLedgerDateCarriesNoTimeAndVoucherModeTouchesNoParty) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  FinanceDocument payment = Document(fin_type::k付货款, "FH1", "500");
  payment.name = "红星鞋厂";
  payment.party_code = "G001";
  payment.date = rt::DateTime::FromParts(2008, 3, 5, 18, 45);
  ASSERT_TRUE(Save(payment).ok);
  rt::TableFile ledger;
  ASSERT_TRUE(ledger.Open(Outgoing(), ""));
  ASSERT_TRUE(ledger.Goto(1));
  EXPECT_EQ(ledger.ReadDate("日期").Days(), kToday.Days());

  // Taken after the business save, so the comparison isolates what the second save does. The new
  // number below is needed because the first is already stored.
  const TableTexts suppliers = Texts(Suppliers());
  const TableTexts outgoing = Texts(Outgoing());
  payment.number = "FH2";
  const tarvin::FinanceSaveResult result = Save(payment, FinanceDocMode::kVoucherMaking);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(MessageTexts(result.messages), std::vector<std::string>{"保存完成"});
  EXPECT_EQ(Texts(Suppliers()), suppliers);
  EXPECT_EQ(Texts(Outgoing()), outgoing);
  // Voucher-making mode still stores the document itself, so the year table holds both.
  EXPECT_EQ(Count(paths.year_table), 2);
}

// The next number is the highest of the same year and month plus one. The seeded 5 of March 2007
// and 9 of February 2008 must not count, so March 2008 continues from 2 to 3 and 4.
TEST_F(FinanceSaveTest, VouchersAreNumberedPerYearAndMonth) {
  AddVoucher(2007, 3, 5);  // an earlier March
  AddVoucher(2008, 2, 9);
  AddVoucher(2008, 3, 2);
  FinanceDocument d = Document(fin_type::k日常报销, "TX1", "10");
  d.name = "办公费";
  EXPECT_EQ(Save(d).voucher_number, 3);
  d.number = "TX2";
  EXPECT_EQ(Save(d).voucher_number, 4);
  d.number = "TX3";
  // Changing the month text alone, with the date left as it was, is enough to start the numbering
  // again at 1.
  d.month = "4";
  EXPECT_EQ(Save(d).voucher_number, 1);
}

// The limit on typed numbers does not stop the save from numbering past it: the first document
// gets one more than that limit. Once the month holds kLastVoucherNumber, the save is refused and
// writes nothing.
TEST_F(FinanceSaveTest, AMonthWithoutAVoucherNumberLeftRefusesTheClaimWithThatReason) {
  AddVoucher(2008, 3, tarvin::kLargestTypedVoucherNumber);
  FinanceDocument d = Document(fin_type::k日常报销, "TX1", "10");
  d.name = "办公费";
  EXPECT_EQ(Save(d).voucher_number, tarvin::kLargestTypedVoucherNumber + 1);
  AddVoucher(2008, 3, tarvin::kLastVoucherNumber);  // from older data
  d.number = "TX2";
  // These are taken after the first save, which did write, so they cover the refused one alone.
  const TableTexts year = Texts(paths.year_table);
  const TableTexts pz = Texts(Vouchers());
  const TableTexts outgoing = Texts(Outgoing());
  const tarvin::FinanceSaveResult refused = Save(d);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(MessageTexts(refused.messages), std::vector<std::string>{"本月凭证号已达上限，无法再编号"});
  EXPECT_EQ(Texts(paths.year_table), year);
  EXPECT_EQ(Texts(Vouchers()), pz);
  EXPECT_EQ(Texts(Outgoing()), outgoing);
}

// The serial is the highest used for the day plus one, shared by all document types. A year table
// that is empty or does not exist gives 1.
TEST_F(FinanceSaveTest, TheDaysSerialFollowsTheHighestSavedOfEveryTypeTypedOrNot) {
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", kToday), 1);
  FinanceDocument a = Document(fin_type::k其他收入, "ST080305t1", "1");
  FinanceDocument b = Document(fin_type::k日常报销, "TX080305t2", "1");
  FinanceDocument other_day = Document(fin_type::k日常报销, "TX080304t1", "1");
  other_day.date = rt::DateTime::FromParts(2008, 3, 4, 23, 59);
  for (FinanceDocument* d : {&a, &b, &other_day}) ASSERT_TRUE(Save(*d).ok);
  // The highest serial on the 5th is 2, so the next is 3; asking at another time of day makes no
  // difference.
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", rt::DateTime::FromParts(2008, 3, 5, 9, 0)), 3);
  // A number typed past the count: the next is after it, not the count's.
  ASSERT_TRUE(Save(Document(fin_type::k其他收入, "ST080305t9", "1")).ok);
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", kToday), 10);
  EXPECT_EQ(tarvin::FinanceDocNumber(Path("cwk\\missing.edb"), "", kToday), 1);
  // Numbered on the 6th, then dated the 7th before the save: the 6th's next number is not it again.
  FinanceDocument moved = Document(fin_type::k日常报销, "TX080306t4", "1");
  moved.date = rt::DateTime::FromParts(2008, 3, 7, 10, 0);
  ASSERT_TRUE(Save(moved).ok);
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", rt::DateTime::FromParts(2008, 3, 6, 9, 0)), 5);
  // The moved document counts for both days, the one in its number and the one it is dated, so
  // either day continues at 5.
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", rt::DateTime::FromParts(2008, 3, 7, 9, 0)), 5);
}

// The serial is the day's highest + 1 up to the largest int; the number it makes then still fits
// 单据号 whole, for every type and the longest date parts.
TEST(FinanceDocSerialTest, TheDaysLastSerialLeavesNoRoomAndEverySerialsNumberFitsItsField) {
  constexpr int kLast = std::numeric_limits<int>::max();
  const struct {
    // The highest serial is passed as a double, which holds every 32-bit int exactly, so the cases
    // next to the limit are not blurred by rounding. A result of 0 means no serial is left.
    double highest;
    int serial;
  } cases[] = {{-1, 1}, {0, 1}, {2, 3}, {kLast - 1, kLast}, {kLast, 0}};
  for (const auto& c : cases) EXPECT_EQ(tarvin::FinanceDocSerialAfter(c.highest), c.serial) << c.highest;
  // Stays 0 if the field is not found, which makes the length checks below fail instead of passing
  // unnoticed.
  int width = 0;
  for (const rt::FieldDesc& field : tarvin::FinanceDocumentFields())
    if (field.name == "单据号") width = field.length;
  const int items = static_cast<int>(tarvin::FinanceTypeItems().size());
  for (int type = 0; type < items; ++type) {
    // Month, day and serial are all at their widest. A number shaped like those in the other
    // tests, FH081231t2147483647, takes 19 bytes.
    const std::string number = tarvin::FinanceDocNumberText(type, "2008", "12", "31", kLast);
    EXPECT_LE(static_cast<int>(number.size()), width) << number;
  }
}

// A number is checked twice, and the two checks answer with different messages, so the test can
// tell which of them refused.
TEST_F(FinanceSaveTest, ADocumentNumberIsStoredOnce) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  FinanceDocument d = Document(fin_type::k付货款, "FH080305t1", "500");
  d.name = "红星鞋厂";
  d.party_code = "G001";
  ASSERT_TRUE(Save(d).ok);
  const TableTexts year = Texts(paths.year_table);
  const TableTexts pz = Texts(Vouchers());
  const TableTexts suppliers = Texts(Suppliers());
  const TableTexts outgoing = Texts(Outgoing());
  // Checked first, as the window does.
  EXPECT_EQ(MessageTexts(Save(d).messages), std::vector<std::string>{"编号重复，不能保存"});
  // A second window that passed its first check before the first one saved: the check inside the
  // change refuses it, nothing written.
  const tarvin::FinanceSaveResult late =
      tarvin::SaveFinanceDocumentTables(d, FinanceDocMode::kBusiness, paths, "", "张会计");
  // Calling the table save directly skips the first check, so this refusal comes from the one made
  // inside the change.
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(MessageTexts(late.messages), std::vector<std::string>{"编号重复，请修改"});
  EXPECT_EQ(Texts(paths.year_table), year);
  EXPECT_EQ(Texts(Vouchers()), pz);
  EXPECT_EQ(Texts(Suppliers()), suppliers);
  EXPECT_EQ(Texts(Outgoing()), outgoing);
  // The number every handover row of the ledgers carries: a receipt under it would be taken for a
  // handover, and its cash left out of the cashier's takings.
  FinanceDocument income = Document(fin_type::k其他收入, std::string(tarvin::kHandoverNumber), "80");
  income.name = "李四";
  income.party_code = "610";
  const TableTexts incoming = Texts(Incoming());
  EXPECT_EQ(MessageTexts(Save(income).messages), std::vector<std::string>{"编号重复，不能保存"});
  EXPECT_EQ(Texts(Incoming()), incoming);
  EXPECT_EQ(Texts(paths.year_table), year);
}

// Each case spoils a document in one way and expects the exact messages, icon values included. No
// case may write, so numbers can repeat between cases.
TEST_F(FinanceSaveTest, RefusalsWriteNothing) {
  FinanceDocument no_type = Document(fin_type::k付货款, "FH1", "5");
  no_type.type_text.clear();
  FinanceDocument separator = Document(fin_type::k付货款, "X1", "5");
  separator.type_index = 3;
  separator.type_text = "————";
  FinanceDocument no_number = Document(fin_type::k付货款, "", "5");
  FinanceDocument no_choice = Document(fin_type::k借款报销, "TJ1", "5");
  no_choice.party_code = "Y001";
  FinanceDocument no_party = Document(fin_type::k付货款, "FH2", "5");
  FinanceDocument bad_bills = Document(fin_type::k借款报销, "TJ2", "5");
  bad_bills.balance_choice = 1;
  // A comma is accepted where it groups thousands, as in "1,200" in a later test; "1,20" has two
  // digits after it and is a format error.
  bad_bills.expense_amount = "1,20";
  FinanceDocument long_maker = Document(fin_type::k付货款, "FH5", "5");
  // Chinese characters take two bytes in these texts, so this is 2 + 19 = 21 bytes, one past the
  // limit.
  long_maker.maker = "张" + std::string(19, 'm');
  FinanceDocument long_name = Document(fin_type::k日常报销, "TX9", "5");
  // 49 + 2 = 51 bytes, one more than 明细科目 holds. The failure comes while the voucher is being
  // written, so this case also checks that a save already under way leaves nothing behind.
  long_name.name = std::string(49, 'n') + "王";
  struct Case {
    FinanceDocument doc;
    std::vector<tarvin::FinanceMessage> messages;
  };
  const Case cases[] = {
      {no_type, {{"没有保存的内容", 32}}},
      {separator, {{"请选择类型名称", 0}}},
      {no_number, {{"请填写单据编号", 32}}},
      {no_choice, {{"请确定一种资金平衡情况", 0}}},
      {no_party, {{"单位名称须从列表中选择，请重新选择", 0}, {"保存失败", 16}}},
      // "abc" was saved with zero amounts.
      {Document(fin_type::k付货款, "FH3", "abc"), {{"金额：金额格式错误，请重新输入", 32}}},
      {Document(fin_type::k付货款, "FH4", ""), {{"金额：请填写金额", 32}}},
      {Document(fin_type::k付货款, "FH5", "33.333"), {{"金额：金额最多两位小数，请重新输入", 32}}},
      {bad_bills, {{"抵作费用金额：金额格式错误，请重新输入", 32}}},
      // A typed number longer than its field would be cut.
      {Document(fin_type::k付货款, std::string(21, '1'), "5"), {{"单据编号不能超过20个字节，请修改", 32}}},
      // The maker goes into the vouchers' 制单 and the ledger's 收款人, 20 bytes each.
      {long_maker, {{"制单人不能超过20个字节，请修改", 32}}},
      // 单位名称 goes into the vouchers' 明细科目, 50 bytes: the table and the engine's reason come with
      // the failure.
      {long_name,
       {{"无法写入 " + tarvin::ShownFileName(Vouchers()) + "（“明细科目”最多50个字节），保存失败", 16}}},
  };
  // Taken once for all cases, so a write by any of them shows up in that case and those after it.
  const TableTexts year = Texts(paths.year_table);
  const TableTexts pz = Texts(Vouchers());
  const TableTexts outgoing = Texts(Outgoing());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc.number + c.doc.type_text);
    const tarvin::FinanceSaveResult result = Save(c.doc);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, c.messages);
    EXPECT_EQ(Texts(paths.year_table), year);
    EXPECT_EQ(Texts(Vouchers()), pz);
    EXPECT_EQ(Texts(Outgoing()), outgoing);
  }
}

// A balance moved by amounts whose difference carries binary noise is stored as its cent:
// 128.25 − 124.93 is 3.3199999999999932 in doubles, 0.1 + 0.2 is 0.30000000000000004.
TEST_F(FinanceSaveTest, BalancesMovedByAmountsAreStoredAsTheirCent) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 128.25);
  AddParty(Receivables(), "Y001", "王五", "ww", 0);
  FinanceDocument receipt = Document(fin_type::k收货款, "SH080305t1", "124.93");
  receipt.party_code = "K001";
  receipt.name = "城西商场";
  ASSERT_TRUE(Save(receipt).ok);
  int serial = 1;
  // Two separate saves are needed: the second adds 0.2 to the 0.1 read back from the table, which
  // is where the noise would arise.
  for (const char* lent : {"0.1", "0.2"}) {
    FinanceDocument loan = Document(fin_type::k职工借款, "FJ080305t" + std::to_string(++serial), lent);
    loan.party_code = "Y001";
    loan.name = "王五";
    ASSERT_TRUE(Save(loan).ok);
  }
  const auto balance = [](const std::string& path) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "") && table.Goto(1));
    return std::pair(table.ReadNumber("挂账金额"), table.ReadText("挂账金额"));
  };
  // The number is compared exactly with the double nearest to 3.32, so a stored 3.3199999999999932
  // would fail; the text is checked as well.
  EXPECT_EQ(balance(Customers()), std::pair(3.32, std::string("3.32")));
  EXPECT_EQ(balance(Receivables()), std::pair(0.3, std::string("0.3")));
}

TEST_F(FinanceSaveTest, AnAmountIsBookedAsTyped) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 5000);
  int serial = 0;
  double balance = 5000;
  // A thousands comma, a currency sign and full-width digits all have to be read as 1200. The
  // balance therefore falls from 5000 to 3800, 2600 and 1400.
  for (const char* typed : {"1,200", "￥1200", "１２００"}) {
    SCOPED_TRACE(typed);
    FinanceDocument payment = Document(fin_type::k付货款, "FH080305t" + std::to_string(++serial), typed);
    payment.party_code = "G001";
    payment.name = "红星鞋厂";
    const tarvin::FinanceSaveResult result = Save(payment);
    ASSERT_TRUE(result.ok);
    balance -= 1200;
    EXPECT_EQ(rt::TextToNumber(FieldOf(Suppliers(), 1, "挂账金额")), balance);
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(Vouchers(), ""));
    // The last record is the payment's second line, the cash credit.
    ASSERT_TRUE(vouchers.Goto(vouchers.RecordCount()));
    EXPECT_EQ(vouchers.ReadNumber("贷方金额"), 1200);
    // Each save adds one record to the year table, so the serial is also the record's position.
    EXPECT_EQ(rt::TextToNumber(FieldOf(paths.year_table, serial, "金额")), 1200);
  }
}

// Moves both the clock and the table path into 2009, where no table exists yet. The save has to
// create it and still make the year table's backup.
TEST_F(FinanceSaveTest, TheFirstOfJanuaryMakesTheNewYearsTable) {
  rt::SetClockForTest(rt::DateTime::FromParts(2009, 1, 1, 8, 0));
  paths.year_table = tarvin::FinanceYearTablePath(Path("cwk"), "2009");
  ASSERT_FALSE(rt::FileExists(paths.year_table));
  FinanceDocument d = Document(fin_type::k日常报销, "TX090101t1", "10");
  // The document holds its date as separate texts and as a date value, so all of them are moved
  // together.
  d.year = "2009";
  d.month = "1";
  d.day = "1";
  d.date = rt::DateTime::FromParts(2009, 1, 1);
  EXPECT_EQ(tarvin::FinanceDocNumber(paths.year_table, "", d.date), 1);
  const tarvin::FinanceSaveResult result = Save(d);
  ASSERT_TRUE(result.ok) << MessageTexts(result.messages)[0];
  EXPECT_EQ(Count(paths.year_table), 1);
  EXPECT_EQ(FieldOf(paths.year_table, 1, "单据号"), "TX090101t1");
  EXPECT_TRUE(rt::FileExists(Path("lsk\\cwtbf.edb")));
}

TEST_F(FinanceSaveTest, TheRecordKeepsTenSummaryItemsAndRefusesTheirSeparator) {
  FinanceDocument d = Document(fin_type::k日常报销, "TX1", "40");
  d.name = "办公费";
  d.purpose = "买纸";
  d.accountant = "赵";
  d.attachments = "2";
  d.reconciliation = "\r\n费用报销无对账信息,但要记住保存，否则不会入账";
  ASSERT_TRUE(Save(d).ok);
  // Ten items with nine separators between them. Empty items keep their place, so 赵 is first, 张会计
  // fifth, 买纸 sixth and the attachment count 2 ninth; a reader of the record finds them by
  // position.
  EXPECT_EQ(FieldOf(paths.year_table, 1, "综合"), "赵$$$$张会计$买纸$$$2$6");
  EXPECT_EQ(FieldOf(paths.year_table, 1, "内容"), d.reconciliation);
  EXPECT_EQ(FieldOf(paths.year_table, 1, "单位名"), "办公费");
  EXPECT_EQ(FieldOf(paths.year_table, 1, "金额"), "40");
  // A "$" in any item, the maker's name too, would shift the items after it: refused, not dropped.
  for (std::string FinanceDocument::*item : {&FinanceDocument::purpose, &FinanceDocument::maker}) {
    // Built afresh for each field, so the separator sits in one item at a time. TX2 can be used
    // twice because the first refusal stored nothing.
    FinanceDocument refused = Document(fin_type::k日常报销, "TX2", "40");
    refused.*item = "赵$钱";
    const TableTexts before = Texts(paths.year_table);
    const tarvin::FinanceSaveResult result = Save(refused);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(MessageTexts(result.messages), std::vector<std::string>{"“赵$钱”中不能有分隔符“$”，请修改"});
    EXPECT_EQ(Texts(paths.year_table), before);
  }
}

// The reconciliation text and a line's summary (the type's words, then 用途) are composed for the
// document: its record keeps them whole, the vouchers' 对账信息 (100 bytes) and 摘要 (60) their
// starts, cut where a character ends.
TEST_F(FinanceSaveTest, TheVouchersKeepTheStartsOfLongComposedTexts) {
  FinanceDocument d = Document(fin_type::k日常报销, "TX1", "40");
  d.name = "办公费";
  d.reconciliation = "a" + rt::Repeat("王", 60);
  d.purpose = rt::Repeat("纸", 40);
  ASSERT_TRUE(Save(d).ok);
  EXPECT_EQ(FieldOf(paths.year_table, 1, "内容"), d.reconciliation);
  EXPECT_NE(FieldOf(paths.year_table, 1, "综合").find(d.purpose), std::string::npos);
  // The text is 1 + 60 × 2 = 121 bytes. 49 characters end at byte 99 and a fiftieth would end at
  // 101, so 99 of the 100 bytes are used.
  EXPECT_EQ(FieldOf(Vouchers(), 1, "对账信息"), "a" + rt::Repeat("王", 49));
  const std::string summary = FieldOf(Vouchers(), 1, "摘要");
  // A cut between two-byte characters can leave one byte of the 60 unused, so 59 is accepted too.
  // Ending in two whole characters shows that none was split.
  EXPECT_GE(summary.size(), 59u);
  EXPECT_LE(summary.size(), 60u);
  EXPECT_TRUE(summary.ends_with("纸纸")) << rt::GbkToUtf8(summary);
}

}  // namespace
}  // namespace finance_test
