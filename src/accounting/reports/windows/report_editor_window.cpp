/*
 * Runs the window in which a report template's grid is designed, saved and printed. A click
 * arrives in OnClick as an element key and becomes a numbered tile or button command, while grid
 * events go straight to the cell and heading edit handlers. Choosing a list row replaces the
 * grid's content, so the formula dialog, a cell edit in progress and the heading box are dropped
 * first. Inserting or deleting a row or column runs in a fixed order: change the grid, let formula
 * references and the open dialog follow, then renumber. Create has to succeed before the commands
 * have a window and grid to work on.
 */
#include "accounting/reports/windows/report_editor_window.h"

#include <vector>

#include "accounting/reports/report_formula.h"
#include "accounting/reports/report_template_store.h"
#include "accounting/reports/report_templates.h"
#include "accounting/reports/windows/statement_frame.h"
#include "core/entry_fields.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/clock.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// Buttons 6 to 10 stand at 118 and are 20 high, so they end at 138, exactly where the grid and the
// list begin. Moving either row of buttons means changing this too.
constexpr int kEditorGridTop = 138;
constexpr int kEditorListWidth = 150;
// A statement cell (a heading, a text or a formula) goes whole into the template's grid file and,
// joined with the others, into its 数据 memo: neither has a width.
constexpr std::string_view kStatementCell = "a statement cell, kept whole in the grid file and a memo";

}  // namespace

// The elements take the UI from the parameter because ui_ is declared after them and is not bound
// yet while they are constructed. No element has a window until Create runs.
ReportEditorWindow::ReportEditorWindow(ui::UiInstance& accounting_ui, AccountingModule& module)
    : host(accounting_ui.Ui()),
      title(accounting_ui.Ui()),
      标签1(accounting_ui.Ui()),
      新建报表(accounting_ui.Ui()),
      删除报表(accounting_ui.Ui()),
      保存报表(accounting_ui.Ui()),
      打印(accounting_ui.Ui()),
      打印按钮(accounting_ui.Ui()),
      单元格编辑(accounting_ui.Ui()),
      行列编辑(accounting_ui.Ui()),
      计算公式(accounting_ui.Ui()),
      总体设置(accounting_ui.Ui()),
      添加行(accounting_ui.Ui()),
      添加列(accounting_ui.Ui()),
      删除行(accounting_ui.Ui()),
      删除列(accounting_ui.Ui()),
      清空(accounting_ui.Ui()),
      报表标题(accounting_ui.Ui()),
      ui_(accounting_ui),
      module_(module) {}

// The form goes first, while every member is still alive: its callbacks and the controls' handlers
// capture this and touch those members.
ReportEditorWindow::~ReportEditorWindow() { form.Destroy(); }

std::string ReportEditorWindow::ProgramFolder() const { return module_.Context().program_folder; }

