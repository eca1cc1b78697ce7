// 报表管理 on a demo unit: the program's first run makes the unit and its chart, a quarter of
// vouchers and last December's balances are written into its books, and the sample balance sheet
// of tests/fixtures/reports (a tab-separated text of the template's cells) is saved as the
// template 资产负债表. The centre computes it for March from the vouchers; the window is saved as a
// PNG and 自定打印's report as a PDF. With --shots, 报表编辑 opens on the same template and the
// editor, its formula dialog, 表格属性, 打印设置 and 单元格颜色 are saved as PNGs into DIR.
//
//   reports_demo --png FILE --pdf FILE [--data DIR] [--fixture FILE] [--shots DIR]
//
// Without --data the program folder is made anew under /tmp. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints the statement; its exit code says whether all of it worked.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "accounting/reports/windows/report_editor_window.h"
#include "admin/admin_entry.h"
#include "core/data_directory.h"
#include "core/shared_context.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/first_run.h"
#include "ui/instances/ui_instances.h"

namespace {

// One voucher line as the automatic writers put it.
void Line(rt::TableFile& vouchers, double month, int number, const std::string& account, double debit,
          double credit, const char* direction) {
  vouchers.Append(
      {2024.0, month, 10.0, number, 1, "假", "演示", account, account, "", debit, credit, direction});
}

bool WriteBooks(const tarvin::AccountingModule& unit) {
  rt::TableFile vouchers;
  if (!unit.OpenAccountingTable(unit.VoucherTablePath(), vouchers)) return false;
  for (int month = 1; month <= 3; ++month) {
    Line(vouchers, month, 1, "现金", 3000 + 500 * month, 0, "真");
    Line(vouchers, month, 1, "营业收入", 0, 3000 + 500 * month, "假");
    Line(vouchers, month, 2, "存货", 1200, 0, "真");
    Line(vouchers, month, 2, "应付账款", 0, 1200, "假");
    Line(vouchers, month, 3, "银行存款", 2500, 0, "真");
    Line(vouchers, month, 3, "现金", 0, 2500, "真");
  }
  vouchers.Close();
  rt::TableFile balances;
  if (!unit.OpenAccountingTable(unit.UnitTable("bb.edb"), balances)) return false;
  const struct {
    const char* account;
    double debit, credit;
    const char* direction;
  } opening[] = {{"现金", 5000, 0, "真"},  {"银行存款", 48000, 0, "真"}, {"应收账款", 3600, 0, "真"},
                 {"存货", 26000, 0, "真"}, {"应付账款", 0, 9800, "假"},  {"储值金", 0, 2400, "假"}};
  for (const auto& row : opening) {
    balances.Append(
        {2023.0, 12.0, row.account, row.debit, row.credit, row.debit - row.credit, row.direction});
  }
  return true;
}

// The template's cells from the tab-separated fixture, saved as grf\<name>.egd.
bool SaveSampleTemplate(const tarvin::AccountingModule& unit, const std::string& fixture,
                        const std::string& name) {
  std::string text;
  if (!rt::ReadFileBytes(fixture, text)) return false;
  std::vector<std::string> lines = rt::Split(text, "\n");
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return false;
  const rt::GridHandle grid = rt::CreateGrid();
  rt::GridSetRowCount(grid, static_cast<int>(lines.size()));
  rt::GridSetColumnCount(grid, static_cast<int>(rt::Split(lines.front(), "\t").size()));
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    const std::vector<std::string> cells = rt::Split(lines[row], "\t");
    for (int column = 0; column < static_cast<int>(cells.size()); ++column)
      rt::GridSetCellText(grid, row, column, cells[column]);
    rt::GridSetCellText(grid, row, 0, std::to_string(row));
  }
  for (int column = 1; column < rt::GridColumnCount(grid); ++column)
    rt::GridSetColumnWidth(grid, column, 130);
  const bool saved = tarvin::SaveReportTemplate(unit, grid, name) == tarvin::TemplateSaveResult::kSaved;
  rt::DestroyGrid(grid);
  return saved;
}

