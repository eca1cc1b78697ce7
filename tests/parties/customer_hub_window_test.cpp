// The customer hub and its editor, opened as the panel opens them and driven through their
// commands, grids and real input; every box answered by a script. The editor holds one customer by
// its number: with two windows open on one customer (the hub and the editor, the query, the card
// window) every write lands on the customer the editor loaded, with only what the operator changed.
#include "parties/customer_hub_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/entry_fields.h"
#include "core/key_change.h"
#include "core/read_result.h"
#include "parties/card_windows.h"
#include "parties/column_visibility_window.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_query_window.h"
#include "parties/party_rules.h"
#include "parties_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "support/row_identity_sweep.h"
#include "support/settled_detail.h"
#include "support/temp_folder.h"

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
  // Cuts the file to its first half, as a disk or copy that failed would leave it; its bytes before.
  static std::string CutInHalf(const std::string& path) {
    std::string kept;
    EXPECT_TRUE(rt::ReadFileBytes(path, kept));
    const std::filesystem::path file = rt::ToOsPath(path);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    return kept;
  }
  // The editor the hub opens modally is closed at once; the test makes its own to drive.
  void CloseNextEditor() {
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "客户资料编辑");
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
  }
  // The editor as the hub's 修改 opens it on a row, shown.
  std::unique_ptr<CustomerEditorWindow> EditRow(tarvin::CustomerHubWindow& hub, int row) {
    rt::GridMoveCursor(hub.Grid(), row, 0);
    CloseNextEditor();
    hub.Modify();
    auto editor = std::make_unique<CustomerEditorWindow>(hub);
    EXPECT_TRUE(editor->Create());
    editor->form.Show();
    rt::test::ProcessPendingEvents();
    return editor;
  }
  // 列调整 with these columns unticked and saved.
  void HideColumns(tarvin::CustomerHubWindow& hub, std::initializer_list<int> hidden) {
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
    for (int column : hidden) columns.选择列表框.SetTicked(column, false);
    columns.Save();
  }
  // The editor as the hub opens it for a new customer, shown.
  std::unique_ptr<CustomerEditorWindow> NewEditor(tarvin::CustomerHubWindow& hub) {
    CloseNextEditor();
    hub.New();
    auto editor = std::make_unique<CustomerEditorWindow>(hub);
    EXPECT_TRUE(editor->Create());
    editor->form.Show();
    rt::test::ProcessPendingEvents();
    return editor;
  }
  // 修改 confirmed; its message.
  std::string Modify(CustomerEditorWindow& editor) {
    ExpectBox(rt::kAnswerOk);
    ExpectBox();
    editor.Modify();
    return parties_test::BoxTexts(script).back();
  }
  // A new phone for the customer of `record` typed into the editor and saved with 修改.
  void ModifyPhone(CustomerEditorWindow& editor, int record, const std::string& phone) {
    Type(editor, 10, phone);
    EXPECT_EQ(Modify(editor), "成功！");
    EXPECT_EQ(FieldOf(Customers(), record, "联系电话"), phone);
  }
  static void Type(CustomerEditorWindow& editor, int field, const std::string& text) {
    ASSERT_TRUE(rt::test::TypeIntoGridCell(editor.上表格.Handle(), CustomerEditorWindow::RowOf(field),
                                           CustomerEditorWindow::ColumnOf(field), text));
  }
};

