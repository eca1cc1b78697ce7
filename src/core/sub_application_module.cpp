/*
 * Builds folder paths and failure texts from the shared context, read at each call.
 */
#include "core/sub_application_module.h"

#include "core/data_directory.h"
#include "core/read_result.h"

namespace tarvin {

std::string SubApplicationModule::ProgramArea(std::string_view name) const {
  return AreaFolder(context_->program_folder, name);
}

std::string SubApplicationModule::TablesFailure(const std::vector<std::string>& paths,
                                                std::string_view written) const {
  // A named local keeps the secret alive while TablesUnopened uses the view of it.
  const rt::ScopedSecret password = TablePassword();
  return TablesUnopened(paths, password.View(), written);
}

}  // namespace tarvin
