// The views over the collected lines: whole-segment categories, the unit ranking and unit list,
// and the goods finder with its cell statistics.
#include "statistics/stats_views.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "statistics/stats_finder.h"
#include "stats_window_fixture.h"

namespace {

using stats_test::Day;
using stats_test::L;
using stats_test::Line;
using stats_test::With;

Line Of(std::string number, std::string code, std::string cell, double amount, std::string unit,
        std::string category = "") {
  return With(L(Day(3, 2), std::move(number), std::move(code), std::move(cell), 1, amount, amount / 10),
              [&](Line& l) {
                l.unit_name = std::move(unit);
                l.category = std::move(category);
              });
}

class StatsViewsTest : public stats_test::StatsWindowFixture {
 protected:
  tarvin::StatsNavigator& OpenAndRun(int way) {
    Open();
    Navigator().统计方式列表框.SetListIndex(way);
    Navigator().ChooseWay(way);
    return Navigator();
  }
  // Chooses an entry of 分类目录树型框 as the user does.
  void ChooseEntry(int item) {
    Navigator().分类目录树型框.SetSelection(item);
    Navigator().OnCategoryDirectoryChosen();
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int r = 1; r < rt::GridRowCount(Goods()); ++r) cells.push_back(rt::GridCellText(Goods(), r, column));
    return cells;
  }
};

TEST_F(StatsViewsTest, CategoryTakesItsSubcategoriesButNotASameBeginningSibling) {
  AddLines(
      SalesLines(),
      {Of("LS1", "A", "A11", 10, "甲", "服装\\男装"), Of("LS2", "B", "B11", 20, "甲", "服装\\男装\\衬衫"),
       Of("LS3", "C", "C11", 40, "甲", "服装\\男装2"), Of("LS4", "D", "D11", 80, "甲", "服装")});
  OpenAndRun(0);
  ASSERT_TRUE(Navigator().EnsureLines());
  const tarvin::StatsTablePaths& paths = Navigator().Paths();
  struct Case {
    std::string path;
    std::vector<std::string> codes;
  };
  for (const Case& c : {Case{"服装\\男装", {"A", "B", "累计"}}, Case{"服装\\男装2", {"C", "累计"}},
                        Case{"服装", {"A", "B", "C", "D", "累计"}}, Case{"鞋", {"累计"}}}) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(tarvin::CopySortedLines(paths, "", tarvin::CategoryLines(c.path), "编号", paths.yjsjk));
    tarvin::StatsGoodsGridFill(Goods(), 1000, paths.yjsjk, "", tarvin::StatisticsMode::kSales,
                               context.axis_captions);
    EXPECT_EQ(Column(1), c.codes);
  }
}

// Every cell of a grid, row by row.
std::vector<std::vector<std::string>> Cells(rt::GridHandle grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    rows.emplace_back();
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
  }
  return rows;
}

