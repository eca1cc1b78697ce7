// 按商品与区域制定提成比例: tcb.edb's rates per goods and region, shown per category or all at
// once, and saved in place in one write group.
#include "commission/settings/goods_region_rates_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/settings/goods_region_rates.h"
#include "commission_fixture.h"
#include "core/read_result.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"

namespace {

using Cells = std::vector<std::string>;

class GoodsRegionRatesWindowTest : public commission_test::CommissionFixture {
 protected:
  GoodsRegionRatesWindowTest() {
    MakeRegions(3);
    // 男装2 is a sibling of 男装 whose title merely begins the same.
    MakeCategories({{"服装", 1}, {"男装", 2}, {"衬衫", 3}, {"男装2", 2}, {"鞋", 1}});
    AddRates({{"服装\\男装", "A1", "男T恤", "", "", "0.01/0.02/0.03"},
              {"服装\\男装2", "B1", "男装二号", "", "", "0.05/0.05/0.05"},
              {"服装\\男装\\衬衫", "A2", "衬衫", "", "", "0.1/0.2"},
              {"鞋", "C1", "皮鞋", "红!蓝&S!M!L", "", "0.01!0.02!0.03&0.04!0.05!0.06/ /", true}});
  }
  rt::GridHandle Grid(tarvin::GoodsRegionRatesWindow& w) const { return w.商品表.Grid(); }
  // The goods code and the three region cells of a grid row.
  Cells Row(tarvin::GoodsRegionRatesWindow& w, int row) const {
    Cells cells = {rt::GridCellText(Grid(w), row, 1)};
    for (int c = 6; c < 9; ++c) cells.push_back(rt::GridCellText(Grid(w), row, c));
    return cells;
  }
  std::vector<std::string> Codes(tarvin::GoodsRegionRatesWindow& w) const {
    std::vector<std::string> codes;
    for (int r = 2; r < rt::GridRowCount(Grid(w)); ++r) codes.push_back(rt::GridCellText(Grid(w), r, 1));
    return codes;
  }
  std::vector<std::string> StoredRates() const { return Column(Tcb(), "提成比例"); }
};

TEST(GoodsRegionRatesTest, RateListsKeepOneItemPerRegion) {
  const struct {
    Cells cells;
    bool per_cell;
    const char* text;
  } joins[] = {
      {{"0.01", "0.02", ""}, false, "0.01/0.02 / "},
      {{"", "", ""}, false, "/ / "},
      {{"0.1", "", "0.3"}, false, "0.1//0.3"},
      {{""}, false, ""},
      {{"0.05"}, false, "0.05"},
      {{"0.01!0.02", "", ""}, true, "0.01!0.02//"},
  };
  for (const auto& j : joins) EXPECT_EQ(tarvin::JoinRegionRates(j.cells, j.per_cell), j.text) << j.text;
  const struct {
    const char* text;
    bool per_cell;
    Cells cells;
  } splits[] = {
      {"0.01/0.02 / ", false, {"0.01", "0.02 ", " "}},
      {"0.1/0.2", false, {"", "", ""}},  // a region added since: no cell is filled
      {"0.1/0.2/0.3/0.4", false, {"", "", ""}},
      {"a//c/d", true, {"a", "", "c"}},  // matrices by place, whatever their count
      {"", true, {"", "", ""}},
  };
  for (const auto& s : splits) EXPECT_EQ(tarvin::RegionCellsOf(s.text, 3, s.per_cell), s.cells) << s.text;
}

TEST_F(GoodsRegionRatesWindowTest, AllGoodsShowTheirRegionCellsAndMatrixRowsAreReadOnly) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(rt::GridRowCount(Grid(window)), 2);  // empty until a category or 全部打开
  EXPECT_EQ(rt::GridCellText(Grid(window), 0, 6), "提成比例");
  EXPECT_EQ(rt::GridCellText(Grid(window), 1, 8), "区域3");
  EXPECT_EQ(rt::GridCellText(Grid(window), 0, 9), "扩展");
  window.按商品与区域制定提成比例.Show();
  ASSERT_TRUE(
      rt::test::ClickToolbarButton(window.工具条1.Handle(), tarvin::GoodsRegionRatesWindow::kOpenAllButton));
  ASSERT_EQ(Codes(window), (std::vector<std::string>{"A1", "B1", "A2", "C1"}));
  EXPECT_EQ(Row(window, 2), (Cells{"A1", "0.01", "0.02", "0.03"}));
  EXPECT_EQ(Row(window, 4), (Cells{"A2", "", "", ""}));  // two rates for three regions
  EXPECT_EQ(Row(window, 5), (Cells{"C1", "0.01!0.02!0.03&0.04!0.05!0.06", " ", ""}));
  EXPECT_TRUE(rt::GridCellTicked(Grid(window), 5, 9));
  EXPECT_FALSE(rt::GridCellTicked(Grid(window), 2, 9));
  EXPECT_TRUE(rt::GridCellReadOnly(Grid(window), 5, 7));
  EXPECT_FALSE(rt::GridCellReadOnly(Grid(window), 2, 7));
  // The goods code and name are the goods editor's copies, which no save here stores.
  for (const int column : {1, 2}) {
    EXPECT_TRUE(rt::GridCellReadOnly(Grid(window), 2, column)) << column;
    EXPECT_TRUE(rt::GridCellReadOnly(Grid(window), 5, column)) << column;
  }
  // The opening took a backup and the copy the view of all goods works on.
  EXPECT_EQ(Texts(folder.File("lsk\\tcbbf.edb")), Texts(Tcb()));
  EXPECT_EQ(Texts(folder.File("lsk\\lszk.edb")), Texts(Tcb()));
}

