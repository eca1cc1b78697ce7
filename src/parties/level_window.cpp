/*
 * Edits the customer levels in a grid that is only a working copy. Create builds the window and
 * Load fills the grid from the level table; AddRow and DeleteRow then change the grid alone, until
 * Save checks the cells and hands all rows to LevelSave. stored_names_ runs parallel to the grid
 * rows below the header, so whatever adds, removes or reloads rows has to change both together;
 * Save compares the two to tell a renamed level from a new one. The column widths are read in
 * Load, follow the user's drags and are saved when the window is destroyed.
 */
#include "parties/level_window.h"

#include <algorithm>

#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "dialogs/typed_cells.h"
#include "goods/goods_grid_helpers.h"
#include "goods/goods_texts.h"
#include "parties/customer_levels.h"
#include "parties/party_tables.h"
#include "parties/party_windows.h"
#include "parties/toolbar_pictures.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kNote =
    "折扣数据填列方法：8折应填0.8，88折应填0.88，85折应填0.85，不折扣填1，附加降比应填实际数，如降低20%"
    "，应填0."
    "8，依此类推。";

// The discount and the attachment's reduction are factors: 0.8 for 8折, 1 for none.
constexpr std::string_view kFactorAboveOne = "比率不能大于1，请按表格下方的说明填写";
// Leaves room for rounding in a figure meant as exactly 1: 1.00000001 still passes, 1.01 does not.
constexpr double kFactorTolerance = 1e-7;

// The columns count from 0. Load lists the same five when it sets the column kinds, so a change to
// one set has to be made in the other.
bool IsFlagColumn(int column) {
  return column == 1 || column == 2 || column == 4 || column == 6 || column == 8;
}

// The list is cleared first because this runs again before each edit of a flag column; without
// that the two choices would pile up.
void OfferFlags(rt::GridHandle grid, int column) {
  rt::GridClearList(grid);
  rt::GridAddListItem(grid, "可");
  rt::GridAddListItem(grid, "否");
  rt::GridSetColumnKind(grid, column, rt::kGridColumnDropDown);
}

}  // namespace

LevelWindow::LevelWindow(CustomerModule& module, rt::HWND owner) : module_(module), owner_(owner) {}

// The window is destroyed here, while the members still exist: the kDestroyed handler uses
// widths_, which is declared after form and so would be gone by the time form's own destructor
// ran.
LevelWindow::~LevelWindow() { form.Destroy(); }

// The handlers are set before form.Create because kCreated is what builds the toolbar, the grid
// and the note. Load needs the grid's handle and so comes last. False means that the window could
// not be made; a level table that cannot be read is only reported by Load, and the window stays
// open.
bool LevelWindow::Create() {
  form.On(rt::Event::kCreated, [this] {
    工具条1.Create(form.Handle(), "工具条1", 0, 0, kWidth, 30);
    AddPictureButtons(工具条1, {"新增", "", "保存", "", "删除", "", "打印", "", "设置"});
    级别高级表.Create(form.Handle(), "级别高级表", 10, 36, 823, 360);
    透明标签1.Create(form.Handle(), "透明标签1", 10, 404, 823, 40, kNote);
  });
  form.On(rt::Event::kDestroyed,
          [this] { widths_.SaveIfChanged(module_.CustomerSettingsFile(), kLevelWindowTitle); });
  工具条1.On(rt::Event::kClick, [this](rt::ControlEvent& event) { OnToolbar(event.item); });
  级别高级表.On(rt::GridEvent(rt::kGridAboutToEdit),
                [this](rt::ControlEvent& event) { OnAboutToEdit(event); });
  级别高级表.On(rt::GridEvent(rt::kGridColumnResized),
                [this](rt::ControlEvent& event) { widths_.Dragged(event.column, event.width); });
  if (!form.Create(kLevelWindowTitle, kLevelWindowTitle, FixedDialogOptions(kWidth, kHeight, owner_))) {
    return false;
  }
  Load();
  return true;
}

