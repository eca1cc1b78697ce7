// A walk over the payroll window: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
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

}  // namespace
