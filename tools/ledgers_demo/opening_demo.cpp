// 上年初始化 of the demo unit: last year's closing figures on page 0, one more entered through the
// window's own commands, the page saved as a PNG and its print as a PDF.
#include "opening_demo.h"

#include "accounting/ledgers/opening_balances_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/report/report.h"
#include "runtime/win/testing/win_testing.h"

bool OpeningBalancesDemo(tarvin::ui::AccountingUi& accounting_ui, tarvin::AccountingModule& accounting,
                         const std::string& out, const SayRoutine& say) {
  tarvin::OpeningBalancesWindow w(accounting_ui, accounting);
  if (!w.Create()) return false;
  w.上总单选框.SetValue(true);
  w.ChooseGlPeriod();
  w.OpenOpeningGrid();
  const rt::GridHandle grid = w.上年借方表.Grid();
  for (int row = 1; row + 1 < rt::GridRowCount(grid); ++row) {
    if (rt::GridCellText(grid, row, 0) != "银行存款") continue;
    rt::GridMoveCursor(grid, row, 0);
    w.ShowOpeningGridRow();
    w.编辑框31.SetText("26000");
    w.编辑框32.SetText("8000");
    w.AddGlOpening(tarvin::OpeningBalancesWindow::Side::kAsset);
  }
  w.form.Show();
  rt::test::ProcessPendingEvents();
  const std::string png = rt::JoinPath(out, "opening_balances.png");
  say("上年初始化", png, rt::test::SaveWindowPng(w.Handle(), png));
  w.PrintOpeningGrid();
  const std::string pdf = rt::JoinPath(out, "opening_balances.pdf");
  rt::report::Report* report = accounting.Print().table_print.Report();
  say("上年总账科目余额结转表", pdf, report && report->ExportPdf(pdf));
  return true;
}
