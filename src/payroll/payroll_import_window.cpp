#include "payroll/payroll_import_window.h"

#include <string>

#include "core/entry_fields.h"
#include "core/typed_figure.h"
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
  for (rt::EditBox* box : {&年框, &月框}) MarkFieldless(*box, kFigureBox);
  按钮1.On(rt::Event::kClick, [this] { ImportPayrollMonth(); });
  return true;
}

void PayrollImportWindow::ImportPayrollMonth() {
  // The period is read as a year and a month and looked for as the save stores them ("03" is
  // March); a box that holds no such figure is said and keeps the focus.
  struct Box {
    rt::EditBox& box;
    const char* label;
    FigureKind kind;
  };
  const PayrollWindow::BoxesOver over(payroll_, form.Handle());
  const Box boxes[] = {{年框, "导入年度", FigureKind::kYear}, {月框, "导入月份", FigureKind::kMonth}};
  std::string period[2];
  for (int k = 0; k < 2; ++k) {
    const TypedFigure figure = ReadTypedFigure(boxes[k].box.Text(), boxes[k].kind);
    if (!figure) {
      payroll_.Say(TypedFigureRefusal(boxes[k].label, figure));
      boxes[k].box.SetFocus();
      return;
    }
    period[k] = std::to_string(figure.Int());
  }
  // The status line keeps the payroll window's own period: the build writes that one.
  payroll_.BuildPayrollMonthGrid(period[0], period[1], payroll_.ChosenSet());
}

}  // namespace tarvin
