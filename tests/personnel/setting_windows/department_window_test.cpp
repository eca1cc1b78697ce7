// The departments window driven headless: renames wait for 保存 and then follow through the roster
// in one change, a close without saving changes nothing, and titles that would split a path are
// refused.
#include "personnel/setting_windows/department_window.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "setting_windows_fixture.h"
#include "support/table_texts.h"

namespace {

using tarvin::DepartmentWindow;

class DepartmentWindowTest : public personnel_test::SettingWindowsFixture {
 protected:
  DepartmentWindowTest() {
    SaveDepartmentTree({{"总部", 1}, {"销售部", 2}, {"一组", 3}, {"销售", 2}, {"财务部", 2}});
    AddEmployee({{"档案编号", "1"}, {"部门", "总部\\销售部\\一组"}});
    AddEmployee({{"档案编号", "2"}, {"部门", "总部\\销售"}});
    AddEmployee({{"档案编号", "3"}, {"部门", "总部\\财务部"}});
    AddEmployee({{"档案编号", "4"}, {"部门", "总部\\销售部"}});
  }
  DepartmentWindow& Open() {
    window = std::make_unique<DepartmentWindow>(personnel_ui, module);
    EXPECT_TRUE(window->Create(form.Handle()));
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return *window;
  }
  int ItemOf(const std::string& title) const {
    for (int k = 0; k < window->部门树型框.Count(); ++k)
      if (window->部门树型框.Title(k) == title) return k;
    return -1;
  }
  // `refused`: a box answers the new name.
  void Rename(const std::string& from, const std::string& to, bool refused = false) {
    window->部门树型框.SetSelection(ItemOf(from));
    rt::test::ExpectInputBox(script, to);
    if (refused) AnswerBox();
    window->按钮7.Click();
  }
  std::vector<std::string> Paths() const { return Column(module.RosterPath(), "部门"); }
  std::vector<std::string> Titles() const { return Column(module.DepartmentsPath(), "标题"); }

  std::unique_ptr<DepartmentWindow> window;
};

TEST_F(DepartmentWindowTest, RenamesFollowThroughTheRosterAtSaveAndNotBefore) {
  Open();
  ASSERT_EQ(window->部门树型框.Count(), 5);
  Rename("销售部", "市场部");
  Rename("总部", "集团");
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"总部\\销售部\\一组", "总部\\销售", "总部\\财务部", "总部\\销售部"}));
  AnswerBox();
  window->按钮2.Click();
  EXPECT_EQ(boxes, std::vector<std::string>{"保存完成！"});
  // 总部\销售 is a sibling whose name is the start of 销售部, not a part of it.
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"集团\\市场部\\一组", "集团\\销售", "集团\\财务部", "集团\\市场部"}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"集团", "市场部", "一组", "销售", "财务部"}));
  EXPECT_EQ(Column(module.DepartmentsPath(), "标志"), (std::vector<std::string>{"3", "2", "2", "2", "0"}));
  EXPECT_TRUE(window->PendingRenames().empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, ClosingWithoutSavingChangesNothing) {
  Open();
  Rename("销售", "营销");
  window->部门树型框.SetSelection(ItemOf("财务部"));
  window->按钮8.Click();
  window.reset();
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"总部\\销售部\\一组", "总部\\销售", "总部\\财务部", "总部\\销售部"}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"总部", "销售部", "一组", "销售", "财务部"}));
  EXPECT_TRUE(surprises.empty());
}

