/*
 * Edits one customer record in a grid of name and value cells, with the terms of the customer's
 * level in a second grid beside it. The hub's cursor row decides which customer is loaded, but the
 * values come from the stored record, and the cells hold the edits until they are collected for
 * saving. key_ and loaded_ describe the stored customer on display; an empty key_ means there is
 * none, and modifying is then refused. The level grid has to follow the level cell, because the
 * discount and credit terms passed on when storing are read from it.
 */
#include "parties/customer_editor_window.h"

#include "core/entry_fields.h"
#include "core/rights.h"
#include "goods/goods_texts.h"
#include "parties/customer_hub_window.h"
#include "parties/party_rules.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace cf = customer_field;

namespace {

// The values are the item indexes the toolbar reports, so their order must match the captions
// given to AddPictureButtons in Create. The empty caption there takes index 2, which makes 保存 4.
enum EditorButton {
  kEditorPrevious,
  kEditorNext,
  kEditorSeparator,
  kEditorNewEntry,
  kEditorSave,
  kEditorModify
};
// Seven rows of two name and value pairs give 14 value cells, so this count and the grid size set
// in Load belong together.
constexpr int kValueFields = 14;
constexpr std::uint32_t kNameCellColour = 0xF0F0F0;
// 右表格's rows of the level's 折扣 and 可否挂账.
constexpr int kDiscountRow = 3;
// Load puts level field i in row i - 1, so rows 3 and 4 are fields 4 and 5 of the level table.
// Reordering that table's fields would make LevelTerms read the wrong cells.
constexpr int kCreditRow = 4;

}  // namespace

CustomerEditorWindow::CustomerEditorWindow(CustomerHubWindow& hub) : hub_(hub) {}

CustomerEditorWindow::~CustomerEditorWindow() { form.Destroy(); }

// Load runs last because it fills and measures controls that exist only once the form has been
// created.
bool CustomerEditorWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    const rt::HWND window = form.Handle();
    工具条1.Create(window, "工具条1", 0, 0, 794, 30);
    AddPictureButtons(工具条1, {"前一个", "后一个", "", "新增", "保存", "修改"});
    上表格.Create(window, "上表格", 8, 42, 568, 208);
    右表格.Create(window, "右表格", 584, 40, 200, 232);
    编号方式选择框.Create(window, "编号方式选择框", 0, 0, 52, 18, "自动");
    编号编辑框.Create(window, "编号编辑框", 362, 128, 150, 22);
    编号编辑框.SetVisible(false);
    MarkFieldless(编号编辑框, "never shown; the number is typed in its cell");
    按钮1.Create(window, "按钮1", 0, 0, 24, 20, "...");
    时钟1.Create(window, "时钟1", 0);
  });
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnToolbar(event.item); });
  上表格.On(rt::GridEvent(rt::kGridAboutToEdit), [this](rt::ControlEvent& event) { OnAboutToEdit(event); });
  上表格.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) { OnEditEnded(event); });
  // A list cell must be a list column before a click on it asks for its list.
  上表格.On(rt::GridEvent(rt::kGridCursorMoved),
            [this](rt::ControlEvent& event) { OfferLists(event.item, event.column); });
  编号方式选择框.On(rt::Event::kClick, [this] { ToggleNumberMode(); });
  按钮1.On(rt::Event::kClick, [this] { QuickCode(); });
  if (!form.Create("客户资料编辑", "客户资料编辑", FixedDialogOptions(kWidth, kHeight, hub_.form.Handle()))) {
    return false;
  }
  Load();
  return true;
}

