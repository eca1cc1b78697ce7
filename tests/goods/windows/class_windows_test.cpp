// The colour and size class window and the common parameter class window, driven headless.
#include "goods/windows/class_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/read_result.h"
#include "goods_windows_fixture.h"
#include "runtime/table/child_process.h"

namespace {

using namespace tarvin;

class ClassWindowsTest : public goods_test::GoodsWindowsFixture {
 protected:
  ClassWindowsTest() {
    AddWarehouses({{401, "总仓"}});
    goods.GoodsModuleEntry(99, 0);
  }
  std::string Classes() const { return goods.TableSet().matrix_classes; }
  std::string Items() const { return goods.TableSet().matrix_values; }
  void AddTreeItem(const std::string& table, const std::string& title, int level) {
    rt::TableFile file;
    ASSERT_TRUE(file.Open(table, Password()));
    ASSERT_TRUE(file.Append({title, 0, 0, 0, 0, level}));
  }
  void AddEntry(const std::string& path, const std::string& name) {
    rt::TableFile file;
    ASSERT_TRUE(file.Open(Items(), Password()));
    ASSERT_TRUE(file.Append({path, name, "", ""}));
  }
  // 一 of every entry, in record order.
  std::vector<std::string> EntryPaths() const {
    std::vector<std::string> paths;
    const goods_test::TableTexts texts = Texts(Items());
    for (std::size_t r = 1; r < texts.size(); ++r) paths.push_back(texts[r][0]);
    return paths;
  }
  void Choose(rt::TreeBox& tree, int item) {
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree.Handle(), item));
    rt::test::ProcessPendingEvents();
  }
  // Shows the window with its first class expanded.
  void Open(ColourSizeClassWindow& window) {
    ASSERT_TRUE(window.Create(0));
    window.form.Show();
    window.颜色分类树型框.Expand(0);
  }
  // Chooses class `item` with the mouse and renames it to `title`, answering `boxes` message boxes.
  void RenameChosen(ColourSizeClassWindow& window, int item, const std::string& title, int boxes) {
    Choose(window.颜色分类树型框, item);
    rt::test::ExpectInputBox(script, title);
    AnswerBoxes(boxes);
    window.RenameClass();
  }
  // Chooses class `from` with the mouse, then moves to the next or previous class with an arrow key.
  void ArriveByKeyboard(rt::TreeBox& tree, int from, rt::UINT key, int to) {
    Choose(tree, from);
    rt::test::PressKey(tree.Handle(), key);
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(tree.Selection(), to);
  }
};

TEST_F(ClassWindowsTest, RenamingAClassRewritesTheEntriesOfItAndItsSubClassesOnly) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "小码", 3);
  AddTreeItem(Classes(), "男士服装2", 2);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/男士服装/小码", "XS");
  AddEntry("服装/男士服装2", "M");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  Choose(window.颜色分类树型框, 1);
  EXPECT_EQ(window.三级显示框.Count(), 1);
  rt::test::ExpectInputBox(script, "男装");
  window.RenameClass();
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"服装/男装", "服装/男装/小码", "服装/男士服装2"}));
  rt::test::ExpectInputBox(script, "男款");
  window.RenameClass();
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"服装/男款", "服装/男款/小码", "服装/男士服装2"}));
  window.form.Destroy();
  // The changed tree went back to its table.
  EXPECT_EQ(FieldOf(Classes(), 2, "标题"), "男款");
  EXPECT_TRUE(goods.ClassTreeChanged());
  EXPECT_TRUE(surprises.empty());
}

