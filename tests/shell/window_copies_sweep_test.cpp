// Windows that hold a copy of another window's record, swept: each window is opened on a record and
// given a change of its own, the record is renamed or deleted elsewhere by every path the key
// registry declares for its kind (the routine the other window calls), and the first window's save
// is pressed. Afterwards no file of the shop holds the old name, a deleted record is not written
// back, and the window either said what it refused (writing nothing) or saved under the new name.
// A kind with paths that no window here holds is named with why, so a new kind is swept or named;
// and every window of the window index is a row, a test that sweeps it, or named with why not, so
// the reach is counted per window, not per kind. A 经手人 chosen in 商品单据 meets the employees'
// paths at its posting.
// The accounting units, which no key kind declares, are swept the same way over 核算单位设置's
// routines: the rights window's unit pairs and the unit the login keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/vouchers/voucher_window.h"
#include "admin/admin_entry.h"
#include "admin/operator_groups.h"
#include "admin/rights_window.h"
#include "admin/unit_import.h"
#include "commission/commission_entry.h"
#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/key_settings.h"
#include "core/operator_table.h"
#include "documents/doc_workflow.h"
#include "documents/posting/chosen_staff.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/window/document_window.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "goods/goods_entry.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/other_receivable_window.h"
#include "parties/parties_entry.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "parties/supplier_window.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_window.h"
#include "round_trip_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/win/window.h"
#include "shell/main_window.h"
#include "shell/testing/shell_testing.h"
#include "shell_fixture.h"
#include "stock/goods_matrix.h"
#include "stock/kit_window.h"
#include "stock/stock_list.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/warehouse_changes.h"
#include "support/data_set_state.h"
#include "support/document_posting.h"
#include "support/stored_goods.h"

namespace {

using round_trip::AnswerEveryBox;
using tarvin::KeyKind;
using tarvin::KeyPath;
using tarvin::KeyRef;
namespace cf = tarvin::customer_field;

std::string U8(const std::string& gbk) { return rt::GbkToUtf8(gbk); }

// Every place below the program folder that holds `text` in a record or a file, apart from the
// program's own areas and the whole-file copies a change takes before it writes (history).
std::vector<std::string> PlacesHolding(const std::string& program_folder,
                                       const testing_support::DataSetKeys& keys, const std::string& text) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(program_folder)) {
    const std::string name = entry.path().filename().string();
    const bool own = std::any_of(std::begin(tarvin::kProgramOwnAreas), std::end(tarvin::kProgramOwnAreas),
                                 [&](std::string_view area) { return rt::Utf8ToGbk(name) == area; });
    if (!own && name != "bak" && name != "lsk") entries.push_back(rt::Utf8ToGbk(name));
  }
  std::vector<std::string> places;
  const testing_support::DataSetState state =
      testing_support::ReadDataSetState(program_folder, entries, keys);
  for (const auto& [path, file] : state.files)
    for (const std::string& line : file.lines)
      if (line.find(text) != std::string::npos) {
        places.push_back(U8(path + ": " + line.substr(0, 200)));
        break;
      }
  return places;
}

testing_support::DataSetKeys KeysOf(const tarvin::SharedContext& context) {
  const rt::ScopedSecret tables = tarvin::TablePassword(context);
  const rt::ScopedSecret settings = tarvin::SettingsPassword(context);
  return {std::string(tables.View()), std::string(settings.View())};
}

// A window opened on a record, holding its copy: `save` presses the window's own save. `holds`, where
// the window reads its record again on the table signal, says whether it still shows the key's
// record: one that no longer does has nothing to refuse at its save.
struct HeldCopy {
  std::function<void()> save;
  std::function<void()> close;
  std::function<bool()> holds;
};

class WindowCopiesSweep : public round_trip::RoundTripTest {
 protected:
  const tarvin::KeyHolderRegistry& Registry() { return Context().key_holders; }

  // 客户资料编辑 opened from the hub's row of the customer, its quick code typed.
  HeldCopy OpenCustomerEditor(const KeyRef& key) {
    tarvin::CustomerModule& customers = globals->Customers();
    customers.OpenCustomerModule(1);
    rt::test::ProcessPendingEvents();
    tarvin::CustomerHubWindow* hub = customers.Hub();
    if (hub == nullptr) return {};
    const rt::GridHandle list = hub->Grid();
    for (int row = 1; row < rt::GridRowCount(list); ++row)
      if (rt::GridCellText(list, row, 0) == key.code) rt::GridMoveCursor(list, row, 0);
    hub->Modify();  // its own editor is ended at once; the sweep drives one of its own
    auto editor = std::make_shared<tarvin::CustomerEditorWindow>(*hub);
    if (!editor->Create()) return {};
    editor->form.Show();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(rt::GridCellText(editor->上表格.Grid(), 0, 1), key.code);
    EXPECT_TRUE(rt::test::TypeIntoGridCell(editor->上表格.Handle(),
                                           tarvin::CustomerEditorWindow::RowOf(cf::k快捷方式),
                                           tarvin::CustomerEditorWindow::ColumnOf(cf::k快捷方式), "sweep"));
    return {[editor] { editor->Modify(); },
            [editor, hub] {
              editor->form.Destroy();
              hub->form.Destroy();
            }};
  }

