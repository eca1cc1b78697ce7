// The tree box: items by list position, its item list as tree-file bytes, selection causes,
// mouse events on items, editing titles in place and invisible twins.
#include "runtime/controls/tree_box.h"

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"

namespace {

using namespace rt;
using controls_test::FormTest;

class TreeBoxTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    tree.Create(Window(), "分类设置框", 10, 10, 220, 260);
    // 服装 / 男士服装 / 衬衫, 服装 / 女士服装, 鞋帽
    tree.SetItemList(EncodeTreeFile({{"服装", 0, 2, 0, 0, 1},
                                     {"男士服装", 0, 2, 0, 0, 2},
                                     {"衬衫", 0, 2, 0, 0, 3},
                                     {"女士服装", 0, 2, 0, 0, 2},
                                     {"鞋帽", 0, 2, 0, 0, 1}}));
    tree.On(Event::kSelectionChanged, [this](ControlEvent& e) { selections.emplace_back(e.item, e.cause); });
  }
  TreeBox tree;
  std::vector<std::pair<int, int>> selections;
};

TEST_F(TreeBoxTest, PositionsFollowListOrderWithLevelsAndParents) {
  EXPECT_EQ(tree.Count(), 5);
  EXPECT_EQ(tree.Title(3), "女士服装");
  EXPECT_EQ(tree.Level(2), 3);
  EXPECT_EQ(tree.Level(-1), 0);
  EXPECT_EQ(tree.Parent(3), 0);
  EXPECT_EQ(tree.Parent(4), -1);
  EXPECT_TRUE(tree.HasChildren(1));
  EXPECT_FALSE(tree.HasChildren(2));
  EXPECT_EQ(tree.Children(0), (std::vector<int>{1, 3}));
  EXPECT_EQ(tree.ItemPath(2), "服装\\男士服装\\衬衫");
  EXPECT_EQ(tree.ItemPath(2, "/"), "服装/男士服装/衬衫");
  EXPECT_EQ(tree.ItemPath(-1), "");
  EXPECT_FALSE(tree.IsExpanded(0));  // a loaded list comes in collapsed
}

TEST_F(TreeBoxTest, AnAddedItemIsTheLastChildOfItsParentAtItsListPosition) {
  EXPECT_EQ(tree.AddItem(0, "童装", 0, 2), 4);  // after 服装's subtree, before 鞋帽
  EXPECT_EQ(tree.AddItem(-1, "配件"), 6);
  EXPECT_EQ(tree.AddItem(99, "无"), -1);
  EXPECT_EQ(tree.Title(5), "鞋帽");
  EXPECT_EQ(tree.SelectedPicture(4), 2);
  EXPECT_EQ(tree.Level(4), 2);
}

TEST_F(TreeBoxTest, DeletingAnItemTakesItsSubtree) {
  ASSERT_TRUE(tree.DeleteItem(1));
  EXPECT_EQ(tree.Count(), 3);
  EXPECT_EQ(tree.Title(1), "女士服装");
  tree.Clear();
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_FALSE(tree.DeleteItem(0));
}

TEST_F(TreeBoxTest, TheItemListGoesOutAsItCameInWithValuesAndPictures) {
  for (int i = 0; i < tree.Count(); ++i) tree.SetValue(i, i + 1);
  tree.SetPictures(2, 1, 3);
  std::vector<TreeFileItem> read;
  ASSERT_TRUE(DecodeTreeFile(tree.ItemList(), &read));
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[2].title, "衬衫");
  EXPECT_EQ(read[2].value, 3);
  EXPECT_EQ(read[2].picture, 1);
  EXPECT_EQ(read[2].selected_picture, 3);
  EXPECT_EQ(read[3].level, 2);
  EXPECT_EQ(read.front().position_code, 3);
  EXPECT_EQ(read.back().position_code, 0);
}

TEST_F(TreeBoxTest, ADamagedItemListLeavesTheBoxAsItWas) {
  const std::string before = tree.ItemList();
  std::string damaged = before;
  damaged.pop_back();
  EXPECT_FALSE(tree.SetItemList(damaged));
  EXPECT_FALSE(tree.SetItemList(EncodeTreeFile({{"孤儿", 0, 0, 0, 0, 2}})));
  // Nested 25,000 levels deep, the file would overflow the stack inside the control.
  std::vector<TreeFileItem> chain;
  for (int level = 1; level <= 25000; ++level) chain.push_back({"层", 0, 0, 0, 0, level});
  EXPECT_FALSE(tree.SetItemList(EncodeTreeFile(chain)));
  EXPECT_EQ(tree.ItemList(), before);
}

TEST_F(TreeBoxTest, SelectionChangesSayWhetherTheKeyboardMadeThem) {
  Show();
  ASSERT_TRUE(test::ChooseTreeItem(tree.Handle(), 0));
  test::PressKey(tree.Handle(), VK_DOWN);  // 服装 is collapsed: down is 鞋帽
  tree.SetSelection(1);
  EXPECT_EQ(selections,
            (std::vector<std::pair<int, int>>{{0, kCauseMouse}, {4, kCauseKeyboard}, {1, kCauseProgram}}));
  EXPECT_EQ(tree.Selection(), 1);
  tree.SetSelection(-1);
  EXPECT_EQ(tree.Selection(), -1);
}

