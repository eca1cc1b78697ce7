// Window-scoped hot keys reaching a form's hidden label, as the document windows use them.
#include "runtime/win/hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/edit_box.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// A shown form with a hidden target label and a focused edit box that logs every key it sees.
class HotKeys : public FormTest {
 protected:
  // The steps build on each other: the label and edit box need the form's window, and the focus is
  // given last, once the form is shown.
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_TRUE(label.Create(Window(), "热键标签", 10, 10, 60, 20, ""));
    label.SetVisible(false);
    // `value` carries the id that RegisterHotKey returned, so tests compare `fired` directly with
    // the ids they registered.
    label.On(Event::kHotKey, [this](ControlEvent& e) { fired.push_back(e.value); });
    ASSERT_TRUE(edit.Create(Window(), "编辑框1", 10, 40, 200, 24));
    LogKeys(edit, edit_keys);
    Show();
    edit.SetFocus();
  }

  // The log is captured by reference and must outlive the key presses sent to the box.
  static void LogKeys(EditBox& box, std::vector<std::string>& log) {
    box.On(Event::kKeyDown, [&log](ControlEvent& e) { log.push_back("down " + std::to_string(e.key)); });
    box.On(Event::kKeyUp, [&log](ControlEvent& e) { log.push_back("up " + std::to_string(e.key)); });
    box.On(Event::kChar, [&log](ControlEvent& e) { log.push_back("char " + std::to_string(e.key)); });
  }

  // Presses the key in the focused control of the window and lets the posted report arrive.
  void Press(HWND where, UINT vk, UINT keys = 0) {
    test::KeyPress(where, vk, keys);
    test::ProcessPendingEvents();
  }

  // A second shown form with a focused edit box, for keys typed elsewhere.
  void MakeOtherForm(Form& other, EditBox& other_edit, HWND owner) {
    FormOptions options;
    options.x = 640;
    options.y = 100;
    options.owner = owner;
    ASSERT_TRUE(other.Create("其他窗体", "其他", options));
    ASSERT_TRUE(other_edit.Create(other.Handle(), "编辑框2", 10, 10, 200, 24));
    other.Show();
    // Handles what showing the form has queued first, so that none of it runs after the focus has
    // been set.
    test::ProcessPendingEvents();
    other_edit.SetFocus();
  }

  Label label;
  EditBox edit;
  std::vector<int> fired;
  // Stays empty as long as hot keys take the keys; an entry means that the edit box received one.
  std::vector<std::string> edit_keys;
};

TEST_F(HotKeys, AHeldKeyReachesTheLabelAndUnregisteringTwiceIsHarmless) {
  const int id = RegisterHotKey(Window(), label.Handle(), 0, VK_F1);
  ASSERT_GT(id, 0);
  Press(edit.Handle(), VK_F1);
  EXPECT_EQ(fired, std::vector<int>{id});
  EXPECT_TRUE(edit_keys.empty());

  EXPECT_TRUE(UnregisterHotKey(Window(), id));
  // The first call removed the id, so the second finds nothing and returns false, as do an id
  // never given out and 0.
  EXPECT_FALSE(UnregisterHotKey(Window(), id));
  EXPECT_FALSE(UnregisterHotKey(Window(), id + 1000));
  EXPECT_FALSE(UnregisterHotKey(Window(), 0));
  Press(edit.Handle(), VK_F1);  // a raw key again, as the preferences window's name boxes want it
  EXPECT_EQ(fired, std::vector<int>{id});
  // 112 is VK_F1. A function key yields no character, so there is no "char" entry between down and
  // up.
  EXPECT_EQ(edit_keys, (std::vector<std::string>{"down 112", "up 112"}));
}

