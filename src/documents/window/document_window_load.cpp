// The window's creation event: the module state, settings, lists, labels and the default type.
#include "core/data_directory.h"
#include "core/field_texts.h"
#include "core/read_result.h"
#include "documents/window/document_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_format.h"

namespace tarvin {

namespace {

constexpr rt::Colour kValueColour = 0x0060C0;  // RGB(192, 96, 0)
constexpr rt::Colour kHintColour = 0xFF8800;   // RGB(0, 136, 255)
constexpr rt::Colour kLegendColour = 0x606060;
// Colours keep red in the low byte, so 0x0000FF is red; written the usual web way round it would
// be blue.
constexpr rt::Colour kRed = 0x0000FF;
constexpr rt::Colour kBlack = 0x000000;

}  // namespace

// The order matters. The document types are stored before the type lists are filled from them, the
// lists are filled before a default is picked by their count, and the settings are read before the
// bottom grid is locked by them. The stored draft comes after the default type, so that what it
// loads is not overwritten by the default.
void DocumentWindow::LoadDocumentWindow() {
  DocumentState& s = State();
  DocumentHooks& hooks = module_.Hooks();
  // 1. The separator texts are the constants of doc_texts.h and kit_texts.h.
  // 2–4. The allowed types and the sales regions.
  const std::optional<AllowedTypeRange> range = ParseAllowedTypes(s.setup.AllowedTypes());
  // An unreadable range is reported but does not stop the load: a default AllowedTypeRange is
  // stored in its place further down.
  if (!range) rt::StandardMessageBox("出现问题，系统将不能进行", rt::kBoxOk, "提醒", 商品单据.Handle());
  module_.ReloadSalesRegions();
  if (!module_.SalesRegionsRead())
    rt::StandardMessageBox(UnreadText(module_.SalesRegionsRead(), "销售区域不能列出"), rt::kBoxCritical,
                           "提醒", 商品单据.Handle());
  s.setup.SetAllowed(range.value_or(AllowedTypeRange{}));
  // 5–7.
  综合选择夹.SetTabVisible(doc_page::kCheckout, false);
  s.setup.SetDocTypes(BuildDocTypeTable());
  商品单据.Maximise();
  // 8–10. The document date, the date boxes and year tables, the settings and lists.
  SetHeaderCell(0, 5, 日期框1.Value().DatePart().ToDateText());
  ResetDocumentWindow();
  ReadDocumentSettings();
  // 11–13.
  CallHook(hooks.register_hot_keys);
  LoadCurrencies();
  货币单位框.SetListIndex(0);
  InitPendingListColumns();
  // 14–19.
  FillDocTypeLists();
  LayOutLineGrid(物流高级表.Grid());
  CallHook(hooks.draft_workflow_state);
  LabelDocGrids();
  if (s.setup.Mode() == DocumentMode::kSales) {
    LabelCustomerInfo();
    const rt::ScopedSecret password = module_.TablePassword();
    s.setup.SetAssociations(LoadAssociationData(module_.Context().commission_folder, password.View()));
  }
  综合选择夹.SetCurrentTab(doc_page::kHeader);
  // 20–21. The default type and the maker; then the area's newest plain draft, if there is one.
  ApplyDefaultDocType();
  SetBottomCell(1, 5, module_.Context().operator_name);
  if (ReopenLatestDraft()) LoadStoredDocument();
  // 22–26.
  LockBottomGrid();
  CallHook(hooks.print_layout);
  help_file_ = rt::JoinPath(module_.Context().program_folder, "软件说明\\物流说明.hlp");
  help_context_ = 10;
  单据类型框.SetFocus();
  if (s.setup.Mode() == DocumentMode::kSales) CallHook(hooks.load_discount_list);
  CallHook(hooks.load_report);
  // The first layout, as showing the window resizes it, with the settings now read.
  LayoutDocumentWindow();
}

// Refreshes what the window takes from outside: warehouses, parties, settings, visible tabs and
// pending lists. The warehouse result is ignored on purpose, since LoadDocWarehouses has already
// shown its message and the other parts can still be read.
void DocumentWindow::ReadDocumentSettings() {
  DocumentState& s = State();
  module_.SetYearPaths(年编辑框.Text());
  (void)LoadDocWarehouses();
  LoadPartyNames();
  const rt::ScopedSecret password = module_.SettingsPassword();
  const SettingsSource settings{module_.SettingsPath(), password.View()};
  // Taken before SetSettings replaces the whole record, because the new reading may hold no value
  // for this one.
  const std::optional<bool> previous_fixed = s.setup.Settings().fixed_warehouse;
  DocumentSettings read =
      tarvin::ReadDocumentSettings(settings, s.setup.Mode(), module_.MayChangeDiscounts(), s.identity.Type());
  // Three cases. True disables the warehouse button and so also stops OpenWarehouseList, false
  // enables it, and no value leaves the button alone and carries the earlier value over.
  if (read.fixed_warehouse)
    仓库按钮.SetEnabled(!*read.fixed_warehouse);
  else
    read.fixed_warehouse = previous_fixed;  // the stock area keeps what the last opening read
  s.setup.SetSettings(std::move(read));
  // Sales shows the customer tab alone of these three, purchase shows supplier and inspection, and
  // stock shows inspection only.
  综合选择夹.SetTabVisible(doc_page::kCustomer, s.setup.Mode() == DocumentMode::kSales);
  综合选择夹.SetTabVisible(doc_page::kSupplier, s.setup.Mode() == DocumentMode::kPurchase);
  综合选择夹.SetTabVisible(doc_page::kInspection, s.setup.Mode() != DocumentMode::kSales);
  RefreshOrderLists();
  if (s.setup.Mode() != DocumentMode::kSales) RefreshApprovalLists();
}

// No value means the table could not be read, while an empty table means it holds no warehouses;
// LoadDocWarehouses treats the two differently.
std::optional<WarehouseTable> DocumentWindow::CurrentWarehouses() {
  const rt::ScopedSecret password = module_.TablePassword();
  return LoadWarehouseTable(rt::JoinPath(module_.Context().goods_folder, "cksz.edb"), password.View());
}

// Returns false only when the table cannot be read, and then leaves the stored warehouses and the
// list as they were. TogglePartyList and OpenWarehouseList give up on false, so they never offer
// an outdated list.
bool DocumentWindow::LoadDocWarehouses() {
  const std::optional<WarehouseTable> rows = CurrentWarehouses();
  if (!rows) {
    // A table that cannot be read is said as such, with its file: no warehouse to create.
    ShowMessage(UnreadText(TableUnread(rt::JoinPath(module_.Context().goods_folder, "cksz.edb")), "不能开单"),
                0);
    return false;
  }
  // No warehouses is not a failure: the list is emptied and the caller may go on.
  if (rows->empty()) {
    State().setup.SetWarehouses(WarehouseTable(2));
    单位变仓库框.SetItems({});
    return true;
  }
  // The stored rows and the list entries must be replaced together and in the same order: the
  // choosing methods use the list index to find the row, taking its code from column 0, while the
  // list shows the name from column 1.
  State().setup.SetWarehouses(*rows);
  std::vector<std::string> names;
  for (const WarehouseRow& row : *rows) names.push_back(row[1]);
  单位变仓库框.SetItems(names);
  return true;
}

// Also called by ListedPartyRecord when a chosen name is no longer found. After a failed read the
// list is still replaced, with whatever names were gathered. Parties are later looked up by name,
// so the position of an entry carries no meaning.
void DocumentWindow::LoadPartyNames() {
  const rt::ScopedSecret password = module_.TablePassword();
  std::vector<std::string> names;
  if (const ReadResult read = ReadFieldTexts(module_.PartyTablePath(), password.View(), "单位名称", names);
      !read)
    ShowMessage(UnreadText(read, "单位不能列出"), rt::kBoxCritical);
  单位列表框.SetItems(names);
}

void DocumentWindow::LoadCurrencies() {
  const rt::ScopedSecret password = module_.SettingsPassword();
  // The qualifier is needed: inside this method the plain name would find the member itself, not
  // the free function.
  const CurrencyList list = tarvin::LoadCurrencies({module_.SettingsPath(), password.View()});
  State().setup.SetCurrencies(list.rows);
  std::vector<std::string> names;
  for (const Currency& currency : list.rows) names.push_back(currency.name);
  货币单位框.SetItems(names);
  货币单位框.SetText(list.text);
}

void DocumentWindow::FillDocTypeLists() {
  const DocumentState& s = State();
  // Types count from 1 and the table from 0, so type 3 is read from place 2. A range starting
  // below 1 adds nothing. Entries are appended, so a second call would list each type twice.
  for (int t = s.setup.Allowed().first; t >= 1 && t <= s.setup.Allowed().last; ++t) {
    const std::string name = s.setup.DocTypes()[static_cast<std::size_t>(t) - 1][kDocTypeNameColumn];
    for (rt::ItemControl* list :
         std::initializer_list<rt::ItemControl*>{&单据类型框, &草稿类别选择框, &查询条件框})
      list->AddItem(name);
  }
}

void DocumentWindow::LabelDocGrids() {
  const bool sales = State().setup.Mode() == DocumentMode::kSales;
  SetHeaderCell(0, 0, "单据类别：");
  SetHeaderCell(1, 0, sales ? "客户名称：" : "供货商：");
  SetHeaderCell(2, 0, sales ? "出货仓库：" : "入货仓库：");
  SetHeaderCell(0, 2, "单据编号：");
  if (sales) SetHeaderCell(2, 2, "业务附加：");
  SetHeaderCell(0, 4, "开单日期：");
  if (State().setup.Mode() != DocumentMode::kStock) SetHeaderCell(1, 4, "预订失效日：");
  SetBottomCell(0, 0, "金额合计：");
  SetBottomCell(0, 2, "小计：");
  SetBottomCell(0, 4, "运费：");
  SetBottomCell(1, 0, "订金：");
  if (sales) SetBottomCell(1, 2, "修改折扣：");
  SetBottomCell(1, 4, "制单人：");
  SetBottomCell(2, 0, "往来对账提示：");
  SetBottomCell(3, 0, "备注：");

  const rt::GridHandle header = 基本表.Grid();
  // Columns 0, 2 and 4 hold labels. Column 1 holds the type, party and warehouse, which are chosen
  // from lists and so must not be typed over.
  for (int c : {0, 1, 2, 4}) rt::GridSetReadOnly(header, 0, c, 2, c, true);
  // Below the two dates no field owns the cell: what the permission another cell left would let
  // a person type there would be stored nowhere.
  rt::GridSetReadOnly(header, 2, 5, 2, 5, true);
  for (int c : {1, 3, 5}) rt::GridSetTextColour(header, 0, c, 2, c, kValueColour);
  const rt::GridHandle bottom = 窗底表.Grid();
  // Gives the reconciliation hint, written to cell (2, 1), the rest of its row. Row 3 is merged
  // only from column 2, where the hot key legend goes, so the remark keeps column 1 to itself.
  rt::GridMerge(bottom, 2, 1, 2, 5);
  rt::GridSetTextColour(bottom, 2, 1, 2, 1, kHintColour);
  rt::GridMerge(bottom, 3, 2, 3, 5);
  rt::GridSetTextColour(bottom, 3, 2, 3, 2, kLegendColour);
  // Columns 1 and 3 of the top row show the total in capitals and the subtotal; the row is made
  // taller below to fit their larger type.
  for (int c : {1, 3}) {
    rt::GridSetTextColour(bottom, 0, c, 0, c, kRed);
    rt::GridSetFontName(bottom, 0, c, 0, c, "黑体");
    rt::GridSetFontSize(bottom, 0, c, 0, c, 20);
  }
  rt::GridSetRowHeight(bottom, 0, 30);
  关联按钮.SetEnabled(sales);
}

void DocumentWindow::LockBottomGrid() {
  const rt::GridHandle bottom = 窗底表.Grid();
  const bool discount = State().setup.Settings().discount_editable;
  // Locks the whole grid first and then reopens single cells: freight, remark and, if the settings
  // allow it, the discount. Run the other way round, this line would lock them again.
  rt::GridSetReadOnly(bottom, 0, 0, 3, 5, true);
  rt::GridSetReadOnly(bottom, 0, 5, 0, 5, false);
  rt::GridSetReadOnly(bottom, 3, 1, 3, 1, false);
  rt::GridSetReadOnly(bottom, 1, 3, 1, 3, !discount);
  rt::GridSetTextColour(bottom, 0, 5, 0, 5, kRed);
  rt::GridSetTextColour(bottom, 3, 1, 3, 1, kRed);
  rt::GridSetTextColour(bottom, 1, 3, 1, 3, discount ? kRed : kBlack);
}

// After a failed read the message is shown and any labels already gathered are still written.
void DocumentWindow::LabelCustomerInfo() {
  const rt::ScopedSecret password = module_.TablePassword();
  const rt::GridHandle grid = 查询表.Grid();
  CellWrites labels;
  if (const ReadResult read = CustomerInfoLabels(module_.Context().customer_folder, password.View(), labels);
      !read)
    ShowMessage(UnreadText(read, "客户资料不能显示"), rt::kBoxCritical);
  for (const GridCellText& label : labels) rt::GridSetCellText(grid, label.row, label.column, label.text);
  const rt::Colour label_colour = rt::GridColourOf(grid, rt::GridColour::kHeader);
  // Labels sit in the even columns and values in the odd ones, so the step of 2 locks and shades
  // columns 0, 2, 4 and so on up to 10, over all three rows.
  for (int c = 0; c < 12; c += 2) {
    rt::GridSetReadOnly(grid, 0, c, 2, c, true);
    rt::GridSetBackColour(grid, 0, c, 2, c, label_colour);
  }
}

// Needs the type list filled beforehand, as its count is passed to DefaultTypeIndex. Clearing the
// stored mark comes last, so the document begins as a new one whatever was open before.
void DocumentWindow::ApplyDefaultDocType() {
  const rt::ScopedSecret password = module_.SettingsPassword();
  const int index =
      DefaultTypeIndex({module_.SettingsPath(), password.View()}, State().setup.Mode(), 单据类型框.Count());
  单据类型框.SetListIndex(index);
  ApplyDocType();
  State().draft.SetEditingStored(false);
}

// Brings the window back to an empty document without a full load. The default type is applied
// after clearing and resetting, so that neither of them undoes it.
void DocumentWindow::ResetForNextDocument() {
  RefreshOrderLists();
  RefreshApprovalLists();
  ClearDocumentWindow();
  ResetDocumentWindow();
  ApplyDefaultDocType();
  单据类型框.SetFocus();
}

}  // namespace tarvin
