// The print sweep of the finance documents: document A of one type, then document B of every type
// (another party, other figures, other people in every box), each made out with 开单 and printed
// from the window. B's form shows B's own name, number, amount and balance, and no text of it
// holds a value that only document A had.
#include <set>

#include "finance_docs/finance_doc_types.h"
#include "finance_window_fixture.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/number_text.h"
#include "runtime/win/window.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocWindow;
namespace fin_type = tarvin::fin_type;

const int kTypes[] = {fin_type::k收货款,   fin_type::k其他收入, fin_type::k存款转现金, fin_type::k付货款,
                      fin_type::k职工借款, fin_type::k日常报销, fin_type::k现金转存款, fin_type::k借款报销};

// One document's own values: its party (by the table its type lists) and every box typed.
struct Values {
  std::string customer, supplier, receivable, typed_name;
  std::string customer_balance, supplier_balance, receivable_balance;
  std::string number, amount, expense;
  std::string purpose, remark, department, attachments, accountant, cashier, auditor, handler;
};

const Values kA{"城西商场", "红星鞋厂", "王五",   "甲名称", "1500", "1200",   "130",    "AA0001", "123",
                "111",      "甲用途",   "甲备注", "甲部门", "17",   "甲会计", "甲出纳", "甲审核", "甲经办"};
const Values kB{"城东百货", "蓝天布行", "赵六",   "乙名称", "800", "700",    "60",     "BB0002", "456",
                "45",       "乙用途",   "乙备注", "乙部门", "29",  "乙会计", "乙出纳", "乙审核", "乙经办"};

class FinancePrintSweepTest : public FinanceWindowFixture {
 protected:
  FinancePrintSweepTest() {
    for (const Values* v : {&kA, &kB}) {
      const std::string tag = v == &kA ? "1" : "2";
      AddParty(Customers(), "K00" + tag, v->customer, "kh" + tag, rt::TextToNumber(v->customer_balance));
      AddParty(Suppliers(), "G00" + tag, v->supplier, "gy" + tag, rt::TextToNumber(v->supplier_balance));
      AddParty(Receivables(), "Y00" + tag, v->receivable, "ys" + tag,
               rt::TextToNumber(v->receivable_balance));
    }
  }
  ~FinancePrintSweepTest() override {
    for (rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  }

  // The party a type names: a listed customer, supplier or receivable, or a name typed.
  static const std::string& PartyOf(int type, const Values& v) {
    switch (type) {
      case fin_type::k收货款:
        return v.customer;
      case fin_type::k付货款:
        return v.supplier;
      case fin_type::k职工借款:
      case fin_type::k借款报销:
        return v.receivable;
      default:
        return v.typed_name;
    }
  }
  static const std::string& BalanceOf(int type, const Values& v) {
    return type == fin_type::k收货款   ? v.customer_balance
           : type == fin_type::k付货款 ? v.supplier_balance
                                       : v.receivable_balance;
  }

  // Makes the document out as the user does and returns the texts of its printed form.
  std::vector<std::string> MakeOutAndPrint(FinanceDocWindow& w, int type, const Values& v) {
    ChooseType(w, type);
    const std::string& party = PartyOf(type, v);
    const int listed = w.单位名称框.FindItem(party);
    if (listed >= 0)
      w.单位名称框.SetListIndex(listed);
    else
      w.单位名称框.SetText(party);
    EXPECT_EQ(w.单位名称框.Text(), party);
    w.实际发生金额.SetText(v.amount);
    w.费用金额框.SetText(v.expense);
    w.资金平衡框.SetListIndex(1);
    w.组合框6.SetListIndex(0);
    w.numbering_check.Checked(1);
    w.单据编号框.SetText(v.number);
    for (const auto& [box, text] : {std::pair{&w.用途框, v.purpose}, std::pair{&w.备注框, v.remark},
                                    std::pair{&w.部门框, v.department}, std::pair{&w.附件框, v.attachments}})
      box->SetText(text);
    for (const auto& [box, text] : {std::pair{&w.会计框, v.accountant}, std::pair{&w.出纳框, v.cashier},
                                    std::pair{&w.审核框, v.auditor}, std::pair{&w.经手框, v.handler}})
      box->SetText(text);
    w.FinanceReceiptText();
    const rt::HWND preview = w.PrintPreview();
    EXPECT_NE(preview, 0u);
    std::vector<std::string> texts;
    if (const rt::print::Document* document = rt::print::PreviewDocument(preview))
      for (const rt::print::Page& page : document->pages)
        for (const rt::print::TextItem* item : report_test::TextsOf(page)) texts.push_back(item->text);
    rt::DestroyWindow(preview);
    return texts;
  }
};

TEST_F(FinancePrintSweepTest, EveryFormShowsItsOwnDocumentAfterAnyOther) {
  FinanceDocWindow& w = Open();
  for (const int a_type : kTypes)
    for (const int b_type : kTypes) {
      SCOPED_TRACE(std::to_string(a_type) + " then " + std::to_string(b_type));
      const std::vector<std::string> a_texts = MakeOutAndPrint(w, a_type, kA);
      ASSERT_FALSE(a_texts.empty());
      const std::vector<std::string> b_texts = MakeOutAndPrint(w, b_type, kB);
      ASSERT_FALSE(b_texts.empty());
      const auto printed = [&b_texts](const std::string& part) {
        return std::any_of(b_texts.begin(), b_texts.end(),
                           [&part](const std::string& text) { return text.find(part) != std::string::npos; });
      };
      // B's own: its number, party, amount, and the people who sign it.
      EXPECT_TRUE(printed(kB.number));
      // A claim against a loan names the department, not the employee.
      if (b_type != fin_type::k借款报销) EXPECT_TRUE(printed(PartyOf(b_type, kB)));
      EXPECT_TRUE(printed(b_type == fin_type::k借款报销 ? kB.expense : kB.amount));
      EXPECT_TRUE(printed(kB.accountant) && printed(kB.cashier) && printed(kB.auditor) &&
                  printed(kB.handler));
      if (b_type == fin_type::k收货款)
        EXPECT_TRUE(printed("上次往来余额：" + kB.customer_balance + "元。")) << "B's party's balance";
      // Nothing of A's.
      std::vector<std::string> a_only = {PartyOf(a_type, kA), kA.number,  kA.amount,     kA.expense,
                                         kA.purpose,          kA.remark,  kA.department, kA.attachments,
                                         kA.accountant,       kA.cashier, kA.auditor,    kA.handler};
      if (a_type == fin_type::k收货款 || a_type == fin_type::k付货款 || a_type == fin_type::k职工借款 ||
          a_type == fin_type::k借款报销)
        a_only.push_back(BalanceOf(a_type, kA));
      for (const std::string& a : a_only)
        for (const std::string& text : b_texts)
          EXPECT_EQ(text.find(a), std::string::npos) << "document A's " << a << " in " << text;
      ASSERT_FALSE(HasFailure());
    }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace finance_test
