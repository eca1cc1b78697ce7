#include <gtest/gtest.h>

#include <filesystem>

#include "core/year_letters.h"
#include "documents/printing/document_printing.h"
#include "runtime/report/page_texts.h"
#include "workflow_fixture.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;
namespace col = tarvin::line_col;

// An executed document of 李四商行 from 主仓库.
tarvin::PostingDocument Header(rt::DateTime date, const std::string& number) {
  return documents_test::Executed(date, number, "李四商行", "主仓库");
}

class DocumentWindowQueriesTest : public documents_test::WorkflowFixture {
 protected:
  std::vector<std::string> Items(rt::ItemControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
    return items;
  }
  void Tick(rt::TickListBox& list, int index, bool ticked) {
    list.SetListIndex(index);
    list.SetTicked(index, ticked);
  }

  // The executed order XD250302t1 of 张三服饰 (discount 0.85, one line, dated `date`) opened from
  // the query results.
  void ShowExecutedOrder(tarvin::DocumentWindow& w, rt::DateTime date = March(2)) {
    tarvin::PostingDocument order = Header(date, "XD250302t1");
    order.party = "张三服饰";
    order.staff = "王五";
    order.maker = "李会计";
    order.remark = "加急";
    order.posting_hint = "提示";
    order.phone = "x";
    order.discount = "0.85";
    order.party_code = "800001";
    order.warehouse_code = "401";
    order.amounts = {100, 60, 40, 0, 0, 0};
    order.expiry = March(20);
    order.deposit = "25";
    order.freight = "9";
    order.lines = {CompleteLine()};
    StoreYear(State().setup.YearHeaderTable(), {order});
    OpenTheOnlyResult(w, 2, "XD250302t1");
  }

  // Lists March's documents of type `type` and opens `number`, the only one, from the results.
  void OpenTheOnlyResult(tarvin::DocumentWindow& w, int type, const std::string& number) {
    w.日期框1.SetValue(March(1));
    w.日期框2.SetValue(March(31));
    Tick(w.草稿类别选择框, type, true);
    ASSERT_EQ(Items(w.查询结果框), (std::vector<std::string>{number}));
    w.查询结果框.SetTicked(0, true);
    w.查询结果框.SetListIndex(0);
  }
};

TEST_F(DocumentWindowQueriesTest, TickingATypeListsItsNumbersOfThePeriodAndUntickingRemovesOnlyThose) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  StoreYear(State().setup.YearHeaderTable(),
            {Header(March(1), "PF250301t1"), Header(March(5), "LS250305t1"),
             Header(March(31).AddDays(0.7), "PF250331t1"), Header(March(1).AddDays(-1), "PF250228t1"),
             Header(March(31).AddDays(1), "PF250401t1")});
  w.日期框1.SetValue(March(1));
  w.日期框2.SetValue(March(31));
  Tick(w.草稿类别选择框, 1, true);
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"PF250301t1", "PF250331t1"}))
      << "both ends included";
  Tick(w.草稿类别选择框, 0, true);
  w.草稿类别选择框.SetListIndex(1);
  w.OnStoredTypeChecked();  // a ticked type chosen again: listed once, at the end
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"LS250305t1", "PF250301t1", "PF250331t1"}));
  Tick(w.草稿类别选择框, 1, false);
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"LS250305t1"}));

  // Dates of two years are refused; dates of one year leave the type list without a current item.
  ExpectBox();
  w.日期框2.SetValue(March(1).AddYears(1));
  EXPECT_EQ(Boxes().back(), "必须选择同一年/0");
  w.日期框2.SetValue(March(20));
  EXPECT_EQ(w.草稿类别选择框.ListIndex(), -1);
  w.OnStoredTypeChecked();  // no current item: nothing
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"LS250305t1"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowQueriesTest, AYearWithoutATableListsNothing) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kStock);
  Tick(w.草稿类别选择框, 0, true);
  EXPECT_TRUE(Items(w.查询结果框).empty());
}

