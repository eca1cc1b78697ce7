#include "admin/admin_entry.h"

#include "admin/backup_window.h"
#include "admin/transfer_window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

AdminModule::AdminModule(const SharedContext& context) : SubApplicationModule(context) {}
AdminModule::~AdminModule() = default;

void AdminModule::OpenBackupWindow() {
  ++backup_window_calls_;
  if (ui_ == nullptr) return;
  if (backup_window_ && backup_window_->IsOpen()) {
    backup_window_->Show();
    return;
  }
  backup_window_ = std::make_unique<BackupWindow>(*ui_, *this);
  backup_window_->Create(Context().owner_window);
}

void AdminModule::OpenTransferWindow() {
  ++transfer_window_calls_;
  if (ui_ == nullptr) return;
  if (transfer_window_ && transfer_window_->IsOpen()) {
    transfer_window_->Show();
    return;
  }
  transfer_window_ = std::make_unique<TransferWindow>(*ui_, *this);
  transfer_window_->Create(Context().owner_window);
}

bool AdminModule::CloseOtherWindows(rt::HWND keep) {
  if (!window_closer_ || window_closer_(keep)) return true;
  Ask(keep, "请先关闭其他已打开的窗口，再进行此操作。", ui::kBoxConfirm, ui::kIconWarning);
  return false;
}

int AdminModule::Ask(rt::HWND owner, std::string_view text, int kind, int icon) const {
  if (ui_ == nullptr) return ui::kAnswerCancel;
  return ui::ShowMessageBox(ui_->Ui(), owner, text, {.kind = kind, .icon = icon});
}

void AdminModule::OpenCleanupWindow(int operating_mode, const std::string& text) {
  cleanup_window_ = {operating_mode, text};
}

void AdminModule::OpenRightsWindow(int operating_mode, RightsList&) { rights_window_mode_ = operating_mode; }

void AdminModule::Report(std::string_view text, int icon) const {
  if (ui_ == nullptr) return;
  ui::ShowMessageBox(ui_->Ui(), Context().owner_window, text, {.icon = icon});
}

}  // namespace tarvin
