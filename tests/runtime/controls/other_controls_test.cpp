// Timers, hyperlinks, tabs, toolbars, splitters, copies of buttons, labels, check boxes, radio
// buttons, picture, date and colour boxes, status and progress bars, the printer's papers.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/printer.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"
#include "support/temp_folder.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// Tests the smaller controls one by one: each test creates the control on the fixture's form,
// attaches handlers that record what they are told, then acts through program calls or simulated
// input. The recorded lists are compared whole where the order or the absence of an event matters.
// Menus and dialogs hold up their caller, so their answers are queued in `script` before the click
// that opens them. Some checks read pixels of the window to see what is really drawn.
TEST_F(FormTest, ATimerWithoutATickRoutineIsAFlagOtherCodeReadsAndSets) {
  Timer busy;
  busy.Create(Window(), "时钟1");
  EXPECT_EQ(TimerInterval(busy.Handle()), 0);
  busy.SetInterval(500);
  EXPECT_EQ(TimerInterval(busy.Handle()), 500);
  // Works through the handle alone, yet the Timer object reads the same value back: both share one
  // state.
  SetTimerInterval(busy.Handle(), 0);  // as the wait window's owner does
  EXPECT_EQ(busy.Interval(), 0);
  EXPECT_EQ(TimerInterval(0), 0);
  test::FireTimer(busy.Handle());  // a tick with no routine does nothing
}

