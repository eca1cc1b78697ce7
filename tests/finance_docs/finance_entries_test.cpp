// A walk over the finance document window: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "finance_docs/finance_tables.h"
#include "finance_window_fixture.h"
#include "support/entry_walk.h"

namespace {

class FinanceEntriesTest : public finance_test::FinanceWindowFixture {
 protected:
  FinanceEntriesTest() {
    tarvin::RegisterFinanceTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(FinanceEntriesTest, EveryBoxOfTheFinanceWindowTakesNoMoreThanItsFieldHolds) {
  tarvin::FinanceDocWindow& w = Open();
  entry_walk::ExpectEntriesDeclared(w.form.Handle(), "财务单据", registry);
}

}  // namespace