bool ReportEditorWindow::Create() {
  // Has to precede LoadTemplateList, which lists the names from the template store.
  EnsureReportTemplateTable(module_);
  if (!CreateStatementFrame(
          form, host, ProgramFolder(), kReportEditorTitle, 960, 660,
          [this](std::int32_t key, std::int32_t kind) { OnClick(key, kind); },
          [this] { LayoutReportEditor(); })) {
    return false;
  }
  CreateElements();
  CreateControls();
  CreateEditorMenu();
  // A list that cannot be read is reported but does not stop the window: it opens, and Create
  // still returns true.
  if (const ReadResult listed = LoadTemplateList(); !listed) Say(UnreadText(listed, "报表列表不能列出"));
  const rt::GridHandle grid = 会计设置表.Grid();
  // Row 0 for the headings and row 1 as the first body row, the smallest grid the editor works
  // with.
  rt::GridSetRowCount(grid, 2);
  RenumberRows();
  // The cursor row's colour; the grid has no counterpart of the design's three other switches.
  rt::GridSetColour(grid, rt::GridColour::kHighlight, 0xFAE6D5);
  rt::GridMoveCursor(grid, 1, 1);
  ShowGridStatus();
  // The callback covers changes of the grid's size made in the properties dialog, which do not
  // pass through FollowFormulaCell.
  表格属性窗口.Create(form.Handle(), grid, [this] {
    RenumberRows();
    // Fewer rows or columns may have taken the formula dialog's cell.
    const rt::GridHandle g = 会计设置表.Grid();
    // Indexes start at 0: with the dialog on row 5, a grid cut to 5 rows ends at row 4, and 5 >= 5
    // closes the dialog.
    if (formula_ &&
        (formula_->CellRow() >= rt::GridRowCount(g) || formula_->CellColumn() >= rt::GridColumnCount(g)))
      CloseFormulaDialog();
  });
  单元格颜色窗口.Create(form.Handle(), grid);
  打印设置窗口.Create(form.Handle(), grid);
  rt::GridSetColumnWidth(grid, 0, 39);
  rt::GridSetEditable(grid, true);
  dialogs::ToggleMaximizeInWorkArea(form.Handle());
  // Called explicitly because the controls were created at provisional positions; the final ones
  // depend on the client size after the line above.
  LayoutReportEditor();
  host.RedrawElement();
  return true;
}

void ReportEditorWindow::CreateElements() {
  const rt::HWND w = form.Handle();
  title.Create(w, "Tarvin软件财务报告设置中心", 16, 39, 621, 30,
               {.text_colour = ui::ColorToArgb(0xFFFFFF, 200), .font_name = "黑体", .font_size = 22.0f});
  ui::IconTile* tiles[] = {&新建报表, &删除报表, &保存报表, &打印};
  const char* captions[] = {"新建报表", "删除报表", "保存报表", "打印"};
  // The position in this array fixes both the icon file (1.png to 4.png) and the command number
  // OnClick passes on, so the order here, in LayoutReportEditor and in OnClick must agree.
  for (int i = 0; i < 4; ++i) {
    std::string icon;
    rt::ReadFileBytes(rt::JoinPath(ProgramFolder(), "skin\\rs\\" + std::to_string(i + 1) + ".png"), icon);
    tiles[i]->Create(w, captions[i], 0, 32, 95, 80,
                     {.icon_bytes = icon, .icon_above = true, .text_colour = ui::ColorToArgb(0xFFFFFF, 230)});
  }
  const char* buttons[] = {"打印",   "单元格编辑", "行列编辑", "计算公式", "总体设置",
                           "添加行", "添加列",     "删除行",   "删除列",   "清空"};
  // Buttons 1 to 5 keep fixed places from the left, the fifth at 16 + 4 * 88 = 368. Buttons 6 to
  // 10 start at 0 and get their real place from LayoutReportEditor, since they follow the right
  // edge.
  for (int i = 1; i <= 10; ++i) {
    if (i <= 5) {
      Button(i)->Create(w, buttons[i - 1], 16 + (i - 1) * 88, 110, 88, 26);
    } else {
      Button(i)->Create(w, buttons[i - 1], 0, 118, 80, 20);
    }
  }
  标签1.Create(w, "", 16 + 4 * 88 + 100, 110, 200, 24, {.text_colour = ui::ColorToArgb(0x000000, 230)});
  报表标题.Create(
      w, 0, kEditorGridTop, kEditorListWidth, 400,
      {.text_colour = ui::ColorToArgb(0xFFFFFF, 220), .header_colour = ui::ColorToArgb(0xFF8800, 180)});
  报表标题.InsertColumn(" 报表标题 ", {.width = kEditorListWidth - 5});
  报表标题.OnSelect([this](std::int32_t row) {
    rt::BusyCursor busy;
    if (row > 0) LoadSelectedTemplate();
  });
}

