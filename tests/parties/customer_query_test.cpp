// The customer query and the column settings, driven on an open hub.
#include <gtest/gtest.h>

#include <functional>

#include "core/read_result.h"
#include "goods/goods_tables.h"
#include "goods/goods_texts.h"
#include "goods/navigator_list.h"
#include "parties/column_visibility_window.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_query_window.h"
#include "parties/customer_records.h"
#include "parties/party_windows.h"
#include "parties/sales_regions.h"
#include "parties_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "support/entered_goods.h"
#include "support/stored_goods.h"
#include "support/write_limits.h"

namespace {

class CustomerQueryTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddLevel("金卡", 0.8, "可");
    AddLevel("普通", 1.0, "否");
    AddLevel("散客", 1.0, "");
    AddRegion(10001, "城东");
    AddCustomer({"800001", "李明", "", "金卡", "", "", "", "", "", "", "城东", "", "", "abc"});
    AddCustomer({"800002", "王芳", "", "普通", "", "", "", "", "", "", "城西", "", "", "ABd"});
    AddCustomer({"800003", "赵强", "", "散客", "", "", "", "", "", "", "城东", "", "", "ab"});
    AddCustomer({"800004", "孙丽", "", "金卡", "", "", "", "", "", "", "", "", "", "a"});
    module.OpenCustomerModule(1);
    hub = module.Hub();
    ASSERT_NE(hub, nullptr);
  }
  std::vector<std::string> Names(rt::GridHandle grid) const {
    std::vector<std::string> names;
    for (int r = 1; r < rt::GridRowCount(grid); ++r) names.push_back(rt::GridCellText(grid, r, 1));
    return names;
  }
  // What the hub's 列调整 hands the column settings, with the widths given back to a shown column.
  tarvin::ColumnVisibilityRequest HubColumns(tarvin::WidthList restore) const {
    return {hub->form.Handle(), hub->Grid(), module.CustomerSettingsFile(),
            "公司客户设置",     "设置列宽",  std::string(tarvin::kCustomerDefaultWidths),
            std::move(restore)};
  }
  const tarvin::WidthList kRestoreWidths = {"60", "203", "45", "67", "85", "65", "186", "59",
                                            "67", "91",  "55", "66", "69", "68", "33"};
  tarvin::CustomerHubWindow* hub = nullptr;
};

TEST_F(CustomerQueryTest, TheQuickSearchMatchesPrefixesWithTheirCaseAndAPickShowsOneCustomer) {
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.客户查询编辑框.SetText("ab");
  EXPECT_EQ(Names(query.客户查询表.Grid()), (std::vector<std::string>{"李明", "赵强"}));
  query.客户查询编辑框.SetText("");
  EXPECT_EQ(rt::GridRowCount(query.客户查询表.Grid()), 1);
  query.客户查询编辑框.SetText("AB");
  rt::GridMoveCursor(query.客户查询表.Grid(), 1, 0);
  query.Pick();
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"王芳"}));
  EXPECT_EQ(rt::GridCursorRow(hub->Grid()), 1);
}

TEST_F(CustomerQueryTest, FiltersByRegionLevelOrLevelFlag) {
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.分类组合框.SetListIndex(0);
  ASSERT_EQ(query.客户区域组合框.Count(), 1);
  query.客户区域组合框.SetListIndex(0);
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  EXPECT_EQ(rt::GridCellText(hub->Grid(), 1, 7), "0");  // a hidden column holds its field too
  query.分类组合框.SetListIndex(1);
  ASSERT_EQ(query.客户区域组合框.Count(), 3);
  query.客户区域组合框.SetListIndex(0);
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "孙丽"}));
  // 可否挂账 否: the levels marked 否 or empty, level after level.
  query.分类组合框.SetListIndex(2);
  ASSERT_EQ(query.客户区域组合框.Count(), 2);
  query.客户区域组合框.SetListIndex(1);
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"王芳", "赵强"}));
  // A flag no level has leaves the title row only.
  query.分类组合框.SetListIndex(4);
  query.客户区域组合框.SetListIndex(0);
  EXPECT_EQ(rt::GridRowCount(hub->Grid()), 1);
}

// The query stands beside the hub while 销售区域设置 renames, deletes and adds regions and 客户级别设置
// adds a level: dropped down, the list offers them as they are now, and the renamed region, chosen,
// lists its customers (who took its new name).
TEST_F(CustomerQueryTest, TheFilterListOffersRegionsAndLevelsAsTheyAreWhenItDropsDown) {
  AddRegion(10002, "城北");
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  const auto offered = [&query] {
    query.客户区域组合框.DropDown();
    query.客户区域组合框.CloseUp();
    std::vector<std::string> items;
    for (int i = 0; i < query.客户区域组合框.Count(); ++i) items.push_back(query.客户区域组合框.ItemText(i));
    return items;
  };
  query.分类组合框.SetListIndex(0);
  ASSERT_EQ(offered(), (std::vector<std::string>{"城东", "城北"}));
  ASSERT_EQ(tarvin::RegionModify(module, "10001", "10001", "城南"), tarvin::RegionOutcome::kDone);
  ASSERT_EQ(tarvin::RegionDelete(module, "10002"), tarvin::RegionOutcome::kDone);
  AddRegion(10003, "城中");
  ASSERT_EQ(offered(), (std::vector<std::string>{"城南", "城中"}));
  query.客户区域组合框.SetListIndex(query.客户区域组合框.FindItem("城南"));
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  query.分类组合框.SetListIndex(1);
  AddLevel("银卡", 0.9, "否");
  EXPECT_EQ(offered(), (std::vector<std::string>{"金卡", "普通", "散客", "银卡"}));
}

