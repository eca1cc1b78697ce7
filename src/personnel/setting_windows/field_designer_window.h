#pragma once
// The field designer "人事栏目设计" (FieldDesignerWindow, 800 × 467), a plain window opened modally
// over the roster: the fixed fields, the user's table fields in 高级表格1 (栏目名称, 栏目类型,
// 栏目长度) and the clause sections in 条款列表框. Every grid row and clause remembers the roster
// field it was loaded from, so a renamed row keeps that field's values through the rebuild. 保存
// refuses empty names, names given twice and fixed names, and a text row's 栏目长度 that is no whole
// number from 1 to 254 (also as it is typed), then rebuilds hmc through the module.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personnel/personnel_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class FieldDesignerWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 467;
  static constexpr std::string_view kCaption = "人事栏目设计";

  FieldDesignerWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~FieldDesignerWindow();
  FieldDesignerWindow(const FieldDesignerWindow&) = delete;
  FieldDesignerWindow& operator=(const FieldDesignerWindow&) = delete;

  // Makes the window hidden, owned by `owner`, and fills it from the stored scheme.
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  void AddRow();           // 按钮1 添加行: after the current row, else at the end
  void DeleteRow();        // 按钮3 删除行
  void AddClause();        // 按钮6 添加
  void RenameClause();     // 按钮5 修改
  void DeleteClause();     // 按钮4 删除
  void SaveFieldScheme();  // 保存按钮
  // What the grid shows as a scheme, each item with the field it was loaded from.
  RosterFieldScheme Scheme() const;

  rt::Form form;
  rt::Label 透明标签1;
  rt::GroupBox 分组框1;
  rt::ListBox 固定列表框;
  rt::GroupBox 分组框2;
  rt::GridControl 高级表格1;
  rt::Button 按钮1;
  rt::Button 按钮3;
  rt::GroupBox 分组框3;
  rt::ListBox 条款列表框;
  rt::EditBox 编辑框2;
  rt::Button 按钮6;
  rt::Button 按钮5;
  rt::Button 按钮4;
  rt::Button 保存按钮;

 private:
  void CreateControls();
  void LoadFieldDesigner();
  void SetRow(int row, const RosterTableField& field);
  // CheckFieldName: the name typed into a 栏目名称 cell; false keeps the cell's old text.
  bool CheckFieldName(int row, const std::string& name);
  // Whether a name is taken by a fixed field, a grid row other than `skip_row` or a clause.
  bool NameTaken(const std::string& name, int skip_row) const;
  // A row of 文本型, whose length is its field's width.
  bool IsTextRow(int row) const;
  std::string Cell(int row, int column) const;
  void Say(std::string_view text, int icon = 0);

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
  // The source field of each data row (row 1 on) and of each clause; empty for an added one.
  std::vector<std::string> row_sources_;
  std::vector<std::string> clause_sources_;
};

}  // namespace tarvin
