#pragma once
// The window 数据转移 of the system instance (opened by 转移, not modal, owned by the main window):
// 数据导出 packs the operator tables and the data folders, with keys.ini, into <folder>\out.fg;
// 数据导入 replaces the data with an out.fg, staged and checked, its tables re-keyed to this
// installation's passwords, swapped in folder by folder after every other window closed. A failed
// import leaves the data as it was and the file under its name out.fg.
#include <string>

#include "runtime/archive/zip_archive.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_tab_strip.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AdminModule;

class TransferWindow {
 public:
  static constexpr const char* kCaption = "数据转移";
  enum Page { kImportPage = 1, kExportPage = 2 };

  TransferWindow(ui::UiInstance& system, AdminModule& module);
  ~TransferWindow();
  TransferWindow(const TransferWindow&) = delete;
  TransferWindow& operator=(const TransferWindow&) = delete;

  bool Create(rt::HWND owner);
  bool IsOpen() const { return form.Exists(); }
  void Show() { form.Show(); }

  // The tab strip's routine: only the chosen page's start button is enabled and its location label
  // drawn in full colour. Other numbers change nothing.
  void SwitchPage(int page);
  // 按钮2 (import page) and 按钮3 (export page): the folder dialog; cancelling empties the box.
  void ChooseImportFolder();
  void ChooseExportFolder();
  void ExportData();
  void ImportData();

  rt::Form form;
  ui::WindowHost host;
  ui::UiTabStrip tabs;
  ui::UiLabel heading, import_caption, export_caption;
  ui::UiButton 按钮8, 按钮9, 按钮1;
  rt::EditBox 编辑框1, 编辑框2;
  rt::Button 按钮2, 按钮3;
  rt::ZipArchive 导出压缩;

 private:
  void OnClick(std::int32_t key);
  void Tell(std::string_view text);

  AdminModule& module_;
};

}  // namespace tarvin
