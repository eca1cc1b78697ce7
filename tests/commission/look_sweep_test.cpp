// The commission windows' looks from their table: each listing is run as a person runs it, and
// each row of its grid is compared with its table row; 业务附加管理's marked cells likewise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "commission/settings/business_attachment_window.h"
#include "commission/settings/goods_region_rates_window.h"
#include "commission/statistics/attachment_statistics_window.h"
#include "commission/statistics/commission_statistics_window.h"
#include "commission/statistics/commission_summary_window.h"
#include "commission_fixture.h"
#include "commission_stats_fixture.h"
#include "runtime/grid/testing/grid_testing.h"
#include "support/look_table.h"

namespace {

using commission_stats_test::Day;
using look_table::Look;
using look_table::LookRow;

constexpr std::int64_t kTotalRowGrey = 0xECECEC;         // RGB(236, 236, 236)
constexpr std::int64_t kBandLabelOlive = 0x00D8D8;       // RGB(216, 216, 0): a band's label
constexpr std::int64_t kNotApplicableSilver = 0xC0C0C0;  // a cell that does not apply to its row

// A heading row: bold across the row.
std::vector<LookRow> HeadingRowLooks(int row) {
  return {look_table::Cells("提成统计表", {row, 0, row, -1}, Look::kFontStyle, rt::kGridBold)};
}
// A 累计 row (and a 关联人 row): bold across the row on light grey.
std::vector<LookRow> TotalRowLooks(int row) {
  return {look_table::Cells("提成统计表", {row, 0, row, -1}, Look::kFontStyle, rt::kGridBold),
          look_table::Cells("提成统计表", {row, 0, row, -1}, Look::kBackground, kTotalRowGrey)};
}
std::vector<LookRow> JoinedLooks(std::initializer_list<std::vector<LookRow>> parts) {
  std::vector<LookRow> rows;
  for (const std::vector<LookRow>& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

class CommissionLookSweep : public commission_stats_test::CommissionStatsTest {
 protected:
  CommissionLookSweep() {
    // Two people with sales in May; the associations and ratios as 业务附加管理 saves them.
    AddCommissionPeople({"张三", "李四"});
    commission_writers::AddSalesTotalBands(module, script, {{"0", "1000", "0.03"}, {"1000", "5000", "0.05"}});
    commission_writers::SaveAssociations(module, script,
                                         {{"甲店", "张三", "固定比例"}, {"乙店", "李四", "分段比例"}});
    commission_writers::SaveRatios(
        module, script, {{"固定比例", "", "", "0.8", "0.03"}, {"分段比例1", "100", "3000", "", "0.02"}});
    AddHeaders({{Day(2024, 5, 1), "LS01", "甲店", 100, 5, "100$80$20$0$0$0", "张三"},
                {Day(2024, 5, 2), "LS02", "乙店", 200, 10, "200$200$0$0$0$0", "李四"}});
    AddLines({{Day(2024, 5, 1), "衬衫", "甲店", 100, "张三", 5, "甲店", 0.05},
              {Day(2024, 5, 2), "裤子", "乙店", 200, "李四", 10, "乙店", 0.05}});
  }
  // Each listing in a window of its own, as each opening of the window gives; a method and a
  // person or object item (-1 none chosen).
  std::unique_ptr<tarvin::CommissionStatisticsWindow> statistics;
  std::unique_ptr<tarvin::CommissionSummaryWindow> summary;
  std::unique_ptr<tarvin::AttachmentStatisticsWindow> attachments;
  template <typename Window>
  static rt::HWND Run(Window& window, int method, int person, void (Window::*run)(), rt::Form& form) {
    OpenForMay(window);
    window.方法框.SetListIndex(method);
    if (person >= 0) window.提成人框.SetListIndex(person);
    (window.*run)();
    return form.Handle();
  }
  rt::HWND RunSummary(int method, int person) {
    summary = std::make_unique<tarvin::CommissionSummaryWindow>(module);
    return Run(*summary, method, person, &tarvin::CommissionSummaryWindow::CommissionSummaryRun,
               summary->提成综合统计);
  }
  rt::HWND RunAttachments(int method, int object) {
    attachments = std::make_unique<tarvin::AttachmentStatisticsWindow>(module, print);
    return Run(*attachments, method, object, &tarvin::AttachmentStatisticsWindow::AttachmentStatisticsRun,
               attachments->业务附加统计);
  }
};

TEST_F(CommissionLookSweep, EveryListingsRowsLookAsTheirTableRowsSay) {
  struct Listing {
    const char* listing;
    std::function<rt::HWND()> run;
    std::vector<LookRow> rows;
  };
  // Grid rows below are those the listing shows for the fixture's two people and two documents.
  const Listing listings[] = {
      // 提成综合统计 by document, every person: two header rows, then per person a heading, a
      // document and a 累计 row.
      {"提成统计 按单据统计",
       [this] {
         statistics = std::make_unique<tarvin::CommissionStatisticsWindow>(module, print);
         OpenForMay(*statistics);
         statistics->单选框1.SetValue(true);
         statistics->方法框.SetListIndex(0);
         statistics->提成人框.SetListIndex(0);
         statistics->CommissionStatisticsRun();
         return statistics->提成综合统计.Handle();
       },
       JoinedLooks({HeadingRowLooks(2), TotalRowLooks(4), HeadingRowLooks(5), TotalRowLooks(7)})},
      // The summary by sales total, by person: one row each, then the 累计 row.
      {"提成汇总 按提成人", [this] { return RunSummary(2, -1); }, TotalRowLooks(3)},
      // The summary by goods, every person: per person a heading, a goods row and a 累计 row.
      {"提成汇总 按商品 所有提成人", [this] { return RunSummary(0, 0); },
       JoinedLooks({HeadingRowLooks(1), TotalRowLooks(3), HeadingRowLooks(4), TotalRowLooks(6)})},
      // 业务附加统计 by goods, every object: per object a heading, a goods row and a 累计 row.
      {"业务附加统计 按商品", [this] { return RunAttachments(0, 0); },
       JoinedLooks({HeadingRowLooks(1), TotalRowLooks(3), HeadingRowLooks(4), TotalRowLooks(6)})},
      // By 关联人: one bold grey row per object.
      {"业务附加统计 按关联人", [this] { return RunAttachments(2, -1); },
       JoinedLooks({TotalRowLooks(1), TotalRowLooks(2)})},
  };
  for (const Listing& listing : listings) {
    SCOPED_TRACE(listing.listing);
    const rt::HWND window = listing.run();
    ASSERT_NE(window, 0);
    look_table::ExpectNoDifferences(look_table::LookDifferences(window, listing.rows));
  }
}

class AttachmentSettingsLookSweep : public commission_test::CommissionFixture {
 protected:
  AttachmentSettingsLookSweep() { MakeRoster({"张三", "李四"}); }
};

TEST_F(AttachmentSettingsLookSweep, BandLabelsAreOliveAndCellsThatDoNotApplySilver) {
  const auto marks = [](int last_band) {
    std::vector<LookRow> rows = {
        look_table::Cells("比例表", {2, 1, 2, 2}, Look::kBackground, kNotApplicableSilver)};
    for (int row = 3; row <= last_band; ++row) {
      rows.push_back(look_table::Cells("比例表", {row, 0, row, 0}, Look::kBackground, kBandLabelOlive));
      rows.push_back(look_table::Cells("比例表", {row, 3, row, 3}, Look::kBackground, kNotApplicableSilver));
    }
    return rows;
  };
  {
    SCOPED_TRACE("no ratios stored, then a band added");
    tarvin::BusinessAttachmentWindow window(module);
    ASSERT_TRUE(window.Create());
    window.业务附加管理.Show();
    const std::vector<LookRow> first = {
        look_table::Cells("比例表", {2, 1, 2, 2}, Look::kBackground, kNotApplicableSilver),
        look_table::Cells("比例表", {3, 0, 3, 0}, Look::kBackground, kBandLabelOlive)};
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.业务附加管理.Handle(), first));
    ASSERT_TRUE(
        rt::test::ClickToolbarButton(window.工具条33.Handle(), tarvin::BusinessAttachmentWindow::kAddButton));
    const std::vector<LookRow> added = {
        look_table::Cells("比例表", {4, 0, 4, 0}, Look::kBackground, kBandLabelOlive),
        look_table::Cells("比例表", {4, 3, 4, 3}, Look::kBackground, kNotApplicableSilver)};
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.业务附加管理.Handle(), added));
  }
  {
    SCOPED_TRACE("three ratios stored");
    commission_writers::SaveRatios(module, script,
                                   {{"固定比例", "", "", "0.8", "0.01"},
                                    {"分段比例1", "0", "5000", "", "0.02"},
                                    {"分段比例2", "5000", "9000", "", "0.03"}});
    tarvin::BusinessAttachmentWindow window(module);
    ASSERT_TRUE(window.Create());
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.业务附加管理.Handle(), marks(4)));
  }
}

class GoodsRatesLookSweep : public commission_test::CommissionFixture {};

// 按商品与区域制定提成比例: the 扩展 column after the regions' columns ticks.
TEST_F(GoodsRatesLookSweep, TheExtensionColumnIsATickColumn) {
  MakeRegions(3);
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  const std::vector<LookRow> rows = {
      {look_table::Part::kGridColumn, "商品表", Look::kColumnKind, rt::kGridColumnCheckBox, 3 + 6}};
  look_table::ExpectNoDifferences(
      look_table::LookDifferences(window.按商品与区域制定提成比例.Handle(), rows));
}

}  // namespace
