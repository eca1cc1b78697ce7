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
#include "support/entry_walk.h"

namespace {

class PayrollEntriesTest : public payroll_test::PayrollWindowFixture {
 protected:
  PayrollEntriesTest() {
    tarvin::RegisterPayrollTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(PayrollEntriesTest, EveryBoxOfThePayrollWindowTakesNoMoreThanItsFieldHolds) {
  tarvin::PayrollWindow& window = Open();
  entry_walk::ExpectEntriesDeclared(window.form.Handle(), "工资", registry);
}

// The windows the payroll window opens, each as its command or tile opens it.
TEST_F(PayrollEntriesTest, EveryBoxOfTheWindowsThePayrollWindowOpensTakesNoMoreThanItsFieldHolds) {
  SetEmployees("张三!李四");
  tarvin::PayrollWindow& window = Open();
  window.OpenAccountSets();
  ASSERT_NE(window.AccountSets(), nullptr);
  entry_walk::ExpectEntriesDeclared(window.AccountSets()->form.Handle(), "帐套设计", registry);
  rt::GridMoveCursor(window.Grid(), 2, 1);
  window.RunPayrollCommand(1);
  ASSERT_NE(window.AutoFill(), nullptr);
  entry_walk::ExpectEntriesDeclared(window.AutoFill()->form.Handle(), "自动填数", registry);
  tarvin::PayrollImportWindow import(window);
  ASSERT_TRUE(import.Create());
  entry_walk::ExpectEntriesDeclared(import.form.Handle(), "工资导入", registry);
  window.OpenStatistics();
  ASSERT_NE(window.Statistics(), nullptr);
  entry_walk::ExpectEntriesDeclared(window.Statistics()->form.Handle(), "工资统计", registry);
  window.RunPayrollCommand(4);
  ASSERT_NE(window.PaySlips(), nullptr);
  entry_walk::ExpectEntriesDeclared(window.PaySlips()->form.Handle(), "工资条打印", registry);
  window.RunPayrollCommand(6);
  ASSERT_NE(window.Adder(), nullptr);
  entry_walk::ExpectEntriesDeclared(window.Adder()->form.Handle(), "职工筛选器", registry);
  // 新建 asks for a set's name, every month's 帐套 too.
  entry_walk::ExpectWalkedInputBox(script, "新建工资帐套", registry);
  window.AccountSets()->NewAccountSet();
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