// The order matters: the header and the column kinds come first, then the rows, and only then the
// steps that read the rows back, which are the decimals and stored_names_.
void LevelWindow::Load() {
  const rt::GridHandle grid = Grid();
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetEditable(grid, true);
  // One row is the header alone; the levels are added below it by TableToGrid.
  rt::GridSetRowCount(grid, 1);
  rt::TableFile levels;
  if (module_.OpenTable(module_.LevelTable(), levels)) {
    // Table fields count from 1 and grid columns from 0, so field 1 heads column 0.
    rt::GridSetColumnCount(grid, levels.FieldCount());
    for (int i = 1; i <= levels.FieldCount(); ++i) rt::GridSetCellText(grid, 0, i - 1, levels.FieldName(i));
  }
  levels.Close();
  for (int column : {1, 2, 4, 6, 8}) OfferFlags(grid, column);
  for (int column : {3, 5, 7}) {
    rt::GridSetColumnKind(grid, column, rt::kGridColumnNumber);
    rt::GridSetColumnDecimals(grid, column, 2);
  }
  for (int column : {9, 10}) rt::GridSetColumnKind(grid, column, rt::kGridColumnDate);
  // A level's name is also its customers' 级别.
  LimitColumnToFields(
      级别高级表, 0,
      {{"khk\\khjb", CustomerLevelFields(), "级别名称"}, {"khk\\khsz", CustomerFields(), "级别"}});
  if (const ReadResult read = TableToGrid(module_, module_.LevelTable(), grid, widths_.current); !read)
    rt::StandardMessageBox(UnreadText(read, "客户级别不能列出"), rt::kBoxCritical, {}, form.Handle());
  // A rate shows every decimal it was stored with (0.875 is no 0.88), two at the least.
  for (int column : {3, 7}) {
    int decimals = 2;
    for (int r = 1; r < rt::GridRowCount(grid); ++r) {
      const std::string text = rt::GridCellText(grid, r, column);
      const std::size_t point = text.find('.');
      // "0.875" has 5 characters with the point at index 1, so 5 - 1 - 1 = 3 decimals. A text
      // without a point leaves the count as it is.
      if (point != std::string::npos)
        decimals = std::max(decimals, static_cast<int>(text.size() - point - 1));
    }
    // The setting holds for the whole column, so the longest rate decides for every row, up to 10
    // decimals.
    rt::GridSetColumnDecimals(grid, column, std::min(decimals, 10));
  }
  // Entry r - 1 belongs to grid row r, as row 0 is the header.
  stored_names_.clear();
  for (int r = 1; r < rt::GridRowCount(grid); ++r) stored_names_.push_back(rt::GridCellText(grid, r, 0));
  ColumnWidthLists lists = ColumnWidthLoad(module_.CustomerSettingsFile(), kLevelWindowTitle, "设置列宽",
                                           kLevelDefaultWidths, grid);
  widths_.current = std::move(lists.stored);
  widths_.defaults = std::move(lists.defaults);
  ApplyColumnWidths(grid, widths_.current, widths_.defaults, false);
}

void LevelWindow::OnToolbar(int button) {
  switch (button) {
    case 0:
      return AddRow();
    case 2:
      return Save();
    case 4:
      return DeleteRow();
    case 6:
      return module_.Print().table_print.TablePrintOpen("客户级别设置表", "", "", "", "", 2, form.Handle(),
                                                        Grid(), 1, module_.CustomerSettingsFile(),
                                                        kLevelWindowTitle);
    case 8:
      return module_.Print().print_settings.PrintSettingsOpen(
          module_.CustomerSettingsFile(), kLevelWindowTitle, "客户级别设置表", widths_.defaults,
          widths_.current, {form.Handle(), Grid()}, 1);
    default:
      return;
  }
}

// The drop-down choices are set again just before a flag cell opens for editing; other columns are
// left alone.
void LevelWindow::OnAboutToEdit(const rt::ControlEvent& event) {
  if (IsFlagColumn(event.column)) OfferFlags(Grid(), event.column);
}

// The empty stored name marks the row as new, so the name typed into it is not taken for a rename
// in Save.
void LevelWindow::AddRow() {
  rt::GridAppendRow(Grid());
  stored_names_.emplace_back();
}

// Only the grid changes here; the level leaves the table with the next successful Save. A cursor
// on the header, or on no row, does nothing.
void LevelWindow::DeleteRow() {
  const int row = rt::GridCursorRow(Grid());
  if (row < 1) return;
  if (rt::StandardMessageBox("确定要删除本级别内容吗", rt::kBoxConfirmCancel, {}, form.Handle()) !=
      rt::kAnswerOk)
    return;
  rt::GridDeleteRow(Grid(), row);
  // Deleting grid row 3 erases entry 2. Were the entry left in place, each later row would be
  // compared with its neighbour's old name and Save would report false renames.
  if (static_cast<std::size_t>(row) <= stored_names_.size())
    stored_names_.erase(stored_names_.begin() + (row - 1));
}