// 报表编辑 on the template and its windows, each saved as <dir>/<window>.png.
bool SaveEditorShots(tarvin::ui::UiInstance& accounting_ui, tarvin::AccountingModule& unit,
                     const std::string& dir) {
  tarvin::ReportEditorWindow editor(accounting_ui, unit);
  if (!editor.Create()) return false;
  editor.SelectTemplate(1);
  editor.form.Show();
  const rt::GridHandle grid = editor.会计设置表.Grid();
  rt::GridMoveCursor(grid, 1, 2);
  editor.ShowGridStatus();
  bool ok = true;
  const auto shot = [&ok, &dir](rt::HWND window, const char* name) {
    rt::test::ProcessPendingEvents();
    const std::string path = rt::JoinPath(dir, std::string(name) + ".png");
    const bool saved = rt::test::SaveWindowPng(window, path);
    std::printf("%s: %s\n", rt::GbkToUtf8(path).c_str(), saved ? "saved" : "FAILED");
    ok = ok && saved;
  };
  shot(editor.form.Handle(), "报表编辑");
  editor.RunButtonCommand(4);
  if (editor.Formula() == nullptr) return false;
  shot(editor.Formula()->form.Handle(), "单元格公式");
  editor.Formula()->form.Hide();
  editor.RunButtonCommand(5);
  shot(editor.表格属性窗口.form.Handle(), "表格属性");
  editor.表格属性窗口.form.Hide();
  editor.打印设置窗口.Open();
  shot(editor.打印设置窗口.form.Handle(), "打印设置");
  editor.打印设置窗口.form.Hide();
  rt::GridSelectBlock(grid, 1, 1, 3, 2);
  editor.单元格颜色窗口.Open();
  shot(editor.单元格颜色窗口.form.Handle(), "单元格颜色");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, png, pdf, shots;
  std::string fixture = rt::JoinPath(TARVIN_FIXTURES, "reports\\资产负债表.txt");
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--png") == 0) png = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--fixture") == 0) fixture = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--shots") == 0) shots = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (png.empty() || pdf.empty()) {
    std::fprintf(stderr,
                 "usage: reports_demo --png FILE --pdf FILE [--data DIR] [--fixture FILE] [--shots DIR]\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-reports-demo";
  rt::EnsureApplication();
  rt::SystemSettings settings = rt::CurrentSystemSettings();
  settings.screen = settings.work_area = {0, 0, 1280, 800};
  settings.max_track_width = 1292;
  settings.max_track_height = 812;
  rt::SetSystemSettingsForTest(settings);
  rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 31, 18, 0));
  rt::RemoveFolderTree(data);
  tarvin::SharedContext context;
  std::string failed;
  tarvin::AdminModule admin(context);
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder()) ||
      !tarvin::SetUpSharedContext(context, data) || !tarvin::RunFirstRun(context, admin, &failed)) {
    std::fprintf(stderr, "could not make the program folder in %s: %s\n", rt::GbkToUtf8(data).c_str(),
                 rt::GbkToUtf8(failed).c_str());
    return 1;
  }
  context.operator_name = "管理员";
  context.shop_name = "城东服饰店";
  tarvin::AccountingModule accounting(context);
  if (!WriteBooks(accounting) || !tarvin::EnsureReportTemplateTable(accounting) ||
      !SaveSampleTemplate(accounting, fixture, "资产负债表")) {
    std::fprintf(stderr, "could not write the demo books or the template (%s)\n",
                 rt::GbkToUtf8(fixture).c_str());
    return 1;
  }
  tarvin::ui::AccountingUi accounting_ui;
  accounting_ui.Start();
  tarvin::ReportCentreWindow centre(accounting_ui, accounting);
  if (!centre.Create()) {
    std::fprintf(stderr, "报表管理 did not open\n");
    return 1;
  }
  centre.组合框1.SetListIndex(1);
  centre.PickTemplate(1);
  const rt::GridHandle grid = centre.会计报表.Grid();
  for (int row = 0; row < rt::GridRowCount(grid); ++row) {
    std::string line;
    for (int column = 1; column < rt::GridColumnCount(grid); ++column)
      line += rt::GridCellText(grid, row, column) + "\t";
    std::printf("%s\n", rt::GbkToUtf8(line).c_str());
  }
  centre.form.Show();
  rt::test::ProcessPendingEvents();
  bool ok = rt::test::SaveWindowPng(centre.form.Handle(), png);
  std::printf("%s: %s\n", rt::GbkToUtf8(png).c_str(), ok ? "saved" : "FAILED");
  centre.RunReportCentreTile(2);
  rt::report::Report* report = accounting.Print().table_print.Report();
  const bool printed = report != nullptr && report->ExportPdf(pdf);
  std::printf("%s: %s\n", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED");
  const bool shot = shots.empty() || SaveEditorShots(accounting_ui, accounting, shots);
  return ok && printed && shot ? 0 : 1;
}
