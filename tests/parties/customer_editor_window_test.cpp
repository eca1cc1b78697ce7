// The customer editor holds one customer by its number: two windows open on one customer (the hub
// and the editor, the query, the card window) and every write lands on the customer the editor
// loaded, with only what the operator changed.
#include "parties/customer_editor_window.h"

#include <gtest/gtest.h>

#include "parties/card_windows.h"
#include "parties/column_visibility_window.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_query_window.h"
#include "parties_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"

namespace {

using tarvin::CustomerEditorWindow;

// Drives the customer editor against a real hub, query and card window over three customers, then
// checks both the stored records and the hub's grid. A test opens the hub, brings the editor up on
// one row, types into its cells and saves. Message boxes are answered from a script, so each
// answer must be queued before the call that shows its box. Row 0 of the hub's grid and of the
// stored texts is the heading, so customer 800001 is row 1.
class CustomerEditorTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    // The order counts: the level list offers 金卡 as item 0 and 普通 as item 1, and the tests choose
    // by that index.
    AddLevel("金卡", 0.8, "可");
    AddLevel("普通", 1.0, "否");
    AddRegion(10001, "城东");
    context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
    AddCustomer(
        {"800001", "李明", "李先生", "金卡", "", "", "人民路1号", "0", "0", "139", "城东", "10", "", "lm"});
    AddCustomer({"800002", "王芳", "", "普通", "", "", "解放路", "0", "0", "", "城西", "", "", "wf"});
    AddCustomer({"800003", "赵强", "赵总", "金卡", "", "", "中山路", "0", "0", "", "城东", "", "", "zq"});
  }
  tarvin::CustomerHubWindow& Open() {
    module.OpenCustomerModule(1);
    EXPECT_NE(module.Hub(), nullptr);
    rt::test::ProcessPendingEvents();
    return *module.Hub();
  }
  void ExpectBox(int answer = rt::kAnswerOk) { script.Answer(rt::ModalKind::kMessageLoop, answer); }
  // The hub opens its editor modally; the test closes that one and drives its own.
  std::unique_ptr<CustomerEditorWindow> EditRow(tarvin::CustomerHubWindow& hub, int row) {
    // The hub's 修改 works on the cursor's row, so the cursor moves first.
    rt::GridMoveCursor(hub.Grid(), row, 0);
    // Queued before hub.Modify(), which does not return until its modal editor closes. The empty
    // result gives no answer of its own; the posted WM_CLOSE ends the loop.
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    hub.Modify();
    auto editor = std::make_unique<CustomerEditorWindow>(hub);
    EXPECT_TRUE(editor->Create());
    editor->form.Show();
    rt::test::ProcessPendingEvents();
    return editor;
  }
  // 修改 confirmed, then its message.
  std::string Modify(CustomerEditorWindow& editor) {
    ExpectBox(rt::kAnswerOk);
    ExpectBox();
    editor.Modify();
    return parties_test::BoxTexts(script).back();
  }
  // Fields count from 1 and hub columns from 0: the contact is field 3 here but column 2 in the
  // hub. A failed ASSERT leaves only this helper, and the test goes on.
  static void Type(CustomerEditorWindow& editor, int field, const std::string& text) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(editor.上表格.Handle(), CustomerEditorWindow::RowOf(field),
                                           CustomerEditorWindow::ColumnOf(field), text));
  }
};

