#pragma once
// The cell formula dialog of the report editor: modeless, owned by the editor, without a title.
// It composes the formula of one cell of the editor grid, the cell current when it opened (or the
// one an arrow moved to): fixed text in 编辑框1, account terms in 表2, the row rule in 表3 (one row),
// column terms in 表4. 保存 writes into that cell, wherever the editor's cursor went meanwhile (从表格
// 选择 moves it). The arrow buttons move the editor's cursor and load the next cell, dropping
// unsaved changes. Row and column numbers are checked on 保存 against the editor's grid.
#include <string>
#include <string_view>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/reports/report_formula.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// 保存 on the row-number column, or a computing formula on the heading row.
inline constexpr std::string_view kFormulaOutsideBody =
    "行号列和表头行不能设置公式，请将光标移到表格正文的单元格";

class FormulaDialog {
 public:
  FormulaDialog(ui::UiInstance& accounting_ui, const AccountingModule& module, rt::HWND editor,
                rt::GridHandle editor_grid)
      : ui_(accounting_ui), module_(module), editor_(editor), target_(editor_grid) {}
  ~FormulaDialog() { form.Destroy(); }
  FormulaDialog(const FormulaDialog&) = delete;
  FormulaDialog& operator=(const FormulaDialog&) = delete;

  // Builds the window, loads the editor's current cell and shows it.
  bool Open();
  void Show() { form.Show(); }

  // 0 when no kind is chosen, else 1 固定文本, 2 科目计算, 3 表内横向计算, 4 表内纵向计算.
  int CurrentKind() const { return 报表属性框.ListIndex() + 1; }
  void LoadCellFormula();
  void ShowFormulaPanel();
  // 上 "↑", 下 "↓", 左 "←", 右 "→".
  enum class Move { kUp, kDown, kLeft, kRight };
  void MoveFormulaCursor(Move move);
  void SaveCellFormula();
  // True while the panel holds what 保存 has not written: a kind or text changed since the cell
  // was loaded or saved.
  bool Unsaved() const { return Composed() != loaded_; }
  void PickFromReportGrid();
  // The editor cell the dialog composes; -1 when none.
  int CellRow() const { return cell_row_; }
  int CellColumn() const { return cell_column_; }
  // The editor inserted or deleted row or column `at`: the dialog's cell moves with its text.
  // False when its own row or column was deleted (the dialog then has no cell to save into).
  enum class GridChange { kRowInserted, kRowDeleted, kColumnInserted, kColumnDeleted };
  bool FollowGridChange(GridChange change, int at);
  // The rows and columns the panel of 表内横向计算 or 表内纵向计算 names, moved as the editor moved
  // its cells' (ShiftFormulaReferences), so 保存 does not put the old numbers back.
  void ShiftPanel(GridShift shift, int at);
  // The grid of the current kind (表2, 表3 or 表4); 0 for 固定文本 or no kind.
  rt::GridHandle PanelGrid() const;
  // The user entered a cell of 表2, 表3 or 表4 (明细框 shows over a 明细科目 cell of an account row;
  // an 排除行 cell remembers its text).
  void EnterPanelCell(rt::GridHandle grid, int row, int column);

  rt::Form form;
  rt::GridControl 表1;
  rt::ComboBox 报表属性框;
  rt::EditBox 编辑框1;
  rt::GridControl 表2, 表3, 表4;
  rt::ComboBox 明细框;
  rt::EditBox 查询框;
  rt::ListBox 列表框1;
  rt::Panel 图片框1;
  rt::Button 按钮2, 按钮3, 按钮8, 按钮9, 按钮1;
  rt::GroupBox 分组框1;
  rt::Button 按钮7, 按钮5, 按钮4, 按钮6;

 private:
  void CreateControls();
  void BindPanelGrid(rt::GridControl& grid);
  void ResetFormulaDialog();
  void FillFormulaPanel(int kind, const std::string& body);
  void FitFormulaDialog();
  // The row and column numbers of 表3 or 表4 against the editor's grid; a refusal is said and
  // leaves the cursor in the cell it names.
  bool CheckArithmeticCells(rt::GridHandle grid);
  void InsertPanelRow();
  void DeletePanelRow();
  void ClearPanelCell();
  void SearchAccounts();
  void ChooseSearchedAccount();
  void FillDetailBox();
  void ChooseDetailAccount();
  // Drop-down columns must be list columns before the user clicks them.
  void SetColumnKinds(rt::GridHandle grid);
  // The list the grid's column offers, by its caption; kind 4 or 8 on the column.
  void PrepareColumnList(rt::GridHandle grid, int column);
  std::string DirectionCodeOf(const std::string& account) const;
  // What 保存 writes for the panel as it stands (its checks aside).
  std::string Composed() const;

  ui::UiInstance& ui_;
  const AccountingModule& module_;
  rt::HWND editor_;
  rt::GridHandle target_;
  int cell_row_ = -1;
  int cell_column_ = -1;
  std::string loaded_;  // Composed() when the cell was loaded or saved
  std::vector<std::string> searched_directions_;
  int detail_row_ = -1;
  // The 排除行 text remembered on entering the cell, and the joined text the edit will leave.
  bool exclusion_remembered_ = false;
  std::string exclusion_text_;
  std::string exclusion_result_;
};

}  // namespace tarvin
