// Editing cells as the user does, and the events that come with it.
#include <gtest/gtest.h>

#include "grid_form_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/text/gbk.h"

namespace {

using namespace rt;
using grid_testing::GridFormTest;

class GridEditing : public GridFormTest {
 protected:
  void SetUp() override {
    GridFormTest::SetUp();
    Shape(6, 5);
  }
};

TEST_F(GridEditing, TypingIntoACellRunsTheEditEventsInOrderAndWritesTheText) {
  GridSetColumnFormula(g, 4, 2, '+', 3);
  GridSetCellText(g, 2, 3, "5");
  Log({0, 1, 2, 5, 7, 8, 14});
  std::string new_text;
  grid.On(GridEvent(kGridTextChanging), [&](ControlEvent& e) {
    new_text = e.text;
    events.push_back("8 old " + GridCellText(g, e.item, e.column));
  });
  ASSERT_TRUE(test::TypeIntoGridCell(g, 2, 2, "12.5"));
  EXPECT_EQ(events, (std::vector<std::string>{"0 (2,2)", "5 (2,2)", "7 (2,2)", "1 (2,2)", "14 (2,2)",
                                              "8 old ", "2 (2,2)"}));
  EXPECT_EQ(new_text, "12.5");
  EXPECT_EQ(GridCellText(g, 2, 2), "12.5");
  EXPECT_EQ(GridCellText(g, 2, 4), "17.5");  // the row formula follows the edit
  EXPECT_FALSE(test::GridIsEditing(g));
}

TEST_F(GridEditing, ChineseInputBeginsAnEditAndLeavingTheGridTakesIt) {
  Button other;
  ASSERT_TRUE(other.Create(Window(), "按钮1", 10, 320, 80, 24, "确定"));
  Log({1, 2});
  ASSERT_TRUE(test::ClickGridCell(g, 1, 2));
  test::CommitInputMethodText(g, "红色");
  ASSERT_TRUE(test::GridIsEditing(g));
  EXPECT_EQ(test::GridEditorText(g), "红色");
  test::Click(other.Handle());  // the focus leaves the editor: the edit is taken
  test::ProcessPendingEvents();
  EXPECT_FALSE(test::GridIsEditing(g));
  EXPECT_EQ(GridCellText(g, 1, 2), "红色");
  EXPECT_EQ(events, (std::vector<std::string>{"1 (1,2)", "2 (1,2)"}));
}

TEST_F(GridEditing, AGridDestroyedWhileEditingRaisesNothingMore) {
  Log({2, 8});
  ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
  test::Type(g, "半");
  ASSERT_TRUE(test::GridIsEditing(g));
  grid.Destroy();
  test::ProcessPendingEvents();
  EXPECT_TRUE(events.empty());
}

TEST_F(GridEditing, EscapeDropsTheEditAndEditEndedStillFollows) {
  GridSetCellText(g, 1, 1, "原文");
  Log({1, 2, 8});
  ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
  test::PressKey(g, VK_F1 + 1);  // F2
  ASSERT_TRUE(test::GridIsEditing(g));
  EXPECT_EQ(test::GridEditorText(g), "原文");
  test::TypeText(g, "改");
  test::KeyPress(g, VK_ESCAPE);
  EXPECT_EQ(events, (std::vector<std::string>{"1 (1,1)", "2 (1,1) cancelled"}));
  EXPECT_EQ(GridCellText(g, 1, 1), "原文");
}

TEST_F(GridEditing, EditEndedFollowsAboutToEditWhateverItsHandlersDo) {
  // Refusing, deleting the line under the cursor (the line-entry check), or making the cell
  // read-only in the handler: no editor opens, and 2 still releases whoever 1 marked busy.
  const std::vector<std::function<void(ControlEvent&)>> handlers = {
      [](ControlEvent& e) { e.cancel = true; },
      [this](ControlEvent& e) { GridDeleteRow(g, e.item); },
      [this](ControlEvent& e) { GridSetReadOnly(g, e.item, e.column, e.item, e.column, true); },
  };
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    SCOPED_TRACE(i);
    GridSetReadOnly(g, 0, 0, 5, 4, false);
    GridSetRowCount(g, 6);
    int busy = 0;
    grid.On(GridEvent(kGridAboutToEdit), [&, i](ControlEvent& e) {
      busy = 1000;
      handlers[i](e);
    });
    grid.On(GridEvent(kGridEditEnded), [&](ControlEvent& e) {
      EXPECT_TRUE(e.cancel);
      busy = 0;
    });
    ASSERT_TRUE(test::ClickGridCell(g, 3, 1));
    test::Type(g, "x");
    EXPECT_FALSE(test::GridIsEditing(g));
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(GridCellText(g, 3, 1), "");
  }
}

