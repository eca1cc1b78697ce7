#pragma once
// The setting windows the roster opens: 设置栏目, 设置卡片, 设置部门, 设置选填内容 and 表格列显示与否设置.
// They report through the personnel instance's message box; the card designer is also drawn by it.
#include <string>
#include <string_view>

#include "personnel/personnel_entry.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/gdi/types.h"
#include "runtime/table/table.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// Fills the module's opener slots, each window opened modally and owned by the window given. The
// shell calls it once at start-up; both objects must outlive the module's use of the openers.
void RegisterPersonnelSettingWindows(PersonnelModule& module, ui::UiInstance& personnel_ui);

// Makes a setting window's form hidden: fixed size, no minimise or maximise button, owned by
// `owner`. False when the window cannot be made.
bool CreateSettingForm(rt::Form& form, std::string_view name, std::string_view caption, int width, int height,
                       rt::HWND owner);

// What a window says when its tree table does not load (its levels form no tree, or it cannot be
// read, as the goods windows say it); the window then never writes over the table.
inline constexpr std::string_view kDamagedTreeMessage = "分类数据已损坏";

// Fills a tree box from a tree table through the tree file (spk\spfl.dat, its folder made when
// missing), every item expanded. False when the file could not be written or read back.
bool LoadPersonnelTree(const PersonnelModule& module, rt::TreeBox& tree, rt::TableFile& table);

// A personnel message: one 确认 button, the icon given (the icon, never the kind, says error or
// success), the default title. Returns the box's answer.
int ShowPersonnelMessage(ui::UiInstance& personnel_ui, rt::HWND owner, std::string_view text, int icon = 0,
                         int kind = 0);

// A save that failed, in one box: the reason (the table or settings file and why), then "保存失败！".
void ShowSaveFailure(ui::UiInstance& personnel_ui, rt::HWND owner, std::string_view reason);

}  // namespace tarvin
