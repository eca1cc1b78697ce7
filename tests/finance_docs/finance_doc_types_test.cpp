/*
 * Checks the list of finance document types against literal values, and the document numbers built
 * from their codes. The position in the list that FinanceTypeItems returns ties the parts
 * together: the same index picks the item text, the type record and the two-letter code, and that
 * code opens the number. Reordering the list therefore breaks these cases.
 */
#include "finance_docs/finance_doc_types.h"

#include <gtest/gtest.h>

namespace tarvin {
namespace {

using enum FinanceNameSource;
using enum FinanceForm;

TEST(FinanceDocTypes, EachItemGivesItsCaptionsPanelsNamesCodeAndForm) {
  struct Case {
    int index;
    const char* name;
    const char* code;
    const char* title;
    const char* name_caption;
    FinanceNameSource names;
    bool fund_type;
    bool expense;
    const char* amount_caption;
    FinanceForm form;
  };
  const Case cases[] = {
      {0, "收货款", "SH", "收款收据", "付款单位", kCustomers, true, false, "金额", kReceipt},
      {1, "其他收入", "ST", "其他收款收据", "付款人", kStaff, false, false, "金额", kReceipt},
      {2, "存款转现金", "ZX", "银行提款单", "银行账号", kBankAccounts, false, false, "金额", kBankForm},
      {4, "付货款", "FH", "付款单据", "收款单位", kSuppliers, true, false, "金额", kPaymentForm},
      {5, "职工借款", "FJ", "借款凭据", "借款人", kOtherReceivables, false, false, "金额", kPaymentForm},
      {6, "日常报销", "TX", "付款凭据", "费用科目", kExpenseAccounts, false, false, "金额", kExpenseClaim},
      {7, "现金转存款", "ZY", "存款凭据", "银行账号", kBankAccounts, false, false, "金额", kBankForm},
      {9, "借款报销", "TJ", "借款报销单", "付款人", kOtherReceivables, false, true, "退回现金数",
       kExpenseClaim},
  };
  const std::vector<std::string> items = FinanceTypeItems();
  // An ASSERT, because the loops below read items up to index 9: eight types and two separators.
  ASSERT_EQ(items.size(), 10u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FinanceDocumentType* type = FinanceTypeAt(c.index);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(items[c.index], c.name);
    // Both sides are pointers, so the lookup by name has to return the very record the index
    // gives, not an equal copy.
    EXPECT_EQ(FinanceTypeNamed(c.name), type);
    EXPECT_EQ(FinanceDocTypeCode(c.index), c.code);
    EXPECT_EQ(type->title, c.title);
    EXPECT_EQ(type->name_caption, c.name_caption);
    EXPECT_EQ(type->names, c.names);
    EXPECT_EQ(type->fund_type_panel, c.fund_type);
    EXPECT_EQ(type->expense_panels, c.expense);
    EXPECT_EQ(type->amount_caption, c.amount_caption);
    EXPECT_EQ(type->form, c.form);
  }
  for (int separator : {3, 8}) {
    EXPECT_EQ(items[separator], "————");
    EXPECT_EQ(FinanceTypeAt(separator), nullptr);
    EXPECT_EQ(FinanceDocTypeCode(separator), "");
  }
  EXPECT_EQ(FinanceTypeNamed("————"), nullptr);
  EXPECT_EQ(FinanceDocTypeCode(-1), "");
  EXPECT_EQ(FinanceDocTypeCode(10), "");
}

TEST(FinanceDocTypes, TheNumberTakesCodeYearMonthDayAndSerial) {
  // The year keeps its last two digits, month and day are padded to two, and the serial follows
  // the t unpadded: 2008, 3, 5 and 3 give 080305t3.
  EXPECT_EQ(FinanceDocNumberText(0, "2008", "3", "5", 3), "SH080305t3");
  EXPECT_EQ(FinanceDocNumberText(1, "2024", "12", "1", 1), "ST241201t1");
  EXPECT_EQ(FinanceDocNumberText(9, "2024", "3", "15", 12), "TJ240315t12");
}

}  // namespace
}  // namespace tarvin
