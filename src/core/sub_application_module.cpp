#include "core/sub_application_module.h"

#include "core/data_directory.h"

namespace tarvin {

std::string SubApplicationModule::ProgramArea(std::string_view name) const {
  return AreaFolder(context_->program_folder, name);
}

}  // namespace tarvin
