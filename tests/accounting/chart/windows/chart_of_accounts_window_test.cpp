/*
 * Drives the chart of accounts window over a unit's tables, sometimes by calling its commands and
 * sometimes by clicking its buttons, and compares the lists, the grid and the stored rows. A test
 * first chooses an account row, which fills the detail lists and the first-level editor; the add,
 * rename, delete, reorder and build commands then act on that choice. Where a command is to show a
 * box, its answer is queued beforehand with AnswerBox. Stored results are read back from the
 * tables, so a list that merely looks right is not enough. The last test needs no tables and steps
 * a number box on its own form.
 */
#include "accounting/chart/windows/chart_of_accounts_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_routines.h"
#include "accounting/chart/windows/accounting_windows.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "chart_windows_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "support/look_table.h"
#include "support/refused_writes.h"
#include "ui/core/ui_message_box.h"

namespace {

using tarvin::ChartOfAccountsWindow;

// The tests address accounts by grid row, which follows the order of adding: 1 现金, 2 银行存款, 3 管理费用,
// 4 短期借款. The record without a name takes no row, so an account that a test adds before opening
// the window comes at row 5.
class ChartWindowTest : public chart_test::ChartWindowsFixture {
 protected:
  ChartWindowTest() {
    // The last argument is the kind that the grid shows as 属性: 1 for a plain account, 2 for one
    // with 三栏 details, 3 for one built with 多栏 columns.
    AddAccount("现金", "真", 1);
    AddAccount("银行存款", "真", 2);
    AddAccount("管理费用", "真", 3);
    AddUncheckedAccount("", "假", 1);  // a record without a name is no row
    AddAccount("短期借款", "假", 1);
    AddDetail("slkm.edb", "银行存款", "工商银行");
  }

  static std::vector<std::string> Items(const rt::ListBox& list) {
    std::vector<std::string> items;
    for (int k = 0; k < list.Count(); ++k) items.push_back(list.ItemText(k));
    return items;
  }
  // AccountRowChosen takes no row, so the cursor has to be moved first.
  static void Choose(ChartOfAccountsWindow& w, int row) {
    rt::GridMoveCursor(w.科目表.Grid(), row, 0);
    w.AccountRowChosen();
  }
  static std::string Cell(ChartOfAccountsWindow& w, int row, int column) {
    return rt::GridCellText(w.科目表.Grid(), row, column);
  }
};

TEST_F(ChartWindowTest, TheMenuCommandOpensTheChartWithEveryNamedAccount) {
  tarvin::RegisterAccountingWindows(module, accounting_ui);
  std::vector<std::vector<std::string>> rows;
  // Queued before the module opens, because the chart runs its message loop inside that call. The
  // rows are copied out here, while the grid still exists.
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "科目设置");
    const rt::GridHandle grid = rt::test::FindControl(loop.window, "科目表");
    // Starts at row 0 to take in the headings, so the expected table has five rows for four
    // accounts.
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < 5; ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  // Left open on purpose, so that the count of zero below shows the entry closed it.
  ASSERT_TRUE(rt::Tables().Open(Table("zzkm.edb"), password));
  module.OpenAccountingModule(tarvin::AccountingFunction::kChartOfAccounts);
  EXPECT_EQ(rt::Tables().OpenCount(), 0) << "the entry closes every table first";
  EXPECT_EQ(rows,
            (std::vector<std::vector<std::string>>{{"一级科目名称", "快捷方式", "资金类型", "编号", "属性"},
                                                   {"现金", "km1", "资产类", "", "1"},
                                                   {"银行存款", "km2", "资产类", "", "2"},
                                                   {"管理费用", "km3", "资产类", "", "3"},
                                                   {"短期借款", "km4", "负债权益类", "", "1"}}));
  EXPECT_TRUE(surprises.empty());
}

// The title from the window's table of looks: white 黑体 20 at alpha 200 over the skin.
TEST_F(ChartWindowTest, TheTitleLooksAsItsTableRowSays) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  const std::vector<look_table::LookRow> rows = {
      {look_table::Part::kLabel, "会计科目设置", look_table::Look::kTextColour,
       look_table::At(0xFFFFFF, 200)},
      {look_table::Part::kLabel, "会计科目设置", look_table::Look::kFontSize, 20},
      look_table::FontName(look_table::Part::kLabel, "会计科目设置", "黑体")};
  look_table::ExpectNoDifferences(look_table::LookDifferences(w.form.Handle(), rows));
}

