#pragma once
// Bulk work on many paths (unpacking thousands of files into one folder): names are matched
// ignoring ASCII case, as ToOsPath matches them, but each folder is listed once and the entries
// the caller makes are learned, so the work grows with the number of entries, not its square.
// Paths and names are OS (UTF-8) text; nothing is made on disk here.
#include <string>
#include <unordered_map>

namespace rt {

class FolderIndex {
 public:
  enum class Kind { kMissing, kFile, kFolder };  // kFile: anything that is not a folder
  struct Entry {
    std::string name;  // as on disk; as asked for when missing
    Kind kind = Kind::kMissing;
  };

  // The entry of `folder` named `name`: the exact spelling first, else one that differs only in
  // ASCII case. A folder that does not exist has no entries.
  Entry Find(const std::string& folder, const std::string& name);
  // Records an entry the caller has just made in `folder`; a new folder starts empty.
  void Added(const std::string& folder, const std::string& name, Kind kind);
  // The form in which OS names are compared: ASCII letters in lower case, every other byte kept.
  static std::string FoldCase(std::string name);
  // The path of `name` in `folder`, as the index keys folders.
  static std::string ChildPath(const std::string& folder, const std::string& name);

 private:
  struct Listing {
    std::unordered_map<std::string, Kind> exact;
    std::unordered_map<std::string, std::string> by_lower;  // lower-case name -> a name on disk
  };
  Listing& ListingOf(const std::string& folder);
  std::unordered_map<std::string, Listing> folders_;
};

}  // namespace rt
