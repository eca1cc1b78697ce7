// A walk over the commission windows, the settings and the statistics: every box a person types
// into declares the fields its text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "commission/commission_tables.h"
#include "commission/settings/business_attachment_window.h"
#include "commission/settings/commission_people_window.h"
#include "commission/settings/goods_region_rates_window.h"
#include "commission/settings/sales_total_bands_window.h"
#include "commission/settings/scheme_window.h"
#include "commission/statistics/attachment_statistics_window.h"
#include "commission/statistics/commission_statistics_window.h"
#include "commission/statistics/commission_summary_window.h"
#include "commission_fixture.h"
#include "commission_stats_fixture.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "runtime/grid/testing/grid_testing.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

tarvin::TableSchemaRegistry CommissionRegistry() {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterCommissionTables(registry);
  tarvin::RegisterGoodsTables(registry);
  tarvin::RegisterYearDocumentTables(registry);
  // 业务附加管理's 导入 reads the customers and their levels.
  tarvin::RegisterPartyTables(registry);
  return registry;
}

class CommissionSettingsEntriesTest : public commission_test::CommissionFixture {
 protected:
  CommissionSettingsEntriesTest() {
    MakeRoster({"张三", "李四"});
    MakeRegions(2);
    MakeCategories({{"服装", 1}});
    // A row rated per region first: its cells take typing; then one rated per matrix cell.
    AddRates({{"服装", "P1", "背心", "", "", "0.01/0.02"},
              {"服装", "M1", "格子衫", "红!蓝&S!M!L", "", "/0.1!0.2!0.3&0.4!0.5!0.6", true}});
    SaveLevels({{"金卡", "可"}});
    AddCustomer("一号店", "金卡");
    // 一号店 associated with 张三 at the fixed ratio: imported, added and saved in 业务附加管理.
    tarvin::BusinessAttachmentWindow attachments(module);
    EXPECT_TRUE(attachments.Create());
    attachments.ImportAssociatedCustomers();
    for (int i = 0; i < attachments.选择列表框1.Count(); ++i)
      attachments.选择列表框1.SetTicked(i, attachments.选择列表框1.ItemText(i) == "一号店");
    attachments.AddCheckedCustomers();
    rt::GridSetCellText(attachments.关联表.Grid(), 1, 1, "张三");
    rt::GridSetCellText(attachments.关联表.Grid(), 1, 2, "固定比例");
    EXPECT_EQ(Box([&] { attachments.SaveAssociations(); }).first, "保存成功！");
    // 李四 a commission person, added from the roster in the people window and saved.
    tarvin::CommissionPeopleWindow people(module);
    EXPECT_TRUE(people.Create());
    people.列表框1.SetListIndex(1);
    people.AddPerson();
    EXPECT_EQ(Box([&] { people.SaveCommissionPeople(); }).first, "保存成功！");
    // A band, so the bands window shows what it read of zetc.edb: typed into the window and saved.
    tarvin::SalesTotalBandsWindow bands(module);
    EXPECT_TRUE(bands.Create());
    bands.AddRow();
    const char* const band[] = {"0", "1000", "0.03"};
    for (int column = 0; column < 3; ++column)
      rt::GridSetCellText(bands.总额提成高级表.Handle(), 1, column, band[column]);
    EXPECT_EQ(Box([&] { bands.SaveSalesTotalBands(); }).first, "完成");
  }
  void WalkSettingsWindows();
  const tarvin::TableSchemaRegistry registry = CommissionRegistry();
};

TEST_F(CommissionSettingsEntriesTest, EveryBoxOfTheSettingsWindowsTakesNoMoreThanItsFieldHolds) {
  WalkSettingsWindows();
}

TEST_F(CommissionSettingsEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] { WalkSettingsWindows(); });
}

TEST_F(CommissionSettingsEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "提成设置"}, [this] { WalkSettingsWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(CommissionSettingsEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), Password()};
  said_stored::SweepWalk(options, [this] { WalkSettingsWindows(); });
}

