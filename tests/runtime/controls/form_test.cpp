// Forms: their events, closing and its refusal, modal forms, key preview and the form's menu.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/win/menu.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// Drives forms through program calls and simulated input, then checks what their events reported
// and what state is left. Handlers are attached before the action and write into locals that the
// test reads afterwards. Modal forms and popup menus hold up their caller, so a test queues a
// callback with `script.Expect` first; it runs while the loop is active and plays the user.
// FormMenuTest extends the fixture with one prepared menu and gathers the names of the items that
// ran.
TEST_F(FormTest, AMayCloseHandlerRefusesTheCloseAndTheNextCloseGoesThrough) {
  int asked = 0;
  bool destroyed = false;
  // `++asked == 1` holds for the first request alone, so the first close is refused and the second
  // is let through.
  form.On(Event::kMayClose, [&](ControlEvent& close) { close.cancel = ++asked == 1; });
  form.On(Event::kDestroyed, [&] { destroyed = true; });
  Show();
  EXPECT_FALSE(form.Close());
  EXPECT_TRUE(form.Exists());
  // VK_F1 + 3 is F4, which makes this Alt+F4.
  test::PressKey(Window(), VK_F1 + 3, test::kAltKey);  // the window system's close asks too
  test::ProcessPendingEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form.Exists());
  EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, AFormThatClosesItselfWhileCreatedIsNotMade) {
  Form second;
  // The handler runs inside Create, so this close makes Create itself return false.
  second.On(Event::kCreated, [&] { second.Close(); });
  EXPECT_FALSE(second.Create("自闭窗体", "x"));
  EXPECT_FALSE(second.Exists());
  EXPECT_EQ(second.ShowModal(), 0);  // returns at once, nothing to wait for
}

TEST_F(FormTest, ControlsMadeInTheCreatedEventSitOnTheForm) {
  Form second;
  Label label;
  // The form's handle is already usable here although Create has not returned yet.
  second.On(Event::kCreated, [&] { label.Create(second.Handle(), "标签1", 4, 4, 80, 20, "名称"); });
  ASSERT_TRUE(second.Create("窗体2", "x"));
  EXPECT_EQ(FindControl(second.Handle(), "标签1"), label.Handle());
  EXPECT_EQ(FormOf(label.Handle()), second.Handle());
}

TEST_F(FormTest, AnUnownedModalFormDisablesTheOtherWindowsAndReturnsItsResult) {
  Show();
  Form modal;
  Button ok;
  modal.On(Event::kCreated, [&] {
    ok.Create(modal.Handle(), "确定按钮", 10, 10, 80, 26, "确定");
    ok.On(Event::kClick, [&] {
      // The result is stored before the close that ends the loop, so ShowModal has 7 to return.
      modal.SetModalResult(7);
      modal.Close();
    });
  });
  ASSERT_TRUE(modal.Create("选择窗体", "选择", {.width = 200, .height = 120}));
  bool other_disabled = false;
  // Queued before ShowModal because that call returns only when the loop is over. The disabled
  // state of the other window can be seen only from in here.
  script.Expect(ModalKind::kMessageLoop, [&](const ModalLoop& loop) {
    EXPECT_EQ(loop.window, modal.Handle());
    EXPECT_EQ(loop.title, "选择");
    other_disabled = !IsWindowEnabled(Window());
    test::Click(ok.Handle());
    return std::nullopt;
  });
  EXPECT_EQ(modal.ShowModal(), 7);
  EXPECT_TRUE(other_disabled);
  EXPECT_TRUE(IsWindowEnabled(Window()));
  EXPECT_FALSE(modal.Exists());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormTest, PostedMessagesFlowWhileAModalFormRuns) {
  Show();
  Form modal;
  ASSERT_TRUE(modal.Create("选择窗体", "选择", {.width = 200, .height = 120}));
  Timer timer;
  timer.Create(Window(), "时钟1");
  bool ticked_during_modal = false;
  timer.On(Event::kTick, [&] {
    // Read before Hide, which ends the modal run and would make this false.
    ticked_during_modal = modal.IsModal();
    modal.Hide();  // hiding ends the modal loop as closing does
  });
  script.Expect(ModalKind::kMessageLoop, [&](const ModalLoop&) {
    // Posted rather than sent, so the tick arrives only if the modal loop hands out queued
    // messages, here one for a control of another form. The timer was given no interval and does
    // not tick by itself.
    PostMessageA(timer.Handle(), WM_TIMER, 1, 0);
    return std::nullopt;
  });
  modal.ShowModal();
  EXPECT_TRUE(ticked_during_modal);
  // Hiding ended the loop without destroying the window, where a close would have done both.
  EXPECT_TRUE(modal.Exists());
  EXPECT_FALSE(modal.IsModal());
}

