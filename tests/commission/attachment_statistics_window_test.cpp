// 业务附加统计: the attached lines of a period per object, each object's share by its mode, and the
// share rule itself.
#include "commission/statistics/attachment_statistics_window.h"

#include "commission_stats_fixture.h"
#include "runtime/print/preview.h"
#include "runtime/win/window.h"

namespace {

using namespace commission_stats_test;
using tarvin::AttachmentRatios;
using tarvin::AttachmentShare;

TEST(AttachmentShare, FixedRatioBandsAndNoMode) {
  const AttachmentRatios ratios{"0.03", {{100, 1000, 0.02}, {1000, 3000, 0.03}}};
  struct Case {
    const char* mode;
    double total;
    const char* share;
  };
  const std::vector<Case> cases = {
      {"分段比例", 1000, "20"},           // 最高 is in its band
      {"分段比例", 1500, "45"},           //
      {"分段比例", 100, "0"},             // 起点 is not
      {"分段比例", 3000.00000005, "90"},  // within 1e-7 of 最高
      {"分段比例", 3500, "0"},            // above every band
      {"分段比例", -200, "0"},            // returns outweigh sales
      {"固定比例", 1234.56, "37.04"},     //
      {"固定比例", -200, "-6"},           //
      {"", 1234.56, "0"},                 // no object, no share
      {"其他", 1234.56, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttachmentShare(c.mode, ratios, c.total), c.share) << c.mode << " " << c.total;
  }
  // Overlapping bands: the first in table order wins.
  EXPECT_EQ(AttachmentShare("分段比例", AttachmentRatios{"", {{0, 2000, 0.01}, {0, 2000, 0.5}}}, 1000), "10");
  EXPECT_EQ(AttachmentShare("分段比例", AttachmentRatios{}, 1000), "0");
}

class AttachmentStatisticsWindowTest : public CommissionStatsTest {
 protected:
  AttachmentStatisticsWindowTest() {
    // The people of the associations on the roster, which 业务附加管理 offers with no commission
    // people; the associations and ratios typed and saved there.
    AddRoster({"张三", "李四", "王五"});
    commission_writers::SaveAssociations(module, script,
                                         {{"甲店", "张三", "固定比例"},
                                          {"乙店", "李四", "分段比例"},
                                          {"丙店", "王五", "分段比例"},
                                          {"丁店", "王五", "固定比例"}});
    commission_writers::SaveRatios(module, script,
                                   {{"固定比例", "", "", "0.8", "0.03"},
                                    {"分段比例1", "100", "1000", "", "0.02"},
                                    {"分段比例2", "1000", "3000", "", "0.03"}});
    AddLines({{Day(2024, 5, 1), "衬衫", "甲店", 600, "张三", 0, "甲店"},
              {Day(2024, 5, 1), "裤子", "乙店", 1200, "李四", 0, "乙店"},
              {Day(2024, 5, 2), "衬衫", "甲店", 400, "张三", 0, "甲店"},
              {Day(2024, 5, 2), "鞋", "丁店", 50, "王五", 0, "丁店"},
              Returned({Day(2024, 5, 3), "靴", "丁店", 50, "王五", 0, "丁店"}),
              {Day(2024, 5, 3), "帽子", "戊店", 70, "王五", 0, ""},
              {Day(2024, 5, 4), "袜子", "己店", 30, "王五", 0, "己店"},  // no object of that name
              {Day(2024, 6, 1), "衬衫", "甲店", 999, "张三", 0, "甲店"}});
  }
  void Open() { OpenForMay(window); }
  Rows Run(int method, int object) {
    window.方法框.SetListIndex(method);
    if (object >= 0) window.提成人框.SetListIndex(object);
    window.AttachmentStatisticsRun();
    return GridRows(window.提成统计表.Grid());
  }