TEST_F(GoodsRegionRatesWindowTest, SavingAllGoodsWritesEachRowByTheSaveRule) {
  const struct {
    Cells typed;
    const char* stored;
  } cases[] = {
      {{"0.01", "0.02", ""}, "0.01/0.02 / "},
      {{"", "", ""}, "/ / "},
      {{"0.1", "", "0.3"}, "0.1//0.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    tarvin::GoodsRegionRatesWindow window(module);
    ASSERT_TRUE(window.Create());
    window.OpenAll();
    for (int i = 0; i < 3; ++i)
      rt::GridSetCellText(Grid(window), 2, 6 + i, c.typed[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Box([&] { window.SaveGoodsRegionRates(); }),
              (std::pair<std::string, int>{"保存成功！", rt::kBoxInformation}));
    // The other rows are written back as read, the matrix row joined plainly.
    EXPECT_EQ(StoredRates(), (std::vector<std::string>{c.stored, "0.05/0.05/0.05", "/ / ",
                                                       "0.01!0.02!0.03&0.04!0.05!0.06/ /"}));
  }
}

TEST_F(GoodsRegionRatesWindowTest, ACategoryIsItsWholePathAndItsSaveReplacesExactlyThoseRows) {
  // The goods navigator's view table is none of this window's business.
  folder.Write("lsk\\lssjk.edb", "the goods view");
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.分类框.Handle(), 1));  // 服装\男装
  EXPECT_EQ(window.SelectedCategory(), "服装\\男装");
  EXPECT_EQ(Codes(window), (std::vector<std::string>{"A1", "A2"}));
  // A selection the program makes (or the keys) does not reload.
  window.分类框.SetSelection(4);
  EXPECT_EQ(Codes(window), (std::vector<std::string>{"A1", "A2"}));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(window.商品表.Handle(), 2, 7, "0.07"));
  rt::GridSetCellText(Grid(window), 3, 8, "0.3");
  EXPECT_EQ(Box([&] { window.SaveGoodsRegionRates(); }).first, "保存成功！");
  // The sibling stays where it was; the category's goods stand at the end.
  EXPECT_EQ(Column(Tcb(), "商品编号"), (std::vector<std::string>{"B1", "C1", "A1", "A2"}));
  EXPECT_EQ(StoredRates(), (std::vector<std::string>{"0.05/0.05/0.05", "0.01!0.02!0.03&0.04!0.05!0.06/ /",
                                                     "0.01/0.07/0.03", "//0.3"}));
  // 全部打开 shows what was saved.
  window.OpenAll();
  EXPECT_EQ(window.SelectedCategory(), "");
  EXPECT_EQ(Codes(window), (std::vector<std::string>{"B1", "C1", "A1", "A2"}));
  EXPECT_EQ(Row(window, 4), (Cells{"A1", "0.01", "0.07", "0.03"}));
  EXPECT_EQ(folder.Read("lsk\\lssjk.edb"), "the goods view");
}