  // 供应商设置 or 其他应收款设置 with the party's row chosen (its record page filled), its phone typed.
  template <typename Window>
  HeldCopy OpenPartyWindow(const KeyRef& key, tarvin::PartyKind kind,
                           Window* (tarvin::CustomerModule::*window)() const, rt::GridControl Window::*grid,
                           rt::EditBox Window::*phone) {
    tarvin::CustomerModule& customers = globals->Customers();
    customers.OpenCustomerModule(kind);
    rt::test::ProcessPendingEvents();
    Window* w = (customers.*window)();
    if (w == nullptr) return {};
    if constexpr (std::is_same_v<Window, tarvin::SupplierWindow>) {
      // A supplier filed under no category is listed by the quick query of its quick code, given
      // by the supplier window's own modify.
      tarvin::PartyTexts loaded;
      {
        rt::TableFile table;
        EXPECT_TRUE(customers.OpenTable(customers.SupplierTable(), table));
        EXPECT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("单位编号", key.code)));
        loaded = tarvin::ReadPartyTexts(table);
      }
      tarvin::PartyTexts quick = loaded;
      quick[2] = "sw" + key.code;
      EXPECT_EQ(tarvin::PartyModify(customers, kind, loaded, quick).outcome, tarvin::PartyOutcome::kDone);
      w->供应查询编辑框.SetText(quick[2]);
      rt::GridMoveCursor(w->供应查询表.Grid(), 1, 0);
      w->OpenQueried();
      rt::test::ProcessPendingEvents();
    }
    int found = 0;
    for (int row = 1; row < rt::GridRowCount(w->Grid()); ++row)
      if (rt::GridCellText(w->Grid(), row, 0) == key.code) found = row;
    EXPECT_GT(found, 0) << U8(key.name);
    EXPECT_TRUE(rt::test::ClickGridCell((w->*grid).Handle(), found, 0));
    rt::test::ProcessPendingEvents();
    // A number's key is its code: the record page shows it in the number box.
    EXPECT_EQ(key.name == key.code ? w->编号编辑框11.Text() : w->名称编辑框11.Text(), key.name);
    (w->*phone).SetText("8800");
    return {[w] { w->Modify(); }, [w] { w->form.Destroy(); }};
  }

  // 花名册's card opened by 修改 on the employee's row (the roster's last, where an addition goes).
  HeldCopy OpenRosterCard(const KeyRef& key) {
    globals->Personnel().OpenPersonnelRecords();
    tarvin::RosterWindow* roster = globals->Personnel().Roster();
    if (roster == nullptr) return {};
    roster->RefreshRoster();
    roster->SelectRow(roster->RowCount() - 1);
    roster->RosterCommand(2);  // 修改
    tarvin::RecordEditorWindow* card = roster->Editor();
    if (card == nullptr) return {};
    EXPECT_EQ(card->LoadedNumber().value_or(""), key.code);
    return {[card] { card->RunEditorCommand(2); }, [this] { globals->Personnel().CloseRoster(); }};
  }

  // 二级商品库存单表编辑 as the stock navigator opens it on the goods item `code`, the warehouse
  // `warehouse` chosen in its list (the first when empty), a quantity typed for the item.
  // 商品库存编辑导航 on the program's goods module, the item's row current.
  std::shared_ptr<tarvin::StockNavigatorWindow> OpenStockNavigator(const std::string& code) {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    auto navigator = std::make_shared<tarvin::StockNavigatorWindow>(Ui(tarvin::ui::SubApplication::kGoods),
                                                                    goods, tarvin::StockViewKind::kAll);
    if (!navigator->Create()) return nullptr;
    navigator->form.Show();
    rt::test::ProcessPendingEvents();
    const rt::GridHandle list = navigator->库存总表.Grid();
    int row = 0;
    for (int r = 2; r < rt::GridRowCount(list); ++r)
      if (rt::GridCellText(list, r, 0) == code) row = r;
    EXPECT_GT(row, 0) << U8(code);
    navigator->MoveToRow(row);
    rt::test::ProcessPendingEvents();
    return navigator;
  }

  // A sample warehouse, made by the warehouse window's addition.
  std::optional<KeyRef> AddWarehouseKey() {
    const tarvin::KeySample* sample = Registry().SampleOf(KeyKind::kWarehouse);
    EXPECT_NE(sample, nullptr);
    return sample == nullptr ? std::nullopt : sample->add(Context(), ++keys_made_);
  }
  // The shop open with 10 of the item bought into 主仓库, and a sample warehouse after it.
  std::optional<KeyRef> WarehouseWithTen() {
    OpenShop();
    SettleWalkIn(tarvin::DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
    return AddWarehouseKey();
  }

  // The navigator's own sheet 明细表 on the warehouse, a figure typed.
  HeldCopy OpenNavigatorSheet(const std::string& warehouse) {
    const std::shared_ptr<tarvin::StockNavigatorWindow> navigator = OpenStockNavigator(code_);
    if (navigator == nullptr) return {};
    const int index = navigator->仓库名称框.FindItem(warehouse);
    EXPECT_GE(index, 0) << U8(warehouse);
    navigator->仓库名称框.SetListIndex(index);
    navigator->SelectNavigatorWarehouse();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(rt::GridCellText(navigator->明细表.Grid(), 0, tarvin::matrix_column::kQuantity), warehouse);
    EXPECT_TRUE(
        rt::test::TypeIntoGridCell(navigator->明细表.Handle(), 2, tarvin::matrix_column::kQuantity, "7"));
    tarvin::GoodsModule& goods = globals->Goods();
    return {[navigator] { navigator->SaveSheet(); },
            [navigator, &goods] {
              navigator->form.Destroy();
              goods.CloseAllTables();
            }};
  }

  HeldCopy OpenStockSheet(const std::string& code, const std::string& warehouse,
                          std::shared_ptr<tarvin::StockSheetWindow>* opened = nullptr) {
    tarvin::GoodsModule& goods = globals->Goods();
    const std::shared_ptr<tarvin::StockNavigatorWindow> navigator = OpenStockNavigator(code);
    if (navigator == nullptr) return {};
    auto sheet = std::make_shared<tarvin::StockSheetWindow>(
        goods, tarvin::StockSheetOpener{navigator->库存总表.Grid(), 1});
    if (!sheet->Create(navigator->Handle())) return {};
    sheet->form.Show();
    if (!warehouse.empty()) {
      const int index = sheet->仓库选择.FindItem(warehouse);
      EXPECT_GE(index, 0) << U8(warehouse);
      sheet->仓库选择.SetListIndex(index);
      sheet->SelectSheetWarehouse();
    }
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(rt::test::TypeIntoGridCell(sheet->单表.Handle(), 2, 2, "7"));
    EXPECT_EQ(sheet->商品编号框.Text(), code);
    if (opened != nullptr) *opened = sheet;
    return {[sheet] { sheet->Save(); },
            [sheet, navigator, &goods] {
              sheet->form.Destroy();
              navigator->form.Destroy();
              goods.CloseAllTables();
            }};
  }

  // 商品录入 with the item's row chosen in its navigator (the editor loads it), its name changed.
  HeldCopy OpenGoodsEditor(const KeyRef& key) {
    std::shared_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    if (navigator == nullptr) return {};
    tarvin::GoodsEditor* editor = navigator->Editor();
    const rt::GridHandle list = navigator->List();
    int row = 0;
    for (int r = 1; r < rt::GridRowCount(list); ++r)
      for (int column = 0; column < rt::GridColumnCount(list) && row == 0; ++column)
        if (rt::GridCellText(list, r, column) == key.name) row = r;
    EXPECT_GT(row, 0) << U8(key.name);
    EXPECT_TRUE(rt::test::ClickGridCell(list, row, 1));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(editor->编号框.Text(), key.name);
    editor->名称框.SetText("扫查改名");
    return {
        [navigator] {
          EXPECT_TRUE(rt::test::ClickToolbarButton(navigator->Editor()->商品录入条1.Handle(), 2));  // 修改
          rt::test::ProcessPendingEvents();
        },
        [this, navigator] {
          navigator->Editor()->form.Destroy();
          navigator->form.Destroy();
          globals->Goods().CloseAllTables();
        },
        [navigator, code = key.name] { return navigator->Editor()->编号框.Text() == code; }};
  }

  // 套件合成 with a kit of the item (its one component, composed by the kit window) opened from its
  // row of the kit list, its pieces changed: a rename elsewhere follows the stored kit, and the
  // window's save must not write the old code back.
  HeldCopy OpenKitWindow(const KeyRef& key) {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    const std::string kit = "KT" + std::to_string(keys_made_);
    testing_support::StoreGoodsItem(goods, {.code = kit, .name = "扫查套件", .units = "套", .kit = true});
    testing_support::ComposeKit(goods, kit, key.name + "*综合*综合*1*综合");
    auto window =
        std::make_shared<tarvin::KitWindow>(globals->UiInstance(tarvin::ui::SubApplication::kGoods), goods);
    if (!window->Create()) return {};
    window->form.Show();
    rt::test::ProcessPendingEvents();
    const rt::GridHandle list = window->套餐导航表.Grid();
    int row = 0;
    for (int r = 1; r < rt::GridRowCount(list) && row == 0; ++r)
      if (rt::GridCellText(list, r, tarvin::kit_list_column::kCode) == kit) row = r;
    EXPECT_GT(row, 0) << U8(kit);
    rt::GridMoveCursor(list, row, 0);
    window->OpenCurrentKit();
    const rt::GridHandle edit = window->套餐编辑表.Grid();
    EXPECT_EQ(rt::GridCellText(edit, 1, tarvin::kit_edit_column::kCode), key.name);
    rt::GridSetCellText(edit, 1, tarvin::kit_edit_column::kQuantity, "3");
    return {[window] {
              rt::test::Mouse(window->Handle(), rt::test::MouseAction::kClick,
                              window->add_or_save.Left() + window->add_or_save.Width() / 2,
                              window->add_or_save.Top() + window->add_or_save.Height() / 2);
              rt::test::ProcessPendingEvents();
            },
            [window, &goods] {
              window->form.Destroy();
              goods.CloseAllTables();
            }};
  }

  // 商品单据 of the area, its type chosen as the user chooses it, the warehouse `warehouse` chosen
  // from its list (the type's own when empty); with `line`, a line of the shop's goods item gone in
  // as line entry leaves it (the draft stored first, the line, the draft saved).
  tarvin::DocumentWindow& OpenDocument(tarvin::DocumentMode mode, const std::string& type,
                                       const std::string& warehouse, bool line) {
    tarvin::DocumentWindow& w = OpenDocumentArea(mode);
    EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type)))
        << U8(type);
    if (!warehouse.empty()) {
      w.OpenWarehouseList();
      const int item = w.变动列表框.FindItem(warehouse);
      EXPECT_GE(item, 0) << U8(warehouse);
      EXPECT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), item));
      EXPECT_EQ(w.HeaderCell(2, 1), warehouse);
    }
    if (line) {
      // 商品明细 stores the draft first (line entry, whose hook is unset here, closes at once).
      EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
      rt::test::ProcessPendingEvents();
      EXPECT_FALSE(w.EditingNumber().empty());
      const rt::GridHandle grid = w.物流高级表.Grid();
      tarvin::SetGridLine(grid, rt::GridAppendRow(grid), Line(code_, "T恤", 1, 50));
      w.SumDocLines();
      w.SaveDraftFromWindow();
    }
    return w;
  }

  // 执行 on the toolbar; a checkout that opens is settled in cash as the user settles it.
  static void Execute(tarvin::DocumentWindow& w) {
    EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kExecute));
    rt::test::ProcessPendingEvents();
    const rt::HWND checkout = rt::test::FindForm("结账");
    if (checkout == 0) return;
    rt::test::Type(rt::FindControl(checkout, "收现框"), w.BottomCell(0, 3));
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    if (const rt::HWND still = rt::test::FindForm("结账"); still != 0) CloseWindow(still);
  }

  // The document window's presses that write the pending document on screen or execute it.
  struct DocumentPress {
    const char* name;
    int button;  // its toolbar button; -1: no button of its own
    std::function<void(tarvin::DocumentWindow&)> press;
    // Only a sale's lines take commission rates.
    bool sales_only = false;
    // The window offers it: a button the type makes unavailable (删除 of a new sale) is none.
    bool Offered(tarvin::DocumentWindow& w) const {
      if (sales_only && w.State().setup.Mode() != tarvin::DocumentMode::kSales) return false;
      return button < 0 || w.单据工具条.ButtonCaption(button) != tarvin::kUnavailable;
    }
  };
  static std::vector<DocumentPress> DocumentPresses() {
    const auto click = [](int index) {
      return [index](tarvin::DocumentWindow& w) {
        EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), index));
        rt::test::ProcessPendingEvents();
      };
    };
    using tarvin::doc_button::kDelete;
    using tarvin::doc_button::kExecute;
    using tarvin::doc_button::kLines;
    using tarvin::doc_button::kModify;
    using tarvin::doc_button::kWorkflow;
    return {
        // What a choice of party, staff or discount does with a document that has lines.
        {"保存草稿", -1, [](tarvin::DocumentWindow& w) { w.SaveDraftFromWindow(); }},
        {"修改", kModify, click(kModify)},
        {"执行", kExecute, [](tarvin::DocumentWindow& w) { Execute(w); }},
        {"删除", kDelete, click(kDelete)},
        // 商品明细 again: line entry stores the draft before it opens.
        {"商品明细", kLines, click(kLines)},
        // The type's next step (送验, 执行订货, …) where it has one.
        {"单据流转", kWorkflow, click(kWorkflow)},
        // What a choice of salesperson or customer does under commission by region and goods
        // (提成方式 2): the lines are rated again and the draft rewritten.
        {"提成重算", -1, [](tarvin::DocumentWindow& w) { w.RecomputeDocumentCommission(); }, true},
    };
  }

  // 提成方案管理's option 2 (commission by region and goods), under which a sale's choice of
  // salesperson or customer rates its lines again.
  void UseCommissionByRegionAndGoods() {
    ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(Context().commission_folder, "tc.ini"), "tcfa", "xzfa", "2"));
  }

  // The document on screen posted as another window posts it (under its own number), by the engine.
  tarvin::KeyPathResult PostElsewhere(tarvin::DocumentWindow& w) {
    const tarvin::DocumentState& s = globals->Documents().State();
    tarvin::PostingDocument d;
    d.type = s.identity.Type();
    d.mode = s.setup.Mode();
    d.date = rt::Today();
    d.boxes = tarvin::DateBoxesOf(d.date);
    d.number = w.EditingNumber();
    d.editing = d.number;
    d.party = w.HeaderCell(1, 1);
    d.warehouse = w.HeaderCell(2, 1);
    d.warehouse_code = s.choice.Warehouse();
    d.discount = "1";
    d.lines = {Line(code_, "T恤", 1, 50)};
    d.content = tarvin::SerializeDocLines(d.lines);
    d.subtotal = "50";
    if (tarvin::HasPartySteps(d.type)) d.amounts = {50, 50, 0, 0, 0, 0};
    const tarvin::SharedContext& c = Context();
    const tarvin::PostingFolders folders{
        c.program_folder, c.customer_folder,   rt::JoinPath(c.program_folder, "gyk"),
        c.goods_folder,   c.accounting_folder, rt::FolderPart(s.setup.DraftTable())};
    const tarvin::PostingResult posted =
        tarvin::PostDocumentTables(d, folders, tarvin::TablePassword(c).View(), c.operator_name);
    std::string said;
    for (const tarvin::PostingMessage& message : posted.messages) said += message.text + "; ";
    return {posted.ok, said};
  }

  // The records of a table of the documents' area.
  int RecordsIn(const std::string& path) {
    rt::TableFile table;
    if (!rt::FileExists(path)) return 0;
    EXPECT_TRUE(table.Open(path, tarvin::TablePassword(Context()).View())) << U8(path);
    int records = 0;
    for (bool more = table.First(); more; more = table.Next()) records += table.IsDeleted() ? 0 : 1;
    return records;
  }

  // The 经手人 of the last executed document of a year's header table: the first item of its 综合.
  std::string LastStaff(const std::string& path) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, tarvin::TablePassword(Context()).View())) << U8(path);
    std::string summary;
    for (bool more = table.First(); more; more = table.Next())
      if (!table.IsDeleted()) summary = table.ReadText("综合");
    return summary.substr(0, summary.find('$'));
  }

  // A 商品单据 holding the warehouse chosen: `line` with a pending draft (then `press` is one of
  // the document's presses), else before its first line (`press` opens line entry, which stores the
  // draft).
  HeldCopy OpenDocumentOnWarehouse(const KeyRef& key, bool line,
                                   const std::function<void(tarvin::DocumentWindow&)>& press) {
    // The sales types take the fixed warehouse the settings give; a loss chooses its own.
    tarvin::DocumentWindow& w = OpenDocument(tarvin::DocumentMode::kStock, "商品报损", key.name, line);
    return {[&w, press] { press(w); }, [this] { CloseDocumentArea(); }};
  }

  // 凭证录入 with a new voucher: the detail's account as a header line, the detail debited with 9,
  // 现金 credited.
  HeldCopy OpenVoucherWithDetail(const KeyRef& key) {
    using Voucher = tarvin::VoucherEntryWindow;
    auto w = std::make_shared<Voucher>(Ui(tarvin::ui::SubApplication::kAccounting), globals->Accounting());
    if (!w->Create()) return {};
    w->NewVoucher();
    const auto pick = [&w](int row, int column, const std::string& name, bool detail) {
      while (rt::GridRowCount(w->凭证表.Grid()) <= row) w->AppendVoucherLine();
      rt::GridMoveCursor(w->凭证表.Grid(), row, column);
      if (detail)
        w->FillDetailAccountList();
      else
        w->OpenGeneralAccountList();
      const int item = w->科目列表框.FindItem(name);
      EXPECT_GE(item, 0) << U8(name);
      w->科目列表框.SetListIndex(item);
      w->TakePickedAccount();
    };
    const auto amount = [&w](int row, int column) {
      rt::GridMoveCursor(w->凭证表.Grid(), row, column);
      rt::GridSetCellText(w->凭证表.Grid(), row, column, "9");
      w->OnVoucherAmountEdited();
    };
    pick(2, Voucher::kAccount, key.account, false);
    pick(3, Voucher::kDetail, key.name, true);
    amount(3, Voucher::kDebit);
    pick(4, Voucher::kAccount, "现金", false);
    amount(4, Voucher::kCredit);
    EXPECT_EQ(rt::GridCellText(w->凭证表.Grid(), 3, Voucher::kDetail), key.name);
    return {[w] { w->SaveNewVoucher(); }, [w] { w->form.Destroy(); }};
  }

  // 财务单据 (营业 → 结算): a document of `type` for 30 made out by 开单, `party` chosen from what
  // 单位名称框 offers for the type and `handler` from the 经手员工 list (either left out when empty).
  HeldCopy OpenFinanceDocument(const std::string& type, const std::string& party,
                               const std::string& handler) {
    ClickGroup(1);
    ClickCentre(4);  // 结算
    tarvin::FinanceDocWindow* w = globals->FinanceDocuments().Window();
    if (w == nullptr) return {};
    EXPECT_TRUE(rt::test::ChooseComboItem(w->单据类型选择框.Handle(), w->单据类型选择框.FindItem(type)));
    rt::test::Type(w->实际发生金额.Handle(), "30");
    for (const auto& [box, name] : {std::pair{&w->单位名称框, party}, std::pair{&w->经手框, handler}}) {
      if (name.empty()) continue;
      EXPECT_TRUE(rt::test::ChooseComboItem(box->Handle(), box->FindItem(name))) << U8(name);
      EXPECT_EQ(box->Text(), name);
    }
    rt::test::Click(w->按钮2.Handle());  // 开单
    return {[w] { rt::test::Click(w->按钮4.Handle()); }, [w] { CloseWindow(w->Handle()); }};
  }

  // The windows that hold a record of a key kind and save it, by the kind they hold.
  struct CopyHolder {
    const char* window;
    KeyKind kind;
    std::function<HeldCopy(WindowCopiesSweep&, const KeyRef&)> open;
    // A holder only of renames: a pending document keeps its warehouse from a delete.
    bool renames_only = false;
  };
  std::vector<CopyHolder> Holders() {
    using tarvin::OtherReceivableWindow;
    using tarvin::SupplierWindow;
    return {
        {"客户资料编辑 修改", KeyKind::kCustomer,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenCustomerEditor(key); }},
        // A number's key is the party's code and its name alike.
        {"客户资料编辑 修改 (编号)", KeyKind::kCustomerNumber,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenCustomerEditor(key); }},
        {"供应商设置 修改 (编号)", KeyKind::kSupplierNumber,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenPartyWindow(key, tarvin::PartyKind::kSuppliers, &tarvin::CustomerModule::Suppliers,
                                    &SupplierWindow::供应高级表, &SupplierWindow::电话编辑框11);
         }},
        {"供应商设置 修改", KeyKind::kSupplier,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenPartyWindow(key, tarvin::PartyKind::kSuppliers, &tarvin::CustomerModule::Suppliers,
                                    &SupplierWindow::供应高级表, &SupplierWindow::电话编辑框11);
         }},
        {"其他应收款设置 修改", KeyKind::kOtherReceivable,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenPartyWindow(key, tarvin::PartyKind::kOtherReceivables,
                                    &tarvin::CustomerModule::OtherReceivables,
                                    &OtherReceivableWindow::应收高级表, &OtherReceivableWindow::电话编辑框11);
         }},
        {"花名册编辑 修改", KeyKind::kEmployee,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenRosterCard(key); }},
        {"花名册编辑 修改 (档案编号)", KeyKind::kEmployeeNumber,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenRosterCard(key); }},
        {"财务单据 保存 (经手员工)", KeyKind::kEmployee,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenFinanceDocument("日常报销", "水电费", key.name);
         }},
        {"财务单据 保存 (其他收入的付款人)", KeyKind::kEmployee,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenFinanceDocument("其他收入", key.name, {});
         }},
        // A bank account is 存款转现金's name, an expense account 日常报销's.
        {"财务单据 保存 (银行或费用科目)", KeyKind::kDetailAccount,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenFinanceDocument(key.account == "银行存款" ? "存款转现金" : "日常报销", key.name, {});
         }},
        {"二级商品库存单表编辑 保存 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenStockSheet(t.code_, key.name); }},
        {"商品库存编辑导航 保存 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenNavigatorSheet(key.name); }},
        {"二级商品库存单表编辑 保存 (商品)", KeyKind::kGoodsCode,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenStockSheet(key.name, {}); }},
        {"商品录入 修改", KeyKind::kGoodsCode,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenGoodsEditor(key); }},
        // A kit keeps its component from a delete: renames only.
        {"套件合成 保存 (组件)", KeyKind::kGoodsCode,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenKitWindow(key); }, true},
        {"凭证录入 保存", KeyKind::kDetailAccount,
         [](WindowCopiesSweep& t, const KeyRef& key) { return t.OpenVoucherWithDetail(key); }},
        {"商品单据 商品明细 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenDocumentOnWarehouse(key, false, [](tarvin::DocumentWindow& w) {
             EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
             rt::test::ProcessPendingEvents();
           });
         }},
        {"商品单据 保存草稿 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenDocumentOnWarehouse(key, true, DocumentPresses()[0].press);
         },
         true},
        {"商品单据 修改 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenDocumentOnWarehouse(key, true, DocumentPresses()[1].press);
         },
         true},
        {"商品单据 执行 (仓库)", KeyKind::kWarehouse,
         [](WindowCopiesSweep& t, const KeyRef& key) {
           return t.OpenDocumentOnWarehouse(key, true, DocumentPresses()[2].press);
         },
         true},
    };
  }

  // The key's own records (its record table, found by its code, or for a kind keyed by its name by
  // the old name or the new one `to`, under the key's account): their names.
  std::vector<std::string> OwnRecordNames(KeyKind kind, const KeyRef& key, const std::string& to) {
    std::vector<std::string> names;
    const std::string password(tarvin::TablePassword(Context()).View());
    for (const tarvin::HolderPlace& place : tarvin::HolderPlaces(Registry(), folder.path(), kind, key)) {
      const tarvin::KeyHolder& holder = *place.holder;
      if (!holder.record || !place.through.empty()) continue;
      const auto own = [&](const rt::TableFile& table) {
        if (!holder.code_field.empty()) return table.ReadText(holder.code_field) == key.code;
        const std::string name = table.ReadText(holder.field);
        if (name != key.name && name != to) return false;
        return std::all_of(holder.where.begin(), holder.where.end(), [&](const auto& where) {
          return table.ReadText(where.first) == (where.second == "{A}" ? key.account : where.second);
        });
      };
      rt::TableFile table;
      EXPECT_TRUE(table.Open(place.path, password)) << U8(place.path);
      for (bool more = table.First(); more; more = table.Next())
        if (!table.IsDeleted() && own(table)) names.push_back(table.ReadText(holder.field));
    }
    return names;
  }

  // The sample whose keys the path is offered for: the path's own, or the kind's first.
  const tarvin::KeySample* SampleFor(const KeyPath& path) {
    for (const tarvin::KeySample* sample : Registry().SamplesOf(path.kind))
      if (path.sample.empty() || sample->name == path.sample) return sample;
    return nullptr;
  }

  int keys_made_ = 0;
};