TEST_F(CustomerHubTest, TheHubListsEveryCustomerWithTheCardColumnsHidden) {
  AddThree();
  OpenCardOf("800001", "K01", "1234", "10");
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

TEST_F(CustomerHubTest, WidthsScaledInThePrintSettingsStayWhenAColumnIsDraggedAfterwards) {
  AddThree();
  const std::string ini = module.CustomerSettingsFile();
  tarvin::CustomerHubWindow& hub = Open();
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) {
    EXPECT_EQ(loop.title, "打印设置");
    rt::test::Type(rt::test::FindControl(loop.window, "眉1"), "10");  // 1 %, then 10 % on top
    rt::test::Click(rt::test::FindControl(loop.window, "保存"));
    rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));
    return std::optional<int>();
  });
  ExpectBox();  // 完成
  ASSERT_TRUE(rt::test::ClickToolbarButton(hub.客户工具条.Handle(), 4));
  const std::string saved = rt::ReadIniItem(ini, "公司客户设置", "设置列宽", "none");
  ASSERT_EQ(saved.rfind("82,", 0), 0u) << saved;  // 75 → 75 → 82
  EXPECT_EQ(rt::GridColumnWidth(hub.Grid(), 0), 82);

  ASSERT_TRUE(rt::test::ResizeGridColumn(hub.客户高级表.Handle(), 1, 150));
  rt::test::ProcessPendingEvents();
  hub.form.Close();
  // The list written at close is the one the grid shows: the scale kept, the drag on top of it.
  std::vector<std::string> expected = rt::Split(saved, ",");
  expected[1] = "150";
  EXPECT_EQ(rt::Split(rt::ReadIniItem(ini, "公司客户设置", "设置列宽", "none"), ","), expected);
  EXPECT_EQ(Open().CurrentWidths()[0], "82");
  EXPECT_TRUE(surprises.empty());
}

// A customer who owes or whose detail accounts have voucher lines keeps her row, record and
// accounts, and the box says what holds her.
TEST_F(CustomerHubTest, DeleteIsRefusedWhileTheCustomerOwesOrHerBooksHoldHer) {
  AddThree();  // 李明 owes 10
  BookDetail("应收账款", "王芳");
  tarvin::CustomerHubWindow& hub = Open();
  const auto customers = Texts(Customers());
  const auto accounts = Texts(Accounts());
  for (const int row : {1, 2}) {
    ExpectBox();
    rt::GridMoveCursor(hub.Grid(), row, 0);
    hub.Delete();
  }
  EXPECT_EQ(parties_test::BoxTexts(script),
            (std::vector<std::string>{
                "发现客户“李明”有挂账金额，不能删除\n请先在公司客户设置中将挂账金额改为0",
                "客户“王芳”的明细科目应收账款\\王芳尚有余额10，不能删除\n请先结清余额后再删除"}));
  EXPECT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明", "王芳", "赵强"}));
  EXPECT_EQ(Texts(Customers()), customers);
  EXPECT_EQ(Texts(Accounts()), accounts);
  EXPECT_TRUE(surprises.empty());
}

// The balance that lets a settled detail go is read from the unit's mxbb.edb and pz.edb: each that
// cannot be read (cut in half) is named with the engine's reason, never taken for a balance.
TEST_F(CustomerHubTest, ADetailsBalanceNamesTheBooksTableItCannotRead) {
  const tarvin::AccountingModule books(context);
  testing_support::BookSettledDetail(books, "应收账款", "王芳", 80);
  const tarvin::KeyHolder* lines = nullptr;
  for (const tarvin::KeyHolder& holder : context.key_holders.Holders())
    if (holder.settled_balance) lines = &holder;
  ASSERT_NE(lines, nullptr);
  const tarvin::KeyRef detail{{}, "王芳", "应收账款", {}};
  const std::string unit = rt::FolderPart(books.VoucherTablePath());
  ASSERT_TRUE(lines->settled_balance(unit, Password(), detail).read);
  for (const char* table : {"mxbb.edb", "pz.edb"}) {
    SCOPED_TRACE(table);
    const std::string path = books.UnitTable(table);
    const std::string kept = CutInHalf(path);
    const tarvin::SettledBalance settled = lines->settled_balance(unit, Password(), detail);
    const std::string named = "无法读取 hsk\\" + std::string(table) + "（";
    EXPECT_EQ(settled.read.Reason().rfind(named, 0), 0u) << settled.read.Reason();
    ASSERT_TRUE(rt::WriteFileBytes(path, kept));
  }
}