// A class reached with the arrow keys lists no entries, but a rename or delete acts on it: the
// entries that follow or stop it are its own, not those of the class chosen before.
TEST_F(ClassWindowsTest, AClassReachedByTheKeyboardIsTheOneRenamedOrDeletedWithItsEntries) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "女士服装", 2);
  AddTreeItem(Classes(), "童装", 2);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/女士服装", "M");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  ArriveByKeyboard(window.颜色分类树型框, 1, rt::VK_DOWN, 2);
  rt::test::ExpectInputBox(script, "女装");
  window.RenameClass();
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"服装/男士服装", "服装/女装"}));
  ASSERT_EQ(window.三级显示框.Count(), 1) << "the renamed class is listed";
  EXPECT_EQ(window.三级显示框.ItemText(0), "M");
  // 童装 has no entries; 女装 has one and stays.
  ArriveByKeyboard(window.颜色分类树型框, 3, rt::VK_UP, 2);
  AnswerBoxes(1);
  window.DeleteClass();
  EXPECT_EQ(script.Seen().back().text, "分类中有数据，请先删除型号数据");
  EXPECT_EQ(window.颜色分类树型框.Count(), 4);
  EXPECT_EQ(window.颜色分类树型框.Title(2), "女装");
  EXPECT_TRUE(surprises.empty());
}

// A class path finds its entries: a class renamed to a sibling's title took the sibling's path,
// and the entries of both became one class's for good; an untitled class's path is its parent's
// followed by "/" only. Both are refused, by the rename box and in place, and nothing moves.
TEST_F(ClassWindowsTest, AClassIsNeitherUntitledNorTitledAsASibling) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "女士服装", 2);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/女士服装", "M");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  const std::vector<std::string> paths = EntryPaths();
  const struct {
    int item;
    const char* typed;
    const char* refusal;
  } cases[] = {{1, "女士服装", "名称重复！"}, {0, "  ", "分类名称不能为空"}, {2, "", "分类名称不能为空"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    RenameChosen(window, c.item, c.typed, 1);
    ASSERT_FALSE(script.Seen().empty());
    EXPECT_EQ(script.Seen().back().text, c.refusal);
    EXPECT_EQ(EntryPaths(), paths);
  }
  EXPECT_EQ(window.颜色分类树型框.Title(0), "服装");
  EXPECT_EQ(window.颜色分类树型框.Title(1), "男士服装");
  EXPECT_EQ(window.颜色分类树型框.Title(2), "女士服装");

  // A new class named in place.
  Choose(window.颜色分类树型框, 2);
  window.AddClassSibling();
  const int added = window.颜色分类树型框.Selection();
  ASSERT_EQ(window.颜色分类树型框.Title(added), "新项目");
  const rt::HWND tree = window.颜色分类树型框.Handle();
  for (int k = 0; k < 3; ++k) rt::test::KeyPress(tree, rt::VK_BACK);
  rt::test::TypeText(tree, "男士服装");
  AnswerBoxes(1);
  rt::test::KeyPress(tree, rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "名称重复！");
  EXPECT_EQ(window.颜色分类树型框.Title(added), "新项目");
  EXPECT_TRUE(surprises.empty());
}

// A class goes with its sub-classes, so entries anywhere below it stop the delete as its own do,
// also those whose 一 carries the blanks the list reads past; a sibling's entries do not.
TEST_F(ClassWindowsTest, AClassWithEntriesBelowItIsNotDeletedUntilTheyAre) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "小码", 3);
  AddTreeItem(Classes(), "女士服装", 2);
  AddTreeItem(Classes(), "童装", 2);
  AddTreeItem(Classes(), "童装2", 2);
  AddEntry("服装/男士服装/小码", "XS");
  AddEntry(" 服装/女士服装 ", "M");
  AddEntry("服装/童装2", "L");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  window.颜色分类树型框.Expand(1);
  for (int item : {0, 1, 3}) {
    SCOPED_TRACE(window.颜色分类树型框.Title(item));
    Choose(window.颜色分类树型框, item);
    AnswerBoxes(1);
    window.DeleteClass();
    ASSERT_FALSE(script.Seen().empty());
    EXPECT_EQ(script.Seen().back().text, "分类中有数据，请先删除型号数据");
    ASSERT_EQ(window.颜色分类树型框.Count(), 6);
  }
  Choose(window.颜色分类树型框, 4);
  window.DeleteClass();
  EXPECT_EQ(window.颜色分类树型框.Count(), 5);
  EXPECT_EQ(window.颜色分类树型框.Title(4), "童装2");
  EXPECT_EQ(EntryPaths().size(), 3u);
  // The way forward the refusal says: its entries deleted first, the class goes.
  Choose(window.颜色分类树型框, 4);
  ASSERT_EQ(window.三级显示框.Count(), 1);
  window.三级显示框.SetListIndex(0);
  window.DeleteClassItem();
  window.DeleteClass();
  EXPECT_EQ(window.颜色分类树型框.Count(), 4);
  EXPECT_EQ(EntryPaths().size(), 2u);
  EXPECT_TRUE(surprises.empty());
}

