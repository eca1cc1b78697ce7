// The pending lists printed as they show, 选择框1 ticking every query result, and the history
// summary of the ticked results with its print.
#include <gtest/gtest.h>

#include <fstream>

#include "documents/window/doc_summary.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_print.h"
#include "runtime/print/preview.h"
#include "workflow_fixture.h"

namespace {

using documents_test::March;
using tarvin::DocumentMode;

// An executed document of March with checkout's amounts (应收+定金, 现收, 挂账, 储卡, 积分, 赠送).
tarvin::PostingDocument Settled(rt::DateTime date, const std::string& number, const std::string& party,
                                const std::string& warehouse, const tarvin::CheckoutAmounts& amounts) {
  tarvin::PostingDocument d = documents_test::Executed(date, number, party, warehouse);
  d.amounts = amounts;
  return d;
}

// The texts of the newest preview's pages, and the title's font.
std::vector<std::string> PreviewTexts() {
  std::vector<std::string> texts;
  // Callers first assert that a preview is open, because back() needs a non-empty list; the last
  // window in it is taken as the newest.
  const rt::print::Document* shown = rt::print::PreviewDocument(rt::print::PreviewWindows().back());
  for (const auto& page : shown->pages)
    for (const auto& item : page.items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item)) texts.push_back(text->text);
  return texts;
}
// Returns the first item whose whole text equals the wanted one, or null when there is none. The
// pointer leads into the preview's own document, so callers finish with it before ClosePreviews
// runs.
const rt::print::TextItem* PreviewText(const std::string& wanted) {
  const rt::print::Document* shown = rt::print::PreviewDocument(rt::print::PreviewWindows().back());
  for (const auto& page : shown->pages)
    for (const auto& item : page.items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item); text && text->text == wanted)
        return text;
  return nullptr;
}
// Open previews lie over the window: closed, they let its buttons be clicked again.
void ClosePreviews() {
  for (rt::HWND preview : rt::print::PreviewWindows()) rt::print::PreviewPress(preview, "关闭");
  rt::test::ProcessPendingEvents();
}
bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Adds stored March documents and two readers of the history summary to the workflow fixture. Cell
// and Shown go through window->Summary(), which is null when no summary was built, so 批量按钮 has to
// succeed first.
class DocumentWindowSummariesTest : public documents_test::WorkflowFixture {
 protected:
  // Three executed documents of March in the year table, and all three listed by the query.
  tarvin::DocumentWindow& WithResults() {
    tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
    // The six amounts fill summary columns 5 to 10 in their order here, so the first document puts
    // 100 in column 5, 60 in column 6 and 40 in column 7. Its date lies half a day into 2 March,
    // which the summary still shows as 2025年3月2日.
    StoreYear(State().setup.YearHeaderTable(),
              {Settled(March(2).AddDays(0.5), "PF250302t1", "张三服饰", "主仓库", {100, 60, 40, 0, 0, 0}),
               Settled(March(5), "PF250305t1", "李四商行", "二号仓", {250.5, 250.5, 0, 0, 0, 0}),
               Settled(March(9), "PF250309t1", "张小", "门店仓", {10, 10, 0, 0, 0, 0})});
    // PF250305t1 as an older build left it: a 结算 of two amounts, which posting never writes.
    rt::TableFile headers;
    // Write changes the record Find has just stopped on, so the three calls must succeed in this
    // order; && stops at the first failure, and the table's own error is then printed.
    EXPECT_TRUE(headers.Open(State().setup.YearHeaderTable(), "") &&
                headers.Find(rt::TableFilter().Equals("单据号", rt::Value("PF250305t1"))) &&
                headers.Write("结算", rt::Value("250.5$250.5")))
        << rt::TableLastError();
    w.日期框1.SetValue(March(1));
    w.日期框2.SetValue(March(31));
    w.草稿类别选择框.SetListIndex(1);
    w.草稿类别选择框.SetTicked(1, true);
    // The results are there without a button press, since setting the dates and ticking the
    // category runs the query. The documents therefore have to be stored before these lines.
    EXPECT_EQ(w.查询结果框.Count(), 3);
    return w;
  }
  std::string Cell(int row, int column) {
    return rt::GridCellText(window->Summary()->历史单据汇总表.Grid(), row, column);
  }
  std::string Shown(int row, int column) {
    return rt::GridCellDisplayText(window->Summary()->历史单据汇总表.Grid(), row, column);
  }
};

