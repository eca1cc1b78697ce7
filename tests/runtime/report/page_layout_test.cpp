// Page-level layout: documents three to a sheet with page sums and a running total, two page
// columns side by side, padding to whole pages and rows that grow with their text.
#include <gtest/gtest.h>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::FindText;
using report_test::RowOf;
using Texts = std::vector<std::string>;

TEST(PageLayout, DocumentsThreeToASheetCloseEachPageWithItsSumsAndTheRunningTotal) {
  Report report;
  report_test::LoadFixture(report, "document3.grf");
  report_test::Rows rows;
  for (int i = 1; i <= 8; ++i)
    rows.push_back({"夹克" + std::to_string(i), "红色", "XL", "1", "件", "100", "1", "100"});
  report.ConnectEvents(ReportEvents{
      [&] { report.ParameterByName("标题").SetText("某店销售单"); },
      report_test::PostRows(
          report, {"商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额"}, rows)});
  const rt::print::Document document = report.Generate();
  ASSERT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(document.SheetCount(), 1);
  // Each line amounts to 100, so a page sum counts its lines: six on the first page give 600, two
  // on the second give 200, and the running total reaches 800.
  struct Expected {
    const char* page_sum;
    const char* capitals;
    const char* running;
    const char* running_capitals;
  } expected[] = {{"600", "陆佰元整", "600", "陆佰元整"}, {"200", "贰佰元整", "800", "捌佰元整"}};
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const rt::print::Page& page = document.pages[p];
    const auto* sum = FindText(page, "本页金额小计：");
    const auto* running = FindText(page, "金额累计：");
    ASSERT_TRUE(sum && running);
    // RowOf lists texts from left to right, so this also checks that the capitals stand between
    // the caption and the figure.
    EXPECT_EQ(RowOf(page, *sum), (Texts{"本页金额小计：", expected[p].capitals, expected[p].page_sum}));
    EXPECT_EQ(RowOf(page, *running),
              (Texts{"金额累计：", expected[p].running_capitals, expected[p].running}));
    EXPECT_NE(FindText(page, "某店销售单"), nullptr);
    EXPECT_NE(FindText(page, "第" + std::to_string(p + 1) + "页/共2页"), nullptr);
  }
  // Six lines a document: the second one's two written lines are followed by four blank ones.
  const auto* seventh = FindText(document.pages[1], "夹克7");
  const auto* sum = FindText(document.pages[1], "本页金额小计：");
  ASSERT_TRUE(seventh && sum);
  // Record 7 is the first line of the second page. Its sum line must sit six row heights of 60
  // below it, as on a full page; without the four blank rows it would be only two below.
  EXPECT_NEAR(sum->box.y - seventh->box.y, 6 * 60, 1);
  EXPECT_NE(FindText(document.pages[1], "8"), nullptr);  // record numbers run on
}

TEST(PageLayout, TwoPageColumnsStandSideBySideResizedToThePage) {
  Report report;
  report_test::LoadFixture(report, "account_summary.grf");
  report_test::Rows rows;
  // The 35 accounts of 10 each make a total of 350, and the 23 blank records that follow bring the
  // count to 58, which is two columns of 29.
  for (int i = 1; i <= 35; ++i) rows.push_back({"科目" + std::to_string(i), "10", "0"});
  for (int i = 35; i < 58; ++i) rows.push_back({"", "", ""});
  report.ConnectEvents(
      ReportEvents{[&] { report.Grid()->RowsPerPage = 29; },
                   report_test::PostRows(report, {"总账科目", "借方金额", "贷方金额"}, rows)});
  const rt::print::Document document = report.Generate();
  ASSERT_EQ(document.pages.size(), 1u);
  const rt::print::Page& page = document.pages[0];
  // The heading is counted twice because it is repeated at the top of both page columns.
  EXPECT_EQ(report_test::CountText(page, "总账科目"), 2);
  const auto* first = FindText(page, "科目1");
  const auto* last_left = FindText(page, "科目29");
  const auto* first_right = FindText(page, "科目30");
  ASSERT_TRUE(first && last_left && first_right);
  // 科目30 is the first record past the 29 rows of the left column, so it must start at the same
  // height as 科目1 and not below 科目29.
  EXPECT_NEAR(first_right->box.y, first->box.y, 0.01);
  // Record 29 lies 28 rows under the first; the bound of 27 × 79 = 2133 leaves some slack for the
  // exact row height.
  EXPECT_GT(last_left->box.y, first->box.y + 27 * 79);
  // Two columns and their gap fill the 19.4 cm between the margins.
  EXPECT_NEAR(first_right->box.x - first->box.x, (1940 - 40) / 2.0 + 40, 1);
  const auto* total = FindText(page, "合      计");
  ASSERT_NE(total, nullptr);
  // The total belongs to the end of the right-hand column; the 10 allows for its cell starting
  // slightly further left than the account name.
  EXPECT_GT(total->box.x, first_right->box.x - 10);
  std::string debit;
  // The row's texts are joined before comparing, since the total of 350.00 is expected as bare
  // digits, 35000, however many cells they are spread over.
  for (const std::string& text : RowOf(page, *total)) debit += text;
  EXPECT_EQ(debit, "合      计35000");
}

