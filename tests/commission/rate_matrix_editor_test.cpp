// The rate matrix panel of 按商品与区域制定提成比例: a goods item's colour × size cells with their
// rates for one region, written back into the region cell as one text.
#include "commission/settings/rate_matrix_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/settings/goods_region_rates_window.h"
#include "commission_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_print.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"

namespace {

using Column3 = std::vector<std::vector<std::string>>;

class RateMatrixEditorTest : public commission_test::CommissionFixture {
 protected:
  RateMatrixEditorTest() {
    MakeRegions(2);
    MakeCategories({{"服装", 1}});
    AddRates({{"服装", "M1", "格子衫", "红!蓝&S!M!L", "", "/0.1!0.2!0.3&0.4!0.5!0.6", true},
              {"服装", "M2", "条纹衫", "红!蓝&S!M!L", "S!!L&!M!", "/", true}});
    // A matrix row whose header has no second level: damaged, as no goods editor stores it.
    AddOlderRateRow({"服装", "M3", "单色衫", "1|0|0|0|0|0|0|0", "红!蓝", "", "0.1/", true});
    AddRates({{"服装", "P1", "背心", "", "", "0.01/0.02"}});
    // An older build's full matrix: 扩展方式 1 with the column titles in 表头 and no 内容.
    AddOlderRateRow(
        {"服装", "M4", "旧格子衫", "1|0|0|0|0|0|0|0", "红!蓝&S!M!L", "", "/0.1!0.2!0.3&0.4!0.5!0.6", true});
    EXPECT_TRUE(window.Create());
    window.按商品与区域制定提成比例.Show();
    window.OpenAll();
  }
  rt::GridHandle Goods() { return window.商品表.Grid(); }
  rt::GridHandle Cells() { return window.矩阵面板.数量编辑表.Grid(); }
  // Columns 0 to 2 of every data row, "(hidden)" in front of a row of height 0.
  Column3 Listed() {
    Column3 rows;
    for (int r = 1; r < rt::GridRowCount(Cells()); ++r) {
      rows.push_back({rt::GridRowHeight(Cells(), r) == 0 ? "(hidden)" : ""});
      for (int c = 0; c < 3; ++c) rows.back().push_back(rt::GridCellText(Cells(), r, c));
    }
    return rows;
  }
  bool Open(int row, int column) {
    return rt::test::DoubleClickGridCell(window.商品表.Handle(), row, column);
  }
  void TypeRates(const std::vector<std::string>& rates) {
    for (std::size_t i = 0; i < rates.size(); ++i)
      rt::GridSetCellText(Cells(), static_cast<int>(i) + 1, 2, rates[i]);
  }

