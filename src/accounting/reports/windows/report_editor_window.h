#pragma once
// The report editor "报表编辑" of the accounting instance: the unit's templates in 报表标题, the grid
// 会计设置表 on which a template is designed (row 0 the headings typed through 表头框, column 0 the
// row numbers), the template tiles 新建报表, 删除报表, 保存报表 and 打印, the text buttons and the
// menu (no menu bar: its parts pop up from text buttons 1 to 3). Template grids are shared by every
// unit listing the name.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accounting/chart/accounting_entry.h"
#include "accounting/reports/windows/formula_dialog.h"
#include "accounting/reports/windows/report_editor_dialogs.h"
#include "core/read_result.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "runtime/print/printer.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kReportEditorTitle = "报表编辑";
// 删除 or 插入 with the cursor on the heading row or the row-number column.
inline constexpr std::string_view kEditorKeepsHeadings =
    "表头行和行号列不能删除，也不能在其前插入，请将光标移到表格正文的单元格";

class ReportEditorWindow {
 public:
  ReportEditorWindow(ui::UiInstance& accounting_ui, AccountingModule& module);
  ~ReportEditorWindow();
  ReportEditorWindow(const ReportEditorWindow&) = delete;
  ReportEditorWindow& operator=(const ReportEditorWindow&) = delete;

  // Builds the window hidden: makes bbzt.edb with the four standard names when missing and lists
  // the templates; no template is chosen and the grid is a blank 2 × 2.
  bool Create();
  void ShowModal() { form.ShowModal(); }

  // Chooses row `row` (from 1) of 报表标题 and loads its grid.
  void SelectTemplate(int row);
  // Tiles 1 to 4: 新建报表, 删除报表, 保存报表, 打印. 删除报表, 保存报表 and 打印 need a chosen template.
  void RunTemplateCommand(int tile);
  // Text buttons 1 to 10: the 打印设置, 单元格 and 编辑 popups, 计算公式, 总体设置, 添加行, 添加列,
  // 删除行, 删除列, 清空.
  void RunButtonCommand(int button);
  // The file commands 新建, 打开 and 保存 of the hidden 文件 menu (their items and keys stay hidden).
  void NewGridFile();
  void OpenGridFile();
  void SaveGridFile();
  // The formula dialog of the current cell; null until it is opened.
  FormulaDialog* Formula() { return formula_.get(); }
  // An edit typed into a body cell: begun on a label kept behind "1|" it shows the label; ended
  // with a changed text it stores that text as fixed text (WriteFixedText), ended unchanged or
  // cancelled it leaves the cell as it was.
  void BeginCellEdit(int row, int column);
  void EndCellEdit(int row, int column, bool cancelled);
  // The header-cell event: 表头框 over the cell, its text bold and centred in row 0.
  void BeginHeaderEdit(int row, int column);
  // Renumbers the rows and declares the cell columns (DeclareCells): every change of the grid's
  // shape ends here.
  void RenumberRows();
  // Marks every column of the grid as statement cells, which reach no field of a width.
  void DeclareCells();
  void ShowGridStatus();
  void LayoutReportEditor();
  // The chosen template's name; empty when none is chosen.
  std::string ChosenTemplate();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  ui::UiLabel 标签1;
  ui::IconTile 新建报表, 删除报表, 保存报表, 打印;
  ui::UiButton 打印按钮, 单元格编辑, 行列编辑, 计算公式, 总体设置, 添加行, 添加列, 删除行, 删除列, 清空;
  ui::UiItemView 报表标题;
  rt::GridControl 会计设置表;
  rt::EditBox 表头框;
  rt::print::Printer 打印机;
  TablePropertiesDialog 表格属性窗口;
  PrintSetupDialog 打印设置窗口;
  CellColourDialog 单元格颜色窗口;

 private:
  void CreateElements();
  void CreateControls();
  void OnClick(std::int32_t key, std::int32_t kind);
  ReadResult LoadTemplateList();
  void LoadSelectedTemplate();
  void DeleteSelectedTemplate();
  void SaveSelectedTemplate();
  void PrintSelectedTemplate();
  void WriteHeaderText();
  void OpenFormulaDialog();
  // After a row or column is inserted or deleted: the rows and columns the design's "3|" and "4|"
  // cells name move with it (ShiftFormulaReferences), and the formula dialog's cell follows it; a
  // dialog whose cell went, or whose grid was replaced (another template, a file, a table), is
  // closed with it.
  void FollowFormulaCell(FormulaDialog::GridChange change, int at);
  // The grid is replaced too whenever the dialog closes with it: an edit begun goes with it, the
  // heading box's too.
  void CloseFormulaDialog() {
    formula_.reset();
    cell_edit_.reset();
    LeaveHeaderEdit();
  }
  // Hides 表头框: what is typed there no longer reaches a heading.
  void LeaveHeaderEdit();
  // report_editor_menu.cpp: the menu's items and commands.
  void CreateEditorMenu();
  void AddCellMenus(rt::FormMenu& menu);
  void PopUpMenu(std::string_view item, const ui::UiButton& under);
  void EditGrid(std::string_view command);
  // False, said, when `index` (a row or column of the cursor) is the heading row or the row-number
  // column, which a delete or an insert before it would push into the body or renumber away.
  bool InBody(int index);
  void SetColumnKindCommand(int kind);
  void SyncCellTypeMenu();
  void PrintGrid();
  void PrintOntoPrinter();
  void AskLines();
  void ShowAlignment();
  void AskCurrencyPrefix();
  void AskDecimals();
  void AskMargin();
  void ToggleBlockSelection();
  void FontCommand();
  void NewTemplate();
  void SaveGridAs(const std::string& path);
  int Say(std::string_view text);
  ui::UiButton* Button(int index);
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  AccountingModule& module_;
  int header_column_ = -1;  // the column 表头框 writes the heading of; -1 when none
  std::unique_ptr<FormulaDialog> formula_;
  struct CellEdit {
    int row = 0, column = 0;
    std::string stored;  // the cell's text before the edit
    std::string shown;   // what the editor began with
  };
  std::optional<CellEdit> cell_edit_;
  // Why the chosen template's design did not load; empty when it did (or it has no file yet).
  std::string unloaded_design_;
};

}  // namespace tarvin
