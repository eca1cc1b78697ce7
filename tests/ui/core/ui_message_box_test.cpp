/*
 * Opens message boxes and drives them from inside their own message loops. A test first queues a
 * handler with the modal script and then calls ShowMessageBox, which returns only when the loop
 * has ended; the handler notes what the box shows and gives it input, and the test then checks the
 * answer and the notes. The fixtures cover three kinds of instance: the library's own box, a
 * finance variant with its own window class and a posted quit message, and an instance without a
 * box, which falls back to the standard one.
 */
#include "ui/core/ui_message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/look_table.h"
#include "ui/core/menu_window_host.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using rt::test::MouseAction;

// What a box showed, noted while it was open.
struct Seen {
  // Kept after the box has closed, so that a test can check that the window is gone.
  rt::HWND window = 0;
  std::string title;
  // In screen coordinates, unlike the button and label positions below, which are relative to the
  // box.
  rt::RECT rect{};
  std::vector<std::string> captions;  // left to right
  std::vector<std::string> tags;
  std::vector<int> lefts;
  std::vector<int> tops;
  rt::RectF label;
  std::string label_text;
  // Stays true for a box that was expected without an owner.
  bool owner_enabled = true;
};

class MessageBoxTest : public ui_test::StartedUiTest {
 protected:
  // Destroys the owner windows only after the test body has ended, when hosts declared inside that
  // body are already gone.
  void TearDown() override {
    for (rt::HWND hwnd : windows_) rt::DestroyWindow(hwnd);
  }

  // The newest box is the last in the list. The list must not be empty, so this is for use once a
  // box has been made; the entry can still be read after its window has closed.
  MessageBoxState& Box() { return *ui.message_boxes.back(); }

  // Notes what the open box shows, then runs `act` on it (input to the box).
  void ExpectBox(const std::function<void(MessageBoxState&)>& act, rt::HWND owner = 0) {
    // The handler keeps its own copy of `act`, but whatever `act` captures by reference must live
    // until ShowMessageBox has returned.
    script_.Expect(rt::ModalKind::kMessageLoop,
                   [this, act, owner](const rt::ModalLoop& loop) -> std::optional<int> {
                     MessageBoxState& box = Box();
                     // Starts from empty notes, since the lists below are appended to and would
                     // otherwise still hold the previous box's buttons.
                     seen = Seen{};
                     seen.window = box.window;
                     seen.title = loop.title;
                     rt::GetWindowRect(box.window, &seen.rect);
                     // Slots count from the right, so going from 3 down to 1 notes the buttons
                     // from left to right. A slot the kind does not use has key 0 and is skipped:
                     // a yes/no box yields slots 2 and 1.
                     for (int slot = 3; slot >= 1; --slot) {
                       UiButton& button = *box.buttons[slot - 1];
                       if (button.Key() == 0) continue;
                       seen.captions.push_back(button.Text());
                       seen.tags.push_back(button.Tag());
                       seen.lefts.push_back(button.Left());
                       seen.tops.push_back(button.Top());
                     }
                     seen.label = box.label.GetRect();
                     // SetText without an argument reads the text and changes nothing.
                     seen.label_text = box.label.SetText();
                     seen.owner_enabled = owner == 0 || rt::IsWindowEnabled(owner) != 0;
                     EXPECT_EQ(loop.window, box.window) << "the loop serves the box";
                     // Comes after all the notes, because the input usually closes the box.
                     act(box);
                     // No value means that the script does not answer for the box: the loop runs
                     // on until the input given above ends it.
                     return std::nullopt;
                   });
  }

  // Clicks the button of a slot (1 rightmost) of the open box.
  static void ClickSlot(MessageBoxState& box, int slot) {
    // The button's rectangle is already relative to the box's window, so its centre can be used
    // directly as the click position.
    const rt::RectF r = box.buttons[slot - 1]->GetRect();
    rt::test::Mouse(box.window, MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                    static_cast<int>(r.y + r.height / 2));
  }

  rt::HWND HostedOwner(WindowHost& host, const WindowHostAttachOptions& options) {
    const rt::HWND hwnd =
        rt::CreateWindowExA(0, "Zu_ZiraviDI", "owner", rt::WS_POPUP, 10, 10, 400, 300, 0, 0, 0, nullptr);
    // Noted at once, so that TearDown destroys the window even when the test stops early at a
    // failed assertion.
    windows_.push_back(hwnd);
    // The host is attached before the window is first shown, and the pending events are handled
    // before the test goes on, so the test starts with a settled window.
    host.Attach(hwnd, options);
    rt::ShowWindow(hwnd, rt::SW_SHOWNORMAL);
    rt::test::ProcessPendingEvents();
    return hwnd;
  }

  static int ScreenWidth() { return rt::GetSystemMetrics(rt::SM_CXSCREEN); }
  static int ScreenHeight() { return rt::GetSystemMetrics(rt::SM_CYSCREEN); }

  // The unwrapped size of a text in the UI font, as the box measures it.
  rt::RectF Measure(const std::string& text) {
    // The canvas only lends its graphics object, so its size does not matter. The layout rectangle
    // of zero size sets no limit at which the text would wrap.
    ui_test::Canvas canvas(10, 10);
    rt::RectF bounds{};
    MeasureText(canvas.graphics(), text, ui.ui_font, 0, rt::RectF{0, 0, 0, 0}, bounds);
    return bounds;
  }

  Seen seen;
  // A complaint from the script becomes a test failure without stopping the test.
  rt::test::ModalScript script_{[](const std::string& report) { ADD_FAILURE() << report; }};

 private:
  std::vector<rt::HWND> windows_;
};

