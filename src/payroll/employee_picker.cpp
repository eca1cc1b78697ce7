/*
 * Reads the roster and department tables for the payroll windows and runs the modal picker on
 * them. ReadRosterEmployees does the reading of hmc.edb; LoadPickerEmployees turns its records
 * into paired name and number lists, while RosterNames indexes them to resolve a stored reference.
 * The picker works on its own copies: Create fills them from the target lists, the buttons change
 * them, and ConfirmEmployeePicker writes them back. Names and numbers are matched by index alone,
 * so a change to one list has to be made to the other.
 */
#include "payroll/employee_picker.h"

#include <algorithm>

#include "core/category_path.h"
#include "dialogs/tree_table.h"
#include "payroll/payroll_entry.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

void LoadDepartmentTree(PayrollModule& module, rt::TreeBox& tree) {
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableFile departments;
  // A table that does not open loads no departments; the picker still opens, as Create does not
  // depend on the tree.
  if (departments.Open(rt::JoinPath(module.Context().personnel_folder, "rsbm.edb"), password.View()))
    dialogs::LoadExpandedTree(tree, departments,
                              rt::JoinPath(module.Context().program_folder, "spk\\spfl.dat"));
}

std::optional<std::vector<RosterEmployee>> ReadRosterEmployees(PayrollModule& module) {
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableFile roster;
  if (!roster.Open(rt::JoinPath(module.Context().personnel_folder, "hmc.edb"), password.View()))
    return std::nullopt;
  std::vector<RosterEmployee> employees;
  std::set<std::string> numbers;
  for (bool more = roster.First(); more; more = roster.Next()) {
    employees.push_back({roster.ReadText("档案编号"), roster.ReadText("姓名"), roster.ReadText("部门")});
    // The insert fails from a number's second record on: 001, 002, 001 notes 001 at the third.
    // Find later asks the module for this through WasShared.
    if (!numbers.insert(employees.back().number).second) module.NoteSharedNumber(employees.back().number);
  }
  return employees;
}

void LoadPickerEmployees(PayrollModule& module, const std::string& department, rt::ItemControl& names,
                         rt::ItemControl& numbers) {
  // Clearing comes before the read, so an unreadable roster leaves both lists empty rather than
  // showing earlier employees.
  names.Clear();
  numbers.Clear();
  const std::optional<std::vector<RosterEmployee>> roster = ReadRosterEmployees(module);
  if (!roster) return;
  // A few hundred employees: the department test runs here, the one whole-segment test.
  for (const RosterEmployee& employee : *roster) {
    // A skipped employee is left out of both lists, which keeps row i of one the number of row i
    // of the other.
    if (!department.empty() && !IsInCategory(employee.department, department)) continue;
    names.AddItem(employee.name);
    numbers.AddItem(employee.number);
  }
}

std::string SharedNumberRefusal(std::string_view number, std::string_view name) {
  return std::string(kSharedNumberPrefix) + std::string(number) + std::string(kSharedNumberMiddle) +
         std::string(name) + std::string(kSharedNumberSuffix);
}

std::optional<RosterNames> RosterNames::Read(PayrollModule& module) {
  const std::optional<std::vector<RosterEmployee>> roster = ReadRosterEmployees(module);
  if (!roster) return std::nullopt;
  // The result keeps a pointer to the module, so it must not outlive it.
  RosterNames names(module);
  for (const RosterEmployee& employee : *roster) {
    names.by_number_[employee.number].push_back(employee.name);
    names.names_.insert(employee.name);
  }
  return names;
}

RosterNames::Reach RosterNames::Find(const std::string& number, const std::string& name,
                                     std::string& now) const {
  const auto holders = by_number_.find(number);
  if (holders == by_number_.end()) return Reach::kGone;
  const std::vector<std::string>& held = holders->second;
  // Number and name together settle the matter even when several records share the number, so this
  // test comes before the one for sharing.
  if (std::find(held.begin(), held.end(), name) != held.end()) {
    now = name;
    return Reach::kFound;
  }
  // Only a plain rename gets past here: with 001 held by 王五 alone, the reference (001, 李四) becomes
  // 王五. If 李四 still stands on some record, she may have been renumbered, and taking 王五 would swap
  // one employee for another.
  if (held.size() != 1 || module_->WasShared(number) || names_.contains(name)) return Reach::kUnsure;
  now = held.front();
  return Reach::kFound;
}

