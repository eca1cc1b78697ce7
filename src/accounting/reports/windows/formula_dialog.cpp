/*
 * Edits the formula of one cell of the report editor's grid, as fixed text or as the rows of a
 * small grid for one of three kinds of calculation. Loading splits the cell's text into a kind and
 * a body and fills that kind's panel; saving checks the panel, composes it back into text and
 * writes it to the cell. cell_row_ and cell_column_ name the cell being edited, and loaded_ keeps
 * the composed text of the last load or save, against which typing counts as unsaved.
 * FollowGridChange and ShiftPanel keep the cell and the panel's references in step with rows and
 * columns added to or deleted from the editor's grid.
 */
#include "accounting/reports/windows/formula_dialog.h"

#include "accounting/reports/report_formula.h"
#include "accounting/reports/report_template_store.h"
#include "core/entry_fields.h"
#include "core/typed_figure.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// The text box and the three panel grids are created at the same top and width, because
// ShowFormulaPanel shows at most one of them at a time.
constexpr int kPanelTop = 40;
constexpr int kPanelWidth = 600;
constexpr int kGridHeight = 200;
constexpr int kTextHeight = 40;
constexpr int kBarHeight = 70;

// What the panels compose is one cell's formula: it goes whole into the editor's cell, which the
// template's grid file and its 数据 memo hold at any length.
constexpr std::string_view kFormulaPart = "part of a statement cell's formula, kept at any length";

const std::vector<std::string> kSigns = {"+", "-", std::string(kTimesSign), "/"};

// The caption text is also what PrepareColumnList, PickFromReportGrid and CheckArithmeticCells
// recognise a column by, so a caption changed in Open must be changed there too.
void SetCaptions(rt::GridHandle grid, const std::vector<std::string>& captions) {
  rt::GridSetColumnCount(grid, static_cast<int>(captions.size()));
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  for (int c = 0; c < static_cast<int>(captions.size()); ++c) rt::GridSetCellText(grid, 0, c, captions[c]);
}

