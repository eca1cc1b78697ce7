/*
 * Shows one operator group at a time and turns what is typed into the rows that SaveOperatorGroup
 * writes. Choosing a leaf of the tree reads its record into the grids; names, passwords and ticks
 * then live in the grids, while hashes, names as read and unit texts live in operators_. Grid row
 * r always pairs with list entry r - 1, so rows must be added and removed in both together. Edits
 * reach the table only through Save, which writes to current_group_, whatever the tree has
 * selected. In mode 21 the units grid is a view of the operator under the name grid's cursor and
 * is copied back after a change.
 */
#include "admin/rights_window.h"

#include <utility>

#include "accounting/chart/accounting_tables.h"
#include "admin/admin_entry.h"
#include "admin/system_frame.h"
#include "core/entry_fields.h"
#include "core/operator_table.h"
#include "core/read_result.h"
#include "dialogs/tree_table.h"
#include "goods/goods_tables.h"
#include "goods/windows/class_windows.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/text.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr rt::COLORREF kAreaColour = 0x00FFFF;  // red and green 255, blue 0
// Shared by the tree, the rights grid and, outside mode 21, the name grid.
constexpr int kTreeHeight = 310;

// Leaves only the heading row. Row 0 being the heading is why data rows are counted from 1
// throughout this window.
void ResetGrid(rt::GridHandle grid, int columns, std::string_view first, std::string_view second) {
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, columns);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetCellText(grid, 0, 0, first);
  rt::GridSetCellText(grid, 0, 1, second);
}

}  // namespace

RightsWindow::RightsWindow(ui::UiInstance& system, AdminModule& module, int operating_mode)
    : host(system.Ui()),
      title(system.Ui()),
      tree_caption(system.Ui()),
      names_caption(system.Ui()),
      units_caption(system.Ui()),
      rights_caption(system.Ui()),
      保存(system.Ui()),
      增减分组(system.Ui()),
      删除(system.Ui()),
      导入单位(system.Ui()),
      核算单位设置(system.Ui()),
      选择全部权限(system.Ui()),
      关闭全部权限(system.Ui()),
      添加行(system.Ui()),
      删除行(system.Ui()),
      system_(system),
      module_(module),
      mode_(operating_mode) {}

RightsWindow::~RightsWindow() {
  // The group editor reloads this window's tree as it closes, so it goes first.
  group_editor.reset();
  form.Destroy();
}

// The order matters: selecting a group fills the name and rights grids, so both must be built,
// with the rights rows in place, before the tree is loaded and its first item selected.
bool RightsWindow::Create() {
  if (!form.Create("操作员权限设置", "操作员权限设置",
                   {.width = kWidth, .height = kHeight, .min_button = false, .max_button = false})) {
    return false;
  }
  // Starts as the login's group and is carried along when the group tree is saved with changed
  // paths.
  own_group_ = module_.Context().operator_group;
  const std::string skin = module_.SystemSkin();
  host.Attach(form.Handle(), SystemWindowFrame(skin));
  host.OnClick([this](std::int32_t, std::int32_t key) { OnClick(key); });
  CreateElements();
  BuildRightsGrid();
  LoadGroupTree();
  // Selecting the first group may show it already.
  if (一级分类框.Count() > 0) 一级分类框.SetSelection(0);
  // Covers the case where setting the selection raised no event. If the first item is a branch,
  // current_group_ stays empty and no group is shown.
  if (current_group_.empty()) ShowSelectedGroup();
  host.RedrawElement();
  return true;
}

