#pragma once
// The window "会计设置导入" of the accounting instance, opened by the chart of accounts' 导入 while
// the context allows imports: the unit names of tzrb\hsdw.edb in 核算单位列表, their codes in the
// hidden parallel list 列表框2, and 按钮1 "开始导入", which replaces the current unit's zzkm.edb and
// slkm.edb with the chosen unit's (ImportAccountChart: both or neither). The window stays open.
#include <string_view>

#include "accounting/chart/accounting_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AccountingSettingsImportWindow {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 250;
  static constexpr std::string_view kCaption = "会计设置导入";

  AccountingSettingsImportWindow(ui::AccountingUi& accounting_ui, AccountingModule& module);
  ~AccountingSettingsImportWindow();
  AccountingSettingsImportWindow(const AccountingSettingsImportWindow&) = delete;
  AccountingSettingsImportWindow& operator=(const AccountingSettingsImportWindow&) = delete;

  // Creates the window hidden and centred, owned by `owner`, with one item per unit. False when
  // the form cannot be made.
  bool Create(rt::HWND owner = 0);
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }
  // Whether 开始导入 replaced the chart while the window was open.
  bool Imported() const { return imported_; }

  void StartImport();  // 按钮1

  rt::Form form;
  rt::Label 标签1;
  rt::ListBox 核算单位列表;
  rt::ListBox 列表框2;
  rt::Button 按钮1;

 private:
  ui::AccountingUi& accounting_ui_;
  AccountingModule& module_;
  bool imported_ = false;
};

}  // namespace tarvin
