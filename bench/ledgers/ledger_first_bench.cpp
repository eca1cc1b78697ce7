// The 现金 ledger of the year (100,000 of 295,000 voucher lines) as the owner meets it first: each
// iteration starts this program again (`--child <what> <folder>`) on the books that the parent
// made, so nothing is left in the heap or the caches by an earlier opening. The child times its one
// piece of work and reports wall and CPU milliseconds and its peak resident memory (getrusage, the
// whole process: the program's libraries, the window and what the work kept):
//   window  the three-column window made and shown, then 现金 chosen and 打开 pressed until the
//           viewer's first screen is painted (timed);
//   pages   the report built and every page laid out and dropped, as printing walks them;
//   pdf     the same pages drawn into a PDF file, one at a time;
//   image   the same pages drawn one at a time onto a screen image (96 per inch), as a viewer pays;
//   preview the window opened on the ledger (untimed), then 预览 pressed until the preview's first
//           page is painted (timed); then 50 pages turned one by one, the last page and one in the
//           middle shown (the paging's time reported apart), the peak taken after all of it;
//   window-pdf  the window opened on the ledger (untimed), then the ledger saved as a PDF by the
//           viewer's own export (timed);
//   pdf-direct, image-direct  the same with every text laid out by drawText each time it is drawn,
//           as the drawing did before it kept the layouts of recurring texts.
// The warm figures of the same work are bench_ledgers' BM_CashLedgerWindow and BM_CashLedgerScreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "ledger_data.h"
#include "runtime/files/files.h"
#include "runtime/print/direct_text.h"
#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/report/snapshot.h"