TEST_F(MessageBoxTest, EachKindShowsItsButtonsAndEachButtonAnswersItsResult) {
  struct Case {
    std::int32_t kind;
    std::vector<std::string> captions;  // left to right
    std::vector<std::int32_t> results;  // left to right
  };
  // Captions and results are paired by position, so the first caption's button must give the first
  // result.
  const Case cases[] = {
      {kBoxConfirm, {"确认"}, {0}},
      {kBoxCancelConfirm, {"确认", "取消"}, {0, 1}},
      {kBoxAbortRetryIgnore, {"忽略", "重试", "放弃"}, {4, 3, 2}},
      {kBoxCancelNoYes, {"是", "否", "取消"}, {5, 6, 1}},
      {kBoxNoYes, {"是", "否"}, {5, 6}},
      {kBoxCancelRetry, {"重试", "取消"}, {3, 1}},
  };
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.captions.size());
    for (int i = 0; i < count; ++i) {
      // Turns a position from the left into a slot from the right: with three buttons, position 0
      // is slot 3 and position 2 is slot 1.
      const int slot = count - i;
      // A click ends the box, so each button needs a box of its own.
      ExpectBox([slot](MessageBoxState& box) { ClickSlot(box, slot); });
      EXPECT_EQ(ShowMessageBox(ui, 0, "保存成功", {.kind = c.kind}), c.results[i])
          << "kind " << c.kind << " " << c.captions[i];
      EXPECT_EQ(seen.captions, c.captions) << "kind " << c.kind;
      std::vector<std::string> tags;
      // Each button carries its answer as decimal text in its tag, for example "5" for 是.
      for (std::int32_t r : c.results) tags.push_back(std::to_string(r));
      EXPECT_EQ(seen.tags, tags);
      EXPECT_FALSE(rt::IsWindow(seen.window)) << "the box is gone";
    }
  }
  // Nothing left pending means that every queued box really opened.
  EXPECT_EQ(script_.Pending(), 0);
}

TEST_F(MessageBoxTest, TheBoxIsCentredWithItsTitleTextAndButtonsInPlace) {
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
  ShowMessageBox(ui, 0, "确定要删除吗？", {.kind = kBoxCancelNoYes, .title = "删除"});
  EXPECT_EQ(seen.title, "删除");
  // A short text leaves the box at its basic size of 320 by 150.
  const int left = (ScreenWidth() - 320) / 2, top = (ScreenHeight() - 150) / 2;
  EXPECT_EQ((std::vector<int>{seen.rect.left, seen.rect.top, seen.rect.right, seen.rect.bottom}),
            (std::vector<int>{left, top, left + 320, top + 150}));
  // Buttons are placed from the right edge, 75 pixels apart: 87, 162 and 237 in a box 320 wide.
  // Their top is 36 above the bottom, 150 - 36 = 114.
  EXPECT_EQ(seen.lefts, (std::vector<int>{320 - 233, 320 - 158, 320 - 83}));
  EXPECT_EQ(seen.tops, (std::vector<int>{114, 114, 114}));
  EXPECT_EQ(seen.label_text, "确定要删除吗？");
  // One line of text, under 30 pixels high, starts 4 pixels lower.
  EXPECT_EQ(seen.label, (rt::RectF{30, 47, 260, 50}));

  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
  ShowMessageBox(ui, 0, "完成");
  EXPECT_EQ(seen.title, "提示：") << "the default title";
}

// The box's text and buttons from their table: black at 210, the library's own look.
TEST_F(MessageBoxTest, TheTextAndButtonsLookAsTheirTableRowsSay) {
  std::vector<look_table::LookRow> rows = {
      {look_table::Part::kLabel, "确定要删除吗？", look_table::Look::kTextColour, look_table::At(0, 210)}};
  for (const char* caption : {"是", "否", "取消"})
    rows.push_back(
        {look_table::Part::kButton, caption, look_table::Look::kTextColour, look_table::At(0, 210)});
  ExpectBox([&rows](MessageBoxState& box) {
    // The comparison needs the live window, so it runs before the click that closes the box.
    look_table::ExpectNoDifferences(look_table::LookDifferences(box.window, rows));
    ClickSlot(box, 1);
  });
  ShowMessageBox(ui, 0, "确定要删除吗？", {.kind = kBoxCancelNoYes, .title = "删除"});
  EXPECT_EQ(script_.Pending(), 0);
}

TEST_F(MessageBoxTest, EnterAnswersWithTheRightmostButton) {
  // The expected answers are those of slot 1 in each kind, for example 6 (否) for the yes/no box.
  // The test sets no focus itself, so the box must have given it to that button.
  for (const auto& [kind, answer] :
       {std::pair{kBoxConfirm, 0}, std::pair{kBoxCancelConfirm, 1}, std::pair{kBoxAbortRetryIgnore, 2},
        std::pair{kBoxCancelNoYes, 1}, std::pair{kBoxNoYes, 6}, std::pair{kBoxCancelRetry, 1}}) {
    ExpectBox([](MessageBoxState& box) { rt::test::KeyPress(box.window, rt::VK_RETURN); });
    EXPECT_EQ(ShowMessageBox(ui, 0, "继续？", {.kind = kind}), answer) << "kind " << kind;
  }
}

// A box that busy work asks shows the normal cursor while it waits for the answer.
TEST_F(MessageBoxTest, ABoxAskedDuringBusyWorkShowsTheNormalCursor) {
  // Starts at a depth that cannot occur, so a handler that never ran would not pass for depth 0.
  int inside = -1;
  ExpectBox([&inside](MessageBoxState& box) {
    inside = rt::BusyCursorDepth();
    rt::test::KeyPress(box.window, rt::VK_RETURN);
  });
  // Holds the busy cursor until the end of the test. The box must bring the depth down to 0 while
  // it is open and back to 1 afterwards.
  const rt::BusyCursor work;
  EXPECT_EQ(ShowMessageBox(ui, 0, "继续？", {.kind = kBoxConfirm}), 0);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(rt::BusyCursorDepth(), 1);
}

