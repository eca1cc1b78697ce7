/*
 * Lets the program use GBK paths with either separator and any ASCII letter case on a
 * case-sensitive file system. ToOsPath splits a path, converts each part to UTF-8 and matches it
 * against what is on disk; the queries and changes below pass their paths through it before
 * calling the system. Changes are reported to the file-change watcher before they happen, under
 * the caller's GBK path. The program folder, system folder and event hook are process-wide state
 * kept here.
 */
#include "runtime/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/files/file_changes.h"
#include "runtime/files/folder_index.h"
#include "runtime/files/write_error.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"

namespace fs = std::filesystem;

namespace rt {
namespace {

// Built on first use, so a setter that runs during static initialisation still finds a constructed
// string.
std::string& ProgramFolderText() {
  static std::string folder;
  return folder;
}
std::string& SystemFolderText() {
  static std::string folder;
  return folder;
}
PendingEventsHook& Hook() {
  static PendingEventsHook hook = nullptr;
  return hook;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a GBK path at "\" and "/" outside double-byte characters (a trail byte may be 0x5C).
std::vector<std::string> SplitPath(std::string_view path, bool& absolute) {
  std::vector<std::string> parts;
  absolute = !path.empty() && IsSeparator(path[0]);
  std::string current;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t n = GbkCharLength(path, i);
    // Only a one-byte character can separate, so a double-byte character ending in 0x5C stays
    // whole. Empty parts are dropped: "\a\\b\" gives "a" and "b" with `absolute` set.
    if (n == 1 && IsSeparator(path[i])) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.append(path.substr(i, n));
    }
    i += n;
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The existing entry of `folder` whose name equals `name` ignoring ASCII case; `name` itself
// when there is an exact match or none.
std::string ResolveComponent(const std::string& folder, const std::string& name) {
  std::error_code ec;
  const std::string exact = folder.empty() ? name : folder + "/" + name;
  // The link itself is examined, so a link with a missing target still counts as an exact match.
  // An exact name wins over one differing in case and saves reading the folder.
  if (fs::exists(fs::symlink_status(exact, ec))) return name;
  const std::string wanted = FolderIndex::FoldCase(name);
  fs::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) return name;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string candidate = it->path().filename().string();
    // When several entries differ only in case, the first one the directory yields is taken, and
    // that order is not defined.
    if (FolderIndex::FoldCase(candidate) == wanted) return candidate;
  }
  return name;
}

std::string Os(std::string_view path) { return ToOsPath(path); }

}  // namespace

// Works from left to right, since each part must be looked up in the folder already resolved. With
// "data/a.txt" on disk, "Data\A.TXT" becomes "data" and then "data/a.txt". Parts that don't exist
// keep the caller's spelling, so the result also serves for files about to be created. An empty
// path gives "".
std::string ToOsPath(std::string_view gbk_path) {
  bool absolute = false;
  const std::vector<std::string> parts = SplitPath(gbk_path, absolute);
  std::string out = absolute ? "/" : "";
  std::string folder = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string utf8 = GbkToUtf8(parts[i]);
    std::string resolved = (utf8 == "." || utf8 == "..") ? utf8 : ResolveComponent(folder, utf8);
    if (!out.empty() && out.back() != '/') out += '/';
    out += resolved;
    folder = out;
  }
  return out;
}

std::string FromOsPath(std::string_view os_path) { return Utf8ToGbk(os_path); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // A final 0x5C byte may be the second half of a character; without the boundary check the
  // separator would be left out after such a folder name.
  const bool ends_with_separator =
      !out.empty() && IsSeparator(out.back()) && IsGbkBoundary(out, out.size() - 1);
  if (!out.empty() && !ends_with_separator) out += '\\';
  std::string_view rest = name;
  while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
  out += rest;
  return out;
}

std::string FileNamePart(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += GbkCharLength(path, i))
    if (GbkCharLength(path, i) == 1 && IsSeparator(path[i])) last = i;
  // A path ending in a separator has an empty name part.
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

// The separator itself is cut off, so both "a" and "\a" give "".
std::string FolderPart(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += GbkCharLength(path, i))
    if (GbkCharLength(path, i) == 1 && IsSeparator(path[i])) last = i;
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last));
}

