/*
 * Checks a list view's rows, columns, selection, scroll bars and painting on a test window. A test
 * builds a view, changes it by direct calls or by messages sent with the pointer already in place,
 * then reads back its state, rectangles or pixels. Rows and columns count from 1, and 0 stands for
 * no row. A column has to exist before rows go in, so the list helper inserts one first. The
 * select and right-click routines it sets write to vectors in the fixture, which tests compare
 * with the expected order of events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "element_test_support.h"
#include "recording_image_list.h"
#include "ui/elements/ui_item_view.h"
#include "ui/elements/ui_scroll_bar.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;
// The wheel delta is the signed high word of wparam. Going through uint16_t turns -120 into
// 0xFF88, so the result is 0xFF880000 with no sign bits spread into the upper half of a 64-bit
// WPARAM.
constexpr rt::WPARAM kWheelTowardUser = static_cast<rt::WPARAM>(static_cast<std::uint16_t>(-120)) << 16;

// Pixels are 0xAARRGGBB, and so are the colours in the view's options; `theme_colour` is a
// COLORREF, with red in the lowest byte.
int Red(rt::ARGB pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(rt::ARGB pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }

class ItemViewTest : public ui_test::ElementTest {
 protected:
  // The key states are not tied to a window, so they are released here to keep a held Shift or
  // Ctrl out of the next test.
  void TearDown() override {
    rt::SetKeyStateForTest(rt::VK_SHIFT, false);
    rt::SetKeyStateForTest(rt::VK_CONTROL, false);
  }
  // A view at (10, 10) with one 120-pixel column and rows "行1" … that records its events.
  void MakeList(TestWindow& window, UiItemView& view, int rows, int width = 200, int height = 150,
                const UiItemViewOptions& options = {}) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(view.Create(window.hwnd(), 10, 10, width, height, options), 0);
    view.InsertColumn("名称", {.width = 120});
    for (int i = 1; i <= rows; ++i) view.InsertRow("行" + std::to_string(i));
    // Set after the rows are in, so the vectors hold only events from the test's own steps.
    view.OnSelect([this](std::int32_t row) { selects.push_back(row); });
    view.OnRightClick([this](std::int32_t row) { right_clicks.push_back(row); });
  }
  // Aims five pixels in from the row's left edge at half its height, using the rectangle the view
  // itself reports, so tests need no fixed row height.
  void PointAtRow(TestWindow& window, const UiItemView& view, int row) {
    rt::RectF r;
    ASSERT_TRUE(view.RowRect(row, r)) << row;
    PointAt(window, static_cast<int>(r.x + 5), static_cast<int>(r.y + r.height / 2));
  }
  // A click on a row as the host delivers it: the click message with the pointer over the row.
  void ClickRow(TestWindow& window, UiItemView& view, int row, rt::UINT key = 0) {
    PointAtRow(window, view, row);
    // The key must be down before the message goes out, because the dispatch runs the handler
    // before it returns. Releasing it afterwards makes the next click a plain one.
    if (key != 0) rt::SetKeyStateForTest(static_cast<int>(key), true);
    Send(window, view, kMsgClick);
    if (key != 0) rt::SetKeyStateForTest(static_cast<int>(key), false);
  }
  // A list of `rows` rows in multiple-selection mode on a window the fixture keeps.
  UiItemView& MultipleSelectionList(int rows) {
    list_window_ = std::make_unique<TestWindow>(ui, 240, 180, kWhite);
    list_ = std::make_unique<UiItemView>(ui);
    MakeList(*list_window_, *list_, rows);
    // A new view starts in single-selection mode; 0 turns that off.
    list_->SingleSelection(0);
    return *list_;
  }
  // Measures the library's font on the window's own composition graphics, so expected heights
  // follow whichever font is present.
  float FontHeight(TestWindow& window) {
    float height = 0;
    rt::GdipGetFontHeight(ui.ui_font, window.record().composition_graphics, &height);
    return height;
  }

  std::vector<std::int32_t> selects;
  std::vector<std::int32_t> right_clicks;
  // Declared before `list_`, so the view is destroyed first, while its window still exists.
  std::unique_ptr<TestWindow> list_window_;
  std::unique_ptr<UiItemView> list_;
};

TEST_F(ItemViewTest, CreateTakesItsDefaultsAndRowHeightFromTheFont) {
  TestWindow window(ui, 240, 180, kWhite);
  window.host.theme_colour = 0x203040;
  UiItemView view(ui);
  ASSERT_EQ(view.Create(window.hwnd(), 10, 10, 200, 150), 1);
  // The fraction is dropped before the 5 is added: a font height of 18.6 gives rows of 23, and by
  // the same cut a header of 24.
  EXPECT_EQ(view.row_height(), static_cast<int>(FontHeight(window)) + 5);
  EXPECT_EQ(view.font(), ui.ui_font);
  const UiElementRecord* record = ElementRecord(ui, window.index(), 1);
  EXPECT_EQ(record->kind, kKindItemView);
  EXPECT_EQ(record->tab_stop, 1);
  EXPECT_EQ(view.SingleSelection(), 1);
  // Without a column the row is refused and 0 comes back.
  EXPECT_EQ(view.InsertRow("无列"), 0);

  // The content image of narrow columns is exactly as wide as the inner rectangle.
  view.InsertColumn("名称", {.width = 100});
  EXPECT_EQ(view.horizontal_overflow(), 0);
  // One pixel of border on each side leaves 200 - 2 by 150 - 2. The 100-pixel column is narrower
  // than that, so the width stays at 198.
  EXPECT_EQ(view.content(), (rt::RectF{0, 0, 198, 148}));
  EXPECT_EQ(view.header_height(), static_cast<int>(FontHeight(window) + 6));
  // The body starts right under the header and ends at 10 + 149 = 159, one pixel short of the
  // view's bottom edge at 160.
  EXPECT_EQ(view.body(), (rt::RectF{11, 10.0f + view.header_height(), 198, 149.0f - view.header_height()}));
}

TEST_F(ItemViewTest, RowMetricsFollowTheFontAndAHiddenHeaderStartsTheBodyAtTheTop) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 10);
  const int base = static_cast<int>(FontHeight(window));
  EXPECT_EQ(view.row_height(), base + 5);
  // Ten rows take eleven row heights: the content includes one more than the rows fill.
  EXPECT_EQ(view.content_height(), (base + 5) * 11);
  EXPECT_EQ(view.top_row(), 1);
  rt::RectF r;
  ASSERT_TRUE(view.RowRect(2, r));
  EXPECT_EQ(r, (rt::RectF{11, view.body().y + base + 5, 198, static_cast<float>(base + 5)}));

  view.SetStyle({.header_hidden = 1});
  EXPECT_EQ(view.header_height(), 0);
  EXPECT_EQ(view.body().y, 10);  // one pixel above the inner rectangle
  // Leaving the column mode removes the header even though the style does not hide it.
  view.SetStyle({.view_mode = 1, .header_hidden = 0});
  EXPECT_EQ(view.header_height(), 0);
}

TEST_F(ItemViewTest, ColumnsInsertByPositionAndCarryTheirCells) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 200, 150), 0);
  EXPECT_EQ(view.InsertColumn("甲", {.alignment = 1}), 1);
  EXPECT_EQ(view.InsertColumn("丙"), 2);
  EXPECT_EQ(view.InsertColumn("乙", {.position = 2, .width = 70}), 2);
  // A position past the end is handed back as given, but nothing is inserted: the count below
  // stays 3. The return value alone does not show that a column was added.
  EXPECT_EQ(view.InsertColumn("丁", {.position = 9}), 9);
  ASSERT_EQ(view.ColumnCount(), 3);
  EXPECT_EQ(view.ColumnTitle(2), "乙");
  // `columns()` counts from 0, unlike the title and width calls, and alignment 1 from the options
  // is kept there as 4.
  EXPECT_EQ(view.columns()[0].alignment, 4);
  EXPECT_EQ(view.ColumnWidth(2), 70);
  // Numbers outside 1 to 3 read as width 0 or an empty title.
  EXPECT_EQ(view.ColumnWidth(0), 0);
  EXPECT_EQ(view.ColumnTitle(4), "");
  EXPECT_EQ(view.ColumnWidth(3, 80), 80);

  view.InsertRow("一");
  view.CellText(1, 2, "二");
  view.CellText(1, 3, "三");
  // The cells go with their column, so 三 moves from column 3 to column 2.
  view.DeleteColumn(2);
  EXPECT_EQ(view.CellText(1, 1), "一");
  EXPECT_EQ(view.CellText(1, 2), "三");
  // A column added after the row gives the row no cell: it reads empty and takes no text.
  view.InsertColumn("戊");
  EXPECT_EQ(view.CellText(1, 3, "五"), "");
}

TEST_F(ItemViewTest, RowsInsertByPositionAndAreFoundByDataAndText) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 200, 150), 0);
  view.InsertColumn("编号");
  view.InsertColumn("名称");
  EXPECT_EQ(view.InsertRow("0123", {.user_value = 7}), 1);
  EXPECT_EQ(view.InsertRow("123"), 2);
  // Going in at the front shifts the others down: the order is now 首, 0123, 123, which puts the
  // value 7 in row 2.
  EXPECT_EQ(view.InsertRow("首", {.position = 1}), 1);
  EXPECT_EQ(view.InsertRow("无", {.position = 9}), 9);
  ASSERT_EQ(view.RowCount(), 3);
  view.CellText(1, 2, "12");
  EXPECT_EQ(view.RowData(2), 7);
  EXPECT_EQ(view.FindRowByData(7), 2);
  // The search begins at row 3, past the only match.
  EXPECT_EQ(view.FindRowByData(7, 3), 0);

  // An inexact search compares with the start of the cell's text. Column -1 searches all columns,
  // and row 0 means not found.
  struct Case {
    const char* text;
    std::int32_t start;
    bool exact;
    std::int32_t column;
    std::int32_t row;
  } cases[] = {
      {"12", 1, false, 1, 3},   // 123, not 0123
      {"12", 1, true, 1, 0},    //
      {"12", 1, true, -1, 1},   // the second column of row 1
      {"123", 3, true, 1, 3},   //
      {"0123", 3, true, 1, 0},  // before the start row
      {"首", 1, true, 2, 0},    //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.FindRowByText(c.text, c.start, c.exact, c.column), c.row) << c.text << " " << c.column;
  }
  // Outside the column mode a search of every column looks at the first only.
  view.SetStyle({.view_mode = 1});
  EXPECT_EQ(view.FindRowByText("12", 1, true, -1), 0);
}

TEST_F(ItemViewTest, InsertingARowClearsTheCurrentRowAndTheSelection) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 3);
  EXPECT_EQ(view.CurrentRow(2), 2);
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(view.IsRowSelected(2), 1);
  // The new row goes in at the end and changes no other row's number, yet the current row and the
  // selection are still cleared.
  view.InsertRow("行4");
  EXPECT_EQ(view.CurrentRow(), 0);
  EXPECT_EQ(view.SelectedCount(), 0);
  EXPECT_EQ(view.IsRowSelected(2), 0);

  view.CurrentRow(1);
  EXPECT_EQ(view.CurrentRow(0), 0);
  EXPECT_TRUE(view.SelectedRows().empty());
  // A number past the last row leaves no current row, as 0 does.
  EXPECT_EQ(view.CurrentRow(9), 0);
}

TEST_F(ItemViewTest, ShiftAndCtrlClicksBuildAMultipleSelection) {
  UiItemView& view = MultipleSelectionList(6);
  TestWindow& window = *list_window_;
  // Row 3, picked by the plain click, stays the anchor for each Shift click. The selection keeps
  // its order from the anchor outwards, so Shift on row 1 gives 3, 2, 1, and Ctrl adds at the end
  // or takes a row out.
  struct Step {
    std::int32_t row;
    rt::UINT key;
    std::vector<std::int32_t> selection;
    std::int32_t current;
  } steps[] = {
      {3, 0, {3}, 3},
      {6, rt::VK_SHIFT, {3, 4, 5, 6}, 6},
      {4, rt::VK_SHIFT, {3, 4}, 4},  // 5 and 6 drop out of the range
      {1, rt::VK_SHIFT, {3, 2, 1}, 1},
      {5, rt::VK_CONTROL, {3, 2, 1, 5}, 5},
      {2, rt::VK_CONTROL, {3, 1, 5}, 5},  // unselected; no routine called
      {4, 0, {4}, 4},
  };
  for (const Step& step : steps) {
    ClickRow(window, view, step.row, step.key);
    EXPECT_EQ(view.SelectedRows(), step.selection) << step.row;
    EXPECT_EQ(view.CurrentRow(), step.current) << step.row;
    // The list and the per-row flag are compared for all six rows, so a row dropped from one but
    // left in the other fails here.
    for (std::int32_t row = 1; row <= 6; ++row) {
      const bool listed =
          std::find(step.selection.begin(), step.selection.end(), row) != step.selection.end();
      EXPECT_EQ(view.IsRowSelected(row), listed ? 1 : 0) << step.row << " " << row;
    }
  }
  // Seven clicks give six calls: the Ctrl click that unselected row 2 is absent.
  EXPECT_EQ(selects, (std::vector<std::int32_t>{3, 6, 4, 1, 5, 4}));
}

TEST_F(ItemViewTest, ARightPressKeepsTheSelectionAndAClickBelowTheRowsClearsIt) {
  UiItemView& view = MultipleSelectionList(4);
  TestWindow& window = *list_window_;
  ClickRow(window, view, 1);
  ClickRow(window, view, 3, rt::VK_CONTROL);
  // Forgets the two clicks that built the selection, so the last check sees only what follows.
  selects.clear();
  // A right-button press inside the selection keeps it.
  PointAtRow(window, view, 3);
  Send(window, view, rt::WM_RBUTTONDOWN);
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(right_clicks, (std::vector<std::int32_t>{3}));

  PointAt(window, 50, 150);  // below the last row
  Send(window, view, kMsgClick);
  EXPECT_TRUE(view.SelectedRows().empty());
  EXPECT_EQ(view.IsRowSelected(1), 0);
  EXPECT_EQ(view.IsRowSelected(3), 0);
  // Clearing the selection leaves the current row where it was; the select routine is told 0.
  EXPECT_EQ(view.CurrentRow(), 3);
  EXPECT_EQ(selects, (std::vector<std::int32_t>{0}));
}

TEST_F(ItemViewTest, SingleSelectionClicksMoveTheCurrentRow) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 4);
  // Setting the current row from code fills the selection list with row 1 but does not call the
  // select routine, which is why `selects` ends with 2 alone.
  view.CurrentRow(1);
  ClickRow(window, view, 2);
  EXPECT_EQ(view.CurrentRow(), 2);
  EXPECT_EQ(view.IsRowSelected(1), 0);
  EXPECT_EQ(view.IsRowSelected(2), 1);
  // The selection list stays as the last CurrentRow set left it.
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{1}));
  // Adding a row to the selection is refused in single-selection mode.
  EXPECT_EQ(view.SelectRow(3), 0);
  EXPECT_EQ(selects, (std::vector<std::int32_t>{2}));
}

TEST_F(ItemViewTest, RowAtCursorIgnoresTheHeaderAndTheBodysFirstLine) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 3);
  const rt::RectF& b = view.body();
  const int rh = view.row_height();
  // Row 1 answers from b.y + 1 to b.y + rh - 1, and row 2 begins exactly at b.y + rh. Only the
  // first row loses a line, the one at b.y.
  struct Case {
    float y;
    std::int32_t row;
  } cases[] = {{b.y - 3, 0}, {b.y, 0}, {b.y + 1, 1}, {b.y + rh - 1, 1}, {b.y + rh, 2}, {b.y + 3 * rh + 1, 0}};
  for (const Case& c : cases) {
    PointAt(window, 50, static_cast<int>(c.y));
    EXPECT_EQ(view.RowAtCursor(), c.row) << c.y - b.y;
  }
}

TEST_F(ItemViewTest, WideColumnsGetAHorizontalBarThatScrollsTheContent) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 120, 150), 0);
  view.InsertColumn("甲", {.width = 100});
  view.InsertColumn("乙", {.width = 50});
  EXPECT_EQ(view.horizontal_overflow(), 1);
  // The two columns take 100 + 50 pixels and the content adds 2, against an inner width of 118.
  EXPECT_EQ(view.content().width, 152);
  UiScrollBar& bar = view.horizontal_bar();
  ASSERT_NE(bar.Key(), 0);
  // The bar is 14 high along the inside of the border: y is 10 + 150 - 1 - 14 = 145, and the width
  // is 120 - 2.
  EXPECT_EQ(bar.GetRect(), (rt::RectF{11, 145, 118, 14}));
  EXPECT_EQ(bar.owner(), view.reference());
  EXPECT_EQ(bar.Maximum(), 152);
  view.OnHorizontalScroll(152);
  // Asking for the maximum is cut to what is hidden: 152 - 118 = 34.
  EXPECT_EQ(view.horizontal_offset(), 34);

  // With a vertical bar too the content scrolls 14 pixels further.
  for (int i = 0; i < 12; ++i) view.InsertRow("行");
  ASSERT_EQ(view.vertical_overflow(), 1);
  ASSERT_NE(view.vertical_bar().Key(), 0);
  view.OnHorizontalScroll(152);
  EXPECT_EQ(view.horizontal_offset(), 48);
  // The later layout with both bars gives the horizontal bar the element's width less 16.
  EXPECT_EQ(bar.GetRect().width, 104);

  // Clear removes the rows but keeps the columns. A key of 0 means the bar is no longer an element
  // of the window.
  view.Clear();
  EXPECT_EQ(view.vertical_bar().Key(), 0);
  EXPECT_EQ(view.vertical_overflow(), 0);
  EXPECT_EQ(view.ColumnCount(), 2);
}

TEST_F(ItemViewTest, BothBarsAtOnceLeaveRoomForEachOther) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 120, 80), 0);
  view.InsertColumn("甲", {.width = 100});
  // One 100-pixel column fits, so these rows bring up the vertical bar alone. The horizontal bar
  // comes with the second column, when the vertical one is already there.
  for (int i = 0; i < 10; ++i) view.InsertRow("行", {.position = 1});
  view.InsertColumn("乙", {.width = 50});
  ASSERT_NE(view.vertical_bar().Key(), 0);
  // The right edge gives x = 10 + 120 - 1 - 14 = 115. The bar starts below the header, so the
  // header's height comes off the inner height of 78.
  EXPECT_EQ(view.vertical_bar().GetRect(),
            (rt::RectF{115, 11.0f + view.header_height(), 14, 78.0f - view.header_height()}));
  // Created with both present: 16 shorter than the element less 2, then E.w - 16 at the next layout.
  EXPECT_EQ(view.horizontal_bar().GetRect().width, 102);
  view.Redraw();
  EXPECT_EQ(view.horizontal_bar().GetRect().width, 104);
}

TEST_F(ItemViewTest, TheWheelScrollsThroughTheVerticalBarOnly) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 3);
  ASSERT_EQ(view.vertical_bar().Key(), 0);
  // Three rows fit, so there is no bar, and without one the wheel has nothing to move.
  Send(window, view, rt::WM_MOUSEWHEEL, kWheelTowardUser);
  EXPECT_EQ(view.vertical_offset(), 0);

  for (int i = 0; i < 20; ++i) view.InsertRow("更多");
  ASSERT_NE(view.vertical_bar().Key(), 0);
  EXPECT_EQ(view.vertical_bar().Step(), view.row_height());
  Send(window, view, rt::WM_MOUSEWHEEL, kWheelTowardUser);
  Send(window, view, rt::WM_MOUSEWHEEL, kWheelTowardUser);
  EXPECT_GT(view.vertical_offset(), 0);
  // The offset is in pixels and a partly hidden row still counts as the top one: with rows of 20,
  // an offset of 45 gives 45 / 20 + 1 = 3.
  EXPECT_EQ(view.top_row(), view.vertical_offset() / view.row_height() + 1);
}

TEST_F(ItemViewTest, EnsureRowVisibleScrollsOnlyForRowsOutOfView) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 30);
  EXPECT_EQ(view.EnsureRowVisible(0), 0);
  // Row 2 is already in view: the call succeeds without scrolling.
  EXPECT_EQ(view.EnsureRowVisible(2), 1);
  EXPECT_EQ(view.vertical_offset(), 0);
  const int bottom = view.bottom_row();
  EXPECT_EQ(view.EnsureRowVisible(25), 1);
  EXPECT_GT(view.top_row(), 1);
  EXPECT_GE(view.bottom_row(), 25);
  EXPECT_GT(view.bottom_row(), bottom);
  // The bar's position is the lower edge of row 25, in pixels from the top of row 1.
  EXPECT_EQ(view.vertical_bar().Position(), 25 * view.row_height());
}

TEST_F(ItemViewTest, DeletingTheCurrentRowClearsItAndScrollsUpOneRow) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 30);
  // With several rows allowed, row 8 can be selected beside the current row 5, so the test can
  // tell a dropped entry from a renumbered one.
  view.SingleSelection(0);
  view.CurrentRow(5);
  view.SelectRow(8);
  view.EnsureRowVisible(25);
  const int offset = view.vertical_offset();
  ASSERT_GT(offset, 0);
  EXPECT_EQ(view.DeleteRow(31), 0);
  EXPECT_EQ(view.DeleteRow(5), 1);
  EXPECT_EQ(view.CurrentRow(), 0);
  // The offset falls by the height of the one row that went.
  EXPECT_EQ(view.vertical_offset(), offset - view.row_height());
  // Later selected rows keep pointing at the same rows.
  EXPECT_EQ(view.SelectedRows(), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(view.CellText(7, 1), "行8");
}

TEST_F(ItemViewTest, ScrollBarsFollowAMovedViewAndOffsetsReturnOnceTheContentFits) {
  TestWindow window(ui, 400, 600, kWhite);
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 120, 80), 0);
  view.InsertColumn("甲", {.width = 100});
  view.InsertColumn("乙", {.width = 50});
  for (int i = 1; i <= 20; ++i) view.InsertRow("行" + std::to_string(i));
  // Both references are used after the bars have gone: the view keeps the bar objects, and only
  // their keys become 0.
  UiScrollBar& across = view.horizontal_bar();
  UiScrollBar& down = view.vertical_bar();
  ASSERT_NE(across.Key(), 0);
  ASSERT_NE(down.Key(), 0);
  // The bar and the view are both put at the far end, so the move below starts with content
  // scrolled in both directions.
  across.Position(across.Maximum());
  view.OnHorizontalScroll(across.Maximum());
  for (int i = 0; i < 30; ++i) Send(window, view, rt::WM_MOUSEWHEEL, kWheelTowardUser);
  ASSERT_GT(view.horizontal_offset(), 0);
  ASSERT_GT(view.top_row(), 1);

  // Laid out elsewhere, still overflowing: both bars stand at the view's new edges.
  view.Move(30, 40, 150, 100);
  const float hh = static_cast<float>(view.header_height());
  // From the new edges: x = 30 + 150 - 1 - 14 = 165 for the vertical bar, y = 40 + 100 - 1 - 14 =
  // 125 for the horizontal one, whose width is 150 - 16 = 134.
  EXPECT_EQ(down.GetRect(), (rt::RectF{165, 41 + hh, 14, 98 - hh}));
  EXPECT_EQ(across.GetRect(), (rt::RectF{31, 125, 134, 14}));

  // Large enough for everything: the bars go and the content shows from its start again.
  view.Move(10, 10, 300, 560);
  EXPECT_EQ(across.Key(), 0);
  EXPECT_EQ(down.Key(), 0);
  EXPECT_EQ(view.horizontal_offset(), 0);
  EXPECT_EQ(view.vertical_offset(), 0);
  EXPECT_EQ(view.top_row(), 1);
  EXPECT_EQ(view.bottom_row(), 20);
}

TEST_F(ItemViewTest, AfterRowsAreDeletedTheBarStepsFromTheRowsShown) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  MakeList(window, view, 30);
  for (int i = 0; i < 40; ++i) Send(window, view, rt::WM_MOUSEWHEEL, kWheelTowardUser);
  UiScrollBar& bar = view.vertical_bar();
  ASSERT_EQ(bar.Position(), bar.Maximum());
  // Highest first, so each number still names the row meant; deleting row 1 first would shift the
  // rest.
  for (int row : {30, 29, 28, 1}) view.DeleteRow(row);
  // Fewer rows lower the maximum, and the position has to come down with it. Left at the old end,
  // the next wheel step could be spent on getting back into range instead of moving the rows.
  EXPECT_LE(bar.Position(), bar.Maximum());
  const int top = view.top_row();
  Send(window, view, rt::WM_MOUSEWHEEL, static_cast<rt::WPARAM>(120) << 16);
  EXPECT_EQ(view.top_row(), top - 1) << "one wheel step towards the top shows one more row";

  // Deleting until the rows fit removes the bar and shows the first row.
  while (view.RowCount() > 3) view.DeleteRow(view.RowCount());
  EXPECT_EQ(bar.Key(), 0);
  EXPECT_EQ(view.vertical_offset(), 0);
  EXPECT_EQ(view.top_row(), 1);
}

TEST_F(ItemViewTest, ARowInsertedAboveTheRowsShownRedrawsThemAtTheirNewNumbers) {
  TestWindow window(ui, 240, 180, kWhite);
  // Declared before the view that is given its registry, so it is destroyed after the view.
  ui_test::RecordingImageList images(5, 16);
  UiItemView view(ui, &images.registry);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 200, 150), 0);
  view.SetStyle({.row_image_list = 5});
  view.InsertColumn("名称", {.width = 120});
  // Each row's image carries the row's first number, which makes a drawn image traceable to its
  // row.
  for (int i = 1; i <= 30; ++i) view.InsertRow("行", {.image = i});
  view.EnsureRowVisible(25);
  ASSERT_GT(view.top_row(), 1);
  images.drawn.clear();
  // From row 2 on, row n now holds image n - 1. Were the old drawing kept, the top would still
  // show the image of the row that has moved down by one.
  view.InsertRow("新", {.position = 1, .image = 99});
  // What is drawn at the top is the row that now has the top row's number, so a click there
  // picks the row the user sees.
  ASSERT_FALSE(images.drawn.empty());
  EXPECT_EQ(images.drawn.front()[1], view.CellImage(view.top_row(), 1));
}

TEST_F(ItemViewTest, SelectedRowsStripesAndTheHotRowArePainted) {
  // Without fades a changed colour shows in full at once, so pixels can be read straight after
  // each step.
  TestWindow window(ui, 240, 180, kWhite, {.element_fades = false});
  UiItemView view(ui);
  MakeList(window, view, 6, 200, 150,
           {.stripe_colour = 0xFE00FF00, .hot_colour = 0xFEFF0000, .selected_colour = 0xFE0000FF});
  // Samples 150 pixels into the row, past the 120-pixel column and its text. EXPECT is used
  // because ASSERT cannot stand in a lambda that returns a value.
  auto pixel_in = [&](int row) {
    rt::RectF r;
    EXPECT_TRUE(view.RowRect(row, r));
    return window.Screen(static_cast<int>(r.x + 150), static_cast<int>(r.y + r.height / 2));
  };
  // Stripes on rows 2, 4 …
  EXPECT_GT(Green(pixel_in(2)), 0xC0);
  EXPECT_LT(Red(pixel_in(2)), 0x40);
  EXPECT_GT(Red(pixel_in(3)), 0xC0);
  view.CurrentRow(3);
  EXPECT_LT(Red(pixel_in(3)), 0x40);
  EXPECT_LT(Green(pixel_in(3)), 0x40);

  // Row 5 is odd and has no stripe, so the red can only come from the hot colour.
  PointAtRow(window, view, 5);
  Send(window, view, rt::WM_MOUSEMOVE);
  EXPECT_EQ(view.hot_row(), 5);
  EXPECT_GT(Red(pixel_in(5)), 0xC0);
  EXPECT_LT(Green(pixel_in(5)), 0xC0);
  PointAtRow(window, view, 1);
  Send(window, view, rt::WM_MOUSEMOVE);
  EXPECT_EQ(view.hot_row(), 1);
  // 4.5 row heights below the body's top is the middle of row 5: once the pointer has gone to row
  // 1 it must be plain white again.
  EXPECT_EQ(window.Screen(160, static_cast<int>(view.body().y + 4.5 * view.row_height())), 0xFFFFFFFF);
}

TEST_F(ItemViewTest, TheDestroyMessageReleasesTheContentAndACopyKeepsIt) {
  TestWindow window(ui, 240, 180, kWhite);
  UiItemView view(ui);
  // A font size of its own keeps the view off the library's shared font, which the last check on
  // the copy relies on.
  MakeList(window, view, 30, 200, 150, {.font_size = 14.0f});
  view.CurrentRow(2);
  const std::unique_ptr<UiElement> copy = view.Copy();
  // Copy returns the base type, so the cast also proves that the copy is an item view.
  auto* copied = dynamic_cast<UiItemView*>(copy.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(view.vertical_bar().Key(), 0);
  view.Remove();
  EXPECT_EQ(view.RowCount(), 0);
  EXPECT_EQ(view.ColumnCount(), 0);
  EXPECT_EQ(view.content_image(), 0u);
  EXPECT_EQ(view.vertical_bar().Key(), 0);
  // The scroll bar was an element of the same window, so a count of 0 shows that it went with the
  // view.
  EXPECT_EQ(window.record().elements.size(), 0u);
  EXPECT_EQ(copied->RowCount(), 30);
  EXPECT_EQ(copied->SelectedRows(), (std::vector<std::int32_t>{2}));
  EXPECT_NE(copied->font(), 0u);
  EXPECT_NE(copied->font(), ui.ui_font);
}

TEST_F(ItemViewTest, CellTextIsCutInsideItsCell) {
  TestWindow window(ui, 240, 180, kWhite, {.element_fades = false});
  UiItemView view(ui);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 200, 150, {.text_colour = 0xFE000000}), 0);
  // Grid lines are off so that the count below sees text alone.
  view.SetStyle({.grid_lines = 0});
  view.InsertColumn("", {.width = 40});
  view.InsertColumn("", {.width = 100});
  view.InsertRow("很长很长很长的商品名称");
  rt::RectF r;
  ASSERT_TRUE(view.RowRect(1, r));
  // Counts the pixels of row 1 with red under 0x80, from `left` up to but not including `right`;
  // black text on white passes that test.
  auto dark_pixels = [&](int left, int right) {
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = left; x < right; ++x) count += Red(window.Screen(x, y)) < 0x80 ? 1 : 0;
    }
    return count;
  };
  // 13 to 48 lies inside the first cell, so this proves that text was drawn at all; without it the
  // zero below could come from an empty row.
  EXPECT_GT(dark_pixels(13, 49), 10);
  // Nothing past the first cell's text rectangle (11 + 40 - 2).
  EXPECT_EQ(dark_pixels(50, 200), 0);
}

TEST_F(ItemViewTest, TheHeaderIsShadedInTheThemeColourAndAPressedRowDarkensTowardsTheTop) {
  TestWindow window(ui, 240, 180, kWhite, {.element_fades = false});
  // Red here but not in the options: 0x0000FF is a COLORREF, while the hot colour 0xFE0000FF below
  // is ARGB and therefore blue.
  window.host.theme_colour = 0x0000FF;  // red
  UiItemView view(ui);
  MakeList(window, view, 3, 200, 150, {.hot_colour = 0xFE0000FF});
  // Two pixels below the view's top edge, inside the header. White would read 0xFF in both
  // channels, so the lower green shows the red tint.
  const rt::ARGB header = window.Screen(100, 12);
  EXPECT_GT(Red(header), 0xF0);
  EXPECT_LT(Green(header), 0xF0);

  rt::RectF r;
  ASSERT_TRUE(view.RowRect(2, r));
  PointAtRow(window, view, 2);
  Send(window, view, rt::WM_LBUTTONDOWN);
  // Pressed: the hot colour at alpha 30 on top, in full at the bottom.
  const int top = Red(window.Screen(180, static_cast<int>(r.y + 2)));
  const int bottom = Red(window.Screen(180, static_cast<int>(r.y + r.height - 3)));
  EXPECT_GT(top, bottom + 40);
}

TEST_F(ItemViewTest, RowImagesComeFromTheRegisteredImageList) {
  TestWindow window(ui, 240, 180, kWhite);
  ui_test::RecordingImageList images(5, 20);
  std::vector<std::vector<int>>& drawn = images.drawn;
  UiItemView view(ui, &images.registry);
  ASSERT_NE(view.Create(window.hwnd(), 10, 10, 200, 150), 0);
  view.SetStyle({.row_image_list = 5});
  view.InsertColumn("名称", {.width = 120});
  // Drops whatever was drawn before the rows went in.
  drawn.clear();
  view.InsertRow("甲", {.image = 4});
  view.InsertRow("乙");
  // Rows are as high as the images; only cells with an image draw one.
  EXPECT_EQ(view.row_height(), 25);
  ASSERT_FALSE(drawn.empty());
  // Each record holds the list's number, the image, x and y, measured in the content and not in
  // the window. Row 2 has no image, so the last record is still row 1's image 4.
  EXPECT_EQ(drawn.back(), (std::vector<int>{5, 4, 2, view.header_height() + 2}));
}

}  // namespace