// Sets up both grids, then reads the labels and the list names from the tables, and last fills in
// a customer. A table that cannot be opened leaves its part blank and loading goes on.
void CustomerEditorWindow::Load() {
  CustomerModule& module = hub_.Module();
  const bool automatic = AutomaticNumbering(module);
  编号方式选择框.SetValue(automatic ? 1 : 0);
  编号方式选择框.SetCaption(automatic ? "自动" : "手动");
  编号编辑框.SetReadOnly(automatic);

  const rt::GridHandle record = 上表格.Grid();
  rt::GridSetRowCount(record, 7);
  rt::GridSetColumnCount(record, 4);
  rt::GridSetFixedRows(record, 0);
  rt::GridSetFixedColumns(record, 0);
  rt::GridSetEditable(record, true);
  const int width = 上表格.Width();
  const int percents[] = {15, 40, 15, 29};
  for (int c = 0; c < 4; ++c) rt::GridSetColumnWidth(record, c, width * percents[c] / 100);
  // 55 percent is the end of the first value column (15 + 40), so the box sits 4 pixels inside its
  // right edge, on the number's row. With the sizes from Create that is 8 + 312 - 52 - 4 = 264.
  编号方式选择框.Move(上表格.Left() + width * 55 / 100 - 编号方式选择框.Width() - 4, 上表格.Top() + 2);
  按钮1.Move(上表格.Left() + width - 按钮1.Width() - 8, 上表格.Top() + 上表格.Height() - 按钮1.Height() - 12);
  const rt::GridHandle level = 右表格.Grid();
  rt::GridSetColumnCount(level, 2);
  rt::GridSetFixedRows(level, 0);
  rt::GridSetFixedColumns(level, 0);
  rt::GridSetEditable(level, false);
  rt::GridSetColumnWidth(level, 0, 右表格.Width() * 47 / 100);
  rt::GridSetColumnWidth(level, 1, 右表格.Width() * 47 / 100);

  level_names_.clear();
  region_names_.clear();
  rt::TableFile table;
  if (module.OpenTable(module.LevelTable(), table)) {
    rt::GridSetRowCount(level, table.FieldCount());
    for (int i = 1; i <= table.FieldCount(); ++i) rt::GridSetCellText(level, i - 1, 0, table.FieldName(i));
    // Field 1 is the level's name; ShowLevel looks the level up by the same field.
    for (bool more = table.First(); more; more = table.Next()) level_names_.push_back(table.ReadText(1));
  }
  if (module.OpenTable(module.RegionTable(), table)) {
    for (bool more = table.First(); more; more = table.Next())
      region_names_.push_back(table.ReadText("区域名称"));
  }
  if (module.OpenTable(module.CustomerTable(), table)) {
    // ColumnOf gives the value cell, so the name goes one column to its left.
    for (int field = 1; field < table.FieldCount() && field <= kValueFields; ++field)
      rt::GridSetCellText(record, RowOf(field), ColumnOf(field) - 1, table.FieldName(field));
  }
  table.Close();
  DeclareCells();
  rt::GridSetBackColour(record, 0, 0, 6, 0, kNameCellColour);
  rt::GridSetBackColour(record, 0, 2, 6, 2, kNameCellColour);

  // key_ stays empty on this path, so 修改 is refused until 保存 has stored the customer.
  if (hub_.EditMode() == CustomerEditMode::kAdd) {
    rt::GridSetCellText(record, 0, 1, hub_.编号预留.Text());
    return;
  }
  // Row 0 of the hub's grid is its header, so below 1 no customer is chosen and the values stay
  // blank.
  if (rt::GridCursorRow(hub_.Grid()) < 1) return;
  FillFromHub();
  ShowLevel();
}

void CustomerEditorWindow::DeclareCells() {
  // Every cell is another field, so each declares its own rather than its column.
  for (int field = 1; field <= kValueFields; ++field) {
    // Field numbers start at 1 while CustomerFields() is indexed from 0, hence the field - 1
    // below.
    const int row = RowOf(field);
    const int column = ColumnOf(field);
    MarkCellFieldless(上表格, row, column - 1, "a field's name, never edited");
    if (field == cf::k积分 || field == cf::k储值金额 || field == cf::k挂账金额)
      MarkCellFieldless(上表格, row, column, kFigureBox);
    else if (field == cf::k储值密码)
      MarkCellFieldless(上表格, row, column, "the card password, set on the card window, never edited here");
    else
      LimitCellToFields(上表格, row, column,
                        {{"khk\\khsz", CustomerFields(), CustomerFields()[field - 1].name}});
  }
}

