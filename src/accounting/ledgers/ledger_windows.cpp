/*
 * Connects each ledger window class to the accounting module, which receives a callable for it and
 * creates no window until that callable runs.
 */
#include "accounting/ledgers/ledger_windows.h"

#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/general_ledger_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/ledgers/three_column_ledger_window.h"
#include "accounting/ledgers/year_end_window.h"

namespace tarvin {

namespace {

template <typename Window>
AccountingModule::WindowOpener Opener(ui::AccountingUi& accounting_ui) {
  // The window is a local, so each opening starts from a fresh object that is destroyed once
  // ShowModal returns; when Create fails nothing is shown. The instance is captured by reference
  // and has to outlive the registered openers.
  return [&accounting_ui](AccountingModule& accounting) {
    Window window(accounting_ui, accounting);
    if (window.Create()) window.ShowModal();
  };
}

}  // namespace

void RegisterLedgerWindows(AccountingModule& module, ui::AccountingUi& accounting_ui) {
  module.RegisterWindow(AccountingFunction::kGeneralLedger, Opener<GeneralLedgerWindow>(accounting_ui));
  module.RegisterWindow(AccountingFunction::kThreeColumnLedger,
                        Opener<ThreeColumnLedgerWindow>(accounting_ui));
  module.RegisterWindow(AccountingFunction::kMultiColumnLedger,
                        Opener<MultiColumnLedgerWindow>(accounting_ui));
  module.RegisterWindow(AccountingFunction::kAuxiliaryReports, Opener<AuxiliaryReportsWindow>(accounting_ui));
  module.RegisterNamedWindow(std::string(YearEndWindow::kCaption), Opener<YearEndWindow>(accounting_ui));
  module.RegisterWindow(AccountingFunction::kOpeningBalances, Opener<OpeningBalancesWindow>(accounting_ui));
}

}  // namespace tarvin
