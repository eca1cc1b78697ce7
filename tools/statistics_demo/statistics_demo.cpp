// The sales statistics on a sample month: a program folder filled with January of the shop-year
// data (4,000 documents, 18,000 lines, 2,000 goods, 200 customers), 销售统计 opened, 商品统计 →
// 全部商品 run, the first goods row with cells drilled into, the window saved as a PNG and the detail report
// as a PDF.
//
//   statistics_demo [--data DIR] --png WINDOW.png --pdf DETAIL.pdf [--pages PAGES.png]
//
// --pages also writes the detail report's pages as PNGs (PAGES-1.png …).
// Without --data the shop is made in /tmp/tarvin-statistics-demo. Run it with
// QT_QPA_PLATFORM=offscreen to work headless. It prints what happened; its exit code says whether
// all of it worked.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../bench/shop_year/shop_year.h"
#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/print/output.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "ui/instances/ui_instances.h"

int main(int argc, char** argv) {
  std::string data, png, pdf, pages;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--png") == 0) png = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pages") == 0) pages = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (png.empty() || pdf.empty()) {
    std::fprintf(
        stderr,
        "usage: statistics_demo [--data DIR] --png WINDOW.png --pdf DETAIL.pdf [--pages PAGES.png]\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-statistics-demo";
  rt::EnsureApplication();
  // The shipped folder gives the skins; the shop-year data replace the tables the demo reads.
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder())) {
    std::fprintf(stderr, "could not make the program folder %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  const bench_shop_year::ShopYear shop(
      data, {.documents = 4000, .lines = 18000, .goods = 2000, .customers = 200, .days = 31});
  rt::SetClockForTest(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 31, 18));

  tarvin::ui::StatisticsUi statistics_ui;
  statistics_ui.Start();
  tarvin::StatisticsModule module(shop.context);
  module.SetUi(&statistics_ui);
  module.OpenStatisticsModule(1, 0);
  tarvin::ReportWindow* window = module.Window();
  if (window == nullptr) {
    std::fprintf(stderr, "the window did not open\n");
    return 1;
  }
  tarvin::ReportWindow& w = *window;
  tarvin::StatsNavigator& navigator = w.Navigator();
  navigator.日期框1.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1));
  navigator.日期框2.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 31));
  navigator.统计方式列表框.SetListIndex(1);
  navigator.分类目录树型框.SetSelection(0);
  navigator.OnCategoryDirectoryChosen();
  const rt::GridHandle goods = w.销售统计表.Grid();
  const int goods_rows = rt::GridRowCount(goods) - 2;
  std::printf("%s: %d goods, total amount %s\n", rt::GbkToUtf8(w.category_title.SetText()).c_str(),
              goods_rows, rt::GbkToUtf8(rt::GridCellText(goods, rt::GridRowCount(goods) - 1, 8)).c_str());
  // Row 2 is the first goods item with cells.
  rt::GridMoveCursor(goods, 2, 1);
  w.DrillDown();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle detail = w.明细统计表.Grid();
  std::printf("drill-down into %s: %d cells\n", rt::GbkToUtf8(rt::GridCellText(goods, 2, 2)).c_str(),
              rt::GridRowCount(detail) - 4);
  const bool shot = rt::test::SaveWindowPng(w.Handle(), png);
  const bool printed = w.DetailReport().ExportPdf(pdf);
  if (!pages.empty()) {
    std::vector<std::string> written;
    rt::print::SavePngs(w.DetailReport().Generate(), pages, 96, &written);
    std::printf("detail pages: %zu PNG\n", written.size());
  }
  std::printf("window %s: %s\ndetail report %s: %s (%d pages)\n", rt::GbkToUtf8(png).c_str(),
              shot ? "saved" : "FAILED", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              w.DetailReport().PageCount());
  module.CloseWindow();
  rt::SetClockForTest(std::nullopt);
  return shot && printed && goods_rows > 0 ? 0 : 1;
}
