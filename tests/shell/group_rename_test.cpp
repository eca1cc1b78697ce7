// Operator groups renamed in the group editor of 权限设置 on a folder made by the real first run: the
// operators go with their group to the login and keep their rights, the logged-in operator among
// them, and a group that still has operators is not deleted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/operator_table.h"
#include "core/rights.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "shell/testing/shell_testing.h"
#include "shop_day_fixture.h"

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;  // 分组, 姓名

class GroupRenameTest : public shell_test::ShopDayTest {
 protected:
  // 权限设置 (its tile in the first group), worked by `steps`, then closed.
  void InRightsWindow(std::function<void(rt::HWND)> steps) {
    ClickGroup(1);
    ExpectModal("操作员权限设置", std::move(steps));
    ClickExtra(2);
  }
  // 增减分组 of the rights window: the group editor, not modal.
  rt::HWND OpenGroupEditor(rt::HWND rights) {
    EXPECT_TRUE(Press(SystemUi(), rights, "增减分组"));
    return rt::test::FindForm("公共参数分类设置");
  }
  static rt::HWND EditorTree(rt::HWND editor) { return rt::test::FindControl(editor, "分类设置框"); }
  // The title being edited in place (a new item's, or one a double click opened) replaced.
  static void TypeTitle(rt::HWND tree, const std::string& title) {
    rt::test::KeyPress(tree, 'A', rt::MK_CONTROL);
    rt::test::TypeText(tree, title);
    rt::test::KeyPress(tree, rt::VK_RETURN);
    rt::test::ProcessPendingEvents();
  }
  static void Retitle(rt::HWND tree, int item, const std::string& title) {
    ASSERT_TRUE(rt::test::DoubleClickTreeItem(tree, item));
    TypeTitle(tree, title);
  }
  // 保存(&W) of the editor; the boxes it shows are noted.
  void SaveTree(rt::HWND editor, int boxes = 1) {
    for (int k = 0; k < boxes; ++k) ExpectStandardBox();
    rt::test::Click(rt::test::FindControl(editor, "按钮2"));
    rt::test::ProcessPendingEvents();
  }
  // The rights window's group at that tree place, given one operator with every right, saved.
  void AddOperator(rt::HWND rights, int item, const std::string& name, const std::string& password) {
    ASSERT_TRUE(rt::test::ChooseTreeItem(rt::test::FindControl(rights, "一级分类框"), item));
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(Press(SystemUi(), rights, "添加行"));
    const rt::HWND names = rt::test::FindControl(rights, "姓名表");
    ASSERT_TRUE(rt::test::TypeIntoGridCell(names, 1, 0, name));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(names, 1, 1, password));
    ASSERT_TRUE(Press(SystemUi(), rights, "选择全部权限"));
    ExpectBox(SystemUi());
    ASSERT_TRUE(Press(SystemUi(), rights, "保存"));
    EXPECT_EQ(texts.back(), "添加成功");
  }
  // The operators the rights window shows for the group at that tree place.
  static std::vector<std::string> ShownOperators(rt::HWND rights, int item) {
    EXPECT_TRUE(rt::test::ChooseTreeItem(rt::test::FindControl(rights, "一级分类框"), item));
    rt::test::ProcessPendingEvents();
    const rt::HWND names = rt::test::FindControl(rights, "姓名表");
    std::vector<std::string> shown;
    for (int r = 1; r < rt::GridRowCount(names); ++r) shown.push_back(rt::GridCellText(names, r, 0));
    return shown;
  }
  Records StoredOperators() {
    Records records;
    for (const tarvin::OperatorGroupRecord& record : ReadOperators())
      records.emplace_back(record.group, record.names);
    return records;
  }
  std::vector<std::vector<std::string>> StoredTree() {
    rt::TableFile tree;
    EXPECT_TRUE(tree.Open(folder.File("tzrb\\ztfl.edb"), tarvin::TablePassword(Context()).View()));
    std::vector<std::vector<std::string>> items;
    for (bool more = tree.First(); more; more = tree.Next())
      items.push_back({tree.ReadText("标题"), tree.ReadText("层次")});
    return items;
  }
};

