// A sales month end to end: returns netted in 全部商品, a drill-down into one goods item, back up
// twice, and the detail report with one group per goods item.
#include <gtest/gtest.h>

#include <map>

#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "stats_window_fixture.h"
#include "support/refused_writes.h"

namespace {

using stats_test::Day;
using stats_test::Item;

class StatsEndToEndTest : public stats_test::StatsWindowFixture {
 protected:
  StatsEndToEndTest() {
    AddGoods("A", "衬衫", "A1!A2&A3!A4", "红!蓝&S!M");
    AddGoods("B", "裤子", "B1", "");
    AddLines(SalesLines(), {Item("LS1", "A", "A11", "衬衫", "红", "S", 3, 300, 75),
                            Item("LS2", "A", "A12", "衬衫", "红", "M", 1, 100, 25),
                            Item("XT1", "A", "A11", "衬衫", "红", "S", 1, 100, 25),
                            Item("PF1", "B", "B11", "裤子", "黑", "均码", 2, 90, 22.5)});
  }
  // 商品统计 → 全部商品, as the user picks them.
  void AllGoods() {
    tarvin::StatsNavigator& n = Navigator();
    n.统计方式列表框.SetListIndex(1);
    n.分类目录树型框.SetSelection(0);
    n.OnCategoryDirectoryChosen();
  }
};

TEST_F(StatsEndToEndTest, ReturnsNetThenDrillDownAndBackUp) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  EXPECT_EQ(w.category_title.SetText(), "商品零售批发退货综合统计表");
  const rt::GridHandle goods = Goods();
  ASSERT_EQ(rt::GridRowCount(goods), 4);
  EXPECT_EQ(rt::GridCellText(goods, 1, 1), "A");
  EXPECT_EQ(rt::GridCellText(goods, 1, 5), "3");
  EXPECT_EQ(rt::GridCellText(goods, 1, 8), "300");
  EXPECT_EQ(rt::GridCellText(goods, 3, 8), "390");

  rt::GridMoveCursor(goods, 1, 1);
  w.DrillDown();
  EXPECT_EQ(w.State().report_view_level, 2);
  const rt::GridHandle detail = Detail();
  EXPECT_EQ(rt::GridCellText(detail, 0, 0),
            "时间：" + Day(3, 1).ToDateText() + "——" + Day(3, 31).ToDateText());
  EXPECT_EQ(rt::GridCellText(detail, 1, 0), "范围：指定商品      对象：衬衫");
  ASSERT_EQ(rt::GridRowCount(detail), 6);
  EXPECT_EQ(rt::GridCellText(detail, 3, 1), "A11");
  EXPECT_EQ(rt::GridCellText(detail, 3, 5), "2");
  EXPECT_EQ(rt::GridCellText(detail, 3, 8), "200");
  EXPECT_EQ(rt::GridCellText(detail, 4, 1), "A12");
  EXPECT_EQ(rt::GridCellText(detail, 5, 2), "累计");
  EXPECT_EQ(Navigator().横向组合框.Count(), 2);
  EXPECT_EQ(Navigator().名称标签.Caption(), "衬衫");

  w.Return();
  EXPECT_EQ(w.State().report_view_level, 1);
  EXPECT_TRUE(BoxTexts().empty());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  w.Return();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"到顶了！"});
}

TEST_F(StatsEndToEndTest, AFailedRunSaysWhyAndShowsNoFigures) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  rt::GridMoveCursor(Goods(), 1, 1);
  w.DrillDown();
  ASSERT_EQ(rt::GridRowCount(Goods()), 4);
  ASSERT_EQ(rt::GridRowCount(Detail()), 6);
  // Another handle holds the collected lines, so the next run cannot replace them.
  rt::TableFile held;
  ASSERT_TRUE(held.Open(Navigator().Paths().sjk, ""));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Navigator().ChooseWay(1);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "无法写入 lsk\\sjk.edb（表文件正在使用，不能替换），统计没有完成");
  EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
  // Neither grid shows the last run's figures, and there is nothing to choose.
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  EXPECT_EQ(rt::GridRowCount(Detail()), 3);
  EXPECT_EQ(Navigator().分类目录树型框.Count(), 0);
}