// An entry added to a class reached with the arrow keys lists that class's entries, so the entry
// a later modify or delete picks from the list is one of the class it acts on.
TEST_F(ClassWindowsTest, AnEntryAddedToAClassReachedByTheKeyboardListsThatClass) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "女士服装", 2);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/女士服装", "M");
  AddEntry("服装/女士服装", "S");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  ArriveByKeyboard(window.颜色分类树型框, 1, rt::VK_DOWN, 2);
  window.部门编辑框.SetText("L");
  window.AddClassItem();
  ASSERT_EQ(window.三级显示框.Count(), 3);
  EXPECT_EQ(window.三级显示框.ItemText(0), "M");
  EXPECT_EQ(window.三级显示框.ItemText(2), "L");
  window.三级显示框.SetListIndex(0);
  window.部门编辑框.SetText("XL");
  window.ModifyClassItem();
  EXPECT_EQ(EntryPaths(),
            (std::vector<std::string>{"服装/男士服装", "服装/女士服装", "服装/女士服装", "服装/女士服装"}));
  EXPECT_EQ(FieldOf(Items(), 2, "二"), "XL");
  EXPECT_EQ(FieldOf(Items(), 1, "二"), "S");
  EXPECT_TRUE(surprises.empty());
}

// A class may hold one name twice; deleting it deletes both records, and the list keeps neither.
TEST_F(ClassWindowsTest, DeletingAnEntryNamedTwiceTakesBothFromTheList) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/男士服装", "M");
  AddEntry("服装/男士服装", "S");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  Choose(window.颜色分类树型框, 1);
  ASSERT_EQ(window.三级显示框.Count(), 3);
  window.三级显示框.SetListIndex(2);
  window.DeleteClassItem();
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装"});
  ASSERT_EQ(window.三级显示框.Count(), 1);
  EXPECT_EQ(window.三级显示框.ItemText(0), "M");
  EXPECT_TRUE(surprises.empty());
}

// The rename box takes no more than the class tree's 标题 holds (typing stops at 40 bytes) and no
// "/", which parts the class paths; the entries follow the title as it is stored.
TEST_F(ClassWindowsTest, AClassTitleTypedStopsAtItsFieldAndItsEntriesFollowIt) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  RenameChosen(window, 1, "男士服装男士服装男士服装男士服装男士服装男", 0);
  EXPECT_EQ(window.颜色分类树型框.Title(1), "男士服装男士服装男士服装男士服装男士服装");
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装男士服装男士服装男士服装男士服装"});
  RenameChosen(window, 1, "男/女", 1);
  EXPECT_EQ(script.Seen().back().text, "标题中不能有分隔符“/”");
  EXPECT_EQ(window.颜色分类树型框.Title(1), "男女");
  EXPECT_TRUE(surprises.empty());
}