// The quick search's rows name customers the editor may rename or delete while the query stands:
// they follow the customers' signal.
TEST_F(CustomerQueryTest, TheQuickSearchFollowsACustomerRenamedOrDeletedElsewhere) {
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.客户查询编辑框.SetText("ab");
  ASSERT_EQ(Names(query.客户查询表.Grid()), (std::vector<std::string>{"李明", "赵强"}));
  ModifyCustomer("800001", {{tarvin::customer_field::k单位名称 - 1, "李明华"}});
  EXPECT_EQ(Names(query.客户查询表.Grid()), (std::vector<std::string>{"李明华", "赵强"}));
  ASSERT_EQ(tarvin::CustomerDelete(module, "800003").outcome, tarvin::CustomerOutcome::kDone);
  EXPECT_EQ(Names(query.客户查询表.Grid()), (std::vector<std::string>{"李明华"}));
}

// A table a filter reads that cannot be read is said, naming it, and the hub keeps what it showed:
// an empty list would say that no customer qualifies.
TEST_F(CustomerQueryTest, AFilterOverATableItCannotReadSaysWhichAndKeepsTheList) {
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.分类组合框.SetListIndex(0);
  query.客户区域组合框.SetListIndex(0);
  ASSERT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  const std::string levels = module.LevelTable();
  ASSERT_TRUE(rt::RemoveFile(levels));
  ASSERT_TRUE(rt::CreateFolder(levels));
  query.分类组合框.SetListIndex(2);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  query.客户区域组合框.SetListIndex(1);
  const std::vector<std::string> boxes = parties_test::BoxTexts(script);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("khjb.edb"), std::string::npos) << boxes[0];
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  // The level list of the 级别 filter says so too, rather than offering no level.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  query.分类组合框.SetListIndex(1);
  EXPECT_EQ(parties_test::BoxTexts(script).size(), 2u);
  EXPECT_TRUE(surprises.empty());
}

// A query whose scratch table cannot be written (the disk refuses it) says so naming that table and
// why, once per command, and the hub keeps what it showed.
TEST_F(CustomerQueryTest, AScratchTableThatCannotBeWrittenIsNamedAndTheListKept) {
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.分类组合框.SetListIndex(0);
  query.客户区域组合框.SetListIndex(0);
  ASSERT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  const std::string scratch = rt::JoinPath(module.TemporaryFolder(), "khsjk.edb");
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"pick",
       [&] {
         query.客户查询编辑框.SetText("AB");
         rt::GridMoveCursor(query.客户查询表.Grid(), 1, 0);
         query.Pick();
       }},
      {"level",
       [&] {
         query.分类组合框.SetListIndex(1);
         query.客户区域组合框.SetListIndex(0);
       }},
      {"level flag",
       [&] {
         query.分类组合框.SetListIndex(2);
         query.客户区域组合框.SetListIndex(1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t said = parties_test::BoxTexts(script).size();
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    {
      const testing_support::FileSizeLimit full(1024);
      c.run();
    }
    const std::vector<std::string> boxes = parties_test::BoxTexts(script);
    ASSERT_EQ(boxes.size(), said + 1);
    const std::string named = "无法写入 " + tarvin::ShownFileName(scratch) + "（";
    EXPECT_EQ(boxes.back().rfind(named, 0), 0u) << boxes.back();
    EXPECT_TRUE(boxes.back().ends_with("），" + std::string(tarvin::kScratchFailed))) << boxes.back();
    EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "赵强"}));
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerQueryTest, QueriesStageInTheirOwnTableAndLeaveTheGoodsNavigatorsViewAlone) {
  // The goods navigator's view table as it shows two goods: each saved as the goods editor saves
  // it, then listed by the navigator's 全部.
  {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    tarvin::GoodsModule goods(context);
    bool warehouse_made = false;
    testing_support::EnterGoodsWithWarehouse(goods, warehouse_made);
    testing_support::StoreGoodsItem(goods, {.code = "SP001", .name = "纯棉衬衫"});
    testing_support::StoreGoodsItem(goods, {.code = "SP002", .name = "牛仔裤"});
    const rt::GridHandle navigator = rt::CreateGrid();
    EXPECT_TRUE(tarvin::ShowAllGoods(goods, navigator));
    rt::DestroyGrid(navigator);
  }
  const std::string view = rt::JoinPath(module.TemporaryFolder(), "lssjk.edb");
  ASSERT_EQ(Texts(view).size(), 3u) << "the field names and the two goods";
  const auto goods = Texts(view);
  hub->OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub->Query();
  query.客户查询编辑框.SetText("ab");
  rt::GridMoveCursor(query.客户查询表.Grid(), 1, 0);
  query.Pick();
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明"}));
  query.分类组合框.SetListIndex(1);
  query.客户区域组合框.SetListIndex(0);  // level 金卡
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"李明", "孙丽"}));
  query.分类组合框.SetListIndex(2);
  query.客户区域组合框.SetListIndex(1);  // 可否挂账 否
  EXPECT_EQ(Names(hub->Grid()), (std::vector<std::string>{"王芳", "赵强"}));
  EXPECT_EQ(Texts(view), goods);
  EXPECT_EQ(Texts(rt::JoinPath(module.TemporaryFolder(), "khsjk.edb")).size(), 3u);
}

