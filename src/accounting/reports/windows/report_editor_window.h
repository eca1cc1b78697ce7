#pragma once
// The report editor "报表编辑" of the accounting instance: the unit's templates in 报表标题, the grid
// 会计设置表 on which a template is designed (row 0 the headings typed through 表头框, column 0 the
// row numbers), the template tiles 新建报表, 删除报表, 保存报表 and 打印 and the text buttons that add,
// delete and clear rows and columns. Template grids are shared by every unit listing the name.
#include <string>
#include <string_view>

#include "accounting/chart/accounting_entry.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kReportEditorTitle = "报表编辑";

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
  // Text buttons 4 and 6 to 10: 计算公式, 添加行, 添加列, 删除行, 删除列, 清空.
  void RunButtonCommand(int button);
  // The header-cell event: 表头框 over the cell, its text bold and centred in row 0.
  void BeginHeaderEdit(int row, int column);
  void RenumberRows();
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

 private:
  void CreateElements();
  void CreateControls();
  void OnClick(std::int32_t key, std::int32_t kind);
  void LoadTemplateList();
  void LoadSelectedTemplate();
  void DeleteSelectedTemplate();
  void SaveSelectedTemplate();
  void PrintSelectedTemplate();
  void WriteHeaderText();
  int Say(std::string_view text);
  ui::UiButton* Button(int index);
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  AccountingModule& module_;
  int header_column_ = 0;
};

}  // namespace tarvin
