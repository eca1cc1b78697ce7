#pragma once
// The import window "工资导入": rebuilds the payroll grid from the saved month of the typed year
// and month (compared as texts, so "03" finds nothing) of the set chosen in the payroll window. The
// payroll window's period stays, so a following 保存 stores the imported amounts as its month.
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"

namespace tarvin {

class PayrollWindow;

class PayrollImportWindow {
 public:
  explicit PayrollImportWindow(PayrollWindow& payroll) : payroll_(payroll) {}
  ~PayrollImportWindow() { form.Destroy(); }
  PayrollImportWindow(const PayrollImportWindow&) = delete;
  PayrollImportWindow& operator=(const PayrollImportWindow&) = delete;

  bool Create();
  // 按钮1 "开始导入"; the window stays open for another import.
  void ImportPayrollMonth();

  rt::Form form;
  rt::Label 标签2, 标签1;
  rt::EditBox 年框, 月框;
  rt::Button 按钮1;

 private:
  PayrollWindow& payroll_;
};

}  // namespace tarvin