TEST_F(StatsViewsTest, CategoryViewGroupsTheCollectionAsItsSortedCopyAndDrillsDownIntoIt) {
  // In record order B comes before A; A has a netted return, two cells of one name (a blank repeat
  // in the detail), lines of several units; C lies outside the category.
  const auto in = [](Line line, std::string unit, std::string category = "服装\\裤装") {
    line.unit_name = std::move(unit);
    line.category = std::move(category);
    return line;
  };
  AddLines(SalesLines(),
           {in(stats_test::Item("LS1", "B", "B11", "短裤", "黑", "M", 2, 90.3, 20.1), "甲"),
            in(stats_test::Item("LS2", "A", "A11", "长裤", "红", "S", 3, 300.1, 75), "乙"),
            in(stats_test::Item("PF1", "A", "A12", "长裤", "红", "M", 1, 100.2, 25), "甲"),
            in(stats_test::Item("LS3", "C", "C11", "衬衫", "白", "L", 5, 500, 100), "甲", "服装\\衬衫"),
            in(stats_test::Item("XT1", "A", "A11", "长裤", "红", "S", 1, 100.1, 25), "丙"),
            in(stats_test::Item("LS4", "B", "B12", "短裤", "黑", "L", 1, 45.15, 10), "乙")});
  tarvin::StatsNavigator& n = OpenAndRun(0);
  tarvin::ReportWindow& w = *module.Window();
  const int item = n.明细树型框.AddItem(n.明细树型框.AddItem(-1, "服装"), "裤装");
  n.明细树型框.SetSelection(item);
  n.CategorySummary();
  const std::vector<std::vector<std::string>> direct = Cells(Goods());
  ASSERT_EQ(direct.size(), 4U);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"A", "B", "累计"}));

  // A's drill-down reads the category's lines.
  rt::GridMoveCursor(Goods(), 1, 1);
  w.DrillDown();
  std::vector<std::vector<std::string>> detail;
  const std::vector<std::vector<std::string>> detail_cells = Cells(Detail());
  for (std::size_t r = 3; r < detail_cells.size(); ++r)
    detail.push_back({detail_cells[r].begin() + 1, detail_cells[r].begin() + 6});
  EXPECT_EQ(detail,
            (std::vector<std::vector<std::string>>{
                {"A11", "长裤", "红", "S", "2"}, {"A12", "", "", "M", "1"}, {"", "累计", "", "", "3"}}));

  // The same rows as the sorted copy of the collected lines gives, grouped in its order (the
  // drill-down read only A's lines, so the lines are collected here).
  ASSERT_TRUE(n.EnsureLines());
  const tarvin::StatsTablePaths& paths = n.Paths();
  const std::string copy = rt::JoinPath(context.program_folder, "lsk\\copy.edb");
  ASSERT_TRUE(tarvin::CopySortedLines(paths, "", tarvin::CategoryLines("服装\\裤装"), "编号", copy));
  for (const std::string& lines : {copy}) {
    SCOPED_TRACE(lines);
    tarvin::StatsGoodsGridFill(Goods(), w.销售统计表.Width(), lines, "", tarvin::StatisticsMode::kSales,
                               context.axis_captions);
    EXPECT_EQ(Cells(Goods()), direct);
  }
}

TEST_F(StatsViewsTest, AllUnitsAreRankedByNameWithTheirSums) {
  // 甲 sorts before 乙 in GBK; 乙's records lie apart.
  AddLines(SalesLines(), {Of("LS1", "A", "A11", 10, "乙"), Of("LS2", "A", "A11", 20, "甲"),
                          Of("PF1", "B", "B11", 40, "乙")});
  OpenAndRun(2);
  ASSERT_EQ(Navigator().分类目录树型框.Count(), 2);
  ChooseEntry(0);
  EXPECT_EQ(rt::GridColumnCount(Goods()), 5);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2", ""}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"甲", "乙", "累计"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"20", "50", "70"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"18", "45", "63"}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"2", "5", "7"}));
  EXPECT_EQ(module.Window()->State().report_scope_text, "全部单位");
}

TEST_F(StatsViewsTest, UnitRankingOverTheCollectedLinesMatchesTheSortedCopy) {
  // Units out of order and spread over three sources, a return netted against its sale, a blank
  // unit name and names that sort differently as GBK bytes than in record order.
  AddLines(
      SalesLines(),
      {Of("LS1", "A", "A11", 10.1, "乙"), Of("LS2", "A", "A11", 20.2, "甲"), Of("PF1", "B", "B11", 40, "乙"),
       Of("LS3", "C", "C11", 5, ""), Of("PF2", "C", "C11", 7.3, "Z"), Of("LS4", "B", "B11", 3, "a"),
       Of("XT1", "A", "A11", 4.4, "乙"), Of("XT2", "B", "B11", 1, "丙"), Of("LS5", "A", "A11", 2, "甲")});
  OpenAndRun(2);
  ChooseEntry(0);
  const rt::GridHandle grid = Goods();
  const std::vector<std::vector<std::string>> direct = Cells(grid);

  // The ranking as a copy of every line sorted by 单位名 gives it, grouped in the copy's order.
  ASSERT_TRUE(Navigator().EnsureLines());
  const tarvin::StatsTablePaths& paths = Navigator().Paths();
  {
    rt::TableFile lines;
    ASSERT_TRUE(lines.Open(paths.sjk, ""));
    ASSERT_TRUE(lines.SortTo(paths.yjsjk, "单位名", {}, {}, ""));
  }
  rt::GridSetRowCount(grid, 1);
  tarvin::UnitRankingFill(grid, module.Window()->销售统计表.Width(), paths.yjsjk, "",
                          tarvin::StatisticsMode::kSales);
  EXPECT_EQ(direct, Cells(grid));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"", "Z", "a", "丙", "甲", "乙", "累计"}));
}

