// A report laid out for the viewer control's screen: one long page, rows placed where the viewer
// hit-tests them, and the grid read back as texts.
#include "runtime/report/screen_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