TEST_F(TreeBoxTest, DoubleAndRightClicksNameTheItem) {
  std::vector<std::string> events;
  tree.On(Event::kDoubleClick,
          [&](ControlEvent& e) { events.push_back("double " + std::to_string(e.item)); });
  tree.On(Event::kRightClick, [&](ControlEvent& e) { events.push_back("right " + std::to_string(e.item)); });
  Show();
  ASSERT_TRUE(test::DoubleClickTreeItem(tree.Handle(), 4));
  ASSERT_TRUE(test::RightClickTreeItem(tree.Handle(), 0));
  test::ClickAt(tree.Handle(), 100, 240, VK_RBUTTON);  // below every item
  EXPECT_EQ(events, (std::vector<std::string>{"double 4", "right 0", "right -1"}));
}

TEST_F(TreeBoxTest, ExpandingAndEnsuringVisibility) {
  tree.Expand(0);
  EXPECT_TRUE(tree.IsExpanded(0));
  EXPECT_FALSE(tree.IsExpanded(1));
  tree.Collapse(0);
  tree.EnsureVisible(2);
  EXPECT_TRUE(tree.IsExpanded(0));
  EXPECT_TRUE(tree.IsExpanded(1));
}

TEST_F(TreeBoxTest, ATitleEditedInPlaceIsReportedAndCanBeRefused) {
  std::vector<std::string> edits;
  tree.On(Event::kLabelEdited, [&](ControlEvent& e) {
    edits.push_back(std::to_string(e.item) + " " + e.text);
    e.cancel = e.text == "名称重复";
  });
  Show();
  tree.SetFieldBinding({{}, "a title kept nowhere"});
  ASSERT_TRUE(tree.BeginLabelEdit(4));
  test::KeyPress(Window(), 'A', MK_CONTROL);
  test::TypeText(Window(), "鞋类");
  test::KeyPress(Window(), VK_RETURN);
  test::ProcessPendingEvents();  // the edit ends on the next turn of the loop
  EXPECT_EQ(tree.Title(4), "鞋类");
  ASSERT_TRUE(tree.BeginLabelEdit(4));
  test::KeyPress(Window(), 'A', MK_CONTROL);
  test::TypeText(Window(), "名称重复");
  test::KeyPress(Window(), VK_RETURN);
  test::ProcessPendingEvents();  // the edit ends on the next turn of the loop
  EXPECT_EQ(tree.Title(4), "鞋类");
  tree.SetTitle(4, "鞋帽");  // the program's titles are no edits
  EXPECT_EQ(edits, (std::vector<std::string>{"4 鞋类", "4 名称重复"}));
}

// A title typed in place passes the gate with the tree's declaration: the width of the field the
// titles go to, whole characters, no separator of a composed field, nothing GBK cannot hold. A tree
// that declares no field for its titles takes none in place.
TEST_F(TreeBoxTest, ATitleTypedInPlacePassesTheGateOfTheFieldItGoesTo) {
  Show();
  EXPECT_FALSE(tree.BeginLabelEdit(4)) << "undeclared";
  tree.SetFieldBinding({{{"tzrb\\ztfl", "标题", 6, "\\"}}, ""});
  tree.SetMaxLength(6);
  EXPECT_EQ(TreeBoxMaxLength(tree.Handle()), 6);
  EXPECT_EQ(TreeBoxFieldBinding(tree.Handle()).Separators(), "\\");
  test::ModalScript script([](const std::string& what) { ADD_FAILURE() << what; });
  std::vector<std::string> said;
  for (int i = 0; i < 2; ++i)
    script.Expect(ModalKind::kMessageLoop, [&said](const ModalLoop& loop) -> std::optional<int> {
      said.push_back(loop.utf8_text.empty() ? GbkToUtf8(loop.text) : loop.utf8_text);
      return kAnswerOk;
    });
  const struct {
    const char8_t* utf8;
    const char* title;
  } cases[] = {
      {u8"研发\u4dae部", "研发部"},  // refused, said; the edit goes on
      {u8"研发\\部", "研发部"},      // the separator of the path the titles make
      {u8"研发部门", "研发部"},      // no more than the field holds, whole characters
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(tree.BeginLabelEdit(4)) << c.title;
    test::KeyPress(Window(), 'A', MK_CONTROL);
    test::TypeUtf8Text(Window(), reinterpret_cast<const char*>(c.utf8));
    test::ProcessPendingEvents();
    test::KeyPress(Window(), VK_RETURN);
    test::ProcessPendingEvents();
    EXPECT_EQ(tree.Title(4), c.title);
  }
  EXPECT_EQ(said,
            (std::vector<std::string>{reinterpret_cast<const char*>(u8"“\u4dae”无法保存，请换用其他字符"),
                                      reinterpret_cast<const char*>(u8"标题中不能有分隔符“\\”")}));
}

TEST_F(TreeBoxTest, AnInvisibleCopyHoldsTheSameItemsAtTheSamePositions) {
  TreeBox twin;
  tree.SetValue(2, 42);
  ASSERT_TRUE(twin.CreateCopyOf(tree));
  twin.SetVisible(false);
  EXPECT_EQ(twin.Count(), tree.Count());
  EXPECT_EQ(twin.ItemList(), tree.ItemList());
  twin.DeleteItem(1);
  EXPECT_EQ(tree.Count(), 5);  // the copy has items of its own
  EXPECT_FALSE(twin.Visible());
  EXPECT_TRUE(tree.Visible());
}

}  // namespace
