#include "runtime/archive/zip_archive.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/archive/entry_name.h"
#include "runtime/files/files.h"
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

std::string LibzipText(zip_t* za) { return Utf8ToGbk(zip_strerror(za)); }

// An archive with no entries: libzip writes no file at all for one, so we write the end record.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

// A fresh temporary path in the folder of `os_path` (the file exists, empty, owner-only).
std::string MakeTempBeside(const std::string& os_path, const char* suffix) {
  const fs::path target(os_path);
  std::string name = ".";
  name += target.filename().string();
  name += suffix;
  name += "XXXXXX";
  std::string pattern = (target.parent_path() / name).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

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

struct UnpackedEntry {
  std::string relative;  // GBK, "\" between parts
  bool is_folder = false;
  std::string temp_file;  // OS path of the unpacked content (files only)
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
      return Fail("无法写入压缩文件：" + std::string(archive));
    return true;
  }

  const std::string target = ToOsPath(archive);
  const std::string temp = MakeTempBeside(target, ".part");
  if (temp.empty()) return Fail("无法写入压缩文件：" + std::string(archive));
  int error_code = 0;
  ArchivePtr za(zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error_code));
  if (!za) {
    std::remove(temp.c_str());
    return Fail("无法写入压缩文件：" + std::string(archive));
  }
  bool ok = true;
  for (const std::string& rel : folders) {
    ok = ok && zip_dir_add(za.get(), EntryNameFromPath(rel).c_str(), ZIP_FL_ENC_CP437) >= 0;
  }
  for (const std::string& rel : files) {
    if (!ok) break;
    zip_source_t* src = zip_source_file(za.get(), ToOsPath(JoinPath(source, rel)).c_str(), 0, 0);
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
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (!ec) return true;
    std::remove(temp.c_str());
    return Fail("无法写入压缩文件：" + std::string(archive));
  }
  const std::string reason = LibzipText(za.get());
  za.reset();
  std::remove(temp.c_str());
  return Fail("压缩失败：" + reason);
}

bool ZipArchive::ExtractTo(std::string_view archive, std::string_view destination) {
  last_error_.clear();
  const std::string archive_text(archive);
  int error_code = 0;
  ArchivePtr za(zip_open(ToOsPath(archive).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!za) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    const std::string reason = Utf8ToGbk(zip_error_strerror(&error));
    zip_error_fini(&error);
    return Fail("无法打开压缩文件：" + archive_text + "（" + reason + "）");
  }
  if (!CreateFolder(destination)) return Fail("无法建立文件夹：" + std::string(destination));

  const std::string dest_os = ToOsPath(destination);
  std::string temp_root = dest_os + "/.unzip-XXXXXX";
  if (::mkdtemp(temp_root.data()) == nullptr) return Fail("无法建立临时文件夹：" + std::string(destination));
  struct TempRemover {
    std::string path;
    ~TempRemover() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } remover{temp_root};

  // First pass: every entry checked and unpacked into the temporary folder.
  std::vector<UnpackedEntry> entries;
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string name = EntryNameAsGbk(za.get(), i);
    EntryPath path;
    if (!SplitEntryName(name, path)) return Fail("压缩文件中的路径不安全：" + name);
    if (path.parts.empty()) continue;
    UnpackedEntry entry{JoinEntryParts(path.parts), path.is_folder, {}};
    if (!entry.is_folder) {
      entry.temp_file = temp_root + "/" + std::to_string(i);
      std::unique_ptr<zip_file_t, EntryFileCloser> in(zip_fopen_index(za.get(), i, 0));
      if (!in) return Fail("压缩文件已损坏：" + archive_text + "（" + LibzipText(za.get()) + "）");
      std::FILE* out = std::fopen(entry.temp_file.c_str(), "wb");
      if (out == nullptr) return Fail("无法写入文件：" + entry.relative);
      char buffer[65536];
      zip_int64_t n = 0;
      bool written = true;
      // Reading to the end checks the entry's CRC; a mismatch reads as -1.
      while ((n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
        written = written && std::fwrite(buffer, 1, static_cast<size_t>(n), out) == static_cast<size_t>(n);
      }
      written = std::fclose(out) == 0 && written;
      if (n < 0) return Fail("压缩文件已损坏：" + archive_text + "（" + entry.relative + "）");
      if (!written) return Fail("无法写入文件：" + entry.relative);
    }
    entries.push_back(std::move(entry));
  }

  // A file where a folder must go, or the other way round, would stop the moves half way.
  const std::string dest(destination);
  for (const UnpackedEntry& e : entries) {
    const std::string target = JoinPath(dest, e.relative);
    if (FileExists(target) && IsDirectoryPath(target) != e.is_folder) return Fail("无法覆盖：" + target);
  }
  // Second pass: into place.
  for (const UnpackedEntry& e : entries) {
    const std::string target = JoinPath(dest, e.relative);
    if (e.is_folder) {
      if (!CreateFolder(target)) return Fail("无法建立文件夹：" + target);
      continue;
    }
    if (!CreateFolder(FolderPart(target))) return Fail("无法建立文件夹：" + FolderPart(target));
    std::error_code ec;
    fs::rename(e.temp_file, ToOsPath(target), ec);
    if (ec) return Fail("无法写入文件：" + target);
  }
  return true;
}

}  // namespace rt
