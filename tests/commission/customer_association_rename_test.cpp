// A customer's association in 业务附加管理 (tck\glyg) is held under her name: a rename carries it, so
// a sale to her under the new name still finds the association and its raised discount.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "commission/commission_tables.h"
#include "core/key_change.h"
#include "documents/window_fixture.h"
#include "parties/party_tables.h"

namespace {

class CustomerAssociationRenameTest : public documents_test::WindowFixture {
 protected:
  // The association's discount on a new sale to the first listed customer: her name, the
  // association chosen, the discount cell.
  std::string AssociationDiscount(const std::string& expected_name) {
    tarvin::DocumentWindow& w = Open(tarvin::DocumentMode::kSales);
    rt::test::Click(w.单位按钮.Handle());
    EXPECT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
    EXPECT_EQ(w.HeaderCell(1, 1), expected_name);
    rt::test::Click(w.关联按钮.Handle());
    EXPECT_TRUE(w.变动列表框.Visible());
    EXPECT_EQ(w.变动列表框.ItemText(0), expected_name) << "the association lists her by the name she has";
    EXPECT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), 0));
    EXPECT_EQ(w.HeaderCell(2, 3), expected_name);
    return w.BottomCell(1, 3);
  }
};

TEST_F(CustomerAssociationRenameTest, ARenamedCustomerKeepsHerAssociationsDiscountOnANewSale) {
  tarvin::RegisterPartyKeyHolders(context.key_holders);
  tarvin::RegisterCommissionKeyHolders(context.key_holders);
  tarvin::RegisterAccountingKeyHolders(context.key_holders);  // a customer's names are details
  const std::string before = AssociationDiscount("张三服饰");
  ASSERT_NE(before, window->QueryCell(2, 5)) << "the association raises her level's discount";

  // The rename every customer modify runs (RunPartyKeyChange): the record and every holder.
  tarvin::KeyChange rename;
  rename.kind = tarvin::KeyKind::kCustomer;
  rename.keys = {tarvin::KeyRef{"800001", "张三服饰", {}}};
  rename.rename_to = "张三新装";
  rename.own_tables = {Customers()};
  ASSERT_EQ(tarvin::ChangeKey(context, rename).outcome, tarvin::KeyOutcome::kDone);
  EXPECT_EQ(Column(rt::JoinPath(context.commission_folder, "glyg.edb"), "附加对象名称"),
            (std::vector<std::string>{"张三新装"}));

  EXPECT_EQ(AssociationDiscount("张三新装"), before);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