TEST_F(DocumentWindowSummariesTest,
       APendingListPrintsTheRowsItShowsUnderItsTitleAndTheScreenKeepsItsColours) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  // Expiry day 0 means 28 February, a day before the document's date of 1 March, so taking the
  // order puts it in 过期表格.
  EnterDocument(2, "30", 0);  // an order past its expiry
  ExpectBox();
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kWorkflow));
  const rt::GridHandle expired = w.过期表格.Grid();
  ASSERT_EQ(rt::GridRowCount(expired), 2);
  const std::string number = rt::GridCellText(expired, 1, 1);
  // Kept to show later that printing without colours changes the printout and not the cell on
  // screen.
  const std::uint32_t colour = rt::GridCellBackColour(expired, 1, 1);

  const std::size_t previews = rt::print::PreviewWindows().size();
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  rt::test::Click(w.过期打印按钮.Handle());
  ASSERT_EQ(rt::print::PreviewWindows().size(), previews + 1);
  const std::vector<std::string> texts = PreviewTexts();
  EXPECT_TRUE(Holds(texts, number));
  const rt::print::TextItem* title = PreviewText("过期订货单据汇总表");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font.name, "黑体");
  EXPECT_DOUBLE_EQ(title->font.points, 18);
  EXPECT_TRUE(title->font.bold);
  EXPECT_EQ(title->halign, rt::print::HAlign::kCenter);
  EXPECT_EQ(rt::GridPrintOption(expired, rt::kGridPrintBackColour), rt::kGridDefaultColour);
  EXPECT_EQ(rt::GridCellBackColour(expired, 1, 1), colour);

  // A second print of the same rows is the same printout; it reaches a PDF.
  ClosePreviews();
  rt::test::Click(w.过期打印按钮.Handle());
  ASSERT_FALSE(rt::print::PreviewWindows().empty());
  // Equal texts show that the first print left no title or extra row behind in the grid.
  EXPECT_EQ(PreviewTexts(), texts);
  const std::string pdf = rt::JoinPath(folder.path(), "过期.pdf");
  ASSERT_TRUE(rt::print::PreviewSavePdf(rt::print::PreviewWindows().back(), pdf));
  std::ifstream file(rt::ToOsPath(pdf), std::ios::binary);
  // Starts as four zero bytes, so a missing or empty file fails the comparison; a PDF file begins
  // with %PDF.
  std::string head(4, '\0');
  file.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");

  // A list of its header row alone prints its title over an empty table.
  ClosePreviews();
  rt::test::Click(w.打印按钮.Handle());
  ASSERT_FALSE(rt::print::PreviewWindows().empty());
  EXPECT_NE(PreviewText("期内订货单据汇总表"), nullptr);
  EXPECT_FALSE(Holds(PreviewTexts(), number));
}

TEST_F(DocumentWindowSummariesTest, TheTickBoxTicksEveryResultOrNoneWithoutOpeningOne) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EXPECT_EQ(w.选择框1.Caption(), "全取消");
  EXPECT_EQ(w.批量按钮.Caption(), "生成汇总表");
  // The box starts unticked under the caption 全取消. Ticking it gives 全取消 and unticking gives 全选, so
  // after a click the caption names what the next click does.
  rt::test::Click(w.选择框1.Handle());  // no results: only the caption
  EXPECT_EQ(w.选择框1.Caption(), "全取消");
  rt::test::Click(w.选择框1.Handle());
  EXPECT_EQ(w.选择框1.Caption(), "全选");

  WithResults();
  // WithResults has opened a new window, so w no longer names the one on screen. Its box is
  // unticked again, which is why the next click ticks the results and the one after unticks them.
  tarvin::DocumentWindow& v = *window;
  v.查询结果框.SetListIndex(1);
  rt::test::Click(v.选择框1.Handle());
  EXPECT_EQ(v.查询结果框.TickedCount(), 3);
  EXPECT_NE(v.HeaderCell(0, 3), "PF250305t1") << "ticking by the box opens no document";
  rt::test::Click(v.选择框1.Handle());
  EXPECT_EQ(v.查询结果框.TickedCount(), 0);
}

