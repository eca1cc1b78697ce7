#include "core/data_directory.h"

#include <cstdint>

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

// A copy an earlier start cut short (a full disk, a killed run): shorter than the shipped file and
// its beginning. A file the shop changed is neither, so it stays.
bool IsCutCopy(const std::string& shipped, const std::string& copy) {
  const std::int64_t size = rt::FileSize(copy);
  if (size < 0 || size >= rt::FileSize(shipped) || rt::IsDirectoryPath(copy)) return false;
  std::string shipped_bytes, copy_bytes;
  return rt::ReadFileBytes(shipped, shipped_bytes) && rt::ReadFileBytes(copy, copy_bytes) &&
         shipped_bytes.compare(0, copy_bytes.size(), copy_bytes) == 0;
}

// Copies in what `to` lacks or holds cut short; `copied` tells whether anything was.
bool CopyMissing(const std::string& from, const std::string& to, bool& copied) {
  bool ok = rt::CreateFolder(to);
  for (const std::string& name : rt::ListFiles(from)) {
    const std::string source = rt::JoinPath(from, name);
    const std::string target = rt::JoinPath(to, name);
    if (rt::FileExists(target) && !IsCutCopy(source, target)) continue;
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
  // A copy lost with the power is found cut (or empty) at the next start and made again.
  return (!copied || rt::FlushFileSystemOf(program_folder)) && ok;
}

}  // namespace tarvin
