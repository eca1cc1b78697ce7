#include "finance_docs/finance_vouchers.h"

#include <algorithm>
#include <cmath>

#include "accounting/chart/accounting_tables.h"
#include "core/money.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_figures.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Where a line's detail and amount come from.
enum class Detail { kNone, kFund, kName, kExpense };
enum class Amount { kA, kW, kV, kWMinusV, kWPlusV };

struct LineRule {
  bool debit;
  std::string_view account;  // empty: the fund account F
  Detail detail;
  Amount amount;
  std::string_view summary;  // put before 用途框
};

using Rules = std::vector<LineRule>;
using enum Detail;
using enum Amount;

constexpr bool kDr = true;
constexpr bool kCr = false;

Rules RulesOf(const FinanceDocument& d) {
  switch (d.type_index) {
    case fin_type::k收货款:
      return {{kDr, "", kFund, kA, ""}, {kCr, "应收账款", kName, kA, ""}};
    case fin_type::k其他收入:
      return {{kDr, "现金", kNone, kA, ""}, {kCr, "营业外收入", kNone, kA, "收到其他款项。"}};
    // A transfer's name is the bank account it draws from or pays into; the bank-account box of
    // the goods payments stays hidden for it and may still hold an earlier document's account.
    case fin_type::k存款转现金:
      return {{kCr, "银行存款", kName, kA, "提现。"}, {kDr, "现金", kNone, kA, ""}};
    case fin_type::k现金转存款:
      return {{kDr, "银行存款", kName, kA, "存款。"}, {kCr, "现金", kNone, kA, ""}};
    case fin_type::k付货款:
      return {{kDr, "应付账款", kName, kA, ""}, {kCr, "", kFund, kA, ""}};
    case fin_type::k职工借款:
      return {{kDr, "其他应收款", kName, kA, "借款报销，"}, {kCr, "现金", kNone, kA, ""}};
    case fin_type::k日常报销:
      return {{kDr, "管理费用", kName, kA, "个人借款。"}, {kCr, "现金", kNone, kA, ""}};
    case fin_type::k借款报销: {
      const bool cash = std::fabs(FinanceAmount(d)) > kFinanceTolerance;
      const LineRule expense{kDr, "管理费用", kExpense, kW, "个人借款。"};
      if (d.balance_choice == 1) {
        if (!cash) return {expense, {kCr, "其他应收款", kName, kW, ""}};
        return {expense, {kCr, "现金", kNone, kV, ""}, {kCr, "其他应收款", kName, kWMinusV, ""}};
      }
      if (d.balance_choice == 0) {
        // Cash handed back settles the loan as the bills do: the receivable falls by both.
        if (!cash) return {expense, {kCr, "其他应收款", kName, kW, "借款报销，"}};
        return {expense, {kDr, "现金", kNone, kV, ""}, {kCr, "其他应收款", kName, kWPlusV, "借款报销，"}};
      }
      return {};
    }
    default:
      return {};
  }
}

}  // namespace

bool FundBalanceAllows(const FinanceDocument& d) {
  const double gap = rt::TextToNumber(d.last_balance) - (FinanceAmount(d) + FinanceExpenseAmount(d));
  return d.balance_choice == 0 ? gap >= -kFinanceTolerance : gap <= kFinanceTolerance;
}

std::vector<FinanceVoucherLine> FinanceVoucherLines(const FinanceDocument& d) {
  const double a = FinanceAmount(d);
  const double w = FinanceExpenseAmount(d);
  // The fund account: 现金 unless a fund type other than its first item was chosen.
  const bool bank = d.fund_type > 0;
  std::vector<FinanceVoucherLine> lines;
  for (const LineRule& rule : RulesOf(d)) {
    FinanceVoucherLine line;
    line.debit = rule.debit;
    line.account = rule.account.empty() ? (bank ? "银行存款" : "现金") : std::string(rule.account);
    switch (rule.detail) {
      case kFund:
        line.detail = bank ? d.bank_account : "";
        break;
      case kName:
        line.detail = d.name;
        break;
      case kExpense:
        line.detail = d.expense_account;
        break;
      case kNone:
        break;
    }
    switch (rule.amount) {
      case kA:
      case kV:
        line.amount = a;
        break;
      case kW:
        line.amount = w;
        break;
      case kWMinusV:
        line.amount = Cents(w - a);
        break;
      case kWPlusV:
        line.amount = Cents(w + a);
        break;
    }
    line.summary = std::string(rule.summary) + d.purpose;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool FinanceBankAccountMissing(const FinanceDocument& d) {
  if (d.fund_type <= 0 || !rt::Trim(d.bank_account).empty()) return false;
  const Rules rules = RulesOf(d);
  return std::any_of(rules.begin(), rules.end(), [](const LineRule& rule) { return rule.detail == kFund; });
}

std::string_view FinanceAccountDirection(std::string_view account) {
  return account == "营业外收入" || account == "应付账款" ? "假" : "真";
}

bool WriteFinanceVoucherLine(rt::TableFile& vouchers, const ChartSides& chart, const FinanceDocument& doc,
                             int voucher, int line_number, const FinanceVoucherLine& line,
                             std::string_view maker) {
  VoucherLineRecord record;
  record.年 = rt::TextToInt(doc.year);
  record.月 = rt::TextToInt(doc.month);
  record.日 = rt::TextToInt(doc.day);
  record.号 = voucher;
  record.行次 = line_number;
  // The summary is composed (the type's words, then 用途): its start, cut at a character boundary.
  record.摘要 = rt::CutGbk(line.summary, VoucherTextWidth("摘要"));
  record.总账科目 = line.account;
  record.核算科目 = line.account;
  record.明细科目 = line.detail;
  (line.debit ? record.借方金额 : record.贷方金额) = line.amount;
  record.方向 = std::string(FinanceAccountDirection(line.account));
  record.制单 = std::string(maker);
  // The reconciliation text is composed from the document and kept whole in the year table's 内容;
  // the voucher line keeps its start, as much as 对账信息 holds, cut at a character boundary.
  record.对账信息 = rt::CutGbk(doc.reconciliation, VoucherTextWidth("对账信息"));
  record.单据编号 = doc.number;
  record.系统生成 = true;
  return WriteVoucherLine(vouchers, chart, record);
}

}  // namespace tarvin