// An entry's 一 holds 120 bytes while three titles may take 40 each: a path is kept whole or the
// entry is refused, so a class always lists what was added to it.
TEST_F(ClassWindowsTest, AnEntryIsAddedOnlyToAClassWhosePathFitsItsFieldWhole) {
  std::string top, middle, small;
  for (int i = 0; i < 10; ++i) top += "服装", middle += "男装";
  for (int i = 0; i < 9; ++i) small += "小码";
  const std::string fits = small + "XY", over = small + "XYZ";
  AddTreeItem(Classes(), top, 1);
  AddTreeItem(Classes(), middle, 2);
  AddTreeItem(Classes(), fits, 3);
  AddTreeItem(Classes(), over, 3);
  const std::string path = top + "/" + middle + "/" + fits;
  ASSERT_EQ(path.size(), 120u);
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  window.颜色分类树型框.Expand(1);
  Choose(window.颜色分类树型框, 2);
  window.部门编辑框.SetText("XS");
  window.AddClassItem();
  Choose(window.颜色分类树型框, 3);
  AnswerBoxes(1);
  window.部门编辑框.SetText("XS");
  window.AddClassItem();
  EXPECT_EQ(script.Seen().back().text,
            "分类“" + top + "/" + middle + "/" + over + "”的路径超过120个字节，请缩短分类名称");
  EXPECT_EQ(window.三级显示框.Count(), 0);
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{path});
  Choose(window.颜色分类树型框, 2);
  ASSERT_EQ(window.三级显示框.Count(), 1) << "the class lists its entry when chosen again";
  EXPECT_EQ(window.三级显示框.ItemText(0), "XS");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ClassWindowsTest, ARenameThatWouldPushASubClassPathPastItsFieldChangesNothing) {
  std::string top, small, fits;
  for (int i = 0; i < 10; ++i) top += "服装";
  for (int i = 0; i < 9; ++i) small += "小码", fits += "男款";
  small += "XYZ";
  fits += "ABC";
  const std::string over = fits + "D";
  AddTreeItem(Classes(), top, 1);
  AddTreeItem(Classes(), "男装", 2);
  AddTreeItem(Classes(), small, 3);
  AddEntry(top + "/男装/" + small, "XS");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  RenameChosen(window, 1, fits, 0);
  const std::string path = top + "/" + fits + "/" + small;
  ASSERT_EQ(path.size(), 120u);
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{path});
  RenameChosen(window, 1, over, 1);
  EXPECT_EQ(script.Seen().back().text,
            "分类“" + top + "/" + over + "/" + small + "”的路径超过120个字节，请缩短分类名称");
  EXPECT_EQ(window.颜色分类树型框.Title(1), fits);
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{path});
  EXPECT_TRUE(surprises.empty());
}

// A rename whose entries cannot follow it (their table cannot be opened, or another process holds
// it) says so and keeps the old name: the tree the window saves on closing still names the class
// its entries carry, and no entry is left under a name the tree no longer has.
class ClassRenameFaultTest : public ClassWindowsTest, public testing::WithParamInterface<bool> {};

TEST_P(ClassRenameFaultTest, ARenameWhoseEntriesCannotFollowKeepsTheOldNameAndEveryEntry) {
  const bool held = GetParam();
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "小码", 3);
  AddEntry("服装/男士服装", "S");
  AddEntry("服装/男士服装/小码", "XS");
  const std::string items = Items();
  const std::string password = Password();
  goods.CloseAllTables();
  std::unique_ptr<table_test::HoldingChild> holder;
  if (held) {
    holder = std::make_unique<table_test::HoldingChild>([&items, &password] {
      static rt::TableFile table;
      return table.Open(items, password) && table.Begin() && table.AppendBlank();
    });
    ASSERT_TRUE(holder->held());
  } else {
    ASSERT_TRUE(rt::RenamePath(items, items + ".away"));
    ASSERT_TRUE(rt::CreateFolder(items));
  }
  {
    ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
    Open(window);
    RenameChosen(window, 1, "男装", 2);
    // One box: the entry table, why, and the word.
    const std::string& said = script.Seen().back().text;
    EXPECT_EQ(said.rfind((held ? "无法写入 " : "无法读取 ") + ShownFileName(Items()), 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("，保存失败")) << said;
    EXPECT_EQ(window.颜色分类树型框.Title(1), "男士服装");
    window.form.Destroy();
  }
  goods.CloseAllTables();
  if (held) {
    holder->Stop();
  } else {
    ASSERT_TRUE(rt::RemoveFolderTree(items));
    ASSERT_TRUE(rt::RenamePath(items + ".away", items));
  }
  EXPECT_EQ(FieldOf(Classes(), 2, "标题"), "男士服装");
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"服装/男士服装", "服装/男士服装/小码"}));
  EXPECT_TRUE(surprises.empty());
}