TEST_F(DocumentWindowSummariesTest, TheHistorySummaryListsTheTickedDocumentsWithTheirAmountsAndTotals) {
  tarvin::DocumentWindow& w = WithResults();
  // Lands at index 3, behind the three query results. Indexes 0, 1 and 3 are ticked below, so
  // PF250309t1 at index 2 is the one left out.
  w.查询结果框.AddItem("PF250331t9");  // no longer in the table
  for (int i : {0, 1, 3}) w.查询结果框.SetTicked(i, true);
  rt::test::Click(w.批量按钮.Handle());
  ASSERT_NE(w.Summary(), nullptr);
  tarvin::HistorySummaryWindow& summary = *w.Summary();
  EXPECT_TRUE(summary.汇总窗体.Visible());
  EXPECT_EQ(summary.标签4.Caption(), "2025年3月1日-2025年3月31日单据汇总表");
  const rt::GridHandle grid = summary.历史单据汇总表.Grid();
  // One header row, three ticked numbers and the total make five; the row for the unknown number
  // is counted too.
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  ASSERT_EQ(rt::GridColumnCount(grid), 11);
  EXPECT_EQ(Cell(0, 3), "单位名称（仓库）");
  EXPECT_EQ(Cell(0, 10), "赠送抹尾");
  const std::vector<std::string> first = {"1", "2025年3月2日", "PF250302t1", "张三服饰", "主仓库"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(1, c), first[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(Shown(1, 5), "100.00");
  EXPECT_EQ(Cell(2, 2), "PF250305t1");
  EXPECT_EQ(Shown(2, 6), "250.50");
  EXPECT_EQ(Cell(2, 7), "") << "a short 结算 leaves the other amounts empty";
  EXPECT_EQ(Cell(3, 0), "3");
  EXPECT_EQ(Cell(3, 2), "") << "a number the table does not hold keeps its row number only";
  EXPECT_EQ(Cell(4, 1), "合计");
  // The totals add the two documents that were found: 100 + 250.5 = 350.50 and 60 + 250.5 =
  // 310.50. The 40.00 in column 7 comes from the first alone, since the short 结算 adds nothing
  // there.
  EXPECT_EQ(Shown(4, 5), "350.50");
  EXPECT_EQ(Shown(4, 6), "310.50");
  EXPECT_EQ(Shown(4, 7), "40.00");
  EXPECT_EQ(w.时钟1.Interval(), 0);

  // Printed with its caption as the title; the result list's later changes do not reach it.
  const std::size_t previews = rt::print::PreviewWindows().size();
  rt::test::Click(summary.按钮1.Handle());
  ASSERT_EQ(rt::print::PreviewWindows().size(), previews + 1);
  const rt::print::TextItem* title = PreviewText("2025年3月1日-2025年3月31日单据汇总表");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font.name, "黑体");
  EXPECT_TRUE(title->font.bold);
  EXPECT_TRUE(Holds(PreviewTexts(), "350.50"));
  EXPECT_EQ(rt::GridPrintMargin(grid, 1), 100);
  EXPECT_EQ(rt::GridPrintMargin(grid, 3), 100);
  w.查询结果框.SetTicked(2, true);
  EXPECT_EQ(rt::GridRowCount(grid), 5);

  ClosePreviews();
  rt::test::Click(summary.位图按钮1.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_FALSE(summary.IsOpen());
}

TEST_F(DocumentWindowSummariesTest, AYearTableThatCannotBeReadIsSaidAndNoSummaryOfBareNumbersIsShown) {
  tarvin::DocumentWindow& w = WithResults();
  for (int i = 0; i < 3; ++i) w.查询结果框.SetTicked(i, true);
  const std::string table = State().setup.YearHeaderTable();
  // The file goes after the query has filled the list, so the ticks are still there but the
  // records behind them cannot be read.
  ASSERT_TRUE(rt::RemoveFile(table));
  ExpectBox();
  rt::test::Click(w.批量按钮.Handle());
  ASSERT_FALSE(Boxes().empty());
  EXPECT_NE(Boxes().back().find("无法读取 " + tarvin::ShownFileName(table)), std::string::npos)
      << Boxes().back();
  EXPECT_NE(Boxes().back().find("历史单据不能汇总"), std::string::npos) << Boxes().back();
  EXPECT_EQ(w.Summary(), nullptr);
  EXPECT_EQ(w.时钟1.Interval(), 0);
}

TEST_F(DocumentWindowSummariesTest, WithNothingTickedTheSummaryHoldsItsHeaderAndTotalRows) {
  tarvin::DocumentWindow& w = WithResults();
  rt::test::Click(w.批量按钮.Handle());
  ASSERT_NE(w.Summary(), nullptr);
  // The header and the total row remain, and the total moves up to row 1.
  EXPECT_EQ(rt::GridRowCount(w.Summary()->历史单据汇总表.Grid()), 2);
  EXPECT_EQ(Cell(1, 1), "合计");
}

TEST_F(DocumentWindowSummariesTest, TheSummarysLayoutFollowsItsClientSize) {
  tarvin::DocumentWindow& w = WithResults();
  rt::test::Click(w.批量按钮.Handle());
  tarvin::HistorySummaryWindow& summary = *w.Summary();
  summary.汇总窗体.SetClientSize(1000, 500);
  // Called directly after the resize, so the checks do not depend on a resize event arriving
  // first.
  summary.LayoutHistorySummary();
  EXPECT_EQ(summary.历史单据汇总表.Width(), 996);
  EXPECT_EQ(summary.历史单据汇总表.Height(), 500 - summary.外形框4.Height());
  EXPECT_EQ(summary.外形框4.Width(), 1000);
  EXPECT_EQ(summary.标签4.Width(), 988);
  // With a button width of 80, the first button ends 8 short of the right edge and starts at 912;
  // 按钮1 joins it without a gap at 832.
  EXPECT_EQ(summary.位图按钮1.Left(), 1000 - 80 - 8);
  EXPECT_EQ(summary.按钮1.Left(), 1000 - 80 - 8 - 80);
  const rt::GridHandle grid = summary.历史单据汇总表.Grid();
  // 996 × 0.04 = 39.84, × 0.14 = 139.44, × 0.08 = 79.68.
  EXPECT_EQ(rt::GridColumnWidth(grid, 0), 39);
  EXPECT_EQ(rt::GridColumnWidth(grid, 3), 139);
  // Widths are cut to whole numbers, not rounded: 39.84 and 79.68 would round to 40 and 80, while
  // 139.44 gives 139 either way.
  EXPECT_EQ(rt::GridColumnWidth(grid, 9), 79);
}

}  // namespace
