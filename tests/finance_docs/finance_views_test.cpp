// A finance document's save changes a party's balance that another sub-application's window may
// show: the open supplier list follows it, and so do the record boxes still showing the supplier
// as loaded, so a later 修改 there writes no stale balance back.
#include <gtest/gtest.h>

#include "finance_docs/finance_doc_types.h"
#include "finance_window_fixture.h"
#include "parties/parties_entry.h"
#include "parties/supplier_window.h"
#include "runtime/grid/grid.h"

namespace {

using tarvin::FinanceDocWindow;
namespace fin_type = tarvin::fin_type;

class FinanceViewsTest : public finance_test::FinanceWindowFixture {
 protected:
  FinanceViewsTest() {
    AddParty(Suppliers(), "G001", "甲厂", "jc", 500);
    rt::TableFile accounts;
    EXPECT_TRUE(accounts.Open(customers.DetailAccountTable(), ""));
    EXPECT_TRUE(accounts.Append({"", "", "应付账款", "甲厂", 500.0, "假"}));
  }

  // The supplier window with 甲厂 found by its quick code, its row current and in the boxes.
  tarvin::SupplierWindow& OpenSuppliers() {
    customers.OpenCustomerModule(tarvin::PartyKind::kSuppliers);
    tarvin::SupplierWindow& window = *customers.Suppliers();
    window.ShowPanel(tarvin::SupplierWindow::kQueryPage);
    window.供应查询编辑框.SetText("jc");
    rt::GridMoveCursor(window.供应查询表.Grid(), 1, 0);
    window.OpenQueried();
    window.ShowPanel(tarvin::SupplierWindow::kRecordPage);
    return window;
  }

  // 付货款 of 200 to 甲厂, saved from the finance window.
  void PaySupplier() {
    FinanceDocWindow& w = Open();
    ChooseType(w, fin_type::k付货款);
    w.单位名称框.SetListIndex(0);
    w.实际发生金额.SetText("200");
    w.组合框6.SetListIndex(0);
    w.单据编号框.SetText("FH080305t1");
    w.FinanceReceiptText();
    AnswerBox();
    w.FinanceSaveDispatch();
  }

  tarvin::CustomerModule customers{context};
};

TEST_F(FinanceViewsTest, APaymentReachesTheOpenSupplierListAndItsUneditedBoxes) {
  tarvin::SupplierWindow& suppliers = OpenSuppliers();
  ASSERT_EQ(rt::GridCellText(suppliers.Grid(), 1, 6), "500");
  ASSERT_EQ(suppliers.账款编辑框11.Text(), "500");
  suppliers.电话编辑框11.SetText("021-9");  // being edited while the payment is saved

  PaySupplier();
  ASSERT_EQ(Boxes(), (std::vector<finance_test::Box>{{"保存成功", 0}}));
  EXPECT_EQ(rt::GridCellText(suppliers.Grid(), 1, 6), "300");
  EXPECT_EQ(suppliers.账款编辑框11.Text(), "300");
  EXPECT_EQ(suppliers.电话编辑框11.Text(), "021-9");

  suppliers.Modify();
  EXPECT_EQ(FieldOf(Suppliers(), 1, "挂账金额"), "300");
  EXPECT_EQ(FieldOf(Suppliers(), 1, "联系电话"), "021-9");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