void RightsWindow::CreateElements() {
  const rt::HWND window = form.Handle();
  const ui::UiLabelOptions caption{.text_colour = ui::ColorToArgb(0x000000, 230)};
  title.Create(window, "操作员权限设置", 32, 40, 300, 40,
               {.text_colour = ui::ColorToArgb(0x000000, 230), .font_size = 18.0f, .font_style = 1});
  tree_caption.Create(window, "操作员分组", 32, 100, 184, 18, caption);
  names_caption.Create(window, "分组姓名表", 230, 100, 232, 18, caption);
  units_caption.Create(window, "姓名对应核算单位表", 228, 284, 232, 18, caption);
  rights_caption.Create(window, "分组权限表", 476, 100, 208, 18, caption);
  一级分类框.Create(window, "一级分类框", 32, 120, 184, kTreeHeight);
  一级分类框.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& event) {
    // The keyboard's steps through the tree do not switch the group shown; selecting the group
    // already shown (the first one, selected as the window opens) shows nothing anew.
    if (event.cause == rt::kCauseKeyboard || following_tree_) return;
    const int item = 一级分类框.Selection();
    if (item >= 0 && !current_group_.empty() && dialogs::CategoryPathOf(一级分类框, item) == current_group_)
      return;
    ShowSelectedGroup();
  });
  单位表.Create(window, "单位表", 228, 304, 232, 126);
  姓名表.Create(window, "姓名表", 230, 120, 232, 128);
  // The units grid follows the cursor of the name grid, since it has room for one operator's units
  // only.
  姓名表.On(rt::GridEvent(rt::kGridCursorMoved),
            [this](rt::ControlEvent& event) { ShowOperatorUnits(event.item); });
  // A character GBK cannot hold would be stored as "?": the password saved would not be the one
  // typed, and the name not the one shown at the login.
  姓名表.On(rt::GridEvent(rt::kGridTextChanging), [this](rt::ControlEvent& event) {
    if (event.value != 1) return;
    event.cancel = true;
    Show(event.column == 1 ? "密码中有无法保存的字符，请换用其他字符"
                           : "姓名中有无法保存的字符，请换用其他字符",
         ui::kIconWarning);
  });
  权限表.Create(window, "权限表", 476, 120, 208, kTreeHeight);

  const ui::UiButtonOptions style{
      .text_colour = ui::ColorToArgb(0x000000, 150), .font_style = 1, .text_effect = 3};
  ui::UiButtonOptions save_style = style;
  save_style.rounded = true;  // given (5) whatever the window's frame mode
  保存.Create(window, "保存", 600, 472, 72, 32, save_style);
  增减分组.Create(window, "增减分组", 32, 432, 184, 22, style);
  删除.Create(window, "删除", 228, 432, 60, 22, style);
  导入单位.Create(window, "导入单位", 312, 432, 68, 22, style);
  核算单位设置.Create(window, "核算单位设置", 384, 432, 82, 22, style);
  选择全部权限.Create(window, "选择全部权限", 476, 432, 104, 22, style);
  关闭全部权限.Create(window, "关闭全部权限", 580, 432, 104, 22, style);
  添加行.Create(window, "添加行", 230, 248, 104, 25, style);
  删除行.Create(window, "删除行", 356, 248, 104, 25, style);

  ResetGrid(姓名表.Grid(), 2, "姓名", "密码");
  rt::GridSetEditable(姓名表.Grid(), true);
  // A name is one item of pswd's 姓名 and goes whole into the person fields of the documents and
  // vouchers its operator makes (制单 and the like, all of one width); a password is kept as its
  // hash.
  LimitColumnToFields(
      姓名表, 0,
      {{"tzrb\\pswd", OperatorTableFields(), kNamesField}, {"hsk\\pz", VoucherLineFields(), "制单"}});
  MarkColumnFieldless(姓名表, 1, "a password, stored as its hash");
  // The second column has a blank heading but holds each unit's code, which must go back into the
  // operator's text with the name.
  ResetGrid(单位表.Grid(), 2, "可核算单位", "");
  // Units are not typed here: rows come from an operator's stored text or through AppendUnit, so
  // name and code stay a pair.
  rt::GridSetEditable(单位表.Grid(), false);
  // Without units the name grid takes over their space: from 120 with height 310 it ends at 430,
  // just above the row buttons moved to 432. In mode 21 it ends at 120 + 128 = 248, where those
  // buttons stand.
  if (mode_ != 21) {
    for (ui::UiButton* button : {&删除, &导入单位, &核算单位设置}) button->Enabled(0);
    添加行.Move(std::nullopt, 432.0f);
    删除行.Move(std::nullopt, 432.0f);
    姓名表.Move(230, 120, 232, kTreeHeight);
    单位表.SetVisible(false);
    // Taken off the screen as well: a hidden element leaves its last picture behind.
    units_caption.Enabled(0);
  }
}

