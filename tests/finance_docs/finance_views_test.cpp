// A finance document's save changes a party's balance that another sub-application's window may
// show: the open supplier and other-receivables lists follow it, and so do the record boxes still
// showing the party as loaded, so a later 修改 there writes no stale balance back.
#include <gtest/gtest.h>

#include "finance_docs/finance_doc_types.h"
#include "finance_window_fixture.h"
#include "parties/other_receivable_window.h"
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
    AddParty(Receivables(), "E001", "员工甲", "ygj", 100);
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

  // The other-receivables window with 员工甲 found by its quick code and in the boxes.
  tarvin::OtherReceivableWindow& OpenReceivables() {
    customers.OpenCustomerModule(tarvin::PartyKind::kOtherReceivables);
    tarvin::OtherReceivableWindow& window = *customers.OtherReceivables();
    window.应收查询编辑框.SetText("ygj");
    rt::GridMoveCursor(window.应收查询表.Grid(), 1, 0);
    window.Pick();
    return window;
  }

  // A document of the type for the first party of its list, saved from the finance window.
  void SaveDocument(int type, const std::string& amount, const std::string& number) {
    FinanceDocWindow& w = Open();
    ChooseType(w, type);
    w.单位名称框.SetListIndex(0);
    w.实际发生金额.SetText(amount);
    w.组合框6.SetListIndex(0);
    w.单据编号框.SetText(number);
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

  SaveDocument(fin_type::k付货款, "200", "FH080305t1");
  ASSERT_EQ(Boxes(), (std::vector<finance_test::Box>{{"保存成功", 0}}));
  EXPECT_EQ(rt::GridCellText(suppliers.Grid(), 1, 6), "300");
  EXPECT_EQ(suppliers.账款编辑框11.Text(), "300");
  EXPECT_EQ(suppliers.电话编辑框11.Text(), "021-9");

  suppliers.Modify();
  EXPECT_EQ(FieldOf(Suppliers(), 1, "挂账金额"), "300");
  EXPECT_EQ(FieldOf(Suppliers(), 1, "联系电话"), "021-9");
  EXPECT_TRUE(surprises.empty());
}

// An employee's loan raises the balance the open other-receivables window shows.
TEST_F(FinanceViewsTest, ALoanReachesTheOpenOtherReceivablesWindow) {
  tarvin::OtherReceivableWindow& receivables = OpenReceivables();
  ASSERT_EQ(receivables.名称编辑框11.Text(), "员工甲");
  ASSERT_EQ(receivables.账款编辑框11.Text(), "100");

  SaveDocument(fin_type::k职工借款, "50", "FJ080305t1");
  ASSERT_EQ(Boxes(), (std::vector<finance_test::Box>{{"保存成功", 0}}));
  EXPECT_EQ(rt::GridCellText(receivables.Grid(), 1, 5), "150");
  EXPECT_EQ(receivables.账款编辑框11.Text(), "150");

  AnswerBox();  // "完成！"
  receivables.Modify();
  EXPECT_EQ(FieldOf(Receivables(), 1, "挂账金额"), "150");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
