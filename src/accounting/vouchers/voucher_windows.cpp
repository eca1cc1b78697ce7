/*
 * Ties two accounting functions to their windows: each registered opener builds its window as a
 * local, shows it modally only if Create succeeds and destroys it on return, so every opening
 * starts afresh.
 */
#include "accounting/vouchers/voucher_windows.h"

#include "accounting/vouchers/account_summary_window.h"
#include "accounting/vouchers/voucher_window.h"

namespace tarvin {

void RegisterVoucherWindows(AccountingModule& module, ui::UiInstance& accounting_ui) {
  module.RegisterWindow(AccountingFunction::kVoucherEntry, [&accounting_ui](AccountingModule& accounting) {
    VoucherEntryWindow window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  });
  module.RegisterWindow(AccountingFunction::kVoucherSummary, [&accounting_ui](AccountingModule& accounting) {
    AccountSummaryWindow window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  });
}

}  // namespace tarvin