TEST_F(ChartWindowTest, ButtonsKeepTheListsAndTheRowsKindInStepWithTheTables) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  // The window was not opened through an entry that allows imports, so its import button is
  // disabled.
  EXPECT_FALSE(w.按钮22.Enabled());

  Choose(w, 2);
  EXPECT_EQ(Items(w.三栏框), std::vector<std::string>{"工商银行"});
  // Row 3 fills the 多栏 list instead. Its six details are built in, not added by the constructor
  // above.
  Choose(w, 3);
  EXPECT_EQ(Items(w.多栏列表框),
            (std::vector<std::string>{"工资", "房租", "水电费", "办公费", "差旅费", "其他"}));

  // A chosen row fills the first-level editor, whose fund buttons set the fund type.
  module.SetCurrentFundDirection("");
  // The direction was emptied just before, so 真 can only come from choosing this row.
  Choose(w, 1);
  EXPECT_EQ(module.CurrentFundDirection(), "真");
  w.编辑框8.SetText("零钱");
  w.AddThreeColumnDetail();
  EXPECT_EQ(Items(w.三栏框), std::vector<std::string>{"零钱"});
  // The first 三栏 detail turns the plain account from kind 1 into kind 2.
  EXPECT_EQ(Cell(w, 1, 4), "2");
  EXPECT_EQ(w.编辑框8.Text(), "");

  // Choosing a detail copies its name into the box; the rename then takes the old name from the
  // list and the new one from the box.
  w.三栏框.SetListIndex(0);
  EXPECT_EQ(w.编辑框8.Text(), "零钱");
  w.编辑框8.SetText("备用金");
  w.RenameThreeColumnDetail();
  EXPECT_EQ(Items(w.三栏框), std::vector<std::string>{"备用金"});
  w.三栏框.SetListIndex(0);
  w.DeleteThreeColumnDetail();
  EXPECT_TRUE(Items(w.三栏框).empty());
  // With its last detail deleted, the account goes back from kind 2 to kind 1.
  EXPECT_EQ(Cell(w, 1, 4), "1");

  // A 多栏 account: add, reorder, build.
  Choose(w, 4);
  w.编辑框2.SetText("利息");
  w.AddMultiColumnDetail();
  w.编辑框2.SetText("手续费");
  w.AddMultiColumnDetail();
  // Index 1 is 手续费. The first move brings it to the top and the choice goes with it; if the choice
  // stayed at index 1, the second move would lift 利息 back above it.
  w.多栏列表框.SetListIndex(1);
  w.MoveDetailUp();
  w.MoveDetailUp();  // already first
  EXPECT_EQ(Items(w.多栏列表框), (std::vector<std::string>{"手续费", "利息"}));
  AnswerBox();
  w.BuildMultiColumnStructure();
  // Adding the details did not need a box, but building the structure reports success in one, and
  // it sets the kind to 3.
  EXPECT_EQ(Cell(w, 4, 4), "3");
  // The first row read is the field names. The columns follow the reordered list, so 利息 comes
  // last.
  EXPECT_EQ(Texts("短期借款fzpzmb.edb").front().back(), "利息");

  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"短期借款账户创建成功"}));
  EXPECT_TRUE(surprises.empty());
}