TEST_F(CustomerQueryTest, TheColumnSettingsShowAndHideColumnsAndStoreTheWidths) {
  tarvin::WidthList widths = hub->CurrentWidths();
  tarvin::ColumnVisibilityWindow window(HubColumns(kRestoreWidths), widths);
  ASSERT_TRUE(window.Create());
  for (int column : {5, 7, 8, 12}) EXPECT_FALSE(window.选择列表框.Ticked(column)) << column;
  EXPECT_TRUE(window.选择列表框.Ticked(0));
  window.选择列表框.SetTicked(5, true);
  window.选择列表框.SetTicked(1, false);
  window.Save();
  EXPECT_EQ(widths[5], "65");
  EXPECT_EQ(rt::GridColumnWidth(hub->Grid(), 5), 65);
  EXPECT_EQ(widths[1], "0");
  EXPECT_EQ(rt::GridColumnWidth(hub->Grid(), 1), 0);
  EXPECT_EQ(rt::ReadIniItem(module.CustomerSettingsFile(), "公司客户设置", "设置列宽", ""),
            tarvin::JoinTextArray(widths, ","));
  // 全选, then 默认.
  tarvin::ColumnVisibilityWindow again(HubColumns({}), widths);
  ASSERT_TRUE(again.Create());
  EXPECT_FALSE(again.选择列表框.Ticked(1));
  again.全部选择框.SetValue(1);
  for (int i = 0; i < again.选择列表框.Count(); ++i) EXPECT_TRUE(again.选择列表框.Ticked(i));
  again.默认选择框.SetValue(1);
  EXPECT_FALSE(again.选择列表框.Ticked(5));
  EXPECT_EQ(again.全部选择框.Value(), 0);
}

// A stored width list shorter than the grid (an older data set) leaves the missing columns hidden
// when the hub opens: the settings show them unticked, and ticking one shows it with its width.
TEST_F(CustomerQueryTest, AColumnTheStoredListLacksShowsHiddenAndTickingItShowsIt) {
  ASSERT_TRUE(rt::WriteIniItem(module.CustomerSettingsFile(), "公司客户设置", "设置列宽",
                               "75,207,70,71,85,0,187,0,0,95,55,67,0,60"));
  hub->form.Destroy();
  module.OpenCustomerModule(1);
  hub = module.Hub();
  ASSERT_NE(hub, nullptr);
  ASSERT_EQ(rt::GridColumnWidth(hub->Grid(), 14), 0);
  tarvin::WidthList widths = hub->CurrentWidths();
  tarvin::ColumnVisibilityWindow window(HubColumns(kRestoreWidths), widths);
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(window.选择列表框.Ticked(14));
  window.选择列表框.SetTicked(14, true);
  window.Save();
  EXPECT_EQ(widths[14], "33");
  EXPECT_EQ(rt::GridColumnWidth(hub->Grid(), 14), 33);
}

// A choice the settings file does not take is said, and the hub keeps its columns: the next
// opening would show the old choice again.
TEST_F(CustomerQueryTest, AColumnChoiceTheSettingsFileDoesNotTakeIsSaidAndChangesNothing) {
  rt::RemoveFile(module.CustomerSettingsFile());
  ASSERT_TRUE(rt::CreateFolder(module.CustomerSettingsFile()));
  tarvin::WidthList widths = hub->CurrentWidths();
  const tarvin::WidthList before = widths;
  const int width = rt::GridColumnWidth(hub->Grid(), 1);
  tarvin::ColumnVisibilityWindow window(HubColumns(kRestoreWidths), widths);
  ASSERT_TRUE(window.Create());
  window.form.Show();
  window.选择列表框.SetTicked(1, false);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  const std::vector<std::string> said = parties_test::BoxTexts(script);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "无法写入 " + tarvin::ShownFileName(module.CustomerSettingsFile()) + "，保存失败");
  EXPECT_EQ(widths, before);
  EXPECT_EQ(rt::GridColumnWidth(hub->Grid(), 1), width);
  EXPECT_TRUE(window.form.Exists());
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
