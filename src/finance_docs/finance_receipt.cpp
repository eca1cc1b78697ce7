/*
 * Composes the reconciliation text of a finance document and works out the party's new balance.
 * FinanceReceiptText checks date, required entries and typed figures in that order, and the first
 * failure stops it; after that the type's name decides wording, balance and fixed party code.
 * Fields left unset in the result mean the type or its entries gave no value. Both expense-claim
 * texts take their balance from ExpenseClaimBalanceOf, so the long and the short one agree on it.
 */
#include "finance_docs/finance_receipt.h"

#include "core/money.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_figures.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/money_capitals.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr const char* kTail = "元。\r\n\r\n\r\n往来对账提示：上次单据编号：";

std::string Capitals(double amount) { return rt::MoneyToCapitals(amount); }

// The goods-payment text of 收货款 and 付货款 after its opening words.
std::string GoodsPaymentText(const FinanceDocument& d, std::string_view opening, const std::string& balance) {
  // The capitals come from the strict reading but the small figure is the box's own text: "1,200"
  // prints as ￥1,200 beside the capitals for 1200. They look alike only after PlainFinanceFigures
  // has run on the document.
  return std::string(opening) + Capitals(FinanceAmount(d)) + "。(小写)：￥" + d.amount + kTail +
         d.last_number + "。上次往来余额：" + d.last_balance + "元。累计对账余额：" + balance +
         "元。\r\n\r\n如有不对，请来人来电与我们联系核对。";
}

std::string PlainText(const FinanceDocument& d, std::string_view opening) {
  return std::string(opening) + Capitals(FinanceAmount(d)) + "。(小写)：￥" + d.amount + "元。";
}

}  // namespace

// Example for choice 0: 1000 borrowed, 800 in bills and 200 cash returned leave 1000 - 800 - 200 =
// 0. For choice 1: 500 borrowed, 800 in bills and 300 paid out leave 500 + 300 - 800 = 0.
ExpenseClaimBalance ExpenseClaimBalanceOf(const FinanceDocument& d) {
  const double last = rt::TextToNumber(d.last_balance);
  const double cash = FinanceAmount(d);
  const double bills = FinanceExpenseAmount(d);
  if (d.balance_choice == 0) return {Cents(last - bills - cash), "元。归还现金"};
  return {Cents(last + cash - bills), "元。退给现金"};
}

std::string ExpenseClaimReportText(const FinanceDocument& d) {
  const ExpenseClaimBalance claim = ExpenseClaimBalanceOf(d);
  return "共借款￥：" + d.last_balance + "元，本次报销人民币(小写)：￥" + d.expense_amount + claim.word +
         d.amount + "元。上次单据编号为：" + d.last_number + "。尚有余额：" +
         rt::NumberToText(claim.balance) + "。";
}

ReceiptTextResult FinanceReceiptText(const FinanceDocument& d) {
  ReceiptTextResult result;
  if (d.year.empty() || d.month.empty() || d.day.empty()) {
    result.stopped = true;
    result.messages.push_back({"请填写时间", rt::kBoxQuestion});
    return result;
  }
  // This test goes by type_text, while the figure check below goes by type_index, so a document
  // must carry both for the same type.
  const bool claim = d.type_text == "借款报销";
  // A claim needs only its name here, because bills may cover the whole loan and leave the cash
  // amount blank.
  if ((!claim && (d.type_text.empty() || d.amount.empty() || d.name.empty())) || (claim && d.name.empty())) {
    result.stopped = true;
    result.messages.push_back({"项目填列不完整", rt::kBoxQuestion});
    return result;
  }
  if (const std::optional<FinanceFigureRefusal> refused = FinanceFigureRefused(d)) {
    result.stopped = true;
    result.refused_box = refused->box;
    result.messages.push_back(refused->message);
    return result;
  }
  const double last = rt::TextToNumber(d.last_balance);
  const double amount = FinanceAmount(d);
  // The type is the text of the type box.
  const FinanceDocumentType* type = FinanceTypeNamed(d.type_text);
  // A text that names no known type ends in the default branch: no message, no text, and `stopped`
  // stays false.
  switch (type ? type->index : -1) {
    case fin_type::k收货款:
    case fin_type::k付货款: {
      if (d.fund_account.empty()) {
        // Unlike the checks above, this leaves `stopped` false; the caller sees a message and an
        // unset text.
        result.messages.push_back({"项目填列不完整"});
        break;
      }
      // Receiving and paying for goods both lower the balance: 1000 with an amount of 300 gives
      // 700. A staff loan below raises it, to 1300 with the same figures.
      result.new_balance = MoneyText(last - amount);
      const bool receipt = type->index == fin_type::k收货款;
      const std::string opening = receipt ? "\r\n    今收到" + d.name + "交来货款人民币（大写）："
                                          : "\r\n    向" + d.name + "付出货款人民币（大写）：";
      result.text = GoodsPaymentText(d, opening, *result.new_balance);
      break;
    }
    case fin_type::k其他收入:
      // Types that set a fixed code keep no running balance, so new_balance stays unset for them.
      result.party_code = "610";
      result.text = PlainText(d, "\r\n    今收到" + d.name + "交来其他款项人民币（大写）：");
      break;
    case fin_type::k存款转现金:
      result.party_code = "620";
      result.text = PlainText(d, "\r\n   从" + d.name + "取出人民币（大写）：");
      break;
    case fin_type::k现金转存款:
      result.party_code = "630";
      result.text = PlainText(d, "\r\n    向" + d.name + "存入人民币（大写）：");
      break;
    case fin_type::k职工借款:
      result.new_balance = MoneyText(last + amount);
      result.text = "\r\n    向" + d.name + "借出人民币（大写）：" + Capitals(amount) + "。(小写)：￥" +
                    d.amount + "元。\r\n\r\n往来对账提示：上次单据编号：" + d.last_number +
                    "。上次往来余额：" + d.last_balance + "。累计对账余额：" + *result.new_balance + "。";
      break;
    case fin_type::k日常报销:
      result.party_code = "640";
      result.text = "\r\n费用报销无对账信息,但要记住保存，否则不会入账";
      break;
    case fin_type::k借款报销: {
      // Without a choice it is open whether the cash is subtracted or added, so no balance can be
      // worked out.
      if (d.balance_choice < 0) {
        result.messages.push_back({"请确定一种资金平衡情况"});
        break;
      }
      const ExpenseClaimBalance balance = ExpenseClaimBalanceOf(d);
      result.new_balance = rt::NumberToText(balance.balance);
      result.text = "\r\n    员工" + d.name + "共借款￥：" + d.last_balance + "元，本次报销人民币（大写）：" +
                    Capitals(FinanceExpenseAmount(d)) + "。(小写)：￥" + d.expense_amount + balance.word +
                    d.amount + "元。上次单据编号为：" + d.last_number + "。尚有往来余额：" +
                    *result.new_balance + "。";
      break;
    }
    default:
      break;
  }
  return result;
}

// A claim gets its text without passing the checks of FinanceReceiptText. For the other types the
// result is none when a check stopped, and also when the type's branch wrote no text, as for a
// goods payment without a fund account.
std::optional<std::string> ReconciliationTextNow(const FinanceDocument& doc) {
  if (doc.type_index == fin_type::k借款报销) return ExpenseClaimReportText(doc);
  ReceiptTextResult made = FinanceReceiptText(doc);
  if (made.stopped) return std::nullopt;
  return std::move(made.text);
}

}  // namespace tarvin
