#pragma once
// The accounting module opens its windows through openers; this library registers the ones it
// holds, each opened modally and unowned on the accounting instance. The shell calls it once at
// start-up; both objects must outlive the module's use of the openers.
#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

void RegisterAccountingWindows(AccountingModule& module, ui::UiInstance& accounting_ui);

}  // namespace tarvin
