#pragma once
// The accounting module opens its windows through openers; this library registers them.
#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// Registers the accounting windows with the module, each opened modally and unowned on the
// accounting instance: 科目设置 for AccountingFunction 4, and the voucher windows. The shell calls it once at
// start-up; both objects must outlive the module's use of the openers.
void RegisterAccountingWindows(AccountingModule& module, ui::AccountingUi& accounting_ui);

}  // namespace tarvin
