// Payroll on a small shop: two account sets (门店 and 总部) and their staff, March 2025 of 门店
// filled and saved with its voucher, then a PNG of Tarvin工资管理, and PDFs of the month's pay slips
// and of 工资统计's 单帐套累计 for the first quarter.
//
//   payroll_demo [--data DIR] --out OUT
//
// Without --data the shop is made in /tmp/tarvin-payroll-demo. Run it with QT_QPA_PLATFORM=offscreen
// to work headless. It prints what it wrote; its exit code says whether all of it worked.
#include <cstdio>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "demo_common/demo_common.h"
#include "payroll/pay_slip_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_window.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"
#include "ui/instances/ui_instances.h"

namespace {

struct Employee {
  const char* number;
  const char* name;
  const char* department;
  const char* pay;  // 基本工资!奖金!扣款
};

const Employee kStaff[] = {
    {"10001", "张明", "总部", "6000!1500!300"},        {"10002", "李芳", "总部\\财务", "4500!800!150"},
    {"10003", "王丽", "门店\\服装区", "3200!600!100"}, {"10004", "赵强", "门店\\鞋帽区", "3000!450!0"},
    {"10005", "陈静", "门店\\鞋帽区", "2800!300!50"},
};

bool MakeShop(const std::string& folder) {
  if (!tarvin::PrepareProgramFolder(folder, rt::ShippedFolder())) return false;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  std::string error;
  if (!tarvin::MakeMissingTables(registry, folder, "", &error)) {
    std::fprintf(stderr, "%s\n", rt::GbkToUtf8(error).c_str());
    return false;
  }
  rt::CreateFolder(rt::JoinPath(folder, "lsk"));
  rt::TableFile staff;
  if (!staff.Open(rt::JoinPath(folder, "rsk\\hmc.edb"), "")) return false;
  staff.RemoveAll();
  for (const Employee& e : kStaff) {
    staff.AppendBlank();
    staff.Write({{"档案编号", e.number}, {"姓名", e.name}, {"部门", e.department}});
  }
  rt::TableFile sets;
  if (!sets.Open(rt::JoinPath(folder, "gzk\\gzzt.edb"), "")) return false;
  sets.RemoveAll();
  sets.Append({"门店", "王丽!赵强!陈静", "基本工资!奖金", "扣款", "10003!10004!10005", "", ""});
  sets.Append({"总部", "张明!李芳", "基本工资!奖金", "扣款", "10001!10002", "", ""});
  rt::TableFile months;
  if (!months.Open(rt::JoinPath(folder, "gzk\\gzjl.edb"), "")) return false;
  months.RemoveAll();
  return true;
}

// Types each employee's pay into the grid as the user would and lets the window total it.
void FillMonth(tarvin::PayrollWindow& window) {
  const rt::GridHandle grid = window.Grid();
  for (int row = 2; row < rt::GridRowCount(grid) - 1; ++row) {
    for (const Employee& e : kStaff) {
      if (rt::GridCellText(grid, row, 0) != e.name) continue;
      const std::string pay = e.pay;
      std::size_t start = 0;
      for (int column = 1; column <= 3; ++column) {
        const std::size_t end = pay.find('!', start);
        rt::GridSetCellText(grid, row, column, pay.substr(start, end - start));
        start = end + 1;
      }
    }
    rt::GridMoveCursor(grid, row, 1);
    window.RefreshPayrollTotals();
  }
}

bool Report(const std::string& what, bool done) {
  std::printf("%s: %s\n", rt::GbkToUtf8(what).c_str(), done ? "saved" : "FAILED");
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  auto [data, out] = demo::ReadDemoFolders(argc, argv);
  if (out.empty()) {
    std::fprintf(stderr, "usage: payroll_demo [--data DIR] --out OUT\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-payroll-demo";
  rt::EnsureApplication();
  rt::CreateFolder(out);
  if (!MakeShop(data)) {
    std::fprintf(stderr, "could not make the demo shop in %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  // The month is saved on the last day of March 2025.
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 31, 17, 0));
  tarvin::SharedContext context;
  tarvin::SetFolderValues(context, data);
  context.operator_name = "管理员";
  tarvin::ui::PayrollUi payroll_ui;
  payroll_ui.Start();
  tarvin::PayrollModule module(context);
  module.SetUi(&payroll_ui);
  module.OpenPayroll();
  tarvin::PayrollWindow* window = module.Window();
  if (window == nullptr) {
    std::fprintf(stderr, "the payroll window did not open\n");
    return 1;
  }
  // The window opens on the first set, 门店, and this month.
  FillMonth(*window);
  std::vector<std::string> boxes;
  rt::test::ModalScript script([&](const std::string& what) { boxes.push_back(what); });
  script.Answer(rt::ModalKind::kMessageLoop, 0);
  window->SavePayrollMonth();
  rt::TableFile months, vouchers;
  rt::TableFilter march;
  march.Equals("帐套", "门店").Equals("年", "2025").Equals("月", "3");
  rt::TableFilter posted;
  posted.Equals("工资结构", "门店");
  const bool saved = script.Pending() == 0 && boxes.empty() && months.Open(module.MonthsPath(), "") &&
                     months.Count(march) == 1 && vouchers.Open(module.VouchersPath(), "") &&
                     vouchers.Count(posted) == 2;
  std::printf("%s\n", rt::GbkToUtf8(window->ChosenSet() + " " + window->PeriodText() + ": " +
                                    (saved ? "saved with its voucher" : "NOT saved") + ", 实发 " +
                                    window->status[9].SetText())
                          .c_str());
  bool ok = saved;

  rt::test::ProcessPendingEvents();
  const std::string png = rt::JoinPath(out, "payroll.png");
  ok = Report(png, rt::test::SaveWindowPng(window->Handle(), png)) && ok;

  window->RunPayrollCommand(4);
  const std::string slips = rt::JoinPath(out, "pay_slips.pdf");
  ok = Report(slips, window->PaySlips() != nullptr && window->PaySlips()->report.ExportPdf(slips)) && ok;

  window->OpenStatistics();
  tarvin::PayrollStatisticsWindow* stats = window->Statistics();
  if (stats != nullptr) {
    stats->日期框1.SetValue(rt::DateTime::FromParts(2025, 1, 1));
    stats->日期框2.SetValue(rt::DateTime::FromParts(2025, 3, 31));
    stats->帐套框.SetListIndex(stats->帐套框.FindItem("门店"));
    stats->RunStatisticsCommand(1);
    stats->RunStatisticsCommand(4);
  }
  const std::string statistics = rt::JoinPath(out, "statistics.pdf");
  rt::report::Report* printed = module.TablePrinting().Report();
  ok = Report(statistics, stats != nullptr && printed != nullptr && printed->ExportPdf(statistics)) && ok;
  module.ClosePayroll();
  return ok ? 0 : 1;
}