void CustomerEditorWindow::FillFromHub() {
  const rt::GridHandle hub = hub_.Grid();
  LoadRecord(rt::GridCellText(hub, rt::GridCursorRow(hub), cf::k单位编号 - 1));
}

void CustomerEditorWindow::LoadRecord(const std::string& number) {
  // The hub's row may lack what hidden columns hold (the region filter fills shown columns only):
  // the editor shows the stored record.
  CustomerTexts texts{};
  // When nothing can be read, the key, the loaded copy and the cells are cleared together, so
  // Modify cannot pair the previous customer's record with what is on screen.
  if (number.empty() || !ReadStoredCustomer(hub_.Module(), number, texts)) {
    key_.clear();
    loaded_ = {};
    return ClearValues();
  }
  key_ = number;
  loaded_ = texts;
  ShowValues(texts);
}

void CustomerEditorWindow::ShowValues(const CustomerTexts& texts) {
  for (int field = 1; field <= kValueFields; ++field)
    rt::GridSetCellText(上表格.Grid(), RowOf(field), ColumnOf(field),
                        texts[static_cast<std::size_t>(field - 1)]);
}

void CustomerEditorWindow::ClearValues() {
  for (int field = 1; field <= kValueFields; ++field)
    rt::GridSetCellText(上表格.Grid(), RowOf(field), ColumnOf(field), "");
}

// Finds the level named in the record's level cell and shows its fields. The values are blanked
// first, so an unknown level leaves empty terms rather than those of the level shown before, which
// LevelTerms would otherwise pass on.
void CustomerEditorWindow::ShowLevel() {
  const rt::GridHandle level = 右表格.Grid();
  for (int row = 0; row < rt::GridRowCount(level); ++row) rt::GridSetCellText(level, row, 1, "");
  const std::string name = rt::GridCellText(上表格.Grid(), RowOf(cf::k级别), 1);
  rt::TableFile levels;
  if (!hub_.Module().OpenTable(hub_.Module().LevelTable(), levels)) return;
  if (!levels.First() || !levels.Find(rt::TableFilter().Equals(1, name))) return;
  for (int i = 1; i <= levels.FieldCount(); ++i) rt::GridSetCellText(level, i - 1, 1, levels.ReadText(i));
}

// Refuses edits in the name columns, in the password cell, and in the number cell (row 0, column
// 1) while numbering is automatic. An allowed cell gets its column kind set before editing starts.
void CustomerEditorWindow::OnAboutToEdit(rt::ControlEvent& event) {
  const int row = event.item;
  const int column = event.column;
  const bool value_cell = column == 1 || column == 3;
  const bool automatic_number = row == 0 && column == 1 && 编号方式选择框.Value() == 1;
  const bool password = row == RowOf(cf::k储值密码) && column == ColumnOf(cf::k储值密码);
  if (!value_cell || automatic_number || password) {
    event.cancel = true;
    return;
  }
  OfferLists(row, column);
}

// The drop-down kind belongs to a whole column although only one cell in it needs the list, so the
// kind is switched as the cursor moves. Any other value cell sets its column back to text;
// otherwise it would offer level or region names too.
void CustomerEditorWindow::OfferLists(int row, int column) {
  const rt::GridHandle record = 上表格.Grid();
  const bool level_cell = row == RowOf(cf::k级别) && column == ColumnOf(cf::k级别);
  const bool region_cell = row == RowOf(cf::k所属区域) && column == ColumnOf(cf::k所属区域);
  if (!level_cell && !region_cell) {
    if (column == 1 || column == 3) rt::GridSetColumnKind(record, column, rt::kGridColumnText);
    return;
  }
  // Levels and regions share the grid's one list, so the earlier names must go first.
  rt::GridClearList(record);
  for (const std::string& name : level_cell ? level_names_ : region_names_) rt::GridAddListItem(record, name);
  rt::GridSetColumnKind(record, column, rt::kGridColumnDropDown);
}

