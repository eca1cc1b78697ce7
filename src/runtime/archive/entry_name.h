#pragma once
// Entry names of ZIP archives: GBK text, "/" or "\" between parts.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct EntryPath {
  std::vector<std::string> parts;
  bool is_folder = false;  // the name ends with a separator
};

// Splits a GBK entry name into its parts, dropping "." and empty parts. False for a name that
// could land outside the folder it is unpacked into: absolute, with a ".." part, a ":" (drive
// letters, streams) or a control character. A trail byte equal to "\" is part of its character.
bool SplitEntryName(std::string_view name, EntryPath& path);

// The parts joined with "\" (a relative GBK path text).
std::string JoinEntryParts(const std::vector<std::string>& parts);

// The entry name stored for a relative GBK path text: "\" becomes "/".
std::string EntryNameFromPath(std::string_view relative);

}  // namespace rt
