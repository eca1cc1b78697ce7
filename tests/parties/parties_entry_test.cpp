#include "parties/parties_entry.h"

#include <gtest/gtest.h>

#include "core/year_letters.h"
#include "parties/customer_hub_window.h"
#include "parties_fixture.h"
#include "runtime/text/clock.h"

namespace {

class CustomerEntryTest : public parties_test::PartiesFixture {
 protected:
  CustomerEntryTest() : PartiesFixture(/*keyed=*/true) {}
  ~CustomerEntryTest() override { rt::SetClockForTest(std::nullopt); }
};

TEST_F(CustomerEntryTest, EveryValueOfTheContextReachesTheModule) {
  rt::SetClockForTest(rt::DateTime::FromParts(2024, 3, 7, 10, 0, 0));
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 0, 1}};
  module.OpenCustomerModule(2);
  EXPECT_EQ(module.Mode(), 2);
  EXPECT_EQ(module.CustomerFolder(), folder.path() + "\\khk");
  EXPECT_EQ(module.GoodsFolder(), folder.path() + "\\spk");
  EXPECT_EQ(module.AccountingFolder(), folder.path() + "\\hsk");
  EXPECT_EQ(module.SupplierFolder(), folder.path() + "\\gyk");
  EXPECT_EQ(module.OperatorName(), "张会计");
  EXPECT_EQ(module.ReceivingUnitName(), "城东服饰店");
  EXPECT_EQ(module.YearDocumentTable(), folder.path() + "\\spk\\" + tarvin::YearLetters(2024) + "spltt.edb");
  // The table password opens the keyed tables, and only it.
  rt::TableFile table;
  EXPECT_TRUE(module.OpenTable(module.CustomerTable(), table));
  EXPECT_FALSE(table.Open(module.CustomerTable(), ""));
  // The rights are taken at a customer entry only.
  EXPECT_EQ(module.Rights(), (tarvin::CustomerRights{false, false, false}));
}

TEST_F(CustomerEntryTest, CustomerRightsSurviveSupplierAndOtherEntries) {
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 0, 1}};
  module.OpenCustomerModule(1);
  ASSERT_NE(module.Hub(), nullptr);
  EXPECT_EQ(module.Rights(), (tarvin::CustomerRights{true, false, true}));
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {0, 1, 0}};
  module.OpenCustomerModule(2);
  module.OpenCustomerModule(3);
  EXPECT_EQ(module.Rights(), (tarvin::CustomerRights{true, false, true}));
  // A second customer entry takes the rights as they are now and activates the open hub.
  tarvin::CustomerHubWindow* hub = module.Hub();
  module.OpenCustomerModule(1);
  EXPECT_EQ(module.Hub(), hub);
  EXPECT_EQ(module.Rights(), (tarvin::CustomerRights{false, true, false}));
  // Closed, the next entry opens a new one; an unknown mode opens nothing.
  hub->form.Close();
  EXPECT_EQ(module.Hub(), nullptr);
  module.OpenCustomerModule(7);
  EXPECT_EQ(module.Hub(), nullptr);
  module.OpenCustomerModule(1);
  EXPECT_NE(module.Hub(), nullptr);
}

}  // namespace