// Lays out the rights rows once for the window's mode. Entry i of rights_rows_ is grid row i + 1
// from here on, and showing a group only changes ticks, never rows.
void RightsWindow::BuildRightsGrid() {
  const rt::GridHandle grid = 权限表.Grid();
  ResetGrid(grid, 2, "名称", "权限");
  rt::GridSetColumnKind(grid, 1, rt::kGridColumnCheckBox);
  rt::GridSetEditable(grid, true);
  MarkColumnFieldless(权限表, 0, "the program's operation names, never typed");
  // Kept as a template with every operation off: ShowGroup and RightsRowsFromGrid work on copies,
  // so no group's rights leak into the next one shown.
  rights_rows_ = RightsRowsForMode(mode_);
  for (const RightsRow& row : rights_rows_) {
    const int r = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, r, 0, row.name);
    rt::GridSetReadOnly(grid, r, 0, r, 0, true);
    if (row.area) {
      // An area takes both cells as one coloured, read-only band, so there is no box to tick in
      // it.
      rt::GridMerge(grid, r, 0, r, 1);
      rt::GridSetBackColour(grid, r, 0, r, 1, kAreaColour);
      rt::GridSetReadOnly(grid, r, 0, r, 1, true);
    } else {
      rt::GridSetCellLogical(grid, r, 1, false);
    }
  }
}

// A table that does not open is reported here and leaves the tree without new items; callers go on
// with whatever the tree holds.
void RightsWindow::LoadGroupTree() {
  rt::TableFile tree;
  if (!module_.OpenProgramTable(tree, "tzrb\\ztfl.edb")) {
    Show(UnreadText(TableUnread(rt::JoinPath(module_.Context().program_folder, "tzrb\\ztfl.edb")),
                    "权限分组不能列出"),
         16);
    return;
  }
  dialogs::LoadExpandedTree(一级分类框, tree,
                            rt::JoinPath(module_.Context().program_folder, "spk\\spfl.dat"));
}

// Brings the window into line with a group tree just saved, without reading the shown group again.
// Paths are translated through the list of changes, the tree is reloaded, and the shown group is
// selected at its new place.
void RightsWindow::FollowSavedGroupTree(const std::vector<dialogs::TreePathChange>& changes) {
  // When the login's own group was deleted there is no new path, and the old one is kept.
  own_group_ = FollowGroupPath(own_group_, changes).value_or(own_group_);
  // Clearing, loading and selecting can raise selection events. Without this flag the handler
  // could call ShowGroup, which would replace unsaved typing with the stored record.
  following_tree_ = true;
  if (一级分类框.Exists()) {
    // The grids keep what is typed into them: they belong to the group shown, wherever it now stands.
    一级分类框.Clear();
    LoadGroupTree();
    const std::optional<std::string> shown = FollowGroupPath(current_group_, changes);
    // The shown group was deleted, so its rows go and no group is current until one is selected.
    if (!current_group_.empty() && !shown) {
      Clear();
      current_group_.clear();
    } else if (shown) {
      current_group_ = *shown;
    }
    // The new item is found by its path, as the reload may have changed the item numbers.
    for (int k = 0; k < 一级分类框.Count(); ++k)
      if (!current_group_.empty() && dialogs::CategoryPathOf(一级分类框, k) == current_group_) {
        一级分类框.SetSelection(k);
        break;
      }
  }
  following_tree_ = false;
}

// Empties the grids and operators_ together, so no grid row is left pointing at a missing entry.
// current_group_ is left alone; a caller that drops the group must empty it itself.
void RightsWindow::Clear() {
  rt::GridSetRowCount(姓名表.Grid(), 1);
  rt::GridSetRowCount(单位表.Grid(), 1);
  operators_.clear();
  SetAllRights(false);
}

