#pragma once
// The voucher lines of a finance document, kept as data per type, and the one writer that turns a
// line into a VoucherLineRecord of pz.edb. 借款报销 chooses its lines by the 资金平衡框 choice and
// whether the cash amount counts as zero.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/voucher_line.h"
#include "finance_docs/finance_document.h"
#include "runtime/table/table.h"

namespace tarvin {

// One line as the document gives it, before the voucher's number and date.
struct FinanceVoucherLine {
  bool debit = true;
  std::string account;  // fields 8 and 9
  std::string detail;   // field 10
  double amount = 0;
  std::string summary;  // field 7
};

// The tolerance of every amount test of the finance documents.
inline constexpr double kFinanceTolerance = 1e-7;

// 借款报销's fund-balance check on X (上次金额框), V (实际发生金额) and W (费用金额框): choice 0 fails
// when X − (V + W) < −1e-7, any other choice when X − (V + W) > 1e-7.
bool FundBalanceAllows(const FinanceDocument& doc);

// The document's lines in the order they are written; none for a type without lines (a separator)
// or a 借款报销 without a 资金平衡框 choice.
std::vector<FinanceVoucherLine> FinanceVoucherLines(const FinanceDocument& doc);

// A bank fund (a fund type past 现金) books 银行存款 with the bank account as its detail; without
// one the bank details no longer add up to the account, so the save refuses with this.
inline constexpr std::string_view kBankAccountMissing = "资金类型为银行时，请选择银行账号";
bool FinanceBankAccountMissing(const FinanceDocument& doc);

// The side of an account the unit's chart lacks: "真" for 现金, 银行存款, 应收账款, 其他应收款 and
// 管理费用; "假" for 营业外收入 and 应付账款.
std::string_view FinanceAccountDirection(std::string_view account);

// Appends line `line_number` of voucher `voucher` for the document: its date boxes, the maker,
// 对账信息框 and 单据编号框, marked as made by the system, on its account's side in `chart`. False
// when the table refuses it.
bool WriteFinanceVoucherLine(rt::TableFile& vouchers, const ChartSides& chart, const FinanceDocument& doc,
                             int voucher, int line_number, const FinanceVoucherLine& line,
                             std::string_view maker);

}  // namespace tarvin
