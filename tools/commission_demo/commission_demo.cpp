// Commission on a sample month: a program folder with January of a shop (sales lines whose
// documents name one of 20 commission people), three sales regions, rates per goods item and
// region in tck\tcb.edb, the commission people and the bands by sales total; 按商品与区域制定提成比例
// opened with 全部打开 and saved as a PNG, then 提成综合统计 by person (按提成人汇总) run for January
// and its printout's preview saved as a PDF.
//
//   commission_demo [--data DIR] --png RATES.png --pdf SUMMARY.pdf
//
// Without --data the shop is made in /tmp/tarvin-commission-demo (its tables replaced). Run it
// with QT_QPA_PLATFORM=offscreen to work headless. It prints what happened; its exit code says
// whether all of it worked.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../bench/shop_year/shop_year.h"
#include "commission/commission_entry.h"
#include "commission/commission_tables.h"
#include "commission/settings/goods_region_rates.h"
#include "commission/settings/goods_region_rates_window.h"
#include "commission/statistics/commission_summary_window.h"
#include "core/data_directory.h"
#include "core/table_schema.h"
#include "parties/party_tables.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/print/preview.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace {

constexpr int kGoods = 300;
constexpr char kRatesTitle[] = "按商品与区域制定提成比例";

bool Fill(const std::string& path, const std::string& password,
          const std::vector<std::vector<rt::Value>>& rows) {
  rt::TableFile table;
  if (!table.Open(path, password) || !table.RemoveAll() || !table.Begin()) return false;
  for (const std::vector<rt::Value>& row : rows) {
    if (!table.Append(row)) return false;
  }
  return table.Commit();
}