// Every window of the window index (docs/ARCHITECTURE.md, "Windows by title"), by the source the
// index names: the row of Holders() (its `window`) or the test (Suite.Test) that sweeps what it
// holds, or why it is not swept. So the reach is counted per window: a window the index gains fails
// the sweep until it is swept or named here with its reason.
struct WindowReach {
  const char* source;
  const char* swept_by;  // a row's window or a test of this program; empty when not swept
  const char* why = "";  // why not, when not swept; or why the test that sweeps it is enough
};
const WindowReach kWindowReach[] = {
    {"src/documents/window/document_window.h", "商品单据 执行 (仓库)"},
    {"src/documents/line_entry/line_entry_window.h", "",
     "opened for one line of 商品单据, which stores its draft first and whose presses are swept; the "
     "goods item is read as the line is entered"},
    {"src/documents/checkout/checkout_window.h",
     "WindowCopiesSweep.APostingRefusesAStaffNameRenamedOrDeletedSinceItWasChosen"},
    {"src/finance_docs/finance_doc_window.h", "财务单据 保存 (经手员工)"},
    {"src/stock/warehouse_window.h", "",
     "the warehouses' own window: its rename and delete are the paths swept"},
    {"src/goods/windows/goods_navigator.h", "",
     "lists goods and follows the goods signal; its editor is a row"},
    {"src/goods/windows/goods_editor.h", "商品录入 修改"},
    {"src/goods/windows/category_editor.h", "",
     "category titles are no key kind here; marker_kinds_test renames them"},
    {"src/goods/windows/recategorise_window.h",
     "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal: every other window is disabled while it lists the goods it moves"},
    {"src/goods/windows/goods_import_window.h", "", "reads a file; holds no stored record"},
    {"src/goods/windows/class_windows.h", "",
     "class values are no key kind here; marker_kinds_test renames them"},
    {"src/goods/windows/detail_titles_window.h", "", "titles are settings; no key kind"},
    {"src/stock/stock_navigator_window.h", "商品库存编辑导航 保存 (仓库)"},
    {"src/stock/stock_sheet_window.h", "二级商品库存单表编辑 保存 (仓库)"},
    {"src/stock/basic_stock_window.h", "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal: every other window is disabled while it holds its warehouse and goods items"},
    {"src/stock/kit_window.h", "套件合成 保存 (组件)"},
    {"src/stock/stock_print_window.h", "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal over the stock navigator: nothing renames, deletes or posts while it lists and prints"},
    {"src/statistics/report_window.h", "", "computes each statistic from the stored documents at its 查询"},
    {"src/statistics/stats_navigator.h", "ShownNowSweep.TheStatisticsPanelListsCustomersAndGoodsAsStoredNow"},
    {"src/commission/statistics/", "", "computes each run from the stored documents"},
    {"src/statistics/hint_summary_window.h", "", "modal: no other window writes while it is open"},
    {"src/statistics/handover/cashier_history_window.h", "", "builds its lists at each 查询"},
    {"src/statistics/fund_doc_query_window.h", "",
     "its party list is read as it drops down, its rows at each query"},
    {"src/statistics/handover/shift_handover_window.h",
     "ShownNowSweep.TheHandoverPrintsTheTakingsAsTheyAreAfterAPostingMeanwhile"},
    {"src/parties/customer_hub_window.h", "", "follows the customers' signal; its editor is a row"},
    {"src/parties/customer_editor_window.h", "客户资料编辑 修改"},
    {"src/parties/level_window.h", "",
     "modal; levels are no key kind, the customer query reads them as it drops down"},
    {"src/parties/region_window.h", "",
     "modal; regions are no key kind, the customer query reads them as it drops down"},
    {"src/parties/points_window.h", "", "the points rule: a setting, no key"},
    {"src/parties/card_windows.h", "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal over the customer hub: every other window is disabled while it holds a card's customer"},
    {"src/parties/customer_query_window.h", "",
     "its quick search follows the customers' signal and its filter list is read as it drops down "
     "(tests/parties/customer_query_test.cpp); its rows hold no key a save writes back"},
    {"src/parties/supplier_window.h", "供应商设置 修改"},
    {"src/parties/supplier_category_window.h", "", "supplier categories are no key kind"},
    {"src/parties/other_receivable_window.h", "其他应收款设置 修改"},
    {"src/personnel/roster_window.h", "", "lists the roster; its card 花名册编辑 is a row"},
    {"src/personnel/record_editor.h", "花名册编辑 修改"},
    {"src/personnel/roster_query_window.h", "", "runs its queries at each press"},
    {"src/personnel/setting_windows/", "", "column, card and option designs; no key kind"},
    {"src/personnel/birthday_window.h", "", "reads the roster when it opens and saves nothing"},
    {"src/payroll/payroll_window.h",
     "ShownNowSweep.ThePayrollMonthSavesAndPrintsItsEmployeesAsTheRosterHasThemNow"},
    {"src/payroll/account_set_window.h", "ShownNowSweep.TheAccountSetSavesItsEmployeesAsTheRosterHasThemNow"},
    {"src/payroll/payroll_import_window.h", "", "reads a file; holds no stored record"},
    {"src/payroll/auto_fill_window.h", "", "fills the open month at each press"},
    {"src/payroll/pay_slip_window.h",
     "ShownNowSweep.ThePayrollMonthSavesAndPrintsItsEmployeesAsTheRosterHasThemNow"},
    {"src/payroll/payroll_statistics_window.h",
     "ShownNowSweep.PayrollStatisticsOffersAndSumsEveryEmployeeAsTheRosterHasHerNow"},
    {"src/accounting/vouchers/voucher_window.h", "凭证录入 保存"},
    {"src/accounting/vouchers/allocation_windows.h",
     "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal over 凭证录入: every other window is disabled while a scheme holds its detail accounts"},
    {"src/accounting/vouchers/account_summary_window.h", "", "computes its summary at each press"},
    {"src/accounting/ledgers/year_end_window.h", "", "runs on the stored books; holds no record"},
    {"src/accounting/ledgers/general_ledger_window.h", "", "reads the books at each 查询"},
    {"src/accounting/ledgers/three_column_ledger_window.h", "", "reads the books at each 查询"},
    {"src/accounting/ledgers/multi_column_ledger_window.h", "", "reads the books at each 查询"},
    {"src/accounting/reports/windows/report_centre_window.h", "", "computes each statement at its run"},
    {"src/accounting/ledgers/auxiliary_reports_window.h", "", "computes each report at its run"},
    {"src/accounting/reports/windows/report_editor_window.h", "", "statement designs; no key kind"},
    {"src/accounting/chart/windows/", "",
     "the chart's own windows: their detail paths are those 凭证录入 meets"},
    {"src/accounting/ledgers/opening_balances_window.h",
     "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal: every other window is disabled while it holds its detail accounts and counterparties"},
    {"src/admin/backup_window.h", "", "whole-data tool: holds every window's writes off while it works"},
    {"src/admin/repair_window.h", "", "whole-data tool: holds every window's writes off while it works"},
    {"src/admin/data_cleanup_window.h", "",
     "whole-data tool: holds every window's writes off while it works"},
    {"src/admin/transfer_window.h", "", "whole-data tool: holds every window's writes off while it works"},
    {"src/documents/settings/document_settings.h", "",
     "settings; the warehouse it fixes is a settings holder"},
    {"src/admin/rights_window.h",
     "UnitCopiesSweep.TheRightsWindowAndTheLoginFollowAUnitRenamedOrDeletedElsewhere"},
    {"src/admin/accounting_units_window.h", "",
     "the units' own window: its ChangeUnit and DeleteUnit are the paths swept"},
    {"src/admin/unit_import_window.h", "", "modal: lists the units to tick when it opens"},
    {"src/commission/settings/", "WindowCopiesSweep.TheWindowsNamedModalHoldEveryOtherWindowOff",
     "modal: every other window is disabled while 提成人管理 and 业务附加管理 hold their employees and "
     "customers; marker_walks_test renames them"},
    {"src/shell/login_window.h",
     "UnitCopiesSweep.TheRightsWindowAndTheLoginFollowAUnitRenamedOrDeletedElsewhere"},
    {"src/shell/main_window.h", "", "the panel; holds no record"},
};

