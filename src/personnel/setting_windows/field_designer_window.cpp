/*
 * Lets the user lay out the roster's own fields: LoadFieldDesigner shows the stored scheme as grid
 * rows and list entries, the buttons change these, and SaveFieldScheme reads them back through
 * Scheme, checks them and has the module rebuild the roster. Beside the visible names run
 * row_sources_ and clause_sources_, which hold the name each field has in the table, or an empty
 * string for a new one; that is how a rename is told from a new field. Each insertion or removal
 * in the grid or the clause list must be made in its source list too.
 */
#include "personnel/setting_windows/field_designer_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "personnel/setting_windows/setting_windows.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_types.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// These words are data as well as display: they are offered in the drop-down, and Scheme and
// IsTextRow compare the cell with kDateType. Any other content counts as text.
constexpr std::string_view kTextType = "文本型";
constexpr std::string_view kDateType = "日期型";
constexpr int kNameColumn = 0;
constexpr int kTypeColumn = 1;
constexpr int kLengthColumn = 2;
// A name typed here names a field of hmc rather than filling one. The table engine bounds no field
// name; the scheme's own check (CheckRosterScheme) refuses empty, repeated and separator names.
constexpr std::string_view kFieldName = "a field name of the roster table, checked by the scheme's save";

}  // namespace

FieldDesignerWindow::FieldDesignerWindow(ui::UiInstance& personnel_ui, PersonnelModule& module)
    : personnel_ui_(personnel_ui), module_(module) {}

// Destroys the window while the controls and the handlers capturing `this` are still alive, as
// members go only after the destructor body.
FieldDesignerWindow::~FieldDesignerWindow() { form.Destroy(); }

bool FieldDesignerWindow::Create(rt::HWND owner) {
  if (!CreateSettingForm(form, "FieldDesignerWindow", kCaption, kWidth, kHeight, owner)) return false;
  CreateControls();
  LoadFieldDesigner();
  return true;
}

void FieldDesignerWindow::CreateControls() {
  const rt::HWND window = form.Handle();
  透明标签1.Create(window, "透明标签1", 16, 8, 400, 32, "人事栏目设计");
  透明标签1.SetFont({.name = "黑体", .size = 18});
  分组框1.Create(window, "分组框1", 16, 48, 150, 366, "固定栏目");
  固定列表框.Create(window, "固定列表框", 26, 72, 130, 330);
  分组框2.Create(window, "分组框2", 176, 48, 384, 366, "表格式栏目");
  高级表格1.Create(window, "高级表格1", 186, 72, 364, 300);
  按钮1.Create(window, "按钮1", 186, 380, 80, 26, "添加行");
  按钮3.Create(window, "按钮3", 274, 380, 80, 26, "删除行");
  分组框3.Create(window, "分组框3", 570, 48, 214, 366, "条款式项目");
  条款列表框.Create(window, "条款列表框", 580, 72, 194, 236);
  编辑框2.Create(window, "编辑框2", 580, 316, 194, 24);
  按钮6.Create(window, "按钮6", 580, 348, 60, 26, "添加");
  按钮5.Create(window, "按钮5", 647, 348, 60, 26, "修改");
  按钮4.Create(window, "按钮4", 714, 348, 60, 26, "删除");
  保存按钮.Create(window, "保存按钮", kWidth - 116, kHeight - 44, 100, 30, "保存");

  const rt::GridHandle grid = 高级表格1.Grid();
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetRowCount(grid, 1);
  // Row 0 holds the headings, so fields start at row 1 and row r belongs to row_sources_[r - 1].
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetCellText(grid, 0, kNameColumn, "栏目名称");
  rt::GridSetCellText(grid, 0, kTypeColumn, "栏目类型");
  rt::GridSetCellText(grid, 0, kLengthColumn, "栏目长度");
  rt::GridSetColumnWidth(grid, kNameColumn, 150);
  rt::GridSetColumnWidth(grid, kTypeColumn, 100);
  rt::GridSetColumnWidth(grid, kLengthColumn, 90);
  rt::GridSetColumnKind(grid, kTypeColumn, rt::kGridColumnDropDown);
  rt::GridClearList(grid);
  rt::GridAddListItem(grid, kTextType);
  rt::GridAddListItem(grid, kDateType);
  MarkColumnFieldless(高级表格1, kNameColumn, kFieldName);
  MarkColumnFieldless(高级表格1, kLengthColumn, kDigitsKey);
  MarkFieldless(编辑框2, kFieldName);

  高级表格1.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& event) {
    if (event.column == kNameColumn && !CheckFieldName(event.item, event.text)) event.cancel = true;
    // Only the length of a text row is checked here; a date row's length may hold anything, and
    // the save skips it too.
    if (event.column != kLengthColumn || !IsTextRow(event.item)) return;
    std::string refusal;
    if (ReadFieldLength(event.text, refusal)) return;
    event.cancel = true;
    Say(refusal);
  });
  // A length is kept as its digits, as the table will read it.
  高级表格1.On(rt::GridEvent(rt::kGridEditEnded), [this](rt::ControlEvent& event) {
    // A cancelled edit is left alone, and the row is tested again because only text rows have a
    // length to tidy.
    if (event.cancel || event.column != kLengthColumn || !IsTextRow(event.item)) return;
    std::string refusal;
    if (const auto length = ReadFieldLength(Cell(event.item, kLengthColumn), refusal))
      rt::GridSetCellText(高级表格1.Grid(), event.item, kLengthColumn, *length);
  });
  按钮1.On(rt::Event::kClick, [this] { AddRow(); });
  按钮3.On(rt::Event::kClick, [this] { DeleteRow(); });
  按钮6.On(rt::Event::kClick, [this] { AddClause(); });
  按钮5.On(rt::Event::kClick, [this] { RenameClause(); });
  按钮4.On(rt::Event::kClick, [this] { DeleteClause(); });
  保存按钮.On(rt::Event::kClick, [this] { SaveFieldScheme(); });
}