void ReportEditorWindow::CreateControls() {
  const rt::HWND w = form.Handle();
  会计设置表.Create(w, "会计设置表", 8, kEditorGridTop, 700, 400);
  表头框.Create(w, "表头框", 8, kEditorGridTop + 4, 60, 22);
  MarkFieldless(表头框, kStatementCell);
  表头框.SetVisible(false);
  // Moving the cursor or resizing a row or column can each change what the status label shows.
  for (const int event : {rt::kGridCursorMoved, rt::kGridColumnResized, rt::kGridRowResized}) {
    会计设置表.On(rt::GridEvent(event), [this] { ShowGridStatus(); });
  }
  会计设置表.On(rt::GridEvent(rt::kGridEditRequested),
                [this] { rt::GridSetEditable(会计设置表.Grid(), true); });
  会计设置表.On(rt::GridEvent(rt::kGridHeaderClicked),
                [this](rt::ControlEvent& event) { BeginHeaderEdit(event.item, event.column); });
  // Same path as the 计算公式 button, so a double click also respects an open dialog with unsaved
  // input.
  会计设置表.On(rt::GridEvent(rt::kGridDoubleClick), [this] { RunButtonCommand(4); });
  会计设置表.On(rt::GridEvent(rt::kGridAboutToEdit),
                [this](rt::ControlEvent& event) { BeginCellEdit(event.item, event.column); });
  会计设置表.On(rt::GridEvent(rt::kGridEditEnded),
                [this](rt::ControlEvent& event) { EndCellEdit(event.item, event.column, event.cancel); });
  // Each change in the box goes into the grid at once; there is no separate step that confirms a
  // heading.
  表头框.On(rt::Event::kChanged, [this] { WriteHeaderText(); });
  会计设置表.BringToFront();
  // Last, so that the heading box lies above the grid it is placed over.
  表头框.BringToFront();
}

void ReportEditorWindow::LayoutReportEditor() {
  // The frame is given this method as a callback before CreateControls has run, so it may be
  // called with no grid to move.
  if (!会计设置表.Exists()) return;
  const int width = form.ClientWidth();
  const int height = form.ClientHeight();
  // For a client width of 1000 the grid spans 8 to 834 and the list 842 to 992, leaving gaps of 8.
  // The height loses 146: the top of 138 and a margin of 8 below.
  会计设置表.Move(8, kEditorGridTop, width - 174, height - 146);
  报表标题.Move(static_cast<float>(width - 158), static_cast<float>(kEditorGridTop),
                static_cast<float>(kEditorListWidth), static_cast<float>(height - 146));
  title.Move(std::nullopt, std::nullopt, static_cast<float>(width - 339));
  ui::IconTile* tiles[] = {&新建报表, &删除报表, &保存报表, &打印};
  for (int i = 0; i < 4; ++i) tiles[i]->Move(static_cast<float>(width - 370 + i * 80));
  // At a width of 1000 these stand at 435, 515, 595, 675 and 755, so the group ends about level
  // with the grid's right edge.
  for (int i = 6; i <= 10; ++i) Button(i)->Move(static_cast<float>(width - 565 + (i - 6) * 80));
}

// Numbers start at 1, as in RunButtonCommand. Outside 1 to 10 the result is null, which the loops
// here never reach.
ui::UiButton* ReportEditorWindow::Button(int index) {
  ui::UiButton* buttons[] = {&打印按钮, &单元格编辑, &行列编辑, &计算公式, &总体设置,
                             &添加行,   &添加列,     &删除行,   &删除列,   &清空};
  return index >= 1 && index <= 10 ? buttons[index - 1] : nullptr;
}

void ReportEditorWindow::OnClick(std::int32_t key, std::int32_t kind) {
  // For this kind the key names a skin, not an element, so it must not be compared with the tile
  // and button keys below.
  if (kind == 1) {
    ChangeStatementSkin(host, ProgramFolder(), kReportEditorTitle, key);
    return;
  }
  const ui::IconTile* tiles[] = {&新建报表, &删除报表, &保存报表, &打印};
  for (int i = 0; i < 4; ++i) {
    if (key == tiles[i]->Key()) RunTemplateCommand(i + 1);
  }
  for (int i = 1; i <= 10; ++i) {
    if (key == Button(i)->Key()) RunButtonCommand(i);
  }
}

