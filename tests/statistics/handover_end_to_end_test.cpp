// From the main panel's kinds: 甲 hands his takings over to 乙 in 收银交班 as a user would, with 乙's
// password, and that day's 收银 history in 历史收款查询 shows 甲's archived takings.
#include "handover_shop.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/testing/grid_testing.h"
#include "statistics/query_windows.h"

namespace {

using handover_test::GridTexts;
using handover_test::Record;

class HandoverEndToEndTest : public handover_test::HandoverShop {
 protected:
  HandoverEndToEndTest() { tarvin::RegisterStatisticsQueryWindows(module); }
};

TEST_F(HandoverEndToEndTest, AHandoverShowsInThatDaysTakingsHistory) {
  Add(tarvin::kIncomingLedger, {Record("甲", 100, 20, "LS0001"), Record("乙", 40, 20, "LS0002")});
  Add(tarvin::kOutgoingLedger, {Record("甲", 10, 20, "XT0001")});
  module.OpenStatisticsModule(0, 4);
  const rt::HWND handover = rt::test::FindForm("收银交班");
  ASSERT_NE(handover, 0u);
  module.OpenStatisticsModule(0, 4);  // the open window comes to the front, no second one
  EXPECT_EQ(rt::test::FindForm("收银交班"), handover);

  rt::test::Click(rt::test::FindControl(handover, "按钮2"));
  const rt::HWND sheet = rt::test::FindControl(handover, "交班表");
  ASSERT_TRUE(rt::test::ChooseGridListItem(sheet, 1, 1, 0));  // 甲
  EXPECT_EQ(rt::GridCellText(sheet, 1, 3), "90");
  ASSERT_TRUE(rt::test::ChooseGridListItem(sheet, 1, 8, 1));  // 乙
  rt::test::ExpectInputBox(script, "pw-乙");
  rt::test::Click(rt::test::FindControl(handover, "按钮5"));
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(GridRows(rt::test::FindControl(handover, "收银表")),
            (GridTexts{{"收款人", "应收金额", "现金余额", "挂账金额", "卡抵金额", "分抵金额", "赠送金额",
                        "接班移交"},
                       {"乙", "0", "130", "0", "0", "0", "0", "90"}}));

  module.OpenStatisticsModule(0, 2);
  const rt::HWND history = rt::test::FindForm("历史收银");
  ASSERT_NE(history, 0u);
  ASSERT_TRUE(rt::test::SetDate(rt::test::FindControl(history, "日期框1"), handover_test::DayOf(20)));
  ASSERT_TRUE(rt::test::SetDate(rt::test::FindControl(history, "日期框2"), handover_test::DayOf(20)));
  rt::test::Click(rt::test::FindControl(history, "按钮2"));
  const GridTexts rows = GridRows(rt::test::FindControl(history, "历史表"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"甲", "", "0", "90", "0", "0", "0", "0"}));
  EXPECT_TRUE(script.Seen().size() == 1u);
}

}  // namespace
