// The document windows' eight keys on the window-scoped hot-key service.
#include "documents/window/doc_hot_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace {

using tarvin::DocHotKeyKind;
using tarvin::DocHotKeySet;

// A shown form with the hidden label the keys report to and a focused edit box that logs keys.
class DocHotKeys : public testing::Test {
 protected:
  void SetUp() override {
    rt::FormOptions options;
    options.x = 100;
    options.y = 100;
    ASSERT_TRUE(form.Create("单据窗体", "单据", options));
    ASSERT_TRUE(label.Create(form.Handle(), "热键标签", 0, 0, 10, 10, ""));
    label.SetVisible(false);
    // The event carries a hot-key id, which is looked up in set when the key fires, so ids
    // registered after this handler was attached still resolve to numbers 1 to 8.
    label.On(rt::Event::kHotKey,
             [this](rt::ControlEvent& e) { fired.push_back(tarvin::DocHotKeyNumber(set, e.value)); });
    ASSERT_TRUE(edit.Create(form.Handle(), "编辑框1", 10, 40, 200, 24));
    edit.On(rt::Event::kKeyDown, [this](rt::ControlEvent& e) { seen.push_back(e.key); });
    form.Show();
    rt::test::ProcessPendingEvents();
    edit.SetFocus();
    // Owner and target must be filled in before RegisterDocHotKeys. Each test registers for
    // itself, since it may first have to write the settings file.
    set.owner = form.Handle();
    set.target = label.Handle();
  }

  void Press(rt::UINT vk) {
    // The key goes to the edit box and not to the label, so a press lands in fired only if the
    // hot-key service takes it before the box does. Pumping events afterwards brings both logs up
    // to date for the checks.
    rt::test::KeyPress(edit.Handle(), vk, 0);
    rt::test::ProcessPendingEvents();
  }

  std::string Zovo() const { return folder.File("zovo.ini"); }

  testing_support::TempFolder folder;
  rt::Form form;
  rt::Label label;
  rt::EditBox edit;
  DocHotKeySet set;
  std::vector<int> fired;  // key numbers 1..8 (0: an id of no key)
  std::vector<int> seen;   // virtual keys the edit box saw
};

TEST_F(DocHotKeys, WithoutASettingsFileF1ToF8AreKeysOneToEight) {
  tarvin::RegisterDocHotKeys(set, Zovo(), DocHotKeyKind::kDocument);
  // 112 to 119 are the virtual-key codes of F1 to F8.
  for (rt::UINT vk = 112; vk <= 119; ++vk) Press(vk);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(seen.empty()) << "the focused box never sees a consumed key";

  tarvin::UnregisterDocHotKeys(set);
  tarvin::UnregisterDocHotKeys(set);  // twice is harmless
  Press(112);
  EXPECT_EQ(fired.size(), 8u);
  EXPECT_EQ(seen, std::vector<int>{112});
}

TEST_F(DocHotKeys, EachKindReadsItsOwnKeyAndBadItemsRegisterNothing) {
  // Both items are written so that reading the wrong one shows: 物流数 holds the document window's
  // keys and 明细数 the line entry's.
  ASSERT_TRUE(rt::WriteIniItem(Zovo(), "商品单据快捷", "物流数", "120/121/122/123/124/125/126/127"));
  // A key's number is its position between the slashes, and bad items keep their place: 113 is key
  // 1, x key 2, 114 key 3, the empty item key 4 and 115 key 5.
  ASSERT_TRUE(rt::WriteIniItem(Zovo(), "商品单据快捷", "明细数", "113/x/114//115"));
  tarvin::RegisterDocHotKeys(set, Zovo(), DocHotKeyKind::kLineEntry);
  EXPECT_GT(set.ids[0], 0);
  EXPECT_EQ(set.ids[1], 0) << "a non-numeric item";
  EXPECT_GT(set.ids[2], 0);
  EXPECT_EQ(set.ids[3], 0) << "an empty item";
  EXPECT_GT(set.ids[4], 0);
  for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(set.ids[i], 0) << "missing item " << i + 1;
  Press(113);
  Press(115);
  Press(120);  // a document-window key is no line-entry key
  EXPECT_EQ(fired, (std::vector<int>{1, 5}));
  EXPECT_EQ(seen, std::vector<int>{120});
}

TEST_F(DocHotKeys, AKeyTheOwnerAlreadyHoldsGetsNoId) {
  // 112 stands twice, so the second registration for the same owner fails and leaves id 0 in slot
  // 2, while the first keeps working.
  ASSERT_TRUE(rt::WriteIniItem(Zovo(), "商品单据快捷", "物流数", "112/112/113/114/115/116/117/118"));
  tarvin::RegisterDocHotKeys(set, Zovo(), DocHotKeyKind::kDocument);
  EXPECT_GT(set.ids[0], 0);
  EXPECT_EQ(set.ids[1], 0);
  // Id 0 marks a slot without a key. The lookup must not match it against the empty slot 2, or it
  // would return 2 here.
  EXPECT_EQ(tarvin::DocHotKeyNumber(set, 0), 0);
  Press(112);
  EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(DocHotKeys, KeysPressedInAnotherWindowDoNothing) {
  tarvin::RegisterDocHotKeys(set, Zovo(), DocHotKeyKind::kDocument);
  rt::FormOptions options;
  options.x = 640;
  // Being owned by the form is not enough: the keys belong to the form's own window, so F1 pressed
  // here reaches this window's edit box.
  options.owner = form.Handle();
  rt::Form other;
  ASSERT_TRUE(other.Create("其他窗体", "其他", options));
  rt::EditBox other_edit;
  ASSERT_TRUE(other_edit.Create(other.Handle(), "编辑框2", 10, 10, 200, 24));
  std::vector<int> other_seen;
  other_edit.On(rt::Event::kKeyDown, [&](rt::ControlEvent& e) { other_seen.push_back(e.key); });
  other.Show();
  rt::test::ProcessPendingEvents();
  other_edit.SetFocus();
  rt::test::KeyPress(other_edit.Handle(), 112, 0);
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(other_seen, std::vector<int>{112});
}

}  // namespace