TEST_F(MessageBoxTest, EscAndTheCloseButtonAnswerCancelAndGiveTheOwnerBack) {
  WindowHost owner_host(ui);
  const rt::HWND owner = HostedOwner(owner_host, {});

  ExpectBox([](MessageBoxState& box) { rt::test::KeyPress(box.window, rt::VK_ESCAPE); }, owner);
  // This kind has no cancel button, yet closing it without choosing gives the cancel answer and
  // not 是 or 否.
  EXPECT_EQ(ShowMessageBox(ui, owner, "已保存", {.kind = kBoxNoYes}), kAnswerCancel);
  EXPECT_FALSE(seen.owner_enabled) << "the owner waits while the box is open";
  EXPECT_TRUE(rt::IsWindowEnabled(owner));

  ExpectBox(
      [](MessageBoxState& box) {
        // The first caption button is the close button. If the host had none, `at` would throw
        // instead of reading past the end.
        const rt::RectF r = box.host->caption_buttons.at(0)->GetRect();
        rt::test::Mouse(box.window, MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                        static_cast<int>(r.y + r.height / 2));
      },
      owner);
  EXPECT_EQ(ShowMessageBox(ui, owner, "已保存", {.kind = kBoxNoYes}), kAnswerCancel);
  EXPECT_FALSE(rt::IsWindow(seen.window));
  EXPECT_TRUE(rt::IsWindowEnabled(owner));
}

TEST_F(MessageBoxTest, ABoxWithoutButtonsClosesByEscAndAnswersCancel) {
  // The payroll and personnel windows pass an icon type as the kind by mistake: such a box has no
  // button and no focus, so only Esc or its close button can end it.
  for (const std::int32_t kind : {9, 16, 32, 64}) {
    ExpectBox([](MessageBoxState& box) {
      EXPECT_EQ(box.host->focus_index, 0) << "no element has the focus";
      rt::test::KeyPress(box.window, rt::VK_RETURN);
      // Lets anything the Enter key set off finish first, so that a box closed by it would be
      // noticed in the next check.
      rt::test::ProcessPendingEvents();
      EXPECT_TRUE(rt::IsWindow(box.window)) << "Enter has no button to answer with";
      rt::test::KeyPress(box.window, rt::VK_ESCAPE);
    });
    EXPECT_EQ(ShowMessageBox(ui, 0, "处理中", {.kind = kind}), kAnswerCancel) << "kind " << kind;
    // Every slot had key 0, so no caption was noted.
    EXPECT_TRUE(seen.captions.empty());
    EXPECT_FALSE(rt::IsWindow(seen.window));
  }
}

TEST_F(MessageBoxTest, KeysWithoutAFocusedElementStayWithTheBox) {
  // Other windows keep their key handling: with no element focused the key routine hears nothing.
  WindowHost host(ui);
  const rt::HWND hwnd = HostedOwner(host, {.frame_bits = 0});
  int heard = 0;
  host.OnKeyDown([&heard](std::int32_t, std::int32_t, std::int32_t) {
    ++heard;
    return -1;
  });
  // Pressed while no element exists on the window. The same key is pressed again once the button
  // has the focus, so focus is what makes the difference.
  rt::test::KeyPress(hwnd, rt::VK_ESCAPE);
  EXPECT_EQ(heard, 0);
  UiButton button(ui);
  button.Create(hwnd, "确认", 20, 20, 70, 24);
  host.SetFocusElement(button.Key());
  rt::test::KeyPress(hwnd, rt::VK_ESCAPE);
  EXPECT_EQ(heard, 1) << "with a focused element the routine hears the key";
}

TEST_F(MessageBoxTest, AQuitEndsTheLoopWithTheBoxStillOpenAndWorking) {
  // The quit message ends the loop without touching the box's window, so ShowMessageBox returns
  // the cancel answer while the box is still on the screen.
  ExpectBox([](MessageBoxState&) { rt::PostQuitMessage(0); });
  EXPECT_EQ(ShowMessageBox(ui, 0, "第一个", {.kind = kBoxNoYes}), kAnswerCancel);
  // Copied out of the notes because the next expected box overwrites them.
  const rt::HWND first = seen.window;
  ASSERT_TRUE(rt::IsWindow(first));

  // A later box, shown from a window's handler as the system shows them, gets objects of its own;
  // the open one keeps its host and buttons.
  const rt::HWND handler =
      rt::CreateWindowExA(0, "Zu_ZiraviDI", "handler", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Replaces the window's procedure with one that opens a box on WM_USER and returns its answer as
  // the message result, so SendMessageA below hands that answer back. Other messages just get 0.
  rt::SetWindowLongA(handler, rt::GWL_WNDPROC,
                     static_cast<rt::LONG>(rt::RegisterWindowProc(
                         [this](rt::HWND, rt::UINT message, rt::WPARAM, rt::LPARAM) -> rt::LRESULT {
                           if (message != rt::WM_USER) return 0;
                           return ShowMessageBox(ui, 0, "第二个", {.kind = kBoxNoYes});
                         })));
  // Slot 2 of a yes/no box is 是.
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 2); });
  EXPECT_EQ(rt::SendMessageA(handler, rt::WM_USER, 0, 0), kAnswerYes);
  rt::DestroyWindow(handler);
  // Looks the first box up by its window, because the last entry of the list need not be that box
  // any more.
  const auto open = std::find_if(ui.message_boxes.begin(), ui.message_boxes.end(),
                                 [first](const auto& box) { return box->window == first; });
  ASSERT_NE(open, ui.message_boxes.end());
  EXPECT_NE((*open)->buttons[0]->Key(), 0) << "still registered on its window";
  // The box's own theme colour comes back only if its host still answers the window's messages.
  EXPECT_EQ(rt::SendMessageA(first, kMsgGetThemeColour, 0, 0), 0xFF8800) << "still hosted";
  // The first box's loop has already ended, so nothing else in this test would close the window.
  rt::DestroyWindow(first);
}

