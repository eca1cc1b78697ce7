#pragma once
// The two accounting-unit windows of the system tools, for the operator-rights window to open:
// "设置核算单位" (the unit list of tzrb\hsdw.edb with its commands) and "导入可核算单位" (units
// ticked into the rights window's 单位表). Both are modal on the system instance.
#include "admin/unit_import.h"
#include "core/sub_application_module.h"
#include "runtime/win/win_types.h"

namespace tarvin::ui {
class UiInstance;
}

namespace tarvin {

// Shows "设置核算单位" modally, owned by `owner`. True when a change or a delete rewrote some
// operator's 单位 text: the caller must show its operator group again, or a later save of its
// grids would write the old texts back.
bool OpenAccountingUnitsWindow(ui::UiInstance& system, const SubApplicationModule& module,
                               rt::HWND owner = 0);

// Shows "导入可核算单位" modally, owned by `owner`: its 导入 appends the ticked units `target`
// lacks and collects them (ImportTickedUnits).
void OpenUnitImportWindow(ui::UiInstance& system, const SubApplicationModule& module,
                          AccountableUnitsTarget& target, rt::HWND owner = 0);

}  // namespace tarvin
