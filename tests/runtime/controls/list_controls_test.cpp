// List boxes, tick lists and combo boxes: items, the current item and its events.
#include "runtime/controls/list_controls.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace {

using namespace rt;
using controls_test::FormTest;

// Exercises lists both through program calls and through simulated user input, and checks which of
// them raise events. ListTest and ComboTest each put one control on the fixture's form and record
// the item of each chosen event, so a test sees the order of choices as well as any surplus one.
// ListTest creates its list in SetUp, whereas a combo's style is fixed when it is created, so each
// combo test calls Make first, which also shows the form. Indexes start at 0, and -1 means no
// item.
class ListTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    list.Create(Window(), "月列表框", 10, 10, 120, 160);
    list.On(Event::kChosen, [this](ControlEvent& e) { chosen.push_back(e.item); });
  }
  ListBox list;
  std::vector<int> chosen;
};

TEST_F(ListTest, ItemChangesRaiseNoEventAndChooseNothing) {
  list.AddItem("一月");
  list.AddItem("三月");
  // Inserted at index 1, which pushes 三月 from 1 to 2.
  list.AddItem("二月", 1);
  Show();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ItemText(1), "二月");
  EXPECT_EQ(list.ListIndex(), -1);
  list.SetListIndex(2);
  list.RemoveItem(2);  // the current item goes: none is current
  EXPECT_EQ(list.ListIndex(), -1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Only SetListIndex raised an event; adding, removing the current item and clearing did not.
  EXPECT_EQ(chosen, std::vector<int>{2});
  // The list is empty by now, so position 5 lies past its end and nothing is added.
  EXPECT_EQ(list.AddItem("x", 5), -1);
}

TEST_F(ListTest, AClickChoosesAndADoubleClickAndEnterCarryTheItem) {
  list.SetItems({"一月", "二月", "三月"});
  std::vector<std::string> events;
  list.On(Event::kDoubleClick,
          [&](ControlEvent& e) { events.push_back("double " + std::to_string(e.item)); });
  list.On(Event::kEnter, [&](ControlEvent& e) { events.push_back("enter " + std::to_string(e.item)); });
  Show();
  ASSERT_TRUE(test::ChooseListItem(list.Handle(), 1));
  ASSERT_TRUE(test::DoubleClickListItem(list.Handle(), 2));
  // Up moves the choice from 2 to 1, which is the item that Enter then carries.
  test::PressKey(list.Handle(), VK_UP);
  test::PressKey(list.Handle(), VK_RETURN);
  // The click chooses 1, the double click chooses 2 before it is reported, and the Up key chooses
  // 1 again.
  EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(events, (std::vector<std::string>{"double 2", "enter 1"}));
  EXPECT_EQ(list.FindItem("三月"), 2);
}

TEST_F(FormTest, TickListsReportEachTickAndItsState) {
  TickListBox ticks;
  ticks.Create(Window(), "范围框", 10, 10, 140, 120);
  ticks.SetItems({"颜色", "尺码", "单位"});
  std::vector<std::pair<int, int>> ticked;
  ticks.On(Event::kTicked, [&](ControlEvent& e) { ticked.emplace_back(e.item, e.value); });
  Show();
  ASSERT_TRUE(test::TickItem(ticks.Handle(), 1));
  // A tick set by the program raises the event just as the user's does.
  ticks.SetTicked(2, true);
  ASSERT_TRUE(test::TickItem(ticks.Handle(), 1));
  // Each pair is the item and its new state: item 1 on, item 2 on, item 1 off again.
  EXPECT_EQ(ticked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 0}}));
  EXPECT_FALSE(ticks.Ticked(1));
  EXPECT_TRUE(ticks.Ticked(2));
  EXPECT_EQ(ticks.TickedCount(), 1);
}

class ComboTest : public FormTest {
 protected:
  void Make(ComboStyle style) {
    combo.Create(Window(), "组合框1", 10, 10, 140, 24, style);
    combo.On(Event::kChosen, [this](ControlEvent& e) { chosen.push_back(e.item); });
    Show();
  }
  ComboBox combo;
  std::vector<int> chosen;
};

TEST_F(ComboTest, TheListIsRefilledJustBeforeItDropsDown) {
  Make(ComboStyle::kDropDownList);
  int drops = 0;
  combo.On(Event::kDropDown, [&] {
    ++drops;
    // The combo starts with no items, so the choices below can succeed only if this handler fills
    // the list before the item is picked.
    combo.Clear();
    for (const char* party : {"客户甲", "客户乙", "客户丙"}) combo.AddItem(party);
  });
  ASSERT_TRUE(test::ChooseComboItem(combo.Handle(), 2));
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(combo.Text(), "客户丙");
  EXPECT_EQ(chosen, std::vector<int>{2});
  ASSERT_TRUE(test::ChooseComboItem(combo.Handle(), 0));  // refilled again, the choice kept apart
  EXPECT_EQ(drops, 2);
  EXPECT_EQ(combo.ListIndex(), 0);
}