// Gives "1" to `last`, and an empty list when `last` is below 1, as for a report grid with nothing
// but row 0.
std::vector<std::string> Numbers(int last) {
  std::vector<std::string> numbers;
  for (int n = 1; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

std::string Caption(rt::GridHandle grid, int column) { return rt::GridCellText(grid, 0, column); }

// FillGridFromBody: the first row's cells give the width; an empty body leaves the caption row.
void FillGridFromBody(rt::GridHandle grid, const std::string& body) {
  rt::GridSetRowCount(grid, 1);
  if (body.empty()) return;
  const FormulaRows rows = SplitFormulaBody(body);
  // An empty body has to have returned by now, since front() needs at least one row.
  rt::GridSetColumnCount(grid, static_cast<int>(rows.front().size()));
  // One more than the body, for the caption row: three body rows make a grid of four, and the
  // first of them lands in row 1.
  rt::GridSetRowCount(grid, static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      rt::GridSetCellText(grid, static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
  }
}

// Column 5 holds the "1" or "2" that goes with the account. Zero width hides it from the user,
// while GridBodyRows still reads it into the formula.
void SetAccountWidths(rt::GridHandle grid) {
  rt::GridSetColumnWidth(grid, 0, 120);
  rt::GridSetColumnWidth(grid, 1, 200);
  rt::GridSetColumnWidth(grid, 5, 0);
}

}  // namespace

bool FormulaDialog::Open() {
  if (!form.Create("单元格公式", "",
                   {.width = kPanelWidth + 160,
                    .height = 340,
                    .border = rt::FormBorder::kToolWindow,
                    .owner = editor_})) {
    return false;
  }
  CreateControls();
  报表属性框.SetItems({"固定文本", "科目计算", "表内横向计算", "表内纵向计算"});
  rt::GridSetCellText(表1.Grid(), 0, 0, "指定单元格运算方法");
  SetCaptions(表2.Grid(), {"一级科目", "明细科目", "计算符号", "计算时间", "借贷余", ""});
  SetCaptions(表3.Grid(), {"开始行", "结束行", "排除行", "运算列", "符号", "被运算列", "结果列"});
  SetCaptions(表4.Grid(), {"开始行", "符号", "结束行", "排除行"});
  SetAccountWidths(表2.Grid());
  // Needs the captions set above, since each column's kind and list are chosen by its caption.
  for (rt::GridControl* grid : {&表2, &表3, &表4}) SetColumnKinds(grid->Grid());
  ResetFormulaDialog();
  const rt::GridHandle caption = 表1.Grid();
  // 报表属性框 is laid over this cell, so the cell takes the rest of 表1: with the widths given in
  // CreateControls, 600 - 140 - 4 = 456.
  rt::GridSetColumnWidth(caption, 1, 表1.Width() - rt::GridColumnWidth(caption, 0) - 4);
  报表属性框.Move(表1.Left() + rt::GridColumnWidth(caption, 0), 表1.Top(), rt::GridColumnWidth(caption, 1),
                  24);
  明细框.Move(表2.Left() + rt::GridColumnWidth(表2.Grid(), 0), 表2.Top(), rt::GridColumnWidth(表2.Grid(), 1),
              24);
  cell_row_ = rt::GridCursorRow(target_);
  cell_column_ = rt::GridCursorColumn(target_);
  // A row of -1 means the editor's grid has no current cell. That case and an empty cell start on
  // list index 1, 科目计算, instead of loading anything.
  if (cell_row_ == -1 || rt::GridCellText(target_, cell_row_, cell_column_).empty()) {
    报表属性框.SetListIndex(1);
    ShowFormulaPanel();
  } else {
    LoadCellFormula();
  }
  // Taken from the panel and not from the cell, so a difference that comes only from loading a
  // text and writing it back does not count as typing.
  loaded_ = Composed();
  form.Show();
  return true;
}

void FormulaDialog::CreateControls() {
  const rt::HWND w = form.Handle();
  表1.Create(w, "表1", 8, 8, kPanelWidth, 26);
  rt::GridSetRowCount(表1.Grid(), 1);
  rt::GridSetColumnWidth(表1.Grid(), 0, 140);
  // The caption row: 报表属性框 lies over its second cell, and nothing typed there is kept.
  MarkColumnFieldless(表1, 1, "the caption row under 报表属性框, kept nowhere");
  报表属性框.Create(w, "报表属性框", 150, 8, 200, 24);
  报表属性框.On(rt::Event::kChosen, [this] { ShowFormulaPanel(); });
  编辑框1.Create(w, "编辑框1", 8, kPanelTop, kPanelWidth, kTextHeight, "",
                 {.kind = rt::EditKind::kMultiLine});
  MarkFieldless(编辑框1, kFormulaPart);
  for (rt::GridControl* grid : {&表2, &表3, &表4}) {
    const std::string name = grid == &表2 ? "表2" : grid == &表3 ? "表3" : "表4";
    grid->Create(w, name, 8, kPanelTop, kPanelWidth, kGridHeight);
    rt::GridSetEditable(grid->Grid(), true);
    BindPanelGrid(*grid);
  }
  明细框.Create(w, "明细框", 128, kPanelTop, 200, 200);
  明细框.SetVisible(false);
  // The list is read when it drops down, not when the cell is entered, so moving through the rows
  // opens no table and the account then in column 0 decides the list.
  明细框.On(rt::Event::kDropDown, [this] { FillDetailBox(); });
  明细框.On(rt::Event::kChosen, [this] { ChooseDetailAccount(); });
  明细框.On(rt::Event::kDoubleClick, [this] { 明细框.SetVisible(false); });
  查询框.Create(w, "查询框", kPanelWidth + 16, kPanelTop, 136, 22);
  MarkFieldless(查询框, kSearchBox);
  查询框.On(rt::Event::kChanged, [this] { SearchAccounts(); });
  列表框1.Create(w, "列表框1", kPanelWidth + 16, kPanelTop + 26, 136, kGridHeight - 26);
  列表框1.On(rt::Event::kChosen, [this] { ChooseSearchedAccount(); });

  图片框1.Create(w, "图片框1", 8, kPanelTop + kGridHeight, kPanelWidth + 144, kBarHeight);
  // The buttons are children of the bar, so their positions are relative to it and they move along
  // when FitFormulaDialog moves it.
  const rt::HWND bar = 图片框1.Handle();
  按钮2.Create(bar, "按钮2", 4, 4, 90, 26, "插入行");
  按钮3.Create(bar, "按钮3", 100, 4, 90, 26, "删除行");
  按钮8.Create(bar, "按钮8", 196, 4, 90, 26, "从表格选择");
  按钮9.Create(bar, "按钮9", 292, 4, 90, 26, "清空单元格");
  按钮1.Create(bar, "按钮1", 4, 40, 90, 26, "保存");
  按钮2.On(rt::Event::kClick, [this] { InsertPanelRow(); });
  按钮3.On(rt::Event::kClick, [this] { DeletePanelRow(); });
  按钮8.On(rt::Event::kClick, [this] { PickFromReportGrid(); });
  按钮9.On(rt::Event::kClick, [this] { ClearPanelCell(); });
  按钮1.On(rt::Event::kClick, [this] { SaveCellFormula(); });
  分组框1.Create(bar, "分组框1", kPanelWidth - 10, 0, 150, kBarHeight - 2, "移动光标");
  const rt::HWND arrows = 分组框1.Handle();
  按钮7.Create(arrows, "按钮7", 55, 14, 40, 24, "↑");
  按钮5.Create(arrows, "按钮5", 55, 40, 40, 24, "↓");
  按钮4.Create(arrows, "按钮4", 8, 27, 40, 24, "←");
  按钮6.Create(arrows, "按钮6", 102, 27, 40, 24, "→");
  按钮7.On(rt::Event::kClick, [this] { MoveFormulaCursor(Move::kUp); });
  按钮5.On(rt::Event::kClick, [this] { MoveFormulaCursor(Move::kDown); });
  按钮4.On(rt::Event::kClick, [this] { MoveFormulaCursor(Move::kLeft); });
  按钮6.On(rt::Event::kClick, [this] { MoveFormulaCursor(Move::kRight); });
}

// Wires a panel grid so that a choice in 排除行 adds to the list instead of replacing it. The cell's
// text is remembered on entering the cell or before the edit, joined with the new text while that
// changes, and written when the edit ends: "3" in the cell and 5 chosen give "3/5".
void FormulaDialog::BindPanelGrid(rt::GridControl& grid) {
  const rt::GridHandle handle = grid.Grid();
  grid.On(rt::GridEvent(rt::kGridCursorMoved),
          [this, handle](rt::ControlEvent& e) { EnterPanelCell(handle, e.item, e.column); });
  grid.On(rt::GridEvent(rt::kGridAboutToEdit), [this, handle](rt::ControlEvent& e) {
    PrepareColumnList(handle, e.column);
    if (Caption(handle, e.column) == "排除行") {
      exclusion_remembered_ = true;
      exclusion_text_ = rt::GridCellText(handle, e.item, e.column);
    }
  });
  grid.On(rt::GridEvent(rt::kGridTextChanging), [this, handle](rt::ControlEvent& e) {
    if (!exclusion_remembered_ || Caption(handle, e.column) != "排除行") return;
    exclusion_result_ = exclusion_text_.empty() ? e.text : exclusion_text_ + "/" + e.text;
    // The flag falls at the first change, so the remembered text is joined in once; the next entry
    // or edit of an exclusion cell raises it again.
    exclusion_remembered_ = false;
  });
  grid.On(rt::GridEvent(rt::kGridEditEnded), [this, handle](rt::ControlEvent& e) {
    if (exclusion_result_.empty()) return;
    if (!e.cancel) rt::GridSetCellText(handle, e.item, e.column, exclusion_result_);
    // Cleared after a cancelled edit too, otherwise the result would be written into whichever
    // cell is edited next.
    exclusion_result_.clear();
  });
  if (&grid == &表2) {
    grid.On(rt::GridEvent(rt::kGridListItemChosen), [this, handle](rt::ControlEvent& e) {
      if (e.column != 0) return;
      // Keeps the hidden column 5 in step with the account picked in column 0. An account that is
      // not among the general accounts gives no code, and column 5 is then left alone.
      const std::string code = DirectionCodeOf(e.text);
      if (!code.empty()) rt::GridSetCellText(handle, e.item, 5, code);
    });
  }
}

void FormulaDialog::SetColumnKinds(rt::GridHandle grid) {
  // Every fill or reshaping of a panel grid passes here, so the new columns are declared too.
  const rt::GridControl* control = grid == 表2.Grid() ? &表2 : grid == 表3.Grid() ? &表3 : &表4;
  // The columns share one list, so after this loop it holds the items of the last column that has
  // any; the kGridAboutToEdit handler therefore prepares the list again for the column being
  // edited.
  for (int column = 0; column < rt::GridColumnCount(grid); ++column) {
    PrepareColumnList(grid, column);
    MarkColumnFieldless(*control, column, kFormulaPart);
  }
}

void FormulaDialog::PrepareColumnList(rt::GridHandle grid, int column) {
  // The grid has one list for all its columns: it is filled for the column about to be edited.
  const std::string caption = Caption(grid, column);
  std::vector<std::string> items;
  if (caption == "一级科目") {
    for (const GeneralAccountRow& account : module_.Context().general_accounts) items.push_back(account[0]);
  } else if (caption == "计算符号" || caption == "符号") {
    items = kSigns;
  } else if (caption == "计算时间") {
    items = {"本月合计", "本年累计", "上年结转"};
  } else if (caption == "借贷余") {
    items = {"借方", "贷方", "余额"};
  } else if (caption == "开始行" || caption == "结束行" || caption == "排除行") {
    // Row 0 of the report grid is its heading and is not offered: a grid of 20 rows gives 1 to 19.
    items = Numbers(rt::GridRowCount(target_) - 1);
  } else if (caption == "运算列" || caption == "被运算列" || caption == "结果列") {
    items = Numbers(rt::GridColumnCount(target_) - 1);
  } else {
    // 明细科目 and the hidden code column end here; 明细框 offers the choices for the first, so the
    // grid's own list is not touched.
    rt::GridSetColumnKind(grid, column, rt::kGridColumnText);
    return;
  }
  rt::GridSetColumnKind(grid, column, grid == 表2.Grid() ? rt::kGridColumnDropDown : rt::kGridColumnList);
  rt::GridClearList(grid);
  for (const std::string& item : items) rt::GridAddListItem(grid, item);
}

// "1" for an account flagged 真 and "2" for one with another flag. The empty text means the account
// is not listed. ChooseSearchedAccount applies the same rule to its own copy of the flags, so the
// two must stay alike.
std::string FormulaDialog::DirectionCodeOf(const std::string& account) const {
  for (const GeneralAccountRow& row : module_.Context().general_accounts) {
    if (row[0] == account) return row[1] == "真" ? "1" : "2";
  }
  return {};
}

void FormulaDialog::ResetFormulaDialog() {
  编辑框1.SetText("");
  rt::GridSetRowCount(表2.Grid(), 1);
  rt::GridSetRowCount(表4.Grid(), 1);
  // 表3 keeps one blank body row, because ShowFormulaPanel disables inserting and deleting rows for
  // its kind. Cutting to two rows can leave the old first body row in place, so its cells are
  // blanked one by one.
  rt::GridSetRowCount(表3.Grid(), 2);
  for (int c = 0; c < rt::GridColumnCount(表3.Grid()); ++c) rt::GridSetCellText(表3.Grid(), 1, c, "");
}

// Shows the formula of the cell at cell_row_ and cell_column_. An empty cell changes nothing, so
// the panel stays on the kind chosen before, and a caller that wants it blank resets it first, as
// MoveFormulaCursor does.
void FormulaDialog::LoadCellFormula() {
  const std::string text = rt::GridCellText(target_, cell_row_, cell_column_);
  if (cell_row_ == -1 || text.empty()) return;
  // Qualified because the member of the same name hides the free function inside the class.
  const DialogCellFormula formula = tarvin::LoadCellFormula(text);
  // A prefix outside 1 to 4 shows as fixed text, so saving keeps the cell as it was.
  const bool known = formula.kind >= 1 && formula.kind <= 4;
  // List positions start at 0 and kinds at 1, so kind 3 selects item 2, 表内横向计算.
  报表属性框.SetListIndex(known ? formula.kind - 1 : 0);
  ShowFormulaPanel();
  FillFormulaPanel(known ? formula.kind : 1, known ? formula.body : text);
}

// `kind` must already be the one chosen in 报表属性框: the last line finds the grid by that choice and
// not by the argument. LoadCellFormula sets the choice first, and ShiftPanel passes the current
// kind.
void FormulaDialog::FillFormulaPanel(int kind, const std::string& body) {
  switch (kind) {
    case 1:
      编辑框1.SetText(body);
      break;
    case 2:
      FillGridFromBody(表2.Grid(), body);
      // The fill may have changed the column count, so the widths are set again and the code
      // column stays hidden.
      SetAccountWidths(表2.Grid());
      break;
    case 3:
      FillGridFromBody(表3.Grid(), body);
      break;
    case 4:
      FillGridFromBody(表4.Grid(), body);
      break;
    default:
      return;
  }
  SetColumnKinds(PanelGrid());
}

void FormulaDialog::ShowFormulaPanel() {
  const int kind = CurrentKind();
  编辑框1.SetVisible(kind == 1);
  表2.SetVisible(kind == 2);
  查询框.SetVisible(kind == 2);
  列表框1.SetVisible(kind == 2);
  表3.SetVisible(kind == 3);
  表4.SetVisible(kind == 4);
  // 明细框 floats over 表2 at the row last entered. It is hidden at every switch, and EnterPanelCell
  // brings it back when a detail cell is entered.
  明细框.SetVisible(false);
  if (kind == 1) 编辑框1.SetFocus();
  FitFormulaDialog();
  // A 表内横向计算 formula is edited as the single row that ResetFormulaDialog leaves in 表3, so rows are
  // neither added nor removed.
  按钮2.SetEnabled(kind != 3);
  按钮3.SetEnabled(kind != 3);
}

void FormulaDialog::FitFormulaDialog() {
  // With fixed text the edit box covers the bar's row buttons; 保存 shows below it.
  const int top = CurrentKind() == 1 ? 编辑框1.Top() : 表2.Top() + 表2.Height();
  图片框1.Move(图片框1.Left(), top);
  // Behind the edit box, whose height of 40 hides the first button row (4 to 30 within the bar)
  // and leaves 保存, which starts at 40, in view.
  图片框1.SendToBack();
  form.SetClientSize(form.ClientWidth(), top + 图片框1.Height() + 30);
}

// The grid of the chosen kind, or 0 for fixed text and when nothing is chosen. The row and cell
// buttons test for 0 before they touch a grid.
rt::GridHandle FormulaDialog::PanelGrid() const {
  switch (CurrentKind()) {
    case 2:
      return 表2.Grid();
    case 3:
      return 表3.Grid();
    case 4:
      return 表4.Grid();
    default:
      return 0;
  }
}

void FormulaDialog::EnterPanelCell(rt::GridHandle grid, int row, int column) {
  if (Caption(grid, column) == "排除行") {
    exclusion_remembered_ = true;
    exclusion_text_ = rt::GridCellText(grid, row, column);
  }
  if (grid != 表2.Grid()) return;
  // Details are offered only in a body row whose 一级科目 is filled, since FillDetailBox looks them up
  // by that account.
  const bool detail = column == 1 && row >= 1 && !rt::GridCellText(grid, row, 0).empty();
  明细框.SetVisible(detail);
  if (!detail) return;
  // Kept for FillDetailBox and ChooseDetailAccount, which work on this row and do not ask for the
  // grid's cursor again.
  detail_row_ = row;
  // Row 0's height stands for that of the other rows: with rows 20 high, row 2 puts the box at 40
  // + 2 * 20 = 80.
  明细框.Move(明细框.Left(), 表2.Top() + row * rt::GridRowHeight(grid, 0));
  明细框.BringToFront();
}

void FormulaDialog::FillDetailBox() {
  明细框.Clear();
  const std::string account = rt::GridCellText(表2.Grid(), detail_row_, 0);
  // A three-column account keeps its details in slkm.edb, a multi-column one in dlkm.edb; a term
  // computes either (AccountFigures), so both are offered.
  for (const char* name : {"slkm.edb", "dlkm.edb"}) {
    const std::string path = module_.UnitTable(name);
    // A table that is missing, does not open or cannot be read is passed over, so the details of
    // the other one are still offered.
    if (!rt::FileExists(path)) continue;
    rt::TableFile table;
    if (!module_.OpenAccountingTable(path, table)) continue;
    const auto rows = table.ReadFields({"总账科目", "明细科目"});
    table.Close();
    if (!rows) continue;
    for (const rt::FieldRow& row : *rows) {
      if (row.values[0].ToText() == account) 明细框.AddItem(row.values[1].ToText());
    }
  }
}

void FormulaDialog::ChooseDetailAccount() {
  if (明细框.ListIndex() < 0) return;
  rt::GridSetCellText(表2.Grid(), detail_row_, 1, 明细框.Text());
  明细框.SetVisible(false);
}

// Lists the accounts whose third field begins with the typed text, matching case: "ab" finds "abc"
// but not "cab". An emptied box leaves the last result standing.
void FormulaDialog::SearchAccounts() {
  const std::string typed = 查询框.Text();
  if (typed.empty()) return;
  列表框1.Clear();
  // Runs parallel to the items of 列表框1: both are cleared and appended to together, so a list index
  // finds the account's flag here.
  searched_directions_.clear();
  for (const GeneralAccountRow& account : module_.Context().general_accounts) {
    if (account[2].compare(0, typed.size(), typed) != 0) continue;
    列表框1.AddItem(account[0]);
    searched_directions_.push_back(account[1]);
  }
}

void FormulaDialog::ChooseSearchedAccount() {
  const int item = 列表框1.ListIndex();
  const int row = rt::GridCursorRow(表2.Grid());
  // Without a chosen item there is nothing to copy, and a row below 1 is the caption row or no row
  // at all.
  if (item < 0 || item >= static_cast<int>(searched_directions_.size()) || row < 1) return;
  rt::GridSetCellText(表2.Grid(), row, 0, 列表框1.ItemText(item));
  rt::GridSetCellText(表2.Grid(), row, 5, searched_directions_[item] == "真" ? "1" : "2");
}

void FormulaDialog::InsertPanelRow() {
  const rt::GridHandle grid = PanelGrid();
  if (grid == 0) return;
  const int row = rt::GridCursorRow(grid);
  // The new row goes in below the cursor's row, so a cursor on the caption row gives row 1 and the
  // captions stay on top. Without a cursor it is added at the end.
  rt::GridInsertRow(grid, row == -1 ? rt::GridRowCount(grid) : row + 1);
}

void FormulaDialog::DeletePanelRow() {
  const rt::GridHandle grid = PanelGrid();
  // The caption row is no body row.
  if (grid != 0 && rt::GridCursorRow(grid) >= 1) rt::GridDeleteRow(grid, rt::GridCursorRow(grid));
}

void FormulaDialog::ClearPanelCell() {
  const rt::GridHandle grid = PanelGrid();
  if (grid != 0) rt::GridSetCellText(grid, rt::GridCursorRow(grid), rt::GridCursorColumn(grid), "");
}

// Copies the position of the editor grid's cursor into the panel cell, by the meaning of its
// column. It reads the cursor as it stands now, not cell_row_ and cell_column_, so the user can
// point at another cell while the formula still belongs to the first. The number is not checked
// here; CheckArithmeticCells does that on saving.
void FormulaDialog::PickFromReportGrid() {
  const rt::GridHandle grid = PanelGrid();
  if (grid == 0) return;
  const int row = rt::GridCursorRow(grid);
  const int column = rt::GridCursorColumn(grid);
  const std::string caption = Caption(grid, column);
  const std::string editor_row = std::to_string(rt::GridCursorRow(target_));
  std::string text;
  if (caption == "开始行" || caption == "结束行") {
    text = editor_row;
  } else if (caption == "运算列" || caption == "被运算列" || caption == "结果列") {
    text = std::to_string(rt::GridCursorColumn(target_));
  } else if (caption == "排除行") {
    const std::string now = rt::GridCellText(grid, row, column);
    // Exclusions pile up: "3" in the cell and the editor's cursor on row 5 give "3/5".
    text = now.empty() ? editor_row : now + "/" + editor_row;
  } else {
    return;
  }
  rt::GridSetCellText(grid, row, column, text);
}

// Writes to the cell the formula was loaded for, wherever the editor's cursor has gone since.
void FormulaDialog::SaveCellFormula() {
  const int kind = CurrentKind();
  if (kind == 0) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), "请选择表格填列方法", {.kind = ui::kBoxConfirm});
    return;
  }
  // Column 0 is renumbered with every change of the grid, and row 0 is never computed: a formula
  // there would be lost or printed as it is written. A heading is plain text.
  if (cell_column_ < 1 || (cell_row_ < 1 && kind != 1)) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), kFormulaOutsideBody, {.kind = ui::kBoxConfirm});
    return;
  }
  // Must come before Composed, because a successful check rewrites the panel's numbers in the form
  // to be stored. 表2 holds accounts and signs, not row or column numbers, and skips it.
  if ((kind == 3 || kind == 4) && !CheckArithmeticCells(PanelGrid())) return;
  loaded_ = Composed();
  rt::GridSetCellText(target_, cell_row_, cell_column_, loaded_);
}