// An account takes 三栏 or 多栏 details, never both: adding one kind beside the other's listed details
// is refused with the way forward, and once the list's own 删除 has deleted them, the other kind
// is added.
TEST_F(ChartWindowTest, AKindRefusedBesideTheOtherIsAddedOnceTheOthersDetailsAreDeleted) {
  // 管理费用 keeps its built-in 工资: the 多栏 account whose details all go is one of the shop's.
  AddAccount("销售费用", "真", 1);
  AddDetail("dlkm.edb", "销售费用", "广告费");
  AddDetail("dlkm.edb", "销售费用", "运输费");
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  w.form.Show();  // its buttons are clicked
  // One case for each direction: held is the list already filled and remove its delete button,
  // while name, add and added belong to the kind that is refused at first. Row 5 is 销售费用 with two
  // 多栏 details; row 2 is 银行存款 with one 三栏 detail.
  const struct {
    int row;
    rt::ListBox& held;
    rt::HWND remove;
    rt::EditBox& name;
    rt::HWND add;
    rt::ListBox& added;
    std::string refusal;
  } cases[] = {
      {5, w.多栏列表框, w.超级按钮3.Handle(), w.编辑框8, w.按钮10.Handle(), w.三栏框,
       "存在多栏时不能添加三栏\n请先删除该科目的多栏明细科目"},
      {2, w.三栏框, w.按钮11.Handle(), w.编辑框2, w.按钮2.Handle(), w.多栏列表框,
       "存在三栏时不能添加多栏\n请先删除该科目的三栏明细科目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Cell(w, c.row, 0));
    Choose(w, c.row);
    ASSERT_GT(c.held.Count(), 0);
    // Box texts pile up over both cases, so each case counts from what was there before it.
    const std::size_t seen = BoxTexts().size();
    AnswerBox();
    c.name.SetText("新明细");
    rt::test::Click(c.add);
    ASSERT_EQ(BoxTexts().size(), seen + 1);
    EXPECT_EQ(BoxTexts().back(), c.refusal);
    EXPECT_TRUE(Items(c.added).empty());
    while (c.held.Count() > 0) {
      const int before = c.held.Count();
      c.held.SetListIndex(0);
      rt::test::Click(c.remove);
      // Besides checking the delete, this ends the loop when nothing was removed, which would
      // otherwise run forever.
      ASSERT_EQ(c.held.Count(), before - 1) << "deleted";
    }
    c.name.SetText("新明细");
    rt::test::Click(c.add);
    EXPECT_EQ(BoxTexts().size(), seen + 1) << "added without a box";
    EXPECT_EQ(Items(c.added), std::vector<std::string>{"新明细"});
    // Choosing the row again reloads the lists, so a detail removed only from the list box would
    // reappear here.
    Choose(w, c.row);
    EXPECT_TRUE(Items(c.held).empty()) << "read again from the tables";
  }
  // Looks for the account name in any column of each stored row.
  for (const auto& row : Texts("dlkm.edb"))
    EXPECT_EQ(std::count(row.begin(), row.end(), "销售费用"), 0) << "the 多栏 details deleted are stored so";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ChartWindowTest, AnAccountAddedInTheEditorShowsItsOwnDetailsNotThoseOfTheRowBefore) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  // The six columns listed for this row are what the new account must not inherit.
  Choose(w, 3);  // 管理费用 and its six columns
  ASSERT_EQ(w.多栏列表框.Count(), 6);
  tarvin::FirstLevelEditorWindow& e = *w.FirstLevelEditor();
  e.名称框.SetText("营业费用");
  e.快捷框.SetText("yyfy");
  e.单选框1.SetValue(true);
  e.多栏框.SetValue(true);
  e.AddFirstLevelAccount();
  // The new account becomes the chosen row, so the commands below act on it without another
  // choice.
  ASSERT_EQ(Cell(w, rt::GridCursorRow(w.科目表.Grid()), 0), "营业费用");
  EXPECT_EQ(w.多栏列表框.Count(), 0);
  w.编辑框2.SetText("广告费");
  w.AddMultiColumnDetail();
  AnswerBox();
  w.BuildMultiColumnStructure();
  // As written, 营业费用 was built with 管理费用's six columns before its own.
  EXPECT_EQ(Items(w.多栏列表框), std::vector<std::string>{"广告费"});
  EXPECT_EQ(Texts("营业费用fzpzmb.edb").front().back(), "广告费");
  const std::vector<std::string> columns = Texts("营业费用fzpzmb.edb").front();
  // 工资 stands for the columns of the row chosen before; the structure built must not have it.
  EXPECT_EQ(std::count(columns.begin(), columns.end(), "工资"), 0);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"营业费用账户创建成功"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ChartWindowTest, TheRowADeleteLeavesChosenShowsItsDetails) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  Choose(w, 2);  // 银行存款; 管理费用 moves into its row
  // The delete goes through the editor, which choosing the row filled with 银行存款.
  w.FirstLevelEditor()->DeleteFirstLevelAccount();
  ASSERT_EQ(Cell(w, rt::GridCursorRow(w.科目表.Grid()), 0), "管理费用");
  EXPECT_EQ(Items(w.多栏列表框).size(), 6u);
  // As written, the lists were empty, and 创建 replaced 管理费用's six columns by the one added.
  w.编辑框2.SetText("广告费");
  w.AddMultiColumnDetail();
  AnswerBox();
  w.BuildMultiColumnStructure();
  const std::vector<std::string> columns = Texts("管理费用fzpzmb.edb").front();
  // Exactly one: the built-in column is neither lost nor written twice.
  EXPECT_EQ(std::count(columns.begin(), columns.end(), "工资"), 1);
  EXPECT_EQ(columns.back(), "广告费");
  int details = 0;
  for (const std::vector<std::string>& row : Texts("dlkm.edb")) details += row[2] == "管理费用" ? 1 : 0;
  // The six built-in details and 广告费. Column 2 of dlkm holds the account name.
  EXPECT_EQ(details, 7);
  EXPECT_TRUE(surprises.empty());
}

