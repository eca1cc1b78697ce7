#pragma once
// The plan of an unpacking: the whole entry list is checked before anything is written, so an
// archive that cannot be unpacked whole is refused before the destination changes.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/files/folder_index.h"

namespace rt {

struct ArchiveEntry {
  std::vector<std::string> parts;  // GBK names (SplitEntryName)
  bool is_folder = false;
  std::uint64_t size = 0;  // unpacked bytes
};

struct PlannedPath {
  std::vector<std::string> parts;  // OS (UTF-8) names, spelled as in the archive
  bool is_folder = false;
  std::size_t entry = 0;  // position in the entry list whose content goes there
};

struct ExtractPlan {
  // In entry order, so a new folder takes the spelling of the first entry below it. A file
  // named twice (letter case ignored) is placed once, where the first entry stands, with the
  // content of the last.
  std::vector<PlannedPath> paths;
  std::uint64_t total_bytes = 0;  // of every file entry, since every one is staged
};

// False, with a GBK reason in `error`, when the entries cannot all be placed below
// `destination_os`: a part that is no plain name on this system, a name part or a whole path
// longer than the file system takes, a file and a folder of one name in the archive (letter case
// ignored, as names are matched) or a file in the way of a folder on disk or the other way round,
// or more bytes than the destination's file system has free. `destination` is the GBK text for
// messages.
bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const std::string& destination,
                    const std::string& destination_os, FolderIndex& index, ExtractPlan& plan,
                    std::string& error);

// The GBK relative path of an entry, for messages.
std::string EntryText(const ArchiveEntry& entry);

}  // namespace rt
