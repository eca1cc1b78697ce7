// A statistics report by goods item and colour: subtotals, a grand total, merged colours and the
// goods header repeated after a page break.
#include <gtest/gtest.h>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::CountText;
using report_test::FindText;
using report_test::RowOf;

// By default this gives 30 jacket rows (3 colours × 10 sizes) and 5 trousers rows. A jacket row
// has quantity 1, amount 10, cost 6 and profit 4; a trousers row has 2, 30, 20 and 10. The totals
// the tests expect are sums of these, so they change together. Rows of one goods item, and of one
// colour within it, stay adjacent, as the groups and merged cells expect.
report_test::Rows StatisticsRows(int trousers = 5) {
  report_test::Rows rows;
  for (const char* colour : {"红色", "蓝色", "黑色"})
    for (int size = 1; size <= 10; ++size)
      rows.push_back(
          {"A001", "夹克", colour, std::to_string(150 + size * 5), "1", "件", "10", "10", "6", "4"});
  for (int size = 1; size <= trousers; ++size)
    rows.push_back(
        {"B002", "长裤", "白色", std::to_string(150 + size * 5), "2", "条", "30", "15", "20", "10"});
  return rows;
}

class StatisticsReport : public testing::Test {
 protected:
  void SetUp() override { Load(StatisticsRows()); }
  // SetUp runs this with the default rows. A test can call it again before Generate to use other
  // rows, because it reloads the fixture and connects new handlers.
  void Load(const report_test::Rows& rows) {
    report_test::LoadFixture(report_, "statistics.grf");
    // The first handler fills in the parameters, the second posts the rows. The values in each row
    // must follow the order of the field names listed here.
    report_.ConnectEvents(ReportEvents{[this] {
                                         report_.ParameterByName("参数a").SetText("颜色");
                                         report_.ParameterByName("参数b").SetText("尺码");
                                         report_.ParameterByName("主标题").SetText("商品销售综合统计表");
                                       },
                                       report_test::PostRows(report_,
                                                             {"商品编号", "商品名称", "参数1", "参数2",
                                                              "数量", "单位", "金额", "均价", "成本", "利润"},
                                                             rows)});
  }
  Report report_;
};

TEST_F(StatisticsReport, EachGoodsItemHasItsSubtotalAndTheReportItsTotal) {
  const rt::print::Document document = report_.Generate();
  ASSERT_GE(document.pages.size(), 2u);
  std::vector<std::vector<std::string>> subtotals;
  // Walking the pages in order yields the subtotals in goods order. Finding exactly two shows that
  // the page break adds none of its own.
  for (const rt::print::Page& page : document.pages)
    for (const rt::print::TextItem* text : report_test::TextsOf(page))
      if (text->text == "小计") subtotals.push_back(RowOf(page, *text));
  ASSERT_EQ(subtotals.size(), 2u);
  // Jackets: 30 × 1, 30 × 10, 30 × 6 and 30 × 4. Trousers, on the next line: 5 × 2, 5 × 30, 5 × 20
  // and 5 × 10. The grand total adds the two, for example 300 + 150 = 450.
  EXPECT_EQ(subtotals[0], (std::vector<std::string>{"小计", "30", "300.00", "180.00", "120.00"}));
  EXPECT_EQ(subtotals[1], (std::vector<std::string>{"小计", "10", "150.00", "100.00", "50.00"}));
  const rt::print::Page& last = document.pages.back();
  const auto* total = FindText(last, "合计");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(RowOf(last, *total), (std::vector<std::string>{"合计", "40", "450.00", "280.00", "170.00"}));
  EXPECT_NE(FindText(document.pages.front(), "商品销售综合统计表"), nullptr);
}

TEST_F(StatisticsReport, EqualColoursShowOnceInTheirColumnOnEachPage) {
  const rt::print::Document document = report_.Generate();
  int red = 0, blue = 0, black = 0;
  for (const rt::print::Page& page : document.pages) {
    EXPECT_LE(CountText(page, "红色"), 1);
    EXPECT_LE(CountText(page, "蓝色"), 1);
    red += CountText(page, "红色");
    blue += CountText(page, "蓝色");
    black += CountText(page, "黑色");
  }
  // Red comes first and its ten rows end before the page break, so it is never shown again.
  EXPECT_EQ(red, 1);
  // A colour cut by the page break shows again at the top of the next page.
  EXPECT_GE(blue + black, 2);
  // A break between two colours gives 2; a break inside blue or black repeats that one and gives
  // 3.
  EXPECT_LE(blue + black, 3);
}

TEST_F(StatisticsReport, TheGoodsHeaderAndTitlesRepeatAfterAPageBreak) {
  const rt::print::Document document = report_.Generate();
  ASSERT_GE(document.pages.size(), 2u);
  const rt::print::Page& second = document.pages[1];
  const auto* header = FindText(second, "商品编号：A001");
  const auto* title = FindText(second, "颜色");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_LT(header->box.y, title->box.y);
  // Nothing of the goods item's rows stands above its header on the page.
  for (const rt::print::TextItem* text : report_test::TextsOf(second))
    if (text->text == "10.00") {
      // 10 is both the amount and the average price of a jacket row, so this text picks out the
      // detail rows.
      EXPECT_GT(text->box.y, title->box.y);
    }
  EXPECT_NE(FindText(second, "第2页/共2页"), nullptr);
}

TEST_F(StatisticsReport, AGroupThatHasEndedNoLongerRepeatsOnLaterPages) {
  Load(StatisticsRows(40));
  const rt::print::Document document = report_.Generate();
  ASSERT_GE(document.pages.size(), 3u);
  int trousers_pages = 0;
  for (const rt::print::Page& page : document.pages) {
    const bool jacket_rows = CountText(page, "红色") + CountText(page, "蓝色") + CountText(page, "黑色") > 0;
    // The merged colour is shown again on each page its rows reach, so a colour text marks a page
    // with jacket rows. The header must be there on exactly those pages, not on later ones that
    // hold only trousers.
    EXPECT_EQ(FindText(page, "商品编号：A001") != nullptr, jacket_rows);
    EXPECT_LE(CountText(page, "商品编号：B002"), 1);
    // The comparison adds 1 or 0, so this counts pages and not texts.
    trousers_pages += CountText(page, "白色") > 0;
  }
  EXPECT_GE(trousers_pages, 2);
}

}  // namespace