// The period names the year searched: last year's documents are listed and opened while this year's
// document is on screen, and a period over two years lists nothing of either rather than half.
TEST_F(DocumentWindowQueriesTest, APeriodOfAnotherYearListsAndOpensThatYearsDocuments) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  const std::string last_year =
      rt::JoinPath(context.sales_folder, tarvin::DigitsToLetters("2024") + "spltt.edb");
  StoreYear(last_year, {Header(March(5).AddYears(-1), "PF240305t1")});
  StoreYear(State().setup.YearHeaderTable(), {Header(March(5), "PF250305t1")});
  ASSERT_EQ(w.HeaderCell(0, 5), March(1).ToDateText()) << "this year's document on screen";

  // Each date moved on its own stands for a period over two years for a moment, and is said so.
  ExpectBox();
  w.日期框1.SetValue(March(1).AddYears(-1));
  w.日期框2.SetValue(March(31).AddYears(-1));
  Tick(w.草稿类别选择框, 1, true);
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"PF240305t1"}));
  w.查询结果框.SetTicked(0, true);
  w.查询结果框.SetListIndex(0);
  EXPECT_EQ(w.HeaderCell(1, 1), "李四商行") << "opened from last year's table";
  EXPECT_EQ(w.正在编辑单据框.Text(), "PF240305t1");

  ExpectBox();
  w.日期框1.SetValue(March(1));
  w.日期框2.SetValue(March(31));
  w.草稿类别选择框.SetListIndex(1);
  w.OnStoredTypeChecked();  // the ticked type chosen again
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"PF250305t1"}));

  ExpectBox();
  w.日期框1.SetValue(March(1).AddYears(-1));
  ExpectBox();
  w.草稿类别选择框.SetListIndex(1);
  w.OnStoredTypeChecked();
  EXPECT_EQ(Boxes().back(), "必须选择同一年/0");
  EXPECT_EQ(Items(w.查询结果框), (std::vector<std::string>{"PF250305t1"})) << "the list as it was";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowQueriesTest, PendingNumbersAreListedByTypeAndOpenedFromTheList) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "30");
  const std::string order = w.正在编辑单据框.Text();
  EnterDocument(1);
  Tick(w.查询条件框, 2, true);
  EXPECT_EQ(Items(w.历史单据组合框), (std::vector<std::string>{order}));
  ChooseType(0);
  w.历史单据组合框.SetListIndex(0);
  EXPECT_EQ(w.HeaderCell(0, 3), order);
  EXPECT_EQ(w.HeaderCell(0, 1), "客户订货");
  EXPECT_EQ(w.定金金额框.Text(), "30");
  EXPECT_TRUE(w.HasLines());
  EXPECT_TRUE(w.执行图章.HasPicture());
}

// A pending document chosen from the history list is all the window shows: the deposit of an order
// shown before would otherwise be handed to a retail sale's checkout as money already taken, and an
// executed document's view would leave the draft read-only, its 修改 and 删除 unavailable.
TEST_F(DocumentWindowQueriesTest, APendingDocumentOpenedFromTheHistoryListKeepsNothingOfTheOneBefore) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(0);
  const std::string retail = w.正在编辑单据框.Text();
  const auto open_retail = [&] {
    Tick(w.查询条件框, 0, true);
    ASSERT_EQ(Items(w.历史单据组合框), (std::vector<std::string>{retail}));
    w.历史单据组合框.SetListIndex(0);
    ASSERT_EQ(w.HeaderCell(0, 3), retail);
    ASSERT_EQ(w.HeaderCell(0, 1), "商品零售");
    Tick(w.查询条件框, 0, false);
  };

  EnterDocument(2, "100");
  ASSERT_EQ(w.定金金额框.Text(), "100");
  open_retail();
  EXPECT_EQ(w.定金金额框.Text(), "");
  EXPECT_EQ(w.BottomCell(1, 1), "");
  Click(tarvin::doc_button::kExecute);
  EXPECT_EQ(calls, (std::vector<std::string>{"checkout:1"}));
  EXPECT_EQ(w.DepositText(), "") << "checkout and posting read the deposit here";
  w.CheckoutClosed(false);

  ShowExecutedOrder(w);
  ASSERT_TRUE(w.ViewingExecuted());
  open_retail();
  EXPECT_FALSE(w.ViewingExecuted());
  EXPECT_EQ(w.定金金额框.Text(), "");
  EXPECT_EQ(w.挂账金额.Text(), "") << "the view's payments";
  EXPECT_EQ(w.单据工具条.ButtonCaption(tarvin::doc_button::kModify), "修改");
  EXPECT_EQ(w.单据工具条.ButtonCaption(tarvin::doc_button::kDelete), "删除");
  EXPECT_TRUE(w.HasLines());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowQueriesTest, AnExecutedDocumentIsShownReadOnlyWithItsStoredDiscount) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ShowExecutedOrder(w);
  EXPECT_EQ(w.HeaderCell(0, 1), "客户订货");
  EXPECT_EQ(w.HeaderCell(0, 3), "XD250302t1");
  EXPECT_EQ(w.HeaderCell(1, 1), "张三服饰");
  EXPECT_EQ(w.HeaderCell(1, 3), "王五");
  EXPECT_EQ(w.HeaderCell(2, 3), " ");
  EXPECT_EQ(w.HeaderCell(1, 5), "2025年3月20日");
  EXPECT_EQ(w.定金金额框.Text(), "25");
  EXPECT_EQ(w.BottomCell(1, 3), "0.85") << "the stored discount, not the level's 0.9";
  EXPECT_EQ(w.BottomCell(1, 5), "李会计");
  EXPECT_EQ(w.BottomCell(0, 5), "9") << "its freight, which its reprint prints";
  EXPECT_EQ(w.现收金额.Text(), "60");
  EXPECT_EQ(w.挂账金额.Text(), "40");
  EXPECT_EQ(w.QueryCell(1, 5), "南区") << "the party's present information";
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kName), "衬衫");
  for (int button : {0, 1, 3, 7, 8}) EXPECT_EQ(w.单据工具条.ButtonCaption(button), "不可用") << button;
  EXPECT_TRUE(w.执行图章.HasPicture());
  EXPECT_EQ(w.时钟1.Interval(), 0);
  EXPECT_EQ(Column(SalesDrafts(), "单据号").size(), 0u) << "nothing is written";
}

