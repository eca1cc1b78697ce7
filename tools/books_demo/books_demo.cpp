// The books on a fresh program folder: the program's first run makes the template unit and the chart
// of accounts from cspz.ini, then vouchers are entered through the voucher window's own commands
// (新建, the account pick list, the detail list, amounts, 保存) and the window is saved as a PNG:
// a voucher with a three-column header line and two detail lines, with 科目设置 and its 一级科目编辑,
// 科目汇总表 and 多栏账簿费用分摊; then a second program folder in operating mode 21, with two
// accounting units, for 设置核算单位, 导入可核算单位 and 会计设置导入. --pdf writes the voucher in each use
// and colour of the voucher report and the month's account summary as PDF files.
//
//   books_demo [--data DIR] [--screenshot DIR] [--pdf DIR]
//
// Without --data the program folder is made anew under /tmp. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints what happened; its exit code says whether all of it worked.
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/windows/accounting_settings_import_window.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "accounting/vouchers/account_summary_window.h"
#include "accounting/vouchers/allocation_windows.h"
#include "accounting/vouchers/voucher_report.h"
#include "accounting/vouchers/voucher_window.h"
#include "admin/accounting_units_window.h"
#include "admin/admin_entry.h"
#include "admin/unit_import_window.h"
#include "core/data_directory.h"
#include "core/shared_context.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/first_run.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using tarvin::VoucherEntryWindow;

// Every box the window shows is answered 确认 and printed.
class BoxAnswers {
 public:
  explicit BoxAnswers(tarvin::ui::UiInstance& ui)
      : ui_(ui), script_([](const std::string& what) { std::printf("unexpected: %s\n", what.c_str()); }) {}
  void Next(int boxes) {
    for (int i = 0; i < boxes; ++i) {
      script_.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
        tarvin::ui::MessageBoxState& box = *ui_.Ui().message_boxes.back();
        std::printf("box: %s\n", rt::GbkToUtf8(box.label.SetText()).c_str());
        const rt::RectF r = box.buttons[0]->GetRect();
        rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                        static_cast<int>(r.y + r.height / 2));
        return std::nullopt;
      });
    }
  }

 private:
  tarvin::ui::UiInstance& ui_;
  rt::test::ModalScript script_;
};

// The user's steps in the grid: a general account from the full list, a detail, an amount.
void PickAccount(VoucherEntryWindow& w, int row, const std::string& account) {
  while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
  rt::GridMoveCursor(w.凭证表.Grid(), row, VoucherEntryWindow::kAccount);
  w.OpenGeneralAccountList();
  w.科目列表框.SetListIndex(w.科目列表框.FindItem(account));
  w.TakePickedAccount();
}

void PickDetail(VoucherEntryWindow& w, int row, int index) {
  while (rt::GridRowCount(w.凭证表.Grid()) <= row) w.AppendVoucherLine();
  rt::GridMoveCursor(w.凭证表.Grid(), row, VoucherEntryWindow::kDetail);
  w.FillDetailAccountList();
  w.科目列表框.SetListIndex(index);
  w.TakePickedAccount();
}

bool Shot(rt::HWND window, const std::string& folder, const char* name) {
  rt::test::ProcessPendingEvents();
  const std::string png = rt::JoinPath(folder, name);
  const bool saved = rt::test::SaveWindowPng(window, png);
  std::printf("%s: %s\n", rt::GbkToUtf8(png).c_str(), saved ? "saved" : "FAILED");
  return saved;
}

// The stored voucher in each use and colour of the voucher report.
bool VoucherPdfs(const tarvin::AccountingModule& accounting, const std::string& folder, int year, int month) {
  rt::TableFile vouchers;
  if (!accounting.OpenAccountingTable(accounting.VoucherTablePath(), vouchers)) return false;
  const std::string table = rt::JoinPath(accounting.ProgramArea("lsk"), "pzdyk.edb");
  if (!tarvin::CopyVoucherPrintLines(accounting, vouchers, table, tarvin::VoucherKeyFilter(year, month, 1)))
    return false;
  vouchers.Close();
  const std::string settings = accounting.UnitTable("zovo.ini");
  bool all = true;
  for (const auto& [use, mode, single] :
       {std::tuple{"single", "1", true}, std::tuple{"paged", "0", false}, std::tuple{"divided", "1", false},
        std::tuple{"full", "2", false}}) {
    for (const auto& [colour, item] : {std::pair{"blue", "0"}, std::pair{"green", "1"}}) {
      rt::WriteIniItem(settings, tarvin::kVoucherPrintSection, "边距文本",
                       std::string("20,20,15,15,0.8,0.5,0,A4,21.0,29.7,") + mode + ",2,仿宋," + item + ",6");
      rt::report::Report report;
      const std::string pdf = rt::JoinPath(folder, std::string("voucher_") + use + "_" + colour + ".pdf");
      const bool saved =
          tarvin::BuildVoucherReport(accounting, report, table, settings, single) && report.ExportPdf(pdf);
      std::printf("%s: %s\n", rt::GbkToUtf8(pdf).c_str(), saved ? "saved" : "FAILED");
      all = all && saved;
    }
  }
  return all;
}

