#pragma once
// The report editor's small windows over its grid 会计设置表: 表格属性, 打印设置 and 单元格颜色 live
// hidden beside the editor and keep their values between showings; 选择 and the new-template
// window are modal and made at each use. Figures in their boxes are read as typed figures within
// what the grid can take (rows, columns, pixels, points); a refused box is named in the run time's
// message box, keeps the focus and nothing is applied. The range boxes count from 1, the grid from
// 0; an empty range box gives -1, which the grid ignores.
#include <functional>
#include <optional>
#include <string>

#include "accounting/chart/accounting_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_types.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

// "表格属性": the grid's counts, sizes, colours, lines and switches. Its close button hides it.
class TablePropertiesDialog {
 public:
  // `renumber` rewrites the editor's row numbers after 确定.
  bool Create(rt::HWND owner, rt::GridHandle grid, std::function<void()> renumber);
  // Fills the boxes from the grid and shows the window.
  void Open();
  // 确定: applies the boxes; the window stays open. The counts and the current row's height and
  // column's width are applied when typed since they were shown: the editor beside the window may
  // have added rows or moved its cursor, and a figure it showed before is no longer the grid's.
  void Apply();
  // 统一行高 and 统一列宽 (the latter hides the row-number column).
  void ApplyUniformRowHeight();
  void ApplyUniformColumnWidth();

  rt::Form form;
  rt::Label 表格行数标签, 表格列数标签, 表头行数标签, 表头列数标签, 当前行的高标签, 当前列的宽标签,
      所有行的高标签, 所有列的宽标签;
  rt::EditBox 表格行数编辑框, 表格列数编辑框, 表头行数编辑框, 表头列数编辑框, 当前行的高编辑框,
      当前列的宽编辑框, 所有行的高编辑框, 所有列的宽编辑框;
  rt::Button 统一行高按钮, 统一列宽按钮;
  rt::GroupBox 分组框3;
  rt::Label 表格线颜色标签, 表格背景颜色标签, 文字颜色标签, 点燃颜色标签, 表头背景颜色标签;
  rt::ColourPicker 表格线颜色选择器, 表格背景颜色选择器, 文字颜色选择器, 点燃颜色选择器, 表头背景颜色选择器;
  rt::CheckBox 允许调整行高, 允许调整列宽, 允许编辑;
  rt::GroupBox 分组框1;
  rt::RadioButton 行斑马线单选框, 列斑马线单选框;
  rt::Label 奇数斑马线颜色标签, 偶数斑马线颜色标签, 表格线类型标签;
  rt::ColourPicker 奇数斑马线颜色选择器, 偶数斑马线颜色选择器;
  rt::ComboBox 表格线组合框;
  rt::Button 确定按钮, 取消按钮;

 private:
  rt::GridHandle grid_ = 0;
  std::function<void()> renumber_;
  // 表格行数, 表格列数, 当前行的高 and 当前列的宽 as last shown or applied.
  double shown_[4] = {};
};

// "打印设置": the grid's print header, print margins and the two print options. Never filled from
// the grid: the defaults first, then what the user last confirmed or typed. Its close button hides
// it.
class PrintSetupDialog {
 public:
  bool Create(rt::HWND owner, rt::GridHandle grid);
  void Open();
  // 确定: hides the window and sets the grid's print settings.
  void Apply();

  rt::Form form;
  rt::GroupBox 分组框1, 分组框2;
  rt::Label 表头名称标签, 字体名称标签, 字体尺寸标签, 左标签, 右标签, 上标签, 下标签;
  rt::EditBox 表头名称编辑框, 字体名称编辑框, 字体尺寸编辑框, 左编辑框, 右编辑框, 上编辑框, 下编辑框;
  rt::CheckBox 加粗选择框, 显示打印按钮选择框, 显示打印对话框选择框;
  rt::RadioButton 左对齐单选框, 居中单选框, 右对齐单选框;
  rt::Button 确定按钮, 取消按钮;

 private:
  rt::GridHandle grid_ = 0;
};

// The range group "范围" of 选择 and 单元格颜色.
struct RangeBoxes {
  bool Create(rt::HWND form, int x, int y);
  // The four boxes less 1: top, left, bottom, right (an empty box gives -1); a box that is no row
  // or column of `grid` is refused over `owner` (nullopt).
  std::optional<rt::GridBlock> Read(rt::HWND owner, rt::GridHandle grid);

  rt::GroupBox 分组框1;
  rt::Label 起始行标签, 起始列标签, 终止行标签, 终止列标签;
  rt::EditBox 起始行编辑框, 起始列编辑框, 终止行编辑框, 终止列编辑框;
};

// "单元格颜色": the back and text colour of a range. Its close button hides it.
class CellColourDialog {
 public:
  bool Create(rt::HWND owner, rt::GridHandle grid);
  // Presets the range and the colours from the grid's block and shows the window.
  void Open();
  // 确定: colours the range, then hides the window.
  void Apply();

  rt::Form form;
  RangeBoxes range;
  rt::Label 单元格背景颜色标签, 单元格文字颜色标签;
  rt::ColourPicker 单元格背景颜色选择器, 单元格文字颜色选择器;
  rt::Button 确定按钮, 取消按钮;

 private:
  rt::GridHandle grid_ = 0;
};

// "选择": selects the typed block in the grid and closes. Modal.
class BlockSelectDialog {
 public:
  // Shows the window until 确定 or 取消.
  void Run(rt::HWND owner, rt::GridHandle grid);

  rt::Form form;
  RangeBoxes range;
  rt::Button 确定按钮, 取消按钮;
};

// The new-template window (no title): 创建 adds a record to the unit's bbzt.edb and hands the name
// to `added`. Names that are no file names and names already listed are refused. Modal; stays
// open after 创建.
class NewTemplateDialog {
 public:
  NewTemplateDialog(ui::UiInstance& accounting_ui, const AccountingModule& module)
      : ui_(accounting_ui), module_(module) {}
  // Shows the window modally until the user closes it.
  void Run(rt::HWND owner, std::function<void(const std::string&)> added);
  // Makes the window hidden (Run does this first).
  bool Create(rt::HWND owner, std::function<void(const std::string&)> added);
  // 创建.
  void CreateTemplate();

  rt::Form form;
  rt::Label 透明标签1;
  rt::EditBox 编辑框2;
  rt::Button 按钮1;

 private:
  ui::UiInstance& ui_;
  const AccountingModule& module_;
  std::function<void(const std::string&)> added_;
};

}  // namespace tarvin