TEST_F(FormTest, ATimerTicksWhileItHasAnIntervalAndIsEnabled) {
  Timer clock;
  clock.Create(Window(), "本地时钟", 10);
  int ticks = 0;
  clock.On(Event::kTick, [&] { ++ticks; });
  // Two ticks and not one, to show that the timer repeats.
  EXPECT_TRUE(test::RunEventsUntil([&] { return ticks >= 2; }, 3000));
  clock.SetTimerEnabled(false);
  const int stopped_at = ticks;
  // The condition is never met, so events are handled for the whole time given. A timer still
  // running at an interval of 10 would tick within it.
  test::RunEventsUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, stopped_at);
  clock.SetTimerEnabled(true);
  // The timer is enabled again but has no interval; it needs both in order to tick.
  clock.SetInterval(0);
  test::RunEventsUntil([] { return false; }, 60);
  EXPECT_EQ(ticks, stopped_at);
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesAreOpened) {
  test::WebAddressLog log;
  struct Case {
    const char* address;
    bool opened;
  };
  // The scheme is matched without regard to case. An address without a scheme, or with nothing
  // after it, is refused like one with another scheme.
  const Case cases[] = {{"http://www.example.com/help", true},
                        {"HTTPS://example.com/a?b=c", true},
                        {"file:///etc/passwd", false},
                        {"mailto:shop@example.com", false},
                        {"javascript:alert(1)", false},
                        {"www.example.com", false},
                        {"http://", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(OpenWebAddress(c.address), c.opened) << c.address;
  ASSERT_EQ(log.Opened().size(), 2u);
  // The scheme is put into lower case before the address is opened, while the rest stays as given.
  EXPECT_EQ(log.Opened()[1], "https://example.com/a?b=c");
}

TEST_F(FormTest, AClickOnAHyperlinkOpensItsAddress) {
  test::WebAddressLog log;
  HyperlinkBox link;
  link.Create(Window(), "超链接1", 10, 10, 160, 20, "访问网站", "https://example.com/");
  int clicks = 0;
  link.On(Event::kClick, [&] { ++clicks; });
  Show();
  test::ClickAt(link.Handle(), 8, 10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.Opened(), std::vector<std::string>{"https://example.com/"});
  link.SetAddress("file:///etc/passwd");
  test::ClickAt(link.Handle(), 8, 10);
  // The second click has added nothing, because the new address is neither http nor https.
  EXPECT_EQ(log.Opened().size(), 1u);
}

TEST_F(FormTest, TabsShowOnePageAtATimeAndHiddenTabsKeepTheirPages) {
  TabControl tabs;
  tabs.Create(Window(), "查询面板", 10, 10, 300, 200);
  for (const char* caption : {"按单据编号", "按单位名称", "按日期"}) tabs.AddTab(caption);
  Label on_last;
  // The label's parent is the page of the third tab, so it appears and disappears with that page.
  on_last.Create(tabs.PageHandle(2), "标签1", 4, 4, 80, 20, "日期");
  std::vector<int> chosen;
  tabs.On(Event::kChosen, [&](ControlEvent& e) { chosen.push_back(e.item); });
  Show();
  // A hidden tab keeps its index, so 2 still means 按日期 below.
  tabs.SetTabVisible(1, false);
  EXPECT_FALSE(test::ChooseTab(tabs.Handle(), 1));
  ASSERT_TRUE(test::ChooseTab(tabs.Handle(), 2));
  EXPECT_EQ(tabs.CurrentTab(), 2);
  EXPECT_TRUE(IsWindowVisible(on_last.Handle()));
  EXPECT_FALSE(IsWindowVisible(tabs.PageHandle(0)));
  tabs.SetCurrentTab(0);
  EXPECT_FALSE(IsWindowVisible(on_last.Handle()));
  // The refused choice of the hidden tab left no event; the user's choice and the program's each
  // raised one.
  EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
  EXPECT_EQ(tabs.Caption(1), "按单位名称");
  EXPECT_FALSE(tabs.TabVisible(1));
  EXPECT_EQ(FindControl(Window(), "标签1"), on_last.Handle());  // controls on pages belong to the form
}

TEST_F(FormTest, ToolbarButtonsAreAddressedByIndex) {
  Toolbar bar;
  bar.Create(Window(), "工具条1", 0, 0, 400, 40);
  bar.AddButton("查询", {}, ToolButtonStyle::kDropDown);
  bar.AddButton("打印");
  // A separator takes up an index too, which makes 锁定 number 3.
  bar.AddButton("", {}, ToolButtonStyle::kSeparator);
  bar.AddButton("锁定", {}, ToolButtonStyle::kCheck);
  std::vector<int> clicked;
  bar.On(Event::kClick, [&](ControlEvent& e) { clicked.push_back(e.item); });
  Show();
  bar.SetButtonEnabled(1, false);
  EXPECT_TRUE(test::ClickToolbarButton(bar.Handle(), 0));
  test::ClickToolbarButton(bar.Handle(), 1);  // grey: no click
  test::ClickToolbarButton(bar.Handle(), 3);
  EXPECT_EQ(clicked, (std::vector<int>{0, 3}));
  // A button of the check style stays down after a click.
  EXPECT_TRUE(bar.ButtonPressed(3));
  EXPECT_EQ(bar.ButtonCaption(0), "查询");
  bar.SetButtonCaption(1, "打印列表");
  EXPECT_EQ(bar.ButtonCaption(1), "打印列表");
  // An index with no button yields a rectangle whose right edge is 0.
  EXPECT_EQ(bar.ButtonRect(9).right, 0);
}

TEST_F(FormTest, AToolbarButtonDropsAMenuDownUnderItself) {
  Toolbar bar;
  bar.Create(Window(), "工具条1", 0, 0, 400, 40);
  bar.AddButton("查询", {}, ToolButtonStyle::kDropDown);
  form.Menu().Add("", "查询", "查询");
  form.Menu().Add("查询", "按单据编号", "按单据编号");
  form.Menu().Add("查询", "按单位名称", "按单位名称");
  std::string ran;
  form.Menu().On("按单位名称", [&] { ran = "按单位名称"; });
  // The menu is opened from within the click handler, with the index of the clicked button telling
  // it where to drop down.
  bar.On(Event::kClick, [&](ControlEvent& e) { bar.DropDownMenu(e.item, form.Menu(), "查询"); });
  Show();
  RECT menu_place{};
  script.Expect(ModalKind::kPopupMenu, [&](const ModalLoop& loop) {
    // Measured while the menu is open, since its window does not outlast the choice.
    GetWindowRect(loop.window, &menu_place);
    test::ClickMenuItem(form.Menu().CommandOf("按单位名称"));
    return std::nullopt;
  });
  test::ClickToolbarButton(bar.Handle(), 0);
  EXPECT_EQ(ran, "按单位名称");
  RECT button_place{};
  GetWindowRect(bar.Handle(), &button_place);
  // ButtonRect counts from the toolbar's own corner and the menu was measured on the screen, so
  // the toolbar's top is added.
  EXPECT_EQ(menu_place.top, button_place.top + bar.ButtonRect(0).bottom);
}

TEST_F(FormTest, TheArrowOfADropDownButtonRaisesItsOwnEventAndNoClick) {
  Toolbar bar;
  bar.Create(Window(), "工具条1", 0, 0, 400, 40);
  bar.AddButton("打印");
  bar.AddButton("查询", {}, ToolButtonStyle::kDropDown);
  std::vector<std::pair<Event, int>> events;
  bar.On(Event::kClick, [&](ControlEvent& e) { events.emplace_back(Event::kClick, e.item); });
  bar.On(Event::kDropDown, [&](ControlEvent& e) { events.emplace_back(Event::kDropDown, e.item); });
  Show();
  EXPECT_FALSE(test::ClickToolbarDropDown(bar.Handle(), 0)) << "a plain button has no arrow";
  EXPECT_TRUE(test::ClickToolbarDropDown(bar.Handle(), 1));
  EXPECT_TRUE(test::ClickToolbarButton(bar.Handle(), 1));
  // The arrow raises only the drop-down event and the body of the same button only the click, so
  // neither is reported twice.
  EXPECT_EQ(events, (std::vector<std::pair<Event, int>>{{Event::kDropDown, 1}, {Event::kClick, 1}}));
  EXPECT_EQ(bar.ButtonCaption(1), "查询");
}

TEST_F(FormTest, ASplitterReportsTheTopItWasDraggedTo) {
  Splitter splitter;
  splitter.Create(Window(), "录入导航分隔条", 0, 100, 480, 6);
  std::vector<int> moved;
  splitter.On(Event::kMoved, [&](ControlEvent& e) { moved.push_back(e.value); });
  Show();
  // The bar spans 100 to 106, so the press at 103 takes hold 3 below its top. Released at 143, the
  // top lands at 143 - 3 = 140, which is the value reported.
  test::Mouse(Window(), test::MouseAction::kPress, 200, 103);
  test::Mouse(Window(), test::MouseAction::kMove, 200, 143);
  test::Mouse(Window(), test::MouseAction::kRelease, 200, 143);
  EXPECT_EQ(moved, std::vector<int>{140});
  EXPECT_EQ(splitter.Top(), 140);
  EXPECT_EQ(splitter.Left(), 0);
}

TEST_F(FormTest, CopiesOfAButtonShareItsHandlerAndSayWhichWasClicked) {
  SuperButton command;
  command.Create(Window(), "超级按钮2", 10, 10, 60, 40, "删除行");
  std::vector<HWND> clicked;
  // The copies share this handler, so `source` is what tells them apart.
  command.On(Event::kClick, [&](ControlEvent& e) { clicked.push_back(e.source); });
  const char* captions[] = {"删除行", "保存", "帮助", "详情", "退出"};
  std::vector<std::unique_ptr<SuperButton>> copies;
  for (int t = 1; t <= 5; ++t) {
    auto copy = std::make_unique<SuperButton>();
    ASSERT_TRUE(copy->CreateCopyOf(command));
    // With `t` from 1 to 5 the copies stand at 72, 134, 196, 258 and 320: each is 60 wide with a
    // gap of 2, and the original keeps 10.
    copy->Move(10 + 62 * t, 10);
    copy->SetCaption(captions[t - 1]);
    copies.push_back(std::move(copy));
  }
  // Hiding the original after copying leaves the copies visible, as checked at the end.
  command.SetVisible(false);
  Show();
  test::Click(copies[1]->Handle());
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], copies[1]->Handle());
  EXPECT_EQ(copies[1]->Caption(), "保存");
  // A copy keeps the name of its original, so the name alone does not identify one of them.
  EXPECT_EQ(copies[1]->Name(), "超级按钮2");
  EXPECT_TRUE(copies[1]->Visible());
}

