/*
 * Lets the user tick which roster columns are shown. Creating the window lists the module's
 * columns in order, and saving reads the ticks back in that same order, so a tick's position is
 * what ties it to its column. Nothing reaches the module until saving.
 */
#include "personnel/setting_windows/roster_column_visibility_window.h"

#include <string>
#include <vector>

#include "personnel/setting_windows/setting_windows.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

RosterColumnVisibilityWindow::RosterColumnVisibilityWindow(ui::UiInstance& personnel_ui,
                                                           PersonnelModule& module)
    : personnel_ui_(personnel_ui), module_(module) {}

RosterColumnVisibilityWindow::~RosterColumnVisibilityWindow() { form.Destroy(); }

bool RosterColumnVisibilityWindow::Create(rt::HWND owner) {
  if (!CreateSettingForm(form, "RosterColumnVisibilityWindow", kCaption, kWidth, kHeight, owner))
    return false;
  const rt::HWND window = form.Handle();
  分组框1.Create(window, "分组框1", 8, 8, 204, 330, "选择需要显示栏");
  选择列表框.Create(window, "选择列表框", 16, 30, 188, 300);
  全部选择框.Create(window, "全部选择框", 16, 346, 80, 24, "全选");
  默认选择框.Create(window, "默认选择框", 110, 346, 80, 24, "默认");
  保存按钮.Create(window, "保存按钮", 16, 378, 188, 30, "保存设置");
  全部选择框.On(rt::Event::kClick, [this] { SelectAllClicked(); });
  保存按钮.On(rt::Event::kClick, [this] { SaveColumnVisibility(); });

  std::string error;
  // Columns already in memory are used as they are; the settings are read only when there are
  // none.
  if (module_.RosterColumns().empty() && !module_.LoadRosterColumns(&error)) {
    Say(error, ui::kIconError);
    return false;
  }
  for (const std::vector<std::string>& row : module_.RosterColumns()) {
    const int item = 选择列表框.AddItem(row.empty() ? std::string() : row[0]);
    // Only an exact "0" in the third entry hides a column; a row with fewer than three entries
    // counts as shown.
    选择列表框.SetTicked(item, row.size() < 3 || row[2] != "0");
  }
  return true;
}

void RosterColumnVisibilityWindow::SelectAllClicked() {
  // The click handler reads the box's new state, so clearing it unticks every column.
  const bool all = 全部选择框.Value() != 0;
  if (all) 默认选择框.SetValue(0);
  for (int k = 0; k < 选择列表框.Count(); ++k) 选择列表框.SetTicked(k, all);
}

void RosterColumnVisibilityWindow::SaveColumnVisibility() {
  std::vector<bool> shown;
  // One flag per item, hidden columns included, so that index k still means column k.
  for (int k = 0; k < 选择列表框.Count(); ++k) shown.push_back(选择列表框.Ticked(k));
  std::string error;
  if (!module_.SaveColumnVisibility(shown, &error)) {
    ShowSaveFailure(personnel_ui_, form.Handle(), error);
  }
}

void RosterColumnVisibilityWindow::Say(std::string_view text, int icon) {
  ShowPersonnelMessage(personnel_ui_, form.Handle(), text, icon);
}

}  // namespace tarvin