// 多栏 details added to a plain account wait in dlkm for 创建, which leaves 属性 at 1: chosen again,
// the account still lists them, so 创建 keeps them and no 三栏 detail joins them.
TEST_F(ChartWindowTest, DetailsWaitingForTheBuildAreListedWhenTheAccountIsChosenAgain) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  w.form.Show();
  Choose(w, 4);  // 短期借款, a plain account
  w.编辑框2.SetText("利息");
  rt::test::Click(w.按钮2.Handle());
  // Unlike a 三栏 detail, which sets the kind to 2 at once, a 多栏 detail leaves it at 1 until the
  // build.
  ASSERT_EQ(Cell(w, 4, 4), "1");
  // Going to another row and back makes the window load the details again, rather than show what
  // the add left in the list.
  Choose(w, 1);
  Choose(w, 4);
  EXPECT_EQ(Items(w.多栏列表框), std::vector<std::string>{"利息"});
  // Meant for the refusal that the 三栏 add is about to show.
  AnswerBox();
  w.编辑框8.SetText("工行借款");
  rt::test::Click(w.按钮10.Handle());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts().back(), "存在多栏时不能添加三栏\n请先删除该科目的多栏明细科目");
  for (const auto& row : Texts("slkm.edb"))
    EXPECT_NE(row[2], "短期借款") << "no 三栏 detail beside a 多栏 one";
  w.编辑框2.SetText("手续费");
  rt::test::Click(w.按钮2.Handle());
  AnswerBox();
  rt::test::Click(w.按钮3.Handle());
  const std::vector<std::string> columns = Texts("短期借款fzpzmb.edb").front();
  // Only the last two names are compared, since the detail columns come after the structure's
  // other fields.
  EXPECT_EQ(std::vector<std::string>(columns.end() - 2, columns.end()),
            (std::vector<std::string>{"利息", "手续费"}));
  EXPECT_TRUE(surprises.empty());
}

// 创建 with a table that takes no write (a chart table, or a structure file it would put in
// place) says so in one box, naming that table, and leaves every table of the unit as it was.
TEST_F(ChartWindowTest, ABuildATableRefusesSaysWhichTableInOneBoxAndChangesNothing) {
  AddDetail("dlkm.edb", "短期借款", "利息");
  // The folder's name alone, because the box names a table by its unit folder and file name.
  const std::string unit = rt::FileNamePart(rt::FolderPart(Table("zzkm.edb")));
  // The first two tables already exist in the unit, while the two structure files would be new.
  // The window is made afresh for each, and the unit must match its state before the click each
  // time.
  for (const std::string table : {"zzkm.edb", "dlkm.edb", "短期借款fzpzmb.edb", "短期借款fzpz.edb"}) {
    SCOPED_TRACE(rt::GbkToUtf8(table));
    const auto before = Unit();
    ChartOfAccountsWindow w(accounting_ui, module);
    ASSERT_TRUE(w.Create());
    w.form.Show();
    Choose(w, 4);
    ASSERT_EQ(Items(w.多栏列表框), std::vector<std::string>{"利息"});
    const std::size_t said = BoxTexts().size();
    AnswerBox();
    {
      // Writes are refused only within this block, so the comparisons after it read the tables
      // under normal conditions.
      const testing_support::RefusedWrites refused(rt::ToOsPath(Table(table)));
      rt::test::Click(w.按钮3.Handle());
    }
    ASSERT_EQ(BoxTexts().size(), said + 1);
    const std::string& text = BoxTexts().back();
    // The start and the end of the text are checked; the reason between the brackets is left open.
    EXPECT_TRUE(text.starts_with("无法写入 " + unit + "\\" + table + "（")) << rt::GbkToUtf8(text);
    EXPECT_TRUE(text.ends_with("），短期借款创建失败")) << rt::GbkToUtf8(text);
    EXPECT_TRUE(surprises.empty()) << "one box";
    EXPECT_EQ(Cell(w, 4, 4), "1");
    EXPECT_EQ(Unit(), before);
    // Neither structure file may remain, also when it is the other one that was refused.
    EXPECT_FALSE(rt::FileExists(Table("短期借款fzpzmb.edb")));
    EXPECT_FALSE(rt::FileExists(Table("短期借款fzpz.edb")));
  }
}

