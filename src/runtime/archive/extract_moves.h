#pragma once
// Putting unpacked entries into place, all or nothing: every step is recorded, so a failure half
// way puts the destination back as it was.
#include <string>
#include <vector>

#include "runtime/files/folder_index.h"

namespace rt {

// A hidden folder inside the destination (same file system, so entries move in by rename) that
// holds the unpacked entries until all are read, and the files they replace until all are in
// place. Removed with this object; a new one first removes those that killed unpackings left.
class StagingFolder {
 public:
  explicit StagingFolder(const std::string& destination_os);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string Slot(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class Placement {
 public:
  Placement(const std::string& destination_os, const StagingFolder& staging, FolderIndex& index)
      : destination_(destination_os), staging_(staging), index_(index) {}

  // Makes the first `count` parts as folders below the destination, reusing existing ones
  // (matched ignoring case); false when one cannot be made.
  bool MakeFolders(const std::vector<std::string>& parts, std::size_t count);
  // Moves the staged file to `parts` below the destination, replacing a file of that name.
  bool PlaceFile(const std::vector<std::string>& parts, const std::string& staged);
  // Takes back every step, the last first.
  void Undo();

 private:
  struct Step {
    enum class Kind { kMadeFolder, kPlacedFile, kReplacedFile } kind;
    std::string path;
    std::string backup;  // kReplacedFile: where the replaced file waits
  };
  bool MakeFolders(const std::vector<std::string>& parts, std::size_t count, std::string& folder);

  const std::string& destination_;
  const StagingFolder& staging_;
  FolderIndex& index_;
  std::vector<Step> steps_;
};

}  // namespace rt
