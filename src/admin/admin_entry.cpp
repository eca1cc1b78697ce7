/*
 * Opens administration windows and gives the tools shared helpers for messages, table access and
 * skins. Windows and message boxes go through ui_, which is null until UseUi is called; until then
 * nothing opens and questions answer cancel. The backup and transfer windows are kept by the
 * module, while the rights window lives for one modal call.
 */
#include "admin/admin_entry.h"

#include "admin/backup_window.h"
#include "admin/rights_window.h"
#include "admin/transfer_window.h"
#include "admin/unit_windows.h"
#include "core/login_state.h"
#include "core/operator_table.h"
#include "dialogs/window_routines.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

AdminModule::AdminModule(const SharedContext& context) : SubApplicationModule(context) {
  // Both hooks test ui_ when called, so they can be set before UseUi. They capture this and must
  // not outlive the module.
  unit_windows.open_unit_import = [this](AccountableUnitsTarget& target, rt::HWND owner) {
    if (ui_ != nullptr) OpenUnitImportWindow(*ui_, *this, target, owner);
  };
  unit_windows.open_accounting_units = [this](rt::HWND owner) {
    return ui_ != nullptr && OpenAccountingUnitsWindow(*ui_, *this, owner);
  };
}
// Defined here because destroying the unique_ptr members needs the complete window types, which
// the header only forward-declares.
AdminModule::~AdminModule() = default;

namespace {

// One window of a kind: shown again while open, else made anew, owned by the main window.
template <typename Window>
void OpenOne(std::unique_ptr<Window>& window, ui::UiInstance* ui, AdminModule& module) {
  if (ui == nullptr) return;
  if (window && window->IsOpen()) {
    window->Show();
    return;
  }
  // A closed window's object is kept until here; assigning the new one destroys it.
  window = std::make_unique<Window>(*ui, module);
  window->Create(module.Context().owner_window);
}

}  // namespace

void AdminModule::OpenBackupWindow() {
  ++backup_window_calls_;
  OpenOne(backup_window_, ui_, *this);
}

void AdminModule::OpenTransferWindow() {
  ++transfer_window_calls_;
  OpenOne(transfer_window_, ui_, *this);
}

bool AdminModule::CloseOtherWindows(rt::HWND keep) {
  if (!window_closer_ || window_closer_(keep)) return true;
  Ask(keep, "请先关闭其他已打开的窗口，再进行此操作。", ui::kBoxConfirm, ui::kIconWarning);
  return false;
}

int AdminModule::Ask(rt::HWND owner, std::string_view text, int kind, int icon) const {
  // Cancel keeps a caller that waits for confirmation from going on unasked.
  if (ui_ == nullptr) return ui::kAnswerCancel;
  return ui::ShowMessageBox(ui_->Ui(), owner, text, {.kind = kind, .icon = icon});
}

std::string AdminModule::OpenRightsWindow(int operating_mode, RightsList& rights) {
  rights_window_mode_ = operating_mode;
  if (ui_ == nullptr) return Context().operator_group;
  LoginModuleState own;
  {
    RightsWindow window(*ui_, *this, operating_mode);
    if (window.Create()) window.ShowModal();
    own.group = window.OwnGroup();
  }
  LoadGroupRights(own, Context());
  rights = own.rights;
  return own.group;
}

bool AdminModule::OpenProgramTable(rt::TableFile& table, std::string_view path) const {
  const rt::ScopedSecret password = TablePassword();
  return table.Open(rt::JoinPath(Context().program_folder, path), password.View());
}

std::string AdminModule::SystemSkin() const {
  const rt::HWND owner = Context().owner_window;
  const std::string caption = owner != 0 ? rt::GetWindowTextString(owner) : "";
  // Eight bytes hold four two-byte GBK characters.
  return dialogs::ReadWindowSkin(Context().program_folder, rt::CutGbk(caption, 8), "skin\\bk\\2.jpg");
}

void AdminModule::Report(std::string_view text, int icon) const {
  if (ui_ == nullptr) return;
  ui::ShowMessageBox(ui_->Ui(), Context().owner_window, text, {.icon = icon});
}

}  // namespace tarvin
