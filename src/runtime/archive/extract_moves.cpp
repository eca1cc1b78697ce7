/*
 * Moves staged files into the destination by rename and keeps a log of steps from which the
 * destination can be restored. StagingFolder supplies the hidden folder; Placement finds each name
 * through the shared FolderIndex, changes the disk, then records the step and tells the index.
 * Undo must run while the staging folder still exists, because replaced files wait there and its
 * destructor deletes whatever is left.
 */
#include "runtime/archive/extract_moves.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/files/files.h"

namespace rt {
namespace {

const std::string& StagingPrefix() {
  static const std::string prefix = ".unzip-";
  return prefix;
}

}  // namespace

StagingFolder::StagingFolder(const std::string& destination_os) {
  RemoveStaleTemporaries(destination_os, StagingPrefix());
  // mkdtemp writes the final name into the pattern itself; path_ is set only on success, so an
  // empty path_ means no folder was made.
  std::string pattern =
      FolderIndex::ChildPath(destination_os, StagingPrefix() + std::to_string(::getpid()) + "-XXXXXX");
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

StagingFolder::~StagingFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool Placement::MakeFolders(const std::vector<std::string>& parts, std::size_t count) {
  std::string folder;
  return MakeFolders(parts, count, folder);
}

bool Placement::MakeFolders(const std::vector<std::string>& parts, std::size_t count, std::string& folder) {
  folder = destination_;
  for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
    const FolderIndex::Entry found = index_.Find(folder, parts[i]);
    const std::string path = FolderIndex::ChildPath(folder, found.name);
    if (found.kind == FolderIndex::Kind::kMissing) {
      if (::mkdir(path.c_str(), 0777) != 0) return false;
      steps_.push_back({Step::Kind::kMadeFolder, path, {}});
      // Without this a later entry below the same folder would find it missing, and its mkdir
      // would fail on the existing folder.
      index_.Added(folder, found.name, FolderIndex::Kind::kFolder);
    } else if (found.kind != FolderIndex::Kind::kFolder) {
      return false;
    }
    folder = path;
  }
  return true;
}

bool Placement::PlaceFile(const std::vector<std::string>& parts, const std::string& staged) {
  if (parts.empty()) return false;
  std::string folder;
  if (!MakeFolders(parts, parts.size() - 1, folder)) return false;
  const FolderIndex::Entry found = index_.Find(folder, parts.back());
  const std::string target = FolderIndex::ChildPath(folder, found.name);
  if (found.kind == FolderIndex::Kind::kFolder) return false;
  if (found.kind == FolderIndex::Kind::kFile) {
    // The old file waits in the staging folder until every entry is in place.
    const std::string backup = staging_.Slot("old-" + std::to_string(steps_.size()));
    // Each replacement adds a step, so the step count gives every backup its own name.
    if (::rename(target.c_str(), backup.c_str()) != 0) return false;
    // Recorded between the two renames: if the second one fails, Undo still brings the old file
    // back.
    steps_.push_back({Step::Kind::kReplacedFile, target, backup});
    return ::rename(staged.c_str(), target.c_str()) == 0;
  }
  if (::rename(staged.c_str(), target.c_str()) != 0) return false;
  steps_.push_back({Step::Kind::kPlacedFile, target, {}});
  index_.Added(folder, found.name, FolderIndex::Kind::kFile);
  return true;
}

void Placement::Undo() {
  // Backwards, so files leave a new folder before its rmdir, which removes only empty folders.
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
    switch (step->kind) {
      case Step::Kind::kMadeFolder:
        ::rmdir(step->path.c_str());
        break;
      case Step::Kind::kPlacedFile:
        ::unlink(step->path.c_str());
        break;
      case Step::Kind::kReplacedFile:
        ::rename(step->backup.c_str(), step->path.c_str());
        break;
    }
  }
  steps_.clear();
}

}  // namespace rt
