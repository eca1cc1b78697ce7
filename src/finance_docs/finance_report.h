#pragma once
// The printed forms of the finance documents: four built-in templates (receipt, payment form,
// bank form, expense claim), the parameters the initialisation event builds from the window, and
// the records the fetch event posts (three copies of a receipt, one of every other form).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report_template.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_document.h"
#include "runtime/report/report.h"

namespace tarvin {

// The template text of a form (compiled in from assets/grf/finance).
std::string_view FinanceFormText(FinanceForm form);

// The 17 field names; a form of 15 parameters uses the first 15.
const std::vector<std::string>& FinanceReportFieldNames();

// What one initialisation event decides.
struct FinanceReportBuild {
  bool has_type = false;
  FinanceForm form = FinanceForm::kPaymentForm;
  std::vector<std::string> params;  // entry i at index i - 1
  int copies = 1;                   // records posted: 3 for a receipt
  // Written back into the window before the build: 累计对账框 (收货款, 借款报销) and 对账信息框
  // (借款报销's shorter text, which the save then stores).
  std::optional<std::string> new_balance;
  std::optional<std::string> reconciliation;
};

// The event's work on the window's document; `own_unit` is printed as the receiving unit.
FinanceReportBuild PrepareFinanceReport(const FinanceDocument& doc, std::string_view own_unit);

// Loads the form's template through grf\bb.grf of the program folder (LoadReportTemplate).
TemplateLoad LoadFinanceForm(std::string_view program_folder, rt::report::Report& report, FinanceForm form);

// Posts the build's records to the report's detail record set.
void FetchFinanceRecords(rt::report::Report& report, const FinanceReportBuild& build);

}  // namespace tarvin
