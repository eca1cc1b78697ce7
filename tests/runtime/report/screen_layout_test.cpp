// A report laid out for the viewer control's screen: one long page, rows placed where the viewer
// hit-tests them, and the grid read back as texts.
#include "runtime/report/screen_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <variant>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;

report_test::Rows SummaryRows(int count) {
  report_test::Rows rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({"科目" + std::to_string(i), std::to_string(i * 100), "0", ""});
  return rows;
}

// Every record's row is placed, one under the other, all in one column.
void ExpectRowsStacked(const ScreenLayout& screen, std::size_t count) {
  ASSERT_EQ(screen.rows.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_GT(screen.rows[i].height, 0) << i;
    EXPECT_DOUBLE_EQ(screen.rows[i].x, screen.rows[0].x) << i;
    if (i > 0) {
      EXPECT_NEAR(screen.rows[i].y, screen.rows[i - 1].Bottom(), 0.01) << i;
    }
  }
  EXPECT_LE(screen.rows.back().Bottom(), screen.height);
}

TEST(ScreenLayout, PageColumnsFixedRowsAndPageFootersAreLeftToPaper) {
  Report report;
  report_test::LoadFixture(report, "account_summary.grf");
  report.ConnectEvents(ReportEvents{
      nullptr, report_test::PostRows(report, {"总账科目", "借方金额", "贷方金额", "记账"}, SummaryRows(35))});
  const ScreenLayout screen = LayOutForScreen(*report.Build());
  ExpectRowsStacked(screen, 35);
  ASSERT_EQ(screen.titles.size(), 1u);
  EXPECT_NEAR(screen.titles[0].Bottom(), screen.rows[0].y, 0.01);
  EXPECT_EQ(report_test::CountText(screen.page, "科目汇总表"), 1);
  EXPECT_EQ(report_test::FindText(screen.page, "第1页 共1页"), nullptr);
  // The page group closes once, under the last row, over every record.
  EXPECT_EQ(report_test::CountText(screen.page, "合      计"), 1);
  const rt::print::TextItem* total = report_test::FindText(screen.page, "合      计");
  ASSERT_NE(total, nullptr);
  EXPECT_GE(total->box.y, screen.rows.back().Bottom() - 0.01);
  // The columns are scaled to the page's width as on paper, not to half of it.
  ASSERT_EQ(screen.column_width.size(), 4u);
  double width = 0;
  for (double w : screen.column_width) width += w;
  EXPECT_NEAR(width, 2100 - 80 - 80, 1);
  EXPECT_NEAR(screen.column_left[1], screen.column_left[0] + screen.column_width[0], 0.01);
}

TEST(ScreenLayout, ThePageHeaderShowsOnceAboveTheWholeGrid) {
  Report report;
  report_test::LoadFixture(report, "ledger.grf");
  report_test::Rows rows;
  for (int i = 1; i <= 45; ++i)
    rows.push_back({"1", std::to_string(i % 28 + 1), "汇", std::to_string(i), "凭证", "10", "0"});
  report.ConnectEvents(ReportEvents{
      nullptr,
      report_test::PostRows(report, {"月", "日", "字", "号", "摘要", "借方金额", "贷方金额"}, rows)});
  const ScreenLayout screen = LayOutForScreen(*report.Build());
  ExpectRowsStacked(screen, 45);
  EXPECT_EQ(report_test::CountText(screen.page, "总 分 类 账"), 1);
  ASSERT_EQ(screen.titles.size(), 1u);
  EXPECT_LT(report_test::FindText(screen.page, "总 分 类 账")->box.y, screen.titles[0].y);
}

TEST(ScreenLayout, TheGridReadsBackAsTheTextsItShows) {
  Report report;
  report_test::LoadFixture(report, "account_summary.grf");
  report.ConnectEvents(
      ReportEvents{nullptr, report_test::PostRows(report, {"总账科目", "借方金额", "贷方金额"},
                                                  {{"现金", "1234.5", "0"}, {"银行存款", "", "-20"}})});
  const GridTexts texts = TextsOfGrid(*report.Build());
  EXPECT_EQ(texts.titles, (std::vector<std::string>{"总账科目", "借方金额", "贷方金额", "记账"}));
  ASSERT_EQ(texts.cells.size(), 2u);
  EXPECT_EQ(texts.cells[0], (std::vector<std::string>{"现金", "1,234.50", "", ""}));
  EXPECT_EQ(texts.cells[1], (std::vector<std::string>{"银行存款", "", "-20.00", ""}));
}