TEST_F(MessageBoxTest, ALongLineWidensTheBoxAndManyLinesMakeItTaller) {
  const std::string line(60, 'W');
  const float width = Measure(line).width;
  // The label is normally 260 wide. A narrower text would not widen the box, and the sizes worked
  // out below would not apply.
  ASSERT_GT(width, 260);
  // Icon, width added to the text, and left edge of the text. Without an icon there are 30 pixels
  // on each side; with one the text starts at 85, which leaves 35 on the right.
  for (const auto& [icon, margin, left] :
       {std::tuple{0, 60, 30}, std::tuple{static_cast<int>(kIconInformation), 120, 85}}) {
    ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
    ShowMessageBox(ui, 0, line, {.icon = icon, .beep = false});
    // The sum is cut to a whole number after the addition, as the box does it: a text 700.6 wide
    // without an icon gives 760.
    const int expected = static_cast<int>(width + static_cast<float>(margin));
    EXPECT_EQ(seen.rect.right - seen.rect.left, expected);
    EXPECT_EQ(seen.rect.left, (ScreenWidth() - expected) / 2) << "centred";
    EXPECT_EQ(seen.label.x, left);
    EXPECT_EQ(seen.label.width, static_cast<int>(width + 10));
    EXPECT_EQ(seen.lefts, (std::vector<int>{expected - 83}));
  }

  const std::string lines = "一\n二\n三\n四\n五\n六";
  const float height = Measure(lines).height;
  // The label is normally 50 high, so only a taller text makes the box grow.
  ASSERT_GT(height, 50);
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
  ShowMessageBox(ui, 0, lines);
  // A text 120.5 high, for example, gives a box of 220 with its buttons at 184 and a label 125
  // high.
  const int expected = static_cast<int>(height + 100);
  EXPECT_EQ(seen.rect.bottom - seen.rect.top, expected);
  EXPECT_EQ(seen.tops, (std::vector<int>{expected - 36}));
  EXPECT_EQ(seen.label.y, 43) << "more than one line starts at the top";
  EXPECT_EQ(seen.label.height, static_cast<int>(height + 5));
}

TEST_F(MessageBoxTest, AnIconBeepsAndDrawsItsCellWhileNoIconDoesNeither) {
  // Accepts a range of orange tones, so the check does not hang on one exact colour value.
  auto orange = [](rt::ARGB p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 200 && g > 100 && g < 180 && b < 80;
  };
  // The record of beeps may already hold some from earlier, so this count serves as the index of
  // the first beep made here.
  const std::size_t beeps = rt::BeepsForTest().size();
  struct Case {
    std::int32_t icon;
    bool beep;
    // What is expected, as opposed to what is asked for: with the switch off the icon is still
    // drawn, and without an icon the switch alone makes no sound.
    bool beeps, draws;
    float text_left;
  };
  for (const Case& c : {Case{kIconWarning, true, true, true, 85}, Case{kIconWarning, false, false, true, 85},
                        Case{kIconNone, true, false, false, 30}}) {
    rt::ARGB icon_pixel = 0;
    ExpectBox([&](MessageBoxState& box) {
      const UiWindowRecord* record = WindowRecord(ui, FindWindowIndex(ui, box.window));
      // Read from the window's background surface before the click closes the box. The point (50,
      // 45) lies left of the text, which starts at 85 when there is an icon.
      icon_pixel = rt::ReadDCPixel(record->background_dc, 50, 45);
      ClickSlot(box, 1);
    });
    const std::size_t before = rt::BeepsForTest().size();
    ShowMessageBox(ui, 0, "库存不足", {.icon = c.icon, .beep = c.beep});
    EXPECT_EQ(rt::BeepsForTest().size(), before + (c.beeps ? 1 : 0)) << c.icon << c.beep;
    EXPECT_EQ(orange(icon_pixel), c.draws) << std::hex << icon_pixel;
    EXPECT_EQ(seen.label.x, c.text_left);
  }
  EXPECT_EQ(rt::BeepsForTest().at(beeps), static_cast<rt::UINT>(kIconWarning)) << "the warning sound";
}

TEST_F(MessageBoxTest, IconCellsFollowTheIconType) {
  // The cells are 40 wide and do not follow the numeric order of the types: 48 comes before 32. An
  // unknown type such as 7 gets the first cell, the same as 16.
  for (const auto& [icon, x] : {std::pair{16, 0}, std::pair{48, 40}, std::pair{32, 80}, std::pair{64, 120},
                                std::pair{128, 160}, std::pair{7, 0}}) {
    EXPECT_EQ(MessageBoxIconCell(icon), (rt::RectF{static_cast<float>(x), 0, 40, 40})) << icon;
  }
}

