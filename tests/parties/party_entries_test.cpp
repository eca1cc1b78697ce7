// A walk over the customer area's windows: every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "parties/card_windows.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_query_window.h"
#include "parties/level_window.h"
#include "parties/other_receivable_window.h"
#include "parties/party_tables.h"
#include "parties/points_window.h"
#include "parties/region_window.h"
#include "parties/supplier_category_window.h"
#include "parties/supplier_window.h"
#include "parties_fixture.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class PartyEntriesTest : public parties_test::PartiesFixture {
 protected:
  PartyEntriesTest() {
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
  }
  void Check(rt::HWND form, const std::string& name) {
    entry_walk::ExpectEntriesDeclared(form, name, registry);
  }
  void CloseModuleWindows();
  void WalkPartyWindows();
  void WalkSettingWindows();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(PartyEntriesTest, EveryBoxOfThePartyWindowsTakesNoMoreThanItsFieldHolds) { WalkPartyWindows(); }

// The settings windows the customer hub and the supplier window open.
TEST_F(PartyEntriesTest, EveryBoxOfThePartySettingWindowsTakesNoMoreThanItsFieldHolds) {
  WalkSettingWindows();
}

TEST_F(PartyEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddRegion(10001, "城东");
  AddCustomer({"800001", "李明", "", "", "", "", "", "", "", "", "城东"});
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] {
    WalkPartyWindows();
    WalkSettingWindows();
  });
}