  tarvin::AttachmentStatisticsWindow window{module, print};
};

TEST_F(AttachmentStatisticsWindowTest, EveryObjectByGoodsWithItsShareOnItsTotal) {
  Open();
  EXPECT_EQ(window.提成人框.Count(), 5);
  // 甲店 fixed 0.03 of 1000; 乙店 band 2 of 1200; 丙店 has no lines and no heading; 丁店's lines
  // net to zero: heading and rows stay, no 累计; 己店 is no object.
  EXPECT_EQ(Run(0, 0), (Rows{{"商品名称", "销售总额", "分成总额"},
                             {"甲店", "", ""},
                             {"衬衫", "1000", ""},
                             {"累计", "1000", "30"},
                             {"乙店", "", ""},
                             {"裤子", "1200", ""},
                             {"累计", "1200", "36"},
                             {"丁店", "", ""},
                             {"鞋", "50", ""},
                             {"靴", "-50", ""}}));
  EXPECT_EQ(window.PrintTitle(), "提成关联人分成表");
  // By 关联人: one styled row per object with sales, no grand total.
  EXPECT_EQ(Run(2, -1),
            (Rows{{"姓名", "销售总额", "分成总额"}, {"甲店", "1000", "30"}, {"乙店", "1200", "36"}}));
  EXPECT_EQ(rt::GridCellBackColour(window.提成统计表.Grid(), 1, 0), 0xECECECu);
  EXPECT_FALSE(window.提成人框.Enabled());
}

TEST_F(AttachmentStatisticsWindowTest, OneObjectAndTheEmptiedBoxWhichListsLinesWithoutObjectAtShareZero) {
  Open();
  EXPECT_EQ(Run(1, 2),
            (Rows{{"客户名称", "销售总额", "分成总额"}, {"乙店", "1200", ""}, {"累计", "1200", "36"}}));
  EXPECT_EQ(window.PrintTitle(), "乙店分成表");
  EXPECT_EQ(window.CurrentShareMode(), "分段比例");
  // 按关联人汇总 empties the box; 按商品汇总 then takes the empty text as the object.
  Run(2, -1);
  EXPECT_EQ(window.CurrentShareMode(), "固定比例");  // the last object's
  EXPECT_EQ(Run(0, -1),
            (Rows{{"商品名称", "销售总额", "分成总额"}, {"帽子", "70", ""}, {"累计", "70", "0"}}));
  EXPECT_EQ(window.PrintTitle(), "分成表");
}

TEST_F(AttachmentStatisticsWindowTest, ReloadingEmptiedSettingsLeavesNoStaleObjectsOrBands) {
  Open();
  // Emptied in 业务附加管理: no association, and the rows it always keeps saved blank.
  commission_writers::SaveAssociations(module, script, {});
  commission_writers::SaveRatios(module, script,
                                 {{"固定比例", "", "", "", ""}, {"分段比例1", "", "", "", ""}});
  window.LoadAttachmentObjects();
  window.LoadAttachmentRatios();
  EXPECT_EQ(window.提成人框.Count(), 1);
  EXPECT_EQ(Run(0, 0).size(), 1u);
  commission_writers::SaveAssociations(module, script, {{"乙店", "", "分段比例"}});
  window.LoadAttachmentObjects();
  EXPECT_EQ(Run(0, 0), (Rows{{"商品名称", "销售总额", "分成总额"},
                             {"乙店", "", ""},
                             {"裤子", "1200", ""},
                             {"累计", "1200", "0"}}));
}

TEST_F(AttachmentStatisticsWindowTest, SettingsThatCannotBeReadAreSaidAndGiveNoShares) {
  // An unread fcbl would rate every object at 0, an unread glyg list no object at all: both as
  // if the shop had set them so.
  for (const char* table : {"fcbl.edb", "glyg.edb"}) {
    SCOPED_TRACE(table);
    const std::string path = CommissionTable(table);
    ASSERT_TRUE(rt::RenamePath(path, path + ".away"));
    tarvin::AttachmentStatisticsWindow unread{module, print};
    const std::vector<Box> opened = Boxes([&] { OpenForMay(unread); });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].first.find(table), std::string::npos) << opened[0].first;
    EXPECT_EQ(opened[0].second, rt::kBoxCritical);
    unread.方法框.SetListIndex(0);
    unread.提成人框.SetListIndex(0);
    EXPECT_EQ(Boxes([&] { unread.AttachmentStatisticsRun(); }), opened);
    EXPECT_EQ(GridRows(unread.提成统计表.Grid()).size(), 1u);
    ASSERT_TRUE(rt::RenamePath(path + ".away", path));
    // Read again, the same window lists and rates.
    unread.LoadAttachmentObjects();
    unread.LoadAttachmentRatios();
    unread.提成人框.SetListIndex(0);
    unread.AttachmentStatisticsRun();
    EXPECT_EQ(rt::GridCellText(unread.提成统计表.Grid(), 3, 2), "30");
  }
}

TEST_F(AttachmentStatisticsWindowTest, ChecksAndPrinting) {
  Open();
  EXPECT_EQ(Boxes([&] { window.AttachmentStatisticsRun(); }),
            (std::vector<Box>{{"请选择一种统计方法！", rt::kBoxQuestion}}));
  window.日期框1.SetValue(Day(2023, 12, 20));
  window.日期框2.SetValue(Day(2024, 1, 10));
  EXPECT_EQ(Boxes([&] { Run(0, 0); }), (std::vector<Box>{{"必须选择同一年", rt::kBoxCritical}}));
  window.日期框1.SetValue(Day(2024, 5, 1));
  window.日期框2.SetValue(Day(2024, 5, 1));
  EXPECT_EQ(Run(0, 1),
            (Rows{{"商品名称", "销售总额", "分成总额"}, {"衬衫", "600", ""}, {"累计", "600", "18"}}));
  window.PrintAttachmentStatistics();
  const tarvin::dialogs::TablePrintArguments& args = print.table_print.Arguments();
  EXPECT_EQ(args.main_title, "甲店分成表");
  EXPECT_EQ(args.header_left,
            "统计时间：" + Day(2024, 5, 1).ToDateText() + "--" + Day(2024, 5, 1).ToDateText());
  EXPECT_EQ(args.orientation, 2);
  EXPECT_EQ(args.section, "提成统计表");
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
}

}  // namespace