TEST_F(FormTest, ResizedDoubleClickAndMouseDownComeFromTheFormsWindow) {
  std::vector<std::string> events;
  form.On(Event::kResized, [&](ControlEvent& e) {
    events.push_back("size " + std::to_string(e.x) + "x" + std::to_string(e.y));
  });
  form.On(Event::kMouseDown, [&](ControlEvent& e) {
    events.push_back("down " + std::to_string(e.x) + "," + std::to_string(e.y));
  });
  form.On(Event::kDoubleClick, [&] { events.push_back("double"); });
  Show();
  form.SetClientSize(300, 200);
  test::ClickAt(Window(), 40, 30);
  test::DoubleClick(Window());
  // A minimum, because the double click can bring mouse-down events of its own. Only the first two
  // entries and the last have a fixed place, and the ASSERT keeps the indexing below within the
  // vector.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "size 300x200");
  EXPECT_EQ(events[1], "down 40,30");
  EXPECT_EQ(events.back(), "double");
}

TEST_F(FormTest, KeyPreviewSeesTheKeysOfItsControlsAltCombinationsIncluded) {
  ComboBox groups;
  groups.Create(Window(), "用户组框", 10, 10, 128, 22);
  groups.SetItems({"管理员", "收银员"});
  std::vector<std::pair<int, int>> seen;
  int control_saw = 0;
  form.SetKeyPreview(true);
  form.On(Event::kKeyDown, [&](ControlEvent& e) { seen.emplace_back(e.key, e.shift); });
  // Counting 'O' alone keeps the press of the Alt key itself out of the total.
  groups.On(Event::kKeyDown, [&](ControlEvent& e) { control_saw += e.key == 'O' ? 1 : 0; });
  Show();
  test::PressKey(groups.Handle(), 'O', test::kAltKey);
  // Searched for instead of comparing the whole list, as the Alt key may be reported before the
  // letter.
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<int, int>{'O', kAltMask}), seen.end());
  EXPECT_EQ(control_saw, 1);  // the control still gets it after the preview
}

TEST_F(FormTest, APreviewHandlerKeepsACharacterFromTheControl) {
  EditBox edit;
  edit.Create(Window(), "编辑框1", 10, 10, 120, 22);
  std::string previewed;
  form.SetKeyPreview(true);
  form.On(Event::kChar, [&](ControlEvent& e) {
    previewed.push_back(static_cast<char>(e.key));
    // A key set to 0 by the form's handler is swallowed. It was logged first, so `previewed` holds
    // "axb" while the edit box receives only "ab".
    if (e.key == 'x') e.key = 0;
  });
  Show();
  test::Type(edit.Handle(), "axb");
  EXPECT_EQ(previewed, "axb");
  EXPECT_EQ(edit.Text(), "ab");
}

TEST_F(FormTest, WithoutKeyPreviewTheFormDoesNotSeeItsControlsKeys) {
  EditBox edit;
  edit.Create(Window(), "编辑框1", 10, 10, 120, 22);
  int seen = 0;
  // The handler alone is not enough: preview is off until SetKeyPreview(true) is called.
  form.On(Event::kKeyDown, [&] { ++seen; });
  Show();
  test::Type(edit.Handle(), "ab");
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(edit.Text(), "ab");
}

TEST_F(FormTest, AltWithAButtonsLetterClicksIt) {
  Button print;
  // The `&` marks B as the letter that clicks this button together with Alt.
  print.Create(Window(), "按钮4", 10, 10, 100, 26, "打印单据&B");
  EditBox edit;
  edit.Create(Window(), "编辑框1", 10, 50, 120, 22);
  int clicks = 0;
  print.On(Event::kClick, [&] { ++clicks; });
  Show();
  // The key goes to the edit box, so the form has to find the button by its letter.
  test::PressKey(edit.Handle(), 'B', test::kAltKey);
  EXPECT_EQ(clicks, 1);
  test::PressKey(edit.Handle(), 'C', test::kAltKey);
  EXPECT_EQ(clicks, 1);
}

// A hidden parent with one plain, one hidden, one checked and one grey item, so each test can tell
// the states apart on the same menu.
class FormMenuTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    FormMenu& menu = form.Menu();
    menu.Add("", "编辑", "编辑(&E)");
    menu.SetVisible("编辑", false);  // no menu bar: the items pop up from buttons
    menu.Add("编辑", "合并", "合并", "Ctrl+G");
    menu.Add("编辑", "新建", "新建", "Ctrl+N");
    menu.SetVisible("新建", false);
    menu.Add("编辑", "分隔", "-");
    menu.Add("编辑", "允许选择块", "允许选择块");
    menu.SetChecked("允许选择块", true);
    menu.Add("编辑", "打开数据库", "打开数据库", "Ctrl+D");
    menu.SetEnabled("打开数据库", false);
    // `item` is captured by value, since the loop variable is gone by the time a handler runs. The
    // string literals it points to live on.
    for (const char* item : {"合并", "新建", "允许选择块", "打开数据库"})
      menu.On(item, [this, item] { ran.push_back(item); });
  }
  std::vector<std::string> ran;
};