// A title is a step of the paths the roster keeps: "\\" is refused as it is typed, named in a
// box, and the rest of the title is kept.
TEST_F(DepartmentWindowTest, ABackslashIsRefusedAsTypedAndRenamesToTheSameNameAreNone) {
  Open();
  Rename("销售", "销售");
  EXPECT_TRUE(window->PendingRenames().empty());
  window->部门树型框.SetSelection(ItemOf("销售"));
  rt::test::ExpectInputBox(script, "销售\\一组");
  rt::test::ExpectMessageBoxClick(script, "确定");
  window->按钮7.Click();
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(script.Pending(), 0);
  EXPECT_EQ(script.Seen().back().text, "标题中不能有分隔符“\\”");
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(ItemOf("销售一组"), -1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, ASiblingsNameIsRefusedOnAddAndRenameAndATypedNameStopsAtTheFieldsWidth) {
  Open();
  // Accepted, 销售 and 销售部 shared one path: their staff could never be told apart again.
  Rename("销售", "销售部", true);
  EXPECT_EQ(boxes, (std::vector<std::string>{"同一级已有部门“销售部”，请换一个名称"}));
  ASSERT_NE(ItemOf("销售"), -1);
  // Typing stops at the field's 40 bytes, whole characters: what is stored is what shows.
  Rename("销售", "华东华南华北华中西南西北东北港澳台海外特区营业部");
  ASSERT_NE(ItemOf("华东华南华北华中西南西北东北港澳台海外特"), -1);
  Rename("华东华南华北华中西南西北东北港澳台海外特", "销售");
  // Another level may hold the name (a third rename, after the two of 销售).
  Rename("一组", "销售");
  EXPECT_EQ(window->PendingRenames().size(), 3u);
  // A second 新项目 beside the first is refused, and no rename box asks for the wrong item's name.
  window->部门树型框.SetSelection(ItemOf("财务部"));
  rt::test::ExpectInputBoxCancel(script);
  window->按钮5.Click();
  ASSERT_NE(ItemOf("新项目"), -1);
  window->部门树型框.SetSelection(ItemOf("财务部"));
  AnswerBox();
  window->按钮5.Click();
  EXPECT_EQ(LastBox(), "同一级已有部门“新项目”，请换一个名称");
  EXPECT_EQ(window->部门树型框.Count(), 6);
  // Named in place, the same holds.
  const rt::HWND tree = window->部门树型框.Handle();
  window->部门树型框.SetSelection(ItemOf("新项目"));
  ASSERT_TRUE(window->部门树型框.BeginLabelEdit(ItemOf("新项目")));
  for (int k = 0; k < 3; ++k) rt::test::KeyPress(tree, rt::VK_BACK);
  rt::test::TypeText(tree, "财务部");
  AnswerBox();
  rt::test::KeyPress(tree, rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(LastBox(), "同一级已有部门“财务部”，请换一个名称");
  EXPECT_NE(ItemOf("新项目"), -1);
  AnswerBox();
  window->按钮2.Click();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"总部", "销售部", "销售", "销售", "财务部", "新项目"}));
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"总部\\销售部\\销售", "总部\\销售", "总部\\财务部", "总部\\销售部"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, ATableWhoseLevelsFormNoTreeIsSaidDamagedAndNeverWrittenOver) {
  {
    // A damaged table no window writes: a level skipped, appended by hand.
    rt::TableFile table;
    ASSERT_TRUE(table.Open(module.DepartmentsPath(), Password()));
    ASSERT_TRUE(table.Append({"三组", 0, 0, 0, 2, 4}));  // two levels below 财务部
  }
  const testing_support::TableTexts before =
      testing_support::ReadTableTexts(module.DepartmentsPath(), Password());
  AnswerBox();
  Open();
  EXPECT_EQ(boxes, std::vector<std::string>{"分类数据已损坏"});
  // Saving the empty tree emptied the table: "保存完成！", 6 departments → 0.
  AnswerBoxes(2);
  window->按钮5.Click();
  window->按钮2.Click();
  EXPECT_EQ(boxes, std::vector<std::string>(3, "分类数据已损坏"));
  EXPECT_EQ(window->部门树型框.Count(), 0);
  EXPECT_EQ(testing_support::ReadTableTexts(module.DepartmentsPath(), Password()), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, AddingWithoutASelection) {
  Open();
  window->部门树型框.SetSelection(-1);
  window->按钮6.Click();  // 加下级: nothing
  EXPECT_EQ(window->部门树型框.Count(), 5);
  window->按钮5.Click();  // 加同级: a top-level 新项目 and no input box
  ASSERT_EQ(window->部门树型框.Count(), 6);
  EXPECT_EQ(window->部门树型框.Title(5), "新项目");
  EXPECT_EQ(window->部门树型框.Level(5), 1);
  // With a selection the new item is named through the input box at once.
  window->部门树型框.SetSelection(ItemOf("销售"));
  rt::test::ExpectInputBox(script, "客服部");
  window->按钮5.Click();
  const int added = ItemOf("客服部");
  ASSERT_NE(added, -1);
  EXPECT_EQ(window->部门树型框.Parent(added), 0);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, TheMenuAddsAnItemNamedInPlaceAndThatNameIsARenameLikeAnyOther) {
  AddEmployee({{"档案编号", "5"}, {"部门", "总部\\销售部\\新子项目"}});
  Open();
  const rt::HWND tree = window->部门树型框.Handle();
  // The editor starts at the end of 新子项目: four characters to take back.
  auto type_title = [&](const std::string& title) {
    for (int k = 0; k < 4; ++k) rt::test::KeyPress(tree, rt::VK_BACK);
    rt::test::TypeText(tree, title);
    rt::test::KeyPress(tree, rt::VK_RETURN);
    rt::test::ProcessPendingEvents();
  };
  window->部门树型框.SetSelection(ItemOf("销售部"));
  ASSERT_TRUE(window->form.Menu().Choose("添加颜色下级"));
  const int added = window->部门树型框.Selection();
  ASSERT_EQ(window->部门树型框.Title(added), "新子项目");
  // "\\" is refused as it is typed, named in a box; the rest of the title goes in.
  rt::test::ExpectMessageBoxClick(script, "确定");
  type_title("二\\组");
  EXPECT_EQ(script.Seen().back().text, "标题中不能有分隔符“\\”");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(window->部门树型框.Title(added), "二组");
  ASSERT_EQ(window->PendingRenames().size(), 1u);
  EXPECT_EQ(window->PendingRenames()[0].old_path, "总部\\销售部\\新子项目");
  EXPECT_EQ(window->PendingRenames()[0].new_path, "总部\\销售部\\二组");
  ASSERT_TRUE(window->form.Menu().Choose("删除颜色"));
  EXPECT_EQ(ItemOf("二组"), -1);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DepartmentWindowTest, ASaveThatFailsKeepsTheRenamesAndChangesNoTable) {
  Open();
  Rename("销售部", "市场部");
  // The roster is gone: the change cannot open it.
  rt::RemoveFile(module.RosterPath());
  AnswerBoxes(1);
  window->按钮2.Click();
  ASSERT_EQ(boxes.size(), 1u);
  // One box: the roster that does not open, the engine's reason and the word.
  EXPECT_EQ(boxes[0].rfind("无法读取 " + tarvin::ShownFileName(module.RosterPath()) + "（", 0), 0u)
      << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("，保存失败！")) << boxes[0];
  EXPECT_EQ(Titles(), (std::vector<std::string>{"总部", "销售部", "一组", "销售", "财务部"}));
  EXPECT_EQ(window->PendingRenames().size(), 1u);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