bool EmployeePicker::Create(rt::HWND owner) {
  if (!form.Create("职工筛选器", "职工筛选器",
                   {.width = 527, .height = 499, .max_button = false, .owner = owner}))
    return false;
  const rt::HWND w = form.Handle();
  分组框3.Create(w, "分组框3", 8, 8, 504, 456, "筛选职工");
  已选名框.Create(w, "已选名框", 16, 27, 112, 421);
  按钮2.Create(w, "按钮2", 132, 176, 32, 24, "添加");
  按钮3.Create(w, "按钮3", 132, 208, 32, 24, "减除");
  按钮4.Create(w, "按钮4", 132, 336, 32, 24, "清空");
  标签1.Create(w, "标签1", 160, 24, 112, 16, "职工列表");
  所有名框.Create(w, "所有名框", 168, 48, 104, 376);
  选择框1.Create(w, "选择框1", 160, 424, 48, 24, "全选");
  全部显示按钮.Create(w, "全部显示按钮", 208, 426, 64, 22, "全部显示");
  标签8.Create(w, "标签8", 280, 24, 216, 16, "部门列表");
  部门树型框.Create(w, "部门树型框", 280, 48, 216, 344);
  按钮1.Create(w, "按钮1", 336, 408, 104, 40, "确定");
  所有号框.Create(w, "所有号框", 8, 480, 80, 16);
  已选号框.Create(w, "已选号框", 88, 480, 72, 16);
  所有号框.SetVisible(false);
  已选号框.SetVisible(false);
  部门树型框.On(rt::Event::kDoubleClick, [this] { FilterEmployeesByDepartment(); });
  全部显示按钮.On(rt::Event::kClick, [this] { LoadPickerEmployees(module_, "", 所有名框, 所有号框); });
  选择框1.On(rt::Event::kClick, [this] { CheckAllEmployees(); });
  按钮2.On(rt::Event::kClick, [this] { AddCheckedEmployees(); });
  按钮3.On(rt::Event::kClick, [this] { RemoveChosenEmployee(); });
  按钮4.On(rt::Event::kClick, [this] {
    已选名框.Clear();
    已选号框.Clear();
  });
  按钮1.On(rt::Event::kClick, [this] { ConfirmEmployeePicker(); });

  LoadDepartmentTree(module_, 部门树型框);
  LoadPickerEmployees(module_, "", 所有名框, 所有号框);
  // A target name without a number gets an empty one, so the two chosen lists start at equal
  // length.
  for (int i = 0; i < target_names_.Count(); ++i) {
    已选名框.AddItem(target_names_.ItemText(i));
    已选号框.AddItem(i < target_numbers_.Count() ? target_numbers_.ItemText(i) : std::string());
  }
  return true;
}

void EmployeePicker::ShowModal(rt::HWND owner) {
  // When the form cannot be created there is no wait, and the targets keep their items.
  if (Create(owner)) form.ShowModal();
}

void EmployeePicker::FilterEmployeesByDepartment() {
  const int item = 部门树型框.Selection();
  if (item < 0) return;
  LoadPickerEmployees(module_, dialogs::CategoryPathOf(部门树型框, item), 所有名框, 所有号框);
}

void EmployeePicker::CheckAllEmployees() {
  const bool ticked = 选择框1.Value() == 1;
  // Only the employees now listed are ticked; a department filter narrows what this reaches.
  for (int i = 0; i < 所有名框.Count(); ++i) 所有名框.SetTicked(i, ticked);
}

void EmployeePicker::AddCheckedEmployees() {
  for (int i = 0; i < 所有名框.Count(); ++i) {
    if (!所有名框.Ticked(i)) continue;
    const std::string number = 所有号框.ItemText(i);
    const std::string name = 所有名框.ItemText(i);
    // The same record is chosen once. Names may repeat, and so may a number in a roster kept from
    // before numbers were checked: a record is its number and name together.
    bool chosen = false;
    // With (001, 李四) chosen, (001, 王五) can still be added, but a second (001, 李四) is skipped.
    for (int at = 0; at < 已选号框.Count() && !chosen; ++at)
      chosen = 已选号框.ItemText(at) == number && at < 已选名框.Count() && 已选名框.ItemText(at) == name;
    if (chosen) continue;
    已选名框.AddItem(name);
    已选号框.AddItem(number);
  }
}

void EmployeePicker::RemoveChosenEmployee() {
  const int at = 已选名框.ListIndex();
  if (at < 0) return;
  // Both removals use the index read beforehand, since removing the name may change the selection.
  已选号框.RemoveItem(at);
  已选名框.RemoveItem(at);
  // The next item has moved up into this place: removing index 1 of three selects the former
  // third, while removing index 2 selects nothing new.
  if (at < 已选名框.Count()) 已选名框.SetListIndex(at);
}

void EmployeePicker::ConfirmEmployeePicker() {
  target_names_.Clear();
  target_numbers_.Clear();
  for (int i = 0; i < 已选名框.Count(); ++i) {
    target_names_.AddItem(已选名框.ItemText(i));
    target_numbers_.AddItem(i < 已选号框.Count() ? 已选号框.ItemText(i) : std::string());
  }
  form.Close();
}

}  // namespace tarvin
