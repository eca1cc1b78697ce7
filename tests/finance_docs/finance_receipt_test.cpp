/*
 * Checks the wording and arithmetic of the reconciliation text on plain FinanceDocument values,
 * with no window or table involved. Each test fills a document, passes it to FinanceReceiptText
 * and reads the optional parts of the result: the text, the new balance and the party code. A
 * document that cannot be worded gives a message in place of the text, and `stopped` tells the
 * harder refusals from the milder ones. The shorter wording printed on an expense claim comes from
 * a function of its own and is checked last.
 */
#include "finance_docs/finance_receipt.h"

#include <gtest/gtest.h>

#include "finance_docs/finance_doc_types.h"

namespace tarvin {
namespace {

// The type's caption is looked up by its index, so `type` must be a valid position in that list.
// The fund account, last number, last balance and balance choice keep their defaults until a test
// sets them.
FinanceDocument Doc(int type, const std::string& name, const std::string& amount) {
  FinanceDocument d;
  d.type_index = type;
  d.type_text = FinanceTypeItems()[type];
  d.year = "2008";
  d.month = "3";
  d.day = "5";
  d.name = name;
  d.amount = amount;
  return d;
}

// A 借款报销 of 王五: `choice` 0 returns the rest in cash, 1 pays it out.
FinanceDocument Claim(const std::string& amount, int choice, const std::string& lent,
                      const std::string& bills) {
  // `amount` is the cash that changes hands and `bills` what was spent. The balance left is lent -
  // amount - bills for choice 0, and lent + amount - bills for choice 1.
  FinanceDocument d = Doc(fin_type::k借款报销, "王五", amount);
  d.balance_choice = choice;
  d.last_balance = lent;
  d.expense_amount = bills;
  return d;
}

TEST(FinanceReceiptText, EachTypeWritesItsTextBalanceAndCode) {
  struct Case {
    const char* what;
    FinanceDocument doc;
    const char* text;
    const char* balance;  // "" none
    const char* code;     // "" none
  };
  FinanceDocument receipt = Doc(fin_type::k收货款, "城西商场", "1200");
  receipt.fund_account = "现金";
  receipt.last_number = "SH080301t1";
  receipt.last_balance = "1500";
  FinanceDocument payment = Doc(fin_type::k付货款, "红星鞋厂", "500");
  payment.fund_account = "银行存款";
  payment.last_number = "FH080201t2";
  payment.last_balance = "1200";
  // A loan raises the balance, 1000 + 500 = 1500, where the payment above lowers it, 1200 - 500 =
  // 700.
  FinanceDocument loan = Doc(fin_type::k职工借款, "王五", "500");
  loan.last_number = "FJ080101t1";
  loan.last_balance = "1000";
  FinanceDocument returns = Claim("200", 0, "1000", "800");
  returns.last_number = "FJ080101t1";
  // The copy keeps the loan of 1000 and the cash of 200, so only the direction and the bills
  // differ: 1000 + 200 - 1200 = 0 here, 1000 - 200 - 800 = 0 above.
  FinanceDocument pays = returns;
  pays.balance_choice = 1;
  pays.expense_amount = "1200";
  const Case cases[] = {
      {"收货款", receipt,
       "\r\n    "
       "今收到城西商场交来货款人民币（大写）：壹仟贰佰元整。(小写)"
       "：￥1200元。\r\n\r\n\r\n往来对账提示：上次单据编号："
       "SH080301t1。上次往来余额：1500元。累计对账余额：300元。\r\n\r\n如有不对，请来人来电与我们联系核对。",
       "300", ""},
      {"付货款", payment,
       "\r\n    "
       "向红星鞋厂付出货款人民币（大写）：伍佰元整。(小写)：￥500元。\r\n\r\n\r\n往来对账提示：上次单据编号："
       "FH080201t2。上次往来余额：1200元。累计对账余额：700元。\r\n\r\n如有不对，请来人来电与我们联系核对。",
       "700", ""},
      {"职工借款", loan,
       "\r\n    "
       "向王五借出人民币（大写）：伍佰元整。(小写)：￥500元。\r\n\r\n往来对账提示：上次单据编号：FJ080101t1。"
       "上次往来余额：1000。累计对账余额：1500。",
       "1500", ""},
      {"其他收入", Doc(fin_type::k其他收入, "李四", "80.5"),
       "\r\n    今收到李四交来其他款项人民币（大写）：捌拾元伍角。(小写)：￥80.5元。", "", "610"},
      {"存款转现金", Doc(fin_type::k存款转现金, "工行东街", "300"),
       "\r\n   从工行东街取出人民币（大写）：叁佰元整。(小写)：￥300元。", "", "620"},
      {"现金转存款", Doc(fin_type::k现金转存款, "工行东街", "300"),
       "\r\n    向工行东街存入人民币（大写）：叁佰元整。(小写)：￥300元。", "", "630"},
      {"日常报销", Doc(fin_type::k日常报销, "办公费", "40"),
       "\r\n费用报销无对账信息,但要记住保存，否则不会入账", "", "640"},
      {"借款报销 有应退回款", returns,
       "\r\n    员工王五共借款￥：1000元，本次报销人民币（大写）：捌佰元整。(小写)：￥800元。归还现金200元。"
       "上次单据编号为：FJ080101t1。尚有往来余额：0。",
       "0", ""},
      {"借款报销 还应付给", pays,
       "\r\n    "
       "员工王五共借款￥：1000元，本次报销人民币（大写）：壹仟贰佰元整。(小写)：￥1200元。退给现金200元。"
       "上次单据编号为：FJ080101t1。尚有往来余额：0。",
       "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReceiptTextResult result = FinanceReceiptText(c.doc);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(result.messages.empty());
    ASSERT_TRUE(result.text.has_value());
    EXPECT_EQ(*result.text, c.text);
    EXPECT_EQ(result.new_balance.value_or(""), c.balance);
    EXPECT_EQ(result.party_code.value_or(""), c.code);
  }
}

TEST(FinanceReceiptText, ABalanceMadeOfNoisyDifferencesIsItsCent) {
  FinanceDocument receipt = Doc(fin_type::k收货款, "城西商场", "124.93");
  receipt.fund_account = "现金";
  // 124.93 has no exact binary form, so 128.25 - 124.93 in doubles comes out slightly off 3.32.
  // The balance must be rounded to the cent before it is written. The claim reaches the same
  // difference through its bills, with no cash returned.
  receipt.last_balance = "128.25";
  for (const FinanceDocument& d : {receipt, Claim("0", 0, "128.25", "124.93")}) {
    SCOPED_TRACE(d.type_text);
    const ReceiptTextResult result = FinanceReceiptText(d);
    EXPECT_EQ(result.new_balance.value_or(""), "3.32");
    ASSERT_TRUE(result.text.has_value());
    EXPECT_NE(result.text->find("余额：3.32"), std::string::npos) << *result.text;
  }
}

TEST(FinanceReceiptText, MissingEntriesStopOrWriteNoText) {
  FinanceDocument no_day = Doc(fin_type::k收货款, "城西商场", "1200");
  no_day.day.clear();
  FinanceDocument no_name = Doc(fin_type::k付货款, "", "500");
  // This one lacks its balance choice too, yet only the message about the name is expected: the
  // name is checked first and ends the work.
  FinanceDocument claim_no_name = Doc(fin_type::k借款报销, "", "");
  FinanceDocument claim_no_amount = Doc(fin_type::k借款报销, "王五", "");
  // Complete but for the fund account, which a receipt needs. The 职工借款 case below has none either
  // and is refused for its amount alone.
  FinanceDocument no_fund = Doc(fin_type::k收货款, "城西商场", "1200");
  FinanceDocument no_choice = Doc(fin_type::k借款报销, "王五", "10");
  struct Case {
    const char* what;
    FinanceDocument doc;
    bool stopped;
    FinanceMessage message;
  };
  // The entries that stop carry 32 in their message and the two that do not carry 0. Either way
  // one message is given, and neither a text nor a balance.
  const Case cases[] = {
      {"no day", no_day, true, {"请填写时间", 32}},
      {"no name", no_name, true, {"项目填列不完整", 32}},
      {"claim without name", claim_no_name, true, {"项目填列不完整", 32}},
      {"no fund type", no_fund, false, {"项目填列不完整", 0}},
      {"no fund balance", no_choice, false, {"请确定一种资金平衡情况", 0}},
      {"amount as words",
       Doc(fin_type::k职工借款, "王五", "abc"),
       true,
       {"金额：金额格式错误，请重新输入", 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReceiptTextResult result = FinanceReceiptText(c.doc);
    EXPECT_EQ(result.stopped, c.stopped);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], c.message);
    EXPECT_FALSE(result.text.has_value());
    EXPECT_FALSE(result.new_balance.has_value());
  }
  // A 借款报销 needs its name only: without an amount it still gets its text.
  claim_no_amount.balance_choice = 1;
  // The choice had to be set first, since a claim without one gets a message and no text.
  EXPECT_TRUE(FinanceReceiptText(claim_no_amount).text.has_value());
}

TEST(FinanceReceiptText, TheCapitalsSayTheAmountAsTyped) {
  // Read as stored text "1,200" would be 1, and the receipt would say 壹元整 beside ￥1,200.
  for (const char* typed : {"1,200", "￥1200", " 1200 "}) {
    SCOPED_TRACE(typed);
    // 其他收入 needs neither a fund account nor a last balance, so the outcome depends on the typed
    // amount alone.
    const ReceiptTextResult result = FinanceReceiptText(Doc(fin_type::k其他收入, "李四", typed));
    ASSERT_TRUE(result.text.has_value());
    EXPECT_NE(result.text->find("壹仟贰佰元整"), std::string::npos);
  }
  // A comma must set off three digits. "1,20" is refused rather than read as 1 or 120, and the
  // result names the box at fault.
  const ReceiptTextResult bad = FinanceReceiptText(Doc(fin_type::k其他收入, "李四", "1,20"));
  EXPECT_TRUE(bad.stopped);
  EXPECT_EQ(bad.refused_box, FinanceFigureBox::kAmount);
}

TEST(FinanceReceiptText, TheReportWritesTheShorterClaimText) {
  // 100 lent + 30 paid out - 130 of bills = 0. This wording leaves out the employee's name and the
  // amount in capitals.
  FinanceDocument claim = Doc(fin_type::k借款报销, "王五", "30");
  claim.balance_choice = 1;
  claim.last_balance = "100";
  claim.expense_amount = "130";
  claim.last_number = "FJ1";
  EXPECT_EQ(
      ExpenseClaimReportText(claim),
      "共借款￥：100元，本次报销人民币(小写)：￥130元。退给现金30元。上次单据编号为：FJ1。尚有余额：0。");
  // Taken as choice 1 the sum stays 100 + 30 - 130 = 0; taken as choice 0 it would be 100 - 30 -
  // 130 = -60.
  claim.balance_choice = -1;  // no choice counts as paying the rest out
  EXPECT_EQ(ExpenseClaimBalanceOf(claim).balance, 0);
}

}  // namespace
}  // namespace tarvin
