#pragma once
// 工资统计: the sums of saved payroll months over a period in the grid 工资查询, per set
// (总体累计), per month of one set (单帐套累计) or per month of one employee (单人累计), and 打印.
//
// The window keeps what its last statistic was asked for (kind, set, employee, period), so when a
// month is saved while it is open (the payroll months' table signal) it runs that statistic again
// and shows the saved month. It keeps each listed employee's 档案编号 beside her name: before a
// statistic of one employee, and when the list takes the focus or the picker opens, the names are
// read again from the roster by those numbers, so one renamed in 花名册编辑 meanwhile is shown and
// summed under her new name, and one deleted since is no longer offered.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/change_signal.h"
#include "payroll/payroll_statistics.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class PayrollWindow;
class PayrollModule;

inline constexpr std::string_view kPayrollStatisticsTitle = "工资统计";

// What the last run leaves for 打印.
struct StatisticsTitles {
  std::string main_title, subtitle, header_left, period;
};

class PayrollStatisticsWindow {
 public:
  enum class Kind { kOverall, kSetMonths, kEmployeeMonths };

  PayrollStatisticsWindow(PayrollWindow& payroll, PayrollModule& module);
  ~PayrollStatisticsWindow();
  PayrollStatisticsWindow(const PayrollStatisticsWindow&) = delete;
  PayrollStatisticsWindow& operator=(const PayrollStatisticsWindow&) = delete;

  bool Create();
  bool IsOpen() const { return form.Exists(); }
  // Toolbar buttons by index: 0 总体累计, 1 单帐套累计, 2 单人累计, 4 打印.
  void RunStatisticsCommand(int index);
  void OverallPayrollTotals();
  void AccountSetMonthTotals();
  void EmployeeMonthTotals();
  void PrintStatistics();
  // 按钮4 "编辑": the employee picker over 职工表 and 编号表.
  void EditEmployees();
  const StatisticsTitles& Titles() const { return titles_; }
  rt::GridHandle Grid() const { return 工资查询.Grid(); }

  rt::Form form;
  rt::GroupBox 分组框2, 分组框4, 分组框3, 分组框1;
  rt::Label 标签7, 标签1;
  rt::DateBox 日期框1, 日期框2;
  rt::ListBox 帐套框, 职工表, 编号表;
  rt::Button 按钮4, 按钮2;
  rt::Toolbar 工具条1;
  rt::GridControl 工资查询;

 private:
  struct Run {
    Kind kind = Kind::kOverall;
    std::string set, employee;
    rt::DateTime start, end;
  };
  void CreateControls();
  void LoadLists();
  // 职工表 as the roster has its employees now (see above); the chosen one stays chosen.
  void FollowRoster();
  Run AskedRun(Kind kind) const;
  // Builds the grid and titles of a run; a table that cannot be read is said and shows nothing.
  void Show(const Run& run);
  void ShowUnread(const ReadResult& read);
  void EmptyGrid();
  int Say(std::string_view text);

  PayrollWindow& payroll_;
  PayrollModule& module_;
  StatisticsTitles titles_;
  std::optional<Run> last_run_;
  // The 档案编号 of each item of 职工表, item for item (empty where it has none).
  std::vector<std::string> numbers_;
  ChangeSubscription months_changed_;
};

}  // namespace tarvin