ReadResult ReportEditorWindow::LoadTemplateList() { return ListTemplateNames(module_, 报表标题); }

// The row is checked against the list because the current row may name none; callers take the
// empty string as "nothing chosen".
std::string ReportEditorWindow::ChosenTemplate() {
  const int row = 报表标题.CurrentRow();
  return row >= 1 && row <= 报表标题.RowCount() ? 报表标题.CellText(row, 1) : std::string();
}

void ReportEditorWindow::SelectTemplate(int row) {
  if (row < 1 || row > 报表标题.RowCount()) return;
  报表标题.CurrentRow(row);
  LoadSelectedTemplate();
}

void ReportEditorWindow::LoadSelectedTemplate() {
  const int row = 报表标题.CurrentRow();
  if (row < 1 || row > 报表标题.RowCount()) return;
  // Before the grid is touched: the dialog, a cell edit and the heading box all refer to cells of
  // the design being replaced.
  CloseFormulaDialog();
  unloaded_design_.clear();
  const rt::GridHandle grid = 会计设置表.Grid();
  // A name that is no file name has no grid file.
  const std::string path = ReportTemplatePath(module_, 报表标题.CellText(row, 1));
  // Kept apart from a failed load, since both end in a blank grid but only the failure may block
  // saving.
  const bool blank = path.empty() || !rt::FileExists(path);
  if (!blank && rt::GridLoadFile(grid, path)) {
    RenumberRows();
    rt::GridSetEditable(grid, true);
    return;
  }
  // No file yet, or one that does not load: a blank grid, never the design shown before.
  rt::GridClear(grid);
  rt::GridSetRowCount(grid, 2);
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetCellText(grid, 0, 1, "");
  rt::GridSetCellText(grid, 1, 0, "");
  RenumberRows();
  标签1.SetText("行：-1 列：-1 宽：0");
  if (blank) return;
  // The design is still in its file: 保存报表 must not put the blank grid in its place.
  unloaded_design_ = FileUnread(path, rt::GridFileLastError()).Reason();
  Say(unloaded_design_ + "，报表没有载入");
}

// Only tile 1 works without a chosen template; the check below serves the other three, which
// therefore rely on a non-empty name.
void ReportEditorWindow::RunTemplateCommand(int tile) {
  if (tile == 1) {
    NewTemplate();
    return;
  }
  if (ChosenTemplate().empty()) {
    Say("请选择报表");
    return;
  }
  if (tile == 2) DeleteSelectedTemplate();
  if (tile == 3) SaveSelectedTemplate();
  if (tile == 4) PrintSelectedTemplate();
}

void ReportEditorWindow::DeleteSelectedTemplate() {
  // Only closing the box (result 1) keeps the template: the box has the one button 确认.
  if (Say("即将删除报表模板，请确认操作") == 1) return;
  // Taken before the list changes, as it is needed both to remove the row and to choose its
  // successor.
  const int position = 报表标题.CurrentRow();
  std::string reason;
  const TemplateDeleteResult deleted = DeleteReportTemplate(module_, ChosenTemplate(), &reason);
  if (deleted == TemplateDeleteResult::kNotFound) reason = "报表“" + ChosenTemplate() + "”已不在报表列表中";
  if (deleted != TemplateDeleteResult::kDeleted) {
    Say(FailureText(reason, "删除失败"));
    return;
  }
  // Only after the store has confirmed the deletion, so a failure leaves the list and the grid as
  // they were.
  报表标题.DeleteRow(position);
  CloseFormulaDialog();
  // With 5 templates, deleting row 3 moves the old row 4 to 3, and that one is loaded. Deleting
  // row 5 leaves 4 < 5: no successor, so the grid shrinks to 2 × 2 and nothing is loaded.
  if (报表标题.RowCount() < position) {
    rt::GridSetRowCount(会计设置表.Grid(), 2);
    rt::GridSetColumnCount(会计设置表.Grid(), 2);
    return;
  }
  SelectTemplate(position);
}