TEST_F(PartyEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddRegion(10001, "城东");
  AddCustomer({"800001", "李明", "", "", "", "", "", "", "", "", "城东"});
  write_refusal::Options options{folder.path(), "客户"};
  // 修改 changes the record 保存 stored just before: with the table refusing, that 保存 stored
  // nothing, so 修改 has no chosen record and asks for one (nothing written).
  const std::string follows = "修改 follows a refused 保存: 请选择修改对象, nothing written";
  options.open_findings = {{"供应商 | 修改 | gyk/gysz.edb", follows},
                           {"供应商 | 修改 | hsk/slkm.edb", follows},
                           {"其他应收 | 修改 | gyk/yssz.edb", follows},
                           {"其他应收 | 修改 | hsk/slkm.edb", follows}};
  write_refusal::SweepRefusedWrites(options, [this] {
    WalkPartyWindows();
    WalkSettingWindows();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(PartyEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddRegion(10001, "城东");
  AddCustomer({"800001", "李明", "", "", "", "", "", "", "", "", "城东"});
  said_stored::WalkOptions options{folder.path(), Password()};
  options.kept_by_no_save = {
      {"客户", "编号预留 is the next number 新建 puts in 客户资料编辑, whose own 保存 stores it"},
      {"客户查询", "客户查询编辑框 is the text the hub's rows are searched for"}};
  options.saves = {{"储值卡充值", "确定"}};
  said_stored::SweepWalk(options, [this] {
    WalkPartyWindows();
    WalkSettingWindows();
  });
}

void PartyEntriesTest::CloseModuleWindows() {
  if (module.Hub() != nullptr) module.Hub()->form.Destroy();
  if (module.Suppliers() != nullptr) module.Suppliers()->form.Destroy();
  if (module.OtherReceivables() != nullptr) module.OtherReceivables()->form.Destroy();
}

void PartyEntriesTest::WalkPartyWindows() {
  const entry_walk::AtEnd closed([this] { CloseModuleWindows(); });
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  module.OpenCustomerModule(tarvin::PartyKind::kCustomers);
  ASSERT_NE(module.Hub(), nullptr);
  Check(module.Hub()->form.Handle(), "客户");
  module.OpenCustomerModule(tarvin::PartyKind::kSuppliers);
  ASSERT_NE(module.Suppliers(), nullptr);
  Check(module.Suppliers()->form.Handle(), "供应商");
  module.OpenCustomerModule(tarvin::PartyKind::kOtherReceivables);
  ASSERT_NE(module.OtherReceivables(), nullptr);
  Check(module.OtherReceivables()->form.Handle(), "其他应收");
}

void PartyEntriesTest::WalkSettingWindows() {
  const entry_walk::AtEnd closed([this] { CloseModuleWindows(); });
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  const auto check = [this](auto& window, const std::string& name) {
    ASSERT_TRUE(window.Create()) << name;
    window.form.Show();
    rt::test::ProcessPendingEvents();
    Check(window.form.Handle(), name);
  };
  tarvin::RegionWindow regions(module, 0);
  check(regions, "销售区域");
  tarvin::LevelWindow levels(module, 0);
  check(levels, "客户级别");
  tarvin::PointsWindow points(module, 0);
  check(points, "积分设置");
  tarvin::CardWindow cards(module, 0);
  check(cards, "储值卡");
  tarvin::CardTopUpWindow top_up(cards);
  check(top_up, "储值卡充值");
  module.OpenCustomerModule(tarvin::PartyKind::kCustomers);
  tarvin::CustomerQueryWindow query(*module.Hub());
  check(query, "客户查询");
  // Each filter of the query: the values it offers, then the customers it puts in the hub.
  for (const int kind : {0, 1, 2}) {
    ASSERT_TRUE(rt::test::ChooseComboItem(query.分类组合框.Handle(), kind));
    rt::test::ProcessPendingEvents();
    Check(query.form.Handle(), "客户查询(" + query.分类组合框.Text() + ")");
    if (query.客户区域组合框.Count() == 0) continue;
    ASSERT_TRUE(rt::test::ChooseComboItem(query.客户区域组合框.Handle(), kind == 2 ? 1 : 0));
    rt::test::ProcessPendingEvents();
    Check(module.Hub()->form.Handle(), "客户(" + query.分类组合框.Text() + ")");
  }
  module.OpenCustomerModule(tarvin::PartyKind::kSuppliers);
  tarvin::SupplierCategoryWindow categories(*module.Suppliers());
  check(categories, "供应商分类");
  // A category's new name is asked for in an input box: 标题's width and no "\\" of the paths.
  categories.供应分类树型框.AddItem(-1, "布料");
  categories.供应分类树型框.SetSelection(0);
  entry_walk::ExpectWalkedInputBox(script, "修改供应商分类名称", registry);
  categories.Rename();
  EXPECT_EQ(script.Pending(), 0);
}

// 客户资料编辑 as the hub opens it to add and to modify: each cell of its record card declares the
// customer field it shows, and a typed text stops at that field's width, not at its column's.
TEST_F(PartyEntriesTest, EveryCellOfTheCustomerEditorTakesNoMoreThanItsFieldHolds) {
  context.rights = {{"积分设置", "储值卡充值", "级别设置"}, {1, 1, 1}};
  AddCustomer({"800001", "李明"});
  module.OpenCustomerModule(tarvin::PartyKind::kCustomers);
  ASSERT_NE(module.Hub(), nullptr);
  tarvin::CustomerHubWindow& hub = *module.Hub();
  using Editor = tarvin::CustomerEditorWindow;
  namespace cf = tarvin::customer_field;
  for (const bool add : {true, false}) {
    // The hub opens its editor modally; closed at once, the test makes its own to walk.
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    rt::GridMoveCursor(hub.Grid(), 1, 0);
    add ? hub.New() : hub.Modify();
    Editor editor(hub);
    ASSERT_TRUE(editor.Create());
    editor.form.Show();
    rt::test::ProcessPendingEvents();
    Check(editor.form.Handle(), add ? "客户资料编辑(新增)" : "客户资料编辑(修改)");
    // 联系人 (20 bytes) and 单位地址 (80) share a column.
    const rt::HWND record = editor.上表格.Handle();
    const std::string eleven = "一二三四五六七八九十百";
    ASSERT_TRUE(rt::test::TypeIntoGridCell(record, Editor::RowOf(3), Editor::ColumnOf(3), eleven));
    EXPECT_EQ(rt::GridCellText(record, Editor::RowOf(3), Editor::ColumnOf(3)), eleven.substr(0, 20));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(record, Editor::RowOf(7), Editor::ColumnOf(7), eleven));
    EXPECT_EQ(rt::GridCellText(record, Editor::RowOf(7), Editor::ColumnOf(7)), eleven);
    // A figure the reader reads keeps whatever is typed for the save to refuse or read.
    EXPECT_EQ(rt::GridCellMaxLength(record, Editor::RowOf(cf::k积分), Editor::ColumnOf(cf::k积分)), 0);
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
