// A walk over the payroll window: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "payroll/account_set_window.h"
#include "payroll/auto_fill_window.h"
#include "payroll/employee_adder.h"
#include "payroll/pay_slip_window.h"
#include "payroll/payroll_import_window.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_tables.h"
#include "payroll_window_fixture.h"
#include "personnel/personnel_tables.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

// Declares two walks that each open the payroll window and close it again. The plain tests run
// them once, and the sweeps take them as a callback, so neither walk may rely on a window left
// open by the other.
class PayrollEntriesTest : public payroll_test::PayrollWindowFixture {
 protected:
  // The walks check boxes against the fields declared in this registry. The payroll window and
  // those it opens are checked against payroll, personnel and accounting tables alike, so all
  // three sets are registered before any walk.
  PayrollEntriesTest() {
    tarvin::RegisterPayrollTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }

  void WalkPayrollWindow() {
    const entry_walk::AtEnd closed([this] { module.ClosePayroll(); });
    tarvin::PayrollWindow& window = Open();
    entry_walk::ExpectEntriesDeclared(window.form.Handle(), "工资", registry);
  }

  // The windows the payroll window opens, each as its command or tile opens it.
  void WalkWindowsThePayrollWindowOpens() {
    // Closes the payroll window on every way out, including the early return of a failed ASSERT
    // below.
    const entry_walk::AtEnd closed([this] { module.ClosePayroll(); });
    tarvin::PayrollWindow& window = Open();
    window.OpenAccountSets();
    // A failed ASSERT leaves only this function, not the test that called it: the remaining
    // windows go unwalked, and the caller carries on with its next statement.
    ASSERT_NE(window.AccountSets(), nullptr);
    entry_walk::ExpectEntriesDeclared(window.AccountSets()->form.Handle(), "帐套设计", registry);
    // Rows 0 and 1 are headers and column 0 holds the names, so the cursor goes to the first
    // employee's first amount before command 1 opens 自动填数.
    rt::GridMoveCursor(window.Grid(), 2, 1);
    window.RunPayrollCommand(1);
    ASSERT_NE(window.AutoFill(), nullptr);
    entry_walk::ExpectEntriesDeclared(window.AutoFill()->form.Handle(), "自动填数", registry);
    {
      // The import window is built directly on the payroll window, and the block destroys it
      // before the statistics window opens.
      tarvin::PayrollImportWindow import(window);
      ASSERT_TRUE(import.Create());
      entry_walk::ExpectEntriesDeclared(import.form.Handle(), "工资导入", registry);
    }
    window.OpenStatistics();
    tarvin::PayrollStatisticsWindow* statistics = window.Statistics();
    ASSERT_NE(statistics, nullptr);
    entry_walk::ExpectEntriesDeclared(statistics->form.Handle(), "工资统计", registry);
    // 总体累计, then a set's months.
    statistics->RunStatisticsCommand(0);
    entry_walk::ExpectEntriesDeclared(statistics->form.Handle(), "工资统计 (总体累计)", registry);
    // The list can be empty when no set is there to pick; command 1 then runs without a choice
    // made here.
    if (statistics->帐套框.Count() > 0) statistics->帐套框.SetListIndex(0);
    statistics->RunStatisticsCommand(1);
    entry_walk::ExpectEntriesDeclared(statistics->form.Handle(), "工资统计 (单帐套累计)", registry);
    window.RunPayrollCommand(4);
    ASSERT_NE(window.PaySlips(), nullptr);
    entry_walk::ExpectEntriesDeclared(window.PaySlips()->form.Handle(), "工资条打印", registry);
    window.RunPayrollCommand(6);
    ASSERT_NE(window.Adder(), nullptr);
    entry_walk::ExpectEntriesDeclared(window.Adder()->form.Handle(), "职工筛选器", registry);
    // 新建 asks for a set's name, every month's 帐套 too.
    entry_walk::ExpectWalkedInputBox(script, "新建工资帐套", registry);
    // The walk of the input box has to be in the script before this call brings the box up. It
    // also needs the account set window opened at the start to be still open.
    window.AccountSets()->NewAccountSet();
  }

  tarvin::TableSchemaRegistry registry;
};

TEST_F(PayrollEntriesTest, EveryBoxOfThePayrollWindowTakesNoMoreThanItsFieldHolds) { WalkPayrollWindow(); }

TEST_F(PayrollEntriesTest, EveryBoxOfTheWindowsThePayrollWindowOpensTakesNoMoreThanItsFieldHolds) {
  SetEmployees("张三!李四");
  WalkWindowsThePayrollWindowOpens();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PayrollEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddEmployee("张三", "001", "门店");
  SetEmployees("张三!李四");
  // Rows are split by & and cells by !, each row ending in its 合计: 张三 1200 + 50 - 0 = 1250, 李四
  // 1000, then the sums 2200, 50, 0 and 2250. The closing 2250 and 0 agree with them: 2200 + 50
  // added, nothing deducted.
  AddMonth("示例帐套", 2025, 3, "1200!50!0!1250&1000!0!0!1000&2200!50!0!2250", "张三!李四&基本工资!奖金!扣款",
           "2250", "0");
  // A shop that keeps payroll without the books has no chart: 帐套设计 then offers no account.
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry, {"hsk/zzkm.edb"}}, [this] {
    WalkPayrollWindow();
    WalkWindowsThePayrollWindowOpens();
  });
}

TEST_F(PayrollEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddEmployee("张三", "001", "门店");
  SetEmployees("张三!李四");
  // The same consistent month as in the damage sweep, so the walked windows have a stored set and
  // amounts to work on.
  AddMonth("示例帐套", 2025, 3, "1200!50!0!1250&1000!0!0!1000&2200!50!0!2250", "张三!李四&基本工资!奖金!扣款",
           "2250", "0");
  write_refusal::SweepRefusedWrites({folder.path(), "工资"}, [this] {
    WalkPayrollWindow();
    WalkWindowsThePayrollWindowOpens();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(PayrollEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddEmployee("张三", "001", "门店");
  SetEmployees("张三!李四");
  AddMonth("示例帐套", 2025, 3, "1200!50!0!1250&1000!0!0!1000&2200!50!0!2250", "张三!李四&基本工资!奖金!扣款",
           "2250", "0");
  said_stored::WalkOptions options{folder.path(), Password()};
  // Each key is the title the walk hands to ExpectEntriesDeclared; if a title changes there, it
  // has to change here too, or the exemption no longer names that window.
  options.kept_by_no_save = {{"工资导入", "the file and columns 开始导入 reads, kept nowhere"},
                             {"自动填数", "输入 fills the payroll grid, which 工资's 保存 stores"}};
  said_stored::SweepWalk(options, [this] {
    WalkPayrollWindow();
    WalkWindowsThePayrollWindowOpens();
  });
}

}  // namespace
