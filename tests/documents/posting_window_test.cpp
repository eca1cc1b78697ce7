// PostDocument on the document window: a posted sale prints at once when asked and leaves the
// window ready for the next document; a failed one shows its messages and keeps the lines as they
// were, the kit line's rate included.
#include <gtest/gtest.h>

#include "documents/drafts.h"
#include "documents/posting/posting.h"
#include "posting_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;
using tarvin::DocumentWindow;
namespace line_col = tarvin::line_col;

class PostingWindowTest : public documents_test::PostingFixture {
 protected:
  // A retail sale on screen: 3 × A001 and two kits whose component is B001, paid in cash.
  DocumentWindow& OpenSale(const std::string& component = "B001") {
    DocumentWindow& w = Open(DocumentMode::kSales);
    const tarvin::PostingDocument d = Document(tarvin::doc_type::kRetail);
    ShowHeader(w, d);
    w.SetBottomCell(0, 3, "250");
    w.库存成本框.SetText("100");
    tarvin::DocLine kit = Line("T001", 2);
    kit[line_col::kFlags] = kKit;
    kit[line_col::kDiscount] = "0.9";
    kit[line_col::kRate] = "10";
    kit[line_col::kStockAmount] = component + "*0|0|0|0|0|0|0|0*1*20***1*1";
    kit[line_col::kTotalAmount] = component + "*B01*扣子*白*L*1*个*50*20****0.1***HB";
    for (const tarvin::DocLine& line : {Line("A001"), kit}) {
      const rt::GridHandle grid = w.物流高级表.Grid();
      tarvin::SetGridLine(grid, rt::GridAppendRow(grid), line);
    }
    tarvin::DocumentState& s = State();
    s.identity.SetType(tarvin::doc_type::kRetail);
    s.choice.SetWarehouse("401");
    s.handover.SetAmounts({250, 250, 0, 0, 0, 0});
    s.handover.SetPostingHint("结账时的提示");
    documents->Hooks().print_document = [this](DocumentWindow& window, const std::string& hint) {
      printed.push_back(hint + "/" + rt::GridCellText(window.物流高级表.Grid(), 2, line_col::kRate));
    };
    return w;
  }

  std::vector<std::string> printed;
};