TEST_F(StatsViewsTest, UnitListIsFilledOnceAndAUnitShowsItsGoods) {
  AddCustomers({"乙", "甲"});
  AddLines(SalesLines(), {Of("LS1", "A", "A11", 10, "乙"), Of("LS2", "B", "B11", 20, "默认")});
  OpenAndRun(2);
  ChooseEntry(1);
  ChooseEntry(1);
  tarvin::StatsNavigator& n = Navigator();
  ASSERT_EQ(n.单位树形框.Count(), 3);
  EXPECT_EQ(n.单位树形框.Title(0), "默认");
  EXPECT_EQ(n.单位树形框.Title(1), "乙");
  n.单位树形框.SetSelection(0);
  n.OnUnitTreeItemChosen();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"B", "累计"}));

  // Under another way (choosing it runs anew and empties the grid) a unit pick does nothing.
  n.统计方式列表框.SetListIndex(1);
  n.单位树形框.SetSelection(1);
  n.OnUnitTreeItemChosen();
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
}

// Goods "10" in its size 11 and goods "101" in its first cell both join to the line key "10111".
TEST_F(StatsViewsTest, ACellIsItsGoodsItemWithItsKeyNeverTheJoinedKeyAlone) {
  std::string sizes;
  std::string codes;
  for (int size = 1; size <= 11; ++size) {
    sizes += (size > 1 ? "!" : "") + std::to_string(size);
    codes += (size > 1 ? "!" : "") + ("S" + std::to_string(size));
  }
  AddGoods("10", "短袜", codes, "红&" + sizes);
  AddGoods("101", "长袜", "L1", "黑&均码");
  AddLines(SalesLines(), {stats_test::Item("LS1", "10", "10111", "短袜", "红", "11", 1, 200, 20),
                          stats_test::Item("LS2", "101", "10111", "长袜", "黑", "均码", 5, 50, 5)});
  Open();
  tarvin::StatsNavigator& n = Navigator();
  const auto detail = [&] {
    std::vector<std::vector<std::string>> rows;
    for (int r = 3; r < rt::GridRowCount(Detail()); ++r) {
      rows.push_back({rt::GridCellText(Detail(), r, 1), rt::GridCellText(Detail(), r, 5),
                      rt::GridCellText(Detail(), r, 8), rt::GridCellText(Detail(), r, 11)});
    }
    return rows;
  };
  using Rows = std::vector<std::vector<std::string>>;
  // The finder on size 11's code, then 设置按钮1 on the same cell.
  n.快捷编辑框.SetText("S11");
  n.FindGoods();
  EXPECT_EQ(detail(), (Rows{{"10111", "1", "200", "10"}, {"", "1", "200", ""}}));
  n.横向组合框.SetListIndex(0);
  n.纵向组合框.SetListIndex(10);
  n.CellStatistics();
  EXPECT_EQ(detail(), (Rows{{"10111", "1", "200", "10"}, {"", "1", "200", ""}}));
  // Every goods item's cells: two rows, one per goods item.
  n.统计方式列表框.SetListIndex(1);
  ChooseEntry(0);
  n.ShowAllDetail();
  EXPECT_EQ(detail(), (Rows{{"10111", "1", "200", "10"}, {"10111", "5", "50", "101"}, {"", "6", "250", ""}}));
  EXPECT_TRUE(BoxTexts().empty());
}