TEST_F(FormMenuTest, APopupShowsChecksGreyItemsAndShortcutsAndLeavesHiddenItemsOut) {
  Show();
  std::string shown;
  UINT checked_state = 0, grey_state = 0;
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    shown = loop.text;
    const HMENU menu = static_cast<HMENU>(SendMessageA(loop.window, MN_GETHMENU, 0, 0));
    // Positions count shown entries only: 合并 is 0, the separator 1, 允许选择块 2 and 打开数据库 3, because
    // the hidden 新建 takes no place.
    checked_state = GetMenuState(menu, 2, MF_BYPOSITION);
    grey_state = GetMenuState(menu, 3, MF_BYPOSITION);
    test::ClickMenuItem(form.Menu().CommandOf("允许选择块"));
    return std::nullopt;
  });
  EXPECT_EQ(form.Menu().PopUpAt("编辑", Window(), 20, 20), "允许选择块");
  // Entries are joined with `|`, and the separator is an empty entry, hence the `||`.
  EXPECT_EQ(shown, "合并\tCtrl+G||允许选择块|打开数据库\tCtrl+D");
  EXPECT_TRUE(checked_state & MF_CHECKED);
  EXPECT_TRUE(grey_state & MF_GRAYED);
  EXPECT_EQ(ran, std::vector<std::string>{"允许选择块"});
}

TEST_F(FormMenuTest, ShortcutsActUnderAHiddenParentButNotForHiddenOrGreyItems) {
  EditBox edit;
  edit.Create(Window(), "表头框", 10, 10, 120, 22);
  Show();
  // The parent 编辑 is hidden, yet the shortcut of its visible, enabled child still works.
  test::PressKey(edit.Handle(), 'G', MK_CONTROL);
  test::PressKey(edit.Handle(), 'N', MK_CONTROL);
  test::PressKey(edit.Handle(), 'D', MK_CONTROL);
  EXPECT_EQ(ran, std::vector<std::string>{"合并"});
}

TEST_F(FormMenuTest, AChosenItemRunsAfterTheMenuHasClosed) {
  Show();
  bool menu_open_in_handler = true;
  // EndMenu returns FALSE when no menu is active. The flag starts as true, so a handler that never
  // ran fails the test as well.
  form.Menu().On("合并", [&] { menu_open_in_handler = EndMenu() != FALSE; });
  test::ExpectMenuChoice(script, form.Menu(), "合并");
  form.Menu().PopUpAt("编辑", Window(), 20, 20);
  EXPECT_FALSE(menu_open_in_handler);
}

TEST(ShortcutText, NamesKeysWithTheirShiftState) {
  struct Case {
    const char* text;
    int key;
    int shift;
  };
  const Case cases[] = {{"Ctrl+N", 'N', kCtrlMask},
                        {"Ctrl+Shift+S", 'S', kCtrlMask | kShiftMask},
                        {"F5", static_cast<int>(VK_F1) + 4, 0},
                        {"Del", static_cast<int>(VK_DELETE), 0},
                        {"alt+x", 'X', kAltMask}};
  for (const Case& c : cases) {
    // `shift` starts at -1, which no case expects, so a parser that left it unset for a key
    // without modifiers would be noticed.
    int key = 0, shift = -1;
    ASSERT_TRUE(ParseShortcut(c.text, &key, &shift)) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(shift, c.shift) << c.text;
  }
  int key = 0, shift = 0;
  // A modifier with no key after it and an unknown key name are both refused.
  EXPECT_FALSE(ParseShortcut("Ctrl+", &key, &shift));
  EXPECT_FALSE(ParseShortcut("Ctrl+Bogus", &key, &shift));
}

TEST_F(FormTest, AFormMadeAChildOfAnotherSitsInItsClientAreaWithoutAFrame) {
  Show();
  Form inner;
  ASSERT_TRUE(inner.Create("导航窗体", "导航", {.width = 100, .height = 80}));
  // The place and size given here replace those from Create: the width goes from 100 to 200, and
  // 20 and 30 count from the parent's client area.
  ASSERT_TRUE(inner.MakeChildOf(Window(), 20, 30, 200, 100));
  inner.Show();
  EXPECT_TRUE(GetWindowLongA(inner.Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(inner.Left(), 20);
  EXPECT_EQ(inner.Top(), 30);
  EXPECT_EQ(inner.Width(), 200);
  EXPECT_TRUE(inner.Visible());
}

TEST_F(FormTest, FittingToTheWorkAreaCoversIt) {
  Show();
  form.FitToWorkArea();
  const RECT work = CurrentSystemSettings().work_area;
  EXPECT_EQ(form.Left(), work.left);
  // The right edge of a RECT lies just outside it, so the width is the plain difference.
  EXPECT_EQ(form.Width(), work.right - work.left);
  // Covering the work area is only a matter of size and position; being maximised is a separate
  // state that Maximise sets.
  EXPECT_FALSE(form.IsMaximised());
  form.Maximise();
  EXPECT_TRUE(form.IsMaximised());
}

}  // namespace