bool FileExists(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::exists(Os(path), ec);
}

bool IsDirectoryPath(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(Os(path), ec);
}

bool RemoveFile(std::string_view path) {
  std::error_code ec;
  const std::string p = Os(path);
  // fs::remove would also delete an empty folder, so folders are refused first.
  if (fs::is_directory(p, ec)) return false;
  if (WatchingFileChanges() && fs::exists(fs::symlink_status(p, ec)))
    NoteFileChange(FileChangeKind::kRemoveFile, path);
  // False as well when there was nothing to remove.
  return fs::remove(p, ec) && !ec;
}

// A false result can leave the tree partly removed, because deletion stops at the first error
// without restoring anything.
bool RemoveFolderTree(std::string_view path) {
  std::error_code ec;
  const std::string p = Os(path);
  if (!fs::is_directory(p, ec)) return false;
  NoteFileChange(FileChangeKind::kRemoveFolder, path);
  fs::remove_all(p, ec);
  return !ec;
}

bool CreateFolder(std::string_view path) {
  std::error_code ec;
  const std::string p = Os(path);
  if (p.empty()) return false;
  if (WatchingFileChanges() && !fs::is_directory(p, ec)) NoteFileChange(FileChangeKind::kCreateFolder, path);
  fs::create_directories(p, ec);
  // Success is judged by the folder being there, because create_directories also returns false
  // when it already existed.
  if (fs::is_directory(p, ec)) return true;
  // The reason names what stands in the way: a file where one of the folders should be is the
  // usual cause, and the system's own words for it ("not a directory") name neither.
  const int error = ec ? ec.value() : EIO;
  // Climbs from the full path towards the root until something exists. For "a\b\c" where "a\b" is
  // a file, "a\b\c" isn't found and the message then names "a\b".
  for (std::string part(path); !part.empty(); part = FolderPart(part)) {
    if (IsDirectoryPath(part)) break;
    if (FileExists(part)) {
      SetFolderError(path, "“" + part + "”是文件，不是文件夹");
      return false;
    }
    if (FolderPart(part) == part) break;
  }
  SetFolderError(path, OsErrorReason(error));
  return false;
}

// The watcher is told before the outcome is known, so a failed rename is reported too. An existing
// file at `to` is replaced, even when its name differs in ASCII case.
bool RenamePath(std::string_view from, std::string_view to) {
  std::error_code ec;
  NoteFileChange(FileChangeKind::kRename, from, to);
  fs::rename(Os(from), Os(to), ec);
  return !ec;
}

// -1 means the path could not be examined, which keeps a missing file apart from an empty one.
std::int64_t FileSize(std::string_view path) {
  struct stat st {};
  if (::stat(Os(path).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t FileModifiedTime(std::string_view path) {
  struct stat st {};
  if (::stat(Os(path).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_mtime);
}

namespace {
std::vector<std::string> ListEntries(std::string_view folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(Os(folder), ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code type_ec;
    const bool is_dir = it->is_directory(type_ec);
    // Whatever is not a folder, or a link to one, counts as a file, including entries whose type
    // can't be read.
    if (is_dir == folders) names.push_back(Utf8ToGbk(it->path().filename().string()));
  }
  // Directory order is arbitrary; sorting by GBK bytes makes it repeatable, with "B" before "a".
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::vector<std::string> ListFiles(std::string_view folder) { return ListEntries(folder, false); }
std::vector<std::string> ListFolders(std::string_view folder) { return ListEntries(folder, true); }

void SetPendingEventsHook(PendingEventsHook hook) { Hook() = hook; }
void ProcessPendingEvents() {
  if (Hook()) Hook()();
}

void SetProgramFolder(std::string_view gbk_path) { ProgramFolderText() = std::string(gbk_path); }
const std::string& ProgramFolder() { return ProgramFolderText(); }
void SetSystemFolder(std::string_view gbk_path) { SystemFolderText() = std::string(gbk_path); }
const std::string& SystemFolder() {
  // Until a system folder is set, or after it is set to "", the program folder stands in for it.
  return SystemFolderText().empty() ? ProgramFolderText() : SystemFolderText();
}

}  // namespace rt
