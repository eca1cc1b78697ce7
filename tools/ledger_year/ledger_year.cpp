// The 现金 ledger of the benchmark year as the owner opens it, for measuring the program's time and
// peak memory (the ledger benchmarks' books: 100,000 现金 lines of 295,000 voucher lines):
//
//   ledger_year --make DIR               makes the books in the program folder DIR
//   ledger_year --data DIR [--pdf FILE]  opens 三栏明细账 on DIR off screen, chooses 现金 for the
//                                        year and presses 打开 until its first screen is painted;
//                                        with --pdf, then saves it to FILE as a PDF through the
//                                        viewer's own export
//
// With --data it prints the wall, CPU and system time and the page faults of each step and the peak
// resident memory before the window opened, after the first screen and at the end (getrusage).
// Run it as `QT_QPA_PLATFORM=offscreen /usr/bin/time -v ledger_year --data DIR` to see the same
// peak from outside. Its exit code says whether every step showed its figures.

#include <cstdio>
#include <cstring>
#include <string>

#include "../../bench/ledgers/ledger_data.h"
#include "runtime/app/app.h"
#include "runtime/text/gbk.h"

namespace {

void Say(const char* step, const bench_ledgers::Timed& timed) {
  std::printf("%-40s %8.0f ms wall %8.0f ms CPU %8.0f ms system %8.0f faults\n", rt::GbkToUtf8(step).c_str(),
              timed.wall_ms, timed.cpu_ms, timed.system_ms, timed.faults);
}

int Make(const std::string& data) {
  const bench_books::BooksData books(data);
  bench_ledgers::ExtendBooks(books);
  std::printf("made the books in %s\n", rt::GbkToUtf8(data).c_str());
  return 0;
}

int Open(const std::string& data, const std::string& pdf) {
  rt::EnsureApplication();
  bench_ledgers::OpenedBooks books(data);
  tarvin::ui::AccountingUi ui;
  ui.Start();
  std::printf("peak before the window opened: %.0f MB\n", bench_ledgers::PeakMb());
  bench_ledgers::CashLedgerWindow window(ui, books.module);
  if (!window.Made()) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  std::size_t lines = 0;
  Say("现金 opened to its first screen", bench_ledgers::Time([&] { lines = window.Open(); }));
  std::printf("%zu lines\n", lines);
  std::printf("peak after the first screen: %.0f MB\n", bench_ledgers::PeakMb());
  if (!pdf.empty()) {
    bool written = false;
    Say("现金 printed to a PDF", bench_ledgers::Time([&] { written = window.ExportPdf(pdf); }));
    if (!written) return 1;
  }
  std::printf("peak at the end: %.0f MB\n", bench_ledgers::PeakMb());
  return lines > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string make, data, pdf;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--make") == 0) make = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (!make.empty()) return Make(make);
  if (!data.empty()) return Open(data, pdf);
  std::fprintf(stderr, "usage: ledger_year --make DIR | --data DIR [--pdf FILE]\n");
  return 2;
}
