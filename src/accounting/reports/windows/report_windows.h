#pragma once
// The statement windows of the accounting instance, registered with the module's openers.
#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// 报表管理 for AccountingFunction 7 and 报表编辑 for 9, opened modally and unowned.
void RegisterReportWindows(AccountingModule& module, ui::UiInstance& accounting_ui);

}  // namespace tarvin
