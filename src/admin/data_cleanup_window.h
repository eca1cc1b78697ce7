#pragma once
// The cleanup window "数据清理" of the system instance, owned by the main window and not modal: the
// heading 透明标签2 and the tab box 数据清理选择夹 with three pages.
//   数据初始化: 标签13 (what the three buttons do), 大清理按钮1 "演示数据库", 大清理按钮 "空白数据库",
//     按钮1 "清理库恢复" (the module's whole-data operations, with 标签1 as their status line);
//   清理凭证纪录: the options 单选框5 "按时间段", 单选框6 "按科目清理", 单选框8 "全部清空", the range
//     日期框2 —> 日期框6, the account lists 组合框70 and 组合框8, the note 标签21 and 按钮2 "执行清理";
//   清理单据纪录: the range 日期框3 到 日期框4 (kept within one year), the note 标签22 and 按钮3
//     "执行清理".
// The operating mode decides the pages: 3x shows only the first, 12 hides the voucher page, 2x hides
// the document page. Voucher clearing acts only in the modes 2x. Messages go through the system
// instance's box, owned by this window.
#include <functional>
#include <string>
#include <string_view>

#include "admin/admin_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class DataCleanupWindow {
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 360;
  enum Page { kInitialisationPage = 0, kVoucherPage = 1, kDocumentPage = 2 };

  // The whole-data operations of the first page; the module's by default.
  struct WholeDataCommands {
    std::function<void(rt::HWND owner, const AdminModule::StatusLine& status)> load_demo_data;
    std::function<void(rt::HWND owner, const AdminModule::StatusLine& status)> initialise_data;
    std::function<void(rt::HWND owner, const AdminModule::StatusLine& status)> restore_before_cleanup;
  };

  DataCleanupWindow(ui::UiInstance& system, AdminModule& module, int operating_mode, std::string unit_folder);
  ~DataCleanupWindow();
  DataCleanupWindow(const DataCleanupWindow&) = delete;
  DataCleanupWindow& operator=(const DataCleanupWindow&) = delete;

  // Makes the window (hidden) with its pages and lists; false when the form cannot be made.
  bool Create();
  void Show() { form.Show(); }
  bool IsOpen() const { return form.Exists(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The buttons' actions.
  void ClearDocumentsInRange();
  void ClearVouchers();
  void FillDetailAccountList();
  void KeepRangeInOneYear();

  WholeDataCommands commands;
  // Injected into the clearings after their deletions (tests); empty in the program.
  std::function<bool()> clearing_fault;

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel 透明标签2;
  rt::TabControl 数据清理选择夹;
  rt::Label 标签13;
  rt::Button 大清理按钮1;
  rt::Button 大清理按钮;
  rt::Button 按钮1;
  rt::Label 标签1;
  rt::RadioButton 单选框5;
  rt::RadioButton 单选框6;
  rt::RadioButton 单选框8;
  rt::DateBox 日期框2;
  rt::Label 标签26;
  rt::DateBox 日期框6;
  rt::Label 标签7;
  rt::ComboBox 组合框70;
  rt::Label 标签8;
  rt::ComboBox 组合框8;
  rt::Label 标签21;
  rt::Button 按钮2;
  rt::Label 标签14;
  rt::DateBox 日期框3;
  rt::Label 标签12;
  rt::DateBox 日期框4;
  rt::Label 标签22;
  rt::Button 按钮3;

 private:
  void CreateInitialisationPage();
  void CreateVoucherPage();
  void CreateDocumentPage();
  void ApplyPageRules();
  void FillAccountList();
  // A whole-data operation, with the form busy so a second click does not start it again.
  void RunWholeData(
      const std::function<void(rt::HWND owner, const AdminModule::StatusLine& status)>& operation);
  // A record clearing: every other window closed first, then run as a whole-data moment; nothing
  // is cleared when a window stays open or another whole-data tool runs.
  void RunClearing(const std::function<void()>& clearing);
  int Message(std::string_view text, int kind = 0, int icon = 0);
  std::string AccountsFolder() const;

  ui::UiInstance& system_;
  AdminModule& module_;
  int operating_mode_;
  std::string unit_folder_;
};

}  // namespace tarvin