TEST_F(HotKeys, AKeyTheWindowHoldsAlreadyGivesZeroAndBadRequestsAreRefused) {
  const int f1 = RegisterHotKey(Window(), label.Handle(), 0, VK_F1);
  ASSERT_GT(f1, 0);
  // Zero means failure here: the same window already holds this key with the same modifiers.
  // Adding Shift makes it a different key, which gets its own id.
  EXPECT_EQ(RegisterHotKey(Window(), label.Handle(), 0, VK_F1), 0);
  const int shift_f1 = RegisterHotKey(Window(), label.Handle(), MOD_SHIFT, VK_F1);
  EXPECT_GT(shift_f1, 0);
  EXPECT_NE(shift_f1, f1);

  Form other;
  EditBox other_edit;
  MakeOtherForm(other, other_edit, 0);
  EXPECT_GT(RegisterHotKey(other.Handle(), label.Handle(), 0, VK_F1), 0);  // each window its own F1

  struct Case {
    HWND owner;
    HWND target;
    UINT modifiers;
    UINT vk;
  };
  // Each row spoils one argument: the modifiers, the key code (twice), the owner, the target, and
  // finally an owner handle meant to name no window. F2 is used because F1 is already held and
  // would be refused for that reason alone.
  const Case refused[] = {{Window(), label.Handle(), 0x4000, VK_F1 + 1},
                          {Window(), label.Handle(), 0, 0},
                          {Window(), label.Handle(), 0, 255},
                          {0, label.Handle(), 0, VK_F1 + 1},
                          {Window(), 0, 0, VK_F1 + 1},
                          {0x7FFFFFF, label.Handle(), 0, VK_F1 + 1}};
  for (const Case& c : refused)
    EXPECT_EQ(RegisterHotKey(c.owner, c.target, c.modifiers, c.vk), 0) << c.owner << " " << c.vk;
}

TEST_F(HotKeys, AKeyPressedInAnotherWindowDoesNothingThere) {
  const int id = RegisterHotKey(Window(), label.Handle(), 0, VK_F1 + 2);
  ASSERT_GT(id, 0);
  for (HWND owner : {HWND{0}, Window()}) {  // an unrelated form, then one the owner owns
    Form other;
    EditBox other_edit;
    std::vector<std::string> other_keys;
    LogKeys(other_edit, other_keys);
    MakeOtherForm(other, other_edit, owner);
    Press(other_edit.Handle(), VK_F1 + 2);
    EXPECT_TRUE(fired.empty()) << owner;
    // 114 is VK_F1 + 2, the key held by the first form. With the focus in another window it
    // arrives there as an ordinary key, even when that window is owned by the holder.
    EXPECT_EQ(other_keys, (std::vector<std::string>{"down 114", "up 114"})) << owner;
  }
  edit.SetFocus();
  // The registration has survived both rounds and works once the focus is back in its own window.
  Press(edit.Handle(), VK_F1 + 2);
  EXPECT_EQ(fired, std::vector<int>{id});
}

TEST_F(HotKeys, TheFocusedEditBoxNeverSeesAConsumedKey) {
  int enters = 0;
  edit.On(Event::kEnter, [&] { ++enters; });
  // Keys an edit box would act on: typing, moving the focus, Enter, the keys of the table.
  const UINT keys[] = {'A', VK_SPACE, VK_TAB, VK_RETURN, VK_ESCAPE, VK_BACK, VK_F1 + 15, VK_OEM_3};
  // The text is a witness: a letter or space that got through would lengthen it, and Backspace
  // would shorten it.
  edit.SetText("原文");
  for (UINT vk : keys) {
    fired.clear();
    // Registered and released within one round, so only the key under test is held while it is
    // pressed.
    const int id = RegisterHotKey(Window(), label.Handle(), 0, vk);
    ASSERT_GT(id, 0) << vk;
    // Set anew each round, so that a key tried earlier cannot influence where this one goes.
    edit.SetFocus();
    Press(edit.Handle(), vk);
    EXPECT_EQ(fired, std::vector<int>{id}) << vk;
    // `front()` may not be called on an empty vector, hence the choice inside the message.
    EXPECT_TRUE(edit_keys.empty()) << vk << ": " << (edit_keys.empty() ? "" : edit_keys.front());
    EXPECT_TRUE(edit.HasFocus()) << vk;
    EXPECT_TRUE(UnregisterHotKey(Window(), id));
  }
  EXPECT_EQ(edit.Text(), "原文");
  EXPECT_EQ(enters, 0);
}