INSTANTIATE_TEST_SUITE_P(UnopenedOrHeld, ClassRenameFaultTest, testing::Bool());

// A delete that cannot read the entries cannot know the class holds none: it says so and the
// class stays, so no entry is left under a class the saved tree no longer has.
TEST_F(ClassWindowsTest, ADeleteThatCannotReadTheEntriesKeepsTheClass) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  const std::string items = Items();
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RenamePath(items, items + ".away"));
  ASSERT_TRUE(rt::CreateFolder(items));
  {
    ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
    Open(window);
    Choose(window.颜色分类树型框, 1);
    AnswerBoxes(1);
    window.DeleteClass();
    ASSERT_FALSE(script.Seen().empty()) << "the delete said nothing";
    const std::string& said = script.Seen().back().text;
    EXPECT_EQ(said.rfind("无法读取 " + ShownFileName(items), 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("，删除失败")) << said;
    EXPECT_EQ(window.颜色分类树型框.Count(), 2);
    window.form.Destroy();
  }
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RemoveFolderTree(items));
  ASSERT_TRUE(rt::RenamePath(items + ".away", items));
  EXPECT_EQ(FieldOf(Classes(), 2, "标题"), "男士服装");
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装"});
  EXPECT_TRUE(surprises.empty());
}

// An entry table that can no longer be read: 添加, 修改 and 删除 each say in one box which table and
// why, then their word, and the entries stay as they were.
TEST_F(ClassWindowsTest, AnEntryWriteThatFailsSaysTheTableAndWhy) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  const std::string items = Items();
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  Choose(window.颜色分类树型框, 1);
  ASSERT_EQ(window.三级显示框.Count(), 1);
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RenamePath(items, items + ".away"));
  ASSERT_TRUE(rt::CreateFolder(items));
  const struct {
    void (ColourSizeClassWindow::*command)();
    std::string word;
  } cases[] = {{&ColourSizeClassWindow::AddClassItem, "添加失败"},
               {&ColourSizeClassWindow::ModifyClassItem, "修改失败"},
               {&ColourSizeClassWindow::DeleteClassItem, "删除失败"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    window.三级显示框.SetListIndex(0);
    window.部门编辑框.SetText("XL");
    const std::size_t before = script.Seen().size();
    AnswerBoxes(1);
    (window.*c.command)();
    ASSERT_EQ(script.Seen().size(), before + 1);
    const std::string& said = script.Seen().back().text;
    EXPECT_EQ(said.rfind("无法读取 " + ShownFileName(items), 0), 0u) << said;
    EXPECT_TRUE(said.ends_with("，" + c.word)) << said;
    EXPECT_EQ(window.三级显示框.Count(), 1);
  }
  window.form.Destroy();
  goods.CloseAllTables();
  ASSERT_TRUE(rt::RemoveFolderTree(items));
  ASSERT_TRUE(rt::RenamePath(items + ".away", items));
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(ClassWindowsTest, EntriesAreAddedOnlyToLeafClassesBelowTheTop) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddTreeItem(Classes(), "鞋", 1);
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  const struct {
    int item;  // -1: none chosen
    const char* name;
    const char* message;  // empty: added
  } cases[] = {
      {-1, "S", "请选择分类"},
      {0, "S", "请选择最小分类"},
      {2, "S", "请添加或选择二级分类才能操作"},
      {1, "", "请填写型号名称"},
      {1, "超过二十个字节的型号名", "型号名称不能超过20个字节，请修改"},
      {1, "S", ""},
  };
  for (const auto& c : cases) {
    if (c.item >= 0) Choose(window.颜色分类树型框, c.item);
    window.部门编辑框.SetText(c.name);
    const std::size_t seen = script.Seen().size();
    if (*c.message) AnswerBoxes(1);
    window.AddClassItem();
    if (*c.message) {
      ASSERT_EQ(script.Seen().size(), seen + 1) << c.message;
      EXPECT_EQ(script.Seen().back().text, c.message);
    } else {
      EXPECT_EQ(script.Seen().size(), seen);
    }
  }
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装"});
  EXPECT_EQ(window.三级显示框.ItemText(0), "S");
}