TEST_F(GoodsRegionRatesWindowTest, AFailedSaveSaysSoAndKeepsEveryRateSavedBefore) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  const commission_test::TableTexts opening = Texts(Tcb());
  window.按商品与区域制定提成比例.Show();
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.分类框.Handle(), 2));  // 服装\男装\衬衫
  rt::GridSetCellText(Grid(window), 2, 6, "0.4");
  EXPECT_EQ(Box([&] { window.SaveGoodsRegionRates(); }).first, "保存成功！");
  const commission_test::TableTexts saved = Texts(Tcb());
  ASSERT_NE(saved, opening);
  const auto fail = [](int) { return false; };
  // All goods, then a category: each failure leaves tcb.edb as the last save left it.
  window.OpenAll();
  rt::GridSetCellText(Grid(window), 2, 6, "0.9");
  EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveGoodsRegionRates(fail); }), "保存失败！"));
  EXPECT_EQ(Texts(Tcb()), saved);
  ASSERT_TRUE(rt::test::ChooseTreeItem(window.分类框.Handle(), 4));  // 鞋
  EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveGoodsRegionRates(fail); }), "保存失败！"));
  EXPECT_EQ(Texts(Tcb()), saved);
  // The backup still holds the opening state; nothing put it back.
  EXPECT_EQ(Texts(folder.File("lsk\\tcbbf.edb")), opening);
}

// A refused save leaves the window as tcb.edb is: the grid and the working copy are taken from it
// again, so neither it nor a later 全部打开 shows a refused rate as stored.
TEST_F(GoodsRegionRatesWindowTest, ARefusedSaveLeavesTheGridAndItsCopyAsTcbHoldsThem) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  const auto fail = [](int) { return false; };
  window.OpenAll();
  const Cells stored = Row(window, 2);
  ASSERT_EQ(stored, (Cells{"A1", "0.01", "0.02", "0.03"}));
  rt::GridSetCellText(Grid(window), 2, 6, "0.9");
  EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveGoodsRegionRates(fail); }), "保存失败！"));
  EXPECT_EQ(Row(window, 2), stored);
  window.OpenAll();
  EXPECT_EQ(Row(window, 2), stored);

  ASSERT_TRUE(rt::test::ChooseTreeItem(window.分类框.Handle(), 2));  // 服装\男装\衬衫
  const Cells shirt = Row(window, 2);
  ASSERT_EQ(shirt[0], "A2");
  rt::GridSetCellText(Grid(window), 2, 6, "0.9");
  EXPECT_TRUE(SaysTableAnd(Box([&] { window.SaveGoodsRegionRates(fail); }), "保存失败！"));
  EXPECT_EQ(Row(window, 2), shirt);
  window.OpenAll();
  ASSERT_EQ(Codes(window), (std::vector<std::string>{"A1", "B1", "A2", "C1"}));
  EXPECT_EQ(Row(window, 4), shirt);
}

TEST_F(GoodsRegionRatesWindowTest, RowsThatCannotBeWrittenStopTheSaveBeforeTcb) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.OpenAll();
  const commission_test::TableTexts before = Texts(Tcb());
  // The shown table lost its records (the copy of all goods is gone): no record k for row k.
  ASSERT_TRUE(rt::RemoveFile(folder.File("lsk\\lszk.edb")));
  rt::GridSetCellText(Grid(window), 2, 6, "0.5");
  // The table and the engine's reason come before the window's words.
  EXPECT_EQ(
      Box([&] { window.SaveGoodsRegionRates(); }).first,
      "无法写入 " + tarvin::ShownFileName(folder.File("lsk\\lszk.edb")) + "（表文件不存在），保存数据失败");
  EXPECT_EQ(Texts(Tcb()), before);
}