TEST_F(HotKeys, ModifiersTellKeysApart) {
  const int plain = RegisterHotKey(Window(), label.Handle(), 0, VK_F1 + 1);
  const int ctrl = RegisterHotKey(Window(), label.Handle(), MOD_CONTROL, VK_F1 + 1);
  const int alt_shift = RegisterHotKey(Window(), label.Handle(), MOD_ALT | MOD_SHIFT, VK_F1 + 1);
  // Held while Alt+Shift+F2 is pressed below, where it must stay silent: the expected list has
  // three ids and this one is not among them.
  const int alt_alone = RegisterHotKey(Window(), label.Handle(), 0, VK_MENU);
  Press(edit.Handle(), VK_F1 + 1, MK_CONTROL);
  Press(edit.Handle(), VK_F1 + 1);
  Press(edit.Handle(), VK_F1 + 1, MK_SHIFT | test::kAltKey);
  EXPECT_EQ(fired, (std::vector<int>{ctrl, plain, alt_shift}));

  fired.clear();
  // The modifier keys pressed above may have left entries of their own.
  edit_keys.clear();
  EXPECT_TRUE(UnregisterHotKey(Window(), alt_alone));
  Press(edit.Handle(), VK_F1 + 1, MK_SHIFT);  // nobody holds Shift+F2: the edit box gets it
  EXPECT_TRUE(fired.empty());
  // 16 is Shift and 113 is F2. Shift goes down first and comes up last, and both keys reach the
  // edit box because neither is held in this combination.
  EXPECT_EQ(edit_keys, (std::vector<std::string>{"down 16", "down 113", "up 113", "up 16"}));

  edit_keys.clear();
  // Pressed by itself, Alt counts as a key like any other and fires.
  const int alt_again = RegisterHotKey(Window(), label.Handle(), 0, VK_MENU);
  Press(edit.Handle(), VK_MENU);
  EXPECT_EQ(fired, std::vector<int>{alt_again});
  EXPECT_TRUE(edit_keys.empty());
}

TEST_F(HotKeys, EveryKeyThePreferencesWindowOffersFires) {
  // The keys of the document windows' preferences (F1 to F16 and the named keys), Break aside:
  // Break has no key of its own here.
  std::vector<UINT> codes;
  // 112 to 127 are the codes of F1 to F16.
  for (UINT f = 112; f <= 127; ++f) codes.push_back(f);
  // 16, 17 and 18 are Shift, Ctrl and Alt, registered here as keys in their own right and not as
  // modifiers.
  for (UINT code : {8,  9,  13, 16, 17, 18, 19, 20,  144, 145, 27,  32,  33,  34, 36,
                    35, 37, 38, 39, 40, 45, 46, 186, 187, 188, 189, 190, 191, 192})
    codes.push_back(code);
  std::vector<int> ids;
  for (UINT code : codes) {
    // All the keys are registered before any is pressed, so they must also work side by side.
    ids.push_back(RegisterHotKey(Window(), label.Handle(), 0, code));
    ASSERT_GT(ids.back(), 0) << code;
  }
  for (UINT code : codes) Press(edit.Handle(), code);
  // Equal lists mean that each key fired exactly once, with its own id and in the order pressed.
  EXPECT_EQ(fired, ids);
  EXPECT_TRUE(edit_keys.empty());
}

TEST_F(HotKeys, ABusyFormTakesTheKeyWithoutFiring) {
  const int id = RegisterHotKey(Window(), label.Handle(), 0, VK_F1 + 6);
  {
    // The form is busy until the end of this block, which covers the press and the handling of its
    // messages.
    BusyGuard busy(Window());
    Press(edit.Handle(), VK_F1 + 6);
  }
  // Run again after the guard is gone: a report that was merely put off would arrive now. The key
  // is dropped for good.
  test::ProcessPendingEvents();
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(edit_keys.empty());
  Press(edit.Handle(), VK_F1 + 6);
  EXPECT_EQ(fired, std::vector<int>{id});
}

TEST_F(HotKeys, KeysEndWithTheirOwnerOrTheirTarget) {
  Form other;
  EditBox other_edit;
  MakeOtherForm(other, other_edit, 0);
  // Copied beforehand, because the old handle is still needed after the form has been destroyed.
  const HWND other_window = other.Handle();
  const int id = RegisterHotKey(other_window, label.Handle(), 0, VK_F1 + 3);
  ASSERT_GT(id, 0);
  other.Destroy();
  // The registration went with its owner, so there is nothing left to remove.
  EXPECT_FALSE(UnregisterHotKey(other_window, id));

  Label second;
  ASSERT_TRUE(second.Create(Window(), "明细标签", 80, 10, 60, 20, ""));
  ASSERT_GT(RegisterHotKey(Window(), second.Handle(), 0, VK_F1 + 4), 0);
  second.Destroy();
  Press(edit.Handle(), VK_F1 + 4);  // nobody to tell: the key is the edit box's again
  EXPECT_EQ(edit_keys, (std::vector<std::string>{"down 116", "up 116"}));
  // The target's end also freed the key. Were the old registration still held, this would return 0
  // as for a duplicate.
  EXPECT_GT(RegisterHotKey(Window(), label.Handle(), 0, VK_F1 + 4), 0);
}

}  // namespace