TEST_F(ComboTest, SettingTheIndexRaisesChosenButFillingDoesNot) {
  Make(ComboStyle::kDropDownList);
  combo.SetItems({"全部", "收款单", "付款单"});
  combo.AddItem("借款单");
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  combo.SetListIndex(0);
  // In a drop-down list, setting the text chooses the item that has it, here index 2. A text that
  // no item has leaves none chosen, which is reported as -1.
  combo.SetText("付款单");
  combo.SetText("没有的");
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, -1}));
  combo.SetListIndex(1);
  combo.RemoveItem(0);  // the current item moves up with the items
  // Index 1 became 0 when the item above it went; the text shows that it is still the same item.
  EXPECT_EQ(combo.ListIndex(), 0);
  EXPECT_EQ(combo.Text(), "收款单");
}

TEST_F(ComboTest, AnEditableComboShowsATextNotInItsListAndReportsChanges) {
  Make(ComboStyle::kEditable);
  combo.SetItems({"男装", "女装"});
  int changes = 0;
  std::vector<int> keys;
  combo.On(Event::kChanged, [&] { ++changes; });
  combo.On(Event::kKeyDown, [&](ControlEvent& e) { keys.push_back(e.key); });
  test::Type(combo.Handle(), "童装");
  EXPECT_EQ(combo.Text(), "童装");
  EXPECT_EQ(combo.ListIndex(), -1);
  // Two characters typed make two changes, however many bytes each one takes.
  EXPECT_EQ(changes, 2);
  combo.AddItem("童装");
  EXPECT_EQ(combo.Text(), "童装");  // adding leaves the typed text alone
  test::PressKey(combo.Handle(), VK_RIGHT);
  EXPECT_EQ(keys.back(), static_cast<int>(VK_RIGHT));  // keys in the box reach the combo's handler
  ASSERT_TRUE(test::ChooseComboItem(combo.Handle(), 1));
  EXPECT_EQ(combo.Text(), "女装");
}

// A limit stops what is typed at whole characters; what the program sets and the items of the
// list, chosen or set, are kept whole, as the save checks them with its own message.
TEST_F(ComboTest, AnEditableCombosLimitStopsTypingButKeepsItemsAndSetTextsWhole) {
  Make(ComboStyle::kEditable);
  const FieldDeclaration declared{{{"gyk\\gysz", "联系人", 5, ""}}, ""};
  combo.SetMaxLength(5);
  combo.SetFieldBinding(declared);
  EXPECT_EQ(combo.MaxLength(), 5);
  EXPECT_EQ(ComboBoxFieldBinding(combo.Handle()), declared);
  EXPECT_TRUE(ComboBoxEditable(combo.Handle()));
  combo.SetItems({"其他业务支出", "工资"});
  test::Type(combo.Handle(), "管理费用");
  // The limit of 5 has room for two of these characters: at two units each they take 4, and a
  // third would need 6. It is left out whole instead of being cut in half.
  EXPECT_EQ(combo.Text(), "管理");
  combo.SetText("营业外支出及其他");
  EXPECT_EQ(combo.Text(), "营业外支出及其他");
  ASSERT_TRUE(test::ChooseComboItem(combo.Handle(), 0));
  EXPECT_EQ(combo.Text(), "其他业务支出");
  combo.SetText("其他业务支出");
  EXPECT_EQ(combo.Text(), "其他业务支出");

  // A drop-down list has no box to type in, so it keeps neither the limit nor the binding: both
  // setters leave it as it was.
  ComboBox list;
  ASSERT_TRUE(list.Create(Window(), "组合框2", 10, 40, 140, 24, ComboStyle::kDropDownList));
  list.SetMaxLength(5);
  list.SetFieldBinding(declared);
  EXPECT_FALSE(ComboBoxEditable(list.Handle()));
  EXPECT_EQ(list.MaxLength(), 0);
  EXPECT_FALSE(list.FieldBinding().Declared());
}

TEST_F(ComboTest, EnterInAComboIsAnEvent) {
  Make(ComboStyle::kEditable);
  int enters = 0;
  combo.On(Event::kEnter, [&] { ++enters; });
  test::Type(combo.Handle(), "x");
  test::PressKey(combo.Handle(), VK_RETURN);
  // The typed letter does not count, only the Return key.
  EXPECT_EQ(enters, 1);
}

}  // namespace