// Meant to run once per window, from Create: the grid, the clauses and both source lists are set
// afresh, but the fixed names are added to whatever 固定列表框 already holds.
void FieldDesignerWindow::LoadFieldDesigner() {
  for (const std::string& name : FixedRosterFields()) 固定列表框.AddItem(name);
  const RosterFieldScheme scheme = ReadRosterScheme(module_.SettingsFile());
  const rt::GridHandle grid = 高级表格1.Grid();
  // One row more than there are fields, for the headings; an empty scheme leaves just that row.
  rt::GridSetRowCount(grid, 1 + static_cast<int>(scheme.fields.size()));
  row_sources_.clear();
  for (std::size_t k = 0; k < scheme.fields.size(); ++k) {
    SetRow(static_cast<int>(k) + 1, scheme.fields[k]);
    row_sources_.push_back(scheme.fields[k].source);
  }
  条款列表框.Clear();
  clause_sources_.clear();
  for (const RosterClause& clause : scheme.clauses) {
    条款列表框.AddItem(clause.name);
    clause_sources_.push_back(clause.source);
  }
}

void FieldDesignerWindow::SetRow(int row, const RosterTableField& field) {
  const rt::GridHandle grid = 高级表格1.Grid();
  rt::GridSetCellText(grid, row, kNameColumn, field.name);
  rt::GridSetCellText(grid, row, kTypeColumn, field.is_date ? kDateType : kTextType);
  rt::GridSetCellText(grid, row, kLengthColumn, field.length);
}

// Takes a snapshot of the controls and pairs each name with its source. A field loaded as "A" and
// retyped as "B" comes out with name "B" and source "A", while an added row has an empty source.
RosterFieldScheme FieldDesignerWindow::Scheme() const {
  const rt::GridHandle grid = 高级表格1.Grid();
  RosterFieldScheme scheme;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    const std::size_t k = static_cast<std::size_t>(row - 1);
    scheme.fields.push_back({rt::GridCellText(grid, row, kNameColumn),
                             rt::GridCellText(grid, row, kTypeColumn) == kDateType,
                             rt::GridCellText(grid, row, kLengthColumn),
                             k < row_sources_.size() ? row_sources_[k] : std::string()});
  }
  // The clause list and clause_sources_ are paired by index without a bounds check, so they must
  // have the same length and order.
  for (int k = 0; k < 条款列表框.Count(); ++k)
    scheme.clauses.push_back({条款列表框.ItemText(k), clause_sources_[static_cast<std::size_t>(k)]});
  return scheme;
}

void FieldDesignerWindow::AddRow() {
  const rt::GridHandle grid = 高级表格1.Grid();
  const int current = rt::GridCursorRow(grid);
  // Inserts below the cursor, or at the end when the cursor is on no field row. With the cursor on
  // row 2 the new row is 3 and its source goes in at index 2; with four rows in all and no field
  // row current, the new row is 4 and its source goes in at index 3, the end.
  const int row = current >= 1 ? current + 1 : rt::GridRowCount(grid);
  rt::GridInsertRow(grid, row);
  row_sources_.insert(row_sources_.begin() + (row - 1), std::string());
  // A new row starts as a text field of length 10 with no name, which the user has to fill in
  // before the scheme's check lets it be saved.
  SetRow(row, {"", false, "10", ""});
  rt::GridMoveCursor(grid, row, kNameColumn);
}

void FieldDesignerWindow::DeleteRow() {
  const rt::GridHandle grid = 高级表格1.Grid();
  const int row = rt::GridCursorRow(grid);
  // Protects the heading row, and keeps the index row - 1 below from going negative.
  if (row < 1 || row >= rt::GridRowCount(grid)) return;
  rt::GridDeleteRow(grid, row);
  row_sources_.erase(row_sources_.begin() + (row - 1));
}

