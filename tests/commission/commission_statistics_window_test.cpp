// 提成综合统计 under the scheme by region and goods: the stored commission of a period's documents
// and lines, listed per person or for one, with the run's checks in order.
#include "commission/statistics/commission_statistics_window.h"

#include "commission_stats_fixture.h"

namespace {

using namespace commission_stats_test;

class CommissionStatisticsWindowTest : public CommissionStatsTest {
 protected:
  CommissionStatisticsWindowTest() {
    AddCommissionPeople({"张三", "李四"});
    AddHeaders({{Day(2024, 5, 1), "LS01", "甲店", 100, 5, "100$80$20$0$0$0", "张三"},
                {Day(2024, 5, 2), "LS02", "乙店", 200, 10, "200$200$0$0$0$0", "李四"},
                {Day(2024, 5, 2), "LS03", "丙店", 50, 2.5, "50$0$50$0$0$7", "张三"},
                {Day(2024, 5, 3), "LS04", "丁店", 30, 0, "30$0$30$0$0$0", ""},
                {Day(2024, 6, 1), "LS05", "甲店", 999, 9, "999$999$0$0$0$0", "张三"}});
    AddLines({{Day(2024, 5, 1), "衬衫", "甲店", 60, "张三", 3, "", 0.05},
              {Day(2024, 5, 1), "裤子", "甲店", 40, "张三", 2, "", 0.05},
              {Day(2024, 5, 2), "衬衫", "乙店", 200, "李四", 10, "", 0.05},
              {Day(2024, 5, 2), "衬衫", "丙店", 50, "张三", 2.5, "", 0.05},
              {Day(2024, 5, 3), "帽子", "丁店", 30},
              {Day(2024, 6, 1), "衬衫", "甲店", 999, "张三", 9, "", 0.01}});
  }
  void Open() { OpenForMay(window); }
  // A radio button (1 明细统计, 2 汇总统计), a method and a person item (-1 none).
  void Choose(int way, int method, int person) {
    if (way == 1) window.单选框1.SetValue(true);
    if (way == 2) window.单选框2.SetValue(true);
    if (method >= 0) window.方法框.SetListIndex(method);
    if (person >= 0) window.提成人框.SetListIndex(person);
  }
  Rows Grid() { return GridRows(window.提成统计表.Grid()); }

