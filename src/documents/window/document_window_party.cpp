// Choosing the party and the warehouses: the quick search, the party and warehouse lists, the
// shared pop-up list, and what a chosen customer or supplier shows.
#include <cmath>

#include "core/read_result.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr char kChooseTypeFirst[] = "请选择单据类别";
constexpr char kLinesHoldWarehouse[] = "单据已有商品明细，不能更换仓库；请先删除明细";

}  // namespace

void DocumentWindow::SelectListEntry(rt::ItemControl& list, int index) {
  choosing_by_program_ = true;
  list.SetListIndex(index);
  choosing_by_program_ = false;
}

void DocumentWindow::SearchPartiesByQuickCode() {
  DocumentState& s = State();
  if (CheckoutOpen()) return;
  if (HeaderCell(0, 1).empty()) {
    ShowMessage(kChooseTypeFirst, 0);
    return;
  }
  const std::string typed = 单位快捷框.Text();
  if (typed.empty()) return;
  s.choice.SetPopupListMode(1);
  变动列表框.Clear();
  记录列表框.Clear();
  变动列表框.Move(单位列表框.Left(), 单位列表框.Top(), 单位列表框.Width(), 单位列表框.Height());
  std::string table;
  if (IsSupplierType(s.identity.Type()))
    table = rt::JoinPath(module_.SupplierFolder(), "gysz.edb");
  else if (IsSalesType(s.identity.Type()))
    table = rt::JoinPath(module_.Context().customer_folder, "khsz.edb");
  if (!table.empty()) {
    const rt::ScopedSecret password = module_.TablePassword();
    const PartyMatches matches = tarvin::SearchPartiesByQuickCode(table, password.View(), typed);
    变动列表框.SetItems(matches.names);
    std::vector<std::string> records;
    for (int record : matches.records) records.push_back(rt::IntToText(record));
    记录列表框.SetItems(records);
  }
  变动列表框.SetVisible(true);
  变动列表框.BringToFront();
}

void DocumentWindow::HideQuickSearch() {
  单位快捷框.SetVisible(false);
  变动列表框.SetVisible(false);
}

void DocumentWindow::TogglePartyList() {
  const DocumentState& s = State();
  const int t = s.identity.Type();
  if (ViewingExecuted() || CheckoutOpen()) return;
  if (HeaderCell(0, 1).empty()) {
    ShowMessage(kChooseTypeFirst, 0);
    return;
  }
  单位快捷框.SetVisible(false);
  rt::ListBox* shown = nullptr;
  if (IsSupplierType(t) || (s.setup.Mode() == DocumentMode::kSales && t >= doc_type::kWholesale &&
                            t <= doc_type::kCustomerReturn)) {
    单位变仓库框.SetVisible(false);
    shown = &单位列表框;
  } else if (s.setup.Mode() == DocumentMode::kSales && t == doc_type::kRetail) {
    return;  // a retail sale chooses its customer by quick search only
  } else {
    单位列表框.SetVisible(false);
    shown = &单位变仓库框;
    // As they are now, renames included; none of an earlier read when they cannot be read.
    if (!shown->Visible() && !LoadDocWarehouses()) return;
  }
  shown->SetVisible(!shown->Visible());
  if (!shown->Visible()) return;
  SelectListEntry(*shown, -1);  // so that choosing the entry chosen last time still counts
  shown->BringToFront();
  shown->SetFocus();
  shown->SetTopIndex(0);
}

void DocumentWindow::ChooseListedParty() {
  const DocumentState& s = State();
  单位快捷框.SetVisible(false);
  if (s.setup.Mode() == DocumentMode::kSales) {
    ApplyListedCustomer();
    ReapplyChangedDiscount();
  } else if (PartyIsSupplier()) {
    const std::string name = 单位列表框.ItemText(单位列表框.ListIndex());
    const int record = ListedPartyRecord(name);
    if (record != 0 && ApplySupplier(record, name)) 单位列表框.SetVisible(false);
  }
}