void ReportEditorWindow::SaveSelectedTemplate() {
  // The grid on screen is blank only because the file did not load; saving it would overwrite the
  // real design.
  if (!unloaded_design_.empty()) {
    Say(unloaded_design_ + "，不能保存");
    return;
  }
  switch (SaveReportTemplate(module_, 会计设置表.Grid(), ChosenTemplate())) {
    case TemplateSaveResult::kSaved:
      Say("保存成功");
      break;
    case TemplateSaveResult::kNoName:
      Say("报表名称不合法，请修改");
      break;
    // The two write failures are told apart so that the message names the file concerned: the
    // template's grid file here, the shared template table below.
    case TemplateSaveResult::kGridFailed:
      Say(FailureText(FileUnwritten(ReportTemplatePath(module_, ChosenTemplate()), rt::FileLastError()),
                      "保存失败"));
      break;
    case TemplateSaveResult::kTableFailed:
      Say(FailureText(TableUnwritten(ReportTemplateTablePath(module_)), "保存失败"));
      break;
  }
}

// Hands over the grid on screen, so changes not yet saved are printed too.
void ReportEditorWindow::PrintSelectedTemplate() {
  module_.Print().table_print.TablePrintOpen(
      ChosenTemplate(), "", "核算单位：" + module_.Context().shop_name, rt::Today().ToDateText(), "", 0,
      form.Handle(), 会计设置表.Grid(), 1, rt::JoinPath(ProgramFolder(), "zovo.ini"), kReportEditorTitle);
}

// A case that may change the grid's shape leaves with break and reaches RenumberRows at the end;
// the others return. A new command that adds or removes rows or columns has to do the same.
void ReportEditorWindow::RunButtonCommand(int button) {
  const rt::GridHandle grid = 会计设置表.Grid();
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  switch (button) {
    case 1:
      PopUpMenu("打印设置", 打印按钮);
      return;
    case 2:
      PopUpMenu("单元格", 单元格编辑);
      return;
    case 3:
      PopUpMenu("编辑", 行列编辑);
      return;
    case 4:
      OpenFormulaDialog();
      return;
    case 5:
      表格属性窗口.Open();
      return;
    case 6: {
      // Inserts after the cursor: row 3 gives 4, and no cursor (-1) gives the row count, which
      // appends. The heading row therefore stays at 0.
      const int at = row == -1 ? rt::GridRowCount(grid) : row + 1;
      if (rt::GridInsertRow(grid, at)) FollowFormulaCell(FormulaDialog::GridChange::kRowInserted, at);
      break;
    }
    case 7: {
      const int at = column == -1 ? rt::GridColumnCount(grid) : column + 1;
      if (!rt::GridInsertColumn(grid, at)) break;
      rt::GridSetColumnWidth(grid, at, 60);
      FollowFormulaCell(FormulaDialog::GridChange::kColumnInserted, at);
      break;
    }
    case 8:
      // No cursor is passed over silently, while row 0 is refused with a message from InBody.
      if (row == -1 || !InBody(row)) return;
      // References shift only when the grid really lost the row; shifting after a failed delete
      // would point formulas at the wrong rows.
      if (rt::GridDeleteRow(grid, row)) FollowFormulaCell(FormulaDialog::GridChange::kRowDeleted, row);
      break;
    case 9:
      if (column == -1 || !InBody(column)) return;
      if (rt::GridDeleteColumn(grid, column))
        FollowFormulaCell(FormulaDialog::GridChange::kColumnDeleted, column);
      break;
    case 10:
      // Empties texts from row 2 and column 1 on. The shape stays, so neither formula references
      // nor row numbers need an update.
      for (int r = 2; r < rt::GridRowCount(grid); ++r) {
        for (int c = 1; c < rt::GridColumnCount(grid); ++c) rt::GridSetCellText(grid, r, c, "");
      }
      return;
    default:
      return;
  }
  RenumberRows();
}