// The sources the window index names, in its order (a folder for a group of windows).
std::vector<std::string> IndexedWindowSources() {
  std::ifstream in(std::filesystem::path(TARVIN_SOURCE_DIR) / "docs" / "ARCHITECTURE.md", std::ios::binary);
  std::string line;
  bool inside = false;
  std::vector<std::string> sources;
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) inside = line == "### Windows by title";
    if (!inside || line.rfind("| ", 0) != 0) continue;
    const std::size_t third = line.rfind('|', line.size() - 2);
    const std::string cell = line.substr(third);
    const std::regex tick("`([^`]+)`");
    std::string folder;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), tick); it != std::sregex_iterator(); ++it) {
      const std::string named = (*it)[1];
      if (named.find('/') == std::string::npos) {
        sources.push_back(folder + "/" + named);
      } else {
        sources.push_back(named);
        if (named.back() != '/') folder = named.substr(0, named.rfind('/'));
      }
    }
  }
  return sources;
}

// The kinds whose rename and delete paths no window of the sweep holds a copy for, each with why.
struct UnsweptKind {
  KeyKind kind;
  const char* why;
};
const UnsweptKind kUnswept[] = {
    {KeyKind::kOperator, "the rights window, the one window that holds operators, is their own path"},
};

// Each kind with a rename or delete path is swept here or named, with why, as not swept.
TEST_F(WindowCopiesSweep, EveryKindWithAPathIsSweptOrSaidWhyNot) {
  // Document numbers have a sweep of their own below, over the document window's presses.
  std::set<KeyKind> swept = {KeyKind::kDocumentNumber};
  for (const CopyHolder& holder : Holders()) swept.insert(holder.kind);
  for (const KeyPath& path : Registry().Paths()) {
    const bool unswept = std::any_of(std::begin(kUnswept), std::end(kUnswept),
                                     [&](const UnsweptKind& u) { return u.kind == path.kind; });
    EXPECT_TRUE(swept.contains(path.kind) != unswept) << U8(path.name);
  }
}

