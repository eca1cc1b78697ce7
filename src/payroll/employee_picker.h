#pragma once
// The modal employee picker "职工筛选器" of the set designer's and the statistics window's 编辑:
// the caller's two lists (names and 档案编号, item for item) are its targets. The picker starts
// with their items, offers the roster or one department's employees (that department and those
// below it), adds the ticked ones not chosen yet (by number) and removes the selected one; only
// 确定 writes the choice back into both targets, so any other close leaves them as they were.
#include <map>
#include <optional>
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

class PayrollModule;

// What both pickers share: the department tree of rsbm.edb, and the roster's employees whose
// 部门 lies in `department` (all for an empty one) into the name and number lists.
void LoadDepartmentTree(PayrollModule& module, rt::TreeBox& tree);
void LoadPickerEmployees(PayrollModule& module, const std::string& department, rt::ItemControl& names,
                         rt::ItemControl& numbers);
// The roster's 姓名 by 档案编号 as stored now (the first record of a number), for a window that
// lists employees while 花名册编辑 may rename or delete them; none when the roster cannot be read.
std::optional<std::map<std::string, std::string>> RosterNamesByNumber(PayrollModule& module);

class EmployeePicker {
 public:
  EmployeePicker(PayrollModule& module, rt::ItemControl& target_names, rt::ItemControl& target_numbers)
      : module_(module), target_names_(target_names), target_numbers_(target_numbers) {}
  ~EmployeePicker() { form.Destroy(); }
  EmployeePicker(const EmployeePicker&) = delete;
  EmployeePicker& operator=(const EmployeePicker&) = delete;

  bool Create(rt::HWND owner);
  // Creates the picker over `owner` and waits until it closes.
  void ShowModal(rt::HWND owner);

  void FilterEmployeesByDepartment();
  void CheckAllEmployees();
  void AddCheckedEmployees();
  void RemoveChosenEmployee();
  void ConfirmEmployeePicker();

  rt::Form form;
  rt::GroupBox 分组框3;
  rt::ListBox 已选名框, 已选号框, 所有号框;
  rt::Button 按钮2, 按钮3, 按钮4, 全部显示按钮, 按钮1;
  rt::Label 标签1, 标签8;
  rt::TickListBox 所有名框;
  rt::CheckBox 选择框1;
  rt::TreeBox 部门树型框;

 private:
  PayrollModule& module_;
  rt::ItemControl& target_names_;
  rt::ItemControl& target_numbers_;
};

}  // namespace tarvin
