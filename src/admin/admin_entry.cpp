#include "admin/admin_entry.h"

#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

void AdminModule::OpenRightsWindow(int operating_mode, RightsList&) { rights_window_mode_ = operating_mode; }

void AdminModule::Report(std::string_view text, int icon) const {
  if (ui_ == nullptr) return;
  ui::ShowMessageBox(ui_->Ui(), Context().owner_window, text, {.icon = icon});
}

}  // namespace tarvin
