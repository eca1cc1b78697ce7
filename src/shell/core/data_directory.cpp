/*
 * Joins names onto the program folder: a data area, the operator table inside its own area, or the
 * main settings file directly in the folder.
 */
#include "shell/core/data_directory.h"

#include "runtime/files/files.h"

namespace tarvin {

std::string AreaFolder(std::string_view program_folder, std::string_view name) {
  return rt::JoinPath(program_folder, name);
}

std::string OperatorTablePath(std::string_view program_folder) {
  return rt::JoinPath(AreaFolder(program_folder, area::kOperatorTables), kOperatorTableFileName);
}

std::string MainSettingsPath(std::string_view program_folder) {
  return rt::JoinPath(program_folder, kMainSettingsFileName);
}

}  // namespace tarvin
