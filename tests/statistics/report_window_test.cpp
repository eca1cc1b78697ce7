// The report window 统计: one mode per window, its layout, buttons, closing and the detail
// report's template hand-off.
#include "statistics/report_window.h"

#include <gtest/gtest.h>

#include "core/report_template.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/random.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::StatsWindowFixture;
using tarvin::StatisticsMode;

class ReportWindowTest : public StatsWindowFixture {};

TEST_F(ReportWindowTest, EachWindowKeepsTheModeItOpenedWith) {
  // Held as a pointer so that the second Open(1) can be compared by address: equal addresses prove
  // the window was reused.
  tarvin::ReportWindow* sales = &Open(1);
  EXPECT_EQ(sales->State().mode, StatisticsMode::kSales);
  EXPECT_EQ(sales->State().sources, tarvin::DocumentSourceList(StatisticsMode::kSales));
  EXPECT_EQ(sales->State().document_folder, context.sales_folder);
  // The same type brings the open window forward; it is not made anew.
  EXPECT_EQ(&Open(1), sales);
  EXPECT_TRUE(sales->Navigator().Loaded());

  tarvin::ReportWindow& purchase = Open(2);
  EXPECT_EQ(purchase.State().mode, StatisticsMode::kPurchase);
  // The purchase sources are spelled out as code and name pairs, so a change to the list itself
  // fails here; the sales check above only compares with DocumentSourceList.
  EXPECT_EQ(purchase.State().sources, (std::vector<tarvin::DocumentSource>{{"CG", "采购"}, {"RT", "退货"}}));
  EXPECT_EQ(purchase.State().document_folder, context.purchase_folder);
  EXPECT_TRUE(purchase.Navigator().Loaded());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ReportWindowTest, SetsUpBothGridsAndPlacesButtonsFromTheRightEdge) {
  tarvin::ReportWindow& w = Open();
  const rt::GridHandle goods = w.销售统计表.Grid();
  EXPECT_EQ(rt::GridRowCount(goods), 1);
  EXPECT_EQ(rt::GridColumnCount(goods), 12);
  EXPECT_EQ(rt::GridCellText(goods, 0, 3), "颜色");
  EXPECT_EQ(rt::GridCellText(goods, 0, 11), "实际编号");
  // The colour column keeps its place and title at width 0, so the indexes of the columns after it
  // do not shift.
  EXPECT_EQ(rt::GridColumnWidth(goods, 3), 0);
  const rt::GridHandle detail = w.明细统计表.Grid();
  // An empty detail grid already has three rows, with the column captions in the last of them, row
  // 2.
  EXPECT_EQ(rt::GridRowCount(detail), 3);
  EXPECT_EQ(rt::GridColumnCount(detail), 13);
  EXPECT_EQ(rt::GridCellText(detail, 2, 4), "尺码");
  // Column widths are whole percentages of 55% of the grid's width, cut down at each step: a width
  // of 1000 gives e = 550, so column 2 is 88 and column 9 is 49 (from 49.5).
  const int e = static_cast<int>(w.明细统计表.Width() * 0.55);
  EXPECT_EQ(rt::GridColumnWidth(detail, 2), e * 16 / 100);
  EXPECT_EQ(rt::GridColumnWidth(detail, 9), e * 9 / 100);

  const int width = w.form.ClientWidth();
  EXPECT_EQ(w.打印.Left(), width - 360);
  // Buttons stand 88 apart, so this one, three steps after 打印, starts 96 from the right edge (360
  // - 264).
  EXPECT_EQ(w.返回.Left(), width - 360 + 88 * 3);
  EXPECT_EQ(w.banner.Top(), 26);
  EXPECT_EQ(w.category_title.SetText(), "分类标题");
  EXPECT_EQ(w.销售统计表.Top(), 32 + 32 + 28 + 4);
}

TEST_F(ReportWindowTest, PurchaseDetailHidesCostAndProfit) {
  tarvin::ReportWindow& w = Open(2);
  const rt::GridHandle detail = w.明细统计表.Grid();
  EXPECT_EQ(rt::GridColumnWidth(detail, 9), 0);
  EXPECT_EQ(rt::GridColumnWidth(detail, 10), 0);
  EXPECT_GT(rt::GridColumnWidth(detail, 8), 0);
}

TEST_F(ReportWindowTest, ReturnAtTheTopSaysSoInTheStandardBox) {
  tarvin::ReportWindow& w = Open();
  // The answer is queued before Return, because the box is modal and waits for it inside that
  // call.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  w.Return();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].text, "到顶了！");
  EXPECT_EQ(script.Seen()[0].icon, rt::kBoxInformation);

  w.ShowLevel(2);
  w.Return();
  EXPECT_EQ(w.State().report_view_level, 1);
  // Still the one box from before: going back from level 2 to 1 shows none.
  EXPECT_EQ(script.Seen().size(), 1u);
}

TEST_F(ReportWindowTest, DrillDownOnTheTotalRowChangesNothing) {
  tarvin::ReportWindow& w = Open();
  const rt::GridHandle goods = w.销售统计表.Grid();
  rt::GridSetRowCount(goods, 3);
  rt::GridSetCellText(goods, 1, 1, "A001");
  rt::GridSetCellText(goods, 1, 2, "衬衫");
  rt::GridSetCellText(goods, 2, 0, "累计");
  // DrillDown works from the cursor's row, so the cursor goes on the 累计 row, not the goods row
  // above it.
  rt::GridMoveCursor(goods, 2, 0);
  w.DrillDown();
  EXPECT_EQ(w.State().report_view_level, 1);
  EXPECT_EQ(w.State().report_scope_text, "");
}

TEST_F(ReportWindowTest, TemplateLeavesThePictureInBbGrf) {
  Open();
  EXPECT_EQ(folder.Read("grf\\bb.grf"), tarvin::FixedReportPicture());
}

TEST_F(ReportWindowTest, ClosingIsRefusedWithoutTheNavigatorAndDestroyingClosesIt) {
  tarvin::ReportWindow& w = Open();
  w.Navigator().Destroy();
  EXPECT_FALSE(w.form.Close());
  EXPECT_TRUE(w.Exists());

  tarvin::ReportWindow& again = Open(2);
  ASSERT_TRUE(again.Navigator().Loaded());
  EXPECT_TRUE(again.form.Close());
  EXPECT_FALSE(again.Navigator().Loaded());
}

}  // namespace

namespace {

TEST_F(ReportWindowTest, SkinButtonsPickIsKeptUnderTheWindowsTitle) {
  Open();
  // Fixes the random pick at 5, hence 5.jpg below; the empty function afterwards removes the
  // override so that later tests are not affected.
  rt::SetRandomForTest([](int, int) { return 5; });
  module.Window()->PickSkin();
  rt::SetRandomForTest({});
  // The empty default makes a missing entry fail the comparison.
  const std::string kept = rt::ReadIniItem(folder.File("zovo.ini"), "皮肤", "统计", "");
  EXPECT_EQ(kept, rt::JoinPath(folder.path(), "skin\\bk\\5.jpg"));
}

}  // namespace
