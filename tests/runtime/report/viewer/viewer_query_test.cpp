// What the viewer's user does with a report: sort by a title, drag columns, choose the printed
// columns, search, and print or export the report as arranged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/report/viewer/viewer_fixture.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"
#include "support/write_limits.h"

namespace viewer_test {
namespace {

using rt::test::PressKey;
using Order = std::vector<int>;

void RightClick(HWND viewer) { rt::test::ClickAt(viewer, 20, 20, VK_RBUTTON); }

TEST_F(ViewerTest, ATitleClickSortsTheRowsByValueAndTheNextClickTheOtherWay) {
  ASSERT_TRUE(viewer.Start());
  viewer.SelectRow(0);
  ClickTitle(3);  // 工资, held as text: 980 < 3200 < 4100 < 10500
  EXPECT_EQ(RowsShown(), (Order{2, 0, 3, 1}));
  ClickTitle(3);
  EXPECT_EQ(RowsShown(), (Order{1, 3, 0, 2}));
  ClickTitle(4);  // 入职日期, by date
  EXPECT_EQ(RowsShown(), (Order{2, 0, 1, 3}));
  // Rows keep the numbers the records were fetched with; the keys follow the order shown.
  EXPECT_EQ(viewer.SelectedRow(), 0);
  PressKey(viewer.Handle(), VK_DOWN);
  EXPECT_EQ(viewer.SelectedRow(), 1);
  EXPECT_EQ(fetched, 1);  // sorting builds nothing again
  // A refresh keeps the sort.
  ASSERT_TRUE(viewer.Refresh());
  EXPECT_EQ(RowsShown(), (Order{2, 0, 1, 3}));
}

TEST_F(ViewerTest, DraggingATitleSidewaysMovesItsColumn) {
  ASSERT_TRUE(viewer.Start());
  const RECT from = TitleBox(0);
  const RECT to = TitleBox(2);
  const int y = (from.top + from.bottom) / 2;
  using rt::test::MouseAction;
  rt::test::Mouse(viewer.Handle(), MouseAction::kPress, (from.left + from.right) / 2, y);
  rt::test::Mouse(viewer.Handle(), MouseAction::kMove, (to.left + to.right) / 2, y);
  rt::test::Mouse(viewer.Handle(), MouseAction::kMove, to.right - 3, y);
  rt::test::Mouse(viewer.Handle(), MouseAction::kRelease, to.right - 3, y);
  EXPECT_EQ(viewer.ColumnOrder(), (Order{1, 2, 0, 3, 4}));
  EXPECT_EQ(viewer.SortColumn(), -1);  // a drag is no click
  EXPECT_LT(TitleBox(2).left, TitleBox(0).left);
  // Back to the front.
  const RECT moved = TitleBox(0);
  const RECT first = TitleBox(1);
  rt::test::Mouse(viewer.Handle(), MouseAction::kPress, (moved.left + moved.right) / 2, y);
  rt::test::Mouse(viewer.Handle(), MouseAction::kMove, first.left + 3, y);
  rt::test::Mouse(viewer.Handle(), MouseAction::kRelease, first.left + 3, y);
  EXPECT_EQ(viewer.ColumnOrder(), (Order{0, 1, 2, 3, 4}));
}

TEST_F(ViewerTest, PrintedColumnsAreChosenFromTheColumnsTheReportShows) {
  report.ConnectEvents({[this] { report.Definition().Grid->Columns[4].Visible = false; },
                        [this] {
                          auto& records = report.Grid()->Recordset;
                          for (const auto& row : rows) {
                            records.Append();
                            for (std::size_t j = 0; j < row.size(); ++j)
                              records.Field(static_cast<int>(j) + 1).SetText(row[j]);
                            records.Post();
                          }
                        }});
  ASSERT_TRUE(viewer.Start());
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "选择打印列");
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const HWND list = rt::test::FindControl(loop.window, "打印列列表");
    EXPECT_TRUE(rt::test::ChooseListItem(list, 3));
    EXPECT_FALSE(rt::test::ChooseListItem(list, 4));  // 入职日期, hidden by the report, is not offered
    rt::test::TickItem(list, 2);                      // 部门 out
    rt::test::Click(rt::test::FindControl(loop.window, "确定按钮"));
    return std::nullopt;
  });
  RightClick(viewer.Handle());
  EXPECT_FALSE(viewer.ColumnShown(2));
  EXPECT_FALSE(viewer.ColumnShown(4));
  EXPECT_TRUE(viewer.ColumnShown(1));
  RECT box;
  EXPECT_FALSE(viewer.TitleBox(2, &box));

  // Unticking every column is refused, and cancelling changes nothing.
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "选择打印列");
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    const HWND list = rt::test::FindControl(loop.window, "打印列列表");
    for (int i : {0, 1, 3}) rt::test::TickItem(list, i);
    rt::test::Click(rt::test::FindControl(loop.window, "确定按钮"));
    rt::test::Click(rt::test::FindControl(loop.window, "取消按钮"));
    return std::nullopt;
  });
  rt::test::ExpectMessageBoxClick(script, "确定");
  RightClick(viewer.Handle());
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(script.Seen().back().text, "至少要选择一列。");
  EXPECT_TRUE(viewer.ColumnShown(0));
  EXPECT_FALSE(viewer.ColumnShown(2));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ViewerTest, FindSelectsTheNextRowWithTheTextAndSaysWhenNoneHasIt) {
  ASSERT_TRUE(viewer.Start());
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "查找");
  rt::test::ExpectInputBox(script, "销售");
  RightClick(viewer.Handle());
  EXPECT_EQ(viewer.SelectedRow(), 0);
  PressKey(viewer.Handle(), kF3);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(viewer.SelectedRow(), 2);
  PressKey(viewer.Handle(), kF3);  // round again from the top
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(viewer.SelectedRow(), 0);
  // A text no shown cell holds is reported.
  EXPECT_TRUE(viewer.FindNext("003"));
  EXPECT_EQ(viewer.SelectedRow(), 2);
  rt::test::ExpectInputBox(script, "无此人");
  rt::test::ExpectMessageBoxClick(script, "确定");
  PressKey(viewer.Handle(), 'F', MK_CONTROL);
  rt::test::RunEventsUntil([&] { return script.Pending() == 0; });
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_GE(script.Seen().size(), 2u);
  EXPECT_EQ(script.Seen().back().text, "找不到“无此人”。");
  EXPECT_EQ(viewer.SelectedRow(), 2);
  EXPECT_TRUE(surprises.empty());
}