TEST_F(PostingWindowTest, APostedSalePrintsAtOnceWhenAskedAndResetsTheWindow) {
  ASSERT_TRUE(
      rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "商品单据设置", "立即打印", "是"));
  DocumentWindow& w = OpenSale();
  documents->Hooks().post_document(w);
  EXPECT_TRUE(State().handover.PostingStepOk());
  // The preview is of the posted document: its stored hint, the kit's rate × discount.
  EXPECT_EQ(printed, std::vector<std::string>{"结账时的提示/9"});
  EXPECT_EQ(rt::GridRowCount(w.物流高级表.Grid()), 1);
  EXPECT_TRUE(w.正在编辑单据框.Text().empty());
  EXPECT_EQ(GoodsField("A001", "K401数量"), "7");
  EXPECT_EQ(GoodsField("B001", "K401数量"), "8");
  EXPECT_EQ(Column(YearLines(DocumentMode::kSales), "编号"), (std::vector<std::string>{"A001", "B001"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(PostingWindowTest, WithoutImmediatePrintNothingOpens) {
  DocumentWindow& w = OpenSale();
  documents->Hooks().post_document(w);
  EXPECT_TRUE(State().handover.PostingStepOk());
  EXPECT_TRUE(printed.empty());
}

TEST_F(PostingWindowTest, AFailedPostingShowsItsMessagesAndKeepsTheLines) {
  DocumentWindow& w = OpenSale("Z999");
  const std::vector<tarvin::DocLine> lines = tarvin::GridLines(w.物流高级表.Grid());
  ExpectBox();
  ExpectBox();
  documents->Hooks().post_document(w);
  EXPECT_FALSE(State().handover.PostingStepOk());
  EXPECT_EQ(rt::test::SeenTexts(script), (std::vector<std::string>{"编号不存在", "处理仓库数据失败"}));
  EXPECT_EQ(tarvin::GridLines(w.物流高级表.Grid()), lines) << "the kit's rate is not discounted twice";
  EXPECT_EQ(GoodsField("A001", "K401数量"), "10");
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(surprises.empty());
}

// The whole road of a retail sale: executed on the window, settled in the real checkout and posted
// by its 结帐, into stock, the year tables and balanced vouchers, and the window reset.
TEST_F(PostingWindowTest, ARetailSaleGoesFromCheckoutIntoTheBooks) {
  DocumentWindow& w = Open(DocumentMode::kSales);
  ChooseType(0);
  ASSERT_EQ(State().identity.Type(), tarvin::doc_type::kRetail);
  const tarvin::PostingDocument d = Document(tarvin::doc_type::kRetail);
  w.SetHeaderCell(0, 3, d.number);
  w.正在编辑单据框.SetText(d.number);
  w.SetHeaderCell(1, 1, d.party);
  w.SetHeaderCell(2, 1, d.warehouse);
  w.SetQueryCell(0, 1, d.party_code);
  State().choice.SetWarehouse("401");
  const rt::GridHandle grid = w.物流高级表.Grid();
  tarvin::SetGridLine(grid, rt::GridAppendRow(grid), Line("A001"));
  w.SetBottomCell(0, 3, "150");

  w.ExecuteDocument();
  const rt::HWND checkout = rt::test::FindForm("结账");
  ASSERT_NE(checkout, 0u) << rt::test::SeenTexts(script).size();
  const std::string number = w.HeaderCell(0, 3);  // the number the window handed over
  EXPECT_EQ(rt::test::ControlText(rt::FindControl(checkout, "结账现收金额")), "150");
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();

  EXPECT_TRUE(State().handover.PostingStepOk());
  EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the sale is posted";
  EXPECT_TRUE(w.单据工具条.Enabled());
  EXPECT_EQ(rt::GridRowCount(grid), 1) << "the window is ready for the next document";
  EXPECT_EQ(GoodsField("A001", "K401数量"), "7");
  EXPECT_EQ(Column(YearHeaders(DocumentMode::kSales), "单据号"), std::vector<std::string>{number});
  ASSERT_FALSE(VoucherLines().empty());
  for (const auto& [number, imbalance] : Imbalances()) EXPECT_NEAR(imbalance, 0, 1e-7) << number;
  EXPECT_TRUE(surprises.empty());
}

// The reconciliation hint goes into every voucher line's 100-byte 对账信息. The program composes it
// (the title, the last number, the balances), so a longer one is kept to the start that fits, cut
// at a character boundary, and the sale posts: a customer owing 123456.78 under the title
// "往来对账：" gives 101 bytes.
TEST_F(PostingWindowTest, AWholesaleSaleWhoseHintIsLongerThanTheVoucherFieldPostsWithItCut) {
  ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(context.sales_folder, "zovo.ini"), "商品单据设置", "信息标题",
                               "往来对账："));
  {
    rt::TableFile customers;
    ASSERT_TRUE(customers.Open(Customers(), ""));
    ASSERT_TRUE(customers.First());
    ASSERT_TRUE(
        customers.Write({{"挂账金额", rt::Value(123456.78)}, {"上次单据号", rt::Value("PF250301t13")}}));
  }
  DocumentWindow& w = Open(DocumentMode::kSales);
  ChooseType(1);
  ASSERT_EQ(State().identity.Type(), tarvin::doc_type::kWholesale);
  rt::test::Click(w.单位按钮.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(w.单位列表框.Handle(), 0));
  ASSERT_EQ(w.HeaderCell(1, 1), "张三服饰");
  const tarvin::PostingDocument d = Document(tarvin::doc_type::kWholesale);
  w.SetHeaderCell(0, 3, d.number);
  w.正在编辑单据框.SetText(d.number);
  w.SetHeaderCell(2, 1, d.warehouse);
  State().choice.SetWarehouse("401");
  const rt::GridHandle grid = w.物流高级表.Grid();
  tarvin::SetGridLine(grid, rt::GridAppendRow(grid), Line("A001"));
  w.SumDocLines();
  w.BuildReconciliationHint();
  const std::string hint = w.BottomCell(2, 1);
  ASSERT_EQ(hint.size(), 101u) << rt::GbkToUtf8(hint);

  w.ExecuteDocument();
  const rt::HWND checkout = rt::test::FindForm("结账");
  ASSERT_NE(checkout, 0u) << rt::test::SeenTexts(script).size();
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(State().handover.PostingStepOk());
  EXPECT_EQ(Column(YearHeaders(DocumentMode::kSales), "单据号").size(), 1u);
  const std::vector<std::string> stored = Column(Vouchers(), "对账信息");
  ASSERT_FALSE(stored.empty());
  for (const std::string& text : stored) {
    EXPECT_LE(text.size(), 100u);
    EXPECT_EQ(text, rt::CutGbk(hint, 100));
    EXPECT_EQ(hint.rfind(text, 0), 0u) << "the start of the hint";
  }
  EXPECT_TRUE(surprises.empty());
}

// With manual numbering a typed number is asked of every holder of document numbers, as automatic
// numbering asks: a number an executed document of this year or the last carries is refused as it
// reaches a draft, naming it, and no draft is stored under it.
TEST_F(PostingWindowTest, ATypedNumberAnExecutedDocumentCarriesIsRefused) {
  SetSetting("商品单据", "单据编号", "假");
  ASSERT_TRUE(Post(Document(tarvin::doc_type::kWholesale, "PF250301t7")).ok);
  tarvin::PostingDocument last_year = Document(tarvin::doc_type::kWholesale, "PF241230t3");
  last_year.date = rt::DateTime::FromParts(2024, 12, 30);
  last_year.boxes = {"2024", "12", "30"};
  ASSERT_TRUE(Post(last_year).ok);
  for (const std::string number : {"PF250301t7", "PF241230t3"})
    ASSERT_FALSE(tarvin::FindDraft(Drafts(DocumentMode::kSales), "", number)) << "posting took the draft";

  DocumentWindow& w = Open(DocumentMode::kSales);
  ChooseType(1);  // 商品批发
  w.SetHeaderCell(2, 1, "主仓库");
  State().choice.SetWarehouse("401");
  for (const std::string typed : {"250301t7", "PF241230t3"}) {
    SCOPED_TRACE(typed);
    w.SetHeaderCell(0, 3, typed);
    ExpectBox();
    ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
    const std::string number = typed.substr(0, 2) == "PF" ? typed : "PF" + typed;
    ASSERT_FALSE(rt::test::SeenTexts(script).empty());
    EXPECT_EQ(rt::test::SeenTexts(script).back(),
              "单据编号“" + number + "”已被其他单据或已交班的定金使用，请换一个编号");
    EXPECT_TRUE(w.正在编辑单据框.Text().empty());
    EXPECT_TRUE(Column(Drafts(DocumentMode::kSales), "单据号").empty());
  }
  // A number no holder carries is taken.
  w.SetHeaderCell(0, 3, "250301t8");
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
  EXPECT_EQ(w.正在编辑单据框.Text(), "PF250301t8");
  EXPECT_TRUE(surprises.empty());
}

// The query results are one year's documents: a document date typed into another year since they
// were listed (a late document entered) moves the window's tables, not the list's, so a result still
// opens, and sums, from the year it was listed from. Ticking a type under the other year lists
// that year's documents alone.
TEST_F(PostingWindowTest, AQueryResultOpensFromTheYearItWasListedFrom) {
  ASSERT_TRUE(Post(Document(tarvin::doc_type::kRetail, "LS250301t1")).ok);
  DocumentWindow& w = Open(DocumentMode::kSales);
  w.日期框1.SetValue(March(1));
  w.日期框2.SetValue(March(31));
  w.草稿类别选择框.SetListIndex(0);
  w.草稿类别选择框.SetTicked(0, true);
  ASSERT_EQ(w.查询结果框.Count(), 1);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w.基本表.Handle(), 0, 5, "2024年12月30日"));
  ASSERT_EQ(w.DateBoxes().year, "2024");
  w.查询结果框.SetTicked(0, true);
  w.查询结果框.SetListIndex(0);
  EXPECT_EQ(w.HeaderCell(0, 3), "LS250301t1");
  EXPECT_EQ(w.HeaderCell(1, 1), "张三服饰");
  EXPECT_TRUE(w.HasLines());
  EXPECT_EQ(w.现收金额.Text(), "150");

  ASSERT_EQ(w.DateBoxes().year, "2024");
  ExpectBox();  // 必须选择同一年, until the second date follows
  w.日期框1.SetValue(rt::DateTime::FromParts(2024, 12, 1));
  w.日期框2.SetValue(rt::DateTime::FromParts(2024, 12, 31));
  w.草稿类别选择框.SetListIndex(1);
  w.草稿类别选择框.SetTicked(1, true);
  EXPECT_EQ(w.查询结果框.Count(), 0) << "2024 holds no document";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