// The reach is per window: each window of the index is swept by a row or a test that exists, or named
// with why not, and nothing is named that the index no longer has.
TEST_F(WindowCopiesSweep, EveryWindowOfTheIndexIsSweptOrSaidWhyNot) {
  const std::vector<std::string> indexed = IndexedWindowSources();
  ASSERT_GE(indexed.size(), 60u) << "the window index was not read";
  std::set<std::string> rows;
  for (const CopyHolder& holder : Holders()) rows.insert(holder.window);
  std::set<std::string> tests;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j)
      tests.insert(std::string(suite.name()) + "." + suite.GetTestInfo(j)->name());
  }
  for (const std::string& source : indexed) {
    const auto reach = std::find_if(std::begin(kWindowReach), std::end(kWindowReach),
                                    [&](const WindowReach& r) { return source == r.source; });
    if (reach == std::end(kWindowReach)) {
      ADD_FAILURE() << source << " is neither swept nor said why not";
      continue;
    }
    const std::string by = reach->swept_by;
    if (by.empty())
      EXPECT_NE(std::string(reach->why), "") << source;
    else
      EXPECT_TRUE(rows.contains(by) || tests.contains(by)) << source << ": no row or test " << U8(by);
  }
  for (const WindowReach& reach : kWindowReach)
    EXPECT_NE(std::find(indexed.begin(), indexed.end(), reach.source), indexed.end())
        << reach.source << " is not in the window index";
}

