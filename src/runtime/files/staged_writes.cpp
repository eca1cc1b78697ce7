/*
 * Keeps one process-wide, mutex-guarded list of staged folders with an entry for each live
 * StagedWrites: the constructor adds the folder's OS path, the destructor takes it out, and
 * IsStagedPath tests a path against the list. The flushes do not consult the list; they open the
 * folder and call syncfs on it.
 */
#include "runtime/files/staged_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "runtime/files/files.h"

namespace rt {

namespace {

struct StagedFolders {
  std::mutex mutex;
  std::vector<std::string> folders;  // OS paths ending in "/"
};

StagedFolders& Staged() {
  // Allocated once and not freed, so a StagedWrites destroyed during program exit still finds the
  // mutex and the list.
  static auto* staged = new StagedFolders();
  return *staged;
}

// One flush of the file system a folder (OS path) lies on.
bool FlushOsFileSystemOf(const std::string& os_folder) {
  const int fd = ::open(os_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::syncfs(fd) == 0;
  ::close(fd);
  return flushed;
}

}  // namespace

StagedWrites::StagedWrites(std::string_view gbk_folder) : os_folder_(ToOsPath(gbk_folder)) {
  // The closing slash makes the prefix test match whole names: "/a/new/" covers "/a/new/x" but not
  // "/a/newer/x".
  if (!os_folder_.empty() && os_folder_.back() != '/') os_folder_ += '/';
  StagedFolders& staged = Staged();
  const std::lock_guard<std::mutex> lock(staged.mutex);
  staged.folders.push_back(os_folder_);
}

StagedWrites::~StagedWrites() {
  StagedFolders& staged = Staged();
  const std::lock_guard<std::mutex> lock(staged.mutex);
  // Takes out a single entry, so a folder staged by two objects stays staged until both are gone.
  const auto at = std::find(staged.folders.begin(), staged.folders.end(), os_folder_);
  if (at != staged.folders.end()) staged.folders.erase(at);
}

bool StagedWrites::Flush() const { return FlushOsFileSystemOf(os_folder_); }

bool FlushFileSystemOf(std::string_view folder) { return FlushOsFileSystemOf(ToOsPath(folder)); }

bool IsStagedPath(std::string_view os_path) {
  StagedFolders& staged = Staged();
  const std::lock_guard<std::mutex> lock(staged.mutex);
  return std::any_of(staged.folders.begin(), staged.folders.end(),
                     [&](const std::string& folder) { return os_path.starts_with(folder); });
}

}  // namespace rt