TEST_F(FormTest, LabelsClickAndCheckAndRadioButtonsHoldTheirValues) {
  Label label;
  label.Create(Window(), "标签8", 10, 10, 80, 20, "二级科目", {.transparent = true});
  CheckBox stop;
  stop.Create(Window(), "停售框", 10, 40, 80, 20, "停售");
  RadioButton customer, supplier;
  customer.Create(Window(), "客户选项", 10, 70, 80, 20, "客户");
  supplier.Create(Window(), "供应商选项", 100, 70, 80, 20, "供应商");
  std::vector<std::string> events;
  label.On(Event::kClick, [&] { events.push_back("label"); });
  // The value has already changed when the handler runs, so the first click logs 1.
  stop.On(Event::kClick, [&] { events.push_back("stop " + std::to_string(stop.Value())); });
  supplier.On(Event::kClick, [&] { events.push_back("supplier"); });
  Show();
  test::Click(label.Handle());
  test::Click(stop.Handle());
  stop.SetValue(0);  // the program's change is a click too
  // Gives the click on the other button something to clear. This button has no handler, so it
  // leaves no entry in `events`.
  customer.SetValue(true);
  test::Click(supplier.Handle());
  EXPECT_FALSE(customer.Value());
  EXPECT_TRUE(supplier.Value());
  EXPECT_EQ(events, (std::vector<std::string>{"label", "stop 1", "stop 0", "supplier"}));
  label.SetBackColour(0x00FFFF);  // a transparent label keeps showing its form
  label.SetCaption("科目");
  EXPECT_EQ(label.Caption(), "科目");
}