// Regions, categories, rates per goods item and region, the commission people and the bands.
bool MakeCommissionData(const bench_shop_year::ShopYear& shop) {
  const tarvin::SharedContext& context = shop.context;
  const std::string password(tarvin::TablePassword(context).View());
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterCommissionTables(registry);
  tarvin::RegisterPartyTables(registry);
  if (!tarvin::MakeMissingTables(registry, shop.program, password)) return false;
  const std::string goods_folder = context.goods_folder;
  if (!Fill(rt::JoinPath(context.customer_folder, "fqsz.edb"), password,
            {{10001.0, "城区"}, {10002.0, "郊县"}, {10003.0, "外埠"}}) ||
      !Fill(rt::JoinPath(goods_folder, "spxl.edb"), password,
            {{"服装", 0, 0, 0, 0, 1, 0}, {"上衣", 0, 0, 0, 0, 2, 0}, {"裤装", 0, 0, 0, 0, 2, 0}})) {
    return false;
  }
  // Each goods item's own fields, and a rate per region that falls from town to the far regions.
  rt::TableFile goods;
  if (!goods.Open(shop.goods, password)) return false;
  const auto goods_rows = goods.ReadFields({"分类", "商品编号", "商品名称", "扩展方式", "表头", "内容"});
  if (!goods_rows) return false;
  std::vector<std::vector<rt::Value>> rates;
  for (const rt::FieldRow& row : *goods_rows) {
    std::vector<rt::Value> values = row.values;
    const int step = static_cast<int>(rates.size()) % 4;
    values.emplace_back(rt::NumberToText(0.02 + 0.005 * step) + "/" + rt::NumberToText(0.015 + 0.005 * step) +
                        "/" + rt::NumberToText(0.01 + 0.005 * step));
    values.emplace_back(false);
    rates.push_back(std::move(values));
  }
  std::vector<std::vector<rt::Value>> people;
  for (int person = 0; person < bench_shop_year::kCommissionPeople; ++person)
    people.push_back({bench_shop_year::CommissionPerson(person), "销售总额"});
  return Fill(rt::JoinPath(context.commission_folder, "tcb.edb"), password, rates) &&
         Fill(rt::JoinPath(context.personnel_folder, "tcyg.edb"), password, people) &&
         Fill(rt::JoinPath(context.commission_folder, "zetc.edb"), password,
              {{0.0, 90000.0, 0.03}, {90000.0, 1000000.0, 0.04}});
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, png, pdf;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) data = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--png") == 0) png = rt::Utf8ToGbk(argv[i + 1]);
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = rt::Utf8ToGbk(argv[i + 1]);
  }
  if (png.empty() || pdf.empty()) {
    std::fprintf(stderr, "usage: commission_demo [--data DIR] --png RATES.png --pdf SUMMARY.pdf\n");
    return 2;
  }
  if (data.empty()) data = "/tmp/tarvin-commission-demo";
  rt::EnsureApplication();
  // The shipped folder gives the skins; the sample month replaces the tables the windows read.
  if (!tarvin::PrepareProgramFolder(data, rt::ShippedFolder())) {
    std::fprintf(stderr, "could not make the program folder %s\n", rt::GbkToUtf8(data).c_str());
    return 1;
  }
  const bench_shop_year::ShopYear shop(
      data, {.documents = 3000, .lines = 12000, .goods = kGoods, .customers = 100, .days = 31});
  if (!MakeCommissionData(shop)) {
    std::fprintf(stderr, "could not make the commission data: %s\n",
                 rt::GbkToUtf8(rt::TableLastError()).c_str());
    return 1;
  }
  rt::SetClockForTest(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 31, 18));
  tarvin::CommissionModule module(shop.context);

  tarvin::GoodsRegionRatesWindow rates(module);
  if (!rates.Create()) {
    std::fprintf(stderr, "%s did not open\n", rt::GbkToUtf8(kRatesTitle).c_str());
    return 1;
  }
  rates.按商品与区域制定提成比例.Show();
  rates.OpenAll();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle goods = rates.商品表.Grid();
  std::printf("%s: %d goods over %d regions; %s: %s / %s / %s\n", rt::GbkToUtf8(kRatesTitle).c_str(),
              rt::GridRowCount(goods) - tarvin::kGoodsRateHeaderRows, rates.Regions(),
              rt::GbkToUtf8(rt::GridCellText(goods, tarvin::kGoodsRateHeaderRows, 2)).c_str(),
              rt::GbkToUtf8(rt::GridCellText(goods, tarvin::kGoodsRateHeaderRows, 6)).c_str(),
              rt::GbkToUtf8(rt::GridCellText(goods, tarvin::kGoodsRateHeaderRows, 7)).c_str(),
              rt::GbkToUtf8(rt::GridCellText(goods, tarvin::kGoodsRateHeaderRows, 8)).c_str());
  const bool shot = rt::test::SaveWindowPng(rates.按商品与区域制定提成比例.Handle(), png);

  tarvin::CommissionSummaryWindow summary(module);
  if (!summary.Create()) {
    std::fprintf(stderr, "the commission summary did not open\n");
    return 1;
  }
  summary.日期框1.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 1));
  summary.日期框2.SetValue(rt::DateTime::FromParts(bench_shop_year::kYear, 1, 31));
  summary.方法框.SetListIndex(2);
  summary.CommissionSummaryRun();
  const rt::GridHandle people = summary.提成统计表.Grid();
  const int last = rt::GridRowCount(people) - 1;
  std::printf("%s: %d people; %s %s, commission %s\n", rt::GbkToUtf8(summary.PrintTitle()).c_str(), last - 1,
              rt::GbkToUtf8(rt::GridCellText(people, last, 0)).c_str(),
              rt::GbkToUtf8(rt::GridCellText(people, last, 1)).c_str(),
              rt::GbkToUtf8(rt::GridCellText(people, last, 2)).c_str());
  const std::size_t before = rt::print::PreviewWindows().size();
  const bool previewed = summary.PrintSummaryTable() == tarvin::SummaryPrintOutcome::kPreviewed;
  const auto previews = rt::print::PreviewWindows();
  std::string error;
  const bool printed =
      previewed && previews.size() == before + 1 && rt::print::PreviewSavePdf(previews[before], pdf, &error);
  std::printf("window %s: %s\nsummary by person %s: %s %s\n", rt::GbkToUtf8(png).c_str(),
              shot ? "saved" : "FAILED", rt::GbkToUtf8(pdf).c_str(), printed ? "saved" : "FAILED",
              rt::GbkToUtf8(error).c_str());
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  rt::SetClockForTest(std::nullopt);
  return shot && printed && last > 1 ? 0 : 1;
}