void ReportEditorWindow::NewTemplate() {
  NewTemplateDialog dialog(ui_, module_);
  // The callback only adds the name to the list; the chosen row and the grid stay as they are.
  dialog.Run(form.Handle(), [this](const std::string& name) { 报表标题.InsertRow(name); });
}

void ReportEditorWindow::OpenFormulaDialog() {
  if (rt::GridCursorRow(会计设置表.Grid()) == -1) {
    Say("请将光标放置对应单元格中");
    return;
  }
  // One dialog at a time: a new request loads the current cell into a fresh one, unless the open
  // one holds what was typed and not saved, which it brings forward.
  if (formula_ && formula_->form.Exists() && formula_->form.Visible() && formula_->Unsaved()) {
    formula_->Show();
    formula_->form.SetFocus();
    return;
  }
  // The new dialog is constructed before the assignment destroys the previous one.
  formula_ = std::make_unique<FormulaDialog>(ui_, module_, form.Handle(), 会计设置表.Grid());
  // A dialog that failed to open is not kept, so the other methods can take a non-null formula_ as
  // one that was opened.
  if (!formula_->Open()) formula_.reset();
}

// Call after the grid has changed and with the index used for that change. The loop then visits
// the cells at their new places while their texts still hold the old numbers.
void ReportEditorWindow::FollowFormulaCell(FormulaDialog::GridChange change, int at) {
  using Change = FormulaDialog::GridChange;
  const GridShift shift = change == Change::kRowInserted      ? GridShift::kRowInserted
                          : change == Change::kRowDeleted     ? GridShift::kRowDeleted
                          : change == Change::kColumnInserted ? GridShift::kColumnInserted
                                                              : GridShift::kColumnDeleted;
  // Row and column numbers name rows and columns by place: a totals row keeps adding the rows it
  // added before.
  const rt::GridHandle grid = 会计设置表.Grid();
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    for (int column = 1; column < rt::GridColumnCount(grid); ++column) {
      const std::string text = rt::GridCellText(grid, row, column);
      const std::string shifted = ShiftFormulaReferences(text, shift, at);
      if (shifted != text) rt::GridSetCellText(grid, row, column, shifted);
    }
  }
  // 表头框 stands over its column: one inserted or deleted before it moves the heading away.
  if ((change == Change::kColumnInserted || change == Change::kColumnDeleted) && at <= header_column_)
    LeaveHeaderEdit();
  if (formula_ && !formula_->FollowGridChange(change, at)) CloseFormulaDialog();
  // Tested again because the line above may have closed the dialog. One that stays open gets the
  // same shift as the cells.
  if (formula_) formula_->ShiftPanel(shift, at);
}

bool ReportEditorWindow::InBody(int index) {
  if (index >= 1) return true;
  Say(kEditorKeepsHeadings);
  return false;
}

// The number written equals the grid's own row index, heading row included, and replaces whatever
// column 0 held. Cells are declared again because the columns may have changed too.
void ReportEditorWindow::RenumberRows() {
  const rt::GridHandle grid = 会计设置表.Grid();
  for (int row = 0; row < rt::GridRowCount(grid); ++row)
    rt::GridSetCellText(grid, row, 0, std::to_string(row));
  DeclareCells();
}

void ReportEditorWindow::DeclareCells() { MarkStatementCells(会计设置表, kStatementCell); }

void ReportEditorWindow::ShowGridStatus() {
  const rt::GridHandle grid = 会计设置表.Grid();
  const int column = rt::GridCursorColumn(grid);
  标签1.SetText("行：" + std::to_string(rt::GridCursorRow(grid)) + " 列：" + std::to_string(column) +
                " 宽：" + std::to_string(rt::GridColumnWidth(grid, column)));
}