// A delete whose backup copy cannot be made deletes nothing and says so, as the supplier and
// other-receivable windows do: a click that does nothing would read as a delete that went.
TEST_F(CustomerHubTest, ADeleteWhoseBackupCannotBeMadeSaysSoAndKeepsTheCustomer) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  const std::string backup = rt::JoinPath(module.TemporaryFolder(), "bf1.edb");
  rt::RemoveFile(backup);
  ASSERT_TRUE(rt::CreateFolder(backup));
  rt::GridMoveCursor(hub.Grid(), 3, 0);
  ExpectBox();
  hub.Delete();
  // The copy and its reason, named as every message names a file, never by the machine's path.
  parties_test::ExpectCopyFailureSaid(script, tarvin::ShownFileName(module.CustomerTable()), "bf1.edb",
                                      "备份失败", module.Context().program_folder);
  EXPECT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明", "王芳", "赵强"}));
  EXPECT_EQ(Texts(Customers()).size(), 4u);
  EXPECT_TRUE(surprises.empty());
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
  // Each names its right, which an operator with 管理员权 grants to the group.
  std::vector<std::string> refusals;
  for (const char* right : {"级别设置", "级别设置", "积分设置", "储值卡充值"})
    refusals.push_back(
        std::string("你没有操作权限\n请拥有管理员权的操作员在操作员权限设置中为您的分组开通“") + right +
        "”权限");
  EXPECT_EQ(parties_test::BoxTexts(script), refusals);
  EXPECT_EQ(Texts(Customers()).size(), 4u);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, TheEditorAddsACustomerAndWritesItIntoTheHub) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  const std::unique_ptr<CustomerEditorWindow> opened = NewEditor(hub);
  CustomerEditorWindow& editor = *opened;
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

// A customer's phone is an item of every sale's 综合, whose items "$" parts: typed into the phone,
// it is refused, naming the field, and what else was typed is stored.
TEST_F(CustomerHubTest, ThePhoneRefusesTheSeparatorOfTheSalesItGoesInto) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  const std::unique_ptr<CustomerEditorWindow> editor = EditRow(hub, 1);
  ExpectBox();
  constexpr int kPhone = 10;  // 联系电话
  Type(*editor, kPhone, "0571$8888");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "联系电话中不能有分隔符“$”");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 1, "联系电话"), "05718888");
  EXPECT_TRUE(surprises.empty());
}

// The customer's number is an item of her documents' 综合 too, and her 上次单据号 goes into the next
// sale's hint there: neither cell takes "$", each naming its field.
TEST_F(CustomerHubTest, TheNumberAndTheLastNumberRefuseTheSeparatorOfTheSalesTheyGoInto) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  const std::unique_ptr<CustomerEditorWindow> editor = EditRow(hub, 1);
  const rt::GridHandle grid = editor->上表格.Grid();
  // The number, typed when a customer is added, refuses it as the last number does below.
  constexpr int kNumber = 1, kLastNumber = 5;
  const rt::FieldDeclaration number = rt::GridCellFieldBinding(grid, CustomerEditorWindow::RowOf(kNumber),
                                                               CustomerEditorWindow::ColumnOf(kNumber));
  EXPECT_EQ(tarvin::EntryTextFault(number, "VIP$1"), "单位编号“VIP$1”中不能有分隔符“$”，请修改");
  ExpectBox();
  Type(*editor, kLastNumber, "PF$9");
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "上次单据号中不能有分隔符“$”");
  EXPECT_EQ(rt::GridCellText(grid, CustomerEditorWindow::RowOf(kLastNumber),
                             CustomerEditorWindow::ColumnOf(kLastNumber)),
            "PF9");
  EXPECT_TRUE(surprises.empty());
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
  const std::unique_ptr<CustomerEditorWindow> opened = NewEditor(hub);
  CustomerEditorWindow& editor = *opened;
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

TEST_F(CustomerHubTest, ModifyAfterSaveRewritesTheSavedCustomerAndLeavesTheFirstOneAlone) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  const auto first = Texts(Customers())[1];
  editor->NewEntry();
  Type(*editor, 2, "周杰伦服饰");
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor->上表格.Handle(), 3, 1, 1));  // 普通
  rt::test::ProcessPendingEvents();
  editor->Save();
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

