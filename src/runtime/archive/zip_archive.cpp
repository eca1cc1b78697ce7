#include "runtime/archive/zip_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/archive/entry_name.h"
#include "runtime/archive/extract_moves.h"
#include "runtime/archive/extract_plan.h"
#include "runtime/files/files.h"
#include "runtime/files/folder_index.h"
#include "runtime/text/gbk.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Relative GBK names ("a\b") of the files and folders below `folder`, folders before their contents.
void CollectTree(const std::string& folder, const std::string& prefix, std::vector<std::string>& folders,
                 std::vector<std::string>& files) {
  const std::string here = prefix.empty() ? folder : JoinPath(folder, prefix);
  for (const std::string& name : ListFolders(here)) {
    const std::string rel = prefix.empty() ? name : JoinPath(prefix, name);
    folders.push_back(rel);
    CollectTree(folder, rel, folders, files);
  }
  for (const std::string& name : ListFiles(here))
    files.push_back(prefix.empty() ? name : JoinPath(prefix, name));
}

// Whether the entry was stored as a link, a device or another file that is neither a regular file
// nor a folder (the mode a Unix packer keeps in the external attributes).
bool IsSpecialEntry(zip_t* za, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return false;
  const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

bool IsRegularFile(const std::string& os_path) {
  struct stat st {};
  return ::stat(os_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string LibzipText(zip_t* za) { return Utf8ToGbk(zip_strerror(za)); }

// The system's error when writing the archive itself failed (no room, a size limit), 0 otherwise
// (a source that could not be read, damage), so the files layer can say why.
int ArchiveWriteError(zip_t* za) {
  zip_error_t* error = zip_get_error(za);
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
      return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    default:
      return 0;
  }
}

// An archive with no entries: libzip writes no file at all for one, so we write the end record.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

// The entry's name as GBK: raw bytes, unless the entry is flagged UTF-8. libzip's strict reading
// turns unflagged names from CP437 into UTF-8 and keeps flagged ones, so a non-ASCII name that
// reads the same both ways is a flagged one.
std::string EntryNameAsGbk(zip_t* za, zip_uint64_t index) {
  const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
  if (raw == nullptr) return {};
  const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
  const std::string raw_name(raw);
  bool ascii = true;
  for (unsigned char c : raw_name) ascii = ascii && c < 0x80;
  if (!ascii && strict != nullptr && raw_name == strict) return Utf8ToGbk(raw_name);
  return raw_name;
}

enum class UnpackResult { kDone, kDamaged, kWriteFailed };

// Unpacks entry `index` into the new file `path`; reading to the end checks the entry's CRC. More
// bytes than the entry states (a header that lies about its size) count as damage.
UnpackResult UnpackEntry(zip_t* za, zip_uint64_t index, const std::string& path, std::uint64_t stated) {
  std::unique_ptr<zip_file_t, EntryFileCloser> in(zip_fopen_index(za, index, 0));
  if (!in) return UnpackResult::kDamaged;
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  if (out == nullptr) return UnpackResult::kWriteFailed;
  char buffer[65536];
  zip_int64_t n = 0;
  bool written = true;
  std::uint64_t total = 0;
  while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
    total += static_cast<std::uint64_t>(n);
    if (total > stated) break;
    written = written && std::fwrite(buffer, 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
  }
  written = std::fclose(out) == 0 && written;
  if (n < 0 || total > stated) return UnpackResult::kDamaged;
  return written ? UnpackResult::kDone : UnpackResult::kWriteFailed;
}

// Removes again the destination folder (and the parents) an unpacking made, unless kept.
class MadeFolderGuard {
 public:
  explicit MadeFolderGuard(const std::string& os_path) {
    std::error_code ec;
    for (fs::path p(os_path); !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
      top_ = p.string();
      if (p == p.parent_path()) break;
    }
  }
  ~MadeFolderGuard() {
    std::error_code ec;
    if (!top_.empty()) fs::remove_all(top_, ec);
  }
  MadeFolderGuard(const MadeFolderGuard&) = delete;
  MadeFolderGuard& operator=(const MadeFolderGuard&) = delete;
  void Keep() { top_.clear(); }

 private:
  std::string top_;
};

}  // namespace

bool ZipArchive::Fail(std::string text) {
  last_error_ = std::move(text);
  return false;
}

bool ZipArchive::CompressFolder(std::string_view folder, std::string_view archive) {
  last_error_.clear();
  const std::string source(folder);
  if (!IsDirectoryPath(source)) return Fail("要压缩的文件夹不存在：" + source);
  std::vector<std::string> folders, files;
  CollectTree(source, "", folders, files);

  if (folders.empty() && files.empty()) {
    if (!WriteOwnerOnlyFile(archive, std::string_view(kEmptyArchive, sizeof kEmptyArchive)))
      return Fail(FileLastError());
    return true;
  }

  // libzip writes the archive by name, under the whole-file writer's temporary, which takes the
  // archive's name only once it is on the disk.
  WholeFileWriter file(archive, true);
  const std::string temp = file.HandOver();
  if (temp.empty()) return Fail(FileLastError());
  int error_code = 0;
  ArchivePtr za(zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error_code));
  if (!za) return Fail("无法写入压缩文件：" + std::string(archive));
  bool ok = true;
  for (const std::string& rel : folders) {
    ok = ok && zip_dir_add(za.get(), EntryNameFromPath(rel).c_str(), ZIP_FL_ENC_CP437) >= 0;
  }
  for (const std::string& rel : files) {
    if (!ok) break;
    const std::string os_file = ToOsPath(JoinPath(source, rel));
    // Only regular files are read: a FIFO or a device would block or never end.
    if (!IsRegularFile(os_file)) return Fail("无法压缩，不是普通文件：" + JoinPath(source, rel));
    zip_source_t* src = zip_source_file(za.get(), os_file.c_str(), 0, 0);
    if (src == nullptr) {
      ok = false;
      break;
    }
    if (zip_file_add(za.get(), EntryNameFromPath(rel).c_str(), src, ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE) <
        0) {
      zip_source_free(src);
      ok = false;
    }
  }
  // The sources are read here; an unreadable file fails the close.
  if (ok && zip_close(za.get()) == 0) {
    za.release();
    return file.Commit() || Fail(FileLastError());
  }
  if (const int error = ArchiveWriteError(za.get()); error != 0) {
    file.Abandon(error);
    return Fail(FileLastError());
  }
  return Fail("压缩失败：" + LibzipText(za.get()));
}