TEST_F(MessageBoxTest, AnOwnerLendsItsSkinAndThemeUnlessItIsASkinWindow) {
  // The size is unusual enough to recognise the image again inside the box.
  const std::string skin = ui_test::SolidPng(64, 48, 0xFF2060A0);
  WindowHost lending(ui), skin_window(ui);
  const rt::HWND owner = HostedOwner(lending, {.skin = skin, .theme_colour = 0x336699, .background_mode = 5});
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); }, owner);
  ShowMessageBox(ui, owner, "已保存");
  // The box's objects stay until the next box.
  MessageBoxState& box = Box();
  EXPECT_EQ(box.host->theme_colour, lending.theme_colour);
  EXPECT_NE(box.host->theme_colour, 0xFF8800u) << "not the box's own colour";
  EXPECT_EQ(box.host->background_mode, 5);

  ExpectBox(
      [&](MessageBoxState& open) {
        // The image is examined while the box is open. A handle different from the owner's means
        // that neither side depends on how long the other keeps its image.
        const rt::GpImage copy = open.host->skin_image.Handle();
        EXPECT_NE(copy, 0u);
        EXPECT_NE(copy, lending.skin_image.Handle()) << "a copy of its own";
        EXPECT_EQ(open.host->skin_image.Width(), 64u);
        EXPECT_EQ(open.host->skin_image.Height(), 48u);
        ClickSlot(open, 1);
      },
      owner);
  ShowMessageBox(ui, owner, "已保存");

  // The same options as the first owner except for background mode 1, so the mode alone decides
  // that the box takes neither image nor colour.
  const rt::HWND skinned =
      HostedOwner(skin_window, {.skin = skin, .theme_colour = 0x336699, .background_mode = 1});
  ExpectBox(
      [](MessageBoxState& open) {
        EXPECT_EQ(open.host->skin_image.Handle(), 0u);
        EXPECT_EQ(open.host->theme_colour, 0xFF8800u);
        ClickSlot(open, 1);
      },
      skinned);
  ShowMessageBox(ui, skinned, "已保存");
}

TEST_F(MessageBoxTest, TheCreationRoutineRunsOnceBeforeTheBoxShows) {
  std::vector<std::int32_t> calls;
  // Starts as the opposite of the expected value, so the last check fails if the routine never
  // runs.
  bool visible = true;
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
  ShowMessageBox(ui, 0, "完成", {.on_created = [&](std::int32_t window, std::int32_t w, std::int32_t h) {
                   calls = {window, w, h};
                   visible = rt::IsWindowVisible(static_cast<rt::HWND>(window)) != 0;
                 }});
  EXPECT_EQ(script_.Seen().size(), 1u);
  // The routine gets the same window that the loop later serves, along with the box's final size.
  EXPECT_EQ(calls, (std::vector<std::int32_t>{static_cast<std::int32_t>(seen.window), 320, 150}));
  EXPECT_FALSE(visible);
}

// The finance documents' instance: its message-box class closes the box on Esc and posts the quit
// message that ends the box's loop; its windows are hosted by menu hosts.
class FinanceMessageBoxTest : public MessageBoxTest {
 protected:
  // The base set-up comes first because the owner is hosted through `ui`. The menu host module is
  // in place before any finance box is shown.
  void SetUp() override {
    MessageBoxTest::SetUp();
    StartUiSupport(finance);
    finance.menu_host_module = &menu_hosts;
    // The box's last turn names the owner as its window, so that a box in a later test, once the
    // owner is gone, counts as a new loop again.
    owner = HostedOwner(owner_host, {});
  }
  void TearDown() override {
    // Lets go of the finance boxes while the owner still exists; the base TearDown destroys it
    // right after.
    finance.message_boxes.clear();
    MessageBoxTest::TearDown();
  }
  MessageBoxState& FinanceBox() { return *finance.message_boxes.back(); }
  // The loop runs until the quit message of the box's end, so its last turn comes after the box is
  // gone, which the window layer announces as a loop of its own. Input is posted, so that the
  // box's own loop takes it and the quit message after it.
  void ExpectFinanceBox(const std::function<void(MessageBoxState&)>& act) {
    script_.Expect(rt::ModalKind::kMessageLoop, [this, act](const rt::ModalLoop&) -> std::optional<int> {
      act(FinanceBox());
      return std::nullopt;
    });
    // Takes the last turn, announced after the box is gone, and therefore touches no box.
    script_.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop&) { return std::nullopt; });
  }

  // Declared before the menu host module, which is built on it, so it is also destroyed after it.
  UiLibraryInstance finance{{.window_class = "Zu_ZiraviDI_MsgBox",
                             .message_box_class_procedure = true,
                             .menu_window_host = true,
                             .message_box_variant = true}};
  MenuHostModule menu_hosts{finance};
  // Belongs to the library's instance and not to the finance one, so the finance boxes are shown
  // over an owner hosted by another instance.
  WindowHost owner_host{ui};
  rt::HWND owner = 0;
};

TEST_F(FinanceMessageBoxTest, TheBoxIsOfItsOwnClassOnAMenuHostAndEscClosesItThroughTheClass) {
  std::string class_name(32, '\0');
  // Both start as the opposite of what is expected, so a handler that did not run cannot pass.
  bool menu_host = false, key_routine = true;
  ExpectFinanceBox([&](MessageBoxState& box) {
    // GetClassNameA returns the length it wrote, and the buffer is cut to that so that the
    // comparison sees no padding.
    class_name.resize(static_cast<std::size_t>(rt::GetClassNameA(box.window, class_name.data(), 32)));
    menu_host = dynamic_cast<MenuWindowHost*>(box.host.get()) != nullptr;
    key_routine = static_cast<bool>(box.host->on_key_down);
    rt::PostMessageA(box.window, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0);
  });
  EXPECT_EQ(ShowMessageBox(finance, owner, "保存失败", {.kind = kBoxNoYes}), kAnswerCancel);
  EXPECT_TRUE(rt::IsWindowEnabled(owner));
  EXPECT_EQ(class_name, "Zu_ZiraviDI_MsgBox");
  EXPECT_TRUE(menu_host);
  // With no key routine on the host, the Esc that closed the box must have been handled by the
  // window class.
  EXPECT_FALSE(key_routine);
  EXPECT_EQ(script_.Pending(), 0);
}

