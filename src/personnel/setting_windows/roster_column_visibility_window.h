#pragma once
// The window "表格列显示与否设置" (RosterColumnVisibilityWindow, 220 × 419), opened modally by the roster's
// tile 8: one ticked item per roster display column that shows. 保存设置 writes the flags through
// the module (字段名 and the columns in memory change together); the roster refreshes its viewer
// when the window has closed.
#include <string_view>

#include "personnel/personnel_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class RosterColumnVisibilityWindow {
 public:
  static constexpr int kWidth = 220;
  static constexpr int kHeight = 419;
  static constexpr std::string_view kCaption = "表格列显示与否设置";

  RosterColumnVisibilityWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~RosterColumnVisibilityWindow();
  RosterColumnVisibilityWindow(const RosterColumnVisibilityWindow&) = delete;
  RosterColumnVisibilityWindow& operator=(const RosterColumnVisibilityWindow&) = delete;

  // Makes the window hidden, owned by `owner`, listing the module's roster columns (read from the
  // settings first when the roster has not read them). False, after saying why, when they cannot be
  // read.
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  void SelectAllClicked();      // 全部选择框
  void SaveColumnVisibility();  // 保存按钮

  rt::Form form;
  rt::GroupBox 分组框1;
  rt::TickListBox 选择列表框;
  rt::CheckBox 全部选择框;
  rt::CheckBox 默认选择框;
  rt::Button 保存按钮;

 private:
  void Say(std::string_view text, int icon = 0);

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
};

}  // namespace tarvin