TEST_F(FormTest, TheProgramClearsTheChosenRadioButtonOfAGroup) {
  RadioButton three, multi;
  three.Create(Window(), "三栏框", 10, 10, 80, 20, "三栏");
  multi.Create(Window(), "多栏框", 100, 10, 80, 20, "多栏");
  int clicks = 0;
  multi.On(Event::kClick, [&] { ++clicks; });
  Show();
  // Choosing a button from the program counts as a click, unlike clearing it further down.
  multi.SetValue(true);
  ASSERT_EQ(clicks, 1);
  // Clearing the chosen one leaves none of the group chosen, and is no click.
  multi.SetValue(false);
  EXPECT_FALSE(multi.Value());
  EXPECT_FALSE(three.Value());
  EXPECT_EQ(clicks, 1);
  // The group still excludes afterwards, for the program and for the user.
  multi.SetValue(true);
  three.SetValue(true);
  // Choosing the other button cleared this one, although the group had been left with none chosen
  // in between.
  EXPECT_FALSE(multi.Value());
  test::Click(multi.Handle());
  EXPECT_TRUE(multi.Value());
  EXPECT_FALSE(three.Value());
  // Clearing a button that is not chosen changes nothing.
  three.SetValue(false);
  EXPECT_TRUE(multi.Value());
}