void RightsWindow::ShowSelectedGroup() {
  const int item = 一级分类框.Selection();
  // Only a titled leaf counts as a group. Selecting a branch leaves the previous group on screen
  // and current, so a save still goes to the group whose rows are shown.
  if (item < 0 || 一级分类框.HasChildren(item) || 一级分类框.Title(item).empty()) return;
  ShowGroup(dialogs::CategoryPathOf(一级分类框, item));
}

// The argument may be current_group_ itself, as after a save; this works because Clear does not
// touch that member before it is assigned.
void RightsWindow::ShowGroup(const std::string& group) {
  Clear();
  current_group_ = group;
  OperatorGroupRecord record;
  // The group is already current at this point, so one without a record can be given its first
  // operators and saved.
  if (!ReadGroupRecord(module_.Context(), current_group_, record)) {
    // A group without operators has no record; a table that failed left its reason.
    if (!rt::TableLastError().empty())
      Show(UnreadText(TableUnread(module_.Context().operator_table_path), "操作员不能列出"), 16);
    return;
  }
  std::vector<RightsRow> rows = rights_rows_;
  ApplyGroupRights(rows, record);
  const rt::GridHandle rights = 权限表.Grid();
  // Areas are skipped because their two cells are merged; the + 1 steps over the heading.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].area) rt::GridSetCellLogical(rights, static_cast<int>(i) + 1, 1, rows[i].granted);
  // Filled in the record's order and copied to the grid in the same order, which sets up the
  // pairing of row and entry.
  operators_ = OperatorRowsOf(record);
  const rt::GridHandle names = 姓名表.Grid();
  for (const OperatorRow& row : operators_) {
    const int r = rt::GridAppendRow(names);
    rt::GridSetCellText(names, r, 0, row.name);
    rt::GridSetCellText(names, r, 1, row.password_cell);
  }
}

void RightsWindow::ShowOperatorUnits(int row) {
  // A row outside the list returns before the grid is emptied, so a caller that needs it empty
  // must do that first.
  if (mode_ != 21 || row < 1 || row > static_cast<int>(operators_.size())) return;
  const rt::GridHandle units = 单位表.Grid();
  rt::GridSetRowCount(units, 1);
  // The text holds units parted by "&", each a name and a code parted by "!": "甲!01&乙!02" gives
  // the rows 甲, 01 and 乙, 02. A piece without "!" shows an empty code.
  for (const std::string& piece : rt::Split(operators_[row - 1].units, "&")) {
    const std::vector<std::string> cells = rt::Split(piece, "!");
    const int r = rt::GridAppendRow(units);
    rt::GridSetCellText(units, r, 0, cells.empty() ? "" : cells[0]);
    rt::GridSetCellText(units, r, 1, cells.size() > 1 ? cells[1] : "");
  }
}

std::vector<std::string> RightsWindow::ListedNames() const {
  std::vector<std::string> names;
  const rt::GridHandle units = 单位表.Grid();
  for (int r = 1; r < rt::GridRowCount(units); ++r) names.push_back(rt::GridCellText(units, r, 0));
  return names;
}

// Changes the grid only; the operator gets the unit when CollectAccountableUnits runs afterwards.
void RightsWindow::AppendUnit(const std::string& name, const std::string& code) {
  const rt::GridHandle units = 单位表.Grid();
  const int r = rt::GridAppendRow(units);
  rt::GridSetCellText(units, r, 0, name);
  rt::GridSetCellText(units, r, 1, code);
}

// The reverse of ShowOperatorUnits: rebuilds the whole unit text from the grid and stores it with
// the operator under the name grid's cursor. The units grid must be showing that same operator, or
// one operator's units would overwrite another's.
void RightsWindow::CollectAccountableUnits() {
  const int row = rt::GridCursorRow(姓名表.Grid());
  if (row < 1 || row > static_cast<int>(operators_.size())) return;
  const rt::GridHandle units = 单位表.Grid();
  std::vector<std::string> pieces;
  for (int r = 1; r < rt::GridRowCount(units); ++r)
    pieces.push_back(rt::GridCellText(units, r, 0) + "!" + rt::GridCellText(units, r, 1));
  operators_[row - 1].units = rt::Join(pieces, "&");
}