// The reconciliation hint an executed document was posted with is part of it: the view and what its
// reprint is handed show that hint, not one made from the party's balance now, which already holds the
// document and would count it twice.
TEST_F(DocumentWindowQueriesTest, AnExecutedDocumentShowsAndReprintsTheHintItWasPostedWith) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ShowExecutedOrder(w);
  EXPECT_EQ(w.BottomCell(2, 1), "提示");
  Click(tarvin::doc_button::kPrint);
  EXPECT_EQ(printed_hints, std::vector<std::string>{"提示"}) << "the report's 对账信息";
  EXPECT_EQ(calls, (std::vector<std::string>{"print:3"}));
}

// A pending draft may carry the executed document's number: while the view is shown, neither the
// discount cell nor 单位按钮, 经手按钮, 关联按钮 or the draft writers touch it.
TEST_F(DocumentWindowQueriesTest, TheExecutedViewWritesNothingIntoADraftOfTheSameNumber) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ShowExecutedOrder(w);
  ASSERT_TRUE(w.ViewingExecuted());
  // Posting took the order's own draft away: the draft of the same number comes after it.
  ASSERT_TRUE(
      tarvin::AddDraftRecord(SalesDrafts(), "", "XD250302t1", documents_test::Draft(March(2), "李四商行")));
  const auto drafts = [&] { return Texts(SalesDrafts()); };
  const auto before = drafts();
  const std::string line_discount = rt::GridCellText(w.物流高级表.Grid(), 1, col::kDiscount);

  (void)rt::test::TypeIntoGridCell(w.窗底表.Handle(), 1, 3, "0.5");
  rt::test::Click(w.单位按钮.Handle());
  EXPECT_FALSE(w.单位列表框.Visible());
  rt::test::Click(w.经手按钮.Handle());
  rt::test::Click(w.关联按钮.Handle());
  EXPECT_FALSE(w.变动列表框.Visible());
  w.SaveDraftFromWindow();
  w.RecomputeDocumentCommission();
  EXPECT_EQ(rt::GridCellText(w.物流高级表.Grid(), 1, col::kDiscount), line_discount);
  EXPECT_EQ(drafts(), before);
  EXPECT_TRUE(surprises.empty());

  ChooseType(1);
  EXPECT_FALSE(w.ViewingExecuted()) << "a new document is no view";
}

