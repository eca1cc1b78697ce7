#pragma once
// The window "设置核算单位" of the system instance: the units of tzrb\hsdw.edb in 核算单位表格
// (row r below the header is record r), the five entry boxes on the skin picture 图片框1, and the
// buttons 新建, 保存, 修改, 删除 and 打印 around CreateUnit, ChangeUnit and DeleteUnit. 修改 and
// 删除 act on the grid's current unit row, which keeps the unit's code and name; each command
// finds the record by them inside its own change.
//
// Written as every window of the system: the class owns its form, host and controls as named
// members, builds them in Create and releases them with itself.
#include <string>
#include <string_view>

#include "accounting/chart/accounting_units.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AccountingUnitsWindow {
 public:
  static constexpr int kWidth = 710;
  static constexpr int kHeight = 600;
  static constexpr std::string_view kCaption = "设置核算单位";

  AccountingUnitsWindow(ui::UiInstance& system, const SubApplicationModule& module);
  ~AccountingUnitsWindow();
  AccountingUnitsWindow(const AccountingUnitsWindow&) = delete;
  AccountingUnitsWindow& operator=(const AccountingUnitsWindow&) = delete;

  // Creates the window hidden and centred, owned by `owner`, with its skin and the unit rows.
  // False when the form cannot be made.
  bool Create(rt::HWND owner = 0);
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }
  // Some operator's 单位 text changed while the window was open.
  bool OperatorTextsChanged() const { return operator_texts_changed_; }

  // The events and buttons.
  void RowChosen();   // 核算单位表格's current cell changed
  void ClearBoxes();  // 按钮1 新建
  void SaveUnit();    // 按钮23 保存
  void ChangeUnit();  // 按钮2 修改
  void DeleteUnit();  // 按钮24 删除
  void PrintUnits();  // 按钮3 打印

  rt::Form form;
  ui::WindowHost host;
  rt::GridControl 核算单位表格;
  rt::PictureBox 图片框1;
  rt::Label 标签1;
  rt::EditBox 代码编辑框;
  rt::Label 标签2;
  rt::EditBox 名称编辑框;
  rt::Label 标签3;
  rt::EditBox 法人编辑框;
  rt::Label 标签4;
  rt::EditBox 税号编辑框;
  rt::Label 标签5;
  rt::EditBox 地址编辑框;
  rt::Button 按钮1;
  rt::Button 按钮23;
  rt::Button 按钮2;
  rt::Button 按钮24;
  rt::Button 按钮3;

 private:
  void CreateControls();
  void BindEvents();
  void FillUnitRows();
  AccountingUnit BoxUnit() const;
  // The grid's current unit row, 0 when the cursor is on the header or no row.
  int ChosenRow() const;
  void WriteRow(int row, const AccountingUnit& unit);
  void ShowOutcome(const UnitOutcome& outcome);
  int Show(std::string_view text, int icon = 0, int kind = 0);

  ui::UiInstance& system_;
  const SubApplicationModule& module_;
  bool operator_texts_changed_ = false;
};

}  // namespace tarvin