void Line(VoucherEntryWindow& w, int row, const std::string& summary, int column, const std::string& amount) {
  rt::GridSetCellText(w.凭证表.Grid(), row, VoucherEntryWindow::kSummary, summary);
  rt::GridMoveCursor(w.凭证表.Grid(), row, column);
  rt::GridSetCellText(w.凭证表.Grid(), row, column, amount);
  w.OnVoucherAmountEdited();
}

// The rights window's 单位表 of an operator who has the first unit.
class OperatorUnits : public tarvin::AccountableUnitsTarget {
 public:
  std::vector<std::string> ListedNames() const override { return {"xdcllddtp"}; }
  void AppendUnit(const std::string&, const std::string&) override {}
  void CollectAccountableUnits() override {}
};

// A program folder of mode 21 beside `data`, with a second unit, and its three unit windows.
bool UnitShots(const std::string& data, const std::string& shots) {
  const std::string folder = data + "-units";
  rt::RemoveFolderTree(folder);
  tarvin::SharedContext context;
  std::string failed;
  tarvin::AdminModule admin(context);
  if (!tarvin::PrepareProgramFolder(folder, rt::ShippedFolder()) ||
      !tarvin::SetUpSharedContext(context, folder) || !tarvin::RunFirstRun(context, admin, &failed, 21)) {
    std::fprintf(stderr, "could not make the mode-21 program folder: %s\n", rt::GbkToUtf8(failed).c_str());
    return false;
  }
  context.accounting_folder = tarvin::UnitFolderPath(context, tarvin::kTemplateUnitCode);
  const tarvin::UnitOutcome added =
      tarvin::CreateUnit(admin, {"1002", "城东分店", "城东路18号", "陈经理", "0571-8888"});
  std::printf("second unit: %s\n", added.done ? "made" : "FAILED");
  tarvin::ui::SystemUi system_ui;
  system_ui.Start();
  bool ok = added.done;
  tarvin::AccountingUnitsWindow units(system_ui, admin);
  if (units.Create()) {
    units.form.Show();
    rt::GridMoveCursor(units.核算单位表格.Grid(), 2, 0);
    units.RowChosen();
    ok = Shot(units.Handle(), shots, "units.png") && ok;
  }
  OperatorUnits operator_units;
  tarvin::UnitImportWindow import(system_ui, admin, operator_units);
  if (import.Create()) {
    import.form.Show();
    import.选择列表框1.SetTicked(1, true);
    ok = Shot(import.Handle(), shots, "unit_import.png") && ok;
  }
  tarvin::ui::AccountingUi accounting_ui;
  accounting_ui.Start();
  tarvin::AccountingModule accounting(context);
  tarvin::AccountingSettingsImportWindow settings(accounting_ui, accounting);
  if (settings.Create()) {
    settings.form.Show();
    settings.核算单位列表.SetListIndex(1);
    ok = Shot(settings.Handle(), shots, "settings_import.png") && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, shots, pdfs;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--screenshot") == 0) shots = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdfs = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (shots.empty() && pdfs.empty()) {
    std::fprintf(stderr, "usage: books_demo [--data DIR] [--screenshot DIR] [--pdf DIR]\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-books-demo";
  rt::EnsureApplication();
  // A screen larger than the window, which keeps to the screen's size.
  rt::SystemSettings settings = rt::CurrentSystemSettings();
  settings.screen = settings.work_area = {0, 0, 1280, 800};
  settings.max_track_width = 1292;
  settings.max_track_height = 812;
  rt::SetSystemSettingsForTest(settings);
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
  if (!shots.empty()) rt::CreateFolder(shots);
  if (!pdfs.empty()) rt::CreateFolder(pdfs);
  // Two suppliers, whose detail accounts the supplier window keeps under 应付账款.
  {
    tarvin::AccountingModule unit(context);
    rt::TableFile details;
    if (!unit.OpenAccountingTable(rt::JoinPath(context.accounting_folder, "slkm.edb"), details)) return 1;
    for (const char* supplier : {"城南鞋业", "华丰帽厂"})
      details.Append({"", "", "应付账款", supplier, 0.0, "假"});
  }
  tarvin::AccountingModule accounting(context);
  accounting.LoadGeneralAccountList(rt::JoinPath(context.accounting_folder, "zzkm.edb"),
                                    context.general_accounts);
  tarvin::ui::AccountingUi accounting_ui;
  accounting_ui.Start();
  BoxAnswers answers(accounting_ui);

  VoucherEntryWindow w(accounting_ui, accounting);
  if (!w.Create()) {
    std::fprintf(stderr, "the voucher window did not open\n");
    return 1;
  }
  // A payment to two suppliers under 应付账款, in cash.
  w.NewVoucher();
  PickAccount(w, 2, "应付账款");
  rt::GridSetCellText(w.凭证表.Grid(), 2, VoucherEntryWindow::kSummary, "支付货款");
  PickDetail(w, 3, 0);
  Line(w, 3, "支付货款", VoucherEntryWindow::kDebit, "1200");
  PickDetail(w, 4, 1);
  Line(w, 4, "支付货款", VoucherEntryWindow::kDebit, "800");
  PickAccount(w, 5, "现金");
  Line(w, 5, "支付货款", VoucherEntryWindow::kCredit, "2000");
  w.电子主管框.SetText("王会计");
  w.电子出纳框.SetText("李出纳");
  answers.Next(1);
  w.SaveNewVoucher();
  const std::vector<std::string> numbers = w.Numbers();
  std::printf("stored numbers of the month: %zu\n", numbers.size());
  w.ShowVoucher(static_cast<int>(numbers.size()));
  bool ok = !numbers.empty();
  const int year = std::stoi(w.BoxText(1));
  const int month = w.ChosenMonth();
  if (!shots.empty()) {
    w.form.Show();
    ok = Shot(w.Handle(), shots, "voucher.png") && ok;
    w.form.Hide();
  }
  if (!pdfs.empty()) ok = VoucherPdfs(accounting, pdfs, year, month) && ok;

  // 科目汇总表 of the month, saved as summary 1.
  tarvin::AccountSummaryWindow summary(accounting_ui, accounting);
  if (!summary.Create()) {
    std::fprintf(stderr, "the summary window did not open\n");
    return 1;
  }
  summary.SetBoxText(3, "1");
  summary.SetBoxText(4, std::to_string(numbers.size()));
  summary.SetBoxText(5, "1");
  summary.电子主管框.SetText("王会计");
  summary.RunSummaryCommand(6);
  answers.Next(1);
  summary.RunSummaryCommand(5);
  if (!pdfs.empty()) {
    const std::string pdf = rt::JoinPath(pdfs, "summary.pdf");
    const bool saved = summary.SummaryReport().ExportPdf(pdf);
    std::printf("%s: %s\n", rt::GbkToUtf8(pdf).c_str(), saved ? "saved" : "FAILED");
    ok = saved && ok;
  }
  if (!shots.empty()) {
    summary.form.Show();
    ok = Shot(summary.form.Handle(), shots, "summary.png") && ok;
    summary.form.Hide();

    // 多栏账簿费用分摊 for a 管理费用 line of 300 split by hand.
    tarvin::VoucherPaths paths(accounting);
    tarvin::LineAllocationHandOff hand_off{.年 = year,
                                           .月 = month,
                                           .日 = 1,
                                           .号 = 99,
                                           .行次 = 1,
                                           .方向 = "真",
                                           .摘要 = "办公用品",
                                           .借方金额 = 300,
                                           .贷方金额 = 0,
                                           .AllocationAccount = "管理费用"};
    if (tarvin::PrepareWorkingAllocation(accounting, paths, hand_off)) {
      tarvin::AllocationWindow allocation(accounting_ui, accounting, paths, hand_off);
      if (allocation.Create()) {
        rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 10, "200");
        rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 13, "100");
        allocation.form.Show();
        ok = Shot(allocation.form.Handle(), shots, "allocation.png") && ok;
      }
    }
  }

  // 科目设置 over the same unit, with its 一级科目编辑 showing the chosen row.
  tarvin::ChartOfAccountsWindow chart(accounting_ui, accounting);
  if (!chart.Create()) {
    std::fprintf(stderr, "the chart window did not open\n");
    return 1;
  }
  if (!shots.empty()) {
    chart.form.Show();
    rt::GridMoveCursor(chart.科目表.Grid(), 2, 0);
    chart.AccountRowChosen();
    ok = Shot(chart.Handle(), shots, "chart.png") && ok;
    if (chart.FirstLevelEditor() != nullptr)
      ok = Shot(chart.FirstLevelEditor()->form.Handle(), shots, "first_level.png") && ok;
    ok = UnitShots(data, shots) && ok;
  }
  return ok ? 0 : 1;
}
