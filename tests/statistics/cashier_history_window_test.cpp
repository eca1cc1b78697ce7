// 历史收款查询: the archives' takings per cashier by day, period and cashier, the 交班 query's rows
// per receiving cashier, and the detail of a listed cashier.
#include "statistics/handover/cashier_history_window.h"

#include "dialogs/print_services.h"
#include "handover_shop.h"
#include "runtime/win/window.h"

namespace {

using handover_test::GridTexts;
using handover_test::HandoverRow;
using handover_test::Record;

class CashierHistoryWindowTest : public handover_test::HandoverShop {
 protected:
  CashierHistoryWindowTest() {
    // 乙 nets to nothing on the 3rd; 丙 is only in the incoming archive; 丁 took no cash.
    Add(tarvin::kIncomingArchiveLedger,
        {Record("甲", 100, 1, "LS0001"), Record("乙", 50, 3, "LS0002"), Record("丙", 10, 3, "LS0003"),
         Record("丁", 0, 3, "LS0004", 9), Record("甲", 20, 5, "LS0005"), HandoverRow("甲", "乙", 120, 5)});
    Add(tarvin::kOutgoingArchiveLedger, {Record("甲", 30, 3, "XT0001"), Record("乙", 50, 3, "XT0002")});
    window = std::make_unique<tarvin::CashierHistoryWindow>(module);
    EXPECT_TRUE(window->Create());
  }
  GridTexts Query(int start, int end, bool handed_over, int cashier = 0) {
    window->日期框1.SetValue(handover_test::DayOf(start));
    window->日期框2.SetValue(handover_test::DayOf(end));
    window->组合框1.SetListIndex(cashier);
    window->CashierHistoryQuery(handed_over);
    return GridRows(window->历史表.Grid());
  }
  std::unique_ptr<tarvin::CashierHistoryWindow> window;
};

TEST_F(CashierHistoryWindowTest, TakingsPerCashierOfTheChosenDaysNetOfPayments) {
  const std::vector<std::string> title = {"收款人",   "交班人",   "应收金额", "现金余额",
                                          "挂帐金额", "卡抵金额", "分抵金额", "赠送金额"};
  EXPECT_EQ(GridRows(window->历史表.Grid()), GridTexts{title});
  // Every cashier of either archive, each once: 丙 and 丁 only took money in.
  std::vector<std::string> names;
  for (int i = 0; i < window->组合框1.Count(); ++i) names.push_back(window->组合框1.ItemText(i));
  EXPECT_EQ(names, (std::vector<std::string>{"所有", "甲", "乙", "丙", "丁"}));
  EXPECT_EQ(window->组合框1.ListIndex(), 0);
  struct Case {
    const char* name;
    int start, end, cashier;
    GridTexts rows;
  };
  const std::vector<Case> cases = {
      {"one day",
       3,
       3,
       0,
       {{"甲", "", "0", "-30", "0", "0", "0", "0"}, {"丙", "", "0", "10", "0", "0", "0", "0"}}},
      {"a period",
       1,
       5,
       0,
       {{"甲", "", "0", "90", "0", "0", "0", "0"}, {"丙", "", "0", "10", "0", "0", "0", "0"}}},
      {"start after end: those two days", 5, 1, 0, {{"甲", "", "0", "120", "0", "0", "0", "0"}}},
      {"one cashier", 1, 5, 1, {{"甲", "", "0", "90", "0", "0", "0", "0"}}},
      {"a cashier netting to nothing", 1, 5, 2, {}},
      {"a cashier only in the incoming archive", 1, 5, 3, {{"丙", "", "0", "10", "0", "0", "0", "0"}}},
      {"a day without records", 2, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridTexts expected{title};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(Query(c.start, c.end, false, c.cashier), expected);
    EXPECT_EQ(window->QueryTitle(), "收银查询统计表");
  }
  // The 交班 query lists each receiving cashier with what was handed to him.
  EXPECT_EQ(
      Query(1, 5, true),
      (GridTexts{{"接班人", "交班人", "应收金额", "现金余额", "挂帐金额", "卡抵金额", "分抵金额", "赠送金额"},
                 {"乙", "", "0", "120", "0", "0", "0", "0"}}));
  EXPECT_EQ(window->QueryTitle(), "交班查询统计表");
  EXPECT_EQ(rt::GridColumnWidth(window->历史表.Grid(), 1), 0);
}

TEST_F(CashierHistoryWindowTest, AnArchiveThatCannotBeReadListsNothingAndSaysWhy) {
  ASSERT_EQ(Query(1, 5, false).size(), 3u);
  for (std::string_view archive : {tarvin::kIncomingArchiveLedger, tarvin::kOutgoingArchiveLedger}) {
    SCOPED_TRACE(archive);
    const std::string path = Ledger(archive);
    ASSERT_TRUE(rt::RenamePath(path, path + ".away"));
    const auto [text, flags] = Box([&] { Query(1, 5, false); });
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(flags & rt::kBoxCritical, rt::kBoxCritical);
    EXPECT_EQ(GridRows(window->历史表.Grid()).size(), 1u);
    ASSERT_TRUE(rt::RenamePath(path + ".away", path));
    EXPECT_EQ(Query(1, 5, false).size(), 3u);
  }
}

TEST_F(CashierHistoryWindowTest, DetailOpensAfterATakingsQueryOnly) {
  EXPECT_EQ(Box([&] { window->CashierHistoryDetail(); }), (std::pair<std::string, int>{"请选择姓名", 0}));
  Query(1, 5, false);
  rt::GridMoveCursor(window->历史表.Grid(), 1, 0);
  window->CashierHistoryDetail();
  tarvin::CashierDetailWindow* detail = window->Detail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->收银明细.Caption(), "甲收款统计表（2024年5月1日-2024年5月5日）");
  const GridTexts all = GridRows(detail->收银明细统计表.Grid());
  ASSERT_EQ(all.size(), 5u);  // the payment negated, the two takings, 合计
  EXPECT_EQ(all[1][1], "XT0001");
  EXPECT_EQ(all[1][5], "-30");
  EXPECT_EQ(all[4], (std::vector<std::string>{"合计", "", "", "", "0", "90", "0", "0", "0", "0"}));
  // Mode 2 reads the query's extracts with their own signs.
  detail->PaymentsList();
  EXPECT_EQ(detail->收银明细.Caption(), "甲现金付出统计表");
  EXPECT_EQ(GridRows(detail->收银明细统计表.Grid())[1][5], "30");
  detail->ReceiptsList();
  EXPECT_EQ(GridRows(detail->收银明细统计表.Grid()).size(), 4u);
  // After a 交班 query (which closed the detail) the detail does nothing.
  Query(1, 5, true);
  rt::GridMoveCursor(window->历史表.Grid(), 1, 0);
  window->CashierHistoryDetail();
  EXPECT_EQ(window->Detail(), nullptr);
  EXPECT_TRUE(script.Seen().size() == 1u);
}

// An open detail lists the extracts of the query it was opened from, under that query's period: a
// new query replaces the extracts, so the detail goes with them rather than read the new period's
// records under the old period's title (and print them so).
TEST_F(CashierHistoryWindowTest, ANewQueryClosesTheDetailOfTheQueryBefore) {
  for (const bool handed_over : {false, true}) {
    SCOPED_TRACE(handed_over);
    Query(1, 5, false);
    rt::GridMoveCursor(window->历史表.Grid(), 1, 0);
    window->CashierHistoryDetail();
    ASSERT_NE(window->Detail(), nullptr);
    Query(1, 1, handed_over);
    EXPECT_EQ(window->Detail(), nullptr);
  }
  Query(1, 1, false);
  rt::GridMoveCursor(window->历史表.Grid(), 1, 0);
  window->CashierHistoryDetail();
  ASSERT_NE(window->Detail(), nullptr);
  EXPECT_EQ(window->Detail()->收银明细.Caption(), "甲收款统计表（2024年5月1日-2024年5月1日）");
  EXPECT_EQ(GridRows(window->Detail()->收银明细统计表.Grid()).size(), 3u);
}

// The grid holds the rows of the period queried: a date changed in the boxes since heads neither
// the print nor a cashier's detail.
TEST_F(CashierHistoryWindowTest, PrintsTheGridUnderThePeriodItWasQueriedFor) {
  Query(1, 5, false);
  window->日期框2.SetValue(handover_test::DayOf(6));
  window->CashierHistoryPrint();
  const tarvin::dialogs::TablePrintArguments& args = module.Print().table_print.Arguments();
  EXPECT_EQ(args.main_title, "收银查询统计表");
  EXPECT_EQ(args.header_left, "时间：2024年5月1日-2024年5月5日");
  EXPECT_EQ(args.orientation, 2);
  EXPECT_EQ(args.grid.grid, window->历史表.Grid());
  EXPECT_EQ(args.settings_file, rt::JoinPath(context.goods_folder, "zovo.ini"));
  rt::DestroyWindow(module.Print().table_print.Preview());
  rt::GridMoveCursor(window->历史表.Grid(), 1, 0);
  window->CashierHistoryDetail();
  ASSERT_NE(window->Detail(), nullptr);
  EXPECT_EQ(window->Detail()->收银明细.Caption(), "甲收款统计表（2024年5月1日-2024年5月5日）");
}

}  // namespace
