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

// Copies in what `to` lacks; `copied` tells whether anything was. A file that is there is the
// shop's, whatever its size: every copy is made whole beside its place and renamed in, so none is
// ever left cut short.
bool CopyMissing(const std::string& from, const std::string& to, bool& copied) {
  bool ok = rt::CreateFolder(to);
  for (const std::string& name : rt::ListFiles(from)) {
    const std::string source = rt::JoinPath(from, name);
    const std::string target = rt::JoinPath(to, name);
    if (rt::FileExists(target)) continue;
    // Whole or not at all; the disk is flushed once at the end.
    ok = rt::CopyFileReplace(source, target, false) && ok;
    copied = true;
  }
  for (const std::string& name : rt::ListFolders(from))
    ok = CopyMissing(rt::JoinPath(from, name), rt::JoinPath(to, name), copied) && ok;
  return ok;
}

}  // namespace

bool PrepareProgramFolder(std::string_view program_folder, std::string_view shipped_folder) {
  if (!rt::CreateFolder(program_folder)) return false;
  if (shipped_folder.empty() || !rt::IsDirectoryPath(shipped_folder)) return true;
  bool copied = false;
  const bool ok = CopyMissing(std::string(shipped_folder), std::string(program_folder), copied);
  return (!copied || rt::FlushFileSystemOf(program_folder)) && ok;
}

}  // namespace tarvin
