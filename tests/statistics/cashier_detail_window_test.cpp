// The cashier detail: one cashier's records of the list, the receipts or the payments with a 合计
// row, titled by the list chosen.
#include "statistics/handover/cashier_detail_window.h"

#include "handover_shop.h"
#include "runtime/grid/grid_format.h"
#include "statistics/handover/handover_ledgers.h"

namespace {

using handover_test::GridTexts;
using handover_test::HandoverRow;
using handover_test::Record;

// Checks the three lists of one cashier's detail by filling the live ledgers, building the
// handover list from them and choosing each menu item on a real window. The grid is then read back
// as text, row 0 being the titles and the last row the 合计. Ledgers must be filled before
// BuildList, which works from what they hold at that moment.
class CashierDetailWindowTest : public handover_test::HandoverShop {
 protected:
  // The handover list of the live ledgers, as the shift handover builds it; its path.
  std::string BuildList() {
    const std::string list = folder.File("lsk\\lsjbb.edb");
    // EXPECT, because ASSERT_TRUE returns no value and would not compile in a function returning a
    // string; a failed build still hands back the path.
    EXPECT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                          list, Password()));
    return list;
  }
};

TEST_F(CashierDetailWindowTest, EachListHasItsTitlesSignsAndTotal) {
  Add(tarvin::kIncomingLedger,
      {Record("甲", 100, 1, "LS0001", 120), Record("乙", 40), HandoverRow("丙", "甲", 7, 2)});
  Add(tarvin::kOutgoingLedger, {Record("甲", 30, 3, "XT0001")});
  const std::string list = BuildList();
  // The last item of the request only ends the caption of 查询所有单, after the cashier's name; the
  // other two lists have fixed endings.
  tarvin::CashierDetailWindow window(module, {list, 1, "甲", "交班应交款明细表"});
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.收银明细统计表.Grid();
  struct Case {
    const char* menu;
    std::string caption, due_title, cash_title;
    std::vector<std::string> numbers;  // 单据编号 of the rows
    std::vector<std::string> cash;     // 现收 of the rows, then the total
  };
  // Payments count negative only among all records: -30 + 100 + 7 = 77. Alone they stay positive,
  // and the receipts give 100 + 7 = 107. 乙's 40 must appear nowhere. Rows are not in date order:
  // the payment of the 3rd precedes the receipt of the 1st.
  const std::vector<Case> cases = {
      {"查询所有单",
       "甲交班应交款明细表",
       "应(收)付",
       "现(收)付",
       {"XT0001", "LS0001", "交班移交"},
       {"-30", "100", "7", "77"}},
      {"查询收入单", "甲现金收入统计表", "应收金额", "现收金额", {"LS0001", "交班移交"}, {"100", "7", "107"}},
      {"查询付款单", "甲现金付出统计表", "应付金额", "现付金额", {"XT0001"}, {"30", "30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    ASSERT_TRUE(window.收银明细.Menu().Choose(c.menu));
    const GridTexts rows = GridRows(grid);
    EXPECT_EQ(window.收银明细.Caption(), c.caption);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"日期", "单据编号", "单位名称", "收款人", c.due_title, c.cash_title,
                                        "挂账金额", "卡抵金额", "分抵金额", "赠送金额"}));
    // Two more than the records: the titles and the 合计.
    ASSERT_EQ(rows.size(), c.numbers.size() + 2);
    std::vector<std::string> numbers, cash;
    // Stops before the 合计, which has no number; the cash loop below includes it.
    for (std::size_t r = 1; r + 1 < rows.size(); ++r) numbers.push_back(rows[r][1]);
    for (std::size_t r = 1; r < rows.size(); ++r) cash.push_back(rows[r][5]);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(cash, c.cash);
    EXPECT_EQ(rows.back()[0], "合计");
  }
  // The grid still shows the last case, so row 1 is XT0001 of the 3rd.
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "2024年5月3日");
  EXPECT_EQ(rt::GridCellDisplayText(grid, 1, 5), "30.00");
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 0);
  EXPECT_EQ(rt::GridCellFontStyle(grid, 0, 0), rt::kGridBold);
  // A cashier without records: the titles and a 合计 of zeros.
  window.SetRequest({list, 1, "丁", "交班应交款明细表"});
  window.AllList();
  EXPECT_EQ(GridRows(grid).back(),
            (std::vector<std::string>{"合计", "", "", "", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(rt::GridRowCount(grid), 2);
}

TEST_F(CashierDetailWindowTest, AListThatCannotBeReadSaysWhyAndShowsNoTotal) {
  Add(tarvin::kIncomingLedger, {Record("甲", 100, 1, "LS0001")});
  Add(tarvin::kOutgoingLedger, {Record("甲", 30, 3, "XT0001")});
  const std::string list = BuildList();
  tarvin::CashierDetailWindow window(module, {list, 1, "甲", "交班应交款明细表"});
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.收银明细统计表.Grid();
  // Each list's table gone: said, and no 合计 of zeros stands for takings that were not read.
  const std::pair<const char*, std::string> lists[] = {{"查询收入单", Ledger(tarvin::kIncomingLedger)},
                                                       {"查询付款单", Ledger(tarvin::kOutgoingLedger)},
                                                       {"查询所有单", list}};
  for (const auto& [menu, path] : lists) {
    SCOPED_TRACE(menu);
    // Refills the grid while every table is in place, so that one row afterwards proves the failed
    // list cleared it. Four rows are titles, payment, receipt and 合计.
    ASSERT_TRUE(window.收银明细.Menu().Choose("查询所有单"));
    ASSERT_EQ(rt::GridRowCount(grid), 4);
    ASSERT_TRUE(rt::RenamePath(path, path + ".away"));
    const auto [text, flags] = Box([&] { window.收银明细.Menu().Choose(menu); });
    EXPECT_NE(text.find("收银明细不能列出"), std::string::npos) << text;
    EXPECT_EQ(flags & rt::kBoxCritical, rt::kBoxCritical);
    EXPECT_EQ(rt::GridRowCount(grid), 1) << "only the titles";
    // Put back so that each pass has just one table gone.
    ASSERT_TRUE(rt::RenamePath(path + ".away", path));
  }
}

}  // namespace
