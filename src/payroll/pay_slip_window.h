#pragma once
// 工资条打印: the month grid on screen as pay slips, one strip per employee with the items' titles
// above the employee's figures, and the 累计 strip last, in the viewer 查询显示器1 (print, zoom and
// page turning are the viewer's). Not modal and without owner; the payroll window keeps it.
//
// The slips are grouped by the grid row, not by name, so two employees of one name get a slip
// each. The records are read from the grid each time the report asks for them.
#include <string>
#include <string_view>

#include "runtime/controls/form.h"
#include "runtime/grid/grid_types.h"
#include "runtime/report/report.h"
#include "runtime/report/viewer/report_viewer.h"

namespace tarvin {

inline constexpr std::string_view kPaySlipTitle = "工资条打印";

// Lays the pay-slip report out over the payroll grid (two header rows) under the main title, and
// connects its record request to the grid.
void BuildPaySlipReport(rt::report::Report& report, rt::GridHandle grid, const std::string& main_title);

class PaySlipWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  PaySlipWindow() = default;
  ~PaySlipWindow();
  PaySlipWindow(const PaySlipWindow&) = delete;
  PaySlipWindow& operator=(const PaySlipWindow&) = delete;

  // Shows the slips of `grid` under the period text of the payroll window.
  bool Create(rt::GridHandle grid, const std::string& main_title);
  bool IsOpen() const { return form.Exists(); }

  rt::Form form;
  rt::report::ReportViewer 查询显示器1;
  rt::report::Report report;
};

}  // namespace tarvin