  tarvin::CommissionStatisticsWindow window{module, print};
};

TEST_F(CommissionStatisticsWindowTest, TheRunChecksInOrderAndARefusedRunLeavesTheGrid) {
  struct Case {
    rt::DateTime start, end;
    int way, method, person;
    Box box;
  };
  const std::vector<Case> cases = {
      {Day(2024, 5, 2), Day(2024, 5, 1), 1, 0, 0, {"时间填列错误，请修改", rt::kBoxCritical}},
      // A period over New Year would read the start year's tables only.
      {Day(2023, 12, 20), Day(2024, 1, 10), 1, 0, 0, {"必须选择同一年", rt::kBoxCritical}},
      {Day(2024, 5, 1), Day(2024, 5, 31), 0, -1, 0, {"请选择一个统计方式！", rt::kBoxQuestion}},
      {Day(2024, 5, 1), Day(2024, 5, 31), 1, -1, 0, {"请选择一种统计方法！", rt::kBoxQuestion}},
      {Day(2024, 5, 1), Day(2024, 5, 31), 2, 0, -1, {"请选择提成人！", rt::kBoxQuestion}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.first);
    tarvin::CommissionStatisticsWindow w(module, print);
    ASSERT_TRUE(w.Create());
    rt::GridSetRowCount(w.提成统计表.Grid(), 3);
    rt::GridSetCellText(w.提成统计表.Grid(), 2, 0, "上次");
    w.日期框1.SetValue(c.start);
    w.日期框2.SetValue(c.end);
    if (c.way == 1) w.单选框1.SetValue(true);
    if (c.way == 2) w.单选框2.SetValue(true);
    if (c.method >= 0) w.方法框.SetListIndex(c.method);
    if (c.person >= 0) w.提成人框.SetListIndex(c.person);
    EXPECT_EQ(Boxes([&] { w.CommissionStatisticsRun(); }), std::vector<Box>{c.box});
    EXPECT_EQ(rt::GridCellText(w.提成统计表.Grid(), 2, 0), "上次");
  }
}

TEST_F(CommissionStatisticsWindowTest, ARunRefusedAfterItsPeriodKeepsTheListingNamedByItsOwnPeriod) {
  Open();
  Choose(1, 0, 0);
  window.CommissionStatisticsRun();
  const Rows may = Grid();
  const std::string may_period = window.PeriodText();
  ASSERT_EQ(may_period, tarvin::CommissionPeriodText(Day(2024, 5, 1), Day(2024, 5, 31)));
  // June's dates, then a run refused for its person: May's listing stays, and prints as May's.
  window.日期框1.SetValue(Day(2024, 6, 1));
  window.日期框2.SetValue(Day(2024, 6, 30));
  Choose(2, 0, -1);
  window.提成人框.SetListIndex(-1);
  window.提成人框.SetText("");
  EXPECT_EQ(Boxes([&] { window.CommissionStatisticsRun(); }),
            (std::vector<Box>{{"请选择提成人！", rt::kBoxQuestion}}));
  EXPECT_EQ(Grid(), may);
  EXPECT_EQ(window.PeriodText(), may_period);
  EXPECT_EQ(window.PrintTitle(), "提成统计表");
}

TEST_F(CommissionStatisticsWindowTest, ByDocumentForEveryPersonListsEachPersonsSectionWithItsTotals) {
  Open();
  EXPECT_EQ(window.提成人框.ItemText(0), "所有提成人");
  EXPECT_EQ(window.提成人框.Count(), 3);
  Choose(1, 0, 0);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"单据编号", "销售单位", "销售金额", "收款情况", "", "", "提成金额"},
                          {"", "", "", "现收", "挂账", "赠送", ""},
                          {"张三", "", "", "", "", "", ""},
                          {"LS01", "甲店", "100", "80", "20", "0", "5"},
                          {"LS03", "丙店", "50", "0", "50", "7", "2.5"},
                          {"累计", "", "150", "", "", "", "7.5"},
                          {"李四", "", "", "", "", "", ""},
                          {"LS02", "乙店", "200", "200", "0", "0", "10"},
                          {"累计", "", "200", "", "", "", "10"},
                          {"", "", "", "", "", "", ""},  // the empty person's own section
                          {"LS04", "丁店", "30", "0", "30", "0", "0"},
                          {"累计", "", "30", "", "", "", "0"}}));
  EXPECT_EQ(rt::GridCellFontStyle(window.提成统计表.Grid(), 2, 0) & rt::kGridBold, rt::kGridBold);
  EXPECT_EQ(rt::GridCellBackColour(window.提成统计表.Grid(), 5, 6), 0xECECECu);
  EXPECT_EQ(window.PrintTitle(), "提成统计表");
  EXPECT_EQ(window.PeriodText(), Day(2024, 5, 1).ToDateText() + "--" + Day(2024, 5, 31).ToDateText());
}

TEST_F(CommissionStatisticsWindowTest, ByLineForOnePersonAndOneDayAndForNobodyChosen) {
  Open();
  window.日期框1.SetValue(Day(2024, 5, 2));
  window.日期框2.SetValue(Day(2024, 5, 2));
  Choose(1, 1, 1);  // 张三
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"日期", "商品名称", "销售单位", "销售金额", "提成比例", "提成金额"},
                          {Day(2024, 5, 2).ToDateText(), "衬衫", "丙店", "50", "0.05", "2.5"},
                          {"累计", "", "", "50", "", "2.5"}}));
  EXPECT_EQ(window.PrintTitle(), "张三提成统计表");
  // Nobody chosen runs as one person with an empty name: the lines without a person, here none.
  window.提成人框.SetListIndex(-1);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"日期", "商品名称", "销售单位", "销售金额", "提成比例", "提成金额"},
                          {"累计", "", "", "0", "", "0"}}));
  EXPECT_EQ(window.PrintTitle(), "提成统计表");
}