TEST_F(GoodsRegionRatesWindowTest, BatchFillSkipsMatrixRowsAndTheTickNeedsAMatrix) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  window.OpenAll();
  EXPECT_FALSE(window.图片框3.Visible());
  window.ToggleBatchPanel();
  EXPECT_TRUE(window.图片框3.Visible());
  EXPECT_TRUE(rt::GridCellReadOnly(window.批量表.Grid(), 0, 2));
  EXPECT_FALSE(rt::GridCellReadOnly(window.批量表.Grid(), 0, 7));
  rt::GridSetCellText(window.批量表.Grid(), 0, 7, "0.09");
  window.按钮1.Click();
  EXPECT_EQ(Row(window, 2), (Cells{"A1", "0.01", "0.09", "0.03"}));
  EXPECT_EQ(Row(window, 4), (Cells{"A2", "", "0.09", ""}));
  EXPECT_EQ(Row(window, 5), (Cells{"C1", "0.01!0.02!0.03&0.04!0.05!0.06", " ", ""}));
  window.超级按钮3.Click();
  EXPECT_FALSE(window.图片框3.Visible());

  const rt::HWND grid = window.商品表.Handle();
  // No matrix: the tick does not stay.
  ASSERT_TRUE(rt::test::TickGridCell(grid, 2, 9));
  EXPECT_FALSE(rt::GridCellTicked(Grid(window), 2, 9));
  EXPECT_FALSE(rt::GridCellReadOnly(Grid(window), 2, 6));
  // A matrix goods unticked takes one rate per region again, ticked its cells' rates.
  ASSERT_TRUE(rt::test::TickGridCell(grid, 5, 9));
  EXPECT_FALSE(rt::GridCellTicked(Grid(window), 5, 9));
  EXPECT_FALSE(rt::GridCellReadOnly(Grid(window), 5, 6));
  EXPECT_TRUE(rt::GridCellReadOnly(Grid(window), 5, 1));  // the goods item's cells stay as shown
  ASSERT_TRUE(rt::test::TickGridCell(grid, 5, 9));
  EXPECT_TRUE(rt::GridCellReadOnly(Grid(window), 5, 6));
}

// The goods editor takes an item's colour × size matrix away: its rates per cell name no cell
// any more, and with them goes the 扩展 tick, so the item is rated per region again and a batch
// fill reaches it.
TEST_F(GoodsRegionRatesWindowTest, AnItemNoLongerAMatrixIsRatedPerRegionAgain) {
  {
    // The goods editor asks every holder of the code before it changes an item.
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    tarvin::GoodsModule goods(context);
    testing_support::EnterGoodsWithWarehouse(goods, warehouse_made_);
    tarvin::GoodsEntry plain{.category = "鞋", .code = "C1", .name = "皮鞋", .units = "件", .header = "&"};
    plain.flags = tarvin::BuildExtensionFlags(tarvin::RangeTicks{}, 1, false, false);
    const tarvin::GoodsWriteResult rewritten =
        tarvin::RewriteGoodsItem(goods, "C1", {}, plain, {.plain = true});
    ASSERT_EQ(rewritten.outcome, tarvin::GoodsWriteOutcome::kDone) << rewritten.table_error;
  }
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  window.OpenAll();
  ASSERT_EQ(Codes(window), (std::vector<std::string>{"A1", "B1", "A2", "C1"}));
  EXPECT_FALSE(rt::GridCellTicked(Grid(window), 5, 9));
  EXPECT_FALSE(rt::GridCellReadOnly(Grid(window), 5, 7));
  window.ToggleBatchPanel();
  rt::GridSetCellText(window.批量表.Grid(), 0, 7, "0.09");
  window.按钮1.Click();
  EXPECT_EQ(Row(window, 5), (Cells{"C1", "", "0.09", " "}));
  EXPECT_EQ(Box([&] { window.SaveGoodsRegionRates(); }).first, "保存成功！");
  EXPECT_EQ(StoredRates().back(), "/0.09/ ");
  rt::TableFile tcb;
  ASSERT_TRUE(tcb.Open(Tcb(), Password()) && tcb.Goto(4));
  EXPECT_FALSE(tcb.ReadLogical("方式"));
}

TEST_F(GoodsRegionRatesWindowTest, NothingShownSavesNothingAndExportWritesNoFile) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  const commission_test::TableTexts before = Texts(Tcb());
  NoBox([&] { window.SaveGoodsRegionRates(); });
  EXPECT_EQ(Texts(Tcb()), before);
  const std::string target = folder.File("导出.xls");
  rt::test::ExpectFileChoice(script, target);
  window.ExportGoodsRates();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_FALSE(rt::FileExists(target));
  window.按商品与区域制定提成比例.Show();
  rt::test::PressKey(window.商品表.Handle(), rt::VK_F1);
  EXPECT_EQ(context.help.Recorded(), (std::vector<tarvin::HelpRequest>{{"提成说明", 1}}));
}