TEST_F(FinanceMessageBoxTest, AButtonAnswersAndTheQuitMessageOfTheBoxsEndStaysInItsLoop) {
  ExpectFinanceBox([](MessageBoxState& box) {
    const rt::RectF r = box.buttons[1]->GetRect();
    // Packs the position as mouse messages carry it, y in the high word and x in the low one, 5
    // pixels inside the button: a button at (155, 115) gives x 160 and y 120.
    const rt::LPARAM at = (static_cast<int>(r.y) + 5) << 16 | (static_cast<int>(r.x) + 5);
    rt::PostMessageA(box.window, rt::WM_LBUTTONDOWN, rt::MK_LBUTTON, at);
    rt::PostMessageA(box.window, rt::WM_LBUTTONUP, 0, at);
  });
  EXPECT_EQ(ShowMessageBox(finance, owner, "保存失败", {.kind = kBoxNoYes}), kAnswerYes);

  // The next message is the one posted now, not a quit left behind.
  const rt::HWND probe =
      rt::CreateWindowExA(0, "Zu_ZiraviDI", "probe", rt::WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  rt::PostMessageA(probe, rt::WM_USER, 7, 0);
  rt::MSG msg{};
  // GetMessageA returns zero for a quit message, so a true result already rules one out here.
  EXPECT_TRUE(rt::GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, rt::WM_USER);
  EXPECT_EQ(script_.Pending(), 0);
  rt::DestroyWindow(probe);
}

TEST_F(FinanceMessageBoxTest, TheVariantBoxHasNoBorderNoOwnerNoteAndItsButtonsWhereItsLayoutPutsThem) {
  struct Look {
    bool border = false;
    std::vector<int> lefts, tops;
    std::string label_tag;
    rt::HICON icon = 0;
  };
  // Reads all three slots without looking at their keys, which suits only the abort/retry/ignore
  // kind used below.
  auto look_of = [](MessageBoxState& box) {
    Look look;
    look.border = (rt::GetWindowLongA(box.window, rt::GWL_STYLE) & rt::WS_BORDER) != 0;
    for (int slot = 3; slot >= 1; --slot) {
      look.lefts.push_back(box.buttons[slot - 1]->Left());
      look.tops.push_back(box.buttons[slot - 1]->Top());
    }
    look.label_tag = box.label.Tag();
    look.icon = GetWindowIcon(box.window);
    return look;
  };
  // Set before either box opens, so both have the same owner icon to take or leave.
  rt::SendMessageA(owner, rt::WM_SETICON, rt::ICON_SMALL, 0x4321);  // an icon handle the box can copy
  Look library, variant;
  ExpectBox(
      [&](MessageBoxState& box) {
        library = look_of(box);
        ClickSlot(box, 1);
      },
      owner);
  ShowMessageBox(ui, owner, "删除吗", {.kind = kBoxAbortRetryIgnore});
  ExpectFinanceBox([&](MessageBoxState& box) {
    variant = look_of(box);
    rt::PostMessageA(box.window, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0);
  });
  ShowMessageBox(finance, owner, "删除吗", {.kind = kBoxAbortRetryIgnore});

  EXPECT_TRUE(library.border);
  EXPECT_FALSE(variant.border);
  EXPECT_EQ(library.lefts, (std::vector<int>{320 - 233, 320 - 158, 320 - 83}));
  // The variant spaces its buttons 80 apart instead of 75, at 75, 155 and 235, and puts them one
  // pixel lower.
  EXPECT_EQ(variant.lefts, (std::vector<int>{320 - 245, 320 - 165, 320 - 85}));
  EXPECT_EQ(library.tops, (std::vector<int>{114, 114, 114}));
  EXPECT_EQ(variant.tops, (std::vector<int>{115, 115, 115}));
  // The library box notes its owner's handle as decimal text in the label's tag; the variant
  // leaves the tag empty.
  EXPECT_EQ(library.label_tag, std::to_string(owner));
  EXPECT_EQ(variant.label_tag, "");
  EXPECT_NE(library.icon, 0u) << "the owner's icon";
  EXPECT_NE(variant.icon, library.icon) << "the class's icon stays";
}

// The look the finance box takes from an owner: its skin image, theme colour and background mode.
// One box per test: a later box of the same test body would not count as a loop of its own.
class VariantSkinTest : public FinanceMessageBoxTest {
 protected:
  struct Taken {
    rt::GpImage skin = 0;
    std::uint32_t theme = 0;
    std::int32_t mode = 0;
  };
  // Shows one finance box over the given owner and copies the three values while the box is open.
  // The image handle is returned for comparison only, since the box has closed by then.
  Taken TakenFrom(rt::HWND from) {
    Taken taken;
    ExpectFinanceBox([&](MessageBoxState& box) {
      taken = {box.host->skin_image.Handle(), box.host->theme_colour, box.host->background_mode};
      rt::PostMessageA(box.window, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0);
    });
    ShowMessageBox(finance, from, "保存失败");
    return taken;
  }
};

TEST_F(VariantSkinTest, TheVariantBoxTakesOnlyTheOwnersSkinImage) {
  const std::string skin = ui_test::SolidPng(64, 48, 0xFF2060A0);
  WindowHost skinned_host(ui);
  const Taken taken =
      TakenFrom(HostedOwner(skinned_host, {.skin = skin, .theme_colour = 0x336699, .background_mode = 0}));
  EXPECT_NE(taken.skin, 0u);
  EXPECT_NE(taken.skin, skinned_host.skin_image.Handle()) << "a copy of its own";
  // Neither the owner's colour nor the default 0xFF8800, which leaves a colour worked out from the
  // image.
  EXPECT_NE(taken.theme, 0x336699u) << "the colour comes from the skin, not from the owner";
  EXPECT_NE(taken.theme, 0xFF8800u);
  EXPECT_EQ(taken.mode, 5) << "its own background mode, not the owner's";
}

TEST_F(VariantSkinTest, AnOwnersThemeColourAloneLendsTheVariantBoxNothing) {
  WindowHost coloured_host(ui);
  const Taken taken = TakenFrom(HostedOwner(coloured_host, {.theme_colour = 0x336699}));
  EXPECT_EQ(taken.skin, 0u);
  // Without an image to take a colour from, the box stays at its default, even though its owner
  // has a colour.
  EXPECT_EQ(taken.theme, 0xFF8800u);
}

TEST_F(FinanceMessageBoxTest, TheVariantBoxBeepsWithAnIconWhateverTheBeepSwitchAndInsetsItsSeparatorMore) {
  const std::size_t before = rt::BeepsForTest().size();
  rt::ARGB library_edge = 0, variant_edge = 0;
  // Samples the same point in both boxes, x 6 and 40 above the bottom of a box 150 high. The
  // separator has begun there in the library box but not yet in the variant.
  auto separator_edge = [](UiLibraryInstance& instance, MessageBoxState& box) {
    const UiWindowRecord* record = WindowRecord(instance, FindWindowIndex(instance, box.window));
    return rt::ReadDCPixel(record->background_dc, 6, 150 - 40);
  };
  ExpectBox([&](MessageBoxState& box) {
    library_edge = separator_edge(ui, box);
    ClickSlot(box, 1);
  });
  ShowMessageBox(ui, 0, "保存失败", {.icon = kIconError, .beep = false});
  // Checked before the finance box opens, so that its beep cannot be mistaken for one of the
  // library box.
  EXPECT_EQ(rt::BeepsForTest().size(), before) << "the library box keeps quiet";
  ExpectFinanceBox([&](MessageBoxState& box) {
    variant_edge = separator_edge(finance, box);
    rt::PostMessageA(box.window, rt::WM_KEYDOWN, rt::VK_ESCAPE, 0);
  });
  ShowMessageBox(finance, 0, "保存失败", {.icon = kIconError, .beep = false});
  ASSERT_EQ(rt::BeepsForTest().size(), before + 1);
  EXPECT_EQ(rt::BeepsForTest().back(), static_cast<rt::UINT>(kIconError));
  // The white line starts at x 6 in the library box and at x 7 in the variant.
  EXPECT_GT(library_edge & 0xFF, variant_edge & 0xFF) << std::hex << library_edge << " " << variant_edge;
}

TEST_F(MessageBoxTest, ABoxThatCannotBeMadeAnswersCancelAtOnce) {
  // An instance whose window class was never registered cannot make the box; no loop opens.
  UiLibraryInstance other({.window_class = "未注册的类"});
  WindowHost owner_host(ui);
  const rt::HWND owner = HostedOwner(owner_host, {});
  EXPECT_EQ(ShowMessageBox(other, owner, "完成", {.kind = kBoxNoYes}), kAnswerCancel);
  // The failed attempt must not leave the owner disabled, since no box will come to enable it
  // again.
  EXPECT_TRUE(rt::IsWindowEnabled(owner));
  EXPECT_TRUE(script_.Seen().empty());
}

// A form shown modal whose button shows a box: the button's click runs inside the form's own loop,
// from the same call, yet the box's loop is a loop of its own that a test's script meets and
// answers (a sweep presses a modal window's save from its answer to the window).
TEST_F(MessageBoxTest, ABoxFromAModalFormsButtonMeetsTheScriptInsideTheFormsLoop) {
  rt::Form form;
  ASSERT_TRUE(form.Create("表单", "表单", {.width = 300, .height = 200}));
  rt::Button save;
  ASSERT_TRUE(save.Create(form.Handle(), "保存", 10, 10, 80, 24, "保存"));
  std::int32_t answered = -1;
  // The click handler stays inside ShowMessageBox until the box is answered, so the box's loop
  // runs nested in the form's.
  save.On(rt::Event::kClick, [&] { answered = ShowMessageBox(ui, form.Handle(), "保存成功"); });
  // Unmet by the script, the box would wait for a click nobody gives: it is closed instead.
  rt::Timer watch;
  ASSERT_TRUE(watch.Create(form.Handle(), "看守", 3000));
  // The list also holds boxes that have already closed, hence the check before destroying.
  watch.On(rt::Event::kTick, [this] {
    for (const auto& box : ui.message_boxes)
      if (rt::IsWindow(box->window)) rt::DestroyWindow(box->window);
  });
  watch.SetTimerEnabled(true);
  // Queued first because the form's loop starts first. The click in this handler opens the box,
  // whose loop meets the second expectation while this handler is still running.
  script_.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.window, form.Handle());
    rt::test::Click(save.Handle());
    rt::test::ProcessPendingEvents();
    // Ends the form's loop, and comes back as the result of ShowModal.
    return 7;
  });
  ExpectBox([](MessageBoxState& box) { ClickSlot(box, 1); });
  EXPECT_EQ(form.ShowModal(), 7);
  EXPECT_EQ(script_.Pending(), 0) << "the box met the script";
  EXPECT_EQ(seen.label_text, "保存成功");
  EXPECT_EQ(answered, 0) << "answered by its button";
  form.Destroy();
}