// A level deleted in the level window leaves its customers their 级别 and 折扣; the editor then
// shows no level beside her, and a change of her phone must not take her discount with it.
TEST_F(CustomerHubTest, AModifyOfACustomerWhoseLevelWasDeletedKeepsHerDiscount) {
  AddThree();
  ASSERT_TRUE(tarvin::LevelSave(module, {LevelRow("普通")}));
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  EXPECT_EQ(rt::GridCellText(editor->右表格.Grid(), 3, 1), "");
  ModifyPhone(*editor, 1, "13911112222");
  EXPECT_EQ(FieldOf(Customers(), 1, "折扣"), "0.8");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, ModifyAfterNewEntryRewritesNoCustomerTheEditorShowedBefore) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  const auto customers = Texts(Customers());
  const auto accounts = Texts(Accounts());
  // 新增 clears the record; 修改 instead of 保存 must not turn 李明 into the new entry.
  editor->NewEntry();
  Type(*editor, 2, "周杰伦服饰");
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor->上表格.Handle(), 3, 1, 1));  // 普通
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(Modify(*editor), "编号不存在，请修改");
  EXPECT_EQ(Texts(Customers()), customers);
  EXPECT_EQ(Texts(Accounts()), accounts);
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 1), "李明");
  // 保存 still adds the entry, and 修改 then rewrites it.
  editor->Save();
  EXPECT_EQ(Texts(Customers()).size(), customers.size() + 1);
  Type(*editor, 3, "周先生");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 4, "联系人"), "周先生");
  EXPECT_EQ(Texts(Customers())[1], customers[1]);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, EditingAndDeletingAfterTheRegionFilterKeepWhatHiddenColumnsHold) {
  AddThree();
  // His contact data typed and his opening 挂账金额 put back to 0 in the editor (its detail account
  // follows), so nothing holds him when he is deleted.
  namespace cf = tarvin::customer_field;
  constexpr int kContact = 2;  // 联系人
  constexpr int kAddress = 6;  // 单位地址
  ModifyCustomer(
      "800001",
      {{kContact, "李先生"}, {kAddress, "人民路1号"}, {cf::k快捷方式 - 1, "lm"}, {cf::k挂账金额 - 1, "0"}});
  tarvin::CustomerHubWindow& hub = Open();
  // 列调整 hides name, contact, address, region and quick code.
  HideColumns(hub, {1, 2, 6, 10, 13});
  hub.OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub.Query();
  query.分类组合框.SetListIndex(0);
  query.客户区域组合框.SetListIndex(0);  // 城东: 李明, hidden cells filled too
  ASSERT_EQ(rt::GridRowCount(hub.Grid()), 2);
  ASSERT_EQ(rt::GridCellText(hub.Grid(), 1, 6), "人民路1号");
  auto editor = EditRow(hub, 1);
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), 6, 1), "人民路1号");
  ModifyPhone(*editor, 1, "13911111111");
  EXPECT_EQ(FieldOf(Customers(), 1, "联系人"), "李先生");
  EXPECT_EQ(FieldOf(Customers(), 1, "单位地址"), "人民路1号");
  EXPECT_EQ(FieldOf(Customers(), 1, "所属区域"), "城东");
  EXPECT_EQ(FieldOf(Customers(), 1, "快捷方式"), "lm");
  EXPECT_EQ(FieldOf(Customers(), 1, "单位名称"), "李明");
  // 删除 on the filtered row takes the customer with the account of its stored name.
  editor.reset();
  hub.Delete();
  EXPECT_EQ(Texts(Customers()).size(), 3u);
  EXPECT_EQ(Texts(Accounts()).size(), 3u);
  EXPECT_EQ(rt::GridRowCount(hub.Grid()), 1);
  EXPECT_TRUE(surprises.empty());
}