// Fixed fields, grid rows and clauses share one set of names, so all three are searched. The
// clause commands pass -1 for skip_row, which matches no row and so compares every one.
bool FieldDesignerWindow::NameTaken(const std::string& name, int skip_row) const {
  const auto& fixed = FixedRosterFields();
  if (std::find(fixed.begin(), fixed.end(), name) != fixed.end()) return true;
  const rt::GridHandle grid = 高级表格1.Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row)
    if (row != skip_row && rt::GridCellText(grid, row, kNameColumn) == name) return true;
  return 条款列表框.FindItem(name) >= 0;
}

bool FieldDesignerWindow::CheckFieldName(int row, const std::string& name) {
  const auto& fixed = FixedRosterFields();
  if (std::find(fixed.begin(), fixed.end(), name) != fixed.end()) {
    Say(kNameTakenText);
    return true;
  }
  const rt::GridHandle grid = 高级表格1.Grid();
  for (int other = 1; other < rt::GridRowCount(grid); ++other) {
    if (other != row && rt::GridCellText(grid, other, kNameColumn) == name) {
      Say(kNameTakenText);
      return false;
    }
  }
  if (条款列表框.FindItem(name) >= 0) Say(kNameTakenText);
  return true;
}

void FieldDesignerWindow::AddClause() {
  const std::string text = 编辑框2.Text();
  if (text.empty()) return Say(kNameMissingText);
  if (NameTaken(text, -1)) return Say(kNameTakenText);
  条款列表框.AddItem(text);
  // An empty source marks the clause as new. The pairing relies on AddItem putting the entry last,
  // as emplace_back does.
  clause_sources_.emplace_back();
}

void FieldDesignerWindow::RenameClause() {
  const int selected = 条款列表框.ListIndex();
  if (selected < 0) return Say("没有选择修改对象");
  const std::string text = 编辑框2.Text();
  if (text.empty()) return Say("请填写栏目修改内容");
  if (NameTaken(text, -1)) return Say(kNameTakenText);
  // Only the shown name changes; clause_sources_ keeps the old one, so the save can carry the
  // existing field over to its new name.
  条款列表框.SetItemText(selected, text);
}

void FieldDesignerWindow::DeleteClause() {
  const int selected = 条款列表框.ListIndex();
  if (selected < 0) return;
  条款列表框.RemoveItem(selected);
  clause_sources_.erase(clause_sources_.begin() + selected);
}

// The lower bound keeps the heading row out, whose type cell holds a caption rather than a type.
bool FieldDesignerWindow::IsTextRow(int row) const {
  return row >= 1 && row < rt::GridRowCount(高级表格1.Grid()) && Cell(row, kTypeColumn) != kDateType;
}

std::string FieldDesignerWindow::Cell(int row, int column) const {
  return rt::GridCellText(高级表格1.Grid(), row, column);
}

void FieldDesignerWindow::SaveFieldScheme() {
  RosterFieldScheme scheme = Scheme();
  // The whole scheme is checked before any length, and nothing is written until both checks pass.
  if (const std::string refused = CheckRosterScheme(scheme); !refused.empty()) return Say(refused);
  // A text row's length becomes its field's width: a figure only, never read the lenient way.
  for (std::size_t k = 0; k < scheme.fields.size(); ++k) {
    const int row = static_cast<int>(k) + 1;
    if (!IsTextRow(row)) continue;
    std::string refusal;
    const std::optional<std::string> length = ReadFieldLength(scheme.fields[k].length, refusal);
    if (!length) {
      Say(refusal);
      // Puts the cursor on the refused length so that it can be corrected at once.
      rt::GridMoveCursor(高级表格1.Grid(), row, kLengthColumn);
      高级表格1.SetFocus();
      return;
    }
    // The normalised digits go into the snapshot handed to RebuildRoster; the grid cell is not
    // rewritten here.
    scheme.fields[k].length = *length;
  }
  std::string error;
  if (!module_.RebuildRoster(scheme, error)) {
    ShowSaveFailure(personnel_ui_, form.Handle(), error);
    // Leaves before the sources are updated, so they keep the names from the last load or
    // successful save for another try.
    return;
  }
  // The table now holds every field under its new name.
  for (std::size_t k = 0; k < row_sources_.size(); ++k) row_sources_[k] = scheme.fields[k].name;
  for (std::size_t k = 0; k < clause_sources_.size(); ++k) clause_sources_[k] = scheme.clauses[k].name;
  Say("保存成功！", ui::kIconInformation);
}

void FieldDesignerWindow::Say(std::string_view text, int icon) {
  ShowPersonnelMessage(personnel_ui_, form.Handle(), text, icon);
}

}  // namespace tarvin
