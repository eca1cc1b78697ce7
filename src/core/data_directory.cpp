#include "core/data_directory.h"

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

namespace {

bool CopyMissing(const std::string& from, const std::string& to) {
  bool ok = rt::CreateFolder(to);
  for (const std::string& name : rt::ListFiles(from)) {
    const std::string target = rt::JoinPath(to, name);
    if (!rt::FileExists(target)) ok = rt::CopyFileReplace(rt::JoinPath(from, name), target) && ok;
  }
  for (const std::string& name : rt::ListFolders(from))
    ok = CopyMissing(rt::JoinPath(from, name), rt::JoinPath(to, name)) && ok;
  return ok;
}

}  // namespace

bool PrepareProgramFolder(std::string_view program_folder, std::string_view shipped_folder) {
  if (!rt::CreateFolder(program_folder)) return false;
  if (shipped_folder.empty() || !rt::IsDirectoryPath(shipped_folder)) return true;
  return CopyMissing(std::string(shipped_folder), std::string(program_folder));
}

}  // namespace tarvin