// 列调整 unticks 单位编号: a row the region filter lists still knows its customer. 修改 opens that
// customer, a rename in another window rewrites the row (no second row), 删除 takes him.
TEST_F(CustomerHubTest, ARegionRowKnowsItsCustomerWithTheNumberColumnHidden) {
  AddCustomer({"800001", "李明", "", "金卡", "", "", "", "0", "0", "", "城东"});
  AddCustomer({"800002", "王芳", "", "普通", "", "", "", "0", "0", "", "城东"});
  tarvin::CustomerHubWindow& hub = Open();
  HideColumns(hub, {0});
  ASSERT_EQ(rt::GridColumnWidth(hub.Grid(), 0), 0);
  hub.OpenQuery();
  tarvin::CustomerQueryWindow& query = *hub.Query();
  query.分类组合框.SetListIndex(0);
  query.客户区域组合框.SetListIndex(0);
  ASSERT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明", "王芳"}));
  auto editor = EditRow(hub, 2);
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), CustomerEditorWindow::RowOf(1), 1), "800002");
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), CustomerEditorWindow::RowOf(2), 1), "王芳");
  editor.reset();
  ModifyCustomer("800001", {{1, "李明明"}});
  EXPECT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明明", "王芳"}));
  rt::GridMoveCursor(hub.Grid(), 2, 1);
  hub.Delete();
  ASSERT_EQ(Texts(Customers()).size(), 2u);
  EXPECT_EQ(FieldOf(Customers(), 1, "单位名称"), "李明明");
  EXPECT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明明"}));
  EXPECT_TRUE(surprises.empty());
}

// The row-identity sweep over the hub's lists: the whole list, a region's and a level's, with
// 单位编号 and 单位名称 hidden and two customers alike in every other field. 修改 through the editor
// the row opens and 删除 act on the row's customer.
TEST_F(CustomerHubTest, EveryCustomerListActsOnTheCustomerOfTheRowShown) {
  AddCustomer({"800001", "李明", "", "金卡", "", "", "", "0", "0", "", "城东"});
  AddCustomer({"800002", "王芳", "", "金卡", "", "", "", "0", "0", "", "城东"});
  AddCustomer({"800003", "赵强", "", "普通", "", "", "", "0", "0", "", ""});
  const testing_support::FolderSnapshot start(folder.path());
  const auto stored = [this] { return row_identity::RecordTexts(Texts(Customers())); };

  // filter: -1 none, else 分类组合框's choice with its first value.
  const auto window = [&](const std::string& name, int filter) {
    return row_identity::ListWindow{
        name,
        [this, filter, &start, stored] {
          if (tarvin::CustomerHubWindow* open = module.Hub()) open->form.Destroy();
          start.Restore();
          tarvin::CustomerHubWindow& hub = Open();
          HideColumns(hub, {0, 1});
          if (filter >= 0) {
            hub.OpenQuery();
            hub.Query()->分类组合框.SetListIndex(filter);
            hub.Query()->客户区域组合框.SetListIndex(0);
          }
          const std::vector<std::string> records = stored();
          return std::vector<row_identity::Twin>{{1, records[0]}, {2, records[1]}};
        },
        [this](int row) { return row_identity::ShownCells(module.Hub()->Grid(), row); },
        stored,
        {{"修改",
          [this](int row) {
            auto editor = EditRow(*module.Hub(), row);
            Type(*editor, 10, "13911111111");
            Modify(*editor);
          },
          true},
         {"删除", [this](int row) {
            rt::GridMoveCursor(module.Hub()->Grid(), row, 2);
            module.Hub()->Delete();
          }}}};
  };
  row_identity::Sweep(
      {window("公司客户设置", -1), window("公司客户设置 区域查询", 0), window("公司客户设置 级别查询", 1)});
  EXPECT_TRUE(surprises.empty());
}