std::string FormulaDialog::Composed() const {
  const int kind = CurrentKind();
  if (kind == 0) return {};
  // GridBodyRows reads every column of the panel, so the hidden code of 表2 is part of the text.
  return kind == 1 ? WriteFixedText(编辑框1.Text()) : WriteCellFormula(kind, GridBodyRows(PanelGrid()));
}

// Checks the row and column numbers of 表3 or 表4 against the report grid. The first one refused
// gets a message and the cursor, and the result is false.
bool FormulaDialog::CheckArithmeticCells(rt::GridHandle grid) {
  const int last_row = rt::GridRowCount(target_) - 1;
  const int last_column = rt::GridColumnCount(target_) - 1;
  const auto refuse = [&](int row, int column, const std::string& text) {
    ui::ShowMessageBox(ui_.Ui(), form.Handle(), text, {.kind = ui::kBoxConfirm});
    rt::GridMoveCursor(grid, row, column);
    if (grid == 表3.Grid()) 表3.SetFocus();
    if (grid == 表4.Grid()) 表4.SetFocus();
    return false;
  };
  // The stored formula is read by the plain rule, so each number is stored as the number it read
  // as ("1,000" would be row 1 there).
  struct Rewrite {
    int row, column;
    std::string text;
  };
  // Collected first and written only after the whole grid has passed, so a refusal leaves the
  // cells as they were typed.
  std::vector<Rewrite> rewrites;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    // Set anew for each row and filled by 开始行, which stands left of 结束行 in both grids; the
    // comparison below relies on that order.
    std::optional<double> start;
    for (int column = 0; column < rt::GridColumnCount(grid); ++column) {
      const std::string caption = Caption(grid, column);
      const std::string text = rt::GridCellText(grid, row, column);
      const bool rows = caption == "开始行" || caption == "结束行";
      const bool columns = caption == "运算列" || caption == "被运算列" || caption == "结果列";
      std::vector<std::string> items;
      if (rows || columns) items.push_back(text);
      // An exclusion list may be empty; each of its items is a row.
      if (caption == "排除行" && !rt::Trim(text).empty()) items = rt::Split(text, "/");
      std::vector<std::string> numbers;
      for (const std::string& item : items) {
        // The lower bound of 1 shuts out the heading row and column 0. In a report grid of 20 rows
        // and 6 columns, rows may be 1 to 19 and columns 1 to 5.
        const TypedFigure figure =
            ReadTypedFigureWithin(item, FigureKind::kWholeNumber, 1, columns ? last_column : last_row);
        if (!figure) return refuse(row, column, TypedFigureRefusal(caption, figure));
        numbers.push_back(rt::NumberToText(*figure));
      }
      if (!items.empty()) rewrites.push_back({row, column, rt::Join(numbers, "/")});
      // The same text has just passed the range check, so reading it again yields a number. Equal
      // ends are accepted, a range of one row; 5 to 3 is refused.
      if (caption == "开始行") start = *ReadTypedFigure(text, FigureKind::kWholeNumber);
      if (caption == "结束行" && start && *start > *ReadTypedFigure(text, FigureKind::kWholeNumber))
        return refuse(row, column, "开始行不能大于结束行");
    }
  }
  // Columns that are not numbers and blank exclusion lists have no entry here and keep their text.
  for (const Rewrite& r : rewrites) rt::GridSetCellText(grid, r.row, r.column, r.text);
  return true;
}

