#pragma once
// Writes into a folder that is built whole and then put in place (first run makes the data set in
// one) need not reach the disk one at a time: a crash before it is put in place loses only the
// folder, which is made again. While a StagedWrites lives, table commits and file writes below its
// folder are not flushed one by one (and tables keep their rollback journals in memory); its owner
// flushes once, with Flush, before anything of it is moved into place.
#include <string>
#include <string_view>

namespace rt {

class StagedWrites {
 public:
  explicit StagedWrites(std::string_view gbk_folder);
  ~StagedWrites();
  StagedWrites(const StagedWrites&) = delete;
  StagedWrites& operator=(const StagedWrites&) = delete;

  // Puts everything written so far on the disk, in one flush of the folder's file system. False
  // when the folder cannot be opened or the flush fails.
  bool Flush() const;

 private:
  std::string os_folder_;
};

// True when the OS path lies below the folder of a live StagedWrites.
bool IsStagedPath(std::string_view os_path);

}  // namespace rt