TEST_F(GoodsRegionRatesWindowTest, RatesAreTypedFiguresAndARefusalWritesNothing) {
  const std::vector<std::string> before = StoredRates();
  const struct {
    const char* typed;   // into 区域2 of A1
    const char* stored;  // A1's list, or empty: refused
  } cases[] = {
      {"2%", ""}, {"0,02", ""}, {"两个点", ""}, {"０.０２", "0.01/0.02/0.03"}, {" 0.025 ", "0.01/0.025/0.03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    tarvin::GoodsRegionRatesWindow window(module);
    ASSERT_TRUE(window.Create());
    window.OpenAll();
    rt::GridSetCellText(Grid(window), 2, 7, c.typed);
    const auto box = Box([&] { window.SaveGoodsRegionRates(); });
    if (*c.stored == '\0') {
      EXPECT_EQ(box, (std::pair<std::string, int>{"提成比例（区域2）：比率格式错误，请重新输入",
                                                  rt::kBoxExclamation}));
      EXPECT_EQ(rt::GridCursorRow(Grid(window)), 2);
      EXPECT_EQ(rt::GridCursorColumn(Grid(window)), 7);
      EXPECT_EQ(StoredRates(), before);
      EXPECT_EQ(rt::GridCellText(Grid(window), 2, 7), c.typed);
      continue;
    }
    EXPECT_EQ(box.first, "保存成功！");
    EXPECT_EQ(StoredRates()[0], c.stored);
  }

  // A batch cell fills every row only once it reads as a rate.
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.OpenAll();
  rt::GridSetCellText(window.批量表.Grid(), 0, 8, "5%");
  EXPECT_EQ(
      Box([&] { window.FillBatch(); }),
      (std::pair<std::string, int>{"提成比例（区域3）：比率格式错误，请重新输入", rt::kBoxExclamation}));
  EXPECT_EQ(Row(window, 2), (Cells{"A1", "0.01", "0.025", "0.03"}));
  rt::GridSetCellText(window.批量表.Grid(), 0, 8, "0.0５");
  NoBox([&] { window.FillBatch(); });
  EXPECT_EQ(Row(window, 2), (Cells{"A1", "0.01", "0.025", "0.05"}));
}

// Without the regions the window would show no rate columns, and a save would write every goods
// item's list empty: it says why and does not open.
TEST_F(GoodsRegionRatesWindowTest, RegionsThatCannotBeReadKeepTheWindowClosed) {
  const std::vector<std::string> before = StoredRates();
  ASSERT_TRUE(rt::RemoveFile(folder.File("khk\\fqsz.edb")));
  tarvin::GoodsRegionRatesWindow window(module);
  const auto box = Box([&] { EXPECT_FALSE(window.Create()); });
  EXPECT_EQ(box.second, rt::kBoxCritical);
  EXPECT_NE(box.first.find("读取销售区域失败"), std::string::npos) << box.first;
  window.OpenAll();
  NoBox([&] { window.SaveGoodsRegionRates(); });
  EXPECT_EQ(StoredRates(), before);
}

// Rates that cannot be read leave an empty grid, nothing to save, and say why.
TEST_F(GoodsRegionRatesWindowTest, RatesThatCannotBeReadAreSaidAndNothingIsSaved) {
  tarvin::GoodsRegionRatesWindow window(module);
  ASSERT_TRUE(window.Create());
  window.按商品与区域制定提成比例.Show();
  window.OpenAll();
  ASSERT_EQ(rt::GridRowCount(Grid(window)), 6);
  folder.Write("tck\\tcb.edb", "not a table");
  const auto category = Box([&] { ASSERT_TRUE(rt::test::ChooseTreeItem(window.分类框.Handle(), 4)); });
  EXPECT_NE(category.first.find("读取提成比例失败"), std::string::npos) << category.first;
  EXPECT_EQ(category.second, rt::kBoxCritical);
  EXPECT_EQ(rt::GridRowCount(Grid(window)), 2);
  NoBox([&] { window.SaveGoodsRegionRates(); });
  EXPECT_EQ(Box([&] { window.FillGoodsRates(folder.File("lsk\\missing.edb")); }).second, rt::kBoxCritical);
  EXPECT_EQ(rt::GridRowCount(Grid(window)), 2);
  NoBox([&] { window.SaveGoodsRegionRates(); });
}

}  // namespace
