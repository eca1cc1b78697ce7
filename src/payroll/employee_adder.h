#pragma once
// The employee adder "职工筛选器" of 添加行: the roster, or one department's employees (that
// department and those below it, never a sibling whose title merely begins the same), and 添加,
// which puts the highlighted employee into the month grid as a new row above 累计.
#include <string>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

class PayrollWindow;
class PayrollModule;

class PayrollEmployeeAdder {
 public:
  PayrollEmployeeAdder(PayrollWindow& payroll, PayrollModule& module) : payroll_(payroll), module_(module) {}
  ~PayrollEmployeeAdder() { form.Destroy(); }
  PayrollEmployeeAdder(const PayrollEmployeeAdder&) = delete;
  PayrollEmployeeAdder& operator=(const PayrollEmployeeAdder&) = delete;

  bool Create();
  bool IsOpen() const { return form.Exists(); }
  // The employees of the tree's current department.
  void FilterEmployeesByDepartment();
  // 按钮1 "添加".
  void AddEmployeeRow();

  rt::Form form;
  rt::GroupBox 分组框3;
  rt::Label 标签1, 标签8;
  rt::TickListBox 所有名框;
  rt::ListBox 所有号框;
  rt::TreeBox 部门树型框;
  rt::Button 按钮1, 全部显示按钮1, 全部显示按钮;

 private:
  PayrollWindow& payroll_;
  PayrollModule& module_;
};

}  // namespace tarvin
