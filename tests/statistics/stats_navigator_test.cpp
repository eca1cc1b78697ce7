// The navigator 统计导航面板: its load (sources, ticks, order option, missing tables) and the
// guards of its commands.
#include "statistics/stats_navigator.h"

#include <gtest/gtest.h>

#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::StatsWindowFixture;

// Adds nothing to the fixture; the name only groups these tests.
class StatsNavigatorTest : public StatsWindowFixture {};

std::vector<std::string> Items(const rt::TickListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
  return items;
}

// The caption of 选择框1 names what the next click does: 取消 while all sources are ticked, 全选 once
// none is. Clearing the ticks must not bring up a message; that comes only when a run is asked
// for.
TEST_F(StatsNavigatorTest, ListsTheModesSourcesAllTicked) {
  Open(1);
  EXPECT_EQ(Items(Navigator().单据来源列表框), (std::vector<std::string>{"零售单", "批发单", "退货单"}));
  EXPECT_EQ(Navigator().单据来源列表框.TickedCount(), 3);
  EXPECT_EQ(Navigator().选择框1.Caption(), "取消");
  EXPECT_EQ(Navigator().组合框1.Text(), "货号");
  EXPECT_EQ(Navigator().单选框1.Caption(), "按颜色—>尺码排列");

  // Opening in the other mode has to replace the source list, not add to it.
  Open(2);
  EXPECT_EQ(Items(Navigator().单据来源列表框), (std::vector<std::string>{"采购单", "退货单"}));
  Navigator().选择框1.SetValue(0);
  Navigator().TickAllSources(false);
  EXPECT_EQ(Navigator().单据来源列表框.TickedCount(), 0);
  EXPECT_EQ(Navigator().选择框1.Caption(), "全选");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StatsNavigatorTest, OrderOptionComesFromTheGoodsFoldersZovoIni) {
  const std::string settings = rt::JoinPath(folder.path(), "spk\\zovo.ini");
  struct Case {
    const char* stored;  // nullptr: key absent
    bool first;
    bool second;
  };
  // The absent key has to be tried first, because a value once written stays in the file for the
  // later rounds. Absent counts as "1", while an unknown value such as "3" selects neither option.
  for (const Case& c : {Case{nullptr, true, false}, Case{"1", true, false}, Case{"2", false, true},
                        Case{"3", false, false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    if (c.stored) rt::WriteIniItem(settings, "统计", "颜色尺码排序", c.stored);
    // The option is read while the panel loads, so the window is closed and opened again to see
    // the new value.
    module.CloseWindow();
    Open();
    EXPECT_EQ(Navigator().单选框1.Value(), c.first);
    EXPECT_EQ(Navigator().单选框2.Value(), c.second);
  }
}

TEST_F(StatsNavigatorTest, MissingTablesAreReportedAndThePanelStillLoads) {
  rt::RemoveFile(SalesLines());
  rt::RemoveFile(rt::JoinPath(context.goods_folder, "spkc.edb"));
  // One answer for each of the two expected boxes, queued before Open because they come up during
  // the load. The missing sales table is reported first, then the goods table.
  for (int i = 0; i < 2; ++i) script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Open();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"尚未建立数据2", "尚未建立仓库数据库"}));
  EXPECT_EQ(script.Seen()[0].icon, rt::kBoxCritical);
  EXPECT_TRUE(Navigator().Loaded());
}

// A goods or party table that is there but cannot be read is said with its file, never taken for
// one not made yet nor for a shop without units.
TEST_F(StatsNavigatorTest, UnreadableGoodsAndPartyTablesSayTheirFile) {
  // Half of the file stays in place: the table exists, so it is not a missing one, but it can no
  // longer be read.
  const auto cut = [](const std::string& path) {
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
    ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  };
  AddGoods("B", "裤子", "B1");
  // This first load succeeds with the goods table whole, so the second one meets what it left
  // behind.
  Open();
  module.CloseWindow();
  cut(rt::JoinPath(context.goods_folder, "spkc.edb"));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Open();
  ASSERT_EQ(BoxTexts().size(), 1u);
  // Only the file name is looked for, not the full wording. The text is GBK and is converted just
  // for the failure output.
  EXPECT_NE(BoxTexts()[0].find("spkc.edb"), std::string::npos) << rt::GbkToUtf8(BoxTexts()[0]);
  EXPECT_TRUE(Navigator().Loaded());
  // The lookup the earlier load made does not stand for the goods now unread.
  Navigator().组合框1.SetListIndex(1);
  Navigator().快捷编辑框.SetText("裤子");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  // The search must report the lookup table lskj.edb and leave the name label empty, instead of
  // finding 裤子 through the earlier load's data.
  Navigator().FindGoods();
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_NE(BoxTexts()[1].find("lskj.edb"), std::string::npos) << rt::GbkToUtf8(BoxTexts()[1]);
  EXPECT_EQ(Navigator().名称标签.Caption(), "");

  AddCustomers({"甲"});
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  cut(customers);
  tarvin::StatsNavigator& n = Navigator();
  n.统计方式列表框.SetListIndex(2);
  n.ChooseWay(2);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  n.分类目录树型框.SetSelection(1);
  n.OnCategoryDirectoryChosen();
  // BoxTexts keeps the boxes of the whole test, so the count grows by one with each failure and
  // the newest is at index 2.
  ASSERT_EQ(BoxTexts().size(), 3u);
  EXPECT_NE(BoxTexts()[2].find("khsz.edb"), std::string::npos) << rt::GbkToUtf8(BoxTexts()[2]);
  EXPECT_EQ(n.单位树形框.Count(), 0);
}

// Choosing a way starts a run. With no source ticked it ends in an information box, yet the title
// is still set, without any source name in it.
TEST_F(StatsNavigatorTest, RunWithoutSourcesSaysSoAndDetailNeedsAFilledGoodsGrid) {
  Open();
  Navigator().TickAllSources(false);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Navigator().ChooseWay(1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"没有选择单据来源"});
  EXPECT_EQ(script.Seen()[0].icon, rt::kBoxInformation);
  EXPECT_EQ(module.Window()->category_title.SetText(), "商品综合统计表");

  // With only the title row, 明细按钮 leaves the detail grid as it is.
  Navigator().ShowAllDetail();
  // Three rows are the head rows alone: not even a total row has been written, and the level stays
  // at the goods view.
  EXPECT_EQ(rt::GridRowCount(Detail()), 3);
  EXPECT_EQ(module.Window()->State().report_view_level, 1);
}

}  // namespace
