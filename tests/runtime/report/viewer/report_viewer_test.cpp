// The report viewer as the program drives it: start, refresh, stop, rows, the selection and
// row activation, and what it shows.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/report/viewer/viewer_fixture.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace viewer_test {
namespace {

using rt::test::PressKey;
using Events = std::vector<std::string>;

TEST_F(ViewerTest, StartShowsARowPerRecordAndRefreshRunsTheReportEventsAgain) {
  EXPECT_FALSE(viewer.IsStarted());
  EXPECT_EQ(viewer.RowCount(), 0);
  ASSERT_TRUE(viewer.Start());
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(viewer.RowCount(), 4);
  EXPECT_EQ(viewer.SelectedRow(), -1);
  EXPECT_EQ(RowsShown(), (std::vector<int>{0, 1, 2, 3}));

  rows.push_back({"005", "孙七", "仓库", "2500", "2015年7月1日"});
  ASSERT_TRUE(viewer.Refresh());
  EXPECT_EQ(fetched, 2);
  EXPECT_EQ(viewer.RowCount(), 5);

  viewer.Stop();
  EXPECT_FALSE(viewer.IsStarted());
  EXPECT_EQ(viewer.RowCount(), 0);
  RECT box;
  EXPECT_FALSE(viewer.RowBox(0, &box));
  // A stopped viewer starts again when refreshed.
  ASSERT_TRUE(viewer.Refresh());
  EXPECT_EQ(viewer.RowCount(), 5);
  EXPECT_EQ(initialised, 3);
}

TEST_F(ViewerTest, TheViewerShowsTheHeaderTitlesAndRowsAndMarksTheSelectedRow) {
  ASSERT_TRUE(viewer.Start());
  viewer.SelectRow(1);
  const RECT selected = RowBox(1);
  const RECT other = RowBox(2);
  const RECT title = TitleBox(0);
  testing_support::TempFolder folder;
  ASSERT_TRUE(rt::test::SaveWindowPng(viewer.Handle(), folder.File("viewer.png")));
  if (const char* keep = std::getenv("TARVIN_KEEP_PNG")) rt::test::SaveWindowPng(viewer.Handle(), keep);
  // Titles sit above the rows; the report header above the titles.
  EXPECT_LT(title.bottom, RowBox(0).top + 2);
  EXPECT_GT(title.top, 30);
  // The selected row is tinted blue; the others stay white between their texts.
  const rt::ARGB tint =
      rt::test::WindowPixel(viewer.Handle(), selected.right - 4, (selected.top + selected.bottom) / 2);
  const rt::ARGB plain =
      rt::test::WindowPixel(viewer.Handle(), other.right - 4, (other.top + other.bottom) / 2);
  EXPECT_EQ(plain & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT(tint & 0xFF, (tint >> 16) & 0xFF);  // more blue than red
}

TEST_F(ViewerTest, SelectionsByMouseKeysAndProgramEachRaiseOneEventWithTheirCause) {
  ASSERT_TRUE(viewer.Start());
  ClickRow(2);
  PressKey(viewer.Handle(), VK_DOWN);
  PressKey(viewer.Handle(), VK_DOWN);  // already the last row: nothing changes
  PressKey(viewer.Handle(), VK_HOME);
  viewer.SelectRow(1);
  viewer.SelectRow(1);
  viewer.SelectRow(99);
  EXPECT_EQ(events, (Events{"select 2 mouse", "select 3 keyboard", "select 0 keyboard", "select 1 program",
                            "select -1 program"}));
  EXPECT_EQ(viewer.SelectedRow(), -1);
}

TEST_F(ViewerTest, DoubleClickAndEnterActivateTheRow) {
  ASSERT_TRUE(viewer.Start());
  const RECT box = RowBox(3);
  rt::test::Mouse(viewer.Handle(), rt::test::MouseAction::kDoubleClick, (box.left + box.right) / 2,
                  (box.top + box.bottom) / 2);
  PressKey(viewer.Handle(), VK_UP);
  PressKey(viewer.Handle(), VK_RETURN);
  EXPECT_EQ(events, (Events{"select 3 mouse", "activate 3", "select 2 keyboard", "activate 2"}));
}

TEST_F(ViewerTest, ARefreshKeepsTheSelectedRowWhileItExists) {
  ASSERT_TRUE(viewer.Start());
  viewer.SelectRow(1);
  ASSERT_TRUE(viewer.Refresh());
  EXPECT_EQ(viewer.SelectedRow(), 1);
  // The last record deleted while it was selected: the refreshed viewer has no such row.
  viewer.SelectRow(3);
  rows.pop_back();
  ASSERT_TRUE(viewer.Refresh());
  EXPECT_EQ(viewer.SelectedRow(), -1);
  EXPECT_EQ(events, (Events{"select 1 program", "select 3 program", "select -1 program"}));
}

TEST_F(ViewerTest, AReportThatIsGoneOrBusyBuildingIsNeverCalled) {
  auto doomed = std::make_unique<rt::report::Report>();
  doomed->InsertDetailGrid().Recordset.AddField("甲");
  int calls = 0;
  doomed->ConnectEvents({nullptr, [&] {
                           ++calls;
                           EXPECT_FALSE(viewer.Refresh());  // asked from inside the report's own event
                         }});
  viewer.SetReport(doomed.get());
  ASSERT_TRUE(viewer.Start());
  EXPECT_EQ(calls, 1);
  doomed.reset();
  EXPECT_EQ(viewer.ShownReport(), nullptr);
  EXPECT_FALSE(viewer.Refresh());
  EXPECT_FALSE(viewer.IsStarted());
  EXPECT_EQ(calls, 1);
}

TEST_F(ViewerTest, TitlesStayInViewWhenTheRowsScrollUnderThem) {
  Rows many;
  for (int i = 0; i < 60; ++i)
    many.push_back({std::to_string(1000 + i), "员工", "仓库", std::to_string(60 - i), ""});
  rows = many;
  ASSERT_TRUE(viewer.Start());
  viewer.SelectRow(59);
  const RECT last = RowBox(59);
  const RECT title = TitleBox(3);
  EXPECT_LE(title.top, 2);  // pinned to the top of the view
  EXPECT_GT(last.top, title.bottom - 1);
  ClickTitle(3);  // the pinned title still sorts
  EXPECT_EQ(viewer.SortColumn(), 3);
  PressKey(viewer.Handle(), VK_HOME);
  EXPECT_EQ(viewer.SelectedRow(), 59);  // the lowest pay shows first
}

}  // namespace
}  // namespace viewer_test
