// A walk over the finance document window: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "finance_docs/finance_tables.h"
#include "finance_window_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"

namespace {

class FinanceEntriesTest : public finance_test::FinanceWindowFixture {
 protected:
  FinanceEntriesTest() {
    tarvin::RegisterFinanceTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  void WalkFinanceWindow() {
    const entry_walk::AtEnd closed([this] { module.CloseWindow(); });
    module.OpenFinanceDocuments(tarvin::FinanceDocMode::kBusiness);
    ASSERT_NE(module.Window(), nullptr);
    entry_walk::ExpectEntriesDeclared(module.Window()->form.Handle(), "财务单据", registry);
  }

  tarvin::TableSchemaRegistry registry;
};

TEST_F(FinanceEntriesTest, EveryBoxOfTheFinanceWindowTakesNoMoreThanItsFieldHolds) { WalkFinanceWindow(); }

TEST_F(FinanceEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({folder.path(), "", &registry}, [this] { WalkFinanceWindow(); });
}

}  // namespace