bool DocumentWindow::PartyIsSupplier() {
  const DocumentState& s = State();
  const int type = s.identity.Type();
  // A purchase the warehouse opened from its pending list is a supplier's as in the purchase area:
  // its phone and balance are shown and printed the same.
  return s.setup.Mode() == DocumentMode::kPurchase || type == doc_type::kPurchase ||
         type == doc_type::kPurchaseOrder || type == doc_type::kStockIn || type == doc_type::kStockInReturn;
}

int DocumentWindow::ListedPartyRecord(const std::string& name) {
  if (name.empty()) return 0;
  int record = 0;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    record = FindPartyRecordByName(module_.PartyTablePath(), password.View(), name);
  }
  if (record != 0) return record;
  // Deleted since the list was read: nothing is chosen, and the list names the stored parties.
  LoadPartyNames();
  ShowMessage("该单位已不存在，请重新选择", rt::kBoxQuestion);
  return 0;
}

void DocumentWindow::ApplyListedCustomer() {
  const std::string name = 单位列表框.ItemText(单位列表框.ListIndex());
  单位列表框.SetVisible(false);
  // By name: the list's places are the table's as it was read, before any other window's delete.
  const int record = ListedPartyRecord(name);
  if (record == 0) return;
  SetHeaderCell(1, 1, name);
  仓库按钮.SetFocus();
  LoadCustomerInfo(record);
}

void DocumentWindow::LoadCustomerInfo(int record) {
  State().choice.SaveDiscount(rt::TextToNumber(BottomCell(1, 3)));
  const rt::ScopedSecret password = module_.TablePassword();
  const CustomerInfo info = tarvin::LoadCustomerInfo(module_.Context().customer_folder, password.View(),
                                                     record, HeaderCell(1, 1), HeaderCell(2, 3));
  // The discount of a level that could not be read is none: said, not taken silently.
  if (!info.read) ShowMessage(UnreadText(info.read, "客户资料不能显示"), rt::kBoxCritical);
  for (const GridCellText& cell : info.cells) SetQueryCell(cell.row, cell.column, cell.text);
  附加降比.SetCaption(info.attachment_ratio);
  if (info.points_rule) {
    rt::Label* labels[] = {&元, &分, &到元, &到分};
    for (std::size_t i = 0; i < 4; ++i) labels[i]->SetCaption((*info.points_rule)[i]);
  }
  // The hint and checkout read the customer's last document and balance where a supplier's show.
  上次单据框.SetText(info.last_document);
  已挂金额标签.SetCaption(info.balance);
  SetBottomCell(1, 3, info.discount);
}

bool DocumentWindow::ApplySupplier(int record, std::string_view name) {
  const rt::ScopedSecret password = module_.TablePassword();
  const std::optional<SupplierInfo> supplier =
      LoadSupplierInfo(rt::JoinPath(module_.SupplierFolder(), "gysz.edb"), password.View(), record);
  if (!supplier) {
    SetQueryCell(0, 1, "默认");
    return false;
  }
  电话标签.SetCaption(supplier->phone);
  上次单据框.SetText(supplier->last_document);
  已挂金额标签.SetCaption(supplier->balance);
  SetQueryCell(0, 1, supplier->code);
  SetBottomCell(1, 3, "1");
  SetHeaderCell(1, 1, name);
  return true;
}

void DocumentWindow::ReapplyChangedDiscount() {
  if (HasLines() && std::abs(State().choice.SavedDiscount() - rt::TextToNumber(BottomCell(1, 3))) > 1e-7) {
    if (!ApplyDiscountToLines()) return;
    SumDocLines();
    SaveDraftFromWindow();
  }
  // The lines' commission rates are those of the customer's sales region: a new customer rerates
  // them, as a new salesperson does.
  if (!HeaderCell(1, 3).empty()) RecomputeDocumentCommission();
}