// A card's money is booked under its holder's name (储值金\\王芳): a rename in the editor takes the
// opening's lines along, so the top-up after it books under the same one detail and the card's
// 400 stand in the books as one balance.
// A settled customer deleted leaves her 应收账款 detail in the books as history: the editor's save
// of a new customer of her name says what keeps the name and what to do, and another name is saved.
TEST_F(CustomerHubTest, ANewCustomerOfADeletedOnesKeptNameIsToldWhyAndTakesAnother) {
  AddThree();
  testing_support::BookSettledDetail(tarvin::AccountingModule(context), "应收账款", "王芳", 80);
  tarvin::CustomerHubWindow& hub = Open();
  rt::GridMoveCursor(hub.Grid(), 2, 0);
  hub.Delete();
  ASSERT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明", "赵强"}));
  const std::unique_ptr<CustomerEditorWindow> opened = NewEditor(hub);
  CustomerEditorWindow& editor = *opened;
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor.上表格.Handle(), 3, 1, 1));  // 普通
  rt::test::ProcessPendingEvents();
  const auto customers = Texts(Customers());
  const auto accounts = Texts(Accounts());
  Type(editor, 2, "王芳");
  ExpectBox();
  editor.Save();
  EXPECT_EQ(
      parties_test::BoxTexts(script).back(),
      "名称重复，请修改\n明细科目应收账款\\王芳是已删除客户“王芳”留在账中的历史，新客户不能使用这个名称\n" +
          std::string(tarvin::kKeptNameWayForward));
  EXPECT_EQ(Texts(Customers()), customers);
  EXPECT_EQ(Texts(Accounts()), accounts);
  Type(editor, 2, "王芳二");
  editor.Save();
  EXPECT_EQ(Column(hub.Grid(), 1), (std::vector<std::string>{"李明", "赵强", "王芳二"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, ACustomerRenamedWithCardMoneyKeepsOneStoredValueDetail) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  tarvin::CardWindow cards(module, hub.form.Handle());
  ASSERT_TRUE(cards.Create());
  parties_test::EnterCard(cards, {"800002", "K002", "王芳", "6688", "300"});
  ExpectBox(rt::kAnswerCancel);  // no receipt
  cards.Open();
  auto editor = EditRow(hub, 2);
  Type(*editor, 2, "王芳芳");
  EXPECT_EQ(Modify(*editor), "成功！");
  editor.reset();
  rt::GridMoveCursor(cards.Grid(), 1, 0);
  tarvin::CardTopUpWindow top_up(cards);
  ASSERT_TRUE(top_up.Create());
  top_up.编辑框5.SetText("100");
  ExpectBox();               // 充值成功
  ExpectBox(rt::kAnswerNo);  // no receipt
  top_up.TopUp();
  EXPECT_EQ(FieldOf(Customers(), 2, "储值金额"), "400");
  std::map<std::string, double> stored_value;
  for (const auto& row : Texts(module.VoucherTable()))
    if (row[7] == "储值金") stored_value[row[9]] += rt::TextToNumber(row[11]) - rt::TextToNumber(row[10]);
  EXPECT_EQ(stored_value, (std::map<std::string, double>{{"王芳芳", 400.0}}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerHubTest, ModifyKeepsWhatAnotherWindowSavedAndRefusesACustomerThatWent) {
  AddThree();
  tarvin::CustomerHubWindow& hub = Open();
  auto editor = EditRow(hub, 1);
  // The card window opens 李明's card while the editor shows him: the hub follows.
  tarvin::CardWindow cards(module, hub.form.Handle());
  ASSERT_TRUE(cards.Create());
  parties_test::EnterCard(cards, {"800001", "K001", "李明", "6688", "200"});
  ExpectBox(rt::kAnswerCancel);  // no receipt
  cards.Open();
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 5), "K001");
  EXPECT_EQ(rt::GridCellText(hub.Grid(), 1, 8), "200");
  Type(*editor, 7, "人民路2号");
  EXPECT_EQ(Modify(*editor), "成功！");
  EXPECT_EQ(FieldOf(Customers(), 1, "单位地址"), "人民路2号");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值卡号"), "K001");
  EXPECT_EQ(FieldOf(Customers(), 1, "储值金额"), "200");
  EXPECT_NE(FieldOf(Customers(), 1, "储值密码"), "");

  // Another editor's step moves on; the hub deletes 王芳 while this editor still shows her.
  editor->Next();
  EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), 1, 1), "王芳");
  ASSERT_EQ(tarvin::CustomerDelete(module, "800002").outcome, tarvin::CustomerOutcome::kDone);
  EXPECT_EQ(hub.RowOfCustomer("800002"), 0);
  const auto before = Texts(Customers());
  Type(*editor, 3, "王女士");
  EXPECT_EQ(Modify(*editor), "编号不存在，请修改");
  EXPECT_EQ(Texts(Customers()), before);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
