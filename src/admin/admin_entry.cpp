#include "admin/admin_entry.h"

#include "admin/rights_window.h"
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

void AdminModule::OpenCleanupWindow(int operating_mode, const std::string& text) {
  cleanup_window_ = {operating_mode, text};
}

void AdminModule::OpenRightsWindow(int operating_mode, RightsList& rights) {
  rights_window_mode_ = operating_mode;
  if (ui_ == nullptr) return;
  {
    RightsWindow window(*ui_, *this, operating_mode);
    if (window.Create()) window.ShowModal();
  }
  LoginModuleState own;
  own.group = Context().operator_group;
  LoadGroupRights(own, Context());
  rights = own.rights;
}

bool AdminModule::OpenProgramTable(rt::TableFile& table, std::string_view path) const {
  const rt::ScopedSecret password = TablePassword();
  return table.Open(rt::JoinPath(Context().program_folder, path), password.View());
}

std::string AdminModule::SystemSkin() const {
  const rt::HWND owner = Context().owner_window;
  const std::string caption = owner != 0 ? rt::GetWindowTextString(owner) : "";
  return dialogs::ReadWindowSkin(Context().program_folder, rt::CutGbk(caption, 8), "skin\\bk\\2.jpg");
}

void AdminModule::Report(std::string_view text, int icon) const {
  if (ui_ == nullptr) return;
  ui::ShowMessageBox(ui_->Ui(), Context().owner_window, text, {.icon = icon});
}

}  // namespace tarvin