// The windows kWindowReach names as right by being modal hold every other window off while they are
// open: each, opened as the program opens it, finds the main window disabled, so no other window
// renames, deletes or posts under what it holds.
TEST_F(WindowCopiesSweep, TheWindowsNamedModalHoldEveryOtherWindowOff) {
  OpenShop();
  std::shared_ptr<tarvin::GoodsNavigator> goods_navigator = OpenGoodsNavigator();
  ASSERT_NE(goods_navigator, nullptr);
  // 凭证录入 with a line of 120 on the first run's multi-column 管理费用 (its split's opener).
  using Voucher = tarvin::VoucherEntryWindow;
  const auto voucher =
      std::make_shared<Voucher>(Ui(tarvin::ui::SubApplication::kAccounting), globals->Accounting());
  ASSERT_TRUE(voucher->Create());
  voucher->NewVoucher();
  const char* accounts[] = {"管理费用", "现金"};
  for (const int row : {2, 3}) {
    while (rt::GridRowCount(voucher->凭证表.Grid()) <= row) voucher->AppendVoucherLine();
    rt::GridMoveCursor(voucher->凭证表.Grid(), row, Voucher::kAccount);
    voucher->OpenGeneralAccountList();
    ASSERT_GE(voucher->科目列表框.FindItem(accounts[row - 2]), 0) << U8(std::string(accounts[row - 2]));
    voucher->科目列表框.SetListIndex(voucher->科目列表框.FindItem(accounts[row - 2]));
    voucher->TakePickedAccount();
    const int column = row == 2 ? Voucher::kDebit : Voucher::kCredit;
    rt::GridMoveCursor(voucher->凭证表.Grid(), row, column);
    rt::GridSetCellText(voucher->凭证表.Grid(), row, column, "120");
    voucher->OnVoucherAmountEdited();
  }
  ASSERT_EQ(rt::GridCellText(voucher->凭证表.Grid(), 2, Voucher::kColour), "真假");
  const auto split_line = [voucher] {
    rt::GridMoveCursor(voucher->凭证表.Grid(), 2, Voucher::kAllocation);
    voucher->StartLineAllocation();
  };
  const struct {
    const char* title;
    std::function<void()> open;
    // A window opened from another modal window: that one's title, and the press there that opens it.
    const char* within = nullptr;
    std::function<void(rt::HWND)> press = {};
  } windows[] = {
      {"调整商品分类", [&] { goods_navigator->OpenRecategorisation(); }},
      {"基本参数商品库存编辑", [this] { globals->Goods().GoodsModuleEntry(3, 2); }},
      {"储值卡管理",
       [this] {
         globals->Customers().OpenCustomerModule(1);
         rt::test::ProcessPendingEvents();
         globals->Customers().Hub()->OpenSettings(3);  // 储值卡
       }},
      {"上年初始化",
       [this] { globals->Accounting().OpenAccountingModule(tarvin::AccountingFunction::kOpeningBalances); }},
      {"提成人管理", [this] { globals->Commission().OpenCommissionSettings(2); }},
      {"业务附加管理", [this] { globals->Commission().OpenCommissionSettings(3); }},
      {"仓库数据打印", [this] { globals->Goods().GoodsModuleEntry(3, 1); }, "商品库存编辑导航",
       [this](rt::HWND navigator) {
         EXPECT_TRUE(Press(Ui(tarvin::ui::SubApplication::kGoods).Ui(), navigator, "综合打印"));
       }},
      {"多栏账簿费用分摊", split_line},
      {"编辑分配方案", split_line, "多栏账簿费用分摊",
       [](rt::HWND split) { rt::test::Click(rt::test::FindControl(split, "按钮3")); }},  // 比例编辑
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(U8(std::string(window.title)));
    bool others_off = false;
    if (window.within != nullptr) ExpectModal(window.within, window.press);
    ExpectModal(window.title, [&](rt::HWND) { others_off = !rt::IsWindowEnabled(Main().Handle()); });
    window.open();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(script.Pending(), 0) << "it did not open as a modal window";
    EXPECT_TRUE(others_off) << "another window stays open to changes under it";
  }
  voucher->form.Destroy();
  goods_navigator->Editor()->form.Destroy();
  goods_navigator->form.Destroy();
  globals->Goods().CloseAllTables();
}

// Every window that holds a party's record, against every rename and delete path of the kind.
TEST_F(WindowCopiesSweep, AWindowsSaveAfterItsRecordWasRenamedOrDeletedElsewhereWritesNoStaleCopy) {
  OpenShop();
  int swept = 0;
  for (const CopyHolder& holder : Holders()) {
    for (const KeyPath& path : Registry().Paths()) {
      if (path.kind != holder.kind || (holder.renames_only && !path.rename)) continue;
      // A path that removes every key at once (清空重填) is refused in a shop of other keys' stock.
      if (path.every_key) continue;
      SCOPED_TRACE(U8(std::string(holder.window) + " / " + path.name));
      const tarvin::KeySample* sample = SampleFor(path);
      ASSERT_NE(sample, nullptr);
      const std::optional<KeyRef> key = sample->add(Context(), ++keys_made_);
      ASSERT_TRUE(key);
      AnswerEveryBox boxes(*globals);
      HeldCopy held = holder.open(*this, *key);
      ASSERT_TRUE(held.save);
      const std::string to = "换名" + std::to_string(keys_made_);
      // The other window works on the program's goods module, whose rebuild of the goods table (a
      // warehouse's columns dropped) reopens the tables its windows read through it.
      globals->Goods().CloseAllTables();
      const tarvin::KeyPathResult elsewhere = path.run(Context(), *key, path.rename ? to : std::string());
      ASSERT_TRUE(elsewhere.done) << U8(elsewhere.message);
      rt::test::ProcessPendingEvents();
      const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
      // What the path itself left holding the old name (the structure of a 多栏 account keeps a
      // deleted detail's column until its next build) is the key holders sweep's to judge.
      const std::vector<std::string> left_by_path =
          PlacesHolding(folder.path(), KeysOf(Context()), key->name);
      const std::size_t said_before = boxes.texts.size();
      held.save();
      rt::test::ProcessPendingEvents();
      std::vector<std::string> said(boxes.texts.begin() + static_cast<std::ptrdiff_t>(said_before),
                                    boxes.texts.end());
      std::vector<std::string> writes;
      NoteChanges(*records, "the save", writes, round_trip::InProgramsOwnAreas);
      EXPECT_EQ(PlacesHolding(folder.path(), KeysOf(Context()), key->name), left_by_path)
          << "the old name is written back";
      const std::vector<std::string> own = OwnRecordNames(holder.kind, *key, to);
      if (path.rename) {
        // Saved under the new name, or refused with a reason and nothing written.
        EXPECT_EQ(own, std::vector<std::string>{to});
      } else {
        EXPECT_EQ(own, std::vector<std::string>{}) << "the deleted record is written back";
        if (!held.holds || held.holds())
          EXPECT_FALSE(said.empty()) << "the window did not say what it refused";
        EXPECT_EQ(writes, std::vector<std::string>{});
      }
      held.close();
      ++swept;
    }
  }
  EXPECT_GE(swept, 27);
}

// The stock sheet showing a warehouse that 仓库增减 deletes, with a warehouse after it in the list
// (whose pair then sits at the deleted one's place): the reload the rebuild's signal makes chooses
// a warehouse that stands, so the caption never names the deleted warehouse over another's pair,
// and the same item again with that warehouse's stock.
TEST_F(WindowCopiesSweep, TheStockSheetsReloadAfterAWarehouseDeleteShowsAWarehouseThatStands) {
  const std::optional<KeyRef> gone = WarehouseWithTen();
  const std::optional<KeyRef> next = AddWarehouseKey();
  ASSERT_TRUE(gone && next);
  AnswerEveryBox boxes(*globals);
  std::shared_ptr<tarvin::StockSheetWindow> sheet;
  HeldCopy held = OpenStockSheet(code_, gone->name, &sheet);
  ASSERT_TRUE(sheet);
  // 仓库增减's delete on the program's goods module, whose tables the sheet reads.
  ASSERT_EQ(tarvin::DeleteWarehouse(globals->Goods(), gone->code).outcome,
            tarvin::WarehouseOutcome::kDeleted);
  rt::test::ProcessPendingEvents();
  const rt::GridHandle grid = sheet->单表.Grid();
  EXPECT_EQ(rt::GridCellText(grid, 0, tarvin::matrix_column::kQuantity), "主仓库")
      << "the deleted warehouse's caption stays over its neighbour's pair";
  EXPECT_EQ(sheet->仓库选择.ItemText(sheet->仓库选择.ListIndex()), "主仓库");
  EXPECT_EQ(sheet->仓库选择.FindItem(gone->name), -1);
  EXPECT_GE(sheet->仓库选择.FindItem(next->name), 0);
  EXPECT_EQ(sheet->商品编号框.Text(), code_) << "the item stands, the sheet lost it";
  EXPECT_EQ(sheet->商品名称框.Text(), "T恤");
  EXPECT_EQ(rt::GridCellText(grid, 2, tarvin::matrix_column::kQuantity), "10") << "主仓库's pieces";
  EXPECT_EQ(rt::GridCellText(grid, 2, tarvin::matrix_column::kAmount), "200");
  held.close();
}