TEST_F(GroupRenameTest, RenamedGroupsTakeTheirOperatorsToTheLoginAndTheOperatorKeepsHisRights) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  ASSERT_EQ(Context().operator_group, "管理员");

  // 早班 under 营业员 and a top-level 营业员二, each given an operator.
  InRightsWindow([this](rt::HWND rights) {
    const rt::HWND editor = OpenGroupEditor(rights);
    ASSERT_NE(editor, 0);
    const rt::HWND tree = EditorTree(editor);
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 1));  // 营业员
    rt::test::Click(rt::test::FindControl(editor, "下级按钮"));
    TypeTitle(tree, "早班");
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 0));  // 管理员
    rt::test::Click(rt::test::FindControl(editor, "同级按钮"));
    TypeTitle(tree, "营业员二");
    SaveTree(editor);
    EXPECT_EQ(texts.back(), "完成");
    CloseWindow(editor);
    AddOperator(rights, 2, "小李", "xl0616");  // 营业员\早班
    AddOperator(rights, 3, "小王", "xw0707");  // 营业员二
  });
  ASSERT_EQ(StoredOperators(), (Records{{"管理员", "yyy"}, {"营业员\\早班", "小李"}, {"营业员二", "小王"}}));

  // The operator's own group and a parent renamed, saved with the editor still open.
  InRightsWindow([this](rt::HWND rights) {
    const rt::HWND editor = OpenGroupEditor(rights);
    ASSERT_NE(editor, 0);
    const rt::HWND tree = EditorTree(editor);
    Retitle(tree, 0, "店长");
    Retitle(tree, 1, "店员");
    SaveTree(editor);
    EXPECT_EQ(texts.back(), "完成");
    // The rights window shows the tree as saved, each group with its operators.
    EXPECT_EQ(ShownOperators(rights, 0), std::vector<std::string>{"yyy"});
    EXPECT_EQ(ShownOperators(rights, 2), std::vector<std::string>{"小李"});
    EXPECT_EQ(ShownOperators(rights, 3), std::vector<std::string>{"小王"});
    CloseWindow(editor);
    EXPECT_EQ(ShownOperators(rights, 0), std::vector<std::string>{"yyy"});
  });
  EXPECT_EQ(StoredTree(), (std::vector<std::vector<std::string>>{
                              {"店长", "1"}, {"店员", "1"}, {"早班", "2"}, {"营业员二", "1"}}));
  // 营业员二 only begins like the old 营业员: it keeps its path.
  EXPECT_EQ(StoredOperators(), (Records{{"店长", "yyy"}, {"店员\\早班", "小李"}, {"营业员二", "小王"}}));
  EXPECT_EQ(Context().operator_group, "店长");
  EXPECT_EQ(Main().panel.status.SetText(), "分 组：店长    姓 名：yyy");
  EXPECT_TRUE(tarvin::HasRight(Context().rights, "管理员权"));
  EXPECT_TRUE(tarvin::HasRight(Context().rights, "商品销售"));

  // A group that still has an operator is not deleted, nor is its parent: the editor says why and
  // neither table changes.
  InRightsWindow([this](rt::HWND rights) {
    const rt::HWND editor = OpenGroupEditor(rights);
    ASSERT_NE(editor, 0);
    const rt::HWND tree = EditorTree(editor);
    ASSERT_TRUE(rt::test::ChooseTreeItem(tree, 1));  // 店员, with 早班 under it
    rt::test::Click(rt::test::FindControl(editor, "删除按钮"));
    SaveTree(editor, 1);
    EXPECT_EQ(texts.back(), "分组“店员\\早班”中还有操作员，请先删除其操作员，再删除分组，保存失败");
    CloseWindow(editor);
  });
  EXPECT_EQ(StoredTree().size(), 4u);
  EXPECT_EQ(StoredOperators(), (Records{{"店长", "yyy"}, {"店员\\早班", "小李"}, {"营业员二", "小王"}}));

  ASSERT_EQ(script.Pending(), 0) << "a box expected did not come";

  // The login offers the groups by their new paths, and 小李 logs in with his group's rights.
  std::vector<std::string> offered;
  script.Expect(rt::ModalKind::kMessageLoop, [&offered](const rt::ModalLoop& loop) -> std::optional<int> {
    const rt::HWND groups = rt::test::FindControl(loop.window, "用户组框");
    for (int k = 0; tarvin::testing::ChooseLoginGroup(loop.window, k); ++k)
      offered.push_back(rt::test::ControlText(groups));
    tarvin::testing::LogIn(loop.window, 1, 0, "xl0616");
    return std::nullopt;
  });
  ClickPanel(Main().panel.link_buttons[3]);  // 锁定
  EXPECT_EQ(offered, (std::vector<std::string>{"店长", "店员\\早班", "营业员二"}));
  EXPECT_EQ(Context().operator_name, "小李");
  EXPECT_EQ(Context().operator_group, "店员\\早班");
  EXPECT_TRUE(tarvin::HasRight(Context().rights, "商品销售"));
}

}  // namespace
