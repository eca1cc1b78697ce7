// The printed forms through the window: what the preview holds, and bb.grf afterwards.
#include "core/report_template.h"
#include "finance_docs/finance_report.h"
#include "finance_window_fixture.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/win/window.h"

namespace finance_test {
namespace {

using tarvin::FinanceDocWindow;
namespace fin_type = tarvin::fin_type;

// Fills in the finance document window as a user does and reads the text of the print preview, so
// the checks are on the printed pages and not on the boxes alone.
class FinancePrintTest : public FinanceWindowFixture {
 protected:
  // The document the preview of the window's current document holds; the preview is closed.
  rt::print::Document Preview(FinanceDocWindow& w) {
    const rt::HWND preview = w.PrintPreview();
    EXPECT_NE(preview, 0);
    const rt::print::Document* document = rt::print::PreviewDocument(preview);
    // The document is copied before the preview it came from is destroyed. Without a document the
    // copy is empty, so the callers' page checks fail and no null pointer is read.
    rt::print::Document copy = document ? *document : rt::print::Document{};
    rt::DestroyWindow(preview);
    return copy;
  }
};

TEST_F(FinancePrintTest, AReceiptPrintsThreePartsOnOneSheet) {
  AddParty(Customers(), "K001", "城西商场", "cxsc", 1500);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k收货款);
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("1200");
  w.组合框6.SetListIndex(0);
  w.单据编号框.SetText("SH080305t1");
  w.用途框.SetText("三月货款");
  // Builds the reconciliation text from the boxes, so it comes after they are filled: a balance of
  // 1500 less the 1200 received gives the 300 expected on each part.
  w.FinanceReceiptText();
  const rt::print::Document document = Preview(w);
  // An ASSERT, because the loop below indexes pages 0 to 2.
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_EQ(document.SheetCount(), 1);
  for (int part = 1; part <= 3; ++part) {
    SCOPED_TRACE(part);
    const rt::print::Page& page = document.pages[part - 1];
    const std::string texts = report_test::AllTexts(page);
    EXPECT_NE(texts.find("第" + std::to_string(part) + "联"), std::string::npos) << texts;
    EXPECT_NE(texts.find("壹仟贰佰元整"), std::string::npos);
    EXPECT_NE(texts.find("城西商场"), std::string::npos);
    EXPECT_NE(texts.find("城东服饰店"), std::string::npos);
    EXPECT_NE(texts.find("No.SH080305t1"), std::string::npos);
    EXPECT_NE(texts.find("上次往来余额：1500元。累计对账余额：300元。"), std::string::npos);
  }
  // No template text stays on disk.
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(Path("grf\\bb.grf"), bytes));
  EXPECT_EQ(bytes, tarvin::FixedReportPicture());
}

TEST_F(FinancePrintTest, APaymentPrintsOneFormAndAClaimItsShorterText) {
  AddParty(Suppliers(), "G001", "红星鞋厂", "hxxc", 1200);
  AddParty(Receivables(), "Y001", "王五", "ww", 100);
  FinanceDocWindow& w = Open();
  ChooseType(w, fin_type::k付货款);
  w.单位名称框.SetListIndex(0);
  w.实际发生金额.SetText("500");
  w.附件框.SetText("2");
  rt::print::Document document = Preview(w);
  ASSERT_EQ(document.pages.size(), 1u);
  std::string texts = report_test::AllTexts(document.pages[0]);
  EXPECT_NE(texts.find("付 款 凭 单"), std::string::npos);
  EXPECT_NE(texts.find("伍佰元整"), std::string::npos);
  EXPECT_NE(texts.find("货款"), std::string::npos);

  ChooseType(w, fin_type::k借款报销);
  w.单位名称框.SetListIndex(0);
  w.资金平衡框.SetListIndex(1);
  // The loan is 100 and the bills come to 130, so choice 1 pays the missing 30 out in cash. The
  // capitals must spell the expense of 130, not the 30 in this box.
  w.实际发生金额.SetText("30");
  w.费用金额框.SetText("130");
  document = Preview(w);
  ASSERT_EQ(document.pages.size(), 1u);
  texts = report_test::AllTexts(document.pages[0]);
  EXPECT_NE(texts.find("费 用 报 销 单"), std::string::npos);
  EXPECT_NE(texts.find("壹佰叁拾元整"), std::string::npos);
  // The claim's footer: 会计, 出纳, 审核, 经办 and 领款人, in that order.
  w.会计框.SetText("钱会计");
  w.审核框.SetText("孙审核");
  w.经手框.SetText("周经办");
  // A new preview is needed because the earlier texts were taken before the signers were typed. 出纳
  // is left empty, and its label must still be printed in its place.
  texts = report_test::AllTexts(Preview(w).pages.at(0));
  EXPECT_NE(texts.find("会计：钱会计|出纳：|审核：孙审核|经办：周经办|领款人："), std::string::npos) << texts;
  // The initialisation writes its shorter text into 对账信息框, which a save stores.
  EXPECT_EQ(w.对账信息框.Text(),
            "共借款￥：100元，本次报销人民币(小写)：￥130元。退给现金30元。上次单据编号为：。尚有余额：0。");
  // 100 lent plus 30 paid out less 130 of bills.
  EXPECT_EQ(w.累计对账框.Text(), "0");
}

TEST_F(FinancePrintTest, EveryFormLoads) {
  for (tarvin::FinanceForm form : {tarvin::FinanceForm::kReceipt, tarvin::FinanceForm::kPaymentForm,
                                   tarvin::FinanceForm::kBankForm, tarvin::FinanceForm::kExpenseClaim}) {
    rt::report::Report report;
    EXPECT_TRUE(tarvin::LoadFinanceForm(folder.path(), report, form)) << report.LastError();
    for (const std::string& name : tarvin::FinanceReportFieldNames()) {
      const bool seventeen =
          form == tarvin::FinanceForm::kPaymentForm || form == tarvin::FinanceForm::kExpenseClaim;
      // 部门 and 项目 are required only of the payment form and the claim. The other two forms may
      // lack them, while the remaining names must be found in all four.
      if (!seventeen && (name == "部门" || name == "项目")) continue;
      EXPECT_TRUE(report.FieldByName(name).IsValid()) << name;
    }
  }
}

}  // namespace
}  // namespace finance_test
