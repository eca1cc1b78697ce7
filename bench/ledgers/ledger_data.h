#pragma once
// The ledger benchmarks' books: the books of bench/books with 95,000 more 现金 lines (100,000 of
// 295,000 in pz.edb), 800 more customers (2,000 in slkm.edb), December openings in bb.edb and
// mxbb.edb (every customer) and a year of summary-journal entries in zzk.edb; and the 现金 ledger
// of the year as its window and its report show it, for the benchmarks and tools/ledger_year.
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "../books/books_data.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/ledger_templates.h"
#include "accounting/ledgers/ledger_window_base.h"
#include "accounting/ledgers/three_column_ledger_window.h"
#include "core/report_template.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/instances/ui_instances.h"

namespace bench_ledgers {

using bench_books::kYear;

inline constexpr int kExtraCash = 95000;
inline constexpr int kLedgerCustomers = 2000;  // the books have bench_books::kCustomers of them
inline const std::string kCustomer =
    bench_books::Numbered("顾客", 1);  // the lines of every voucher v ≡ 1 (mod 1,200)

// Adds the ledgers' lines, customers, openings and summary-journal entries to the books.
inline void ExtendBooks(const bench_books::BooksData& books) {
  const std::string unit = books.unit;
  rt::TableFile table;
  table.Open(books.vouchers, bench_books::kPassword);
  table.Begin();
  for (int i = 0; i < kExtraCash; ++i) {
    tarvin::VoucherLineRecord line;
    line.年 = kYear;
    line.月 = 1 + i % 12;
    line.日 = 1 + i % 28;
    line.号 = 10000 + i / 12;
    line.行次 = 1;
    line.摘要 = "零售收款";
    line.总账科目 = line.核算科目 = "现金";
    line.借方金额 = 50 + i % 100;
    line.方向 = "真";
    tarvin::WriteVoucherLine(table, {}, line);
  }
  table.Commit();
  table.Open(rt::JoinPath(unit, "bb.edb"), bench_books::kPassword);
  table.Begin();
  for (const bench_books::Account& account : bench_books::Accounts())
    table.Append({static_cast<double>(kYear - 1), 12.0, account.name, 1000.0, 400.0,
                  account.direction == "真" ? 600.0 : -600.0, account.direction});
  table.Commit();
  table.Open(books.details, bench_books::kPassword);
  table.Begin();
  for (int i = bench_books::kCustomers; i < kLedgerCustomers; ++i)
    table.Append({"", "", "应收账款", bench_books::Numbered("顾客", i), rt::Value(), "真"});
  table.Commit();
  table.Open(rt::JoinPath(unit, "mxbb.edb"), bench_books::kPassword);
  table.Begin();
  for (int i = 0; i < kLedgerCustomers; ++i)
    table.Append({static_cast<double>(kYear - 1), 12.0, "应收账款", bench_books::Numbered("顾客", i), 100.0,
                  0.0, 100.0, "真"});
  table.Commit();
  table.Open(rt::JoinPath(unit, "zzk.edb"), bench_books::kPassword);
  table.Begin();
  for (int month = 1; month <= 12; ++month)
    for (int n = 1; n <= 20; ++n)
      for (const bench_books::Account& account : bench_books::Accounts())
        table.Append({static_cast<double>(kYear), static_cast<double>(month), 28.0, n, "1&200&1&28",
                      account.name, 100.0, 50.0, account.direction});
  table.Commit();
  table.Close();
}

struct LedgerData {
  LedgerData() : books(bench_books::Data()), module(books.context) { ExtendBooks(books); }
  const bench_books::BooksData& books;
  tarvin::AccountingModule module;
};

inline const LedgerData& Data() {
  static const LedgerData data;
  return data;
}

// The books of a program folder made earlier, opened as a later process opens them: the context
// and the accounting module with the unit's general accounts read, as after the login.
struct OpenedBooks {
  explicit OpenedBooks(const std::string& program)
      : module((bench_books::SetBooksContext(context, program), context)) {
    module.LoadGeneralAccountList(rt::JoinPath(context.accounting_folder, "zzkm.edb"),
                                  context.general_accounts);
  }
  tarvin::SharedContext context;
  tarvin::AccountingModule module;
};

// The 现金 ledger of the year as the three-column window hands it to its report.
struct CashLedger {
  std::optional<tarvin::LedgerLines> lines;
  std::optional<tarvin::OpeningSums> opening;
  tarvin::LedgerHeader header;
};

inline CashLedger ReadCashLedger(const tarvin::AccountingModule& module, const std::string& shop_name) {
  const tarvin::LedgerPeriod period{std::to_string(kYear), "1", "12"};
  const tarvin::LedgerAccount cash{"现金", "", "真"};
  CashLedger ledger;
  ledger.lines = tarvin::ReadLedgerLines(module, tarvin::LedgerSource::kVoucherLines, period, cash);
  ledger.opening = tarvin::ComputeOpeningSums(module, tarvin::LedgerSource::kVoucherLines, period, cash);
  if (ledger.opening)
    ledger.header = tarvin::MakeLedgerHeader("现金", shop_name, period, *ledger.opening, " ");
  return ledger;
}

// The three-column template with the ledger's events connected; false when the template fails.
inline bool PrepareCashLedgerReport(const std::string& program, const CashLedger& ledger,
                                    rt::report::Report& report) {
  report.Title() = std::string(tarvin::kLedgerReportTitle);
  if (!tarvin::LoadReportTemplate(program, report,
                                  tarvin::LedgerTemplate(tarvin::LedgerTemplateKind::kThreeColumn, true)))
    return false;
  report.ConnectEvents({[&] { tarvin::SetLedgerHeaderParameters(report, ledger.header, &*ledger.opening); },
                        [&] { tarvin::PostLedgerLines(report, *ledger.lines); }});
  return true;
}

// The process's peak resident memory so far (getrusage).
inline double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Wall and CPU milliseconds of a piece of work, the system's share of the CPU time and the page
// faults it took (getrusage: the whole process, every thread).
struct Timed {
  double wall_ms = 0, cpu_ms = 0, system_ms = 0, faults = 0;
};

inline double Milliseconds(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

template <typename Work>
Timed Time(Work work) {
  timespec cpu_start{}, cpu_end{};
  rusage usage_start{}, usage_end{};
  const auto wall = std::chrono::steady_clock::now();
  getrusage(RUSAGE_SELF, &usage_start);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
  work();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
  getrusage(RUSAGE_SELF, &usage_end);
  Timed timed;
  timed.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  timed.cpu_ms = (cpu_end.tv_sec - cpu_start.tv_sec) * 1e3 + (cpu_end.tv_nsec - cpu_start.tv_nsec) / 1e6;
  timed.system_ms = Milliseconds(usage_end.ru_stime) - Milliseconds(usage_start.ru_stime);
  timed.faults = static_cast<double>((usage_end.ru_minflt + usage_end.ru_majflt) -
                                     (usage_start.ru_minflt + usage_start.ru_majflt));
  return timed;
}

// The three-column window, made and shown with the year in its boxes; `Open` chooses 现金 and
// presses 打开, and returns when every event the window posted is handled: the viewer's first
// screen painted.
class CashLedgerWindow {
 public:
  CashLedgerWindow(tarvin::ui::AccountingUi& ui, tarvin::AccountingModule& module) : window_(ui, module) {
    if (!window_.Create()) return;
    window_.form.Show();
    rt::test::ProcessPendingEvents();
    window_.SetBoxText(1, std::to_string(kYear));
    window_.SetBoxText(2, "1");
    window_.SetBoxText(3, "12");
    made_ = true;
  }
  bool Made() const { return made_; }
  std::size_t Open() {
    window_.总账列表.CurrentRow(window_.总账列表.FindRowByText("现金"));
    window_.FillDetailAccountList();
    window_.明细列表.CurrentRow(0);
    window_.OpenChosenLedger();
    rt::test::ProcessPendingEvents();
    return window_.Lines().size();
  }
  // 预览 pressed on the shown ledger; returns when the preview's first page is painted.
  void Preview() {
    window_.PreviewLedger();
    rt::test::ProcessPendingEvents();
  }
  // The shown ledger saved as a PDF by the viewer's own export, as the owner saves it.
  bool ExportPdf(const std::string& gbk_path) { return window_.查询显示器1.ExportPdf(gbk_path); }

 private:
  tarvin::ThreeColumnLedgerWindow window_;
  bool made_ = false;
};

}  // namespace bench_ledgers