// The payment boxes belong to the document shown: a new document after the view of an executed
// one prints none of that document's credit on its receipt.
TEST_F(DocumentWindowQueriesTest, ANewDocumentAfterAnExecutedViewKeepsNoneOfItsPaymentAmounts) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ShowExecutedOrder(w);
  ASSERT_EQ(w.挂账金额.Text(), "40");
  ChooseType(0);
  for (rt::EditBox* box : {&w.挂账金额, &w.储卡金额, &w.积分金额, &w.赠送金额})
    EXPECT_EQ(box->Text(), "") << box->Name();

  testing_support::TempFolder out;
  rt::print::Printer& printer = documents->Printing().WindowPrinter();
  printer.SetOutputFile(out.File("receipt.pdf"));
  documents->Printing().PrintDocumentReceipt(w);
  ASSERT_FALSE(printer.Pages().pages.empty());
  EXPECT_NE(report_test::FindText(printer.Pages().pages[0], "挂账金额：元"), nullptr);
  EXPECT_EQ(report_test::FindText(printer.Pages().pages[0], "挂账金额：40元"), nullptr);
}

// An executed document shows and reprints its own date, wherever the window's date boxes stand;
// they keep choosing the year's tables and the date of the next document.
TEST_F(DocumentWindowQueriesTest, AnExecutedDocumentIsShownAndReprintedUnderItsOwnDate) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ASSERT_EQ(w.HeaderCell(0, 5), "2025年3月1日");
  ShowExecutedOrder(w, March(20).AddDays(0.6));
  EXPECT_EQ(w.HeaderCell(0, 5), "2025年3月20日");
  const auto expect_boxes_on_the_first = [&w] {
    const tarvin::DocDateBoxes boxes = w.DateBoxes();
    EXPECT_EQ(boxes.year + boxes.month + boxes.day, "20250301");
  };
  expect_boxes_on_the_first();

  const rt::print::Document report = documents->Printing().Report().Generate();
  ASSERT_FALSE(report.pages.empty());
  const std::string texts = report_test::AllTexts(report.pages[0]);
  EXPECT_NE(texts.find("开单日期：2025年03月20日"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("2025年03月01日"), std::string::npos) << texts;

  testing_support::TempFolder out;
  rt::print::Printer& printer = documents->Printing().WindowPrinter();
  printer.SetOutputFile(out.File("receipt.pdf"));
  documents->Printing().PrintDocumentReceipt(w);
  ASSERT_FALSE(printer.Pages().pages.empty());
  const std::string receipt = report_test::AllTexts(printer.Pages().pages[0]);
  EXPECT_NE(receipt.find("2025年3月20日"), std::string::npos) << receipt;
  EXPECT_EQ(receipt.find("2025年3月1日"), std::string::npos) << receipt;
  expect_boxes_on_the_first();

  // The next document is dated by the boxes again.
  ChooseType(0);
  EXPECT_EQ(w.HeaderCell(0, 5), "2025年3月1日");
  expect_boxes_on_the_first();
}

// The sales window opens on 商品批发; a retail sale shown from the query results is captioned and
// reprinted as 商品零售单, and the next type chosen takes its own caption back.
TEST_F(DocumentWindowQueriesTest, AnExecutedDocumentIsShownAndReprintedUnderItsOwnType) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  ChooseType(1);
  ASSERT_EQ(w.Caption(), "商品批发单");
  StoreYear(State().setup.YearHeaderTable(), {Header(March(4), "LS250304t1")});
  OpenTheOnlyResult(w, 0, "LS250304t1");
  EXPECT_EQ(w.HeaderCell(0, 1), "商品零售");
  EXPECT_EQ(w.Caption(), "商品零售单");
  const rt::print::Document report = documents->Printing().Report().Generate();
  ASSERT_FALSE(report.pages.empty());
  const std::string texts = report_test::AllTexts(report.pages[0]);
  EXPECT_NE(texts.find("商品零售单"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("商品批发单"), std::string::npos) << texts;

  ChooseType(1);
  EXPECT_EQ(w.Caption(), "商品批发单");
}