// A shoe in 11 colours and 11 sizes: cells (1, 11) and (11, 1) both store 实际编号 "X111". Every
// view of cells shows each with its own figures, whichever way it reaches the lines.
TEST_F(StatsViewsTest, EveryViewOfCellsKeepsTwoCellsOfOneJoinedCodeApart) {
  std::string colours;
  std::string sizes;
  std::string codes;
  for (int i = 1; i <= 11; ++i) {
    colours += (i > 1 ? "!" : "") + ("色" + std::to_string(i));
    sizes += (i > 1 ? "!" : "") + std::to_string(34 + i);
    for (int j = 1; j <= 11; ++j)
      codes += (j > 1 ? "!" : (i > 1 ? "&" : "")) + ("X-" + std::to_string(i) + "-" + std::to_string(j));
  }
  AddGoods("X", "跑鞋", codes, colours + "&" + sizes);
  AddLines(SalesLines(), {stats_test::Item("LS1", "X", "X111", "跑鞋", "色1", "45", 2, 200, 20),
                          stats_test::Item("LS2", "X", "X111", "跑鞋", "色11", "35", 5, 550, 50),
                          stats_test::Item("LS3", "X", "X111", "跑鞋", "色1", "45", 1, 100, 10)});
  Open();
  tarvin::StatsNavigator& n = Navigator();
  tarvin::ReportWindow& w = *module.Window();
  // Columns 1 (实际编号), 3 and 4 (colour, size) and 5 (quantity) of the data rows and the total.
  const auto detail = [&] {
    std::vector<std::vector<std::string>> rows;
    for (int r = 3; r < rt::GridRowCount(Detail()); ++r) {
      rows.push_back({rt::GridCellText(Detail(), r, 1), rt::GridCellText(Detail(), r, 3),
                      rt::GridCellText(Detail(), r, 4), rt::GridCellText(Detail(), r, 5)});
    }
    return rows;
  };
  using Rows = std::vector<std::vector<std::string>>;
  const Rows both = {{"X111", "色1", "45", "3"}, {"X111", "色11", "35", "5"}, {"", "", "", "8"}};
  const Rows first = {{"X111", "色1", "45", "3"}, {"", "", "", "3"}};
  const Rows second = {{"X111", "色11", "35", "5"}, {"", "", "", "5"}};

  n.统计方式列表框.SetListIndex(1);
  ChooseEntry(0);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"8", "8"}));  // the goods grid keys on 编号 alone
  struct View {
    std::string what;
    std::function<void()> show;
    Rows rows;
  };
  const auto find = [&n](std::string code) {
    return [&n, code] {
      n.快捷编辑框.SetText(code);
      n.FindGoods();
    };
  };
  const auto cell = [&n](int across, int down) {
    return [&n, across, down] {
      n.横向组合框.SetListIndex(across);
      n.纵向组合框.SetListIndex(down);
      n.CellStatistics();
    };
  };
  const std::vector<View> views = {
      // The first 明细按钮 groups the cells as it collects the lines, the second groups sjk.edb.
      {"明细按钮 while collecting", [&] { n.ShowAllDetail(); }, both},
      {"明细按钮 over the collected lines", [&] { n.ShowAllDetail(); }, both},
      {"drill-down",
       [&] {
         rt::GridMoveCursor(Goods(), 1, 1);
         w.DrillDown();
       },
       both},
      {"finder on (1, 11)'s article code", find("X-1-11"), first},
      {"finder on (11, 1)'s article code", find("X-11-1"), second},
      {"设置按钮1 on (11, 1)", cell(10, 0), second},
      {"设置按钮1 on (1, 11)", cell(0, 10), first},
  };
  for (const View& view : views) {
    SCOPED_TRACE(view.what);
    view.show();
    EXPECT_EQ(detail(), view.rows);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StatsViewsTest, AChangedPeriodShowsNoFiguresOfTheLastRunAndAPickRunsAnew) {
  AddCustomers({"甲"});
  AddLines(SalesLines(),
           {Of("LS1", "A", "A11", 10, "甲", "服装"),
            With(Of("LS2", "A", "A11", 20, "甲", "服装"), [](Line& l) { l.date = Day(3, 20); })});
  tarvin::StatsNavigator& n = OpenAndRun(2);
  ChooseEntry(0);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"30", "30"}));
  ChooseEntry(1);
  // The end moved to the 15th: the ranking of the whole month leaves the screen, and a unit picked
  // now shows its goods of the 1st to the 15th.
  n.日期框2.SetValue(Day(3, 15));
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  n.单位树形框.SetSelection(1);
  n.OnUnitTreeItemChosen();
  EXPECT_EQ(Column(8), (std::vector<std::string>{"10", "10"}));
  // The same for a category picked under 分类汇总.
  n.统计方式列表框.SetListIndex(0);
  n.ChooseWay(0);
  ChooseEntry(0);
  const int item = n.明细树型框.Count() > 0 ? 0 : n.明细树型框.AddItem(-1, "服装");
  n.日期框2.SetValue(Day(3, 31));
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  n.明细树型框.SetSelection(item);
  n.CategorySummary();
  EXPECT_EQ(Column(8), (std::vector<std::string>{"30", "30"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(StatsViewsTest, AnUntickedSourceShowsNoFiguresOfTheLastRunAndAPickRunsWithoutIt) {
  AddLines(SalesLines(), {Of("LS1", "A", "A11", 10, "甲", "服装"), Of("PF1", "A", "A11", 20, "甲", "服装")});
  tarvin::StatsNavigator& n = OpenAndRun(0);
  const auto category = [&] {
    ChooseEntry(0);
    const int item = n.明细树型框.Count() > 0 ? 0 : n.明细树型框.AddItem(-1, "服装");
    n.明细树型框.SetSelection(item);
    n.CategorySummary();
    return Column(8);
  };
  EXPECT_EQ(category(), (std::vector<std::string>{"30", "30"}));
  n.单据来源列表框.SetTicked(1, false);
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  EXPECT_EQ(n.分类目录树型框.Count(), 0);
  n.统计方式列表框.SetListIndex(0);
  EXPECT_EQ(category(), (std::vector<std::string>{"10", "10"}));
  // 全选 and 取消 tick every source at once, with the same effect.
  n.TickAllSources(false);
  n.TickAllSources(true);
  EXPECT_EQ(rt::GridRowCount(Goods()), 1);
  n.统计方式列表框.SetListIndex(0);
  EXPECT_EQ(category(), (std::vector<std::string>{"30", "30"}));
  EXPECT_TRUE(BoxTexts().empty());
}

class StatsFinderTest : public stats_test::StatsWindowFixture {
 protected:
  StatsFinderTest() {
    // Hostile article codes as a goods table of an older build holds them (the stock sheet now
    // refuses them), written by hand: one code in two cells of an item and a code with blanks
    // around it. The finder still reads such a table.
    AddCraftedGoods("G1", "衬衫长", "X1!X2& X3 !X1", "红!蓝&S!M");
    AddGoods("G2", "衬衫", "Y1!Y2", "红&S!M");
    AddGoods("G3", "衬衫短", "Z1", "");
    AddGoods("W", "围巾", "W-001", "", false);
    // Whole-item codes that are no piece of themselves: a separator inside, a space in front.
    AddCraftedGoods("U", "手套", "U!1", "", false);
    AddCraftedGoods("V", "袜子", " V2", "", false);
    // Last in the goods table, first by 商品编号: the first of lskj.edb to hold Y1, which G2 holds
    // already (the sheet refuses a code another item holds).
    AddCraftedGoods("A0", "围裙", "Y1!Y3", "红&S!M");
  }
  std::string Lskj() { return Navigator().Paths().lskj; }
  std::string GoodsTable() { return Navigator().Paths().goods; }
};

TEST_F(StatsFinderTest, ArticleNumbersResolveToTheLastRowAndWholeItemCodesMatchWhole) {
  Open();
  struct Case {
    std::string typed;
    std::string code;  // empty: not found
    std::string line_code;
  };
  const std::vector<Case> cases = {
      Case{"X1", "G1", "G122"},  Case{"X3", "G1", "G121"}, Case{"Y2", "G2", "G212"}, Case{"Y1", "A0", "A011"},
      Case{"W-001", "W", "W11"}, Case{"W-00", "", ""},     Case{"X", "", ""},        Case{"U!1", "U", "U11"},
      Case{"U", "", ""},         Case{" V2", "V", "V11"},  Case{"V2", "", ""}};
  // The goods table narrows by the bytes of 总条码 until the goods lookup has made the index of its
  // pieces, through that index afterwards: the same goods either way.
  for (const bool pieces : {false, true}) {
    SCOPED_TRACE(pieces ? "pieces kept" : "no pieces");
    if (pieces) {
      rt::TableFile goods;
      ASSERT_TRUE(goods.Open(GoodsTable(), ""));
      ASSERT_TRUE(goods.KeepPieces("总条码"));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const tarvin::FoundGoods goods = tarvin::FindByArticleNumber(Lskj(), GoodsTable(), "", c.typed);
      EXPECT_EQ(goods.found, !c.code.empty());
      EXPECT_EQ(goods.code, c.code);
      EXPECT_EQ(goods.line_code, c.line_code);
    }
  }
  EXPECT_EQ(tarvin::FindByArticleNumber(Lskj(), GoodsTable(), "", "W-001").cells,
            (tarvin::TextGrid{{"W-001"}}));
}

TEST_F(StatsFinderTest, FieldSearchListsCandidatesUntilTheExactMatch) {
  Open();
  const tarvin::FieldSearch search = tarvin::FindByField(Lskj(), "", "商品名称", "衬衫");
  ASSERT_EQ(search.candidates.size(), 1u);
  EXPECT_EQ(search.candidates[0].Item(), "G1/衬衫长");
  EXPECT_TRUE(search.exact.found);
  EXPECT_EQ(search.exact.code, "G2");

  const tarvin::FieldSearch prefix = tarvin::FindByField(Lskj(), "", "商品编号", "G");
  EXPECT_EQ(prefix.candidates.size(), 3u);
  EXPECT_FALSE(prefix.exact.found);

  // Nothing typed names no goods item, not the first whose 助记码 is empty: every item is offered.
  const tarvin::FieldSearch nothing = tarvin::FindByField(Lskj(), "", "助记码", "");
  EXPECT_FALSE(nothing.exact.found);
  EXPECT_EQ(nothing.candidates.size(), 7u);
}

// The finder's working table lskj.edb that cannot be read is said with its file, by both searches
// and by 查找 in the window, never taken for "no such goods".
TEST_F(StatsFinderTest, AFinderOverAnUnreadableWorkingTableSaysItsFile) {
  Open();
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(Lskj(), bytes));
  ASSERT_TRUE(rt::WriteFileBytes(Lskj(), bytes.substr(0, bytes.size() / 2)));
  const tarvin::FieldSearch search = tarvin::FindByField(Lskj(), "", "商品名称", "衬衫");
  EXPECT_NE(search.read.Reason().find("lsk\\lskj.edb"), std::string::npos)
      << rt::GbkToUtf8(search.read.Reason());
  const tarvin::FoundGoods goods = tarvin::FindByArticleNumber(Lskj(), GoodsTable(), "", "X1");
  EXPECT_NE(goods.read.Reason().find("lsk\\lskj.edb"), std::string::npos)
      << rt::GbkToUtf8(goods.read.Reason());
  tarvin::StatsNavigator& n = Navigator();
  for (const int by : {0, 1}) {
    SCOPED_TRACE(by);
    n.组合框1.SetListIndex(by);
    n.快捷编辑框.SetText(by == 0 ? "X1" : "衬衫");
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    n.FindGoods();
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_NE(BoxTexts().back().find("lsk\\lskj.edb"), std::string::npos) << rt::GbkToUtf8(BoxTexts().back());
  }
}

TEST_F(StatsFinderTest, FinderByArticleNumberFillsTheCellsDetailAndCellStatisticsFollowsTheCombos) {
  AddLines(SalesLines(), {With(L(Day(3, 2), "LS1", "G1", "G122", 2, 30, 3),
                               [](Line& l) {
                                 l.colour = "蓝";
                                 l.size = "M";
                               }),
                          With(L(Day(3, 2), "LS2", "G1", "G111", 1, 10, 1),
                               [](Line& l) {
                                 l.colour = "红";
                                 l.size = "S";
                               }),
                          L(Day(3, 3), "LS3", "W", "W11", 4, 40, 4)});
  Open();
  tarvin::StatsNavigator& n = Navigator();
  // With the second order option the cell's detail is shown too.
  n.单选框2.SetValue(true);
  n.快捷编辑框.SetText("X1");
  n.FindGoods();
  EXPECT_EQ(n.名称标签.Caption(), "衬衫长");
  EXPECT_EQ(n.横向组合框.Count(), 2);
  EXPECT_EQ(rt::GridRowCount(Detail()), 5);
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "G122");
  EXPECT_EQ(module.Window()->State().report_view_level, 2);

  // 设置按钮1 on the first cell (红, S).
  n.CellStatistics();
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "G111");
  EXPECT_EQ(module.Window()->State().report_scope_text, "红/S");
  // With an axis unselected nothing happens.
  n.纵向组合框.SetListIndex(-1);
  n.横向组合框.SetListIndex(1);
  n.CellStatistics();
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "G111");

  // A whole-item code collects the item's lines; 设置按钮1 then has no matrix to address.
  n.快捷编辑框.SetText("W-001");
  n.FindGoods();
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "W11");
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 5), "4");
  n.CellStatistics();
  EXPECT_EQ(rt::GridCellText(Detail(), 3, 1), "W11");
  EXPECT_TRUE(BoxTexts().empty());

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  n.快捷编辑框.SetText("nothing");
  n.FindGoods();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"指定的查询对象不存在"});
}