std::vector<OperatorRow> RightsWindow::OperatorRowsFromGrid() const {
  // Starting from operators_ keeps each row's hash, name as read and units, which the name grid
  // does not show. Only the two typed cells are replaced, so a renamed row is still known by its
  // stored name.
  std::vector<OperatorRow> rows = operators_;
  const rt::GridHandle names = 姓名表.Grid();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].name = rt::GridCellText(names, static_cast<int>(i) + 1, 0);
    rows[i].password_cell = rt::GridCellText(names, static_cast<int>(i) + 1, 1);
  }
  return rows;
}

std::vector<RightsRow> RightsWindow::RightsRowsFromGrid() const {
  std::vector<RightsRow> rows = rights_rows_;
  // An area is sent as not granted without looking at its cell.
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].granted = !rows[i].area && rt::GridCellTicked(权限表.Grid(), static_cast<int>(i) + 1, 1);
  return rows;
}

void RightsWindow::Save() {
  // Uses the group the grids were filled for, not the tree's selection, which the keyboard can
  // move without switching groups.
  const GroupSaveResult result = SaveOperatorGroup(module_.Context(), current_group_, OperatorRowsFromGrid(),
                                                   RightsRowsFromGrid(), mode_);
  // A refusal or a missing group is a plain message without the error icon. Any outcome but a save
  // leaves the grids as typed, so the entry can be corrected and tried again.
  const bool failed =
      result.outcome == GroupSaveOutcome::kBackupFailed || result.outcome == GroupSaveOutcome::kFailed;
  Show(result.message, failed ? ui::kIconError : ui::kIconNone);
  // The stored hashes are those of the saved record now.
  if (result.outcome == GroupSaveOutcome::kSaved) ShowGroup(current_group_);
}

// Hands the general tree editor what it needs to edit the group tree: how to open the table, its
// files, the field limits for titles and a save of its own that moves the operator records along.
void RightsWindow::OpenGroupEditor() {
  // Open already: what was typed there and not saved stays.
  if (group_editor != nullptr && group_editor->form.Exists()) return group_editor->ShowAgain(&一级分类框);
  group_editor.reset();
  AdminModule& module = module_;
  TreeTableAccess access{
      .with_table =
          [&module](const std::function<bool(rt::TableFile&)>& routine) {
            // The table is a local, open just for the one routine; a failed open gives false
            // without calling it.
            rt::TableFile tree;
            return module.OpenProgramTable(tree, "tzrb\\ztfl.edb") && routine(tree);
          },
      .path = rt::JoinPath(module.Context().program_folder, "tzrb\\ztfl.edb"),
      .load_tree_file = rt::JoinPath(module.Context().program_folder, "spk\\spfl.dat"),
      .save_tree_file = rt::JoinPath(module.Context().program_folder, "lsk\\ggfl.dat"),
      // A group's title is a step of its operators' 分组, a path of 30 bytes:
      // under a parent it takes the room the parent's path leaves.
      .titles = BindFields(
          {{"tzrb\\ztfl", GroupTreeFields(), "标题"}, {"tzrb\\pswd", OperatorTableFields(), kGroupField}}),
      .path_width = kGroupFieldLength,
      // A group tree saved empty offers no group that is gone.
      .empty_clears_opener = true,
      .save_with_paths =
          [this](const std::vector<dialogs::TreePathChange>& changes,
                 const std::function<bool(rt::TableFile&)>& write_tree, std::string& reason) {
            // The window follows only after the tree and the operator records were written. On a
            // refusal the reason goes back to the editor, and the old paths here still hold.
            if (!SaveGroupTreeWithOperators(module_.Context(), changes, write_tree, reason)) return false;
            FollowSavedGroupTree(changes);
            return true;
          }};
  group_editor = std::make_unique<CommonClassWindow>(std::move(access), &一级分类框, "登录权限分组");
  if (group_editor->Create()) group_editor->form.Show();
}

