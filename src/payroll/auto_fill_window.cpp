#include "payroll/auto_fill_window.h"

#include "core/commission_mode.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/typed_figure.h"
#include "core/year_letters.h"
#include "payroll/payroll_commission.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_grid.h"
#include "payroll/payroll_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

AutoFillWindow::AutoFillWindow(PayrollWindow& payroll, PayrollModule& module)
    : payroll_(payroll), module_(module) {}

AutoFillWindow::~AutoFillWindow() { form.Destroy(); }

bool AutoFillWindow::Create(int fill_column, const std::string& caption) {
  if (!form.Create("自动填数", "自动填列数据", {.width = 367, .height = 202, .max_button = false}))
    return false;
  const rt::HWND w = form.Handle();
  标签4.Create(w, "标签4", 16, 12, 335, 24, "自动填列数据");
  标签3.Create(w, "标签3", 24, 56, 64, 20, "增减类型");
  组合框1.Create(w, "组合框1", 96, 52, 160, 22);
  标签1.Create(w, "标签1", 24, 88, 64, 20, "项目名称");
  编辑框1.Create(w, "编辑框1", 96, 84, 160, 22);
  标签2.Create(w, "标签2", 24, 120, 64, 20, "金额");
  金额编辑框.Create(w, "金额编辑框", 96, 116, 160, 22);
  按钮1.Create(w, "按钮1", 272, 150, 72, 28, "输入");
  MarkFieldless(编辑框1, kShownOnly);  // the caption of the column being filled
  MarkFieldless(金额编辑框, kFigureBox);
  // The main window always offers the commission fill.
  组合框1.SetItems({"全额填列", "同步增加", "同步减少", "计算提成"});
  组合框1.On(rt::Event::kChosen, [this] { 金额编辑框.SetEnabled(组合框1.ListIndex() != 3); });
  按钮1.On(rt::Event::kClick, [this] { PayrollAutoFill(); });
  fill_column_ = fill_column;
  编辑框1.SetText(caption);
  const rt::ScopedSecret password = module_.TablePassword();
  if (ReadCommissionMode(module_.Context().commission_folder) == "1")
    bands_ = LoadSalesTotalBands(module_.Context().commission_folder, password.View(), &commission_read_);
  const std::string ratios_path = rt::JoinPath(module_.Context().commission_folder, "fcbl.edb");
  rt::TableFile ratios;
  if (!ratios.Open(ratios_path, password.View())) {
    if (commission_read_) commission_read_ = TableUnread(ratios_path);
  } else if (ratios.First()) {
    reduction_ = rt::TextToNumber(ratios.ReadText("降低"));
  }
  form.Show();
  金额编辑框.SetFocus();
  return true;
}

void AutoFillWindow::PayrollAutoFill() {
  const PayrollWindow::BoxesOver over(payroll_, form.Handle());
  const int type = 组合框1.ListIndex();
  if (type < 0) {
    payroll_.Say("请选择增减类型，是增加还是减少");
    return;
  }
  if (type == 3) return FillCommission();
  FillAmounts(type);
}

void AutoFillWindow::FillAmounts(int type) {
  const rt::GridHandle grid = payroll_.Grid();
  // Only pay-item columns take amounts; 合计 and the names are the grid's.
  if (!IsPayItemColumn(grid, fill_column_)) return form.Destroy();
  // The amount as typed, read once; a blank one empties the cells (全额填列) or adds nothing.
  const TypedFigure amount = ReadTypedFigure(金额编辑框.Text(), FigureKind::kAmount, 0.0);
  if (!amount) {
    payroll_.Say(TypedFigureRefusal("金额", amount));
    金额编辑框.SetFocus();
    return;
  }
  const bool blank = !ReadTypedFigure(金额编辑框.Text(), FigureKind::kAmount);
  for (int r = 2; r <= rt::GridRowCount(grid) - 2; ++r) {
    // A cell of a month saved before cells were read as figures may hold "1,200": it adds as the
    // save reads it; a cell of no figure counts as 0.
    const TypedFigure stored =
        ReadTypedFigure(rt::GridCellText(grid, r, fill_column_), FigureKind::kAmount, 0.0);
    const double cell = stored ? *stored : 0.0;
    const std::string text = type == 0   ? (blank ? std::string() : MoneyText(*amount))
                             : type == 1 ? MoneyText(cell + *amount)
                                         : MoneyText(cell - *amount);
    rt::GridSetCellText(grid, r, fill_column_, text);
    RecalcPayrollRow(grid, r, payroll_.Layout().additions);
  }
  ++fill_column_;
  if (!IsPayItemColumn(grid, fill_column_)) {
    payroll_.RefreshPayrollTotals();
    form.Destroy();
    return;
  }
  rt::GridMoveCursor(grid, std::max(2, rt::GridCursorRow(grid)), fill_column_);
  编辑框1.SetText(rt::GridCellText(grid, 1, fill_column_));
  金额编辑框.SetText("");
  金额编辑框.SetFocus();
  payroll_.RefreshPayrollTotals();
}

void AutoFillWindow::FillCommission() {
  const std::string mode = ReadCommissionMode(module_.Context().commission_folder);
  if (payroll_.Say("本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？", ui::kBoxCancelConfirm) ==
      ui::kAnswerCancel)
    return;
  if (mode == "3" || mode.empty()) {
    payroll_.Say("提成已经关闭，如果需要，请从提成设置中打开", 0, ui::kIconQuestion, "提示");
    return;
  }
  if (!CommissionSwitchedOn(mode)) return form.Destroy();
  // Banded commission rated by bands or a reduction never read would fill 0 for everyone; the
  // column keeps what it holds and the window stays for another try.
  if (mode == "1" && !commission_read_) {
    payroll_.Say(UnreadText(commission_read_, "提成不能计算"));
    return;
  }
  const rt::GridHandle grid = payroll_.Grid();
  const int column = rt::GridCursorColumn(grid);
  if (!IsPayItemColumn(grid, column)) return;
  const std::optional<int> year = payroll_.TypedYear();
  if (!year) return;
  const CommissionMonth period = CommissionMonthOf(*year, payroll_.ChosenMonth());
  const std::string lines =
      rt::JoinPath(module_.Context().sales_folder, YearLetters(period.year) + "spltw.edb");
  const rt::ScopedSecret password = module_.TablePassword();
  // A name two employees share: its sales are no one's alone, so the column keeps what it holds.
  const std::string roster = rt::JoinPath(module_.Context().personnel_folder, "hmc.edb");
  const SharedCommissionName shared = FindSharedCommissionName(roster, password.View(), PayrollNames(grid));
  if (!shared.read) {
    payroll_.Say(UnreadText(shared.read, "提成不能计算"));
    return;
  }
  if (shared.name) {
    payroll_.Say(SharedCommissionNameRefusal(*shared.name));
    return;
  }
  const auto texts =
      EmployeeCommissions(lines, password.View(), {mode, bands_, reduction_}, period, PayrollNames(grid));
  // A missing year table stops silently (no sales that year); one that is there but cannot be read
  // is said. The window stays for another try.
  if (!texts) {
    if (rt::FileExists(lines)) payroll_.Say(UnreadText(TableUnread(lines), "提成不能计算"));
    return;
  }
  for (std::size_t i = 0; i < texts->size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    rt::GridSetCellText(grid, row, column, (*texts)[i]);
    RecalcPayrollRow(grid, row, payroll_.Layout().additions);
  }
  payroll_.RefreshPayrollTotals();
  form.Destroy();
}

}  // namespace tarvin