// The checks run one after another, and each stops at the first cell it refuses, puts the focus
// there and returns before anything is written. When all pass, the complete set of rows goes to
// LevelSave, so a row deleted from the grid is simply not among them. After a failed save the grid
// and stored_names_ are unchanged and the user can try again.
void LevelWindow::Save() {
  const rt::GridHandle grid = Grid();
  // The level's name keys its customers: cut, two levels would share it.
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    if (const std::optional<TextLimit> limit =
            FirstTooLong(CustomerLevelFields(), {{1, rt::GridCellText(grid, r, 0), "级别名称"}})) {
      rt::StandardMessageBox(TooLongMessage(*limit), rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
      dialogs::FocusRefusedCell(grid, {r, 0, {}});
      return;
    }
  }
  // Two levels of one name would give their customers the discount of one and the terms of the other.
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    const std::string name = rt::GridCellText(grid, r, 0);
    // Rows without a name are not compared, so several of them do not count as duplicates.
    if (rt::IsBlank(name)) continue;
    // Blanks at the ends are no part of a name: "普通 " shows as 普通 in every pick list.
    for (int later = r + 1; later < rt::GridRowCount(grid); ++later) {
      if (!SameKeyName(rt::GridCellText(grid, later, 0), name)) continue;
      rt::StandardMessageBox("级别名称重复，请修改", rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
      // The focus goes to the earlier row of the pair: if rows 2 and 5 share a name, row 2 is
      // shown.
      dialogs::FocusRefusedCell(grid, {r, 0, {}});
      return;
    }
  }
  // A points period of a year without tables (0999) would never meet a sale; a blank one stays open.
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    for (int column : {9, 10}) {
      const std::string text = rt::GridCellText(grid, r, column);
      if (rt::IsBlank(text) || ReadTypedDate(text)) continue;
      rt::StandardMessageBox(rt::GridCellText(grid, 0, column) + "：" + std::string(kTypedDateReason),
                             rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
      dialogs::FocusRefusedCell(grid, {r, column, {}});
      return;
    }
  }
  // "8折" or "0,8" would be stored as 8 and 0: every customer of the level would take it.
  if (const std::optional<dialogs::CellRefusal> refusal =
          dialogs::ReadFigureCells(grid, 1,
                                   {{3, FigureKind::kRate, "折扣", 0.0},
                                    {5, FigureKind::kAmount, "挂账额度", 0.0},
                                    {7, FigureKind::kRate, "附加降比", 0.0}})) {
    rt::StandardMessageBox(refusal->message, rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
    dialogs::FocusRefusedCell(grid, *refusal);
    return;
  }
  // A factor above 1 (8 for 8折) would be stored, and every document takes it as none at all.
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    for (int column : {3, 7}) {
      const TypedFigure factor = ReadTypedFigure(rt::GridCellText(grid, r, column), FigureKind::kRate, 0.0);
      // 8 gives 8 - 1 = 7 and is refused; 0.8 gives -0.2 and 1 gives 0, and both pass. A text that
      // yields no figure is skipped, as ReadFigureCells has had its say on these columns above.
      if (!factor || *factor - 1 <= kFactorTolerance) continue;
      rt::StandardMessageBox(rt::GridCellText(grid, 0, column) + "：" + std::string(kFactorAboveOne),
                             rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
      dialogs::FocusRefusedCell(grid, {r, column, {}});
      return;
    }
  }
  LevelRows rows;
  LevelRenames renames;
  for (int r = 1; r < rt::GridRowCount(grid); ++r) {
    // The reference is good only until the next emplace_back, which may move the rows; each turn
    // of the loop takes a new one.
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) row.push_back(rt::GridCellText(grid, r, c));
    const std::size_t place = static_cast<std::size_t>(r - 1);
    // A name cleared is no new name: its customers keep the one they have.
    if (place < stored_names_.size() && !stored_names_[place].empty() && !row.empty() && !row[0].empty() &&
        stored_names_[place] != row[0])
      renames[stored_names_[place]] = row[0];
  }
  // Two separate answers: a refusal is shown as it stands with a warning sign, anything else as a
  // failed save with an error sign.
  std::string refusal;
  std::string failure;
  if (LevelSave(module_, rows, {}, renames, &refusal, &failure)) {
    // The saved names become the new base for renames. A name cleared in this save is now "", so a
    // name typed there later counts as new.
    stored_names_.clear();
    for (const std::vector<std::string>& row : rows) stored_names_.push_back(row.empty() ? "" : row[0]);
    rt::StandardMessageBox("保存成功", rt::kBoxOk, {}, form.Handle());
  } else if (!refusal.empty()) {
    rt::StandardMessageBox(refusal, rt::kBoxOk | rt::kBoxExclamation, {}, form.Handle());
  } else {
    // A backup copy that failed is named as the copy, not as the level table it was made from.
    if (failure.empty()) failure = module_.TablesFailure({module_.LevelTable(), module_.CustomerTable()});
    rt::StandardMessageBox(FailureText(failure, "保存失败"), rt::kBoxOk | rt::kBoxCritical, {},
                           form.Handle());
  }
}

}  // namespace tarvin