bool ZipArchive::ExtractTo(std::string_view archive, std::string_view destination,
                           const ExtractLimits& limits) {
  last_error_.clear();
  const std::string archive_text(archive);
  const std::string dest(destination);
  const std::string archive_os = ToOsPath(archive);
  if (FileExists(archive) && !IsRegularFile(archive_os))
    return Fail("无法打开压缩文件：" + archive_text + "（不是普通文件）");
  int error_code = 0;
  ArchivePtr za(zip_open(archive_os.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!za) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    const std::string reason = Utf8ToGbk(zip_error_strerror(&error));
    zip_error_fini(&error);
    return Fail("无法打开压缩文件：" + archive_text + "（" + reason + "）");
  }

  // The whole entry list is checked before anything is written.
  std::vector<ArchiveEntry> entries;
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  if (count < 0) return Fail("压缩文件已损坏：" + archive_text);
  if (static_cast<std::uint64_t>(count) > limits.max_entries)
    return Fail("压缩文件的条目过多（" + std::to_string(count) + " 个，最多 " +
                std::to_string(limits.max_entries) + " 个）：" + archive_text);
  std::uint64_t stated_bytes = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string name = EntryNameAsGbk(za.get(), i);
    EntryPath path;
    if (!SplitEntryName(name, path)) return Fail("压缩文件中的路径不安全：" + name);
    if (IsSpecialEntry(za.get(), i)) return Fail("压缩文件中含有链接或特殊文件：" + name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return Fail("压缩文件已损坏：" + archive_text);
    if (!path.is_folder) stated_bytes += std::min<std::uint64_t>(st.size, UINT64_MAX - stated_bytes);
    entries.push_back({std::move(path.parts), path.is_folder, st.size});
  }
  if (stated_bytes > limits.max_bytes)
    return Fail("压缩文件解压后过大（" + std::to_string(stated_bytes) + " 字节，最多 " +
                std::to_string(limits.max_bytes) + " 字节）：" + archive_text);
  const std::string dest_os = ToOsPath(destination);
  FolderIndex index;
  ExtractPlan plan;
  std::string error;
  if (!PlanExtraction(entries, dest, dest_os, index, plan, error)) return Fail(error);

  MadeFolderGuard made(dest_os);
  if (!CreateFolder(destination)) return Fail("无法建立文件夹：" + dest);
  StagingFolder staging(dest_os);
  if (!staging.Made()) return Fail("无法建立临时文件夹：" + dest);

  // Every file entry is unpacked and read back intact before the first one moves into place.
  std::vector<std::string> staged(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].parts.empty() || entries[i].is_folder) continue;
    staged[i] = staging.Slot(std::to_string(i));
    switch (UnpackEntry(za.get(), i, staged[i], entries[i].size)) {
      case UnpackResult::kDone:
        break;
      case UnpackResult::kDamaged:
        return Fail("压缩文件已损坏：" + archive_text + "（" + EntryText(entries[i]) + "）");
      case UnpackResult::kWriteFailed:
        return Fail("无法写入文件：" + JoinPath(dest, EntryText(entries[i])));
    }
  }

  Placement placement(dest_os, staging, index);
  for (const PlannedPath& path : plan.paths) {
    if (path.is_folder ? placement.MakeFolders(path.parts, path.parts.size())
                       : placement.PlaceFile(path.parts, staged[path.entry]))
      continue;
    placement.Undo();
    return Fail((path.is_folder ? "无法建立文件夹：" : "无法写入文件：") +
                JoinPath(dest, EntryText(entries[path.entry])));
  }
  made.Keep();
  return true;
}

bool ZipArchive::ListEntries(std::string_view archive, std::vector<std::string>& names) {
  last_error_.clear();
  names.clear();
  const std::string archive_os = ToOsPath(archive);
  if (!IsRegularFile(archive_os)) return Fail("无法打开压缩文件：" + std::string(archive));
  int error_code = 0;
  ArchivePtr za(zip_open(archive_os.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!za) return Fail("无法打开压缩文件：" + std::string(archive));
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) names.push_back(EntryNameAsGbk(za.get(), i));
  return true;
}

}  // namespace rt