// A period the run refuses offers nothing to look at: the run before it, of another period, is not
// shown under the period the boxes now hold.
TEST_F(StatsEndToEndTest, ARefusedPeriodOffersNoFiguresOfTheRunBefore) {
  struct Case {
    const char* what;
    rt::DateTime end;
    std::string said;
  };
  const Case cases[] = {{"start after end", Day(2, 1), "时间填写错误，请修改"},
                        {"over a year end", rt::DateTime::FromParts(2025, 1, 10, 0, 0), "必须选择同一年"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Navigator().日期框2.SetValue(Day(3, 31));
    Navigator().统计方式列表框.SetListIndex(-1);
    AllGoods();
    ASSERT_EQ(rt::GridRowCount(Goods()), 4);
    Navigator().日期框2.SetValue(c.end);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    Navigator().ChooseWay(1);
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_EQ(Navigator().分类目录树型框.Count(), 0);
    Navigator().分类目录树型框.SetSelection(0);
    Navigator().OnCategoryDirectoryChosen();
    EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  }
}

// A drill-down whose lines table cannot be written (a read-only file) says that table and the
// engine's reason in one box, and shows no figures.
TEST_F(StatsEndToEndTest, ADrillDownWhoseLinesTableRefusesTheWriteSaysItsFile) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  ASSERT_EQ(rt::GridRowCount(Goods()), 4);
  rt::GridMoveCursor(Goods(), 1, 1);
  {
    const testing_support::RefusedWrites refused(rt::ToOsPath(Navigator().Paths().mssjk));
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    w.DrillDown();
    EXPECT_GT(refused.Refused(), 0);
  }
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("无法写入 lsk\\mssjk.edb（", 0), 0u) << rt::GbkToUtf8(BoxTexts()[0]);
  EXPECT_TRUE(BoxTexts()[0].ends_with("），统计没有完成")) << rt::GbkToUtf8(BoxTexts()[0]);
  EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  EXPECT_EQ(rt::GridRowCount(Detail()), 3);
}

