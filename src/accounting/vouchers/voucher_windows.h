#pragma once
// The voucher windows' openers, registered with the accounting module by RegisterAccountingWindows.
#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// 凭证制作 for AccountingFunction 1 and 科目汇总表 for 2, opened modally and unowned on
// the accounting instance; both objects must outlive the module's use of the opener.
void RegisterVoucherWindows(AccountingModule& module, ui::UiInstance& accounting_ui);

}  // namespace tarvin
