#include "payroll/payroll_import_window.h"

#include "payroll/payroll_window.h"

namespace tarvin {

bool PayrollImportWindow::Create() {
  if (!form.Create("工资导入", "工资导入",
                   {.width = 380,
                    .height = 232,
                    .min_button = false,
                    .max_button = false,
                    .owner = payroll_.Handle()}))
    return false;
  const rt::HWND w = form.Handle();
  标签2.Create(w, "标签2", 48, 48, 56, 24, "导入年度：");
  年框.Create(w, "年框", 120, 48, 104, 24);
  标签1.Create(w, "标签1", 48, 88, 64, 24, "导入月份：");
  月框.Create(w, "月框", 120, 88, 104, 24);
  按钮1.Create(w, "按钮1", 272, 160, 80, 32, "开始导入");
  按钮1.On(rt::Event::kClick, [this] { ImportPayrollMonth(); });
  return true;
}

void PayrollImportWindow::ImportPayrollMonth() {
  // The status line keeps the payroll window's own period: the build writes that one.
  payroll_.BuildPayrollMonthGrid(年框.Text(), 月框.Text(), payroll_.ChosenSet());
}

}  // namespace tarvin
