// 辅助报表: the three trial balances in 平衡表, the counterparty balances of one account and of the
// chosen list, the list moves and help.
#include <gtest/gtest.h>

#include <functional>

#include "accounting/ledgers/auxiliary_reports_window.h"
#include "core/read_result.h"
#include "ledger_window_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "support/look_table.h"

namespace ledgers_test {
namespace {

using AW = tarvin::AuxiliaryReportsWindow;
using Strings = std::vector<std::string>;
using Grid = std::vector<Strings>;

Grid Cells(rt::GridHandle grid, int first_row = 1) {
  Grid cells;
  for (int r = first_row; r < rt::GridRowCount(grid); ++r) {
    Strings row;
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) row.push_back(rt::GridCellText(grid, r, c));
    cells.push_back(row);
  }
  return cells;
}

class AuxiliaryReports : public LedgerWindowFixture {
 protected:
  AuxiliaryReports() {
    accounting_test::AddDetail(module, "应收账款", "A");
    accounting_test::AddDetail(module, "应付账款", "丙");
    accounting_test::AddDetail(module, "应收账款", "B");
  }
  std::unique_ptr<AW> OpenOn(const char* year, const char* month) {
    auto w = Open<AW>();
    w->往来年.SetText(year);
    w->往来月.SetText(month);
    return w;
  }
  static Strings Items(rt::ListBox& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }
};

TEST_F(AuxiliaryReports, TheYearToDateTrialBalanceAddsLastYearsClosing) {
  // An account only last December holds comes after those of the year's lines.
  Balance(2009, 12, "银行存款", 80, 0);
  Balance(2009, 12, "现金", 1000, 200);
  Line(2010, 3, 1, 1, "现金", "", 300, 0);
  Line(2010, 7, 1, 1, "现金", "", 0, 100);  // after the month: not counted
  // Side tables an earlier build left in lsk would show old figures in the table viewer.
  const std::string lsk = module.ProgramArea("lsk");
  for (const char* name : {"byjfbb.edb", "bydsbb.edb"})
    ASSERT_TRUE(rt::WriteFileBytes(rt::JoinPath(lsk, name), "old figures"));
  auto w = OpenOn("2010", "6");
  w->ShowTrialBalance(tarvin::TrialBalanceKind::kYearToDate);
  EXPECT_EQ(w->标题标签.Caption(), "2010年6月本年累计试算平衡表");
  // 实收资本 is the other side of March's voucher.
  EXPECT_EQ(Cells(w->平衡表.Grid()),
            (Grid{{"现金", "1300", "200", "1100", "", "实收资本", "0", "300", "300"},
                  {"银行存款", "80", "0", "80", "", "", "", "", ""},
                  {"累计：", "1380", "200", "1180", "", "累计：", "0", "300", "300"}}));
  for (const char* name : {"byjfbb.edb", "bydsbb.edb"}) EXPECT_FALSE(rt::FileExists(rt::JoinPath(lsk, name)));
}

// The sorted chart lies in the program's lsk, shared by every unit: one left by an earlier listing
// lists nothing when this unit's chart cannot be read.
TEST_F(AuxiliaryReports, AnUnreadableChartListsNoAccountsOfAnEarlierListing) {
  Open<AW>();
  ASSERT_TRUE(rt::WriteFileBytes(Table("slkm.edb"), "no table"));
  Answer(1);
  auto w = Open<AW>();
  EXPECT_EQ(Items(w->导航列表框1), Strings{});
  EXPECT_EQ(w->组合框3.Count(), 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(BoxTexts()[0].ends_with("明细科目读取失败")) << BoxTexts()[0];
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AuxiliaryReports, TheDetailGridShowsTheWindowsColour) {
  auto w = OpenOn("2010", "12");
  // An empty body row of 往来汇总表 shows the window's button-face grey, not the grid's white.
  const rt::GridHandle grid = w->往来汇总表.Grid();
  rt::GridSetRowCount(grid, 2);
  const int row_middle = rt::GridRowHeight(grid, 0) + rt::GridRowHeight(grid, 1) / 2;
  EXPECT_EQ(rt::test::WindowPixel(w->往来汇总表.Handle(), w->往来汇总表.Width() / 2, row_middle) & 0xFFFFFF,
            0xF0F0F0u);
}

TEST_F(AuxiliaryReports, TrialBalancesByKind) {
  Balance(2023, 12, "现金", 5000, 0);
  // A merged opening line of the voucher table counts as a line of its month.
  OpeningLine({2024, 3, "现金", "", 700, 0, 700, "真"});
  Line(2024, 3, 5, 1, "现金", "", 100, 0);
  Line(2024, 3, 5, 1, "银行存款", "", 0, 100);
  Line(2024, 3, 6, 2, "应收账款", "", 50, 0);
  Line(2024, 3, 6, 2, "管理费用", "", 10, 0);
  Line(2024, 3, 6, 2, "实收资本", "", 0, 60, "假");
  Line(2024, 3, 6, 3, "应付账款", "", 0, 30, "假");
  // The same account on the other side, as another program stored it: the window takes a line's
  // direction from the chart.
  StoredLine(2024, 3, 6, 3, "应收账款", "", 0, 30, "假");
  Line(2024, 5, 6, 1, "现金", "", 40, 0);
  // Lines another program stored, which the window refuses to save.
  StoredLine(2024, 5, 6, 1, "", "", 99, 0, "真");    // no account: neither side
  StoredLine(2024, 5, 6, 1, "现金", "", 99, 0, "");  // no direction: neither side
  struct Case {
    tarvin::TrialBalanceKind kind;
    const char* month;
    const char* title;
    Grid cells;
  } cases[] = {
      {tarvin::TrialBalanceKind::kMonth,
       "3",
       "2024年3月当月实际发生余额表(不含上年结转)",
       // 应付账款's credit in voucher 3 has 实收资本 as its other side, 30 on the debit.
       {{"现金", "800", "0", "800", "", "实收资本", "30", "60", "30"},
        {"银行存款", "0", "100", "-100", "", "应付账款", "0", "30", "30"},
        {"应收账款", "50", "0", "50", "", "应收账款", "0", "30", "30"},
        {"管理费用", "10", "0", "10", "", "", "", "", ""},
        {"累计：", "860", "100", "760", "", "累计：", "30", "120", "90"}}},
      {tarvin::TrialBalanceKind::kMonth,
       "4",
       "2024年4月当月实际发生余额表(不含上年结转)",
       {{"累计：", "0", "0", "0", "", "累计：", "0", "0", "0"}}},
      // The whole year, whatever the month box says.
      {tarvin::TrialBalanceKind::kYear,
       "1",
       "2024年1月本年实际发生平衡表",
       // May's 40 to 现金 credits 实收资本 as well.
       {{"现金", "840", "0", "840", "", "实收资本", "30", "100", "70"},
        {"银行存款", "0", "100", "-100", "", "应付账款", "0", "30", "30"},
        {"应收账款", "50", "0", "50", "", "应收账款", "0", "30", "30"},
        {"管理费用", "10", "0", "10", "", "", "", "", ""},
        {"累计：", "900", "100", "800", "", "累计：", "30", "160", "130"}}},
  };
  auto w = OpenOn("2024", "3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    w->往来月.SetText(c.month);
    w->ShowTrialBalance(c.kind);
    EXPECT_EQ(w->标题标签.Caption(), c.title);
    const rt::GridHandle grid = w->平衡表.Grid();
    EXPECT_EQ(Cells(grid), c.cells);
    for (int r = 0; r < rt::GridRowCount(grid); ++r)
      EXPECT_EQ(rt::GridCellBackColour(grid, r, 4), 0xECECECu) << r;
  }
  const rt::GridHandle grid = w->平衡表.Grid();
  EXPECT_EQ(rt::GridCellText(grid, 0, 5), "负债权益科目");
  EXPECT_EQ(rt::GridCellFontStyle(grid, 0, 0) & rt::kGridBold, rt::kGridBold);
}

// 平衡表 from its table, for a month with lines and one without: the header row bold, the
// separator column grey on every row, the header and totals rows included.
TEST_F(AuxiliaryReports, TheTrialBalanceLooksAsItsTableRowsSay) {
  Line(2024, 3, 5, 1, "现金", "", 100, 0);
  Line(2024, 3, 5, 1, "银行存款", "", 0, 100);
  const std::vector<look_table::LookRow> rows = {
      look_table::Cells("平衡表", {0, 0, 0, -1}, look_table::Look::kFontStyle, rt::kGridBold),
      look_table::Cells("平衡表", {0, 4, -1, 4}, look_table::Look::kBackground, 0xECECEC),
  };
  auto w = OpenOn("2024", "3");
  for (const char* month : {"3", "4"}) {
    SCOPED_TRACE(month);
    w->往来月.SetText(month);
    w->ShowTrialBalance(tarvin::TrialBalanceKind::kMonth);
    look_table::ExpectNoDifferences(look_table::LookDifferences(w->form.Handle(), rows));
  }
}

// Both prints head the page with the unit and keep their page setup in the unit's zovo.ini.
TEST_F(AuxiliaryReports, EachPrintTitlesItsGridAndKeepsItsOwnSection) {
  Line(2024, 3, 5, 1, "现金", "", 100, 0);
  auto w = OpenOn("2024", "3");
  w->ShowTrialBalance(tarvin::TrialBalanceKind::kMonth);
  struct Case {
    std::function<void()> print;
    std::string title;
    rt::GridHandle grid;
    const char* section;
  } cases[] = {
      {[&] { w->PrintTrialBalance(); }, "2024年3月当月实际发生余额表(不含上年结转)", w->平衡表.Grid(),
       "平衡表"},
      {[&] { w->PrintCounterpartyReport(); }, "往来汇总", w->往来汇总表.Grid(), "往来汇总"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    c.print();
    const tarvin::dialogs::TablePrintArguments& printed = module.Print().table_print.Arguments();
    EXPECT_EQ(printed.main_title, c.title);
    EXPECT_EQ(printed.subtitle, "");
    EXPECT_EQ(printed.header_left, "");
    EXPECT_EQ(printed.header_right, "核算单位：" + context.shop_name);
    EXPECT_EQ(printed.orientation, 1);
    EXPECT_EQ(printed.grid.grid, c.grid);
    EXPECT_EQ(printed.settings_file, module.UnitTable("zovo.ini"));
    EXPECT_EQ(printed.section, c.section);
  }
}

TEST_F(AuxiliaryReports, ATrialBalanceReadsItsYearAndMonthAsTyped) {
  Line(2024, 6, 5, 1, "现金", "", 100, 0);
  auto w = OpenOn("2024", "06");
  w->ShowTrialBalance(tarvin::TrialBalanceKind::kMonth);
  EXPECT_EQ(w->标题标签.Caption(), "2024年6月当月实际发生余额表(不含上年结转)");
  EXPECT_EQ(rt::GridCellText(w->平衡表.Grid(), 1, 1), "100");
  struct Case {
    const char* year;
    const char* month;
    std::string said;
    rt::EditBox AW::*box;
  } cases[] = {
      {"2024年", "6", "年：年份须为四位数字（1900－9999），请重新输入", &AW::往来年},
      {"2024", "6.5", "月：月份须为1到12的整数，请重新输入", &AW::往来月},
      {"2024", "0", "月：月份须为1到12的整数，请重新输入", &AW::往来月},
      {"", "6", "请填写会计时间", &AW::往来年},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    w->往来年.SetText(c.year);
    w->往来月.SetText(c.month);
    Answer(1);
    w->ShowTrialBalance(tarvin::TrialBalanceKind::kYear);
    EXPECT_EQ(BoxTexts().back(), c.said);
    EXPECT_TRUE(((*w).*(c.box)).HasFocus());
    EXPECT_EQ(w->标题标签.Caption(), "2024年6月当月实际发生余额表(不含上年结转)") << "nothing computed";
    EXPECT_EQ(rt::GridCellText(w->平衡表.Grid(), 1, 1), "100");
  }
  EXPECT_TRUE(surprises.empty());
}

class Counterparty : public AuxiliaryReports {
 protected:
  // The worked example: openings A 500 and B 200, June lines A +100 and E −50.
  Counterparty() {
    DetailBalance(2009, 12, "应收账款", "A", 500, 0);
    DetailBalance(2009, 12, "应收账款", "B", 200, 0);
    Line(2010, 6, 3, 1, "应收账款", "A", 100, 0);
    Line(2010, 6, 9, 2, "应收账款", "E", 0, 50);
  }
};

TEST_F(Counterparty, BalancesAreTheOpeningPlusTheYearsLinesUpToTheMonth) {
  auto w = OpenOn("2010", "6");
  EXPECT_EQ(Items(w->导航列表框1), (Strings{"应付账款", "应收账款"}));  // GBK byte order
  EXPECT_EQ(w->AllDirections(), (Strings{"假", "真"}));
  for (const char* month : {"6", "7"}) {
    SCOPED_TRACE(month);
    w->往来月.SetText(month);
    w->导航列表框1.SetListIndex(1);
    w->SelectCounterpartyAccount();
    EXPECT_EQ(w->标签33.Caption(), std::string("2010年") + month + "月应收账款明细报表");
    EXPECT_EQ(Cells(w->往来汇总表.Grid()), (Grid{{"应收账款", "A", "600"},
                                                 {"应收账款", "E", "-50"},
                                                 {"应收账款", "B", "200"},
                                                 {"", "合计", "750"}}));
  }
}

TEST_F(Counterparty, ZeroTotalsKeyWithoutDirectionAndContinuousRuns) {
  Line(2010, 5, 1, 1, "应收账款", "B", 0, 800);
  // A line another program stored without a direction: the account's own counts.
  StoredLine(2010, 6, 1, 1, "应收账款", "F", 30, 0, "");
  DetailBalance(2009, 12, "应付账款", "丙", 0, 90, "假");
  auto w = OpenOn("2010", "6");
  Answer(2);
  w->MoveIntoChosenList();  // nothing selected
  w->导航列表框1.SetListIndex(0);
  w->MoveIntoChosenList();
  EXPECT_EQ(Items(w->导航列表框1), Strings{"应收账款"});
  EXPECT_EQ(w->导航列表框1.ListIndex(), 0);
  w->MoveIntoChosenList();
  EXPECT_TRUE(Items(w->导航列表框1).empty());
  EXPECT_EQ(w->导航列表框1.ListIndex(), -1);
  EXPECT_EQ(Items(w->导航列表框), (Strings{"应付账款", "应收账款"}));
  EXPECT_EQ(w->ChosenDirections(), (Strings{"假", "真"}));
  w->MoveBackToAllList();  // nothing selected
  EXPECT_EQ(BoxTexts(), (Strings{"请选择添加对象", "请选择减少对象"}));

  w->RunContinuousReport();
  EXPECT_EQ(w->标签33.Caption(), "2010年6月往来综合明细表");
  // 应收账款 in the books' order, May's line written late first: B −600, then June's voucher 1 (A 600,
  // F 30) and 2 (E −50): 合计 −20.
  EXPECT_EQ(Cells(w->往来汇总表.Grid()), (Grid{{"应付账款", "丙", "90"},
                                               {"", "合计", "90"},
                                               {"应收账款", "B", "-600"},
                                               {"应收账款", "A", "600"},
                                               {"应收账款", "F", "30"},
                                               {"应收账款", "E", "-50"},
                                               {"", "合计", "-20"}}));
  // Balances cancelling to 0 give the rows and no total row.
  Line(2010, 6, 2, 3, "应收账款", "F", 20, 0);
  w->导航列表框.SetListIndex(1);
  w->MoveBackToAllList();
  w->导航列表框1.SetListIndex(0);
  w->SelectCounterpartyAccount();
  EXPECT_EQ(Cells(w->往来汇总表.Grid()), (Grid{{"应收账款", "B", "-600"},
                                               {"应收账款", "A", "600"},
                                               {"应收账款", "F", "50"},
                                               {"应收账款", "E", "-50"}}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Counterparty, AContinuousRunSaysARefusedMonthOnce) {
  auto w = OpenOn("2010", "6");
  for (int i = 0; i < 2; ++i) {
    w->导航列表框1.SetListIndex(0);
    w->MoveIntoChosenList();
  }
  ASSERT_EQ(w->导航列表框.Count(), 2);
  w->往来月.SetText("6月");
  Answer(1);
  w->RunContinuousReport();
  EXPECT_EQ(BoxTexts(), Strings{"月：月份须为1到12的整数，请重新输入"});
  EXPECT_TRUE(w->往来月.HasFocus());
  EXPECT_EQ(w->标签33.Caption().find("往来综合明细表"), std::string::npos)
      << "no title for a run that did not run";
  EXPECT_TRUE(surprises.empty());
}

// Unreadable books are said once per command, and no report shows figures that were never summed.
TEST_F(Counterparty, UnreadableBooksAreSaidOncePerReport) {
  auto w = OpenOn("2010", "6");
  w->导航列表框1.SetListIndex(0);
  w->MoveIntoChosenList();
  w->导航列表框1.SetListIndex(0);
  w->MoveIntoChosenList();
  ASSERT_EQ(w->导航列表框.Count(), 2);
  ASSERT_TRUE(rt::WriteFileBytes(Table("pz.edb"), "no table"));
  struct Case {
    const char* words;
    std::function<void()> run;
    rt::GridHandle grid;
  } cases[] = {
      {"往来明细报表统计失败", [&] { w->RunContinuousReport(); }, w->往来汇总表.Grid()},
      {"试算平衡表统计失败", [&] { w->ShowTrialBalance(tarvin::TrialBalanceKind::kMonth); },
       w->平衡表.Grid()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::size_t said = BoxTexts().size();
    Answer(1);
    c.run();
    ASSERT_EQ(BoxTexts().size(), said + 1);
    EXPECT_TRUE(BoxTexts().back().ends_with(c.words)) << BoxTexts().back();
    EXPECT_EQ(rt::GridRowCount(c.grid), 1);
  }
  EXPECT_TRUE(surprises.empty());
}

// Each table a report reads, or the scratch table it writes, that fails is named with the engine's
// reason before the report's own words, and the grid shows nothing.
TEST_F(Counterparty, AFailedTableIsNamedWithItsReason) {
  Balance(2009, 12, "现金", 100, 0);
  auto w = OpenOn("2010", "6");
  const std::string scratch = rt::JoinPath(module.ProgramArea("lsk"), "wl.edb");
  struct Case {
    std::string file;  // damaged: "no table" written over it, or a folder in its place
    std::string named;
    const char* words;
    std::function<void()> run;
    rt::GridHandle grid;
  } cases[] = {
      {Table("pz.edb"), "无法读取 " + tarvin::ShownFileName(Table("pz.edb")), "试算平衡表统计失败",
       [&] { w->ShowTrialBalance(tarvin::TrialBalanceKind::kMonth); }, w->平衡表.Grid()},
      {Table("bb.edb"), "无法读取 " + tarvin::ShownFileName(Table("bb.edb")), "试算平衡表统计失败",
       [&] { w->ShowTrialBalance(tarvin::TrialBalanceKind::kYearToDate); }, w->平衡表.Grid()},
      {Table("pz.edb"), "无法读取 " + tarvin::ShownFileName(Table("pz.edb")), "往来明细报表统计失败",
       [&] { w->SelectCounterpartyAccount(); }, w->往来汇总表.Grid()},
      {Table("mxbb.edb"), "无法读取 " + tarvin::ShownFileName(Table("mxbb.edb")), "往来明细报表统计失败",
       [&] { w->SelectCounterpartyAccount(); }, w->往来汇总表.Grid()},
      {scratch, "无法写入 " + tarvin::ShownFileName(scratch), "往来明细报表统计失败",
       [&] { w->SelectCounterpartyAccount(); }, w->往来汇总表.Grid()},
  };
  w->导航列表框1.SetListIndex(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.words);
    std::string kept;
    const bool table = c.file != scratch;
    if (table) {
      ASSERT_TRUE(rt::ReadFileBytes(c.file, kept));
      ASSERT_TRUE(rt::WriteFileBytes(c.file, "no table"));
    } else {
      rt::RemoveFile(c.file);
      ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(c.file, "held")));
    }
    const std::size_t said = BoxTexts().size();
    Answer(1);
    c.run();
    ASSERT_EQ(BoxTexts().size(), said + 1);
    const std::string& box = BoxTexts().back();
    EXPECT_EQ(box.rfind(c.named + "（", 0), 0u) << box;
    EXPECT_TRUE(box.ends_with(std::string("），") + c.words)) << box;
    EXPECT_EQ(rt::GridRowCount(c.grid), 1);
    if (table)
      ASSERT_TRUE(rt::WriteFileBytes(c.file, kept));
    else
      ASSERT_TRUE(rt::RemoveFolderTree(c.file));
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(Counterparty, AnEmptyMonthIsRefusedAndF1AsksForHelp) {
  auto w = OpenOn("2010", "");
  Answer(1);
  w->导航列表框1.SetListIndex(1);
  w->SelectCounterpartyAccount();
  EXPECT_EQ(BoxTexts(), Strings{"请填写会计时间"});
  EXPECT_EQ(rt::GridRowCount(w->往来汇总表.Grid()), 1);
  w->RequestHelp();
  EXPECT_EQ(context.help.Recorded().back(), (tarvin::HelpRequest{"Tarvin软件说明书", 78}));
}

}  // namespace
}  // namespace ledgers_test