// The run leaves the lines to the first view that needs them: a drill-down after it shows the
// figures of the run's goods row, even when a sale of the period was posted in between; the next
// run counts that sale.
TEST_F(StatsEndToEndTest, ADrillDownAfterTheRunShowsTheRunsFigures) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  const rt::GridHandle goods = Goods();
  ASSERT_EQ(rt::GridRowCount(goods), 4);
  const auto figures = [](rt::GridHandle grid, int row) {
    std::vector<std::string> cells;
    for (int column : {5, 8, 9, 10}) cells.push_back(rt::GridCellText(grid, row, column));
    return cells;
  };
  const std::vector<std::string> row_a = figures(goods, 1);
  EXPECT_EQ(row_a, (std::vector<std::string>{"3", "300", "225", "75"}));
  AddLines(SalesLines(), {Item("LS3", "A", "A12", "衬衫", "红", "M", 5, 500, 125)});

  rt::GridMoveCursor(goods, 1, 1);
  w.DrillDown();
  const rt::GridHandle detail = Detail();
  ASSERT_EQ(rt::GridRowCount(detail), 6);
  EXPECT_EQ(figures(detail, 3), (std::vector<std::string>{"2", "200", "150", "50"}));
  EXPECT_EQ(figures(detail, 4), (std::vector<std::string>{"1", "100", "75", "25"}));
  EXPECT_EQ(figures(detail, 5), row_a);
  // The other goods item's drill-down reads the same collection.
  w.Return();
  rt::GridMoveCursor(goods, 2, 1);
  w.DrillDown();
  ASSERT_EQ(rt::GridRowCount(detail), 5);
  EXPECT_EQ(figures(detail, 4), figures(goods, 2));

  Navigator().ChooseWay(1);
  AllGoods();
  EXPECT_EQ(figures(Goods(), 1), (std::vector<std::string>{"8", "800", "600", "200"}));
  rt::GridMoveCursor(Goods(), 1, 1);
  w.DrillDown();
  EXPECT_EQ(figures(detail, 5), (std::vector<std::string>{"8", "800", "600", "200"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StatsEndToEndTest, LinesThatCannotBeCollectedSayWhyAndShowNoFigures) {
  Open();
  AllGoods();
  ASSERT_EQ(rt::GridRowCount(Goods()), 4);
  {
    // Another handle holds sjk.edb, so 明细 cannot collect the lines into it.
    rt::TableFile held;
    ASSERT_TRUE(held.Open(Navigator().Paths().sjk, ""));
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    Navigator().ShowAllDetail();
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "无法写入 lsk\\sjk.edb（表文件正在使用，不能替换），统计没有完成");
    EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
    EXPECT_EQ(rt::GridRowCount(Goods()), 1);
    EXPECT_EQ(rt::GridRowCount(Detail()), 3);
  }
  // Let go, the next view of lines collects them.
  AllGoods();
  Navigator().ShowAllDetail();
  EXPECT_EQ(rt::GridRowCount(Detail()), 7);
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(StatsEndToEndTest, DetailReportHasOneGroupPerGoodsWithItsNameThenTheTotal) {
  tarvin::ReportWindow& w = Open();
  AllGoods();
  // The whole month's detail: both goods in one detail grid.
  Navigator().ShowAllDetail();
  ASSERT_EQ(rt::GridRowCount(Detail()), 7);
  rt::print::Document document = w.DetailReport().Generate();
  ASSERT_FALSE(document.pages.empty());
  std::string all;
  int subtotals = 0;
  for (const rt::print::Page& page : document.pages) {
    all += report_test::AllTexts(page);
    subtotals += report_test::CountText(page, "小计");
  }
  EXPECT_EQ(subtotals, 2);
  EXPECT_NE(all.find("衬衫"), std::string::npos);
  EXPECT_NE(all.find("裤子"), std::string::npos);
  EXPECT_NE(all.find("合计"), std::string::npos);
  EXPECT_NE(all.find("商品零售批发退货综合统计表"), std::string::npos);
  EXPECT_TRUE(w.DetailReport().ExportPdf(folder.File("detail.pdf")));
}

// A colour deleted from an item once it is sold out moves the cells after it up a row: 蓝/S sold
// before the delete stands at C21, sold after it at C11, where 红/S stood. The detail groups the
// lines by their cell's titles, and the cell chosen on the combos finds its lines by them too, so
// no cell's figures take another's.
TEST_F(StatsEndToEndTest, CellsKeepTheirFiguresAfterAColourBeforeThemIsDeleted) {
  AddGoods("C", "夹克", "C1", "蓝&S");
  AddLines(SalesLines(), {Item("LS3", "C", "C11", "夹克", "红", "S", 1, 100, 20),
                          Item("LS4", "C", "C21", "夹克", "蓝", "S", 2, 160, 40),
                          With(Item("LS5", "C", "C11", "夹克", "蓝", "S", 1, 80, 20),
                               [](stats_test::Line& l) { l.date = Day(3, 20); })});
  tarvin::ReportWindow& w = Open();
  AllGoods();
  const rt::GridHandle goods = Goods();
  int row = 1;
  while (row < rt::GridRowCount(goods) && rt::GridCellText(goods, row, 1) != "C") ++row;
  ASSERT_LT(row, rt::GridRowCount(goods));
  rt::GridMoveCursor(goods, row, 1);
  w.DrillDown();
  const rt::GridHandle detail = Detail();
  // Two cells and the total.
  ASSERT_EQ(rt::GridRowCount(detail), 6);
  std::map<std::string, std::pair<std::string, std::string>> cells;
  for (int r = 3; r <= 4; ++r)
    cells[rt::GridCellText(detail, r, 3) + "/" + rt::GridCellText(detail, r, 4)] = {
        rt::GridCellText(detail, r, 5), rt::GridCellText(detail, r, 8)};
  EXPECT_EQ(cells["红/S"], (std::pair<std::string, std::string>{"1", "100"}));
  EXPECT_EQ(cells["蓝/S"], (std::pair<std::string, std::string>{"3", "240"}));

  // Found by its article code, then 设置按钮1 on the item's one cell, 蓝/S: its lines from both
  // places, not 红's.
  tarvin::StatsNavigator& n = Navigator();
  n.快捷编辑框.SetText("C1");
  n.FindGoods();
  n.横向组合框.SetListIndex(0);
  n.纵向组合框.SetListIndex(0);
  n.CellStatistics();
  EXPECT_EQ(w.State().report_scope_text, "蓝/1");  // the sizes' places, as the combos list them
  ASSERT_EQ(rt::GridRowCount(Detail()), 5);
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 5), "3");
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 8), "240");
  EXPECT_TRUE(BoxTexts().empty());
}

// One article code for the whole of a colour × size item: the finder collects every line of the
// item, both axes "综合", not the lines of its first cell.
TEST_F(StatsEndToEndTest, AWholeItemCodeOfAMatrixItemCollectsTheWholeItem) {
  AddGoods("M", "毛衣", "M-9", "红!蓝&1", false);
  AddLines(SalesLines(), {Item("LS3", "M", "M11", "毛衣", "红", "1", 1, 100, 20),
                          Item("LS4", "M", "M21", "毛衣", "蓝", "1", 2, 160, 40)});
  tarvin::ReportWindow& w = Open();
  tarvin::StatsNavigator& n = Navigator();
  n.快捷编辑框.SetText("M-9");
  n.FindGoods();
  EXPECT_EQ(w.State().report_scope_text, "综合/综合");
  // Two cells' lines and the total.
  ASSERT_EQ(rt::GridRowCount(Detail()), 6);
  EXPECT_EQ(rt::GridCellText(Detail(), 5, 5), "3");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