// The statistics windows report through the run time's standard box: a call that reaches an
// instance without a box of its own shows that box, in the library's kinds and answers.
class StandardBoxTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    StartUiSupport(boxless);
  }

  // Answers the next box with the standard box's answer for a button, noting what it showed.
  void AnswerNextBox(int standard_answer) {
    // Returning a value answers the box directly, without any click. The loop's description is
    // copied so that the test can check it after the call.
    script_.Expect(rt::ModalKind::kMessageLoop, [this, standard_answer](const rt::ModalLoop& loop) {
      shown = loop;
      return std::optional<int>(standard_answer);
    });
  }

  UiLibraryInstance boxless{{.has_message_box = false}};
  rt::ModalLoop shown;
};

TEST_F(StandardBoxTest, EachKindAsksWithTheSameButtonsAndAnswersInTheLibrarysTerms) {
  struct Case {
    std::int32_t kind;
    std::vector<std::string> buttons;  // left to right
    std::vector<int> standard;         // the standard box's answer of each
    std::vector<std::int32_t> library;
  };
  // Buttons, standard answers and library answers are paired by position. In the abort kind 终止
  // comes first and its 3 becomes kAnswerAbort, whereas the library's own box shows that kind in
  // the reverse order.
  const Case cases[] = {
      {kBoxConfirm, {"确定"}, {rt::kAnswerOk}, {kAnswerConfirm}},
      {kBoxCancelConfirm,
       {"确定", "取消"},
       {rt::kAnswerOk, rt::kAnswerCancel},
       {kAnswerConfirm, kAnswerCancel}},
      {kBoxAbortRetryIgnore,
       {"终止(&A)", "重试(&R)", "忽略(&I)"},
       {3, 4, 5},
       {kAnswerAbort, kAnswerRetry, kAnswerIgnore}},
      {kBoxCancelNoYes,
       {"是(&Y)", "否(&N)", "取消"},
       {rt::kAnswerYes, rt::kAnswerNo, rt::kAnswerCancel},
       {kAnswerYes, kAnswerNo, kAnswerCancel}},
      {kBoxNoYes, {"是(&Y)", "否(&N)"}, {rt::kAnswerYes, rt::kAnswerNo}, {kAnswerYes, kAnswerNo}},
      {kBoxCancelRetry, {"重试(&R)", "取消"}, {4, rt::kAnswerCancel}, {kAnswerRetry, kAnswerCancel}},
      // A kind without buttons (passed by mistake) still gets a box that closes, and answers 取消
      // as the library's box of that kind does.
      {16, {"确定"}, {rt::kAnswerOk}, {kAnswerCancel}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.standard.size(); ++i) {
      AnswerNextBox(c.standard[i]);
      EXPECT_EQ(ShowMessageBox(boxless, 0, "到顶了！", {.kind = c.kind}), c.library[i]) << "kind " << c.kind;
      EXPECT_EQ(shown.buttons, c.buttons) << "kind " << c.kind;
    }
  }
  EXPECT_EQ(script_.Pending(), 0);
  EXPECT_TRUE(boxless.message_boxes.empty()) << "no box of the library was made";
}

