#pragma once
// The figures a person types into 财务单据: the amount (实际发生金额) and, for 借款报销, the bills'
// total (费用金额框), read strictly (core/typed_figure.h). "1,200" is 1200 and "￥1200" 1200; "abc"
// is refused, never booked as 0. The stored texts the window loads (上次金额框) keep the run time's
// reading.
#include <optional>
#include <string_view>

#include "finance_docs/finance_document.h"

namespace tarvin {

// The typed box a refusal names.
enum class FinanceFigureBox { kAmount, kExpenseAmount, kAttachments };

struct FinanceFigureRefusal {
  FinanceFigureBox box;
  FinanceMessage message;  // "金额：金额格式错误，请重新输入" (question icon)
};

// The first typed figure the document cannot book: a text that is no amount, or a blank amount of
// a type other than 借款报销 (whose cash part may be nothing); then an attachment count (附件框,
// printed on the document) that is no whole number from 0, blank allowed. 借款报销's bills read a
// blank as 0; the other types have no bills box. None when every box reads.
std::optional<FinanceFigureRefusal> FinanceFigureRefused(const FinanceDocument& doc);

// The amount and the bills as booked: the strict reading, 0 for a blank box or one the checks
// refuse.
double FinanceAmount(const FinanceDocument& doc);
double FinanceExpenseAmount(const FinanceDocument& doc);

// The document with each box that reads written as its plain number ("1,200" becomes "1200",
// attachments included), so
// the receipt text, the printout and the stored record show what is booked. Boxes that do not
// read keep their text for the checks to refuse.
void PlainFinanceFigures(FinanceDocument& doc);

}  // namespace tarvin
