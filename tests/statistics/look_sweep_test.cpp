// The statistics report window's looks from its table: the window is opened as the statistics
// entry opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include "handover_shop.h"
#include "statistics/handover/cashier_detail_window.h"
#include "statistics/handover/cashier_history_window.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/handover/shift_handover_window.h"
#include "statistics/report_window.h"
#include "stats_window_fixture.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;

class StatisticsLookSweep : public stats_test::StatsWindowFixture {};

TEST_F(StatisticsLookSweep, EveryReportElementLooksAsItsTableRowSays) {
  // Both titles white 黑体 bold over the banner: the window's 22, the category's 18.
  const std::vector<LookRow> rows = {
      {look_table::Part::kLabel, "商品综合统计", Look::kTextColour, At(0xFFFFFF, 255)},
      {look_table::Part::kLabel, "商品综合统计", Look::kFontSize, 22},
      {look_table::Part::kLabel, "商品综合统计", Look::kFontStyle, 1},
      {look_table::Part::kLabel, "分类标题", Look::kTextColour, At(0xFFFFFF, 255)},
      {look_table::Part::kLabel, "分类标题", Look::kFontSize, 18},
      {look_table::Part::kLabel, "分类标题", Look::kFontStyle, 1},
      look_table::FontName(look_table::Part::kLabel, "商品综合统计", "黑体"),
      look_table::FontName(look_table::Part::kLabel, "分类标题", "黑体"),
  };
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    const tarvin::ReportWindow& window = Open(type);
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), rows));
  }
}

TEST_F(StatisticsLookSweep, TheGoodsGridsHeaderAndTotalRowsAreBold) {
  AddGoods("A", "衬衫", "A1!A2&A3!A4", "红!蓝&S!M");
  AddLines(SalesLines(), {stats_test::Item("LS1", "A", "A11", "衬衫", "红", "S", 3, 300, 75),
                          stats_test::Item("LS2", "A", "A12", "衬衫", "红", "M", 1, 100, 25)});
  tarvin::ReportWindow& window = Open();
  // 商品统计 → 全部商品, then the goods row drilled into.
  tarvin::StatsNavigator& navigator = Navigator();
  navigator.统计方式列表框.SetListIndex(1);
  navigator.分类目录树型框.SetSelection(0);
  navigator.OnCategoryDirectoryChosen();
  // The summary: its title row and its 累计 row bold across.
  const std::vector<LookRow> goods = {
      look_table::Cells("销售统计表", {0, 0, 0, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("销售统计表", {2, 0, 2, -1}, Look::kFontStyle, rt::kGridBold),
  };
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), goods));
  rt::GridMoveCursor(Goods(), 1, 1);
  window.DrillDown();
  // The detail: its caption row and its 累计 row bold across.
  const std::vector<LookRow> detail = {
      look_table::Cells("明细统计表", {2, 0, 2, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("明细统计表", {5, 0, 5, -1}, Look::kFontStyle, rt::kGridBold),
  };
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), detail));
}

// The unit ranking: its title row bold, its 累计 row plain.
TEST_F(StatisticsLookSweep, TheUnitRankingsTitleRowIsBoldAndItsTotalRowPlain) {
  const auto sold_to = [](const char* number, const char* unit) {
    return stats_test::With(stats_test::L(stats_test::Day(3, 2), number, "A", "A11", 1, 10, 1),
                            [&](stats_test::Line& l) { l.unit_name = unit; });
  };
  AddLines(SalesLines(), {sold_to("LS1", "甲"), sold_to("LS2", "乙")});
  tarvin::ReportWindow& window = Open();
  tarvin::StatsNavigator& navigator = Navigator();
  navigator.统计方式列表框.SetListIndex(2);
  navigator.ChooseWay(2);
  navigator.分类目录树型框.SetSelection(0);
  navigator.OnCategoryDirectoryChosen();
  const std::vector<LookRow> rows = {
      look_table::Cells("销售统计表", {0, 0, 0, -1}, Look::kFontStyle, rt::kGridBold),
      look_table::Cells("销售统计表", {-1, 0, -1, -1}, Look::kFontStyle, 0),
  };
  ASSERT_EQ(rt::GridRowCount(Goods()), 4) << "title, two units, 累计";
  look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), rows));
}

class HandoverLookSweep : public handover_test::HandoverShop {
 protected:
  HandoverLookSweep() {
    Add(tarvin::kIncomingLedger, {handover_test::Record("甲", 100, 1, "LS0001")});
    Add(tarvin::kIncomingArchiveLedger, {handover_test::Record("乙", 50, 1, "LS0002")});
  }
  static void Compare(rt::HWND window, const std::vector<LookRow>& rows) {
    look_table::ExpectNoDifferences(look_table::LookDifferences(window, rows));
  }
  // Each of the grid's columns of one kind.
  static std::vector<LookRow> Kinds(const char* grid, int columns, std::int64_t kind) {
    std::vector<LookRow> rows;
    for (int column = 0; column < columns; ++column)
      rows.push_back({look_table::Part::kGridColumn, grid, Look::kColumnKind, kind, column});
    return rows;
  }
};

// 收银交班 and its siblings: the takings and the history hold text in every cell; the sheet's day is
// a date and its two cashiers are picked from lists; the detail's title row is bold.
TEST_F(HandoverLookSweep, EveryHandoverGridLooksAsItsTableRowsSay) {
  {
    SCOPED_TRACE("收银交班");
    tarvin::ShiftHandoverWindow window(module);
    ASSERT_TRUE(window.Create());
    std::vector<LookRow> rows = Kinds("收银表", 8, rt::kGridColumnText);
    rows.push_back({look_table::Part::kGridColumn, "交班表", Look::kColumnKind, rt::kGridColumnDate, 0});
    rows.push_back({look_table::Part::kGridColumn, "交班表", Look::kColumnKind, rt::kGridColumnDropDown, 1});
    rows.push_back({look_table::Part::kGridColumn, "交班表", Look::kColumnKind, rt::kGridColumnDropDown, 8});
    Compare(window.收银交班.Handle(), rows);
  }
  {
    SCOPED_TRACE("历史收款查询");
    tarvin::CashierHistoryWindow window(module);
    ASSERT_TRUE(window.Create());
    Compare(window.历史收银.Handle(), Kinds("历史表", 8, rt::kGridColumnText));
  }
  {
    SCOPED_TRACE("交班应交款明细表");
    const std::string list = folder.File("lsk\\lsjbb.edb");
    ASSERT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                          list, Password()));
    tarvin::CashierDetailWindow window(module, {list, 1, "甲", "交班应交款明细表"});
    ASSERT_TRUE(window.Create());
    Compare(window.收银明细.Handle(),
            {look_table::Cells("收银明细统计表", {0, 0, 0, 9}, Look::kFontStyle, rt::kGridBold)});
  }
}

}  // namespace
