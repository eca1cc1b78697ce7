// A walk over 科目设置 and its first-level editor: every box a person types into declares the
// fields its text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/windows/chart_of_accounts_window.h"
#include "chart_windows_fixture.h"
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
  write_refusal::SweepRefusedWrites({program.path(), "科目"}, [this] { WalkChart(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(ChartEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{program.path(), password};
  // The detail panel stores by its 添加 and 修改, each box by the nearer.
  options.saves = {{"科目设置", "添加|修改"}};
  said_stored::SweepWalk(options, [this] { WalkChart(); });
}

}  // namespace