TEST_F(ClassWindowsTest, CommonClassesAreWrittenOnlyBySaveAndTheOpenerTreeIsReloaded) {
  const std::string table = goods.TableSet().common_classes;
  AddTreeItem(table, "单位", 1);
  AddTreeItem(table, "件", 2);
  rt::Form opener;
  ASSERT_TRUE(opener.Create("opener", "opener"));
  rt::TreeBox picker;
  ASSERT_TRUE(picker.Create(opener.Handle(), "picker", 0, 0, 100, 100));
  {
    CommonClassWindow window(GoodsTreeTableAccess(goods, table), &picker, "公共参数分类设置");
    ASSERT_TRUE(window.Create());
    window.form.Show();
    EXPECT_EQ(window.分类设置框.Count(), 2);
    rt::test::Click(window.清空按钮.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(window.分类设置框.Count(), 0);
    window.form.Destroy();
  }
  EXPECT_EQ(Texts(table).size(), 3u) << "清空重填 without 保存 leaves the table";
  EXPECT_EQ(picker.Count(), 2);
  {
    CommonClassWindow window(GoodsTreeTableAccess(goods, table), &picker, "公共参数分类设置");
    ASSERT_TRUE(window.Create());
    window.分类设置框.Clear();
    AnswerBoxes(1);
    window.SaveParameterTree();
    EXPECT_EQ(script.Seen().back().text, "完成");
  }
  EXPECT_EQ(Texts(table).size(), 1u);
  EXPECT_EQ(picker.Count(), 2) << "an empty table leaves the opener's tree as it was";
}

// A class table that cannot be written: each write says in one box which table and why, then
// "保存失败", never "完成".
TEST_F(ClassWindowsTest, AFailedClassWriteSaysSoWithTheEnginesReason) {
  const std::string common = goods.TableSet().common_classes;
  AddTreeItem(common, "单位", 1);
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  const auto break_table = [this](const std::string& path) {
    goods.CloseAllTables();
    ASSERT_TRUE(rt::RemoveFile(path));
    ASSERT_TRUE(rt::CreateFolder(path));
  };
  const auto boxes_since = [this](std::size_t mark) {
    std::vector<std::string> texts;
    for (std::size_t i = mark; i < script.Seen().size(); ++i) texts.push_back(script.Seen()[i].text);
    return texts;
  };
  {
    CommonClassWindow window(GoodsTreeTableAccess(goods, common), nullptr, "公共参数分类设置");
    ASSERT_TRUE(window.Create());
    break_table(common);
    const std::size_t mark = script.Seen().size();
    AnswerBoxes(1);
    window.SaveParameterTree();
    const std::vector<std::string> texts = boxes_since(mark);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("无法读取 " + ShownFileName(common), 0), 0u) << texts[0];
    EXPECT_TRUE(texts[0].ends_with("，保存失败")) << texts[0];
  }
  {
    ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
    ASSERT_TRUE(window.Create(0));
    window.form.Show();
    window.颜色分类树型框.Expand(0);
    Choose(window.颜色分类树型框, 1);
    break_table(Classes());
    const std::size_t mark = script.Seen().size();
    rt::test::ExpectInputBox(script, "男装");
    AnswerBoxes(1);
    // The tree is saved with the entries that follow the rename: neither changes.
    window.RenameClass();
    const std::vector<std::string> texts = boxes_since(mark);  // the input box, then the failure
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].rfind("无法读取 " + ShownFileName(Classes()), 0), 0u) << texts[1];
    EXPECT_TRUE(texts[1].ends_with("，保存失败")) << texts[1];
    EXPECT_EQ(window.颜色分类树型框.Title(1), "男士服装");
    EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男士服装"});
    window.form.Destroy();
    EXPECT_EQ(boxes_since(mark).size(), 2u) << "nothing changed, nothing to save on closing";
  }
}