// A reprint is its own document: shown from the query results of a window opened on another type,
// an executed document takes its own type's labels, on screen and on paper, with its party line
// as shown, even without a party; the type chosen next puts the window's labels back.
TEST_F(DocumentWindowQueriesTest, AnExecutedDocumentOfAnotherTypeShowsAndPrintsItsOwnLabels) {
  struct Labels {
    const char* party;
    const char* warehouse;
  };
  const struct {
    DocumentMode mode;
    int window_type;  // index in the area's type list
    Labels window;    // the labels of the window's own type
    int shown_type;
    const char* number;
    const char* party;  // as stored: a warehouse for a transfer or an overflow, none for a loss
    Labels shown;
  } cases[] = {
      // A walk-in return, stored without a party: its label is shown, so it is printed.
      {DocumentMode::kSales,
       1,
       {"客户名称：", "出货仓库："},
       3,
       "XT250304t1",
       "",
       {"客户名称：", "退货仓库："}},
      {DocumentMode::kSales,
       0,
       {"客户名称：", "出货仓库："},
       3,
       "XT250304t1",
       "李四商行",
       {"客户名称：", "退货仓库："}},
      {DocumentMode::kSales,
       0,
       {"客户名称：", "出货仓库："},
       2,
       "XD250304t1",
       "李四商行",
       {"客户名称：", "拟出货库："}},
      {DocumentMode::kSales,
       3,
       {"客户名称：", "退货仓库："},
       1,
       "PF250304t1",
       "李四商行",
       {"客户名称：", "出货仓库："}},
      {DocumentMode::kPurchase,
       1,
       {"供应商：", "拟进货库："},
       0,
       "CG250304t1",
       "华丰制衣",
       {"供应商：", "入货仓库："}},
      {DocumentMode::kPurchase,
       0,
       {"供应商：", "入货仓库："},
       1,
       "CD250304t1",
       "华丰制衣",
       {"供应商：", "拟进货库："}},
      {DocumentMode::kStock,
       2,
       {"调入仓库：", "调出仓库："},
       1,
       "RT250304t1",
       "华丰制衣",
       {"供应商：", "退货仓库："}},
      {DocumentMode::kStock,
       2,
       {"调入仓库：", "调出仓库："},
       0,
       "RK250304t1",
       "华丰制衣",
       {"供应商：", "入货仓库："}},
      {DocumentMode::kStock, 2, {"调入仓库：", "调出仓库："}, 3, "BS250304t1", "", {"", "报损仓库："}},
      {DocumentMode::kStock, 3, {"", "报损仓库："}, 4, "BY250304t1", "二号仓", {"报溢仓库：", ""}},
      {DocumentMode::kStock,
       0,
       {"供应商：", "入货仓库："},
       2,
       "DB250304t1",
       "二号仓",
       {"调入仓库：", "调出仓库："}},
  };
  const char* const all_labels[] = {"客户名称：", "供应商：",   "调入仓库：", "出货仓库：",
                                    "退货仓库：", "拟出货库：", "拟进货库：", "入货仓库：",
                                    "调出仓库：", "报损仓库：", "报溢仓库："};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    tarvin::DocumentWindow& w = OpenRecorded(c.mode);
    ChooseType(c.window_type);
    ASSERT_EQ(w.HeaderCell(1, 0) + "|" + w.HeaderCell(2, 0),
              std::string(c.window.party) + "|" + c.window.warehouse);
    tarvin::PostingDocument header = Header(March(4), c.number);
    header.party = c.party;
    StoreYear(State().setup.YearHeaderTable(), {header});
    OpenTheOnlyResult(w, c.shown_type, c.number);
    EXPECT_EQ(w.HeaderCell(1, 0), c.shown.party);
    EXPECT_EQ(w.HeaderCell(2, 0), c.shown.warehouse);
    EXPECT_EQ(w.HeaderCell(1, 1), c.party);

    const rt::print::Document report = documents->Printing().Report().Generate();
    ASSERT_FALSE(report.pages.empty());
    const std::string texts = report_test::AllTexts(report.pages[0]);
    EXPECT_NE(texts.find(std::string(c.shown.party) + c.party), std::string::npos) << texts;
    EXPECT_NE(texts.find(std::string(c.shown.warehouse) + "主仓库"), std::string::npos) << texts;
    for (const char* label : all_labels) {
      if (label != std::string(c.shown.party) && label != std::string(c.shown.warehouse))
        EXPECT_EQ(texts.find(label), std::string::npos) << label << " in " << texts;
    }

    ChooseType(c.window_type);
    EXPECT_EQ(w.HeaderCell(1, 0) + "|" + w.HeaderCell(2, 0),
              std::string(c.window.party) + "|" + c.window.warehouse);
  }
}

