#pragma once
// The modal employee picker "职工筛选器" of the set designer's and the statistics window's 编辑:
// the caller's two lists (names and 档案编号, item for item) are its targets. The picker starts
// with their items, offers the roster or one department's employees (that department and those
// below it), adds the ticked ones not chosen yet (by number) and removes the selected one; only
// 确定 writes the choice back into both targets, so any other close leaves them as they were.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

// One roster record as payroll lists it.
struct RosterEmployee {
  std::string number;  // 档案编号
  std::string name;    // 姓名
  std::string department;
};
// Every roster record in record order; none when hmc.edb cannot be read. A number held by more
// than one record is noted in the module (PayrollModule::NoteSharedNumber).
std::optional<std::vector<RosterEmployee>> ReadRosterEmployees(PayrollModule& module);

// The refusal of a reference whose 档案编号 more than one employee held, when neither holds the
// name it was read under any more: "档案编号“001”曾有几名职工，无法确定“李四”是其中哪一位".
inline constexpr std::string_view kSharedNumberPrefix = "档案编号“";
inline constexpr std::string_view kSharedNumberMiddle = "”曾有几名职工，无法确定“";
inline constexpr std::string_view kSharedNumberSuffix = "”是其中哪一位";
std::string SharedNumberRefusal(std::string_view number, std::string_view name);

// The roster as stored now, for a window that keeps employees as (档案编号, the 姓名 it read) while
// 花名册编辑 may rename, renumber or delete them. A reference finds her record by both; by its
// number alone (a rename) only when one record holds the number, payroll never saw it held twice,
// and no record holds the name read (a renumbered employee is not her number's next holder).
class RosterNames {
 public:
  enum class Reach { kFound, kGone, kUnsure };
  // None when the roster cannot be read.
  static std::optional<RosterNames> Read(PayrollModule& module);
  // kFound with her name now in `now`; kGone when no record holds the number; kUnsure when the
  // number finds another record or more than one (SharedNumberRefusal).
  Reach Find(const std::string& number, const std::string& name, std::string& now) const;
  bool HasNumber(const std::string& number) const { return by_number_.contains(number); }

 private:
  explicit RosterNames(const PayrollModule& module) : module_(&module) {}
  const PayrollModule* module_;
  std::map<std::string, std::vector<std::string>> by_number_;
  std::set<std::string> names_;
};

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