void CommissionSettingsEntriesTest::WalkSettingsWindows() {
  {
    tarvin::BusinessAttachmentWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.业务附加管理.Handle(), "业务附加管理", registry);
  }
  {
    tarvin::CommissionPeopleWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.提成人管理.Handle(), "提成人管理", registry);
  }
  {
    tarvin::SalesTotalBandsWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.按销售总额设置提成标准.Handle(), "按销售总额设置提成标准",
                                      registry);
  }
  {
    tarvin::SchemeWindow window(context.commission_folder);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.提成方案管理.Handle(), "提成方案管理", registry);
  }
  // The goods and their region cells, then with the rate matrix panel open on a region cell.
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  window.OpenAll();
  entry_walk::ExpectEntriesDeclared(window.按商品与区域制定提成比例.Handle(), "按商品与区域制定提成比例",
                                    registry);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(window.商品表.Handle(), 3, 7));
  ASSERT_TRUE(window.矩阵面板.图片框2.Visible());
  entry_walk::ExpectEntriesDeclared(window.按商品与区域制定提成比例.Handle(), "提成比例矩阵", registry);
}

class CommissionStatisticsEntriesTest : public commission_stats_test::CommissionStatsTest {
 protected:
  CommissionStatisticsEntriesTest() {
    AddCommissionPeople({"张三"});
    AddHeaders({{commission_stats_test::Day(2024, 5, 1), "LS01", "甲店", 100, 5, "100$80$20$0$0$0", "张三"}});
    AddLines({{commission_stats_test::Day(2024, 5, 1), "衬衫", "甲店", 100, "张三", 5, "", 0.05}});
    // A band that rates the period's sales, so the summary's commission shows the bands were read.
    commission_writers::AddSalesTotalBands(module, script, {{"0", "1000", "0.03"}});
  }
  void WalkStatisticsWindows();

  const tarvin::TableSchemaRegistry registry = CommissionRegistry();
};

TEST_F(CommissionStatisticsEntriesTest, EveryBoxOfTheStatisticsWindowsTakesNoMoreThanItsFieldHolds) {
  WalkStatisticsWindows();
}

TEST_F(CommissionStatisticsEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry},
                                  [this] { WalkStatisticsWindows(); });
}

TEST_F(CommissionStatisticsEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "提成统计"}, [this] { WalkStatisticsWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(CommissionStatisticsEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), Password()};
  options.kept_by_no_save = {{"提成汇总统计2", "the statistics' filters"},
                             {"提成综合统计", "the statistics' filters"},
                             {"提成综合统计0", "the statistics' filters"},
                             {"提成综合统计1", "the statistics' filters"}};
  said_stored::SweepWalk(options, [this] { WalkStatisticsWindows(); });
}

void CommissionStatisticsEntriesTest::WalkStatisticsWindows() {
  {
    tarvin::CommissionStatisticsWindow window(module, print);
    OpenForMay(window);
    entry_walk::ExpectEntriesDeclared(window.提成综合统计.Handle(), "提成综合统计", registry);
    // The listings by document and by line lay the grid out anew.
    window.单选框1.SetValue(true);
    window.提成人框.SetListIndex(0);
    for (const int method : {0, 1}) {
      window.方法框.SetListIndex(method);
      window.CommissionStatisticsRun();
      entry_walk::ExpectEntriesDeclared(window.提成综合统计.Handle(), "提成综合统计" + std::to_string(method),
                                        registry);
    }
  }
  {
    tarvin::AttachmentStatisticsWindow window(module, print);
    OpenForMay(window);
    entry_walk::ExpectEntriesDeclared(window.业务附加统计.Handle(), "业务附加统计", registry);
  }
  tarvin::CommissionSummaryWindow window(module);
  OpenForMay(window);
  entry_walk::ExpectEntriesDeclared(window.提成综合统计.Handle(), "提成汇总统计", registry);
  // By person: each total rated by the bands of zetc.edb.
  window.方法框.SetListIndex(2);
  window.CommissionSummaryRun();
  entry_walk::ExpectEntriesDeclared(window.提成综合统计.Handle(), "提成汇总统计2", registry);
}

}  // namespace