TEST_F(GridEditing, EditRequestedComesFirstSoAHandlerMaySwitchEditingOn) {
  GridSetEditable(g, false);
  Log({1, 7});
  ASSERT_TRUE(test::ClickGridCell(g, 1, 0));
  test::Type(g, "a");
  EXPECT_FALSE(test::GridIsEditing(g));
  grid.On(GridEvent(kGridEditRequested), [this] { GridSetEditable(g, true); });
  test::Type(g, "b");
  EXPECT_TRUE(test::GridIsEditing(g));
  EXPECT_EQ(test::GridEditorText(g), "b");
  EXPECT_EQ(events, (std::vector<std::string>{"7 (1,0)", "1 (1,0)"}));
}

TEST_F(GridEditing, ReadOnlyHeaderAndCoveredCellsAreNeverEdited) {
  GridSetReadOnly(g, 2, 0, 2, 4, true);
  GridMerge(g, 4, 1, 4, 2);
  Log({1, 6});
  ASSERT_TRUE(test::ClickGridCell(g, 2, 3));
  test::Type(g, "x");
  ASSERT_TRUE(test::DoubleClickGridCell(g, 4, 2));  // the merged range's cell takes it
  EXPECT_TRUE(test::GridIsEditing(g));
  test::KeyPress(g, VK_ESCAPE);
  ASSERT_TRUE(test::ClickGridCell(g, 0, 3));  // a header cell raises 6 and keeps the cursor
  EXPECT_EQ(GridCursorRow(g), 4);
  EXPECT_EQ(events, (std::vector<std::string>{"1 (4,1)", "6 (0,3)"}));
  EXPECT_EQ(GridCellText(g, 2, 3), "");
}

TEST_F(GridEditing, TextChangingSeesTheNewTextAndMayKeepTheOldOne) {
  GridSetCellText(g, 1, 2, "红色");
  grid.On(GridEvent(kGridTextChanging), [this](ControlEvent& e) {
    // The line-entry rule: a different colour clears the size.
    if (e.text != GridCellText(g, e.item, e.column)) GridSetCellText(g, e.item, 3, "");
    e.cancel = e.text == "禁止";
  });
  GridSetCellText(g, 1, 3, "XL");
  ASSERT_TRUE(test::TypeIntoGridCell(g, 1, 2, "红色"));
  EXPECT_EQ(GridCellText(g, 1, 3), "XL");
  ASSERT_TRUE(test::TypeIntoGridCell(g, 1, 2, "蓝色"));
  EXPECT_EQ(GridCellText(g, 1, 3), "");
  ASSERT_TRUE(test::TypeIntoGridCell(g, 1, 2, "禁止"));
  EXPECT_EQ(GridCellText(g, 1, 2), "蓝色");
}

TEST_F(GridEditing, TheSharedListRefilledInAboutToEditIsWhatTheCellOffers) {
  GridSetColumnKind(g, 3, kGridColumnDropDown);
  GridAddListItem(g, "旧");
  grid.On(GridEvent(kGridAboutToEdit), [this] {
    GridClearList(g);
    for (const char* size : {"S", "M", "L"}) GridAddListItem(g, size);
  });
  Log({13, 8, 2});
  ASSERT_TRUE(test::ChooseGridListItem(g, 2, 3, 1));
  EXPECT_EQ(GridCellText(g, 2, 3), "M");
  EXPECT_EQ(events, (std::vector<std::string>{"13 (2,3)", "8 (2,3)", "2 (2,3)"}));
  // Closing the list without a choice ends the edit, cancelled.
  events.clear();
  ASSERT_TRUE(test::ClickGridCell(g, 2, 3));
  test::ProcessPendingEvents();
  EXPECT_TRUE(test::GridIsEditing(g));
  test::KeyPress(g, VK_ESCAPE);
  test::ProcessPendingEvents();
  EXPECT_FALSE(test::GridIsEditing(g));
  EXPECT_EQ(events, (std::vector<std::string>{"2 (2,3) cancelled"}));
}

