/*
 * Registers openers that each build a fresh window on the stack and run it modally only if its
 * creation succeeds.
 */
#include "accounting/reports/windows/report_windows.h"

#include "accounting/reports/windows/report_centre_window.h"
#include "accounting/reports/windows/report_editor_window.h"

namespace tarvin {

void RegisterReportWindows(AccountingModule& module, ui::UiInstance& accounting_ui) {
  // The opener keeps a reference to accounting_ui, so that instance must outlive the registration.
  module.RegisterWindow(AccountingFunction::kReportCentre, [&accounting_ui](AccountingModule& accounting) {
    ReportCentreWindow window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  });
  module.RegisterWindow(AccountingFunction::kReportEditor, [&accounting_ui](AccountingModule& accounting) {
    ReportEditorWindow window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  });
}

}  // namespace tarvin
