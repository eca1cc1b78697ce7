/*
 * Runs the payroll statistics window: the user picks a period, a set and an employee, and the
 * toolbar or a double click on a list starts one of three sums. The choices are captured as a Run,
 * which Show reads from the tables, draws into the grid and gives the print titles that 打印 uses
 * later. The last Run is kept so that a change to the saved months can repeat it. numbers_ runs
 * parallel to 职工表, item for item, so whatever changes one list has to change the other.
 */
#include "payroll/payroll_statistics_window.h"

#include <map>

#include "core/table_signals.h"
#include "payroll/employee_picker.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

PayrollStatisticsWindow::PayrollStatisticsWindow(PayrollWindow& payroll, PayrollModule& module)
    : payroll_(payroll), module_(module) {}

PayrollStatisticsWindow::~PayrollStatisticsWindow() {
  // The subscription goes before the form: its callback draws into the form's grid, which must
  // still exist whenever a change arrives.
  months_changed_.Reset();
  form.Destroy();
}

bool PayrollStatisticsWindow::Create() {
  if (!form.Create(kPayrollStatisticsTitle, kPayrollStatisticsTitle,
                   {.width = 724, .height = 605, .max_button = false, .owner = payroll_.Handle()}))
    return false;
  CreateControls();
  LoadLists();
  // A month saved meanwhile shows at once in the statistic on screen.
  months_changed_ = ChangeSubscription(module_.Signals().Of(StoredTable::kPayrollMonths),
                                       [this](RecordChange, std::string_view) {
                                         // Repeats the run last shown, not what the lists have
                                         // selected now; before the first run there is nothing to
                                         // repeat.
                                         if (last_run_) Show(*last_run_);
                                       });
  form.Show();
  return true;
}

void PayrollStatisticsWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  分组框2.Create(w, "分组框2", 15, 10, 224, 102, "指定时段");
  标签7.Create(w, "标签7", 31, 34, 48, 22, "开始时间");
  日期框1.Create(w, "日期框1", 95, 32, 128, 24);
  标签1.Create(w, "标签1", 31, 66, 48, 22, "结束时间");
  日期框2.Create(w, "日期框2", 95, 72, 128, 24);
  分组框4.Create(w, "分组框4", 256, 8, 184, 104, "指定帐套");
  帐套框.Create(w, "帐套框", 272, 32, 152, 64);
  分组框3.Create(w, "分组框3", 471, 8, 232, 104, "指定职工");
  职工表.Create(w, "职工表", 479, 32, 120, 72);
  按钮4.Create(w, "按钮4", 607, 32, 41, 24, "编辑");
  按钮2.Create(w, "按钮2", 607, 80, 41, 24, "清空");
  工具条1.Create(w, "工具条1", 15, 112, 688, 28);
  // The order of adding gives the index that RunStatisticsCommand switches on. The separator takes
  // index 3, so 打印 is 4.
  for (const char* caption : {"总体累计", "单帐套累计", "单人累计"}) 工具条1.AddButton(caption);
  工具条1.AddButton("", {}, rt::ToolButtonStyle::kSeparator);
  工具条1.AddButton("打印");
  分组框1.Create(w, "分组框1", 15, 136, 688, 440, "");
  工资查询.Create(w, "工资查询", 25, 148, 670, 416);
  rt::GridSetEditable(Grid(), false);
  编号表.Create(w, "编号表", 632, 528, 16, 40);
  编号表.SetVisible(false);
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { RunStatisticsCommand(event.item); });
  // Double clicks bypass RunStatisticsCommand, so they empty the grid themselves.
  帐套框.On(rt::Event::kDoubleClick, [this](rt::ControlEvent& event) {
    if (event.item < 0) return;
    EmptyGrid();
    AccountSetMonthTotals();
  });
  职工表.On(rt::Event::kDoubleClick, [this](rt::ControlEvent& event) {
    if (event.item < 0) return;
    EmptyGrid();
    EmployeeMonthTotals();
  });
  职工表.On(rt::Event::kGotFocus, [this] { FollowRoster(); });
  按钮4.On(rt::Event::kClick, [this] { EditEmployees(); });
  按钮2.On(rt::Event::kClick, [this] {
    职工表.Clear();
    numbers_.clear();
  });
}

