/*
 * Reads the typed amount, bills total and attachment count of a finance document as numbers and
 * finds the first one that cannot be booked. The check, the booked values and the rewriting to
 * plain text use the same strict reading, so they agree on what a text means. They part only on a
 * blank amount: the check refuses it outside expense claims, the others take it as 0.
 */
#include "finance_docs/finance_figures.h"

#include "core/typed_figure.h"
#include "finance_docs/finance_doc_types.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

bool IsExpenseClaim(const FinanceDocument& doc) { return doc.type_index == fin_type::k借款报销; }

// The last argument is what a blank box counts as: 0 for an expense claim, while nullopt makes a
// blank amount a refusal.
TypedFigure ReadAmount(const FinanceDocument& doc) {
  return ReadTypedFigure(doc.amount, FigureKind::kAmount,
                         IsExpenseClaim(doc) ? std::optional<double>(0.0) : std::nullopt);
}

TypedFigure ReadExpense(const FinanceDocument& doc) {
  return ReadTypedFigure(doc.expense_amount, FigureKind::kAmount, 0.0);
}

// A count of attachments: a whole number from 0 (at most an int's), a blank box left blank.
TypedFigure ReadAttachments(const FinanceDocument& doc) {
  return ReadTypedFigureWithin(doc.attachments, FigureKind::kWholeNumber, 0, kWholeNumberLimit, 0.0);
}

// Blank boxes read as 0, so without the blank test an empty box would come back as "0". A refused
// text is returned as typed.
std::string PlainText(const std::string& text, const TypedFigure& figure) {
  if (!figure || text.find_first_not_of(' ') == std::string::npos) return text;
  return rt::NumberToText(*figure);
}

}  // namespace

std::optional<FinanceFigureRefusal> FinanceFigureRefused(const FinanceDocument& doc) {
  if (const TypedFigure amount = ReadAmount(doc); !amount)
    return FinanceFigureRefusal{FinanceFigureBox::kAmount,
                                {TypedFigureRefusal("金额", amount), rt::kBoxQuestion}};
  if (IsExpenseClaim(doc)) {
    // Only a claim's bills are checked; text left in that box under another type does not block
    // the document.
    if (const TypedFigure bills = ReadExpense(doc); !bills) {
      return FinanceFigureRefusal{FinanceFigureBox::kExpenseAmount,
                                  {TypedFigureRefusal("抵作费用金额", bills), rt::kBoxQuestion}};
    }
  }
  if (const TypedFigure attachments = ReadAttachments(doc); !attachments)
    return FinanceFigureRefusal{FinanceFigureBox::kAttachments,
                                {TypedFigureRefusal("附件", attachments), rt::kBoxQuestion}};
  return std::nullopt;
}

// A result of 0 may mean a typed 0, a blank or a refused text, so a caller that must tell them
// apart asks FinanceFigureRefused first.
double FinanceAmount(const FinanceDocument& doc) {
  const TypedFigure amount = ReadTypedFigure(doc.amount, FigureKind::kAmount, 0.0);
  return amount ? *amount : 0;
}

double FinanceExpenseAmount(const FinanceDocument& doc) {
  const TypedFigure bills = ReadExpense(doc);
  return bills ? *bills : 0;
}

void PlainFinanceFigures(FinanceDocument& doc) {
  doc.amount = PlainText(doc.amount, ReadTypedFigure(doc.amount, FigureKind::kAmount, 0.0));
  doc.expense_amount = PlainText(doc.expense_amount, ReadExpense(doc));
  doc.attachments = PlainText(doc.attachments, ReadAttachments(doc));
}

}  // namespace tarvin
