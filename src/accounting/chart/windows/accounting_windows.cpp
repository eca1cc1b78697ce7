/*
 * Connects the accounting module's functions to the windows that serve them. The chart window is a
 * local of its opener, so each opening builds a new one that is destroyed once ShowModal returns;
 * voucher, ledger and report windows have their own registration routines.
 */
#include "accounting/chart/windows/accounting_windows.h"

#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "accounting/ledgers/ledger_windows.h"
#include "accounting/reports/windows/report_windows.h"
#include "accounting/vouchers/voucher_windows.h"

namespace tarvin {

void RegisterAccountingWindows(AccountingModule& module, ui::AccountingUi& accounting_ui) {
  module.RegisterWindow(AccountingFunction::kChartOfAccounts, [&accounting_ui](AccountingModule& accounting) {
    ChartOfAccountsWindow window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  });
  RegisterVoucherWindows(module, accounting_ui);
  RegisterLedgerWindows(module, accounting_ui);
  RegisterReportWindows(module, accounting_ui);
}

}  // namespace tarvin
