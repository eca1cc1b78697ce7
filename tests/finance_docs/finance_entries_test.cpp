// A walk over the finance document window: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "finance_docs/finance_tables.h"
#include "finance_window_fixture.h"
#include "parties/party_tables.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class FinanceEntriesTest : public finance_test::FinanceWindowFixture {
 protected:
  FinanceEntriesTest() {
    tarvin::RegisterFinanceTables(registry);
    tarvin::RegisterAccountingTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterPersonnelTables(registry);
  }
  // The window as it opens, then with a type of each name source chosen: a party list, the bank
  // accounts, and the receivables with the expense accounts.
  void WalkFinanceWindow() {
    const entry_walk::AtEnd closed([this] { module.CloseWindow(); });
    module.OpenFinanceDocuments(tarvin::FinanceDocMode::kBusiness);
    ASSERT_NE(module.Window(), nullptr);
    tarvin::FinanceDocWindow& window = *module.Window();
    entry_walk::ExpectEntriesDeclared(window.form.Handle(), "财务单据", registry);
    for (const int type :
         {tarvin::fin_type::k收货款, tarvin::fin_type::k存款转现金, tarvin::fin_type::k借款报销}) {
      ChooseType(window, type);
      entry_walk::ExpectEntriesDeclared(window.form.Handle(), "财务单据/" + std::to_string(type), registry);
    }
  }

  tarvin::TableSchemaRegistry registry;
};

TEST_F(FinanceEntriesTest, EveryBoxOfTheFinanceWindowTakesNoMoreThanItsFieldHolds) { WalkFinanceWindow(); }

TEST_F(FinanceEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  // Lists with names in them, so one read as empty shows.
  AddParty(Customers(), "001", "城西商场", "CXSC", 100);
  AddParty(Suppliers(), "002", "华南鞋业", "HNXY", 200);
  AddParty(Receivables(), "003", "李会计", "LKJ", 50);
  AddStaff("1", "王出纳");
  damage_sweep::SweepDamagedFiles({folder.path(), "", &registry}, [this] { WalkFinanceWindow(); });
}

TEST_F(FinanceEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddParty(Customers(), "001", "城西商场", "CXSC", 100);
  AddParty(Suppliers(), "002", "华南鞋业", "HNXY", 200);
  AddParty(Receivables(), "003", "李会计", "LKJ", 50);
  AddStaff("1", "王出纳");
  write_refusal::SweepRefusedWrites({folder.path(), "财务单据"}, [this] { WalkFinanceWindow(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(FinanceEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  // Lists with names in them, so one read as empty shows.
  AddParty(Customers(), "001", "城西商场", "CXSC", 100);
  AddParty(Suppliers(), "002", "华南鞋业", "HNXY", 200);
  AddParty(Receivables(), "003", "李会计", "LKJ", 50);
  AddStaff("1", "王出纳");
  said_stored::SweepWalk({folder.path(), ""}, [this] { WalkFinanceWindow(); });
}

}  // namespace