TEST_F(StandardBoxTest, TheBoxShowsTheTextTitleAndIcon) {
  struct Case {
    std::int32_t icon;
    int shown_icon;
  };
  // The standard box has no icon for success, so that type shares 64 with information.
  const Case cases[] = {
      {kIconNone, 0},     {kIconError, 16}, {kIconQuestion, 32}, {kIconWarning, 48}, {kIconInformation, 64},
      {kIconSuccess, 64}, {7, 16}};  // an unknown type: the error icon, as in the library's box
  for (const Case& c : cases) {
    AnswerNextBox(rt::kAnswerOk);
    ShowMessageBox(boxless, 0, "时间填写错误，请修改", {.title = "统计", .icon = c.icon, .beep = false});
    EXPECT_EQ(shown.title, "统计");
    EXPECT_EQ(shown.text, "时间填写错误，请修改");
    EXPECT_EQ(shown.icon, c.shown_icon) << "icon " << c.icon;
  }
  // No title is given this time.
  AnswerNextBox(rt::kAnswerOk);
  ShowMessageBox(boxless, 0, "到顶了！");
  EXPECT_EQ(shown.title, "提示：") << "the library's default title";
}

TEST_F(StandardBoxTest, TheBoxTakesItsButtonsAndEscAndGivesTheOwnerBack) {
  WindowHost owner_host(boxless);
  const rt::HWND owner = HostedOwner(owner_host, {});
  bool owner_waited = false;
  script_.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    // Read while the loop runs, because the owner is enabled again by the time the call returns.
    owner_waited = rt::IsWindowEnabled(owner) == 0;
    // The second button of the yes/no kind is 否. The real click ends the loop here, so this also
    // covers the path that a scripted answer skips.
    rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));
    return std::nullopt;
  });
  EXPECT_EQ(ShowMessageBox(boxless, owner, "继续统计吗？", {.kind = kBoxNoYes}), kAnswerNo);
  EXPECT_TRUE(owner_waited) << "the owner waits while the box shows";
  EXPECT_TRUE(rt::IsWindowEnabled(owner));

  script_.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::test::KeyPress(loop.window, rt::VK_ESCAPE);
    return std::nullopt;
  });
  EXPECT_EQ(ShowMessageBox(boxless, owner, "打印吗？", {.kind = kBoxCancelConfirm}), kAnswerCancel);
  EXPECT_EQ(script_.Pending(), 0);
}

}  // namespace