// The found goods are listed as "code/name", and a code may hold "/" itself: a candidate chosen
// shows its own figures, never those of the goods whose code is the part before its "/".
TEST_F(StatsFinderTest, AChosenCandidateWhoseCodeHoldsTheTitlesSeparatorShowsItsOwnFigures) {
  AddGoods("T", "T恤", "T-1", "", false);
  AddGoods("T/01", "长袖T恤", "T-2", "", false);
  AddLines(SalesLines(),
           {With(L(Day(3, 2), "LS1", "T", "T11", 1, 10, 1), [](Line& l) { l.name = "T恤"; }),
            With(L(Day(3, 2), "LS2", "T/01", "T/0111", 5, 50, 5), [](Line& l) { l.name = "长袖T恤"; })});
  Open();
  tarvin::StatsNavigator& n = Navigator();
  n.统计方式列表框.SetListIndex(1);
  n.组合框1.SetListIndex(1);  // 商品名称
  n.快捷编辑框.SetText("长");
  n.FindGoods();
  ASSERT_EQ(n.明细树型框.Count(), 1);
  EXPECT_EQ(n.明细树型框.Title(0), "T/01/长袖T恤");
  n.明细树型框.SetSelection(0);
  n.CategorySummary();
  EXPECT_EQ(n.查询编号标签.Caption(), "T/01");
  EXPECT_EQ(n.名称标签.Caption(), "长袖T恤");
  const rt::GridHandle goods = Goods();
  ASSERT_GE(rt::GridRowCount(goods), 2);
  EXPECT_EQ(rt::GridCellText(goods, 1, 1), "T/01");
  EXPECT_EQ(rt::GridCellText(goods, 1, 5), "5");
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
