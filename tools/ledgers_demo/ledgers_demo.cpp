// The ledgers of a demo unit: the program's first run makes the template unit, a quarter of
// vouchers, summary-journal entries, allocation rows and last year's closing balances are stored,
// and the ledger windows compute through their own commands. The general, three-column and
// multi-column ledgers and the 本年累计 and 本年实际 trial balances are written as PDFs, and 辅助报表
// with a counterparty report as a PNG; 上年初始化's page 0 with last year's figures as a PNG and its
// print as a PDF.
//
//   ledgers_demo [--data DIR] --out DIR
//
// Without --data the program folder is made anew under /tmp. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints what happened; its exit code says whether all of it worked.
#include <cstdio>
#include <string>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/general_ledger_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/three_column_ledger_window.h"
#include "admin/admin_entry.h"
#include "core/data_directory.h"
#include "core/shared_context.h"
#include "demo_common/demo_common.h"
#include "opening_demo.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/first_run.h"
#include "ui/instances/ui_instances.h"

namespace {

// Set in main before StoreBooks runs; Line, StoreBooks and Period all read it, so the stored rows
// and the period asked for agree.
int year = 0;
// One failed output turns this false for good, yet the later outputs are still tried; main makes
// its exit code from it at the end.
bool all_done = true;

void Say(const char* what, const std::string& path, bool ok) {
  std::printf("%s %s: %s\n", rt::GbkToUtf8(what).c_str(), rt::GbkToUtf8(path).c_str(),
              ok ? "written" : "FAILED");
  all_done = all_done && ok;
}

tarvin::VoucherLineRecord Line(int month, int number, int row, const std::string& account,
                               const std::string& detail, double debit, double credit, const char* side,
                               const char* summary) {
  tarvin::VoucherLineRecord line;
  line.年 = year;
  line.月 = month;
  // The day follows the row, so row 1 falls on the 6th and row 2 on the 7th.
  line.日 = 5 + row;
  line.号 = number;
  line.行次 = row;
  line.摘要 = summary;
  line.总账科目 = line.核算科目 = account;
  line.明细科目 = detail;
  line.借方金额 = debit;
  line.贷方金额 = credit;
  line.方向 = side;
  line.制单 = "管理员";
  return line;
}

// A quarter of the shop's books.
void StoreBooks(const tarvin::AccountingModule& module) {
  const std::string unit = module.UnitFolder();
  // This one object is reopened on each table in turn, so the rows of a table must be appended
  // before the next OpenAccountingTable call.
  rt::TableFile table;
  module.OpenAccountingTable(rt::JoinPath(unit, "slkm.edb"), table);
  // The detail accounts under 应收账款; 城北商场 is later looked up by this name in the three-column
  // window.
  for (const char* customer : {"城北商场", "阳光学校", "李女士"})
    table.Append({"", "", "应收账款", customer, 0.0, "真"});
  module.OpenAccountingTable(rt::JoinPath(unit, "bb.edb"), table);
  // Last December's closing figures: debit total, credit total, balance. With 真 the balance is
  // debit less credit, 58000 - 52000 = 6000; with 假 it is credit less debit, 50000 - 0 = 50000.
  table.Append({year - 1.0, 12.0, "现金", 58000.0, 52000.0, 6000.0, "真"});
  table.Append({year - 1.0, 12.0, "应收账款", 9000.0, 6000.0, 3000.0, "真"});
  table.Append({year - 1.0, 12.0, "实收资本", 0.0, 50000.0, 50000.0, "假"});
  module.OpenAccountingTable(rt::JoinPath(unit, "mxbb.edb"), table);
  // The two customers' balances, 2000 and 1000, add up to the 3000 of 应收账款 above; change them
  // together.
  table.Append({year - 1.0, 12.0, "应收账款", "城北商场", 2000.0, 0.0, 2000.0, "真"});
  table.Append({year - 1.0, 12.0, "应收账款", "阳光学校", 1000.0, 0.0, 1000.0, "真"});
  module.OpenAccountingTable(module.VoucherTablePath(), table);
  const std::string wages = tarvin::ManagementExpenseDetails().front();
  for (int month = 1; month <= 3; ++month) {
    const double sales = 12000 + 1500 * month;
    // Three vouchers a month, each with two lines whose debit and credit match. The last flag goes
    // with the account and not with the column used: 现金 keeps 真 even where it is credited 4000.
    // 城北商场 is charged in months 1 and 3, so its ledger gains 6000 on top of the 2000 brought
    // forward.
    for (const auto& line :
         {Line(month, 1, 1, "现金", "", sales, 0, "真", "零售收入"),
          Line(month, 1, 2, "主营业务收入", "", 0, sales, "假", "零售收入"),
          Line(month, 2, 1, "应收账款", month == 2 ? "李女士" : "城北商场", 3000, 0, "真", "赊销服装"),
          Line(month, 2, 2, "主营业务收入", "", 0, 3000, "假", "赊销服装"),
          Line(month, 3, 1, "管理费用", wages, 4000, 0, "真", "发放工资"),
          Line(month, 3, 2, "现金", "", 0, 4000, "真", "发放工资")})
      tarvin::WriteVoucherLine(table, {}, line);
  }
  module.OpenAccountingTable(rt::JoinPath(unit, "zzk.edb"), table);
  for (int month = 1; month <= 3; ++month) {
    // The month's 现金 totals repeat the vouchers above, 13500 in and 4000 out for month 1, so a
    // change to the sales formula there is needed here too.
    table.Append({static_cast<double>(year), static_cast<double>(month), 28.0, 1, "1&3&6&8", "现金",
                  12000 + 1500.0 * month, 4000.0, "真"});
  }
  module.OpenAccountingTable(tarvin::AllocationTablePath(unit, "管理费用"), table);
  for (int month = 1; month <= 3; ++month) {
    // Ten fixed cells, followed by one cell for each management expense detail. The second detail
    // takes the full 2500, so the detail cells add up to the amount in the sixth cell.
    std::vector<rt::Value> row = {static_cast<double>(year),
                                  static_cast<double>(month),
                                  20.0,
                                  4,
                                  "房租分摊",
                                  2500.0,
                                  0.0,
                                  0.0,
                                  1,
                                  "真"};
    for (std::size_t c = 0; c < tarvin::ManagementExpenseDetails().size(); ++c)
      row.emplace_back(c == 1 ? 2500.0 : 0.0);
    table.Append(row);
  }
}

// Boxes 1 to 3 take the year, the first month and the last month, here the quarter that StoreBooks
// filled. Each ledger window needs this before its open command.
void Period(tarvin::LedgerWindowBase& w) {
  w.SetBoxText(1, std::to_string(year));
  w.SetBoxText(2, "1");
  w.SetBoxText(3, "3");
}

}  // namespace

