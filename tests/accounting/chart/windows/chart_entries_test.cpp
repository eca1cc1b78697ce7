// A walk over 科目设置 and its first-level editor: every box a person types into declares the
// fields its text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "chart_windows_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class ChartEntriesTest : public chart_test::ChartWindowsFixture {
 protected:
  ChartEntriesTest() { tarvin::RegisterAccountingTables(registry); }

  void WalkChart() {
    tarvin::ChartOfAccountsWindow w(accounting_ui, module);
    ASSERT_TRUE(w.Create());
    entry_walk::ExpectEntriesDeclared(w.Handle(), "科目设置", registry);
    ASSERT_NE(w.FirstLevelEditor(), nullptr) << "the chart opens its editor";
    entry_walk::ExpectEntriesDeclared(w.FirstLevelEditor()->form.Handle(), "一级科目编辑", registry);
    // The save refuses a name longer than zzkm keeps; the box takes no more than that.
    EXPECT_EQ(w.FirstLevelEditor()->名称框.MaxLength(), tarvin::GeneralAccountFields()[0].length);
  }

  // The accounts the commands' walk chooses, as 一级科目编辑 and 科目设置 store them: one without
  // details, and one with a 多栏 detail.
  void AddCommandAccounts() {
    AddAccount("办公费", "真", tarvin::kPlainAccount);
    AddAccount("运输费", "真", tarvin::kPlainAccount);
    AddDetail("dlkm.edb", "运输费", "汽油");
  }

  // The chart's commands as a person meets them: each detail panel with its account chosen in
  // 科目表 (办公费 without details, a 三栏 detail's name typed; 运输费 with its 多栏 detail chosen
  // and another name typed), then 一级科目编辑 on the chosen row.
  void WalkChartCommands() {
    tarvin::ChartOfAccountsWindow w(accounting_ui, module);
    ASSERT_TRUE(w.Create());
    w.form.Show();
    ChooseAccount(w, "办公费");
    ASSERT_EQ(w.三栏框.Count() + w.多栏列表框.Count(), 0);
    rt::test::Type(w.编辑框8.Handle(), "差旅");
    entry_walk::ExpectEntriesDeclared(w.Handle(), "科目设置 (三栏)", registry);
    ChooseAccount(w, "运输费");
    ASSERT_EQ(w.多栏列表框.Count(), 1);
    ASSERT_TRUE(rt::test::ChooseListItem(w.多栏列表框.Handle(), 0));
    w.编辑框2.SetText("");
    rt::test::Type(w.编辑框2.Handle(), "路桥");
    entry_walk::ExpectEntriesDeclared(w.Handle(), "科目设置 (多栏)", registry);
    ChooseAccount(w, "办公费");
    ASSERT_NE(w.FirstLevelEditor(), nullptr);
    ASSERT_EQ(w.FirstLevelEditor()->名称框.Text(), "办公费");
    entry_walk::ExpectEntriesDeclared(w.FirstLevelEditor()->form.Handle(), "一级科目编辑 (所选科目)",
                                      registry);
  }

  // Clicks the account's row in 科目表.
  static void ChooseAccount(tarvin::ChartOfAccountsWindow& w, const std::string& account) {
    const rt::GridHandle grid = w.科目表.Grid();
    for (int row = 1; row < rt::GridRowCount(grid); ++row)
      if (rt::GridCellText(grid, row, 0) == account) {
        ASSERT_TRUE(rt::test::ClickGridCell(grid, row, 0));
        rt::test::ProcessPendingEvents();
        return;
      }
    FAIL() << "科目表 lists no " << rt::GbkToUtf8(account);
  }

  tarvin::TableSchemaRegistry registry;
};

TEST_F(ChartEntriesTest, EveryBoxOfTheChartAndItsEditorTakesNoMoreThanItsFieldHolds) {
  WalkChart();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ChartEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({program.path(), password, &registry}, [this] { WalkChart(); });
}

TEST_F(ChartEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddCommandAccounts();
  write_refusal::Options options{program.path(), "科目"};
  // 创建 stores the 多栏 list as the account's structure; "-删除" deletes a 多栏 detail.
  options.captions = {{"科目设置 (多栏)", {{"保存", "创建"}, {"删除", "-删除"}}}};
  // A new account takes a fund type, which the editor's buttons give, not its boxes: 资产类, as
  // every account the walk chooses has.
  options.typed = {
      {"一级科目编辑", [](rt::HWND form) { rt::test::Click(rt::test::FindControl(form, "单选框1")); }}};
  // 修改 and 删除 act on the detail 添加 stored just before: with the table refusing, that 添加
  // stored nothing, so they have no detail to act on and say nothing (nothing written).
  const std::string follows = "follows a refused 添加: no detail listed, no box, nothing written";
  options.open_findings = {{"科目设置 | 修改 | hsk/slkm.edb", follows},
                           {"科目设置 | 删除 | hsk/slkm.edb", follows},
                           {"科目设置 | 删除 | hsk/zzkm.edb", follows}};
  // A structure file that is still missing is refused by marking its folder unchangeable, which
  // stays so past the refused rename: the rolled-back change cannot remove its tables' journals
  // there. The build's own failure at the same steps leaves none, and the journal left only plays
  // back what the rollback already undid.
  const std::string marked = "the refusal's unchangeable folder keeps the rolled-back journals";
  options.open_findings["科目设置 | 保存 | hsk/运输费fzpz.edb"] = marked;
  options.open_findings["科目设置 | 保存 | hsk/运输费fzpzmb.edb"] = marked;
  // The bare chart's walk is left out: it meets the accounts as the commands' presses left them, so
  // each refusal changes what it presses.
  write_refusal::SweepRefusedWrites(options, [this] { WalkChartCommands(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(ChartEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{program.path(), password};
  // The detail panel stores by its 添加 and 修改, each box by the nearer.
  options.saves = {{"科目设置", "添加|修改"}};
  said_stored::SweepWalk(options, [this] { WalkChart(); });
}

}  // namespace
