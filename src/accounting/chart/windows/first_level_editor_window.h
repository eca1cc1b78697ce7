#pragma once
// The modeless window "一级科目编辑" of 科目设置, which owns it: 保存 adds a general account, 修改 and
// 删除 act on the chart's chosen row, 打印 prints the chart's grid. The commands are
// first_level_accounts.h's; this window reads its boxes into them and keeps the chart's grid in
// step with what they wrote.
#include <string>

#include "accounting/chart/first_level_accounts.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class ChartOfAccountsWindow;

class FirstLevelEditorWindow {
 public:
  static constexpr std::string_view kCaption = "一级科目编辑";

  FirstLevelEditorWindow(ui::AccountingUi& accounting_ui, AccountingModule& module,
                         ChartOfAccountsWindow& chart);
  ~FirstLevelEditorWindow();
  FirstLevelEditorWindow(const FirstLevelEditorWindow&) = delete;
  FirstLevelEditorWindow& operator=(const FirstLevelEditorWindow&) = delete;

  // Creates the window hidden, owned by the chart window.
  bool Create();
  bool IsOpen() const { return form.Exists(); }
  // The chart's row `row` into the boxes and radio buttons. A row chosen (`chosen`: the cursor
  // moved to it, or a double click opened the editor on it) without a fund type says so in the
  // chart's box, kNoFundTypeWarning, and fills the rest.
  void ShowRow(int row, bool chosen);
  static constexpr std::string_view kNoFundTypeWarning = "本科目未设置资金类型，请立即修改，以免出现错误";

  void AddFirstLevelAccount();     // 按钮1 保存
  void ModifyFirstLevelAccount();  // 按钮14 修改
  void DeleteFirstLevelAccount();  // 按钮4 删除
  void PrintFirstLevelAccounts();  // 按钮5 打印

  rt::Form form;
  rt::Label 编号标签, 快捷标签, 名称标签;
  rt::EditBox 编号框, 快捷框, 名称框;
  rt::PictureBox 图片框1, 图片框2;
  rt::Label 资金标签, 属性标签;
  rt::RadioButton 单选框1, 单选框2, 三栏框, 多栏框;
  rt::Button 按钮1, 按钮14, 按钮4, 按钮5;

 private:
  FirstLevelAccount ReadBoxes();
  void WriteRow(int row, const FirstLevelAccount& account);
  // The fields each box reaches: zzkm's, and for the name those of every table naming the account.
  void DeclareEntryFields();
  int ChosenRow() const;
  void Show(const ChartOutcome& outcome);

  ui::AccountingUi& accounting_ui_;
  AccountingModule& module_;
  ChartOfAccountsWindow& chart_;
};

}  // namespace tarvin