void ReportEditorWindow::BeginCellEdit(int row, int column) {
  // An edit whose end was never reported is forgotten here, so its saved text cannot be written
  // into another cell.
  cell_edit_.reset();
  if (row < 1 || column < 1) return;
  const rt::GridHandle grid = 会计设置表.Grid();
  CellEdit edit{row, column, rt::GridCellText(grid, row, column), {}};
  // A label kept behind "1|" is edited as it shows.
  const CellFormula formula = ClassifyCellText(edit.stored);
  edit.shown = formula.kind == CellFormulaKind::kFixedText ? formula.body : edit.stored;
  // A cell storing "1|Cash" is given "Cash" before the edit; until EndCellEdit puts the prefix
  // back, the grid itself holds the shortened text.
  if (edit.shown != edit.stored) rt::GridSetCellText(grid, row, column, edit.shown);
  cell_edit_ = std::move(edit);
}

void ReportEditorWindow::EndCellEdit(int row, int column, bool cancelled) {
  // An end without a matching begin, or one whose edit was dropped by CloseFormulaDialog, must not
  // write into the grid.
  if (!cell_edit_ || cell_edit_->row != row || cell_edit_->column != column) return;
  const CellEdit edit = std::move(*cell_edit_);
  cell_edit_.reset();
  const rt::GridHandle grid = 会计设置表.Grid();
  const std::string now = rt::GridCellText(grid, row, column);
  // Text typed into a cell is a label, stored as the formula dialog stores fixed text, so
  // "2|月末余额" shows as typed instead of computing; formulas are given in the dialog.
  if (!cancelled && now != edit.shown) {
    rt::GridSetCellText(grid, row, column, WriteFixedText(now));
  } else if (now == edit.shown) {
    rt::GridSetCellText(grid, row, column, edit.stored);
  }
}

void ReportEditorWindow::BeginHeaderEdit(int row, int column) {
  // Column 0 holds the row numbers, which every change of the grid writes again.
  if (column < 1) {
    LeaveHeaderEdit();
    return;
  }
  const rt::GridHandle grid = 会计设置表.Grid();
  int left = 会计设置表.Left();
  // With column widths 39, 60 and 60 and the grid at 8, the box for column 2 starts at 8 + 39 + 60
  // = 107.
  for (int c = 0; c < column; ++c) left += rt::GridColumnWidth(grid, c);
  表头框.Move(left, 会计设置表.Top() + 4, rt::GridColumnWidth(grid, column), rt::GridRowHeight(grid, row));
  // Set before SetText, so a change event raised by filling the box writes to this column and not
  // to the one edited before.
  header_column_ = column;
  表头框.SetVisible(true);
  表头框.SetFocus();
  表头框.SetText(rt::GridCellText(grid, row, column));
  // Written back even when the text is unchanged, so the heading turns bold and centred at once.
  WriteHeaderText();
}

void ReportEditorWindow::LeaveHeaderEdit() {
  // Cleared before hiding, so a late change event finds no column and WriteHeaderText does
  // nothing.
  header_column_ = -1;
  表头框.SetVisible(false);
}

void ReportEditorWindow::WriteHeaderText() {
  const rt::GridHandle grid = 会计设置表.Grid();
  // The upper bound matters when the grid was made narrower while the box still stood over a
  // column that is now gone.
  if (header_column_ < 0 || header_column_ >= rt::GridColumnCount(grid)) return;
  rt::GridSetCellText(grid, 0, header_column_, 表头框.Text());
  rt::GridSetFontStyle(grid, 0, header_column_, 0, header_column_, 1);
  rt::GridSetAlignment(grid, 0, header_column_, 0, header_column_, 2);
}

// Returns the box's result, which DeleteSelectedTemplate uses as the user's answer; plain notices
// ignore it.
int ReportEditorWindow::Say(std::string_view text) {
  return ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm});
}

}  // namespace tarvin