TEST_F(CustomerEditorTest, ModifyAfterSaveRewritesTheSavedCustomerAndLeavesTheFirstOneAlone) {
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  // Taken before anything is typed, to show later that 李明's whole record stayed as it was.
  const auto first = Texts(Customers())[1];
  editor->NewEntry();
  Type(*editor, 2, "周杰伦服饰");
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor->上表格.Handle(), 3, 1, 1));  // 普通
  rt::test::ProcessPendingEvents();
  editor->Save();
  // The heading, the three customers of SetUp and the new one make 5 rows, so the new customer is
  // row 4.
  ASSERT_EQ(rt::GridRowCount(hub.Grid()), 5);
  EXPECT_EQ(rt::GridCursorRow(hub.Grid()), 4);
  Type(*editor, 3, "周先生");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 4, "联系人"), "周先生");
  EXPECT_EQ(FieldOf(Customers(), 4, "单位名称"), "周杰伦服饰");
  EXPECT_EQ(Texts(Customers())[1], first);
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 4, 2), "周先生");
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 1), "李明");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerEditorTest, EditingAfterTheRegionFilterKeepsWhatHiddenColumnsHold) {
  tarvin::CustomerHubWindow& hub = Open();
  // 列调整 hides contact, address, region and quick code.
  tarvin::WidthList widths = hub.CurrentWidths();
  tarvin::ColumnVisibilityWindow columns({hub.form.Handle(),
                                          hub.Grid(),
                                          module.CustomerSettingsFile(),
                                          "公司客户设置",
                                          "设置列宽",
                                          std::string(tarvin::kCustomerDefaultWidths),
                                          {}},
                                         widths);
  ASSERT_TRUE(columns.Create());
  // These are hub columns, counted from 0.
  for (int column : {2, 6, 10, 13}) columns.选择列表框.SetTicked(column, false);
  columns.Save();
  hub.OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub.Query();
  // The first box picks region as the criterion, the second its value, so they are set in this
  // order.
  query.分类组合框.SetListIndex(0);
  query.客户区域组合框.SetListIndex(0);  // 城东: 李明 and 赵强, hidden cells empty
  ASSERT_EQ(rt::GridRowCount(hub.Grid()), 3);
  ASSERT_EQ(rt::GridCellText(hub.Grid(), 1, 6), "");
  auto editor = EditRow(hub, 1);
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), 6, 1), "人民路1号");
  Type(*editor, 10, "13911111111");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 1, "联系电话"), "13911111111");
  // Only the phone was typed. A save that took the hub's row for the whole record could blank
  // these fields.
  EXPECT_EQ(FieldOf(Customers(), 1, "联系人"), "李先生");
  EXPECT_EQ(FieldOf(Customers(), 1, "单位地址"), "人民路1号");
  EXPECT_EQ(FieldOf(Customers(), 1, "所属区域"), "城东");
  EXPECT_EQ(FieldOf(Customers(), 1, "快捷方式"), "lm");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerEditorTest, ModifyKeepsWhatAnotherWindowSavedAndRefusesACustomerThatWent) {
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  // The card window opens 李明's card while the editor shows him: the hub follows.
  tarvin::CardWindow cards(module, hub.form.Handle());
  ASSERT_TRUE(cards.Create());
  cards.NewEntry();
  cards.储值编号框.SetText("800001");
  cards.储值卡人框.SetText("李明");
  cards.储值卡号框.SetText("K001");
  cards.密码框.SetText("6688");
  cards.储值当前余额框.SetText("200");
  ExpectBox(rt::kAnswerCancel);  // no receipt
  cards.Open();
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 5), "K001");
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 8), "200");
  Type(*editor, 7, "人民路2号");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 1, "单位地址"), "人民路2号");
  // The editor loaded 李明 before he had a card, so writing back everything it loaded would wipe the
  // card number, balance and password.
  EXPECT_EQ(FieldOf(Customers(), 1, "储值卡号"), "K001");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "200");
  EXPECT_NE(FieldOf(Customers(), 1, "储值密码"), "");

  // Another editor's step moves on; the hub deletes 王芳 while this editor still shows her.
  editor->Next();
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), 1, 1), "王芳");
  ASSERT_EQ(tarvin::CustomerDelete(module, "800002", "王芳"), tarvin::CustomerOutcome::kDone);
  // Row 0 is the heading, so 0 can stand for a customer who is not listed.
  EXPECT_EQ(hub.RowOfCustomer("800002"), 0);
  // Taken after the delete, so the comparison below sees only what the refused 修改 might write.
  const auto before = Texts(Customers());
  Type(*editor, 3, "王女士");
  // With 王芳 gone, 赵强 is the second record; a save by position instead of number would overwrite
  // him.
  EXPECT_EQ(Modify(*editor), "编号不存在，请修改");
  EXPECT_EQ(Texts(Customers()), before);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
