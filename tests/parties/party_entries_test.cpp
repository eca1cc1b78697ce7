// A walk over the customer area's windows: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "parties/customer_hub_window.h"
#include "parties/other_receivable_window.h"
#include "parties/party_tables.h"
#include "parties/supplier_window.h"
#include "parties_fixture.h"
#include "support/entry_walk.h"

namespace {

class PartyEntriesTest : public parties_test::PartiesFixture {
 protected:
  PartyEntriesTest() {
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  void Check(rt::HWND form, const std::string& name) {
    entry_walk::ExpectEntriesDeclared(form, name, registry);
  }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(PartyEntriesTest, EveryBoxOfThePartyWindowsTakesNoMoreThanItsFieldHolds) {
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  module.OpenCustomerModule(tarvin::PartyKind::kCustomers);
  ASSERT_NE(module.Hub(), nullptr);
  Check(module.Hub()->form.Handle(), "客户");
  module.OpenCustomerModule(tarvin::PartyKind::kSuppliers);
  ASSERT_NE(module.Suppliers(), nullptr);
  Check(module.Suppliers()->form.Handle(), "供应商");
  module.OpenCustomerModule(tarvin::PartyKind::kOtherReceivables);
  ASSERT_NE(module.OtherReceivables(), nullptr);
  Check(module.OtherReceivables()->form.Handle(), "其他应收");
}

}  // namespace