int main(int argc, char** argv) {
  auto [data, out] = demo::ReadDemoFolders(argc, argv);
  if (out.empty()) {
    std::fprintf(stderr, "usage: ledgers_demo [--data DIR] --out DIR\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-ledgers-demo";
  rt::EnsureApplication();
  // Deletes the whole folder, also one named with --data, so never point it at books worth
  // keeping. StoreBooks only appends, and rows left from an earlier run would be counted twice.
  rt::RemoveFolderTree(data);
  tarvin::SharedContext context;
  std::string failed;
  tarvin::AdminModule admin(context);
  // The order matters: the folder is prepared, then the context is set up on it, then the first
  // run works with that context. Only the first run can fill the failure text.
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder()) ||
      !tarvin::SetUpSharedContext(context, data) || !tarvin::RunFirstRun(context, admin, &failed)) {
    std::fprintf(stderr, "could not make the program folder in %s: %s\n", rt::GbkToUtf8(data).c_str(),
                 rt::GbkToUtf8(failed).c_str());
    return 1;
  }
  context.operator_name = "管理员";
  context.shop_name = "城东服饰店";
  // Taken from the current date, so the figures move with the calendar year and last year's
  // balances are always those of the year before.
  year = rt::Today().Year();
  rt::CreateFolder(out);
  tarvin::AccountingModule accounting(context);
  accounting.LoadGeneralAccountList(rt::JoinPath(context.accounting_folder, "zzkm.edb"),
                                    context.general_accounts);
  StoreBooks(accounting);
  tarvin::ui::AccountingUi accounting_ui;
  accounting_ui.Start();
  // Lives until main ends and so spans every window below. Its callback only prints the text; it
  // does not touch all_done.
  rt::test::ModalScript script(
      [](const std::string& what) { std::printf("unexpected: %s\n", what.c_str()); });

  {
    // Each window has its own block and is destroyed before the next one is made. A window that
    // cannot be created ends the run at once, unlike a failed export.
    tarvin::GeneralLedgerWindow w(accounting_ui, accounting);
    if (!w.Create()) return 1;
    Period(w);
    w.科目列表.CurrentRow(w.科目列表.FindRowByText("现金"));
    w.GeneralLedgerOpen();
    const std::string pdf = rt::JoinPath(out, "general_ledger.pdf");
    Say("总分类账 of 现金", pdf, w.report.ExportPdf(pdf));
  }
  {
    tarvin::ThreeColumnLedgerWindow w(accounting_ui, accounting);
    if (!w.Create()) return 1;
    Period(w);
    w.总账列表.CurrentRow(w.总账列表.FindRowByText("应收账款"));
    // The detail list is filled for the general account chosen just above, so this call must come
    // between that choice and the search for 城北商场.
    w.FillDetailAccountList();
    w.明细列表.CurrentRow(w.明细列表.FindRowByText("城北商场"));
    w.OpenChosenLedger();
    const std::string pdf = rt::JoinPath(out, "three_column_ledger.pdf");
    Say("三栏明细账 of 应收账款 \\ 城北商场", pdf, w.report.ExportPdf(pdf));
  }
  {
    tarvin::MultiColumnLedgerWindow w(accounting_ui, accounting);
    if (!w.Create()) return 1;
    Period(w);
    w.科目列表.CurrentRow(w.科目列表.FindRowByText("管理费用"));
    w.OpenMultiColumnLedger();
    const std::string pdf = rt::JoinPath(out, "multi_column_ledger.pdf");
    // An empty ledger counts as FAILED, and the export is then not even tried.
    Say("多栏明细账 of 管理费用", pdf, !w.Ledger().rows.empty() && w.report.ExportPdf(pdf));
  }
  {
    tarvin::AuxiliaryReportsWindow w(accounting_ui, accounting);
    if (!w.Create()) return 1;
    w.往来月.SetText("3");
    const std::pair<tarvin::TrialBalanceKind, const char*> kinds[] = {
        {tarvin::TrialBalanceKind::kYearToDate, "trial_balance_year_to_date.pdf"},
        {tarvin::TrialBalanceKind::kYear, "trial_balance_year.pdf"}};
    for (const auto& [kind, name] : kinds) {
      w.ShowTrialBalance(kind);
      w.PrintTrialBalance();
      const std::string pdf = rt::JoinPath(out, name);
      // The report is fetched anew after each print, so each PDF gets the kind just printed; a
      // null report is told as FAILED.
      rt::report::Report* report = accounting.Print().table_print.Report();
      Say("试算平衡表", pdf, report && report->ExportPdf(pdf));
    }
    w.导航列表框1.SetListIndex(w.导航列表框1.FindItem("应收账款"));
    w.SelectCounterpartyAccount();
    w.报表选择夹.SetCurrentTab(0);
    // The PNG is taken from the window itself, so the form is shown and its events run first; the
    // PDFs above come from reports and need no shown form.
    w.form.Show();
    rt::test::ProcessPendingEvents();
    const std::string png = rt::JoinPath(out, "auxiliary_reports.png");
    Say("辅助报表", png, rt::test::SaveWindowPng(w.Handle(), png));
  }
  // Say is handed over so that outputs reported there count in all_done as well.
  if (!OpeningBalancesDemo(accounting_ui, accounting, out, Say)) return 1;
  return all_done ? 0 : 1;
}