void DocumentWindow::ApplyChosenUnit() {
  const DocumentState& s = State();
  单位快捷框.SetVisible(false);
  const std::string name = 变动列表框.ItemText(变动列表框.ListIndex());
  // By name, as the party list: the records the search found may have moved since.
  const int record = ListedPartyRecord(name);
  if (record != 0 && PartyIsSupplier()) {
    ApplySupplier(record, name);
  } else if (record != 0 && s.setup.Mode() == DocumentMode::kSales) {
    SetHeaderCell(1, 1, name);
    LoadCustomerInfo(record);
    ReapplyChangedDiscount();
  }
  变动列表框.SetVisible(false);
}

void DocumentWindow::OpenWarehouseList() {
  DocumentState& s = State();
  if (HeaderCell(0, 1).empty() || !仓库按钮.Enabled() || CheckoutOpen()) return;
  if (变动列表框.Visible()) {
    变动列表框.SetVisible(false);
    return;
  }
  单位列表框.SetVisible(false);
  单位变仓库框.SetVisible(false);
  // The warehouses as they are now: one renamed since the window opened is chosen under its new name.
  if (!LoadDocWarehouses()) return;
  // As wide as the party column, its right edge at the party button's, just under the warehouse button.
  const int width = rt::GridColumnWidth(基本表.Grid(), 1);
  变动列表框.Move(FormRect(单位按钮).right - width, FormRect(仓库按钮).bottom, width, kPopupListHeight);
  s.choice.SetPopupListMode(2);
  std::vector<std::string> names;
  for (const WarehouseRow& row : s.setup.Warehouses()) names.push_back(row[1]);
  变动列表框.SetItems(names);
  变动列表框.SetFocus();
  变动列表框.SetListIndex(0);
  变动列表框.SetTopIndex(0);
  变动列表框.SetVisible(true);
  变动列表框.BringToFront();
}

bool DocumentWindow::WarehouseChangeRefused(const std::string& code) {
  // The lines carry the stock, cost and price of the warehouse they were entered for.
  if (code == State().choice.Warehouse() || rt::GridRowCount(物流高级表.Grid()) < 2) return false;
  ShowMessage(kLinesHoldWarehouse, rt::kBoxInformation);
  return true;
}

void DocumentWindow::ChooseCounterpartWarehouse() {
  DocumentState& s = State();
  const int index = 单位变仓库框.ListIndex();
  if (s.identity.Type() == doc_type::kOverflow && index >= 0 &&
      static_cast<std::size_t>(index) < s.setup.Warehouses().size() &&
      WarehouseChangeRefused(s.setup.Warehouses()[static_cast<std::size_t>(index)][0])) {
    单位变仓库框.SetVisible(false);
    return;
  }
  SetHeaderCell(1, 1, 单位变仓库框.ItemText(index));
  if (index >= 0 && static_cast<std::size_t>(index) < s.setup.Warehouses().size()) {
    s.choice.SetCounterpart(s.setup.Warehouses()[static_cast<std::size_t>(index)][0]);
    if (s.identity.Type() == doc_type::kOverflow) s.choice.SetWarehouse(s.choice.Counterpart());
  }
  单位变仓库框.SetVisible(false);
}

void DocumentWindow::PopupListChosen() {
  DocumentState& s = State();
  if (ViewingExecuted() || CheckoutOpen()) {
    变动列表框.SetVisible(false);
    return;
  }
  switch (s.choice.PopupListMode()) {
    case 1:
      ApplyChosenUnit();
      break;
    case 2: {
      const int index = 变动列表框.ListIndex();
      if (index >= 0 && static_cast<std::size_t>(index) < s.setup.Warehouses().size() &&
          WarehouseChangeRefused(s.setup.Warehouses()[static_cast<std::size_t>(index)][0]))
        break;
      SetHeaderCell(2, 1, 变动列表框.ItemText(index));
      if (index >= 0 && static_cast<std::size_t>(index) < s.setup.Warehouses().size())
        s.choice.SetWarehouse(s.setup.Warehouses()[static_cast<std::size_t>(index)][0]);
      变动列表框.SetVisible(false);
      经手按钮.SetFocus();
      break;
    }
    case 3:
      ChooseStaff();
      break;
    case 4:
      ChooseAssociation();
      break;
    default:
      break;
  }
  变动列表框.SetVisible(false);
}

}  // namespace tarvin
