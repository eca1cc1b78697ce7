#pragma once
// The window "科目设置" of the accounting instance: the general accounts of the unit in the grid
// 科目表 (一级科目名称, 快捷方式, 资金类型, 编号 and the hidden 属性; row r below the header is the
// r-th account with a name), the detail accounts of the chosen account in 三栏框 (slkm.edb) or
// 多栏列表框 (dlkm.edb), and the commands of account_chart.h and multi_column_structure.h on the
// buttons. Each command finds its account by the name in the chosen row; the window keeps its
// lists and the row's 属性 in step with what the command wrote and shows its message in the
// instance's message box. The first-level account editor "一级科目编辑" is the chart's own
// modeless window, opened from OpenFirstLevelEditor alone; a chosen row fills its boxes.
//
// Written as every window of the system: the class owns its form, host and elements as named
// members, builds them in Create and releases them with itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/windows/first_level_editor_window.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class ChartOfAccountsWindow {
 public:
  static constexpr int kWidth = 820;
  static constexpr int kHeight = 580;
  static constexpr std::string_view kCaption = "科目设置";

  ChartOfAccountsWindow(ui::AccountingUi& accounting_ui, AccountingModule& module);
  // Destroys the window when it is still open.
  ~ChartOfAccountsWindow();
  ChartOfAccountsWindow(const ChartOfAccountsWindow&) = delete;
  ChartOfAccountsWindow& operator=(const ChartOfAccountsWindow&) = delete;

  // Creates the window hidden and centred with its skin, and fills 科目表. False when the form
  // cannot be made.
  bool Create();
  // Shows the window modally; returns when it is closed.
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The events and buttons.
  void AccountRowChosen();
  void AddThreeColumnDetail();       // 按钮10
  void RenameThreeColumnDetail();    // 按钮27
  void DeleteThreeColumnDetail();    // 按钮11
  void AddMultiColumnDetail();       // 按钮2
  void DeleteMultiColumnDetail();    // 超级按钮3: the structure follows at the next build
  void BuildMultiColumnStructure();  // 按钮3
  void MoveDetailUp();               // 超级按钮1
  void MoveDetailDown();             // 超级按钮2
  void FindAccount();                // 按钮18
  // 按钮22, enabled only while the context allows imports: "会计设置导入" modally, and the chart
  // shown again when it replaced it.
  void OpenSettingsImport();
  // The window's load, 按钮1 and the grid's double click: the one place that opens the
  // first-level account editor, made again when it was closed, showing the chosen row. A double
  // click (`chosen`) chooses the row, as a cursor move does: it does nothing while the editor is
  // open, whose row the cursor move already showed.
  void OpenFirstLevelEditor(bool chosen = false);
  FirstLevelEditorWindow* FirstLevelEditor() { return editor_.get(); }

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  rt::GridControl 科目表;
  rt::Label 三栏标签;
  rt::ListBox 三栏框;
  rt::Label 三栏名称标签;
  rt::EditBox 编辑框8;
  rt::Button 按钮10;
  rt::Button 按钮27;
  rt::Button 按钮11;
  rt::Label 多栏标签;
  rt::ListBox 多栏列表框;
  rt::Label 多栏名称标签;
  rt::EditBox 编辑框2;
  rt::Button 按钮2;
  rt::Button 按钮3;
  rt::SuperButton 超级按钮1;
  rt::SuperButton 超级按钮2;
  rt::SuperButton 超级按钮3;
  rt::Button 按钮1;
  rt::Button 按钮22;
  rt::Label 查找标签;
  rt::EditBox 编辑框37;
  rt::EditBox 编辑框38;
  rt::Button 按钮18;

 private:
  void CreateControls();
  void BindEvents();
  void FillFirstLevelGrid();
  void SetColumnWidths();
  void Layout(int width, int height);
  void OnHostClick(std::int32_t key, std::int32_t kind);
  // The name in column 0 of the chosen row; empty when the cursor is on the header or no row.
  std::string ChosenAccount() const;
  void FillDetailList(rt::ListBox& list, std::string_view table);
  // Writes the account's new 属性 into column 4 of the chosen row.
  void SetChosenKind(int kind);
  // Shows the outcome's message (none for an empty one).
  void ShowOutcome(const ChartOutcome& outcome);
  void Show(std::string_view text, int icon = 0);
  void MoveDetail(int step);

  ui::AccountingUi& accounting_ui_;
  AccountingModule& module_;
  std::unique_ptr<FirstLevelEditorWindow> editor_;
};

}  // namespace tarvin