  tarvin::GoodsRegionRatesWindow window{module};
};

TEST_F(RateMatrixEditorTest, AFullMatrixListsEveryCellWithTheRegionsRates) {
  ASSERT_TRUE(rt::test::ClickGridCell(window.商品表.Handle(), 2, 7));
  EXPECT_EQ(window.矩阵面板.标签1.Caption(), "/商品名称：格子衫\r\n/当前区域：区域2");
  // The goods editor's heads and an older build's full matrix list the same cells.
  for (const int row : {6, 2}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(Open(row, 7));
    EXPECT_TRUE(window.矩阵面板.图片框2.Visible());
    // Each first-level name stands on the first row of its group; the last row is hidden.
    EXPECT_EQ(Listed(), (Column3{{"", "红", "S", "0.1"},
                                 {"", "", "M", "0.2"},
                                 {"", "", "L", "0.3"},
                                 {"", "蓝", "S", "0.4"},
                                 {"", "", "M", "0.5"},
                                 {"", "", "L", "0.6"},
                                 {"(hidden)", "", "", ""}}));
  }
  // An empty region cell opens with no rates.
  ASSERT_TRUE(Open(2, 6));
  EXPECT_EQ(Listed()[0], (std::vector<std::string>{"", "红", "S", ""}));
  // A row without 扩展 opens nothing.
  window.矩阵面板.Close();
  ASSERT_TRUE(Open(5, 6));
  EXPECT_FALSE(window.矩阵面板.图片框2.Visible());
}

TEST_F(RateMatrixEditorTest, SavingJoinsTheRatesIntoTheRegionCell) {
  const struct {
    std::vector<std::string> rates;
    const char* text;
  } cases[] = {
      {{"0.01", "0.02", "0.03", "0.04", "0.05", "0.06"}, "0.01!0.02!0.03&0.04!0.05!0.06"},
      {{"0.01", "0.02", "", "0.04", "0.05", "0.06"}, "0.01!0.02! &0.04!0.05!0.06"},
      {{"0.01", "0.02", "0.03", "0.04", "0.05", ""}, "0.01!0.02!0.03&0.04!0.05! "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Open(2, 6));
    TypeRates(c.rates);
    window.矩阵面板.超级按钮7.Click();
    EXPECT_FALSE(window.矩阵面板.图片框2.Visible());
    EXPECT_EQ(rt::GridCellText(Goods(), 2, 6), c.text);
  }
  // The window's 保存 stores the matrices joined plainly.
  EXPECT_EQ(Box([&] { window.SaveGoodsRegionRates(); }).first, "保存成功！");
  EXPECT_EQ(Column(Tcb(), "提成比例")[0], "0.01!0.02!0.03&0.04!0.05! /0.1!0.2!0.3&0.4!0.5!0.6");
}

TEST_F(RateMatrixEditorTest, ListedCellsShowOnlyTheCellsTheGoodsHas) {
  rt::GridSetCellText(Goods(), 3, 6, "0.1!0.2!0.3&0.4!0.5!0.6");
  ASSERT_TRUE(Open(3, 6));
  EXPECT_EQ(Listed(), (Column3{{"", "红", "S", "0.1"},
                               {"(hidden)", "", "", ""},
                               {"", "", "L", "0.3"},
                               {"(hidden)", "蓝", "", ""},
                               {"", "", "M", "0.5"},
                               {"(hidden)", "", "", ""},
                               {"(hidden)", "", "", ""}}));
  window.矩阵面板.超级按钮7.Click();
  EXPECT_EQ(rt::GridCellText(Goods(), 3, 6), "0.1!!0.3&!0.5! ");
}

TEST_F(RateMatrixEditorTest, AHeaderWithoutSecondLevelIsADataErrorAndWritesNothing) {
  EXPECT_EQ(Box([&] { ASSERT_TRUE(Open(4, 6)); }).first, tarvin::kMatrixDataError);
  window.矩阵面板.超级按钮7.Click();
  EXPECT_EQ(rt::GridCellText(Goods(), 4, 6), "0.1");
  EXPECT_FALSE(window.矩阵面板.图片框2.Visible());
}

TEST_F(RateMatrixEditorTest, ClosingKeepsTheRegionCell) {
  for (rt::SuperButton* close : {&window.矩阵面板.超级按钮1, &window.矩阵面板.超级按钮5}) {
    ASSERT_TRUE(Open(2, 7));
    TypeRates({"9", "9", "9", "9", "9", "9"});
    close->Click();
    EXPECT_FALSE(window.矩阵面板.图片框2.Visible());
    EXPECT_EQ(rt::GridCellText(Goods(), 2, 7), "0.1!0.2!0.3&0.4!0.5!0.6");
  }
}

// The panel edits the cell it was opened on: a click on another goods row or region while it is
// open does not rename the panel, nor title its print with a cell whose rates it does not show.
TEST_F(RateMatrixEditorTest, ThePanelAndItsPrintNameTheCellItEdits) {
  const std::string opened = "/商品名称：格子衫\r\n/当前区域：区域1";
  ASSERT_TRUE(Open(2, 6));
  EXPECT_EQ(window.矩阵面板.标签1.Caption(), opened);
  ASSERT_TRUE(rt::test::ClickGridCell(window.商品表.Handle(), 5, 7));  // 背心, 区域2
  EXPECT_EQ(window.矩阵面板.标签1.Caption(), opened);
  window.矩阵面板.超级按钮2.Click();
  EXPECT_EQ(rt::GridPrintTitle(Cells()), opened);
  for (const rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  // Closed, the panel names the cell the cursor is on when it opens again.
  window.矩阵面板.Close();
  ASSERT_TRUE(rt::test::ClickGridCell(window.商品表.Handle(), 6, 7));
  ASSERT_TRUE(Open(6, 7));
  EXPECT_EQ(window.矩阵面板.标签1.Caption(), "/商品名称：旧格子衫\r\n/当前区域：区域2");
}

TEST_F(RateMatrixEditorTest, ACellRateIsATypedFigureOrTheRegionCellStays) {
  const std::string before = rt::GridCellText(Goods(), 2, 6);
  for (const char* typed : {"3%", "0,03", "三个点"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(Open(2, 6));
    TypeRates({"0.01", "0.02", typed, "0.04", "0.05", "0.06"});
    EXPECT_EQ(Box([&] { window.矩阵面板.超级按钮7.Click(); }),
              (std::pair<std::string, int>{"提成比例：比率格式错误，请重新输入", rt::kBoxExclamation}));
    EXPECT_TRUE(window.矩阵面板.图片框2.Visible()) << "the panel stays for the rate to be typed again";
    EXPECT_EQ(rt::GridCursorRow(Cells()), 3);
    EXPECT_EQ(rt::GridCursorColumn(Cells()), 2);
    EXPECT_EQ(rt::GridCellText(Goods(), 2, 6), before);
    window.矩阵面板.超级按钮1.Click();
  }
  ASSERT_TRUE(Open(2, 6));
  TypeRates({"0.01", "0.02", "０.０３", "0.04", "0.05", " 0.06"});
  window.矩阵面板.超级按钮7.Click();
  EXPECT_EQ(rt::GridCellText(Goods(), 2, 6), "0.01!0.02!0.03&0.04!0.05!0.06");
}

}  // namespace
