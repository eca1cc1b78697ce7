#include "payroll/employee_adder.h"

#include "dialogs/tree_table.h"
#include "payroll/employee_picker.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_grid.h"
#include "payroll/payroll_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"

namespace tarvin {

bool PayrollEmployeeAdder::Create() {
  if (!form.Create("职工筛选器", "职工筛选器",
                   {.width = 396, .height = 497, .max_button = false, .owner = payroll_.Handle()}))
    return false;
  const rt::HWND w = form.Handle();
  分组框3.Create(w, "分组框3", 8, 8, 376, 456, "筛选职工");
  标签1.Create(w, "标签1", 32, 24, 112, 16, "职工列表");
  所有名框.Create(w, "所有名框", 32, 48, 112, 376);
  标签8.Create(w, "标签8", 152, 24, 216, 16, "部门列表");
  部门树型框.Create(w, "部门树型框", 152, 48, 216, 344);
  按钮1.Create(w, "按钮1", 208, 408, 104, 40, "添加");
  全部显示按钮1.Create(w, "全部显示按钮1", 32, 426, 48, 22, "清空");
  全部显示按钮.Create(w, "全部显示按钮", 80, 426, 64, 22, "全部显示");
  所有号框.Create(w, "所有号框", 8, 488, 80, 16);
  所有号框.SetVisible(false);
  部门树型框.On(rt::Event::kDoubleClick, [this] { FilterEmployeesByDepartment(); });
  全部显示按钮1.On(rt::Event::kClick, [this] {
    所有名框.Clear();
    所有号框.Clear();
  });
  // As the picker's: a department choice or 清空 is never the last word on what is offered.
  全部显示按钮.On(rt::Event::kClick, [this] { LoadPickerEmployees(module_, "", 所有名框, 所有号框); });
  按钮1.On(rt::Event::kClick, [this] { AddEmployeeRow(); });
  LoadDepartmentTree(module_, 部门树型框);
  LoadPickerEmployees(module_, "", 所有名框, 所有号框);
  form.Show();
  return true;
}

void PayrollEmployeeAdder::FilterEmployeesByDepartment() {
  const int item = 部门树型框.Selection();
  if (item < 0) return;
  LoadPickerEmployees(module_, dialogs::CategoryPathOf(部门树型框, item), 所有名框, 所有号框);
}

void PayrollEmployeeAdder::AddEmployeeRow() {
  // A row without a name would be booked by 保存 and lost from the month opened again: 表头's
  // last name empty is no name when read back.
  const int index = 所有名框.ListIndex();
  if (index < 0) return;
  // The list was read when the window opened: the employee is added under the name the roster has
  // for her now, and one deleted since, or one her number no longer finds alone, is not added (the
  // list is read again instead, to choose from as the roster stands).
  if (const std::optional<RosterNames> roster = RosterNames::Read(module_);
      roster && !所有号框.ItemText(index).empty()) {
    std::string now;
    if (roster->Find(所有号框.ItemText(index), 所有名框.ItemText(index), now) != RosterNames::Reach::kFound) {
      LoadPickerEmployees(module_, "", 所有名框, 所有号框);
      return;
    }
    if (now != 所有名框.ItemText(index)) 所有名框.SetItemText(index, now);
  }
  const std::string name = 所有名框.ItemText(index);
  const std::string number = 所有号框.ItemText(index);
  const rt::GridHandle grid = payroll_.Grid();
  if (rt::GridRowCount(grid) < 3) return;
  for (const std::string& present : PayrollNames(grid)) {
    if (present != name) continue;
    if (rt::StandardMessageBox("姓名重复，还要继续添加吗？", rt::kBoxConfirmCancel, "", form.Handle()) !=
        rt::kAnswerOk)
      return;
    break;
  }
  ClearPayrollColumnSums(grid);
  const int row = rt::GridRowCount(grid) - 1;
  rt::GridInsertRow(grid, row);
  rt::GridSetCellText(grid, row, 0, name);
  payroll_.EmployeeRowAdded(row, number, name);
  FinishPayrollGrid(grid);
  payroll_.RefreshPayrollTotals();
}

}  // namespace tarvin
