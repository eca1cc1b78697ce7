#pragma once
// Registers the ledger windows with the accounting module: 总分类账 (3), 三栏明细账 (5), 多栏帐薄打印
// (6), 辅助报表 (8) and 上年初始化 (10), and 年末余额结转 under its name for 科目汇总表's tile, each opened
// modally on the accounting instance.
#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

void RegisterLedgerWindows(AccountingModule& module, ui::AccountingUi& accounting_ui);

}  // namespace tarvin
