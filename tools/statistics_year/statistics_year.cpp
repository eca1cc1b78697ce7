// A year's sales statistics as the owner opens them, for measuring the program's time and peak
// memory on a shop's year (the shop-year data of the benchmarks, `--scale` times 500,000 lines):
//
//   statistics_year --make DIR [--scale N]   makes the program folder and the year's tables in DIR
//   statistics_year --data DIR               opens 销售统计 on DIR off screen, chooses 商品统计 and
//                                            全部商品, drills into two goods rows, then shows the
//                                            whole detail (明细按钮)
//
// With --data it prints the wall and CPU time of each step and the peak resident memory before
// the window opened, after the drill-downs and at the end (getrusage). Run it as
// `QT_QPA_PLATFORM=offscreen /usr/bin/time -v statistics_year --data DIR` to see the same peak from
// outside. Its exit code says whether every step showed its figures.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "../../bench/shop_year/shop_year.h"
#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "ui/instances/ui_instances.h"

namespace {

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Wall and CPU time of one step, printed when it ends.
class Step {
 public:
  explicit Step(const char* name) : name_(name) {}
  ~Step() {
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
    const double cpu =
        (static_cast<double>(std::clock()) - static_cast<double>(cpu_)) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("%-40s %8.0f ms wall %8.0f ms CPU\n", rt::GbkToUtf8(name_).c_str(), wall, cpu);
  }

 private:
  const char* name_;
  std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
  std::clock_t cpu_ = std::clock();
};

int Make(const std::string& data, int scale) {
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder())) {
    std::fprintf(stderr, "could not make the program folder %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  bench_shop_year::ShopYearSize size;
  size.documents *= scale;
  size.lines *= scale;
  const bench_shop_year::ShopYear shop(data, size);
  std::printf("made %d documents with %d lines in %s\n", size.documents, size.lines,
              rt::GbkToUtf8(data).c_str());
  return 0;
}

int Open(const std::string& data) {
  rt::EnsureApplication();
  // The folder as Make left it: the shop's folders and keys, the year's tables.
  const bench_shop_year::ShopYearContext shop(data);
  rt::SetClockForTest(rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31, 18));
  tarvin::ui::StatisticsUi statistics_ui;
  statistics_ui.Start();
  tarvin::StatisticsModule module(shop.context);
  module.SetUi(&statistics_ui);
  std::printf("peak before the window opened: %.0f MB\n", PeakMb());
  {
    const Step step("销售统计 opened");
    module.OpenStatisticsModule(1, 0);
    rt::test::ProcessPendingEvents();
  }
  tarvin::ReportWindow* window = module.Window();
  if (window == nullptr) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  tarvin::StatsNavigator& navigator = window->Navigator();
  navigator.日期框1.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1));
  navigator.日期框2.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 12, 31));
  const rt::GridHandle goods = window->销售统计表.Grid();
  {
    const Step step("商品统计 → 全部商品 shown");
    navigator.ChooseWay(1);
    navigator.分类目录树型框.SetSelection(0);
    navigator.OnCategoryDirectoryChosen();
    rt::test::ProcessPendingEvents();
  }
  const int goods_rows = rt::GridRowCount(goods) - 2;
  std::printf("%d goods, total amount %s\n", goods_rows,
              rt::GbkToUtf8(rt::GridCellText(goods, rt::GridRowCount(goods) - 1, 8)).c_str());
  {
    const Step step("drill-down into goods row 2");
    rt::GridMoveCursor(goods, 2, 1);
    window->DrillDown();
    rt::test::ProcessPendingEvents();
  }
  const int cells = rt::GridRowCount(window->明细统计表.Grid()) - 4;
  std::printf("%d cells\n", cells);
  {
    const Step step("drill-down into goods row 3");
    rt::GridMoveCursor(goods, 3, 1);
    window->DrillDown();
    rt::test::ProcessPendingEvents();
  }
  std::printf("peak after the drill-downs: %.0f MB\n", PeakMb());
  {
    const Step step("明细按钮 on 全部商品");
    navigator.ShowAllDetail();
    rt::test::ProcessPendingEvents();
  }
  std::printf("%d detail rows\n", rt::GridRowCount(window->明细统计表.Grid()) - 4);
  std::printf("peak at the end: %.0f MB\n", PeakMb());
  module.CloseWindow();
  rt::SetClockForTest(std::nullopt);
  return goods_rows > 0 && cells > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string make, data;
  int scale = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--make") == 0) make = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--scale") == 0) scale = std::atoi(argv[i + 1]);
  }
  if (!make.empty() && scale >= 1) return Make(make, scale);
  if (!data.empty()) return Open(data);
  std::fprintf(stderr, "usage: statistics_year --make DIR [--scale N] | --data DIR\n");
  return 2;
}
