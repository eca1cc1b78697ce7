// The customer hub and its editor, opened as the panel opens them and driven through their
// commands, grids and real input; every box answered by a script.
#include "parties/customer_hub_window.h"

#include <gtest/gtest.h>

#include "parties/customer_editor_window.h"
#include "parties/party_rules.h"
#include "parties_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using tarvin::CustomerEditorWindow;

class CustomerHubTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddLevel("金卡", 0.8, "可");
    AddLevel("普通", 1.0, "否");
    AddRegion(10001, "城东");
    context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  }
  tarvin::CustomerHubWindow& Open() {
    module.OpenCustomerModule(1);
    EXPECT_NE(module.Hub(), nullptr);
    rt::test::ProcessPendingEvents();
    return *module.Hub();
  }
  void AddThree() {
    AddCustomer({"800001", "李明", "", "金卡", "", "", "", "0", "0", "", "城东", "10"});
    AddCustomer({"800002", "王芳", "", "普通"});
    AddCustomer({"800003", "赵强", "", "普通"});
  }
  std::vector<std::string> Column(rt::GridHandle grid, int column) const {
    std::vector<std::string> texts;
    for (int r = 1; r < rt::GridRowCount(grid); ++r) texts.push_back(rt::GridCellText(grid, r, column));
    return texts;
  }
  void ExpectBox(int answer = rt::kAnswerOk) { script.Answer(rt::ModalKind::kMessageLoop, answer); }
  // The editor the hub opens modally is closed at once; the test makes its own to drive.
  void CloseNextEditor() {
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "客户资料编辑");
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
  }
};

TEST_F(CustomerHubTest, TheHubListsEveryCustomerWithTheCardColumnsHidden) {
  AddThree();
  WriteCustomer(1, {{"储值密码", rt::HashPassword("1234")}, {"储值卡号", "K01"}});
  tarvin::CustomerHubWindow& hub = Open();
  const rt::GridHandle grid = hub.Grid();
  ASSERT_EQ(rt::GridColumnCount(grid), 15);
  EXPECT_EQ(rt::GridCellText(grid, 0, 12), "储值密码");
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"800001", "800002", "800003"}));
  EXPECT_EQ(rt::GridCellText(grid, 1, 12), "******");
  EXPECT_EQ(rt::GridCellText(grid, 2, 12), "");
  for (int column : {5, 7, 8, 12}) EXPECT_EQ(rt::GridColumnWidth(grid, column), 0) << column;
  EXPECT_EQ(rt::GridColumnWidth(grid, 1), 207);
  EXPECT_TRUE(hub.form.IsMaximised());
}

TEST_F(CustomerHubTest, ColumnWidthsAreSavedOnlyAfterAHandDrag) {
  AddThree();
  const std::string ini = module.CustomerSettingsFile();
  Open().form.Close();
  EXPECT_EQ(rt::ReadIniItem(ini, "公司客户设置", "设置列宽", "none"), "none");
  tarvin::CustomerHubWindow& hub = Open();
  ASSERT_TRUE(rt::test::ResizeGridColumn(hub.客户高级表.Handle(), 1, 150));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(hub.ColumnWidthsChanged());
  hub.form.Close();
  EXPECT_EQ(rt::ReadIniItem(ini, "公司客户设置", "设置列宽", "none"),
            "75,150,70,71,85,0,187,0,0,95,55,67,0,60,30");
  EXPECT_EQ(Open().CurrentWidths()[1], "150");
}

