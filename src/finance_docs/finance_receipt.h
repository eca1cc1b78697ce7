#pragma once
// 开单: the checks of the entries, the reconciliation text written into 对账信息框 (the amount in
// capitals, the party's running balance), and the fixed party codes of the types without a party.
// Plain texts in, plain texts out; the window applies the result.
#include <optional>
#include <string>

#include "finance_docs/finance_document.h"
#include "finance_docs/finance_figures.h"

namespace tarvin {

struct ReceiptTextResult {
  // "请填写时间", "项目填列不完整" or a typed amount refused (question icon): nothing is written,
  // no number, no refresh.
  bool stopped = false;
  std::optional<FinanceFigureBox> refused_box;  // the box a refused amount names
  FinanceMessages messages;
  std::optional<std::string> text;         // 对账信息框
  std::optional<std::string> new_balance;  // 累计对账框
  std::optional<std::string> party_code;   // 单位编号框
};

ReceiptTextResult FinanceReceiptText(const FinanceDocument& doc);

// 借款报销's new balance and its word: choice 0 returns cash (balance − bills − cash, "元。归还现金"),
// any other pays the rest out (balance + cash − bills, "元。退给现金").
struct ExpenseClaimBalance {
  double balance = 0;
  const char* word = "";
};
ExpenseClaimBalance ExpenseClaimBalanceOf(const FinanceDocument& doc);

// The shorter 借款报销 text the report's initialisation writes into 对账信息框.
std::string ExpenseClaimReportText(const FinanceDocument& doc);

// The text 对账信息框 holds once 开单 and the report have run on the entries as they are now (借款报销:
// the report's shorter text); none when 开单 writes none for them. A save stores this in place of a
// text made before the amount, the party or its stored balance changed.
std::optional<std::string> ReconciliationTextNow(const FinanceDocument& doc);

}  // namespace tarvin