// Keeps the edited cell's position right when the editor's grid changes. For a cell in row 5, an
// insertion at 3 or 5 makes it 6, a deletion at 3 makes it 4, and a change at 7 leaves it. False
// means that the cell's own row or column was deleted, so there is no cell left to save to.
bool FormulaDialog::FollowGridChange(GridChange change, int at) {
  const bool rows = change == GridChange::kRowInserted || change == GridChange::kRowDeleted;
  int& index = rows ? cell_row_ : cell_column_;
  if (index < 0 || index < at) return true;
  if (change == GridChange::kRowInserted || change == GridChange::kColumnInserted) {
    ++index;
    return true;
  }
  if (index == at) return false;
  --index;
  return true;
}

void FormulaDialog::ShiftPanel(GridShift shift, int at) {
  const int kind = CurrentKind();
  // Only the two in-table kinds refer to the report's rows and columns by number; fixed text and
  // account terms have nothing to shift.
  if (kind != 3 && kind != 4) return;
  const std::string text = WriteCellFormula(kind, GridBodyRows(PanelGrid()));
  const std::string shifted = ShiftFormulaReferences(text, shift, at);
  if (shifted == text) return;
  // The panel and what it was loaded from move alike: a shift is no typing.
  const bool unsaved = Unsaved();
  // The first two characters are the prefix that carries the kind; the panel is filled from the
  // body after it.
  FillFormulaPanel(kind, shifted.substr(2));
  // With unsaved typing loaded_ stays as it was, so the panel goes on counting as unsaved. The
  // state is asked before the refill, which changes what Composed gives.
  if (!unsaved) loaded_ = Composed();
}

void FormulaDialog::MoveFormulaCursor(Move move) {
  // Needed before the move, since LoadCellFormula returns early on an empty cell and the previous
  // cell's formula would otherwise stay in the panel.
  ResetFormulaDialog();
  int row = rt::GridCursorRow(target_);
  int column = rt::GridCursorColumn(target_);
  const int rows = rt::GridRowCount(target_);
  const int columns = rt::GridColumnCount(target_);
  // Moving up stops at row 1, so the arrows do not lead from the body into the heading. Moving
  // left can reach column 0, where SaveCellFormula refuses to write.
  if (move == Move::kUp && row > 1) --row;
  if (move == Move::kDown && row < rows - 1) ++row;
  if (move == Move::kLeft && column > 0) --column;
  if (move == Move::kRight && column < columns - 1) ++column;
  rt::GridMoveCursor(target_, row, column);
  // Read back from the grid, so the cell being edited is the one the cursor really reached.
  cell_row_ = rt::GridCursorRow(target_);
  cell_column_ = rt::GridCursorColumn(target_);
  LoadCellFormula();
  loaded_ = Composed();
}

}  // namespace tarvin
