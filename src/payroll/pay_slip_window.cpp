/*
 * Builds a report of pay slips from the payroll grid and shows it in a preview window.
 * BuildPaySlipReport lays out the headings, columns and one group per body row, and registers
 * FillPaySlipRecords to supply the records when the report calls for them. Create then hands the
 * report to the viewer and starts it, so the grid must still exist whenever the records are
 * filled.
 */
#include "payroll/pay_slip_window.h"

#include <cmath>

#include "dialogs/grid_reference.h"
#include "dialogs/page_setup_text.h"
#include "dialogs/table_print_report.h"
#include "dialogs/window_routines.h"
#include "runtime/grid/grid.h"

namespace tarvin {

namespace {

constexpr int kHeaderRows = 2;
constexpr rt::report::Color kSlipGap = 0xF5F5F5;  // RGB (245, 245, 245)

// One record per body row, the 累计 row included, and its row number, which keys the slip.
void FillPaySlipRecords(rt::report::Report& report, rt::GridHandle grid) {
  rt::report::DetailGrid* detail = report.Grid();
  if (detail == nullptr) return;
  rt::report::Recordset& records = detail->Recordset;
  // The last field is kept for the row number. With 5 grid columns and 6 fields, fields 1 to 5
  // take columns 0 to 4 and field 6 the row.
  const int columns = std::min(rt::GridColumnCount(grid), records.FieldCount() - 1);
  for (int row = kHeaderRows; row < rt::GridRowCount(grid); ++row) {
    records.Append();
    for (int n = 1; n <= columns; ++n) records.Field(n).SetText(rt::GridCellText(grid, row, n - 1));
    records.Field(records.FieldCount()).SetText(std::to_string(row));
    records.Post();
  }
}

}  // namespace

void BuildPaySlipReport(rt::report::Report& report, rt::GridHandle grid, const std::string& main_title) {
  report.Title() = "Tarvin软件表格打印";
  rt::report::PrinterSetup& printer = report.Printer();
  printer.LeftMargin = 1.5;
  printer.RightMargin = 1.5;
  printer.TopMargin = 2;
  printer.BottomMargin = 2;
  printer.Orientation = 1;
  dialogs::TablePrintArguments headings;
  headings.main_title = main_title;
  dialogs::BuildHeadings(report, headings, rt::report::Report::PixelsToUnits(dialogs::GridControlWidth(grid)),
                         dialogs::PageSetupText::Parse(dialogs::kPageSetupDefault));
  dialogs::BuildColumns(report, grid, kHeaderRows);
  rt::report::DetailGrid& detail = *report.Grid();
  // Added after BuildColumns so that it is the last field, which is where FillPaySlipRecords
  // writes the row number.
  detail.Recordset.AddField("行号");
  // Titles above every slip, a grey gap under it.
  detail.ColumnTitle.RepeatStyle = 8;
  rt::report::Group& slip = detail.AddGroup("工资条");
  // Row numbers differ even where two employees' figures are identical, so equal neighbouring rows
  // still get separate slips.
  slip.ByFields = "行号";
  slip.Header.Height = 0.3;
  slip.Footer.Height = 0.3;
  slip.Footer.BackColor = kSlipGap;
  // The callback holds a reference to the report and the bare grid handle, so both must outlast
  // this call.
  report.ConnectEvents({nullptr, [&report, grid] { FillPaySlipRecords(report, grid); }});
}

PaySlipWindow::~PaySlipWindow() { form.Destroy(); }

bool PaySlipWindow::Create(rt::GridHandle grid, const std::string& main_title) {
  if (!form.Create(kPaySlipTitle, kPaySlipTitle, {.width = kWidth, .height = kHeight})) return false;
  查询显示器1.Create(form.Handle(), "查询显示器1", 8, 8, kWidth - 16, kHeight - 16);
  form.On(rt::Event::kResized, [this] {
    // The clamp keeps sizes from going negative: a client width of 10 gives 0, not -6.
    查询显示器1.Move(8, 8, std::max(0, form.ClientWidth() - 16), std::max(0, form.ClientHeight() - 16));
  });
  BuildPaySlipReport(report, grid, main_title);
  查询显示器1.SetReport(&report);
  查询显示器1.Start();
  form.Show();
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  return true;
}

}  // namespace tarvin