// Only a changed level affects the second grid; edits in other cells need no follow-up here.
void CustomerEditorWindow::OnEditEnded(const rt::ControlEvent& event) {
  if (event.item == RowOf(cf::k级别) && event.column == ColumnOf(cf::k级别)) ShowLevel();
}

void CustomerEditorWindow::ToggleNumberMode() {
  const bool automatic = 编号方式选择框.Value() == 1;
  // The caption is more than a label: NewEntry reads it to decide whether to fetch a number.
  编号方式选择框.SetCaption(automatic ? "自动" : "手动");
  SetAutomaticNumbering(hub_.Module(), automatic);
  编号编辑框.SetReadOnly(automatic);
}

void CustomerEditorWindow::QuickCode() {
  const rt::GridHandle record = 上表格.Grid();
  const std::string name = rt::GridCellText(record, RowOf(cf::k单位名称), 1);
  // Without a name the present code is kept; with one, whatever stands in the code cell is
  // overwritten.
  if (name.empty()) return;
  rt::GridSetCellText(record, RowOf(cf::k快捷方式), ColumnOf(cf::k快捷方式), QuickCodeOf(name));
}

void CustomerEditorWindow::OnToolbar(int button) {
  switch (button) {
    case kEditorPrevious:
      return Previous();
    case kEditorNext:
      return Next();
    case kEditorNewEntry:
      return NewEntry();
    case kEditorSave:
      return Save();
    case kEditorModify:
      return Modify();
    default:
      return;
  }
}

// Moves the hub's cursor up and reloads from there. Row 1 is the first customer, below the header,
// so the move stops there with a message.
void CustomerEditorWindow::Previous() {
  const rt::GridHandle hub = hub_.Grid();
  const int row = rt::GridCursorRow(hub);
  if (rt::GridRowCount(hub) < 2 || row < 0) return;
  if (row == 1) return Message("到顶了", 0);
  rt::GridMoveCursor(hub, row - 1, 0);
  // FillFromHub reads the row the cursor was just moved to, and ShowLevel reads the level cell
  // FillFromHub has just filled, so the order of these steps matters.
  FillFromHub();
  ShowLevel();
}

void CustomerEditorWindow::Next() {
  const rt::GridHandle hub = hub_.Grid();
  const int row = rt::GridCursorRow(hub);
  if (row < 0 || rt::GridRowCount(hub) < 2) return;
  rt::GridMoveCursor(上表格.Grid(), 0, 1);
  // With a header and 4 customers the row count is 5, and row 4 is the last one.
  if (row == rt::GridRowCount(hub) - 1) return Message("到底了", 0);
  rt::GridMoveCursor(hub, row + 1, 0);
  FillFromHub();
  ShowLevel();
}

void CustomerEditorWindow::NewEntry() {
  // The entry is a customer not stored yet: 修改 has nothing to rewrite until 保存 stores it.
  key_.clear();
  loaded_ = {};
  const rt::GridHandle level = 右表格.Grid();
  for (int row = 0; row < rt::GridRowCount(level); ++row) rt::GridSetCellText(level, row, 1, "");
  ClearValues();
  const rt::GridHandle record = 上表格.Grid();
  上表格.SetFocus();
  // With manual numbering the cursor waits in the empty number cell. Otherwise the next number is
  // filled in and the cursor goes on to row 1.
  if (编号方式选择框.Caption() != "自动") {
    rt::GridMoveCursor(record, 0, 1);
    return;
  }
  CustomerModule& module = hub_.Module();
  rt::GridSetCellText(record, 0, 1,
                      CustomerNextNumber(module, module.CustomerTable(), module.CustomerIndex("dwbh.enx"),
                                         RulesOf(PartyKind::kCustomers).start_number));
  rt::GridMoveCursor(record, 1, 1);
}