// A rename, and an entry added to a class added since the last save, save the class tree with the
// entries: a program ended before the window closes leaves the stored tree naming the classes as
// their entries do.
TEST_F(ClassWindowsTest, ARenamedClassIsStoredWithItsEntriesBeforeTheWindowCloses) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  AddEntry("服装/男士服装", "S");
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  RenameChosen(window, 1, "男装", 0);
  EXPECT_EQ(EntryPaths(), std::vector<std::string>{"服装/男装"});
  EXPECT_EQ(FieldOf(Classes(), 2, "标题"), "男装") << "stored while the window is open";

  // So is a class added and named in place before an entry is added to it.
  window.AddClassSibling();
  const rt::HWND tree = window.颜色分类树型框.Handle();
  for (int k = 0; k < 3; ++k) rt::test::KeyPress(tree, rt::VK_BACK);
  rt::test::TypeText(tree, "童装");
  rt::test::KeyPress(tree, rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  window.部门编辑框.SetText("XS");
  window.AddClassItem();
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"服装/男装", "服装/童装"}));
  EXPECT_EQ(FieldOf(Classes(), 3, "标题"), "童装") << "stored while the window is open";
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// A new class is titled "新项目" (a sub-class "新子项目") until it is named in place. A second one
// beside it, left so, would share its path, and the entries of both would become one class's: the
// second is refused until the first is named, also at the top level.
TEST_F(ClassWindowsTest, ANewClassIsNotAddedBesideAnUnnamedOne) {
  AddTreeItem(Classes(), "服装", 1);
  AddTreeItem(Classes(), "男士服装", 2);
  ColourSizeClassWindow window(goods, Classes(), Items(), nullptr);
  Open(window);
  const auto titles_under = [&window](int parent) {
    std::vector<std::string> titles;
    for (int k = 0; k < window.颜色分类树型框.Count(); ++k)
      if (window.颜色分类树型框.Parent(k) == parent) titles.push_back(window.颜色分类树型框.Title(k));
    return titles;
  };
  const rt::HWND tree = window.颜色分类树型框.Handle();
  const struct {
    const char* what;
    int chosen;  // the class chosen before the two adds
    bool child;
    const char* title;
  } cases[] = {{"sibling", 1, false, "新项目"}, {"sub-class", 1, true, "新子项目"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(window.颜色分类树型框, c.chosen);
    const int parent = c.child ? c.chosen : window.颜色分类树型框.Parent(c.chosen);
    for (int add = 0; add < 2; ++add) {
      if (add == 1) AnswerBoxes(1);
      Choose(window.颜色分类树型框, c.chosen);
      if (c.child) {
        window.AddClassChild();
      } else {
        window.AddClassSibling();
      }
      rt::test::KeyPress(tree, rt::VK_RETURN);  // the title left as it stands
      rt::test::ProcessPendingEvents();
    }
    const std::vector<std::string> titles = titles_under(parent);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), c.title), 1);
    EXPECT_EQ(script.Seen().back().text, "同一级已有分类“" + std::string(c.title) + "”，请先为它改名");
  }
  // Nothing chosen: the top level.
  window.颜色分类树型框.SetSelection(-1);
  window.AddClassSibling();
  AnswerBoxes(1);
  window.颜色分类树型框.SetSelection(-1);
  window.AddClassSibling();
  const std::vector<std::string> top = titles_under(-1);
  EXPECT_EQ(std::count(top.begin(), top.end(), "新项目"), 1);

  // The way forward: the first new class named, the next one is added.
  const std::vector<std::string> siblings = titles_under(0);
  const int unnamed =
      static_cast<int>(std::find(siblings.begin(), siblings.end(), "新项目") - siblings.begin());
  ASSERT_LT(unnamed, static_cast<int>(siblings.size()));
  RenameChosen(window, window.颜色分类树型框.Children(0)[static_cast<std::size_t>(unnamed)], "童装", 0);
  Choose(window.颜色分类树型框, 1);
  window.AddClassSibling();
  rt::test::KeyPress(tree, rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(titles_under(0), (std::vector<std::string>{"男士服装", "童装", "新项目"}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