TEST_F(GridEditing, TickBoxesToggleWithAClickOrTheSpaceBar) {
  GridSetColumnKind(g, 2, kGridColumnCheckBox);
  GridSetCellLogical(g, 3, 1, true);
  Log({1, 8, 2});
  grid.On(GridEvent(kGridTextChanging), [this](ControlEvent& e) { events.push_back("8 " + e.text); });
  ASSERT_TRUE(test::TickGridCell(g, 1, 2));
  EXPECT_TRUE(GridCellTicked(g, 1, 2));
  EXPECT_EQ(GridCellText(g, 1, 2), "真");
  ASSERT_TRUE(test::ClickGridCell(g, 3, 1));  // a logical cell in a text column is a tick box too
  test::PressKey(g, VK_SPACE);
  EXPECT_FALSE(GridCellTicked(g, 3, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"1 (1,2)", "8 真", "2 (1,2)", "1 (3,1)", "8 假", "2 (3,1)"}));
  EXPECT_FALSE(test::GridIsEditing(g));
}

TEST_F(GridEditing, ColumnKindsEditWithTheirOwnEditorsReadBackAndDraw) {
  struct Case {
    int kind;
    std::function<void(GridHandle)> set_up;
    std::function<void(GridHandle)> edit;  // on cell (1, 1)
    const char* stored;
    const char* drawn;
  };
  const std::vector<Case> cases = {
      {kGridColumnText, nullptr, [](GridHandle h) { test::TypeIntoGridCell(h, 1, 1, "纯棉T恤"); }, "纯棉T恤",
       "纯棉T恤"},
      {kGridColumnNumber, [](GridHandle h) { GridSetColumnDecimals(h, 1, 1); },
       [](GridHandle h) { test::TypeIntoGridCell(h, 1, 1, "-2.26"); }, "-2.26", "-2.3"},
      {kGridColumnCurrency,
       [](GridHandle h) {
         GridSetColumnDecimals(h, 1, 2);
         GridSetColumnCurrency(h, 1, 1);
       },
       [](GridHandle h) { test::TypeIntoGridCell(h, 1, 1, "8"); }, "8", "$8.00"},
      {kGridColumnDate, [](GridHandle h) { GridSetColumnDateFormat(h, 1, 8); },
       [](GridHandle h) {
         GridSetCellText(h, 1, 1, "2024-05-01");
         test::DoubleClickGridCell(h, 1, 1);
         test::KeyPress(h, VK_END);
         test::KeyPress(h, VK_UP);  // the day section steps on
         test::KeyPress(h, VK_RETURN);
       },
       "2024-05-02", "2024年5月2日"},
      {kGridColumnList,
       [](GridHandle h) {
         GridAddListItem(h, "件");
         GridAddListItem(h, "双");
       },
       [](GridHandle h) { test::ChooseGridListItem(h, 1, 1, 1); }, "双", "双"},
      {kGridColumnList, nullptr, [](GridHandle h) { test::TypeIntoGridCell(h, 1, 1, "顶"); }, "顶", "顶"},
      {kGridColumnDropDown, [](GridHandle h) { GridAddListItem(h, "均码"); },
       [](GridHandle h) { test::ChooseGridListItem(h, 1, 1, 0); }, "均码", "均码"},
      {kGridColumnCheckBox, nullptr, [](GridHandle h) { test::TickGridCell(h, 1, 1); }, "真", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    GridClear(g);
    GridClearList(g);
    GridSetColumnKind(g, 1, c.kind);
    if (c.set_up) c.set_up(g);
    c.edit(g);
    test::ProcessPendingEvents();
    EXPECT_FALSE(test::GridIsEditing(g));
    EXPECT_EQ(GridCellText(g, 1, 1), c.stored);
    const test::DrawnGridCell drawn = test::DrawnGridCellAt(g, 1, 1);
    EXPECT_EQ(drawn.text, c.drawn);
    EXPECT_EQ(drawn.tick, c.kind == kGridColumnCheckBox ? 1 : -1);
  }
}

// Number and currency cells drop no key, the first that begins the edit included: the window
// reads the figure when it uses the cell. A dropped key made "1,20" the 120 nobody typed, and a
// full-width first digit emptied the cell.
TEST_F(GridEditing, NumberCellsKeepEveryKeyTypedForTheWindowToRead) {
  const char* const typed[] = {"１，２００", "￥1,200.50", "1,20", "1e5", "1.2.3", "-8"};
  std::string changing;
  grid.On(GridEvent(kGridTextChanging), [&](ControlEvent& e) { changing = e.text; });
  for (int kind : {kGridColumnNumber, kGridColumnCurrency}) {
    GridSetColumnKind(g, 1, kind);
    GridSetColumnDecimals(g, 1, 2);
    for (const char* text : typed) {
      SCOPED_TRACE(text);
      GridSetCellText(g, 1, 1, "5");
      ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
      test::Type(g, text);
      ASSERT_TRUE(test::GridIsEditing(g));
      EXPECT_EQ(test::GridEditorText(g), text);
      test::KeyPress(g, VK_RETURN);
      EXPECT_EQ(changing, text);
      EXPECT_EQ(GridCellText(g, 1, 1), text);
    }
  }
  // What is not a plain number shows as typed, never as a number made of part of it.
  GridSetColumnKind(g, 1, kGridColumnNumber);
  EXPECT_EQ(test::DrawnGridCellAt(g, 1, 1).text, "-8.00");
  GridSetCellText(g, 1, 1, "1,20");
  EXPECT_EQ(test::DrawnGridCellAt(g, 1, 1).text, "1,20");
}

TEST_F(GridEditing, KeysCharactersWheelAndEnterReachTheirHandlersBeforeTheGrid) {
  for (int r = 1; r < 6; ++r) GridSetCellText(g, r, 0, std::to_string(r));
  Log({12});
  grid.On(GridEvent(kGridKeyDown), [this](ControlEvent& e) {
    if (e.key != static_cast<int>(VK_DELETE)) return;
    GridDeleteRow(g, GridCursorRow(g));  // the line-entry Delete key
    GridMoveCursor(g, -1, -1);
    e.key = 0;
  });
  grid.On(GridEvent(kGridCharacter), [](ControlEvent& e) {
    if (e.key == '*') e.key = 0;
  });
  std::vector<int> steps;
  grid.On(GridEvent(kGridWheel), [&](ControlEvent& e) { steps.push_back(e.value); });
  ASSERT_TRUE(test::ClickGridCell(g, 2, 0));
  test::PressKey(g, VK_DELETE);
  EXPECT_EQ(GridRowCount(g), 5);
  EXPECT_EQ(GridCellText(g, 2, 0), "3");
  EXPECT_EQ(GridCursorRow(g), -1);
  ASSERT_TRUE(test::ClickGridCell(g, 3, 0));
  test::Type(g, "*");
  EXPECT_FALSE(test::GridIsEditing(g));
  test::PressKey(g, VK_RETURN);
  test::TurnWheel(g, 2);
  test::TurnWheel(g, -1);
  EXPECT_EQ(steps, (std::vector<int>{1, 1, -1}));
  EXPECT_EQ(events, (std::vector<std::string>{"12 (3,0)"}));
}

TEST_F(GridEditing, DoubleClickCarriesThePointAndBeginsTheEdit) {
  GridSetCellText(g, 2, 1, "双击");
  std::vector<std::string> seen;
  grid.On(GridEvent(kGridDoubleClick), [&](ControlEvent& e) {
    seen.push_back(std::to_string(e.item) + "," + std::to_string(e.column) + " at " + std::to_string(e.x) +
                   "," + std::to_string(e.y));
  });
  int started_width = 0;
  grid.On(GridEvent(kGridEditStarted), [&](ControlEvent& e) { started_width = e.width; });
  RECT place;
  ASSERT_TRUE(test::ShowGridCell(g, 2, 1, &place));
  ASSERT_TRUE(test::DoubleClickGridCell(g, 2, 1));
  const int x = (place.left + place.right) / 2;
  const int y = (place.top + place.bottom) / 2;
  EXPECT_EQ(seen, std::vector<std::string>{"2,1 at " + std::to_string(x) + "," + std::to_string(y)});
  EXPECT_TRUE(test::GridIsEditing(g));
  EXPECT_EQ(test::GridEditorText(g), "双击");
  EXPECT_EQ(started_width, GridColumnWidth(g, 1));
}

TEST_F(GridEditing, DraggingAColumnBorderResizesItAndReportsTheWidth) {
  std::vector<std::string> resized;
  grid.On(GridEvent(kGridColumnResized), [&](ControlEvent& e) {
    resized.push_back(std::to_string(e.column) + ":" + std::to_string(e.width));
    if (e.column == 3) GridSetColumnWidth(g, 3, 0);  // a column the window keeps hidden
  });
  ASSERT_TRUE(test::ResizeGridColumn(g, 1, 100));
  EXPECT_EQ(GridColumnWidth(g, 1), 100);
  ASSERT_TRUE(test::ResizeGridColumn(g, 3, 90));
  EXPECT_EQ(GridColumnWidth(g, 3), 0);
  GridSetColumnResizing(g, false);
  EXPECT_TRUE(test::ResizeGridColumn(g, 2, 120));
  EXPECT_EQ(GridColumnWidth(g, 2), 64);
  EXPECT_EQ(resized, (std::vector<std::string>{"1:100", "3:90"}));
}

TEST_F(GridEditing, DraggingARowBorderInTheFixedColumnResizesTheRow) {
  GridSetFixedColumns(g, 1);
  std::vector<std::string> resized;
  grid.On(GridEvent(kGridRowResized), [&](ControlEvent& e) {
    resized.push_back(std::to_string(e.item) + ":" + std::to_string(e.height));
  });
  RECT place;
  ASSERT_TRUE(test::ShowGridCell(g, 2, 0, &place));
  test::Mouse(g, test::MouseAction::kPress, place.left + 10, place.bottom);
  test::Mouse(g, test::MouseAction::kMove, place.left + 10, place.bottom + 8);
  test::Mouse(g, test::MouseAction::kMove, place.left + 10, place.bottom + 15);
  test::Mouse(g, test::MouseAction::kRelease, place.left + 10, place.bottom + 15);
  EXPECT_EQ(GridRowHeight(g, 2), 35);
  EXPECT_EQ(resized, std::vector<std::string>{"2:35"});
}

TEST_F(GridEditing, ShiftClicksAndArrowsSelectABlock) {
  Log({0, 5});
  ASSERT_TRUE(test::ClickGridCell(g, 1, 1));
  RECT place;
  ASSERT_TRUE(test::ShowGridCell(g, 3, 2, &place));
  test::Mouse(g, test::MouseAction::kClick, place.left + 5, place.top + 5, VK_LBUTTON, MK_SHIFT);
  EXPECT_EQ(GridSelection(g), (GridBlock{1, 1, 3, 2}));
  test::PressKey(g, VK_RIGHT, MK_SHIFT);
  EXPECT_EQ(GridSelection(g), (GridBlock{1, 1, 3, 3}));
  test::PressKey(g, VK_DOWN);  // a plain arrow leaves the block for one cell
  EXPECT_EQ(GridSelection(g), (GridBlock{2, 1, 2, 1}));
  EXPECT_EQ(events,
            (std::vector<std::string>{"0 (1,1)", "5 (1,1)", "5 (1,1)", "5 (1,1)", "0 (2,1)", "5 (2,1)"}));
  GridSetBlockSelection(g, false);
  test::Mouse(g, test::MouseAction::kClick, place.left + 5, place.top + 5, VK_LBUTTON, MK_SHIFT);
  EXPECT_EQ(GridSelection(g), (GridBlock{3, 2, 3, 2}));
}

TEST_F(GridEditing, ArrowKeysStepOverHiddenColumnsAndMergedRanges) {
  GridSetColumnWidth(g, 1, 0);
  GridMerge(g, 2, 2, 3, 3);
  ASSERT_TRUE(test::ClickGridCell(g, 2, 0));
  test::PressKey(g, VK_RIGHT);
  EXPECT_EQ(GridCursorColumn(g), 2);
  test::PressKey(g, VK_RIGHT);
  EXPECT_EQ(GridCursorColumn(g), 4);
  test::PressKey(g, VK_LEFT);
  test::PressKey(g, VK_DOWN);
  EXPECT_EQ(GridCursorRow(g), 4);
  test::PressKey(g, VK_HOME);
  EXPECT_EQ(GridCursorColumn(g), 0);
}

}  // namespace