// An item as text: its kind, its box and, for a text, what it says.
std::string Describe(const rt::print::PageItem& item) {
  const rt::print::Rect box = rt::print::ItemBounds(item);
  std::ostringstream out;
  out << item.index() << ' ' << box.x << ' ' << box.y << ' ' << box.width << ' ' << box.height;
  if (const auto* text = std::get_if<rt::print::TextItem>(&item)) out << ' ' << text->text;
  return out.str();
}

std::set<std::string> ItemsBetween(const std::vector<rt::print::PageItem>& items, double top, double bottom) {
  std::set<std::string> found;
  for (const rt::print::PageItem& item : items) {
    const rt::print::Rect box = rt::print::ItemBounds(item);
    if (box.Bottom() >= top && box.y <= bottom) found.insert(Describe(item));
  }
  return found;
}

struct LongReport {
  const char* fixture;
  std::vector<std::string> fields;
  report_test::Rows rows;
};

std::vector<LongReport> LongReports() {
  LongReport ledger{"ledger.grf", {"月", "日", "字", "号", "摘要", "借方金额", "贷方金额"}, {}};
  for (int i = 1; i <= 700; ++i)
    ledger.rows.push_back({std::to_string(i / 60 + 1), std::to_string(i % 28 + 1), "汇", std::to_string(i),
                           "凭证" + std::to_string(i), std::to_string(i * 3), i % 3 == 0 ? "12.5" : "0"});
  // Groups with headers and subtotals, a merged colour column and titles under each group header.
  LongReport statistics{
      "statistics.grf",
      {"商品编号", "商品名称", "参数1", "参数2", "数量", "单位", "金额", "均价", "成本", "利润"},
      {}};
  for (int goods = 1; goods <= 40; ++goods)
    for (const char* colour : {"红色", "蓝色", "黑色"})
      for (const char* size : {"S", "M", "L", "XL", "XXL"})
        statistics.rows.push_back({"G" + std::to_string(goods), "商品" + std::to_string(goods), colour, size,
                                   "2", "件", "20", "10", "12", "8"});
  return {ledger, statistics};
}

// Strip by strip, the screen shows what the whole page shows, wherever it is looked at.
TEST(ScreenLayout, StripsShowWhatTheWholePageShows) {
  for (const LongReport& long_report : LongReports()) {
    SCOPED_TRACE(long_report.fixture);
    Report report;
    report_test::LoadFixture(report, long_report.fixture);
    report.ConnectEvents(ReportEvents{[&] {
                                        if (!report.ParameterByName("参数a").IsValid()) return;
                                        report.ParameterByName("参数a").SetText("颜色");
                                        report.ParameterByName("参数b").SetText("尺码");
                                      },
                                      report_test::PostRows(report, long_report.fields, long_report.rows)});
    const std::shared_ptr<const ReportSnapshot> build = report.Build();
    const ScreenLayout whole = LayOutForScreen(*build);
    const ScreenLayout strips = LayOutScreenByStrips(*build);
    ASSERT_NE(strips.strips, nullptr);
    EXPECT_TRUE(strips.page.items.empty());
    ASSERT_GT(whole.height, 15 * 3000);  // more strips than are kept at once
    EXPECT_DOUBLE_EQ(strips.height, whole.height);
    EXPECT_DOUBLE_EQ(strips.width, whole.width);
    ASSERT_EQ(strips.rows.size(), whole.rows.size());
    for (std::size_t i = 0; i < whole.rows.size(); ++i) {
      EXPECT_DOUBLE_EQ(strips.rows[i].y, whole.rows[i].y) << i;
      EXPECT_DOUBLE_EQ(strips.rows[i].height, whole.rows[i].height) << i;
    }
    ASSERT_EQ(strips.titles.size(), whole.titles.size());
    EXPECT_EQ(strips.column_left, whole.column_left);
    EXPECT_EQ(strips.column_width, whole.column_width);

    const double h = whole.height;
    // The top, across strip edges, the middle, the end, all of it, and the top again after the
    // strips kept have moved on.
    for (const auto& [top, bottom] : std::vector<std::pair<double, double>>{
             {0, 2000}, {2900, 6100}, {h / 2, h / 2 + 2500}, {h - 2000, h}, {0, h}, {0, 2000}}) {
      std::set<std::string> shown;
      strips.VisitStrips(top, bottom, [&](double strip_top, double strip_bottom, const auto& items) {
        const std::set<std::string> part =
            ItemsBetween(items, std::max(top, strip_top), std::min(bottom, strip_bottom));
        shown.insert(part.begin(), part.end());
      });
      EXPECT_EQ(shown, ItemsBetween(whole.page.items, top, bottom)) << top << ".." << bottom;
      EXPECT_FALSE(shown.empty());
    }
  }
}

}  // namespace