TEST_F(ChartWindowTest, ADetailRenameListsTheTemplatesWhoseFormulasStillNameTheOldDetail) {
  ASSERT_TRUE(tarvin::EnsureReportTemplateTable(module));
  rt::CreateFolder(module.ProgramArea("grf"));
  // Saves a template as a 3 by 3 grid with the formula in one cell; the grid is only a means to
  // write the file and is destroyed at once.
  const auto save_template = [&](const std::string& name, const std::string& cell) {
    const rt::GridHandle grid = rt::CreateGrid();
    rt::GridSetRowCount(grid, 3);
    rt::GridSetColumnCount(grid, 3);
    rt::GridSetCellText(grid, 2, 1, cell);
    EXPECT_TRUE(rt::GridSaveFile(grid, tarvin::ReportTemplatePath(module, name)));
    rt::DestroyGrid(grid);
  };
  // The second term, after the #, pairs 银行存款 with 工商银行. The other two templates each match only
  // one half of that pair, so this is the one the box must list.
  save_template("资产负债表", "2|现金**+*本月*借方*1#银行存款*工商银行*+*本月*借方*1");
  save_template("利润表", "2|银行存款**+*本月*借方*1");              // the account alone
  save_template("现金流量表", "2|其他存款*工商银行*+*本月*借方*1");  // a detail of that name elsewhere
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  Choose(w, 2);
  w.三栏框.SetListIndex(0);
  w.编辑框8.SetText("工行");
  AnswerBox();
  w.RenameThreeColumnDetail();
  // The templates do not hold up the rename: the detail has its new name and the box only lists
  // what still uses the old one.
  EXPECT_EQ(Items(w.三栏框), std::vector<std::string>{"工行"});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "下列报表模板的公式仍使用原科目名称工商银行，请在报表编辑中修改：资产负债表"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ChartWindowTest, FindGoesToTheRowByNameOrQuickCode) {
  ChartOfAccountsWindow w(accounting_ui, module);
  ASSERT_TRUE(w.Create());
  // Changed in the grid alone, so finding yhck shows that the search goes by the grid's cells and
  // not by the stored code.
  rt::GridSetCellText(w.科目表.Grid(), 2, 1, "yhck");
  w.编辑框38.SetText("yhck");
  w.FindAccount();
  EXPECT_EQ(rt::GridCursorRow(w.科目表.Grid()), 2);
  // Finding an account also chooses it: its details are listed without a separate choice.
  EXPECT_EQ(Items(w.三栏框), std::vector<std::string>{"工商银行"});
  // Emptied so that the next search goes by the name box alone.
  w.编辑框38.SetText("");
  w.编辑框37.SetText("不存在");
  w.FindAccount();
  EXPECT_EQ(rt::GridCursorRow(w.科目表.Grid()), 2) << "no match leaves the cursor";
  w.编辑框37.SetText("");
  AnswerBox();
  // With both boxes empty there is nothing to look for, so the window asks for a name or a code.
  w.FindAccount();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请填写查找科目的完整名称或快捷方式"});
}

TEST(StepNumberBoxTest, OneWheelNotchStepsTheBoxByOneUpToItsCap) {
  rt::Form form;
  ASSERT_TRUE(form.Create("期间", "期间", {.width = 200, .height = 100}));
  rt::EditBox box;
  ASSERT_TRUE(box.Create(form.Handle(), "编辑框1", 10, 10, 80, 22));
  // The 12 is the cap that the steps below run into.
  box.On(rt::Event::kWheel, [&box](rt::ControlEvent& event) { tarvin::StepNumberBox(box, event.value, 12); });
  box.SetText("5");
  rt::test::TurnWheel(box.Handle(), 1);
  EXPECT_EQ(box.Text(), "6");
  // Nine notches from 6 would give 15; the box stops at 12.
  rt::test::TurnWheel(box.Handle(), 9);
  EXPECT_EQ(box.Text(), "12");
  box.SetText("");
  // An empty box counts as nothing to step down from: it ends at 0, not at -1.
  rt::test::TurnWheel(box.Handle(), -1);
  EXPECT_EQ(box.Text(), "0");
  form.Destroy();
}

}  // namespace
