#pragma once
// The 上年初始化 part of the ledgers demo.
#include <functional>
#include <string>

#include "accounting/chart/accounting_entry.h"
#include "ui/instances/ui_instances.h"

using SayRoutine = std::function<void(const char* what, const std::string& path, bool ok)>;

// Fills page 0 with the unit's prior-year figures, enters 银行存款 through the window, and writes
// opening_balances.png and opening_balances.pdf into `out`. False when the window cannot be made.
bool OpeningBalancesDemo(tarvin::ui::AccountingUi& accounting_ui, tarvin::AccountingModule& accounting,
                         const std::string& out, const SayRoutine& say);