// A table that is there but cannot be read is said, with its file, and the list keeps what it
// showed: an empty list would read as "no documents of this type".
TEST_F(DocumentWindowQueriesTest, AQueryOverATableThatCannotBeReadSaysWhichAndKeepsTheList) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(2, "30");
  const std::string order = w.正在编辑单据框.Text();
  const std::string year = State().setup.YearHeaderTable();
  StoreYear(year, {Header(March(1), "PF250301t1")});
  w.日期框1.SetValue(March(1));
  w.日期框2.SetValue(March(31));
  Tick(w.草稿类别选择框, 1, true);
  Tick(w.查询条件框, 2, true);
  ASSERT_EQ(Items(w.查询结果框), (std::vector<std::string>{"PF250301t1"}));
  ASSERT_EQ(Items(w.历史单据组合框), (std::vector<std::string>{order}));
  rt::Tables().CloseAll();
  for (const std::string& table : {year, State().setup.DraftTable()})
    std::filesystem::resize_file(rt::ToOsPath(table), std::filesystem::file_size(rt::ToOsPath(table)) / 2);
  const struct {
    rt::TickListBox& selector;
    int index;
    void (tarvin::DocumentWindow::*checked)();
    rt::ItemControl& results;
    std::string file;
    std::vector<std::string> kept;
  } cases[] = {{w.草稿类别选择框,
                1,
                &tarvin::DocumentWindow::OnStoredTypeChecked,
                w.查询结果框,
                rt::FileNamePart(year),
                {"PF250301t1"}},
               {w.查询条件框,
                2,
                &tarvin::DocumentWindow::OnPendingTypeChecked,
                w.历史单据组合框,
                "lszdt.edb",
                {order}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::size_t before = Boxes().size();
    ExpectBox();
    c.selector.SetListIndex(c.index);
    (w.*c.checked)();  // a ticked type chosen again: its numbers read anew
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_NE(Boxes().back().find("无法读取"), std::string::npos) << Boxes().back();
    EXPECT_NE(Boxes().back().find(c.file), std::string::npos) << Boxes().back();
    EXPECT_EQ(Items(c.results), c.kept);
  }
  // Opening a listed executed document reads its table again: said, and the window keeps the order
  // it showed instead of an empty view under the number.
  ExpectBox();
  w.查询结果框.SetTicked(0, true);
  w.查询结果框.SetListIndex(0);
  ASSERT_TRUE(rt::test::ChooseListItem(w.查询结果框.Handle(), 0));
  EXPECT_NE(Boxes().back().find("无法读取"), std::string::npos) << Boxes().back();
  EXPECT_NE(Boxes().back().find(rt::FileNamePart(year)), std::string::npos) << Boxes().back();
  EXPECT_EQ(w.正在编辑单据框.Text(), order);
  EXPECT_TRUE(surprises.empty());
}

// A number the history list still shows after its document was executed (posting takes the draft
// away; the list is not asked again) opens nothing: the window neither shows an empty document
// under it nor lets lines be stored as a new draft of an executed number.
TEST_F(DocumentWindowQueriesTest, ANumberNoLongerPendingIsNotOpenedFromTheHistoryList) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EnterDocument(1);
  const std::string number = w.正在编辑单据框.Text();
  Tick(w.查询条件框, 1, true);
  ASSERT_EQ(Items(w.历史单据组合框), (std::vector<std::string>{number}));
  {
    rt::TableFile drafts;
    ASSERT_TRUE(drafts.Open(State().setup.DraftTable(), ""));
    ASSERT_TRUE(tarvin::GoToNumber(drafts, number));
    ASSERT_TRUE(drafts.MarkDeleted() && drafts.Purge());
  }
  StoreYear(State().setup.YearHeaderTable(), {Header(March(1), number)});
  EnterDocument(0);
  const std::string shown = w.正在编辑单据框.Text();
  ExpectBox();
  w.历史单据组合框.SetListIndex(0);
  EXPECT_EQ(w.正在编辑单据框.Text(), shown);
  EXPECT_TRUE(w.HasLines());
  EXPECT_FALSE(tarvin::FindDraft(State().setup.DraftTable(), "", number));
  Click(tarvin::doc_button::kLines);
  EXPECT_FALSE(tarvin::FindDraft(State().setup.DraftTable(), "", number));
  EXPECT_EQ(Items(w.历史单据组合框), std::vector<std::string>{});
}

}  // namespace
