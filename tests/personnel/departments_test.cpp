// Saving the department tree: the tree table and its item copy, renames following into the
// roster at 保存 (a department and what lies below it, never a sibling), all or nothing.
#include "personnel/departments.h"

#include <gtest/gtest.h>

#include "dialogs/tree_table.h"
#include "personnel_fixture.h"
#include "runtime/controls/tree_file.h"
#include "runtime/table/table_change.h"

namespace {

using namespace tarvin;

// Each saving test builds the tree in memory, calls SaveDepartments and reads the files back
// column by column.
class DepartmentsTest : public personnel_test::PersonnelTreeFixture {
 protected:
  // 总部 with 销售 (一组 below it), 销售部 and 财务部; 销售 at the top beside it.
  void MakeTree() {
    // Items are numbered in the order added: 总部 0, 销售 1, 一组 2, 销售部 3, 财务部 4, the top-level 销售 5.
    // The tests pass these numbers to SetTitle and DeleteItem, so adding an item in between shifts
    // them.
    const int head = tree.AddItem(-1, "总部");
    const int sales = tree.AddItem(head, "销售");
    tree.AddItem(sales, "一组");
    tree.AddItem(head, "销售部");
    tree.AddItem(head, "财务部");
    tree.AddItem(-1, "销售");
  }
  void MakeRoster(const std::vector<std::string>& departments) {
    int number = 10001;
    for (const std::string& department : departments)
      AddEmployee({{"档案编号", std::to_string(number++)}, {"部门", department}});
  }
  DepartmentSavePaths Paths() const {
    return {module.DepartmentsPath(), module.RosterPath(), module.ScratchFile("cmfl.dat"),
            module.ScratchFile("lssj.edb")};
  }
};

TEST_F(DepartmentsTest, RenamesFollowIntoTheRosterInOrderAndSparePathsThatMerelyBeginAlike) {
  MakeTree();
  MakeRoster({"总部\\销售", "总部\\销售\\一组", "总部\\销售部", "总部\\销售部\\二组", "销售", "销售部",
              "总部\\财务部"});
  tree.SetTitle(1, "市场");
  tree.SetTitle(0, "集团");
  // Each old path is spelled as it stands once the renames before it are applied. 总部\销售\一组 becomes
  // 总部\市场\一组, then 集团\市场\一组. With the pair swapped, 总部\销售 would no longer exist when its turn came
  // and 销售 would stay.
  const std::vector<DepartmentRename> renames = {{"总部\\销售", "总部\\市场"}, {"总部", "集团"}};
  std::string error;
  ASSERT_TRUE(SaveDepartments(Paths(), Password(), tree, renames, error)) << error;
  EXPECT_EQ(Column(module.RosterPath(), "部门"),
            (std::vector<std::string>{"集团\\市场", "集团\\市场\\一组", "集团\\销售部", "集团\\销售部\\二组",
                                      "销售", "销售部", "集团\\财务部"}));
  EXPECT_EQ(Column(module.DepartmentsPath(), "标题"),
            (std::vector<std::string>{"集团", "市场", "一组", "销售部", "财务部", "销售"}));
  EXPECT_EQ(Column(module.DepartmentsPath(), "层次"),
            (std::vector<std::string>{"1", "2", "3", "2", "2", "1"}));
  // In this tree the first row holds 3, the last 0 and those between 2, whatever their level.
  EXPECT_EQ(Column(module.DepartmentsPath(), "标志"),
            (std::vector<std::string>{"3", "2", "2", "2", "2", "0"}));
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(module.ScratchFile("cmfl.dat"), bytes));
  EXPECT_EQ(bytes, tree.ItemList());
}

// A single row is both first and last; it gets the first row's 3, not the last row's 0.
TEST_F(DepartmentsTest, OneDepartmentIsMarkedFirst) {
  tree.AddItem(-1, "总部");
  std::string error;
  ASSERT_TRUE(SaveDepartments(Paths(), Password(), tree, {}, error)) << error;
  EXPECT_EQ(Column(module.DepartmentsPath(), "标志"), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Column(module.DepartmentsPath(), "层次"), (std::vector<std::string>{"1"}));
}

TEST_F(DepartmentsTest, AFailedWriteLeavesTheTreeTheRosterAndTheQueryResultAsTheyWere) {
  MakeTree();
  MakeRoster({"总部\\销售", "总部\\销售\\一组"});
  ASSERT_TRUE(rt::CopyTableFiles(module.RosterPath(), module.ScratchFile("lssj.edb")));
  std::string error;
  // A complete save sets the state that the failing saves must leave in place.
  ASSERT_TRUE(SaveDepartments(Paths(), Password(), tree, {}, error)) << error;
  tree.SetTitle(1, "市场");
  tree.DeleteItem(5);
  // The second write is the roster's, the third the query result's.
  for (const int failing : {2, 3}) {
    int writes = 0;
    // The callback refuses the write whose count reaches failing: with 3, writes 1 and 2 pass and
    // the third is refused. The counter restarts on each pass.
    EXPECT_FALSE(SaveDepartments(Paths(), Password(), tree, {{"总部\\销售", "总部\\市场"}}, error,
                                 [&writes, failing] { return ++writes < failing; }));
    EXPECT_FALSE(error.empty());
    for (const std::string& roster : {module.RosterPath(), module.ScratchFile("lssj.edb")})
      EXPECT_EQ(Column(roster, "部门"), (std::vector<std::string>{"总部\\销售", "总部\\销售\\一组"}))
          << failing;
    // Six titles with 销售 still second show that neither the deletion nor the rename reached the
    // tree table.
    EXPECT_EQ(Column(module.DepartmentsPath(), "标题").size(), 6u);
    EXPECT_EQ(Column(module.DepartmentsPath(), "标题")[1], "销售");
  }
}

TEST(DepartmentTitles, ABackslashIsRefusedAndATrailByteIsNot) {
  EXPECT_EQ(DepartmentTitleMessage("销售\\一组"), "“销售\\一组”中不能有分隔符“\\”，请修改");
  // In GBK the second byte of 淺 is 0x5C, the same value as a backslash, so a search byte by byte
  // would refuse this title.
  EXPECT_EQ(DepartmentTitleMessage("淺色组"), "");
  // A path matches when it equals the old one or goes on with a backslash. 总部\销售部 does neither,
  // while 总部\销售\一组 keeps its tail behind the new path.
  EXPECT_EQ(RenamedDepartmentPath("总部\\销售部", {"总部\\销售", "总部\\市场"}), "总部\\销售部");
  EXPECT_EQ(RenamedDepartmentPath("总部\\销售\\一组", {"总部\\销售", "总部\\市场"}), "总部\\市场\\一组");
}

}  // namespace