void RightsWindow::DeleteUnit() {
  const rt::GridHandle units = 单位表.Grid();
  const int row = rt::GridCursorRow(units);
  // Row 0 is the heading and must not be deleted.
  if (row < 1 || row >= rt::GridRowCount(units)) return;
  rt::GridDeleteRow(units, row);
  // Copied back at once, since moving the name cursor redraws this grid from operators_ and would
  // bring the deleted unit back.
  CollectAccountableUnits();
}

void RightsWindow::ImportUnits() {
  const int row = rt::GridCursorRow(姓名表.Grid());
  // Units belong to one operator, so a name row must be under the cursor before any are imported.
  if (row < 1 || row > static_cast<int>(operators_.size())) return Show("请选择一个姓名", ui::kIconNone);
  if (module_.unit_windows.open_unit_import) module_.unit_windows.open_unit_import(*this, Handle());
}

// The group is read again only when the opener gives true. That refills the grids from the table,
// so edits not yet saved are replaced.
void RightsWindow::OpenUnitsWindow() {
  // Changed unit texts of operators are shown again before anything is saved over them: those of
  // the group on screen, whatever the tree stands on now.
  if (module_.unit_windows.open_accounting_units && module_.unit_windows.open_accounting_units(Handle()) &&
      !current_group_.empty())
    ShowGroup(current_group_);
}

// Sets ticks in the grid alone: Clear uses it to untick everything, the two buttons to tick or
// untick all, and the table changes only at a save.
void RightsWindow::SetAllRights(bool on) {
  const rt::GridHandle grid = 权限表.Grid();
  for (std::size_t i = 0; i < rights_rows_.size(); ++i)
    if (!rights_rows_[i].area) rt::GridSetCellLogical(grid, static_cast<int>(i) + 1, 1, on);
}

void RightsWindow::AddOperatorRow() {
  rt::GridAppendRow(姓名表.Grid());
  // The empty entry keeps list and grid the same length. Its empty stored name marks a new
  // operator, who needs a password to be saved.
  operators_.push_back({});
}

void RightsWindow::DeleteOperatorRow() {
  const rt::GridHandle names = 姓名表.Grid();
  const int row = rt::GridCursorRow(names);
  if (row < 1 || row > static_cast<int>(operators_.size())) return;
  // The entry goes before the grid row, so a cursor event during the row's deletion would already
  // meet the shortened list. Deleting row 2 of 3 removes operators_[1], and the old row 3 becomes
  // row 2 with entry 1.
  operators_.erase(operators_.begin() + (row - 1));
  rt::GridDeleteRow(names, row);
  // The cursor now stands on another operator (or none): the units grid shows theirs, else a
  // unit delete or import would write the deleted operator's units into them.
  rt::GridSetRowCount(单位表.Grid(), 1);
  ShowOperatorUnits(rt::GridCursorRow(names));
}

// The three unit actions test the mode here as well, although their buttons are disabled outside
// mode 21.
void RightsWindow::OnClick(std::int32_t key) {
  if (key == 保存.Key()) Save();
  if (key == 增减分组.Key()) OpenGroupEditor();
  if (key == 删除.Key() && mode_ == 21) DeleteUnit();
  if (key == 导入单位.Key() && mode_ == 21) ImportUnits();
  if (key == 核算单位设置.Key() && mode_ == 21) OpenUnitsWindow();
  if (key == 选择全部权限.Key()) SetAllRights(true);
  if (key == 关闭全部权限.Key()) SetAllRights(false);
  if (key == 添加行.Key()) AddOperatorRow();
  if (key == 删除行.Key()) DeleteOperatorRow();
}

void RightsWindow::Show(std::string_view text, int icon) {
  ui::ShowMessageBox(system_.Ui(), form.Handle(), text, {.icon = icon});
}

}  // namespace tarvin