TEST_F(CommissionStatisticsWindowTest, SummariesByGoodsAndByPerson) {
  Open();
  Choose(2, 0, 1);  // by goods, 张三: two 衬衫 lines in one row
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"商品名称", "销售总额", "提成总额"},
                          {"衬衫", "110", "5.5"},
                          {"裤子", "40", "2"},
                          {"累计", "150", "7.5"}}));
  EXPECT_EQ(window.PrintTitle(), "张三提成汇总表");
  // 按提成人汇总 empties and disables the person box and runs without it.
  window.方法框.SetListIndex(2);
  EXPECT_EQ(window.提成人框.Text(), "");
  EXPECT_FALSE(window.提成人框.Enabled());
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"姓名", "销售总额", "提成总额"},
                          {"张三", "", ""},
                          {"", "150", "7.5"},
                          {"累计", "150", "7.5"},
                          {"李四", "", ""},
                          {"", "200", "10"},
                          {"累计", "200", "10"},
                          {"", "", ""},  // the empty person's own section, as by document
                          {"", "30", "0"},
                          {"累计", "30", "0"}}));
  // Back to 明细统计: the method list is emptied until a method is chosen.
  window.单选框1.SetValue(true);
  EXPECT_TRUE(window.提成人框.Enabled());
  EXPECT_EQ(Boxes([&] { window.CommissionStatisticsRun(); }),
            (std::vector<Box>{{"请选择一种统计方法！", rt::kBoxQuestion}}));
}

TEST_F(CommissionStatisticsWindowTest, AnEmptyPeriodOrAMissingYearTableListsNoPerson) {
  Open();
  window.日期框1.SetValue(Day(2024, 7, 1));
  window.日期框2.SetValue(Day(2024, 7, 31));
  Choose(1, 0, 0);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid().size(), 2u);
  window.日期框1.SetValue(Day(2022, 7, 1));
  window.日期框2.SetValue(Day(2022, 7, 31));
  Choose(2, 0, 1);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"商品名称", "销售总额", "提成总额"}, {"累计", "0", "0"}}));
}

// Sold 100 with 5 commission, then taken back: the return's document and line are stored as posting
// writes them (positive, under an XT number), and every listing takes the sale and the commission
// back.
TEST_F(CommissionStatisticsWindowTest, AReturnTakesBackItsSaleAndItsCommissionInEveryListing) {
  AddHeaders({{Day(2024, 6, 10), "LS06", "甲店", 100, 5, "100$100$0$0$0$0", "张三"},
              {Day(2024, 6, 12), "XT01", "甲店", 100, 5, "100$100$0$0$0$0", "张三"}});
  AddLines({{Day(2024, 6, 10), "外套", "甲店", 100, "张三", 5, "", 0.05},
            Returned({Day(2024, 6, 12), "外套", "甲店", 100, "张三", 5, "", 0.05})});
  Open();
  window.日期框1.SetValue(Day(2024, 6, 10));
  window.日期框2.SetValue(Day(2024, 6, 12));
  Choose(1, 0, 1);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"单据编号", "销售单位", "销售金额", "收款情况", "", "", "提成金额"},
                          {"", "", "", "现收", "挂账", "赠送", ""},
                          {"LS06", "甲店", "100", "100", "0", "0", "5"},
                          {"XT01", "甲店", "-100", "100", "0", "0", "-5"},
                          {"累计", "", "0", "", "", "", "0"}}));
  Choose(1, 1, 1);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(), (Rows{{"日期", "商品名称", "销售单位", "销售金额", "提成比例", "提成金额"},
                          {Day(2024, 6, 10).ToDateText(), "外套", "甲店", "100", "0.05", "5"},
                          {Day(2024, 6, 12).ToDateText(), "外套", "甲店", "-100", "0.05", "-5"},
                          {"累计", "", "", "0", "", "0"}}));
  Choose(2, 0, 0);
  window.CommissionStatisticsRun();
  EXPECT_EQ(
      Grid(),
      (Rows{{"商品名称", "销售总额", "提成总额"}, {"张三", "", ""}, {"外套", "0", "0"}, {"累计", "0", "0"}}));
  window.方法框.SetListIndex(2);
  window.CommissionStatisticsRun();
  EXPECT_EQ(Grid(),
            (Rows{{"姓名", "销售总额", "提成总额"}, {"张三", "", ""}, {"", "0", "0"}, {"累计", "0", "0"}}));
}

TEST_F(CommissionStatisticsWindowTest, TheRosterStandsInForMissingCommissionPeople) {
  // 提成人管理 picks its people from the roster, so 张三 and 李四 stand on it before 王五 (a roster
  // holds each name once): the box lists the three after its first item.
  commission_writers::RemoveCommissionPeople(module, script);
  AddRoster({"王五"});
  Open();
  ASSERT_EQ(window.提成人框.Count(), 4);
  EXPECT_EQ(window.提成人框.ItemText(1), "张三");
  EXPECT_EQ(window.提成人框.ItemText(2), "李四");
  EXPECT_EQ(window.提成人框.ItemText(3), "王五");
}

}  // namespace