// The navigator on a warehouse that 仓库增减 deletes and one renamed, each by the path the key
// registry declares (on a module of its own), with a warehouse after the deleted one (whose pair
// then sits at its place): the navigator lists the warehouses as stored, chooses the first that
// stands, names it over its sheet and shows its stock on the item's row.
TEST_F(WindowCopiesSweep, TheStockNavigatorFollowsAWarehouseDeletedOrRenamedElsewhere) {
  const std::optional<KeyRef> gone = WarehouseWithTen();
  const std::optional<KeyRef> renamed = AddWarehouseKey();
  ASSERT_TRUE(gone && renamed);
  const KeyPath* remove = nullptr;
  const KeyPath* rename = nullptr;
  for (const KeyPath& path : Registry().Paths())
    if (path.kind == KeyKind::kWarehouse) (path.rename ? rename : remove) = &path;
  ASSERT_TRUE(remove && rename);
  AnswerEveryBox boxes(*globals);
  const std::shared_ptr<tarvin::StockNavigatorWindow> navigator = OpenStockNavigator(code_);
  ASSERT_NE(navigator, nullptr);
  const int row = navigator->CurrentRow();
  const auto choose = [&](const std::string& name) {
    navigator->仓库名称框.SetListIndex(navigator->仓库名称框.FindItem(name));
    navigator->SelectNavigatorWarehouse();
    rt::test::ProcessPendingEvents();
  };
  // 5 pieces stored in the warehouse after the deleted one, by the navigator's own sheet.
  choose(renamed->name);
  ASSERT_TRUE(
      rt::test::TypeIntoGridCell(navigator->明细表.Handle(), 2, tarvin::matrix_column::kQuantity, "5"));
  navigator->SaveSheet();
  rt::test::ProcessPendingEvents();
  choose(gone->name);
  ASSERT_EQ(navigator->仓库名称框.FindItem(renamed->name), navigator->仓库名称框.ListIndex() + 1);
  globals->Goods().CloseAllTables();
  ASSERT_TRUE(rename->run(Context(), *renamed, "换名仓").done);
  ASSERT_TRUE(remove->run(Context(), *gone, {}).done);
  rt::test::ProcessPendingEvents();
  const auto chosen = [&] { return navigator->仓库名称框.ItemText(navigator->仓库名称框.ListIndex()); };
  EXPECT_EQ(navigator->仓库名称框.FindItem(gone->name), -1) << "the deleted warehouse is still listed";
  EXPECT_EQ(chosen(), "主仓库");
  const rt::GridHandle sheet = navigator->明细表.Grid();
  EXPECT_EQ(rt::GridCellText(sheet, 0, tarvin::matrix_column::kQuantity), "主仓库")
      << "the deleted warehouse's caption stays over another's stock";
  EXPECT_EQ(rt::GridCellText(sheet, 2, tarvin::matrix_column::kQuantity), "10") << "主仓库's pieces";
  EXPECT_EQ(navigator->CurrentGoodsCode(), code_);
  EXPECT_EQ(rt::GridCellText(navigator->库存总表.Grid(), row, tarvin::stock_list_column::kQuantity), "10");
  EXPECT_EQ(rt::GridCellText(navigator->库存总表.Grid(), row, tarvin::stock_list_column::kAmount), "200");
  EXPECT_GE(navigator->仓库名称框.FindItem("换名仓"), 0) << "the renamed warehouse shows its old name";
  // The warehouse after the deleted one, chosen now: its own pieces, read through its new place.
  choose("换名仓");
  EXPECT_EQ(rt::GridCellText(sheet, 0, tarvin::matrix_column::kQuantity), "换名仓");
  EXPECT_EQ(rt::GridCellText(sheet, 2, tarvin::matrix_column::kQuantity), "5");
  EXPECT_EQ(rt::GridCellText(navigator->库存总表.Grid(), row, tarvin::stock_list_column::kQuantity), "5");
  navigator->form.Destroy();
  globals->Goods().CloseAllTables();
}

// 商品单据 of each area holding a pending document (its number) while the same document goes
// elsewhere: by every path the key registry declares for document numbers (on the sales area's
// drafts), by the window's delete on the area's own drafts (the routine it calls) and by posting as
// another window posts it. Then each of the first window's presses: no draft comes back, nothing is
// posted twice or written at all, and the window says the document is gone, by its number.
TEST_F(WindowCopiesSweep, ADocumentWindowsPressesAfterItsDocumentWentElsewhereStoreNothing) {
  OpenShop();
  SettleWalkIn(tarvin::DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
  UseCommissionByRegionAndGoods();
  using Mode = tarvin::DocumentMode;
  struct Elsewhere {
    std::string name;
    std::function<tarvin::KeyPathResult(tarvin::DocumentWindow&)> run;
  };
  const struct {
    Mode mode;
    const char* type;
    const char* warehouse;  // chosen in the window; the type's own when empty
  } documents[] = {{Mode::kSales, "商品零售", ""},
                   {Mode::kPurchase, "商品采购", ""},
                   {Mode::kStock, "商品报损", "主仓库"}};
  int swept = 0;
  for (const auto& document : documents) {
    std::vector<Elsewhere> ways;
    if (document.mode == Mode::kSales) {
      for (const KeyPath& path : Registry().Paths())
        if (path.kind == KeyKind::kDocumentNumber)
          ways.push_back({path.name, [this, path](tarvin::DocumentWindow& w) {
                            return path.run(Context(), KeyRef{{}, w.EditingNumber(), {}}, {});
                          }});
    } else {
      ways.push_back({"商品单据 删除", [this](tarvin::DocumentWindow& w) {
                        std::string refusal;
                        const bool deleted = tarvin::DeletePendingRecord(
                            Context(), globals->Documents().State().setup.DraftTable(), w.EditingNumber(), {},
                            &refusal);
                        return tarvin::KeyPathResult{deleted, refusal};
                      }});
    }
    ways.push_back(
        {"商品单据 执行 (另一窗口)", [this](tarvin::DocumentWindow& w) { return PostElsewhere(w); }});
    for (const Elsewhere& way : ways) {
      for (const DocumentPress& press : DocumentPresses()) {
        SCOPED_TRACE(U8(std::string(document.type) + " / " + way.name + " / " + press.name));
        AnswerEveryBox boxes(*globals);
        tarvin::DocumentWindow& w = OpenDocument(document.mode, document.type, document.warehouse, true);
        if (!press.Offered(w)) {
          CloseDocumentArea();
          continue;
        }
        const std::string number = w.EditingNumber();
        const std::string drafts = globals->Documents().State().setup.DraftTable();
        const std::string headers = globals->Documents().State().setup.YearHeaderTable();
        const tarvin::KeyPathResult elsewhere = way.run(w);
        ASSERT_TRUE(elsewhere.done) << U8(elsewhere.message);
        const int executed = RecordsIn(headers);
        const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
        const std::size_t said_before = boxes.texts.size();
        press.press(w);
        const std::vector<std::string> said(boxes.texts.begin() + static_cast<std::ptrdiff_t>(said_before),
                                            boxes.texts.end());
        std::vector<std::string> writes;
        NoteChanges(*records, "the press", writes, round_trip::InProgramsOwnAreas);
        EXPECT_EQ(writes, std::vector<std::string>{});
        EXPECT_FALSE(tarvin::FindDraft(drafts, tarvin::TablePassword(Context()).View(), number))
            << "the draft comes back";
        EXPECT_EQ(RecordsIn(headers), executed) << "the document is posted again";
        EXPECT_TRUE(
            std::any_of(said.begin(), said.end(),
                        [&](const std::string& text) { return text.find(number) != std::string::npos; }))
            << "the refusal does not name the document: " << U8(round_trip::Joined(said));
        CloseDocumentArea();
        ++swept;
      }
    }
  }
  EXPECT_GE(swept, 30);
}

// The warehouse rows above hold a loss, whose lines take no commission, and a sale takes the fixed
// warehouse its settings give: a sale with its lines waits under commission by region and goods
// while 仓库增减 renames its warehouse (a pending document keeps its warehouse from a delete). The
// rerating a choice of salesperson or customer makes refuses the old name in posting's words and
// writes nothing.
TEST_F(WindowCopiesSweep, ASalesRerateAfterItsWarehouseWasRenamedElsewhereStoresNothing) {
  OpenShop();
  UseCommissionByRegionAndGoods();
  AnswerEveryBox boxes(*globals);
  tarvin::DocumentWindow& w = OpenDocument(tarvin::DocumentMode::kSales, "商品零售", "", true);
  const KeyRef warehouse{globals->Documents().State().choice.Warehouse(), w.HeaderCell(2, 1), {}};
  ASSERT_FALSE(warehouse.code.empty() || warehouse.name.empty());
  const auto rename =
      std::find_if(Registry().Paths().begin(), Registry().Paths().end(),
                   [](const KeyPath& path) { return path.kind == KeyKind::kWarehouse && path.rename; });
  ASSERT_NE(rename, Registry().Paths().end());
  globals->Goods().CloseAllTables();
  const tarvin::KeyPathResult renamed = rename->run(Context(), warehouse, "南仓");
  ASSERT_TRUE(renamed.done) << U8(renamed.message);
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  const std::size_t said_before = boxes.texts.size();
  EXPECT_EQ(w.RecomputeDocumentCommission(), tarvin::DocumentWindow::Rerating::kRated);
  const std::vector<std::string> said(boxes.texts.begin() + static_cast<std::ptrdiff_t>(said_before),
                                      boxes.texts.end());
  EXPECT_EQ(said, std::vector<std::string>{std::string(tarvin::kWarehouseRenamed) + "“南仓”" +
                                           std::string(tarvin::kChooseWarehouseAgain)});
  std::vector<std::string> writes;
  NoteChanges(*records, "the rerating", writes, round_trip::InProgramsOwnAreas);
  EXPECT_EQ(writes, std::vector<std::string>{});
  CloseDocumentArea();
}

// 商品单据 (a purchase, whose 经手人 list is the handler filter or the roster) holding a 经手人 chosen
// from its staff list while 花名册编辑 renames or deletes her, by every path the key registry declares
// for employees. Renamed: 执行 refuses the old name in posting's words and posts nothing; chosen
// again, the document posts under the name the roster has. Deleted: the pending document's draft
// keeps her, so the delete is refused naming it.
TEST_F(WindowCopiesSweep, APostingRefusesAStaffNameRenamedOrDeletedSinceItWasChosen) {
  OpenShop();
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kEmployee) continue;
    SCOPED_TRACE(U8(path.name));
    const tarvin::KeySample* sample = SampleFor(path);
    ASSERT_NE(sample, nullptr);
    const std::optional<KeyRef> key = sample->add(Context(), ++keys_made_);
    ASSERT_TRUE(key);
    AnswerEveryBox boxes(*globals);
    tarvin::DocumentWindow& w = OpenDocument(tarvin::DocumentMode::kPurchase, "商品采购", "", true);
    const auto choose_staff = [&w](const std::string& name) {
      w.OpenStaffList();
      const int item = w.变动列表框.FindItem(name);
      EXPECT_GE(item, 0) << U8(name);
      EXPECT_TRUE(rt::test::DoubleClickListItem(w.变动列表框.Handle(), item));
      return w.HeaderCell(1, 3);
    };
    ASSERT_EQ(choose_staff(key->name), key->name);
    const std::string to = "换名" + std::to_string(keys_made_);
    const tarvin::KeyPathResult elsewhere = path.run(Context(), *key, path.rename ? to : std::string());
    if (!path.rename) {
      // The pending document's draft keeps her: the delete is refused, naming it.
      EXPECT_FALSE(elsewhere.done);
      EXPECT_NE(elsewhere.message.find(w.EditingNumber()), std::string::npos) << U8(elsewhere.message);
      CloseDocumentArea();
      ++swept;
      continue;
    }
    ASSERT_TRUE(elsewhere.done) << U8(elsewhere.message);
    const std::string headers = globals->Documents().State().setup.YearHeaderTable();
    const int executed = RecordsIn(headers);
    const std::size_t said_before = boxes.texts.size();
    Execute(w);
    EXPECT_EQ(RecordsIn(headers), executed) << "posted under a name no employee has";
    const std::string refusal =
        std::string(tarvin::kStaffGone) + "“" + key->name + "”" + std::string(tarvin::kChooseStaffAgain);
    const std::vector<std::string> said(boxes.texts.begin() + static_cast<std::ptrdiff_t>(said_before),
                                        boxes.texts.end());
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& text) {
      return text.find(refusal) != std::string::npos;
    })) << U8(round_trip::Joined(said));
    // The way forward the refusal names: the 经手人 chosen again, under her new name.
    const std::string chosen = choose_staff(to);
    ASSERT_FALSE(chosen.empty());
    Execute(w);
    ASSERT_EQ(RecordsIn(headers), executed + 1);
    EXPECT_EQ(LastStaff(headers), chosen);
    CloseDocumentArea();
    ++swept;
  }
  EXPECT_EQ(swept, 2);
}

