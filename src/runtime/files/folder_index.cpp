/*
 * Answers name lookups in folders from memory, reading a folder from the disk at most once. Find
 * and Added both go through ListingOf, which lists a folder on first use and keeps the result,
 * even an empty one for a folder that could not be opened. After that the disk is not consulted,
 * so later entries are seen only when the caller reports them through Added.
 */
#include "runtime/files/folder_index.h"

#include <dirent.h>
#include <sys/stat.h>

namespace rt {
namespace {

// Links count as what they point to, as ToOsPath and the file routines see them.
FolderIndex::Kind KindOf(DIR* dir, const dirent* entry) {
  if (entry->d_type == DT_DIR) return FolderIndex::Kind::kFolder;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return FolderIndex::Kind::kFile;
  struct stat st {};
  // Flags of 0 make fstatat follow the link; one that leads nowhere fails here and counts as a
  // file.
  if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
    return FolderIndex::Kind::kFolder;
  return FolderIndex::Kind::kFile;
}

}  // namespace

FolderIndex::Listing& FolderIndex::ListingOf(const std::string& folder) {
  auto found = folders_.find(folder);
  if (found != folders_.end()) return found->second;
  Listing& listing = folders_[folder];
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return listing;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.exact[name] = KindOf(dir, entry);
    listing.by_lower.emplace(FoldCase(name), name);
  }
  ::closedir(dir);
  return listing;
}

FolderIndex::Entry FolderIndex::Find(const std::string& folder, const std::string& name) {
  Listing& listing = ListingOf(folder);
  if (auto exact = listing.exact.find(name); exact != listing.exact.end()) return {name, exact->second};
  if (auto other = listing.by_lower.find(FoldCase(name)); other != listing.by_lower.end())
    return {other->second, listing.exact[other->second]};
  return {name, Kind::kMissing};
}

void FolderIndex::Added(const std::string& folder, const std::string& name, Kind kind) {
  Listing& listing = ListingOf(folder);
  listing.exact[name] = kind;
  // emplace keeps the spelling learned first: with Readme added before README, a search for readme
  // finds Readme.
  listing.by_lower.emplace(FoldCase(name), name);
  // Seeding an empty listing spares a read of the new folder; a listing already held is kept.
  if (kind == Kind::kFolder) folders_.try_emplace(ChildPath(folder, name));
}

std::string FolderIndex::FoldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

std::string FolderIndex::ChildPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace rt
