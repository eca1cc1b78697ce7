/*
 * Checks a complete entry list against itself, the disk and the free space, and builds the list of
 * paths to place, without writing anything. PlanExtraction feeds the entries in order to one
 * Planner, whose maps remember the names seen so far, and compares the summed sizes with the free
 * space last. The first failure stops the run with its reason in the error text, and the plan is
 * then incomplete and not to be used.
 */
#include "runtime/archive/extract_plan.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <unordered_map>

#include "runtime/archive/entry_name.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"

namespace rt {
namespace {

using Kind = FolderIndex::Kind;

constexpr std::size_t kNameMax = NAME_MAX;
// PATH_MAX counts the terminating zero, std::string::size() does not.
constexpr std::size_t kPathMax = PATH_MAX - 1;  // without the terminating zero

// Bytes the file system of `path` (or of its nearest existing parent) has free for us.
std::uint64_t FreeBytes(std::string path) {
  struct statvfs vfs {};
  // The destination may not exist yet, so this climbs until a folder answers: "/a/b", "/a", "/",
  // or for a relative path "x/y", "x", ".". If even the last fails, 0 is returned and a plan with
  // any bytes is refused.
  while (::statvfs(path.c_str(), &vfs) != 0) {
    if (path == "/" || path == ".") return 0;
    const std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  }
  return static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
}

// Holds references to the caller's index, plan and error text, so it must not outlive the
// PlanExtraction call that makes it.
class Planner {
 public:
  Planner(const std::string& destination, const std::string& destination_os, FolderIndex& index,
          ExtractPlan& plan, std::string& error)
      : destination_(destination),
        destination_os_(destination_os),
        index_(index),
        plan_(plan),
        error_(error) {}

  bool Add(const ArchiveEntry& entry, std::size_t position) {
    PlannedPath path{{}, entry.is_folder, position};
    std::size_t length = destination_os_.size();
    for (const std::string& part : entry.parts) {
      std::string name = GbkToUtf8(part);
      // Text that does not convert cleanly must still be one plain name.
      if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
          name.find('\0') != std::string::npos)
        return Fail("压缩文件中的路径不安全：", entry);
      if (name.size() > kNameMax) return Fail("压缩文件中的名称过长：", entry);
      // One more for the "/" before the part: destination "/srv/d" (6) with "a" and "b.txt" gives
      // 6 + 2 + 6 = 14.
      length += 1 + name.size();
      path.parts.push_back(std::move(name));
    }
    if (length > kPathMax) return Fail("解压后的路径过长：", entry);
    if (!CheckInArchive(entry, path) || !CheckOnDisk(entry, path)) return false;
    if (!entry.is_folder) {
      // Added before the duplicate check, because a file named twice is also staged twice.
      plan_.total_bytes += entry.size;
      // The path count is the slot this file takes if its name is new. With "A.txt" as entry 0 and
      // "a.txt" as entry 3, the second finds slot 0 and only changes its entry to 3; the spelling
      // "A.txt" stays.
      const auto [slot, added] = file_slots_.try_emplace(LowerKey(path.parts), plan_.paths.size());
      if (!added) {
        plan_.paths[slot->second].entry = position;
        return true;
      }
    }
    plan_.paths.push_back(std::move(path));
    return true;
  }

 private:
  // The "/" after each part keeps "ab", "c" apart from "a", "bc"; no part can contain one, as Add
  // has refused it.
  static std::string LowerKey(const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) {
      key += FolderIndex::FoldCase(part);
      key += '/';
    }
    return key;
  }

  // Every part above the last must be a folder, the last what the entry is; names match
  // ignoring case, so "a" and "A/b" collide as they would on disk.
  bool CheckInArchive(const ArchiveEntry& entry, const PlannedPath& path) {
    std::string key;
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
      key += FolderIndex::FoldCase(path.parts[i]);
      key += '/';
      const bool last = i + 1 == path.parts.size();
      const Kind want = (!last || entry.is_folder) ? Kind::kFolder : Kind::kFile;
      // The first entry to use a prefix fixes its kind; file "a" stores "a/" as a file, so a later
      // "A/b", needing "a/" as a folder, fails.
      const auto [it, added] = kinds_.try_emplace(key, want);
      if (!added && it->second != want) return Fail("压缩文件中有同名的文件和文件夹：", entry);
    }
    return true;
  }

  // Nothing on disk may stand where a folder of the entry goes, nor a folder where its file goes.
  bool CheckOnDisk(const ArchiveEntry& entry, const PlannedPath& path) {
    std::string folder = destination_os_;
    std::vector<std::string> gbk_so_far;
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
      const FolderIndex::Entry found = index_.Find(folder, path.parts[i]);
      gbk_so_far.push_back(entry.parts[i]);
      // Below a missing name nothing can be in the way, so the remaining parts need no lookup.
      if (found.kind == Kind::kMissing) return true;
      const bool last = i + 1 == path.parts.size();
      const Kind want = (!last || entry.is_folder) ? Kind::kFolder : Kind::kFile;
      if (found.kind != want) {
        // Names the path only down to the part that blocks, in the archive's GBK spelling.
        error_ = "无法覆盖：" + JoinPath(destination_, JoinEntryParts(gbk_so_far));
        return false;
      }
      // Goes down by the name the index gave, which may differ in letter case from the archive's.
      folder = FolderIndex::ChildPath(folder, found.name);
    }
    return true;
  }

  bool Fail(const char* reason, const ArchiveEntry& entry) {
    error_ = reason + EntryText(entry);
    return false;
  }

  const std::string& destination_;
  const std::string& destination_os_;
  FolderIndex& index_;
  ExtractPlan& plan_;
  std::string& error_;
  std::unordered_map<std::string, Kind> kinds_;
  std::unordered_map<std::string, std::size_t> file_slots_;
};

}  // namespace

std::string EntryText(const ArchiveEntry& entry) { return JoinEntryParts(entry.parts); }

bool PlanExtraction(const std::vector<ArchiveEntry>& entries, const std::string& destination,
                    const std::string& destination_os, FolderIndex& index, ExtractPlan& plan,
                    std::string& error) {
  plan = {};
  Planner planner(destination, destination_os, index, plan, error);
  // A name such as "./" leaves no parts and stands for the destination itself, so it is skipped;
  // positions still count it, keeping them valid for the caller's list.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].parts.empty() && !planner.Add(entries[i], i)) return false;
  if (plan.total_bytes > FreeBytes(destination_os)) {
    error = "磁盘空间不足，无法解压到：" + destination;
    return false;
  }
  return true;
}

}  // namespace rt
