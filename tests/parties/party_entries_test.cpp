// A walk over the customer area's windows: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "parties/card_windows.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_query_window.h"
#include "parties/level_window.h"
#include "parties/other_receivable_window.h"
#include "parties/party_tables.h"
#include "parties/points_window.h"
#include "parties/region_window.h"
#include "parties/supplier_category_window.h"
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

// The settings windows the customer hub and the supplier window open.
TEST_F(PartyEntriesTest, EveryBoxOfThePartySettingWindowsTakesNoMoreThanItsFieldHolds) {
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  const auto check = [this](auto& window, const std::string& name) {
    ASSERT_TRUE(window.Create()) << name;
    window.form.Show();
    rt::test::ProcessPendingEvents();
    Check(window.form.Handle(), name);
  };
  tarvin::RegionWindow regions(module, 0);
  check(regions, "销售区域");
  tarvin::LevelWindow levels(module, 0);
  check(levels, "客户级别");
  tarvin::PointsWindow points(module, 0);
  check(points, "积分设置");
  tarvin::CardWindow cards(module, 0);
  check(cards, "储值卡");
  tarvin::CardTopUpWindow top_up(cards);
  check(top_up, "储值卡充值");
  module.OpenCustomerModule(tarvin::PartyKind::kCustomers);
  tarvin::CustomerQueryWindow query(*module.Hub());
  check(query, "客户查询");
  module.OpenCustomerModule(tarvin::PartyKind::kSuppliers);
  tarvin::SupplierCategoryWindow categories(*module.Suppliers());
  check(categories, "供应商分类");
}

}  // namespace