TEST(PageLayout, RecordsArePaddedToWholePagesAndRowsGrowWithWrappedText) {
  Report report;
  DetailGrid& grid = report.InsertDetailGrid();
  grid.Recordset.AddField("摘要");
  Column& column = grid.AddColumn("摘要", "摘要", "摘要", 2.5);
  // The second text is too long for this narrow column. Wrapping breaks it into lines, and CanGrow
  // below lets its row take their height.
  column.ContentCell.WordWrap = true;
  grid.CanGrow = true;
  // Padding and page size are equal, so padding ends on a page boundary: seven records become
  // twelve rows.
  grid.PadRecords = 6;
  grid.RowsPerPage = 6;
  report.ConnectEvents(
      ReportEvents{nullptr, report_test::PostRows(report, {"摘要"},
                                                  {{"短"},
                                                   {"一段很长很长的摘要文字需要折成好几行才能放得下"},
                                                   {"三"},
                                                   {"四"},
                                                   {"五"},
                                                   {"六"},
                                                   {"七"}})});
  const rt::print::Document document = report.Generate();
  ASSERT_EQ(document.pages.size(), 2u);
  const auto* short_text = FindText(document.pages[0], "短");
  const auto* long_text = FindText(document.pages[0], "一段很长很长的摘要文字需要折成好几行才能放得下");
  const auto* third = FindText(document.pages[0], "三");
  ASSERT_TRUE(short_text && long_text && third);
  EXPECT_TRUE(long_text->word_wrap);
  EXPECT_GT(long_text->box.height, 2 * short_text->box.height);
  // The row after the grown one has to begin where the long text ends, within 20; a row kept at
  // its normal height would put 三 inside the wrapped text.
  EXPECT_NEAR(third->box.y, long_text->box.Bottom(), 20);
  // The seventh record starts a second page, padded with five blank records.
  EXPECT_NE(FindText(document.pages[1], "七"), nullptr);
}

TEST(PageLayout, AGridWiderThanThePageGoesOnAcrossRepeatingItsFirstColumns) {
  Report report;
  report_test::LoadFixture(report, "multi_column.grf");
  report_test::Rows rows;
  for (int i = 1; i <= 25; ++i)
    rows.push_back({"5", std::to_string(i), "记", std::to_string(i), "摘要" + std::to_string(i)});
  report.ConnectEvents(
      ReportEvents{nullptr, report_test::PostRows(report, {"月", "日", "字", "号", "摘要"}, rows)});
  const rt::print::Document document = report.Generate();
  // Two pages of twenty lines, each in three parts across.
  ASSERT_EQ(document.pages.size(), 6u);
  // Indexed by the part across, page % 3. The parts begin their own columns at 明1, 明4 and 明10, and
  // each absent title is a neighbouring part's column, such as 明3, which belongs to the first part
  // and must not reappear in the second.
  const char* first_title[] = {"明1", "明4", "明10"};
  const char* absent_title[] = {"明4", "明3", "明9"};
  for (int page = 0; page < 6; ++page) {
    SCOPED_TRACE(page);
    const rt::print::Page& shown = document.pages[page];
    // Pages go across before they go down: 0 to 2 are the three parts of records 1 to 20, and 3 to
    // 5 those of records 21 to 25. Texts are matched whole, so 摘要1 is not confused with 摘要10.
    EXPECT_NE(FindText(shown, page < 3 ? "摘要1" : "摘要21"), nullptr);
    EXPECT_EQ(FindText(shown, page < 3 ? "摘要21" : "摘要1"), nullptr);
    EXPECT_NE(FindText(shown, "摘        要"), nullptr);
    EXPECT_NE(FindText(shown, first_title[page % 3]), nullptr);
    EXPECT_EQ(FindText(shown, absent_title[page % 3]), nullptr);
    // The description column is repeated in every part, but the debit heading stands only in the
    // first.
    EXPECT_EQ(FindText(shown, "借方金额") != nullptr, page % 3 == 0);
  }
}

TEST(PageLayout, BlankRowsLeaveRoomForTheFooterPrintedOnceAfterThem) {
  // Two record counts leave different room after the last line; the closing text must reach the
  // foot of the page in both cases.
  for (int lines : {20, 30}) {
    SCOPED_TRACE(lines);
    Report report;
    report_test::LoadFixture(report, "continuous_footer.grf");
    report_test::Rows rows;
    for (int i = 1; i <= lines; ++i) rows.push_back({"夹克" + std::to_string(i), "100"});
    report.ConnectEvents(ReportEvents{nullptr, report_test::PostRows(report, {"商品名称", "金额"}, rows)});
    const rt::print::Document document = report.Generate();
    const rt::print::Page& last = document.pages.back();
    const auto* closing = FindText(last, "结束语");
    const auto* line = FindText(last, "夹克" + std::to_string(lines));
    ASSERT_TRUE(closing && line) << "the closing text shares the page of the last line";
    // Blank rows fill the page down to the closing text, which sits at the foot above the page
    // number.
    const auto* number = FindText(last, "第" + std::to_string(document.pages.size()) + "页/共" +
                                            std::to_string(document.pages.size()) + "页");
    ASSERT_NE(number, nullptr);
    // More than five row heights of 60 between the last line and the closing text show that blank
    // rows lie between them.
    EXPECT_GT(closing->box.y, line->box.y + 5 * 60);
    // At most one row height, with 1 for rounding, may remain between the closing text and the
    // page number.
    EXPECT_LT(number->box.y - closing->box.Bottom(), 60 + 1);
  }
}

}  // namespace