TEST_F(CustomerHubTest, DeleteMovesTheCursorToTheCustomerThatMovedUpOrTheRowAbove) {
  AddThree();
  AddCustomer({"800004", "孙丽", "", "普通"});
  tarvin::CustomerHubWindow& hub = Open();
  const rt::GridHandle grid = hub.Grid();
  rt::GridMoveCursor(grid, 2, 3);
  hub.Delete();
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"李明", "赵强", "孙丽"}));
  EXPECT_EQ(rt::GridCursorRow(grid), 2);
  EXPECT_EQ(rt::GridCursorColumn(grid), 0);
  hub.Delete();  // 赵强: 孙丽 moves up and is now the last row
  EXPECT_EQ(rt::GridCursorRow(grid), 1);
  rt::GridMoveCursor(grid, 2, 0);
  hub.Delete();  // the last row
  EXPECT_EQ(rt::GridCursorRow(grid), 1);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"800001"}));
  EXPECT_EQ(Texts(Customers()).size(), 2u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, CommandsWithoutTheirRightAreRefused) {
  AddThree();
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {0, 0, 0}};
  tarvin::CustomerHubWindow& hub = Open();
  rt::GridMoveCursor(hub.Grid(), 1, 0);
  for (int i = 0; i < 4; ++i) ExpectBox();
  ASSERT_TRUE(rt::test::ClickToolbarButton(hub.客户工具条.Handle(), 2));
  for (int button : {1, 2, 3}) ASSERT_TRUE(rt::test::ClickToolbarButton(hub.工具条2.Handle(), button));
  EXPECT_EQ(parties_test::BoxTexts(script), std::vector<std::string>(4, "你没有操作权限"));
  EXPECT_EQ(Texts(Customers()).size(), 4u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, TheEditorAddsACustomerAndWritesItIntoTheHub) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  CloseNextEditor();
  hub.New();
  CustomerEditorWindow editor(hub);
  ASSERT_TRUE(editor.Create());
  editor.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle record = editor.上表格.Grid();
  EXPECT_EQ(rt::GridCellText(record, 0, 1), "800005");
  EXPECT_EQ(rt::GridCellText(record, 1, 0), "单位名称");
  EXPECT_EQ(rt::GridCellText(record, 5, 2), "储值密码");
  // The number cannot be typed while numbering is automatic.
  rt::test::TypeIntoGridCell(editor.上表格.Handle(), 0, 1, "9");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridCellText(record, 0, 1), "800005");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(editor.上表格.Handle(), 1, 1, "周杰伦服饰"));
  editor.QuickCode();
  EXPECT_EQ(rt::GridCellText(record, 6, 3), "zjlfs");
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor.上表格.Handle(), 3, 1, 1));  // 普通
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridCellText(editor.右表格.Grid(), 4, 1), "否");
  editor.Save();
  EXPECT_TRUE(surprises.empty());
  const rt::GridHandle grid = hub.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 5);
  EXPECT_EQ(rt::GridCellText(grid, 4, 1), "周杰伦服饰");
  EXPECT_EQ(rt::GridCellText(grid, 4, 14), "1");
  EXPECT_EQ(FieldOf(Customers(), 4, "快捷方式"), "zjlfs");
  // The same save again is a duplicate.
  ExpectBox();
  editor.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "编号重复，请修改");
}

TEST_F(CustomerHubTest, TheEditorModifiesTheHubsRowAndShowsWhatIsStored) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  rt::GridMoveCursor(hub.Grid(), 1, 0);
  CloseNextEditor();
  hub.Modify();
  ASSERT_EQ(script.Pending(), 0);
  CustomerEditorWindow editor(hub);
  ASSERT_TRUE(editor.Create());
  const rt::GridHandle record = editor.上表格.Grid();
  EXPECT_EQ(rt::GridCellText(record, 1, 1), "李明");
  EXPECT_EQ(rt::GridCellText(editor.右表格.Grid(), 3, 1), "0.8");
  // Posting changes the balance while the editor is open.
  WriteCustomer(1, {{"挂账金额", 99.0}});
  rt::GridSetCellText(record, 2, 1, "李先生");
  ExpectBox(rt::kAnswerOk);
  ExpectBox();
  editor.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "成功！");
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 2), "李先生");
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 11), "99");
  EXPECT_EQ(FieldOf(Customers(), 1, "挂账金额"), "99");
  // 前一个 on the first customer.
  ExpectBox();
  editor.Previous();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "到顶了");
  editor.Next();
  EXPECT_EQ(rt::GridCellText(record, 1, 1), "王芳");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, ManualNumberingLetsTheNumberBeTypedForEveryPartyKind) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  CloseNextEditor();
  hub.New();
  CustomerEditorWindow editor(hub);
  ASSERT_TRUE(editor.Create());
  editor.form.Show();
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(editor.编号方式选择框.Caption(), "自动");
  editor.编号方式选择框.SetValue(0);
  EXPECT_EQ(editor.编号方式选择框.Caption(), "手动");
  EXPECT_FALSE(tarvin::AutomaticNumbering(module));
  ASSERT_TRUE(rt::test::TypeIntoGridCell(editor.上表格.Handle(), 0, 1, "812345"));
  EXPECT_EQ(rt::GridCellText(editor.上表格.Grid(), 0, 1), "812345");
  // 新增 in manual mode proposes nothing, and the hub's 新建 hands over its earlier proposal.
  editor.NewEntry();
  EXPECT_EQ(rt::GridCellText(editor.上表格.Grid(), 0, 1), "");
  EXPECT_EQ(hub.编号预留.Text(), "800005");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