void PayrollStatisticsWindow::LoadLists() {
  // The payroll window's sets as listed now; the list is not refreshed while this window is open.
  std::vector<std::string> sets;
  // Rows count from 1, so RowCount() itself is the last row.
  for (int row = 1; row <= payroll_.帐套列表.RowCount(); ++row)
    sets.push_back(payroll_.帐套列表.CellText(row, 1));
  帐套框.SetItems(sets);
  const std::optional<std::vector<RosterEmployee>> roster = ReadRosterEmployees(module_);
  // An unreadable roster costs just the employee list: the sets are already in place, and Create
  // still goes on to show the window.
  if (!roster) {
    const std::string roster_path = rt::JoinPath(module_.Context().personnel_folder, "hmc.edb");
    Say(UnreadText(TableUnread(roster_path), "职工列表不能列出"));
    return;
  }
  std::vector<std::string> names;
  numbers_.clear();
  for (const RosterEmployee& employee : *roster) {
    names.push_back(employee.name);
    numbers_.push_back(employee.number);
  }
  职工表.SetItems(names);
}

// Brings the listed employees in line with the roster by number: renamed ones get their present
// name, since the statistic searches the months by name, and the selection stays on the same
// person.
void PayrollStatisticsWindow::FollowRoster() {
  // Unread, the list stays as it is: the statistic then finds her months or says so.
  const std::optional<RosterNames> roster = RosterNames::Read(module_);
  if (!roster) return;
  // Items without a known number get an empty one, which the loop skips, so they stay listed as
  // they are.
  numbers_.resize(static_cast<std::size_t>(职工表.Count()));
  int chosen = 职工表.ListIndex();
  // Runs from the end so that a removal doesn't shift the items still to be visited.
  for (int item = 职工表.Count() - 1; item >= 0; --item) {
    const std::string& number = numbers_[static_cast<std::size_t>(item)];
    if (number.empty()) continue;
    std::string now;
    // One whose number now finds another record or several is dropped like one deleted: summed
    // under another's name she would show another's pay. 编辑 takes her in again.
    if (roster->Find(number, 职工表.ItemText(item), now) != RosterNames::Reach::kFound) {
      职工表.RemoveItem(item);
      numbers_.erase(numbers_.begin() + item);
      // With item 3 chosen, removing item 1 moves the choice to 2, while removing item 3 itself
      // leaves none chosen.
      if (item == chosen) chosen = -1;
      if (item < chosen) --chosen;
    } else if (职工表.ItemText(item) != now) {
      职工表.SetItemText(item, now);
    }
  }
  if (职工表.ListIndex() != chosen) 职工表.SetListIndex(chosen);
}

int PayrollStatisticsWindow::Say(std::string_view text) {
  return ui::ShowMessageBox(module_.Ui()->Ui(), form.Handle(), text, {});
}

void PayrollStatisticsWindow::EmptyGrid() {
  // Comes first because it walks the columns the grid still has.
  ClearStatColumnSums(Grid());
  rt::GridClear(Grid());
  rt::GridSetRowCount(Grid(), 0);
}

void PayrollStatisticsWindow::RunStatisticsCommand(int index) {
  // Emptied before the command checks its choices, so a run refused for want of a set or employee
  // doesn't leave an earlier result on screen. Printing needs the grid as it is.
  if (index != 4) EmptyGrid();
  switch (index) {
    case 0:
      return OverallPayrollTotals();
    case 1:
      return AccountSetMonthTotals();
    case 2:
      return EmployeeMonthTotals();
    case 4:
      return PrintStatistics();
    default:
      return;
  }
}

// Copies the selected texts and dates, so the run can be repeated after the selection has changed.
// Without a selection the name stays empty, which the overall sum ignores.
PayrollStatisticsWindow::Run PayrollStatisticsWindow::AskedRun(Kind kind) const {
  Run run;
  run.kind = kind;
  if (帐套框.ListIndex() >= 0) run.set = 帐套框.ItemText(帐套框.ListIndex());
  if (职工表.ListIndex() >= 0) run.employee = 职工表.ItemText(职工表.ListIndex());
  run.start = 日期框1.Value();
  run.end = 日期框2.Value();
  return run;
}

void PayrollStatisticsWindow::OverallPayrollTotals() { Show(AskedRun(Kind::kOverall)); }