CustomerTexts CustomerEditorWindow::EditedTexts() const {
  CustomerTexts texts;
  for (int field = 1; field <= kValueFields; ++field)
    texts[static_cast<std::size_t>(field - 1)] =
        rt::GridCellText(上表格.Grid(), RowOf(field), ColumnOf(field));
  return texts;
}

// Reads the terms from the cells on screen, not from the level table, so they are blank when
// ShowLevel found no such level.
CustomerLevelTerms CustomerEditorWindow::LevelTerms() const {
  return {rt::GridCellText(右表格.Grid(), kDiscountRow, 1), rt::GridCellText(右表格.Grid(), kCreditRow, 1)};
}

// Stores the cells as a new customer. On refusal key_, loaded_ and the cells stay as they were, so
// the operator can correct the entry and save again.
void CustomerEditorWindow::Save() {
  CustomerResult result;
  {
    // The inner block ends the busy cursor before a message box can open.
    const rt::BusyCursor busy;
    result = CustomerAdd(hub_.Module(), EditedTexts(), LevelTerms());
  }
  if (result.outcome != CustomerOutcome::kDone) {
    const CustomerMessage message = MessageOf(result, CustomerOperation::kAdd);
    Message(message.text, message.icon);
    return FocusRefusedFigure(result);
  }
  // The hub appended the new customer when it heard of the write; the editor now holds it.
  key_ = result.stored[cf::k单位编号 - 1];
  // Taken from what was stored rather than from the cells, so the next 修改 starts from the record
  // as written.
  loaded_ = result.stored;
  hub_.SelectCustomer(key_, 1);
}

// Rewrites the loaded customer after three checks: the operator's confirmation, the right to do
// it, and a stored customer to rewrite.
void CustomerEditorWindow::Modify() {
  if (rt::StandardMessageBox("数据将被替换且不可修复，确认吗？", rt::kBoxConfirmCancel, {}, form.Handle()) !=
      rt::kAnswerOk)
    return;
  if (!hub_.Module().HasCustomerRight(kLevelRight))
    return Message(MissingRightRefusal(CustomerRightName(kLevelRight)), 0);
  // Opened to add and nothing saved yet: there is no customer to rewrite.
  if (key_.empty()) {
    const CustomerMessage message = MessageOf(CustomerOutcome::kNumberMissing, CustomerOperation::kModify);
    return Message(message.text, message.icon);
  }
  // loaded_ goes along with the edits, so the call has both the record as last read or stored and
  // the wanted one.
  const CustomerResult result = CustomerModify(hub_.Module(), loaded_, EditedTexts(), LevelTerms());
  const CustomerMessage message = MessageOf(result, CustomerOperation::kModify);
  if (result.outcome == CustomerOutcome::kDone) {
    key_ = result.stored[cf::k单位编号 - 1];
    loaded_ = result.stored;
    // The cells are filled again from the stored record, so they show what was written even where
    // it differs from what was typed.
    ShowValues(loaded_);
    hub_.SelectCustomer(key_, 0);
  }
  Message(message.text, message.icon);
  // Comes after the message box, so that the focus ends up in the refused cell once the box is
  // closed. Any outcome other than a bad figure leaves the cursor alone.
  FocusRefusedFigure(result);
}

void CustomerEditorWindow::FocusRefusedFigure(const CustomerResult& result) {
  if (result.outcome != CustomerOutcome::kBadFigure) return;
  const int field = result.bad_figure.field;
  rt::GridMoveCursor(上表格.Grid(), RowOf(field), ColumnOf(field));
  上表格.SetFocus();
}

void CustomerEditorWindow::Message(std::string_view text, int icon) {
  // The icon is a flag combined with the OK button; 0 adds none.
  rt::StandardMessageBox(text, rt::kBoxOk | icon, {}, form.Handle());
}

}  // namespace tarvin
