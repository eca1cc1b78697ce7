/*
 * Turns a finance document into the values of its printed form and posts them as records of the
 * report. PrepareFinanceReport finds the type by its text and settles form, number of copies and
 * parameters; FetchFinanceRecords then writes each parameter into the field whose name has the
 * same index. Figures recomputed on the way are also handed back in the build, so that the window
 * can show what is printed.
 */
#include "finance_docs/finance_report.h"

#include "core/money.h"
#include "core/report_template.h"
#include "finance_docs/finance_receipt.h"
#include "runtime/text/number_text.h"

namespace tarvin {

std::string_view FinanceFormTextAt(int index);

// The enumerator's value is the index, so reordering FinanceForm would pick other templates.
std::string_view FinanceFormText(FinanceForm form) { return FinanceFormTextAt(static_cast<int>(form)); }

// The order is fixed by the indexes PrepareFinanceReport writes: p[0] is 年, p[8] is 联, p[14] is
// 备注. 部门 and 项目 stand last because the shorter forms stop at 备注.
const std::vector<std::string>& FinanceReportFieldNames() {
  static const std::vector<std::string> names = {"年",     "月",   "日",   "号",       "付款单位", "收款单位",
                                                 "款项名", "金额", "联",   "财务主管", "出纳",     "审核",
                                                 "经办",   "记账", "备注", "部门",     "项目"};
  return names;
}

FinanceReportBuild PrepareFinanceReport(const FinanceDocument& d, std::string_view own_unit) {
  FinanceReportBuild build;
  const FinanceDocumentType* type = FinanceTypeNamed(d.type_text);
  // An unknown type leaves has_type false, and FetchFinanceRecords then posts nothing.
  if (type == nullptr) return build;
  build.has_type = true;
  build.form = type->form;
  const bool seventeen = type->form == FinanceForm::kPaymentForm || type->form == FinanceForm::kExpenseClaim;
  build.copies = type->form == FinanceForm::kReceipt ? 3 : 1;

  std::string balance = d.new_balance;
  std::string reconciliation = d.reconciliation;
  if (type->index == fin_type::k收货款) {
    // Worked out again from the entries, so an amount changed after 开单 still prints a matching
    // balance: 1000 less 300 prints 700 whatever 累计对账框 holds.
    balance = MoneyText(rt::TextToNumber(d.last_balance) - FinanceAmount(d));
    build.new_balance = balance;
  } else if (type->index == fin_type::k借款报销) {
    balance = rt::NumberToText(ExpenseClaimBalanceOf(d).balance);
    reconciliation = ExpenseClaimReportText(d);
    build.new_balance = balance;
    build.reconciliation = reconciliation;
  }

  std::vector<std::string>& p = build.params;
  // The cases below that write p[15] or p[16] need the 17 entries. Their types must therefore keep
  // the payment or expense-claim form; with another form those writes would run past the end.
  p.assign(seventeen ? 17 : 15, std::string());
  p[0] = d.year;
  p[1] = d.month;
  p[2] = d.day;
  p[3] = d.number;
  p[4] = d.name;
  p[5] = std::string(own_unit);
  p[6] = d.purpose;
  p[7] = d.amount;
  // Index 8 is passed over: it stays empty unless a case below puts the attachment count there.
  p[9] = d.accountant;
  p[10] = d.cashier;
  p[11] = d.auditor;
  p[12] = d.handler;
  p[13] = d.maker;
  p[14] = d.remark;
  switch (type->index) {
    case fin_type::k收货款:
      // Replaces the typed remark, which a receipt does not print.
      p[14] = "上次往来余额：" + d.last_balance + "元。累计对账余额：" + balance + "元。";
      break;
    case fin_type::k付货款:
      p[8] = d.attachments;
      p[16] = "货款";
      break;
    case fin_type::k职工借款:
      p[8] = d.attachments;
      p[16] = "借款欠条";
      break;
    case fin_type::k存款转现金:
    case fin_type::k现金转存款:
      p[6] = type->index == fin_type::k存款转现金 ? "取出" : "存入";
      p[14].clear();
      break;
    case fin_type::k日常报销:
      p[8] = d.attachments;
      p[15] = d.department;
      // For daily expenses the name box holds the expense account, so it is printed as 项目 as well
      // as in p[4].
      p[16] = d.name;
      break;
    case fin_type::k借款报销:
      p[6] = "借款报销  " + d.purpose;
      // A claim prints its bills total as the amount; the cash part appears only inside the
      // reconciliation text, which takes the place of the remark.
      p[7] = d.expense_amount;
      p[8] = d.attachments;
      p[14] = reconciliation;
      p[15] = d.department;
      p[16] = d.expense_account;
      break;
    default:
      break;
  }
  return build;
}

TemplateLoad LoadFinanceForm(std::string_view program_folder, rt::report::Report& report, FinanceForm form) {
  return LoadReportTemplate(program_folder, report, FinanceFormText(form));
}

void FetchFinanceRecords(rt::report::Report& report, const FinanceReportBuild& build) {
  rt::report::DetailGrid* grid = report.Grid();
  if (!build.has_type || grid == nullptr) return;
  const std::vector<std::string>& names = FinanceReportFieldNames();
  for (int copy = 0; copy < build.copies; ++copy) {
    // Each copy is a record of its own with the same values, filled between Append and Post.
    grid->Recordset.Append();
    for (std::size_t i = 0; i < build.params.size(); ++i)
      report.FieldByName(names[i]).SetText(build.params[i]);
    grid->Recordset.Post();
  }
}

}  // namespace tarvin
