#pragma once
// The window "导入可核算单位" of the system instance: the unit names of tzrb\hsdw.edb in the
// tick list 选择列表框1, their codes in the hidden parallel list 列表框1, and 添加钮 "导入", which
// hands the ticked units to the rights window's 单位表 (ImportTickedUnits) and closes.
#include <string_view>

#include "admin/unit_import.h"
#include "core/sub_application_module.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class UnitImportWindow {
 public:
  static constexpr int kWidth = 265;
  static constexpr int kHeight = 453;
  static constexpr std::string_view kCaption = "导入可核算单位";

  UnitImportWindow(ui::UiInstance& system, const SubApplicationModule& module,
                   AccountableUnitsTarget& target);
  ~UnitImportWindow();
  UnitImportWindow(const UnitImportWindow&) = delete;
  UnitImportWindow& operator=(const UnitImportWindow&) = delete;

  // Creates the window hidden and centred, owned by `owner`, with one item per unit; a unit list
  // that cannot be read is said with its file, never shown as no units. False when the form cannot
  // be made.
  bool Create(rt::HWND owner = 0);
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // 添加钮: nothing while the list is empty; otherwise the ticked units go to the target, which
  // collects them, and the window closes.
  void ImportUnits();

  rt::Form form;
  ui::WindowHost host;
  rt::TickListBox 选择列表框1;
  rt::ListBox 列表框1;
  rt::Button 添加钮;

 private:
  ui::UiInstance& system_;
  const SubApplicationModule& module_;
  AccountableUnitsTarget& target_;
};

}  // namespace tarvin
