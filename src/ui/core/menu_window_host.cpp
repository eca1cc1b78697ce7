/*
 * Turns the general window host into the menu-skinning one by setting the switches in `variant_`
 * and by tying the popup-menu hook to attaching and detaching.
 */
#include "ui/core/menu_window_host.h"

#include "ui/core/ui_model.h"

namespace tarvin::ui {

MenuWindowHost::MenuWindowHost(UiLibraryInstance& ui, MenuHostModule& module)
    : WindowHost(ui), module_(&module) {
  variant_.activation_events = false;
  variant_.mouse_waits_for_rebuild = false;
  variant_.unregister_clears_procedure = false;
  variant_.keeps_stale_element_timers = false;
  variant_.icon_from_class = false;
  variant_.close_effect_marks_rebuilding = false;
  variant_.fixed_size_removes_sizing_border = false;
  variant_.fade_in_marks_rebuilding = false;
  // Points the base class at the module's own fields, so a value one host writes is what the
  // others read.
  fade_alpha_place_ = &module.fade_alpha;
  leave_tracking_place_ = &module.leave_tracking;
}

MenuWindowHost::~MenuWindowHost() {
  // Detach here, while this object's own steps (the hook) still run.
  if (const UiWindowRecord* record = Record()) Unregister(record->window);
}

std::unique_ptr<WindowHost> MenuWindowHost::Copy() const {
  auto copy = std::make_unique<MenuWindowHost>(*ui_, *module_);
  // The copy already has its switches and module when CopyInto fills it.
  CopyInto(*copy);
  return copy;
}

void MenuWindowHost::AfterSubclass() { module_->InstallHook(); }

void MenuWindowHost::AfterHostPropertyRemoved() { module_->RemoveHookForLastWindow(); }

}  // namespace tarvin::ui