namespace {

std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Begins an edit of a cell holding "a" with the key "b" and pastes `utf8` after it; the cell's
// text once the edit is taken.
std::string TypeBThenPaste(GridHandle g, int row, int column, std::u8string_view utf8) {
  EXPECT_TRUE(test::TypeIntoGridCell(g, row, column, "a"));
  EXPECT_TRUE(test::ClickGridCell(g, row, column));
  test::Type(g, "b");
  test::PasteText(g, Utf8(utf8));
  test::KeyPress(g, VK_RETURN);
  return GridCellText(g, row, column);
}

// A cell editor is a text entry like an edit box: only characters GBK can hold, and no more than
// the column's field holds, a paste keeping whole characters.
TEST_F(GridEditing, ACellTakesOnlyWhatGbkHoldsAndNoMoreThanItsColumnsLimit) {
  const std::string refusal = Utf8(u8"“䶮”无法保存，请换用其他字符");
  ASSERT_TRUE(GridSetColumnMaxLength(g, 2, 5));
  EXPECT_EQ(GridColumnMaxLength(g, 2), 5);
  ASSERT_TRUE(test::TypeIntoGridCell(g, 1, 2, "商品abc"));
  EXPECT_EQ(GridCellText(g, 1, 2), "商品a");
  // A paste into the editor keeps what fits.
  EXPECT_EQ(TypeBThenPaste(g, 2, 2, u8"商品鞋"), "b商品");

  // Typed in the middle of an edit, or as the key that begins one, or pasted: refused with one box.
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  ASSERT_TRUE(test::TypeUtf8IntoGridCell(g, 3, 1, Utf8(u8"王䶮商行")));
  test::ProcessPendingEvents();
  EXPECT_EQ(GridCellText(g, 3, 1), "王商行");
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  ASSERT_TRUE(test::ClickGridCell(g, 4, 1));
  test::TypeUtf8Text(g, Utf8(u8"䶮"));
  EXPECT_FALSE(test::GridIsEditing(g));
  test::ProcessPendingEvents();
  ASSERT_EQ(script.Seen().size(), 2u);
  for (const ModalLoop& box : script.Seen()) EXPECT_EQ(box.utf8_text, refusal);
  EXPECT_EQ(GridCellText(g, 4, 1), "");
  EXPECT_TRUE(surprises.empty());
}

// A row copied from a sheet and pasted into a cell gives the cell its first cell, never the two
// run together (100,200 booked for "100⇥200").
TEST_F(GridEditing, APastedRowOfCellsGivesTheCellItsFirstCell) {
  EXPECT_EQ(TypeBThenPaste(g, 2, 2, u8"100\t200"), "b100");
  EXPECT_EQ(TypeBThenPaste(g, 3, 2, u8"丰泽\t001\r\n"), "b丰泽");
}

// A cell declared to reach a key name stores what is typed without blanks at its ends, and blanks
// alone as nothing; a name stored with blanks stays as it is through an edit that leaves it.
TEST_F(GridEditing, AKeyNameCellStoresWhatIsTypedWithoutBlanksAtItsEnds) {
  const FieldDeclaration name{{{"gyk\\gysz", "单位名称", 40, "", true}}, ""};
  ASSERT_TRUE(GridSetColumnFieldBinding(g, 2, name));
  const struct {
    const char8_t* typed;
    const char* stored;
  } cases[] = {{u8"丰泽 ", "丰泽"}, {u8"\u3000 丰 泽\u3000", "丰 泽"}, {u8"\u3000", ""}, {u8"  ", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(rt::GbkToUtf8(c.stored));
    GridSetCellText(g, 1, 2, "旧");
    ASSERT_TRUE(test::TypeUtf8IntoGridCell(g, 1, 2, Utf8(c.typed)));
    EXPECT_EQ(GridCellText(g, 1, 2), c.stored);
  }
  GridSetCellText(g, 1, 2, " 丰泽");
  ASSERT_TRUE(test::ClickGridCell(g, 1, 2));
  test::KeyPress(g, VK_F1 + 1);
  test::KeyPress(g, VK_RETURN);
  EXPECT_EQ(GridCellText(g, 1, 2), " 丰泽");
  EXPECT_TRUE(surprises.empty());
}

// A cell's editor passes the same gate as a box, with its column's declaration: a pasted text's
// first line up to a tab and no control character; the separators of the composed field the column reaches
// refused as they are typed, as the key that begins the edit too; GBK's one-byte "€" kept.
TEST_F(GridEditing, ACellsEditorTakesTheGateWithItsColumnsDeclaration) {
  const FieldDeclaration composed{{{"gzk\\gzjl", "表头", 0, "!&"}}, ""};
  ASSERT_TRUE(GridSetColumnFieldBinding(g, 2, composed));
  EXPECT_EQ(TypeBThenPaste(g, 1, 2, u8"丰泽\r\n"), "b丰泽");
  EXPECT_EQ(TypeBThenPaste(g, 2, 2,
                           std::u8string_view(u8"a\x01"
                                              u8"b\0c\tx",
                                              7)),
            "babc");
  ASSERT_TRUE(test::TypeUtf8IntoGridCell(g, 3, 2, Utf8(u8"€王")));
  EXPECT_EQ(GridCellText(g, 3, 2), "\x80王");
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  ASSERT_TRUE(test::TypeUtf8IntoGridCell(g, 4, 2, Utf8(u8"张三!王五")));
  test::ProcessPendingEvents();
  EXPECT_EQ(GridCellText(g, 4, 2), "张三王五");
  script.Answer(ModalKind::kMessageLoop, kAnswerOk);
  ASSERT_TRUE(test::ClickGridCell(g, 5, 2));
  test::TypeUtf8Text(g, "&");
  EXPECT_FALSE(test::GridIsEditing(g));
  test::ProcessPendingEvents();
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(GbkToUtf8(script.Seen()[0].text), Utf8(u8"表头中不能有分隔符“!”"));
  EXPECT_EQ(GbkToUtf8(script.Seen()[1].text), Utf8(u8"表头中不能有分隔符“&”"));
  // Another column reaches no composed field: the same characters are text there.
  ASSERT_TRUE(test::TypeIntoGridCell(g, 1, 1, "A&B"));
  EXPECT_EQ(GridCellText(g, 1, 1), "A&B");
  EXPECT_TRUE(surprises.empty());
}

// A card grid's cells are each another field: a cell's own limit beats its column's for typing and
// pasting, whole characters; a cell marked 0 takes any length in a limited column. The cell's
// declaration moves with it when rows or columns go in or out.
TEST_F(GridEditing, ACellsOwnLimitBeatsItsColumnsAndMovesWithTheCell) {
  ASSERT_TRUE(GridSetColumnMaxLength(g, 2, 8));
  ASSERT_TRUE(GridSetCellMaxLength(g, 1, 2, 3));
  const FieldDeclaration own{{}, "the cell's field"};
  ASSERT_TRUE(GridSetCellFieldBinding(g, 1, 2, own));
  ASSERT_TRUE(GridSetCellMaxLength(g, 2, 2, 0));
  EXPECT_FALSE(GridSetCellMaxLength(g, 1, 2, -1));
  EXPECT_FALSE(GridSetCellMaxLength(g, 1, 99, 3));
  struct Case {
    int row;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {1, "商品abc", "商a"},                // its own 3 bytes: 品 does not fit whole, a does
      {2, "商品商品商品", "商品商品商品"},  // its own 0: no limit
      {3, "商品商品商品", "商品商品"},      // no own limit: the column's 8
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(test::TypeIntoGridCell(g, c.row, 2, c.typed)) << c.row;
    EXPECT_EQ(GridCellText(g, c.row, 2), c.kept) << c.row;
  }
  EXPECT_EQ(GridCellMaxLength(g, 1, 2), 3);
  EXPECT_EQ(GridCellMaxLength(g, 3, 2), 8);
  EXPECT_FALSE(GridCellFieldBinding(g, 3, 2).Declared());

  // A paste keeps what fits of the cell's own room.
  EXPECT_EQ(TypeBThenPaste(g, 1, 2, u8"商品"), "b商");

  ASSERT_TRUE(GridInsertRow(g, 1));
  ASSERT_TRUE(GridInsertColumn(g, 0));
  EXPECT_EQ(GridCellMaxLength(g, 2, 3), 3);
  EXPECT_EQ(GridCellFieldBinding(g, 2, 3), own);
  EXPECT_EQ(GridCellMaxLength(g, 1, 3), 8);
  ASSERT_TRUE(GridDeleteRow(g, 2));
  EXPECT_FALSE(GridCellFieldBinding(g, 2, 3).Declared());
  EXPECT_EQ(GridCellMaxLength(g, 2, 3), 0);  // the row that had 0 of its own moved up
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
