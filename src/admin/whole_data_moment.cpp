#include "admin/whole_data_moment.h"

#include "admin/admin_entry.h"
#include "runtime/controls/busy.h"
#include "runtime/win/window.h"

namespace tarvin {

WholeDataMoment::WholeDataMoment(AdminModule& module) : module_(module) {
  if (module_.whole_data_running_) return;
  module_.whole_data_running_ = true;
  held_ = true;
  // Handles are never reused, so a guard of a window closed meanwhile lets go harmlessly.
  for (const rt::HWND window : rt::TopLevelWindows())
    busy_.push_back(std::make_unique<rt::BusyGuard>(window));
}

WholeDataMoment::~WholeDataMoment() {
  busy_.clear();
  if (held_) module_.whole_data_running_ = false;
}

}  // namespace tarvin