void PayrollStatisticsWindow::AccountSetMonthTotals() {
  if (帐套框.ListIndex() < 0) {
    Say("请选择统计帐套");
    return;
  }
  Show(AskedRun(Kind::kSetMonths));
}

void PayrollStatisticsWindow::EmployeeMonthTotals() {
  // Must precede the selection check, since it can remove the chosen employee.
  FollowRoster();
  if (职工表.ListIndex() < 0) {
    Say("请选择一个职工姓名");
    return;
  }
  if (帐套框.ListIndex() < 0) {
    Say("请选择统计帐套");
    return;
  }
  Show(AskedRun(Kind::kEmployeeMonths));
}

void PayrollStatisticsWindow::Show(const Run& run) {
  const rt::GridHandle grid = Grid();
  // November 2023 to February 2024 gives 24287 to 24290, four whole months. A start month after
  // the end month matches no record.
  const PayrollPeriod period = PayrollPeriod::Of(run.start, run.end);
  const rt::ScopedSecret password = module_.TablePassword();
  // `run` may be last_run_ itself when a change signal repeats it, so last_run_ must not be reset
  // before this. Set ahead of the reads, it also lets the next change retry a failed run.
  last_run_ = run;
  titles_ = {};
  if (run.kind == Kind::kOverall) {
    std::vector<SetTotal> totals;
    // The qualifier is needed: the member of the same name hides the free function.
    if (const ReadResult read =
            tarvin::OverallPayrollTotals(module_.MonthsPath(), password.View(), period, totals);
        !read)
      return ShowUnread(read);
    FillOverallGrid(grid, totals);
    titles_.main_title = "工资总体累计表";
  } else {
    std::vector<std::string> items;
    int additions = 0;
    // A set no longer found is not a failure; it yields no items, and the grid then has just 月份
    // and 合计.
    if (const ReadResult read =
            ReadSetItems(module_.AccountSetsPath(), password.View(), run.set, items, additions);
        !read)
      return ShowUnread(read);
    const bool one_employee = run.kind == Kind::kEmployeeMonths;
    std::vector<MonthTotal> rows;
    if (const ReadResult read = PayrollMonthTotals(module_.MonthsPath(), password.View(), period, run.set,
                                                   one_employee ? &run.employee : nullptr, items, rows);
        !read)
      return ShowUnread(read);
    FillMonthGrid(grid, items, additions, rows);
    titles_.main_title = "工资统计表";
    titles_.subtitle = one_employee ? "指定职工" : "指定帐套";
    titles_.header_left = one_employee ? "职工：" + run.employee : "帐套：" + run.set;
  }
  titles_.period = run.start.DatePart().ToDateText() + "-" + run.end.DatePart().ToDateText();
}

void PayrollStatisticsWindow::ShowUnread(const ReadResult& read) {
  // No 累计 of zeros: the grid shows nothing, and 打印 prints nothing of an earlier run.
  EmptyGrid();
  titles_ = {};
  Say(UnreadText(read, "统计没有完成"));
}

void PayrollStatisticsWindow::PrintStatistics() {
  // The overall grid has one heading row and the per-month grid two; at least one is passed even
  // when the grid has no fixed rows.
  const int header_rows = std::max(1, rt::GridFixedRows(Grid()));
  module_.TablePrinting().TablePrintOpen(titles_.main_title, titles_.subtitle, titles_.header_left, "",
                                         titles_.period, 2, 工资查询.Handle(), Grid(), header_rows, "", "");
}

void PayrollStatisticsWindow::EditEmployees() {
  // Also makes numbers_ as long as 职工表, which the picker needs to pair the two lists.
  FollowRoster();
  const auto items = [](const rt::ListBox& list) {
    std::vector<std::string> texts;
    for (int item = 0; item < list.Count(); ++item) texts.push_back(list.ItemText(item));
    return texts;
  };
  // The picker starts from each listed employee's number, so it offers no one twice and every
  // item keeps the number that follows her renames; its 确定 writes both lists item for item,
  // closed otherwise both are as they were.
  编号表.SetItems(numbers_);
  EmployeePicker picker(module_, 职工表, 编号表);
  picker.ShowModal(form.Handle());
  numbers_ = items(编号表);
}

}  // namespace tarvin