// A 2 x 2 picture: red, green / blue, white.
std::string TinyBmp() {
  // Each pixel is written as alpha, red, green, blue, with the top row first.
  return test::BmpFileBytes(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
}

TEST_F(FormTest, APictureBoxTakesBmpAndGifAndRefusesWhatItCannotRead) {
  PictureBox picture;
  picture.Create(Window(), "图片框", 10, 10, 100, 100, true);
  Show();
  EXPECT_FALSE(picture.HasPicture());
  ASSERT_TRUE(picture.SetPictureBytes(TinyBmp()));
  // Stretched to 100 x 100, each of the four pixels covers about 50 x 50. The point 20,20 lies 10
  // inside the box, well within the red quarter, and the mask drops the top byte.
  EXPECT_EQ(test::WindowPixel(Window(), 20, 20) & 0xFFFFFF, 0xFF0000u);  // stretched red corner
  EXPECT_TRUE(picture.LoadPicture(JoinPath(testing_support::FixturesFolder(), "gdiplus\\one_frame.gif")));
  EXPECT_FALSE(picture.SetPictureBytes("not a picture"));
  EXPECT_FALSE(picture.LoadPicture("/no/such/file.jpg"));
  // Both failed attempts left the picture loaded before them in place.
  EXPECT_TRUE(picture.HasPicture());
  picture.ClearPicture();
  EXPECT_FALSE(picture.HasPicture());
}

TEST_F(FormTest, ADateBoxTakesATypedDateAndReportsTheChange) {
  DateBox date;
  date.Create(Window(), "开单日期", 10, 10, 120, 22);
  // Set before the handler is attached, so only the date entered afterwards can count as a change.
  date.SetValue(DateTime::FromParts(2024, 1, 31));
  int changes = 0;
  date.On(Event::kChanged, [&] { ++changes; });
  Show();
  ASSERT_TRUE(test::SetDate(date.Handle(), DateTime::FromParts(2025, 5, 6)));
  EXPECT_EQ(date.Value(), DateTime::FromParts(2025, 5, 6));
  // Only that a change was reported matters here, not how often.
  EXPECT_GT(changes, 0);
}

TEST_F(FormTest, AColourPickerOpensTheColourDialogAndKeepsWhatWasChosen) {
  ColourPicker picker;
  picker.Create(Window(), "颜色框", 10, 10, 40, 24, 0x0000FF);
  int changes = 0;
  picker.On(Event::kChanged, [&] { ++changes; });
  Show();
  // The dialog holds up the click that opens it, so its answer is queued first.
  test::ExpectDialogConfirm(script);
  test::Click(picker.Handle());
  EXPECT_EQ(picker.Value(), 0x0000FFu);
  EXPECT_EQ(changes, 0);  // confirmed as it was: no change
  picker.SetValue(0x00FF00);
  // A different value set by the program raises the event as well.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(FormTest, StatusAndProgressBarsKeepTheirTextsAndValues) {
  StatusBar status;
  status.Create(Window(), "状态栏", 0, 330, 480, 24);
  // Two edges make three parts, the last one lying beyond 200, so index 2 is valid below.
  status.SetParts({120, 200});
  status.SetPartText(0, "操作员：yyy");
  status.SetPartText(2, "就绪");
  EXPECT_EQ(status.PartCount(), 3);
  EXPECT_EQ(status.PartText(0), "操作员：yyy");
  // Asking for a part that does not exist gives an empty text.
  EXPECT_EQ(status.PartText(9), "");
  ProgressBar progress;
  progress.Create(Window(), "进度条", 10, 10, 200, 16);
  progress.SetRange(0, 50);
  progress.SetValue(80);
  // A value above the range is held at its upper end: 80 becomes 50.
  EXPECT_EQ(progress.Value(), 50);
}

TEST_F(FormTest, ControlsComeToTheFrontOrGoToTheBack) {
  Label under, over;
  under.Create(Window(), "下层", 10, 10, 50, 50, "");
  over.Create(Window(), "上层", 10, 10, 50, 50, "");
  // Control colours have red in the lowest byte, whereas WindowPixel returns red in the highest of
  // its three. This 0x0000FF is therefore read back as 0xFF0000; green is the same in both.
  under.SetBackColour(0x0000FF);
  over.SetBackColour(0x00FF00);
  Show();
  // Both labels cover the same square, so the pixel shows whichever is in front: at first the one
  // created later.
  EXPECT_EQ(test::WindowPixel(Window(), 30, 30) & 0xFFFFFF, 0x00FF00u);
  under.BringToFront();
  EXPECT_EQ(test::WindowPixel(Window(), 30, 30) & 0xFFFFFF, 0xFF0000u);
  under.SendToBack();
  EXPECT_EQ(test::WindowPixel(Window(), 30, 30) & 0xFFFFFF, 0x00FF00u);
}

TEST(Printer, WithoutAPrinterThereAreNoPaperNames) {
  // The expected empty list depends on the machine, so the test is skipped where a default printer
  // is set up.
  if (!DefaultPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
  EXPECT_TRUE(PrinterPaperNames().empty());
}

}  // namespace