// The file (OS path) a message names after `lead`; empty when it does not begin so.
std::string FileNamedAfter(const std::string& text, const std::string& lead) {
  return text.rfind(lead, 0) == 0 ? rt::ToOsPath(text.substr(lead.size())) : std::string();
}

TEST_F(ViewerTest, CsvHoldsTheShownColumnsAndRowsInTheOrderShown) {
  rows = {{"001", "张三", "销售部, 一组", "3200", "2008年5月1日"},
          {"002", "李\"四\"", "财务部", "10500", ""}};
  ASSERT_TRUE(viewer.Start());
  viewer.SortBy(3, true);
  viewer.MoveColumn(1, 0);
  viewer.ShowColumn(4, false);
  testing_support::TempFolder folder;
  const std::string path = folder.File("花名册.csv");
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "导出CSV");
  rt::test::ExpectFileChoice(script, path);
  rt::test::ExpectMessageBoxClick(script, "确定");
  RightClick(viewer.Handle());
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(FileNamedAfter(script.Seen().back().text, "已保存："), rt::ToOsPath(path));
  EXPECT_TRUE(surprises.empty());
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes,
            "姓名,档案编号,部门,工资\r\n"
            "\"李\"\"四\"\"\",002,财务部,10500\r\n"
            "张三,001,\"销售部, 一组\",3200\r\n");
}

TEST_F(ViewerTest, PrintingAndPdfFromTheViewerUseTheReportAsArranged) {
  ASSERT_TRUE(viewer.Start());
  viewer.SortBy(1);  // 姓名 by GBK bytes: 李四 王五 张三 赵六
  viewer.ShowColumn(0, false);
  const HWND preview = viewer.PrintPreview();
  ASSERT_NE(preview, 0u);
  const rt::print::Document* document = rt::print::PreviewDocument(preview);
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pages.size(), 1u);
  const rt::print::Page& page = document->pages[0];
  EXPECT_EQ(report_test::FindText(page, "档案编号"), nullptr);
  EXPECT_EQ(report_test::FindText(page, "001"), nullptr);
  EXPECT_LT(report_test::FindText(page, "李四")->box.y, report_test::FindText(page, "王五")->box.y);
  EXPECT_LT(report_test::FindText(page, "张三")->box.y, report_test::FindText(page, "赵六")->box.y);
  rt::DestroyWindow(preview);

  testing_support::TempFolder folder;
  const std::string path = folder.File("花名册.pdf");
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "导出PDF");
  rt::test::ExpectFileChoice(script, path);
  rt::test::ExpectMessageBoxClick(script, "确定");
  RightClick(viewer.Handle());
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(FileNamedAfter(script.Seen().back().text, "已保存："), rt::ToOsPath(path));
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_TRUE(surprises.empty());
  // The program's own preview still shows the report as it is defined.
  EXPECT_EQ(viewer.ShownReport(), &report);
  EXPECT_EQ(report.Definition().Grid->Columns[0].Visible, true);
}

// A PDF that does not fit (a file size limit, as a full disk) is reported, not announced as saved,
// and the earlier file of that name keeps its bytes.
TEST_F(ViewerTest, APdfThatCannotBeWrittenIsReportedAndTheEarlierFileKept) {
  ASSERT_TRUE(viewer.Start());
  testing_support::TempFolder folder;
  folder.Write("花名册.pdf", "earlier");
  const std::string path = folder.File("花名册.pdf");
  rt::test::ExpectMenuChoice(script, viewer.Menu(), "导出PDF");
  rt::test::ExpectFileChoice(script, path);
  rt::test::ExpectMessageBoxClick(script, "确定");
  {
    const testing_support::FileSizeLimit limit(1 << 10);
    RightClick(viewer.Handle());
  }
  EXPECT_EQ(script.Pending(), 0);
  const std::string said = script.Seen().back().text;
  EXPECT_EQ(FileNamedAfter(said.substr(0, said.find("（")), "无法写入文件："), rt::ToOsPath(path)) << said;
  EXPECT_EQ(folder.Read("花名册.pdf"), "earlier");
  EXPECT_EQ(rt::ListFiles(folder.path()), std::vector<std::string>{"花名册.pdf"});
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace viewer_test