namespace {

struct ChildReport {
  double wall_ms = -1, cpu_ms = -1, peak_mb = -1;
  double count = 0;                  // lines shown or pages laid out
  double after_ms = 0;               // what the child did after its timed work, when it says
  double system_ms = 0, faults = 0;  // of the timed work
};

// `huge_pages`: the heap in transparent huge pages, as scripts/run.sh started the program before it
// ran with the heap as the C library comes.
ChildReport RunChild(const std::string& what, bool huge_pages) {
  const std::string& program = bench_ledgers::Data().books.program;
  const std::string command = std::string(huge_pages ? "GLIBC_TUNABLES=glibc.malloc.hugetlb=1 " : "") +
                              "/proc/" + std::to_string(getpid()) + "/exe --child " + what + " '" +
                              rt::ToOsPath(program) + "'";
  ChildReport report;
  std::FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return report;
  if (std::fscanf(child, "%lf %lf %lf %lf %lf %lf %lf", &report.wall_ms, &report.cpu_ms, &report.peak_mb,
                  &report.count, &report.after_ms, &report.system_ms, &report.faults) != 7)
    report.wall_ms = -1;
  if (pclose(child) != 0) report.wall_ms = -1;
  return report;
}

void FirstInFreshProcess(benchmark::State& state, const std::string& what) {
  double cpu_ms = 0, peak_mb = 0, count = 0, after_ms = 0, system_ms = 0, faults = 0;
  for (auto _ : state) {
    const ChildReport report = RunChild(what, state.range(0) != 0);
    if (report.wall_ms < 0) {
      state.SkipWithError("child failed");
      break;
    }
    state.SetIterationTime(report.wall_ms / 1000);
    cpu_ms += report.cpu_ms;
    after_ms += report.after_ms;
    system_ms += report.system_ms;
    faults += report.faults;
    peak_mb = std::max(peak_mb, report.peak_mb);
    count = report.count;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
  if (after_ms > 0)
    state.counters["after_ms"] = benchmark::Counter(after_ms, benchmark::Counter::kAvgIterations);
  state.counters["system_ms"] = benchmark::Counter(system_ms, benchmark::Counter::kAvgIterations);
  state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.counters["peak_mb"] = peak_mb;
  state.counters["count"] = count;
}

void BM_CashLedgerWindowFirst(benchmark::State& state) { FirstInFreshProcess(state, "window"); }
void BM_CashLedgerPreviewFirst(benchmark::State& state) { FirstInFreshProcess(state, "preview"); }
void BM_CashLedgerPagesFirst(benchmark::State& state) { FirstInFreshProcess(state, "pages"); }
void BM_CashLedgerPdfFirst(benchmark::State& state) { FirstInFreshProcess(state, "pdf"); }
void BM_CashLedgerWindowPdfFirst(benchmark::State& state) { FirstInFreshProcess(state, "window-pdf"); }
// Arg 0: the program started bare, as scripts/run.sh starts it; 1: the heap in huge pages.
BENCHMARK(BM_CashLedgerWindowFirst)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
// The preview's first page (timed) and the year paged through; after_ms: the paging, count: sheets.
BENCHMARK(BM_CashLedgerPreviewFirst)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_CashLedgerPagesFirst)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_CashLedgerPdfFirst)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The ledger saved as a PDF from its open window by the viewer's own export, as the owner saves it
// (the window opened untimed): with its system time and page faults, which the heap's handling of
// the PDF engine's per-page buffers decides. count: pages.
BENCHMARK(BM_CashLedgerWindowPdfFirst)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The year's pages laid out alone, printed to a PDF and drawn onto a screen image, each in a fresh
// process started as run.sh starts it, taken in turn for Arg rounds so the machine's load falls on
// all alike. Counters: each kind's median wall time (ms), per page and peak memory (MB), and the
// PDF over the layout.
void BM_CashLedgerDrawingInTurn(benchmark::State& state) {
  const std::vector<std::string> kinds = {"pages", "pdf", "image", "pdf-direct", "image-direct"};
  std::map<std::string, std::vector<double>> wall;
  std::map<std::string, double> peak_mb;
  double pages = 0, total_ms = 0;
  for (auto _ : state) {
    for (int round = 0; round < state.range(0); ++round) {
      for (const std::string& what : kinds) {
        const ChildReport report = RunChild(what, false);
        if (report.wall_ms < 0) {
          state.SkipWithError("child failed");
          return;
        }
        wall[what].push_back(report.wall_ms);
        total_ms += report.wall_ms;
        peak_mb[what] = std::max(peak_mb[what], report.peak_mb);
        if (what == "pages") pages = report.count;
      }
    }
    state.SetIterationTime(total_ms / 1000);
  }
  for (const std::string& what : kinds) {
    const double median = Median(wall[what]);
    state.counters[what + "_ms"] = median;
    if (pages > 0) state.counters[what + "_ms_a_page"] = median / pages;
    state.counters[what + "_peak_mb"] = peak_mb[what];
  }
  state.counters["pdf_over_pages"] = Median(wall["pdf"]) / std::max(1.0, Median(wall["pages"]));
  state.counters["pages"] = pages;
}
BENCHMARK(BM_CashLedgerDrawingInTurn)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The child: the books of `program` opened as a later process opens them, one piece of work timed.
int Child(const std::string& what, const std::string& program) {
  bench_ledgers::OpenedBooks books(program);
  tarvin::AccountingModule& module = books.module;
  bench_ledgers::Timed timed;
  double count = 0;
  if (what == "window") {
    tarvin::ui::AccountingUi ui;
    ui.Start();
    bench_ledgers::CashLedgerWindow window(ui, module);
    if (!window.Made()) return 1;
    timed = bench_ledgers::Time([&] { count = static_cast<double>(window.Open()); });
  } else if (what == "preview") {
    tarvin::ui::AccountingUi ui;
    ui.Start();
    bench_ledgers::CashLedgerWindow window(ui, module);
    if (!window.Made() || window.Open() == 0) return 1;
    timed = bench_ledgers::Time([&] { window.Preview(); });
    const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
    if (previews.size() != 1) return 1;
    const rt::HWND preview = previews.front();
    count = rt::print::PreviewSheetCount(preview);
    const bench_ledgers::Timed paging = bench_ledgers::Time([&] {
      for (int turn = 0; turn < 50; ++turn) {
        rt::print::PreviewPress(preview, "下一页");
        rt::test::ProcessPendingEvents();
      }
      rt::print::PreviewPress(preview, "末页");
      rt::test::ProcessPendingEvents();
      rt::print::PreviewShowSheet(preview, static_cast<int>(count) / 2);
      rt::test::ProcessPendingEvents();
    });
    if (rt::print::PreviewCurrentSheet(preview) != static_cast<int>(count) / 2) return 1;
    std::printf("%f %f %f %f %f %f %f\n", timed.wall_ms, timed.cpu_ms, bench_ledgers::PeakMb(), count,
                paging.wall_ms, timed.system_ms, timed.faults);
    return 0;
  } else if (what == "window-pdf") {
    tarvin::ui::AccountingUi ui;
    ui.Start();
    bench_ledgers::CashLedgerWindow window(ui, module);
    if (!window.Made() || window.Open() == 0) return 1;
    const std::string pdf = rt::JoinPath(program, "现金.pdf");
    bool written = false;
    timed = bench_ledgers::Time([&] { written = window.ExportPdf(pdf); });
    // The peak before the file is read back to count its pages.
    const double peak_mb = bench_ledgers::PeakMb();
    std::string bytes;
    if (!written || !rt::ReadFileBytes(pdf, bytes)) return 1;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
      count += at + 11 < bytes.size() && bytes[at + 11] != 's';
    std::printf("%f %f %f %f 0 %f %f\n", timed.wall_ms, timed.cpu_ms, peak_mb, count, timed.system_ms,
                timed.faults);
    return 0;
  } else if (what == "pages" || what == "pdf" || what == "image" || what == "pdf-direct" ||
             what == "image-direct") {
    const std::string pdf = rt::JoinPath(program, "现金.pdf");
    std::optional<rt::print::DirectTextDrawing> direct;
    if (what.ends_with("-direct")) direct.emplace();
    bool done = false;
    timed = bench_ledgers::Time([&] {
      const bench_ledgers::CashLedger ledger = bench_ledgers::ReadCashLedger(module, books.context.shop_name);
      if (!ledger.lines || !ledger.opening) return;
      rt::report::Report report;
      if (!bench_ledgers::PrepareCashLedgerReport(program, ledger, report)) return;
      if (what.starts_with("pdf")) {
        done = report.ExportPdf(pdf);
        count = report.PageCount();
        return;
      }
      const std::shared_ptr<const rt::report::ReportSnapshot> build = report.Build();
      if (what.starts_with("image")) {
        count = rt::print::DrawSheets(rt::report::StreamReportPages(build));
        done = count > 0;
        return;
      }
      rt::report::StreamReportPages(build).pages(rt::print::PageSink([&](rt::print::Page&& page) {
        benchmark::DoNotOptimize(page.items.data());
        ++count;
      }));
      done = true;
    });
    if (!done) return 1;
  } else {
    return 2;
  }
  std::printf("%f %f %f %f 0 %f %f\n", timed.wall_ms, timed.cpu_ms, bench_ledgers::PeakMb(), count,
              timed.system_ms, timed.faults);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], rt::FromOsPath(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