// Mode 21, started as the program's starter starts it: the first run's template unit logged in to.
class UnitCopiesSweep : public shell_test::ShellTest {
 protected:
  UnitCopiesSweep() {
    SetScreen(1024, 600);
    globals->SetOperatingMode(21);
  }

  void LogIn() {
    ASSERT_TRUE(main.CreateForm());
    namespace drive = tarvin::testing;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      drive::ChooseLoginGroup(loop.window, 0);
      drive::ChooseLoginName(loop.window, 0);
      drive::ChooseLoginUnit(loop.window, 0);
      drive::TypeLoginPassword(loop.window, tarvin::DefaultOperatorPassword(folder.path()));
      drive::ClickLoginButton(loop.window, drive::LoginButton::kLogin);
      return std::nullopt;
    });
    ExpectStandardBox();  // the default password must be replaced first
    rt::test::ExpectInputBox(script, "店长的密码");
    ASSERT_TRUE(main.Start());
    ASSERT_EQ(script.Pending(), 0);
  }

  tarvin::MainWindow main{*globals};
};

// 核算单位设置's rename and delete of a unit while the rights window holds its pair for an
// operator, and while the login keeps the unit logged in to: the rights window's 保存 refuses the
// deleted unit, naming it, and stores the renamed one under its new name; the login's unit takes the
// new name at once. No file holds a unit's old name or the deleted unit's pair afterwards.
TEST_F(UnitCopiesSweep, TheRightsWindowAndTheLoginFollowAUnitRenamedOrDeletedElsewhere) {
  LogIn();
  tarvin::AdminModule& admin = globals->Admin();
  const std::string template_name = Context().shop_name;
  for (const auto& [code, name] : {std::pair{"1002", "二店"}, std::pair{"1003", "三店"}})
    ASSERT_TRUE(tarvin::CreateUnit(admin, {code, name, "", "", ""}).done) << code;
  admin.unit_windows.open_unit_import = [](tarvin::AccountableUnitsTarget& target, rt::HWND) {
    tarvin::ImportTickedUnits({{"二店", "1002", true}, {"三店", "1003", true}}, target);
  };
  tarvin::RightsWindow rights{globals->UiInstance(tarvin::ui::SubApplication::kSystem), admin, 21};
  ASSERT_TRUE(rights.Create());
  rights.form.Show();
  ASSERT_TRUE(rt::test::ClickGridCell(rights.姓名表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  rights.ImportUnits();
  const auto units_shown = [&rights] {
    std::vector<std::string> names;
    for (int row = 1; row < rt::GridRowCount(rights.单位表.Grid()); ++row)
      names.push_back(rt::GridCellText(rights.单位表.Grid(), row, 0));
    return names;
  };
  ASSERT_EQ(units_shown(), (std::vector<std::string>{template_name, "二店", "三店"}));

  // Elsewhere, while the pairs wait unsaved.
  ASSERT_TRUE(tarvin::DeleteUnit(admin, "1003").done);
  ASSERT_TRUE(tarvin::ChangeUnit(admin, {"1002", "二店", "", "", ""}, {"1002", "南店", "", "", ""}).done);
  ASSERT_TRUE(
      tarvin::ChangeUnit(admin, {"1001", template_name, "", "", ""}, {"1001", "总店", "", "", ""}).done);
  EXPECT_EQ(Context().shop_name, "总店") << "the login keeps the old name";

  const std::string group = rights.CurrentGroup();
  const std::vector<tarvin::OperatorGroupRecord> before = ReadOperators();
  texts.clear();
  ExpectBox(SystemUi());
  rights.Save();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("的核算单位“三店”已不存在，不能保存\n请在单位表中删除该单位"), std::string::npos)
      << U8(texts[0]);
  EXPECT_EQ(ReadOperators(), before) << "a refused save writes nothing";
  // The way forward: the gone unit's row deleted, the save goes through under the new names.
  rt::GridMoveCursor(rights.单位表.Grid(), 3, 0);
  ASSERT_EQ(rt::GridCellText(rights.单位表.Grid(), 3, 0), "三店");
  rights.DeleteUnit();
  ExpectBox(SystemUi());
  rights.Save();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "添加成功");
  tarvin::OperatorGroupRecord stored;
  ASSERT_TRUE(tarvin::ReadGroupRecord(Context(), group, stored));
  EXPECT_EQ(stored.units, "总店!1001&南店!1002");
  for (const std::string& old : {template_name, std::string("二店"), std::string("三店!1003")})
    EXPECT_EQ(PlacesHolding(folder.path(), KeysOf(Context()), old), std::vector<std::string>{}) << U8(old);
  rights.form.Destroy();
}

}  // namespace
