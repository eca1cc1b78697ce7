#pragma once
// The window 数据修复 of the system instance: 开始修复 runs the repair pass (data_repair.h) under
// the form's busy guard and shows its error lines, or "没有错误", in 错误汇总框; the pass shows no
// message box. Opened not modally, owned by the main window.
#include <cstdint>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AdminModule;

class RepairWindow {
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 400;

  RepairWindow(ui::UiInstance& system, AdminModule& module);
  ~RepairWindow();
  RepairWindow(const RepairWindow&) = delete;
  RepairWindow& operator=(const RepairWindow&) = delete;

  bool Create(rt::HWND owner);
  rt::HWND Handle() const { return form.Handle(); }
  bool Exists() const { return form.Exists(); }

  // 开始修复.
  void RepairData();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel 透明标签2, 透明标签1;
  rt::EditBox 错误汇总框;
  ui::UiButton 按钮2;
  rt::Timer 时钟1;
  rt::ProgressBar 进度条1;
  rt::Label 标签1;

 private:
  AdminModule& module_;
};

}  // namespace tarvin
