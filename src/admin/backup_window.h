#pragma once
// The window 数据备份与恢复 of the system instance (opened by 备份, not modal, owned by the main
// window): the manual backup into a chosen folder (main.fg), the switches of the automatic
// backups, and the restore of one of the three archives. A restore replaces the data only after
// every other window closed: the archive is unpacked into a staging folder, checked (only data
// entries; every table opens with this installation's password, the manual archive re-keyed from
// its keys.ini) and swapped in folder by folder, so a failure leaves the data as it was.
#include <string>

#include "runtime/archive/zip_archive.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class AdminModule;

class BackupWindow {
 public:
  static constexpr const char* kCaption = "数据备份与恢复";
  // Rows 1 to 3 of 高级表格1.
  enum Row { kManualRow = 1, kStartUpRow = 2, kShutDownRow = 3 };

  BackupWindow(ui::UiInstance& system, AdminModule& module);
  ~BackupWindow();
  BackupWindow(const BackupWindow&) = delete;
  BackupWindow& operator=(const BackupWindow&) = delete;

  bool Create(rt::HWND owner);
  bool IsOpen() const { return form.Exists(); }
  // Shown again with the archive list read anew (an archive may have been copied into zdbf).
  void Show() {
    FillArchiveList();
    form.Show();
  }

  // 按钮2: the folder dialog "请选择一个空白目录"; its answer (empty when cancelled) replaces 编辑框1.
  void ChooseFolder();
  // Ticks the row's 从中恢复 box and clears the others'.
  void TickRestoreRow(int row);
  void BackupToFolder();
  void RestoreBackup();

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture background;
  ui::UiLabel 透明标签1, path_caption, restore_caption, start_up_caption, shut_down_caption;
  ui::UiButton 备份按钮, 恢复按钮, 恢复按钮1;
  rt::EditBox 编辑框1;
  rt::Button 按钮2;
  rt::GridControl 高级表格1;
  rt::ComboBox 组合框1, 组合框2;
  rt::Label 标签3;
  rt::ProgressBar 进度条1;
  rt::Timer 备份时钟;
  rt::ZipArchive 备份压缩;

 private:
  void CreateControls();
  void FillArchiveList();
  void OnClick(std::int32_t key);
  void Tell(std::string_view text, int icon = 0);
  // The running label and bar, moving while a backup or restore works; hidden when it ends, however.
  void ShowProgress(std::string_view caption);
  void HideProgress();
  std::string Setting(std::string_view section, std::string_view key, std::string_view fallback = "") const;
  // Saves the automatic-backup switch chosen in `box`; one not saved is shown as it still applies.
  void SaveBackupSwitch(rt::ComboBox& box, std::string_view section, std::string_view caption);

  AdminModule& module_;
};

}  // namespace tarvin
