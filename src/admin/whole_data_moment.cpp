/*
 * Claims the module's one running flag for a scope and keeps the windows busy meanwhile.
 */
#include "admin/whole_data_moment.h"

#include "admin/admin_entry.h"

namespace tarvin {

WholeDataMoment::WholeDataMoment(AdminModule& module) : module_(module) {
  if (module_.whole_data_running_) return;
  module_.whole_data_running_ = true;
  held_ = true;
  busy_.emplace();
}

WholeDataMoment::~WholeDataMoment() {
  busy_.reset();
  // A refused moment must leave the flag to its holder.
  if (held_) module_.whole_data_running_ = false;
}

}  // namespace tarvin
